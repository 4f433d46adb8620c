/*
 * Keeps one process-wide notice handler: info hands title and text to it, or writes them through
 * qInfo when none is installed.
 */
#include "CoreNotice.h"
#include <QDebug>

namespace {
CoreNotice::Handler &handler()
{
    static CoreNotice::Handler h;
    return h;
}
}

void CoreNotice::setHandler(Handler h)
{
    handler() = std::move(h);
}

void CoreNotice::info(const QString &text, const QString &title)
{
    if (handler())
        handler()(title, text);
    else
        qInfo().noquote() << title << ":" << text;
}
