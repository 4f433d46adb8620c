#pragma once
// "验证链接密码": asks a link's password before the link is edited or deleted.

#include <QDialog>

class QLineEdit;

class TfrmLoginSetPassWord : public QDialog {
    Q_OBJECT
public:
    enum Mode { Edit, Delete };
    TfrmLoginSetPassWord(const QString &linkCode, Mode mode, QWidget *parent = nullptr);
    Mode mode() const { return m_mode; }
    // "确定 &O"; true when the password matched (delete mode has then deleted
    // the link; edit mode leaves the editor to the caller).
    bool confirm();

private:
    QString m_code;
    Mode m_mode;
    QLineEdit *m_password;
};
