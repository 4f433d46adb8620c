#pragma once
// 程序设置: the program's name, version and pictures kept in the links
// database, and the maintenance of the account set from the default database.

#include "ui/RecordWindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TfrmAppSet : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmAppSet(QWidget *parent = nullptr);

    // "确定(&O)": stores the four values, retitles the program, hides the
    // menu entry again and closes. False (window open) on bad input.
    bool save();
    // Loads a picture file into an Imgs column ("ImgsLogo", "ImgsLogin",
    // "ImgsAboutUs") after asking for it.
    void choosePicture(const QString &column);
    void syncConfig();
    void syncAuthority();
    void repairClients();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void showPictures();
    QLineEdit *m_softName;
    QLineEdit *m_version;
    QLineEdit *m_emitDate;
    QSpinBox *m_dbVersion;
    QCheckBox *m_openWorkbench;
    QLineEdit *m_paidOutTypes;
    QLabel *m_logo;
    QLabel *m_login;
    QLabel *m_aboutUs;
};
