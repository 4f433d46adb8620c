#pragma once
// "修改登录密码": the logged-in operator changes his own password.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TfrmPassWord : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPassWord(QWidget *parent = nullptr);
    // "确定 &O"; true when the password was changed (the window then closes).
    bool confirm();

private:
    void refuse(const QString &text);
    QLineEdit *m_old;
    QLineEdit *m_new;
    QLineEdit *m_check;
};
