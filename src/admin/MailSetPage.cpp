/*
 * Edits the outgoing mail server settings, the sender and the subject and body templates, and can
 * test a connection with them. load copies the stored MailSettings into the controls and keeps a
 * copy in m_stored. settings builds a MailSettings from the controls, falling back to the stored
 * password when the password field is blank, and check rejects a bad sender address or line breaks
 * in single-line fields. save writes through MailSettingsStore and reloads, while test connects
 * through MailSender.
 */
#include "MailSetPage.h"

#include "core/DbError.h"
#include "core/MailDocuments.h"
#include "core/MailSender.h"
#include "ui/FieldGrid.h"
#include "ui/Messages.h"
#include "ui/ScreenFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Creates a W owned by parent and gives it the object name.
template <class W>
W *named(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}
}

MailSetPage::MailSetPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsMail"));
    auto *v = new QVBoxLayout(this);
    m_server = named<QLineEdit>(this, "edtMailServer");
    m_server->setPlaceholderText(QStringLiteral("例如 smtp.example.com"));
    m_port = named<QSpinBox>(this, "edtMailPort");
    // Any TCP port from 1 to 65535; 0 is refused.
    m_port->setRange(1, 65535);
    m_security = named<QComboBox>(this, "cbbMailSecurity");
    // The item order has to follow MailSettings::Security, because the index is cast to and from
    // that enum in load, settings and the port handler below.
    m_security->addItems({QStringLiteral("不加密"), QStringLiteral("STARTTLS"), QStringLiteral("SSL/TLS")});
    m_user = named<QLineEdit>(this, "edtMailUser");
    m_password = named<QLineEdit>(this, "edtMailPassword");
    m_password->setEchoMode(QLineEdit::Password);
    m_clearPassword = named<QCheckBox>(this, "chkMailClearPassword");
    m_clearPassword->setText(QStringLiteral("清除"));
    m_sender = named<QLineEdit>(this, "edtMailSender");
    m_senderName = named<QLineEdit>(this, "edtMailSenderName");
    m_senderName->setPlaceholderText(QStringLiteral("留空则用企业名称"));
    m_verifyPeer = named<QCheckBox>(this, "chkMailVerifyPeer");
    m_verifyPeer->setText(QStringLiteral("验证服务器证书（建议）"));
    m_subject = named<QLineEdit>(this, "edtMailSubjectTemplate");
    m_body = named<QPlainTextEdit>(this, "mmoMailBodyTemplate");

    FieldGrid g(v, 2);
    g.add(QStringLiteral("邮件服务器："), m_server);
    g.add(QStringLiteral("端口："), m_port);
    g.add(QStringLiteral("加密方式："), m_security);
    g.add(QString(), m_verifyPeer);
    g.add(QStringLiteral("用户名："), m_user);
    auto *pw = new QHBoxLayout;
    pw->addWidget(m_password, 1);
    pw->addWidget(m_clearPassword);
    g.add(QStringLiteral("密码："), pw);
    g.add(QStringLiteral("发件人地址："), m_sender);
    g.add(QStringLiteral("发件人名称："), m_senderName);
    g.add(QStringLiteral("邮件主题："), m_subject, 2);
    auto *hint = new QLabel(QStringLiteral("主题和正文中的 [字段] 换成单据的内容，例如 %1，以及单据的字段名 [QuoTitle]。")
                                .arg(QStringLiteral("[") + MailDocuments::commonFieldNames().join(QStringLiteral("] [")) + QStringLiteral("]")),
                            this);
    hint->setWordWrap(true);
    v->addWidget(new QLabel(QStringLiteral("邮件正文："), this));
    v->addWidget(m_body, 1);
    v->addWidget(hint);

    auto *testButton = named<QPushButton>(this, "btnMailTest");
    testButton->setText(QStringLiteral("测试"));
    auto *okButton = named<QPushButton>(this, "btnOK3");
    okButton->setText(QStringLiteral("确定(&O)"));
    auto *row = new QHBoxLayout;
    row->addWidget(testButton);
    row->addStretch(1);
    row->addWidget(okButton);
    v->addLayout(row);

    connect(m_security, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The port follows the mode while it is one of the usual ones.
        const int p = m_port->value();
        // Switching modes while the port is 587 moves it to the new mode's default; a custom port
        // such as 2525 is left alone.
        if (p == 25 || p == 587 || p == 465)
            m_port->setValue(MailSettings::defaultPort(MailSettings::Security(i)));
    });
    // Checking the box disables and empties the field, so settings() gives an empty password
    // whatever was typed.
    connect(m_clearPassword, &QCheckBox::toggled, this, [this](bool on) {
        m_password->setEnabled(!on);
        if (on)
            m_password->clear();
    });
    connect(testButton, &QPushButton::clicked, this, [this] { test(); });
    // The window closes only after a successful save, and only when the page sits inside another
    // window rather than being the window itself.
    connect(okButton, &QPushButton::clicked, this, [this] {
        if (save())
            if (QWidget *w = window(); w != this)
                w->close();
    });
    // A failed load is reported by TryDb and leaves the controls at their initial values.
    TryDb([this] { load(); });
}

void MailSetPage::load()
{
    m_stored = MailSettingsStore::load();
    m_server->setText(m_stored.server);
    // Security is set before the port because its change handler may rewrite the port; setting the
    // stored port afterwards keeps it.
    m_security->setCurrentIndex(int(m_stored.security));
    m_port->setValue(m_stored.port);
    m_user->setText(m_stored.user);
    // The stored password is never put into the field. The placeholder and the clear box appear
    // only when a password is stored.
    m_password->clear();
    m_password->setPlaceholderText(m_stored.password.isEmpty() ? QString() : QStringLiteral("已设置，留空则保持不变"));
    m_clearPassword->setVisible(!m_stored.password.isEmpty());
    m_sender->setText(m_stored.sender);
    m_senderName->setText(m_stored.senderName);
    m_verifyPeer->setChecked(m_stored.verifyPeer);
    m_subject->setText(m_stored.subject);
    m_body->setPlainText(m_stored.body);
}

MailSettings MailSetPage::settings() const
{
    MailSettings s;
    s.server = m_server->text().trimmed();
    s.port = m_port->value();
    s.security = MailSettings::Security(m_security->currentIndex());
    s.user = m_user->text().trimmed();
    // A checked clear box gives an empty password, a blank field keeps m_stored.password, and
    // anything typed replaces it.
    s.password = m_clearPassword->isChecked() ? QString() : (m_password->text().isEmpty() ? m_stored.password : m_password->text());
    s.sender = m_sender->text().trimmed();
    s.senderName = m_senderName->text().trimmed();
    s.verifyPeer = m_verifyPeer->isChecked();
    // The subject and body keep their spaces, while the other text fields are trimmed.
    s.subject = m_subject->text();
    s.body = m_body->toPlainText();
    return s;
}

bool MailSetPage::check(const MailSettings &s)
{
    // An empty sender address passes this check.
    if (!s.sender.isEmpty() && !MailSender::isAddress(s.sender)) {
        Messages::info(QStringLiteral("发件人地址“%1”不是有效的电子邮件地址。").arg(s.sender));
        m_sender->setFocus();
        return false;
    }
    // These are single-line values, so any CR or LF in them is refused.
    if (s.subject.contains(QLatin1Char('\n')) || s.subject.contains(QLatin1Char('\r')) || s.senderName.contains(QLatin1Char('\n'))
        || s.senderName.contains(QLatin1Char('\r'))) {
        Messages::info(QStringLiteral("邮件主题和发件人名称中不能有换行。"));
        return false;
    }
    return true;
}

bool MailSetPage::save()
{
    const MailSettings s = settings();
    if (!check(s))
        return false;
    if (!TryDb([&] { MailSettingsStore::save(s); }))
        return false;
    // Reloading refreshes m_stored, so a newly typed password becomes the stored one; the field
    // empties, and the placeholder and clear box follow.
    TryDb([this] { load(); });
    return true;
}

bool MailSetPage::test()
{
    const MailSettings s = settings();
    if (!check(s))
        return false;
    // A non-empty text from missing() is shown and stops the test before any connection is tried.
    if (const QString m = s.missing(); !m.isEmpty()) {
        Messages::info(m);
        return false;
    }
    // The wait cursor is restored before any message box appears. Only a DbError is caught, and
    // its message is kept until after the restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString failure;
    try {
        MailSender::test(s);
    } catch (const DbError &e) {
        failure = e.message();
    }
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) {
        Messages::error(failure);
        return false;
    }
    Messages::info(QStringLiteral("已成功连接邮件服务器 %1:%2。").arg(s.server).arg(s.port));
    return true;
}
