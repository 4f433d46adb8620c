/*
 * Builds a frameless dialog that asks for the access code and checks it against the links
 * database. Enter in the field, the OK button and a direct call to confirm() all run the same
 * check, and Cancel rejects. On a right code, granted() is emitted first, then a message is shown,
 * and then the dialog accepts.
 */
#include "CheckSuperFrm.h"

#include "core/DbError.h"
#include "core/LinksStore.h"
#include "ui/Messages.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmCheckSuper::TfrmCheckSuper(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TfrmCheckSuper"));
    setWindowTitle(QStringLiteral("权限检验"));
    // The dialog is deleted after it closes, so a caller must not keep its pointer past that
    // point.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto *h = new QHBoxLayout(frame);
    auto *label = new QLabel(QStringLiteral("授权凭证："), frame);
    m_code = new QLineEdit(frame);
    m_code->setObjectName(QStringLiteral("edtCode"));
    m_code->setEchoMode(QLineEdit::Password);
    m_code->setMinimumWidth(160);
    auto *ok = new QPushButton(QStringLiteral("确定 &O"), frame);
    ok->setObjectName(QStringLiteral("btnOK"));
    // Neither button is auto-default, so Enter in the field reaches OK only through the
    // returnPressed connection below.
    ok->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("取消 &C"), frame);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    h->addWidget(label);
    h->addWidget(m_code, 1);
    h->addWidget(ok);
    h->addWidget(cancel);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    connect(m_code, &QLineEdit::returnPressed, ok, &QPushButton::click);
    connect(ok, &QPushButton::clicked, this, &TfrmCheckSuper::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_code->setFocus();
}

bool TfrmCheckSuper::confirm()
{
    bool right = false;
    try {
        // The code is kept as a hash in the links database; letter case counts.
        right = LinksStore::verifyAccessCode(m_code->text());
    } catch (const DbError &e) {
        // A database error ends the check here with the error text and leaves the typed code in
        // the field.
        Messages::error(e.message());
        return false;
    }
    if (!right) {
        Messages::warn(QStringLiteral("授权无效！"));
        // A wrong code empties the field so that the next attempt starts blank.
        m_code->clear();
        return false;
    }
    // Listeners hear of the grant while the dialog is still open, before the message and before
    // accept().
    emit granted();
    Messages::warn(QStringLiteral("程序设置已经开启！"));
    accept();
    return true;
}
