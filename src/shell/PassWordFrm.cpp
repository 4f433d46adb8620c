/*
 * Dialog in which the operator changes his own password: three password fields are chained by
 * Enter, and confirm checks the entries locally before it calls ChangeOwnPassword. Each refusal
 * shows a message, clears both new fields and puts focus back on the old one, so the operator
 * types again from the start. The dialog deletes itself once it is closed.
 */
#include "PassWordFrm.h"
#include "OkCancelRow.h"

#include "core/DbError.h"
#include "core/Login.h"
#include "ui/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPassWord::TfrmPassWord(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmPassWord"));
    setWindowTitle(QStringLiteral("修改登录密码"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *form = new QFormLayout;
    // Each field belongs to the dialog and goes into the form next to its label; password echo
    // hides what is typed.
    auto field = [this, form](const char *name, const char *label) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setEchoMode(QLineEdit::Password);
        e->setMinimumWidth(200);
        form->addRow(QString::fromUtf8(label), e);
        return e;
    };
    m_old = field("edtOldPassWord", "原始密码：");
    m_new = field("edtNewPassWord", "新设密码：");
    m_check = field("edtCheckPassWord", "验证密码：");
    // Enter moves through the fields; only the last one confirms.
    const OkCancelRow row = MakeOkCancelRow(this, false);
    QPushButton *ok = row.ok;
    QPushButton *cancel = row.cancel;
    QHBoxLayout *buttons = row.layout;
    auto *v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
    connect(m_old, &QLineEdit::returnPressed, m_new, [this] { m_new->setFocus(); });
    connect(m_new, &QLineEdit::returnPressed, m_check, [this] { m_check->setFocus(); });
    // Enter in the last field clicks OK, so confirm runs exactly as it does for a mouse click.
    connect(m_check, &QLineEdit::returnPressed, ok, &QPushButton::click);
    connect(ok, &QPushButton::clicked, this, &TfrmPassWord::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_old->setFocus();
}

void TfrmPassWord::refuse(const QString &text)
{
    Messages::info(text);
    m_new->clear();
    m_check->clear();
    m_old->setFocus();
}

bool TfrmPassWord::confirm()
{
    // Both refusals come before the database is asked.
    if (m_new->text() != m_check->text()) {
        refuse(QStringLiteral("新设密码与验证密码不一致，请重新输入！"));
        return false;
    }
    if (m_new->text() == m_old->text()) {
        refuse(QStringLiteral("新设密码与原始密码一致，请重新输入！"));
        return false;
    }
    bool changed = false;
    try {
        // False here means the database did not change the password, which is reported as a wrong
        // old password; a DbError is shown as it is and keeps all entries.
        changed = ChangeOwnPassword(m_old->text(), m_new->text());
    } catch (const DbError &e) {
        Messages::error(e.message());
        return false;
    }
    if (!changed) {
        refuse(QStringLiteral("用户密码错误，请重新输入！"));
        return false;
    }
    accept();
    return true;
}
