#pragma once
// The page "邮件" of 程序设置: the SMTP server this workstation sends the
// documents' e-mails through, its security and login, the sender, and the
// templates of subject and body. The stored password is never shown: the
// field stays empty ("已设置，留空则保持不变") and is written only when
// typed or cleared. "测试" logs in to the server with what the page holds.

#include "core/MailSettings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

class MailSetPage : public QWidget {
    Q_OBJECT
public:
    explicit MailSetPage(QWidget *parent = nullptr);

    // The settings as the page holds them (the stored password unless one
    // was typed or it is to be cleared).
    MailSettings settings() const;
    // Stores them; false (with a message) on bad input.
    bool save();
    // "测试": true when the server took the login.
    bool test();

private:
    void load();
    bool check(const MailSettings &s);

    MailSettings m_stored;
    QLineEdit *m_server;
    QSpinBox *m_port;
    QComboBox *m_security;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QCheckBox *m_clearPassword;
    QLineEdit *m_sender;
    QLineEdit *m_senderName;
    QCheckBox *m_verifyPeer;
    QLineEdit *m_subject;
    QPlainTextEdit *m_body;
};
