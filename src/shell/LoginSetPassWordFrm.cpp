/*
 * Asks for a link's password before the login window edits or deletes that link. confirm checks
 * the typed password against the stored link; a wrong password or a missing link shows a message
 * and leaves the dialog open for another try. In delete mode the link is removed before the dialog
 * is accepted, so the caller only refreshes its list, while in edit mode the acceptance alone lets
 * the caller open the editor.
 */
#include "LoginSetPassWordFrm.h"
#include "OkCancelRow.h"

#include "core/DbError.h"
#include "core/LinksStore.h"
#include "ui/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLoginSetPassWord::TfrmLoginSetPassWord(const QString &linkCode, Mode mode, QWidget *parent)
    : QDialog(parent), m_code(linkCode), m_mode(mode)
{
    setObjectName(QStringLiteral("TfrmLoginSetPassWord"));
    setWindowTitle(QStringLiteral("验证链接密码"));
    // Deleted when closed, so each request builds a new dialog; the login window watches it
    // through a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edtPassWord"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMinimumWidth(180);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("链接密码："), this));
    row->addWidget(m_password, 1);
    const OkCancelRow okCancel = MakeOkCancelRow(this, false);
    QPushButton *ok = okCancel.ok;
    QPushButton *cancel = okCancel.cancel;
    QHBoxLayout *buttons = okCancel.layout;
    auto *v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addLayout(buttons);
    connect(m_password, &QLineEdit::returnPressed, ok, &QPushButton::click);
    connect(ok, &QPushButton::clicked, this, &TfrmLoginSetPassWord::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmLoginSetPassWord::confirm()
{
    try {
        const auto link = LinksStore::link(m_code);
        if (!link || !LinksStore::verifyLinkPassword(*link, m_password->text())) {
            Messages::info(QStringLiteral("密码错误！"), QString());
            return false;
        }
        if (m_mode == Delete)
            LinksStore::deleteLink(m_code);
    } catch (const DbError &e) {
        Messages::error(e.message());
        return false;
    }
    accept();
    return true;
}
