#pragma once
// "连接属性": edits one connection link. "确定 &O" opens the edited link's
// database first and writes the link only when that works.

#include "core/LinksStore.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmLinks : public QDialog {
    Q_OBJECT
public:
    // An empty `code` appends a new link of mode "SQLite".
    explicit TfrmLinks(const QString &code = QString(), QWidget *parent = nullptr);
    // "确定 &O"; true when the link was tested and written.
    bool confirm();
    // The file chooser of an SQLite link (*.db files of Database/).
    void chooseDatabaseFile();
    static QString hintText();

private:
    void applyModeLayout();
    QString nextCode() const;
    Link edited() const;

    QString m_originalCode;
    QString m_storedSetPassword;
    QString m_operators;
    // 目标数据库名称 of each mode: a file name means nothing to a server.
    QHash<QString, QString> m_dbOfMode;
    QString m_shownMode;
    QFormLayout *m_form = nullptr;
    QLineEdit *m_code;
    QLineEdit *m_setPassword;
    QCheckBox *m_clearSetPassword;
    QLineEdit *m_name;
    QComboBox *m_mode;
    QLineEdit *m_server;
    QLineEdit *m_db;
    QPushButton *m_chooseDb;
    QLineEdit *m_user;
    QLineEdit *m_password;
};
