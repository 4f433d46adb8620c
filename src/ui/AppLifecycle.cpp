/*
 * Keeps one handler for the whole program in a function-local static; end() calls it only once one
 * has been set.
 */
#include "AppLifecycle.h"

namespace {
AppLifecycle::Handler &handler()
{
    static AppLifecycle::Handler h;
    return h;
}
}

void AppLifecycle::setHandler(Handler h)
{
    handler() = std::move(h);
}

void AppLifecycle::end(bool restart)
{
    if (handler())
        handler()(restart);
}
