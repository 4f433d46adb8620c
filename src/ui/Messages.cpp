/*
 * Every message goes first to recording(). While a Recorder is alive, the message is stored and
 * the recorder's answer is returned with no box shown. Otherwise a modal QMessageBox is built with
 * Chinese button captions. Its parent is the widget given to setParent, or the active window when
 * that is unset or deleted.
 */
#include "Messages.h"
#include "core/CoreNotice.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {
// Only one recorder is current: each new Recorder takes the slot, so the newest one receives every
// message.
Messages::Recorder *&recorder()
{
    static Messages::Recorder *r = nullptr;
    return r;
}
QPointer<QWidget> &parentWidget()
{
    static QPointer<QWidget> p;
    return p;
}
}

Messages::Recorder::Recorder(bool a) : answer(a)
{
    recorder() = this;
}

Messages::Recorder::~Recorder()
{
    // The slot is cleared only when it still points here, so destroying an older recorder does not
    // unhook a newer one.
    if (recorder() == this)
        recorder() = nullptr;
}

QStringList Messages::Recorder::texts() const
{
    QStringList out;
    for (const Record &r : records)
        out << r.text;
    return out;
}

void Messages::setParent(QWidget *parent)
{
    parentWidget() = parent;
}

Messages::Recorder *Messages::recording(Kind kind, const QString &title, const QString &text)
{
    Recorder *r = recorder();
    if (r) {
        // onRecord runs after the append, so records.last() is the message just added.
        r->records.append({kind, title, text});
        if (r->onRecord)
            r->onRecord(r->records.last());
    }
    return r;
}

bool Messages::show(Kind kind, const QString &title, const QString &text)
{
    // A recorded question answers with Recorder::answer. Every other kind reports true, as an OK
    // box would.
    if (Recorder *r = recording(kind, title, text))
        return kind == Kind::Question ? r->answer : true;
    QWidget *parent = parentWidget() ? parentWidget().data() : QApplication::activeWindow();
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    switch (kind) {
    case Kind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Kind::Question: {
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setButtonText(QMessageBox::Ok, QStringLiteral("确定"));
        box.setButtonText(QMessageBox::Cancel, QStringLiteral("取消"));
        box.setDefaultButton(QMessageBox::Cancel);
        // Only OK returns true; Cancel, Esc or closing the box all give false.
        return box.exec() == QMessageBox::Ok;
    }
    case Kind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Kind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    // A SaveQuestion passed here gets a plain OK box with no icon; its three answers exist only in
    // askSave().
    case Kind::SaveQuestion:
        break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.setButtonText(QMessageBox::Ok, QStringLiteral("确定"));
    box.exec();
    return true;
}

void Messages::info(const QString &text, const QString &title) { show(Kind::Information, title, text); }
bool Messages::ask(const QString &text, const QString &title) { return show(Kind::Question, title, text); }
Messages::Choice Messages::askSave(const QString &text, const QString &title)
{
    if (Recorder *r = recording(Kind::SaveQuestion, title, text))
        return r->choices.isEmpty() ? r->choice : r->choices.takeFirst();
    QWidget *parent = parentWidget() ? parentWidget().data() : QApplication::activeWindow();
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    box.setIcon(QMessageBox::Question);
    QPushButton *save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(QStringLiteral("放弃"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    save->setObjectName(QStringLiteral("btnSave"));
    discard->setObjectName(QStringLiteral("btnDiscard"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return Choice::Save;
    if (box.clickedButton() == discard)
        return Choice::Discard;
    // Any close other than the two buttons, such as Esc or the title-bar button, counts as Cancel.
    return Choice::Cancel;
}

void Messages::warn(const QString &text, const QString &title) { show(Kind::Warning, title, text); }
void Messages::error(const QString &text, const QString &title) { show(Kind::Error, title, text); }

void Messages::installCoreHook()
{
    // The core handler passes the title first, while info() takes the text first, hence the
    // swapped arguments.
    CoreNotice::setHandler([](const QString &title, const QString &text) { Messages::info(text, title); });
}
