#include "Messages.h"
#include "core/CoreNotice.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace {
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

bool Messages::show(Kind kind, const QString &title, const QString &text)
{
    if (Recorder *r = recorder()) {
        r->records.append({kind, title, text});
        if (r->onRecord)
            r->onRecord(r->records.last());
        return kind == Kind::Question ? r->answer : true;
    }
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
        return box.exec() == QMessageBox::Ok;
    }
    case Kind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Kind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.setButtonText(QMessageBox::Ok, QStringLiteral("确定"));
    box.exec();
    return true;
}

void Messages::info(const QString &text, const QString &title) { show(Kind::Information, title, text); }
bool Messages::ask(const QString &text, const QString &title) { return show(Kind::Question, title, text); }
void Messages::warn(const QString &text, const QString &title) { show(Kind::Warning, title, text); }
void Messages::error(const QString &text, const QString &title) { show(Kind::Error, title, text); }

void Messages::installCoreHook()
{
    CoreNotice::setHandler([](const QString &title, const QString &text) { Messages::info(text, title); });
}
