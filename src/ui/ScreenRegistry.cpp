#include "ScreenRegistry.h"

#include <QHash>

namespace {
QHash<QString, ScreenRegistry::TabFactory> &tabs()
{
    static QHash<QString, ScreenRegistry::TabFactory> h;
    return h;
}
QHash<QString, ScreenRegistry::DialogRunner> &dialogs()
{
    static QHash<QString, ScreenRegistry::DialogRunner> h;
    return h;
}
}

void ScreenRegistry::registerTab(const QString &kind, TabFactory factory) { tabs().insert(kind, std::move(factory)); }
void ScreenRegistry::registerDialog(const QString &kind, DialogRunner runner) { dialogs().insert(kind, std::move(runner)); }
bool ScreenRegistry::hasTab(const QString &kind) { return tabs().contains(kind); }
bool ScreenRegistry::hasDialog(const QString &kind) { return dialogs().contains(kind); }

QWidget *ScreenRegistry::createTab(const QString &kind, QWidget *parent)
{
    auto it = tabs().constFind(kind);
    return it == tabs().constEnd() ? nullptr : it.value()(parent);
}

void ScreenRegistry::runDialog(const QString &kind, QWidget *parent)
{
    auto it = dialogs().constFind(kind);
    if (it != dialogs().constEnd())
        it.value()(parent);
}
