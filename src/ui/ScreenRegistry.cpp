/*
 * Keeps process-wide tables of tab factories, dialog runners and picker runners keyed by kind,
 * plus one installed tab opener, each held in a function-local static created on first use.
 * Registering a kind again replaces the earlier entry. Unknown kinds yield nullptr, an empty map,
 * a default TabInfo or no call at all. Dialog lookups use only the part of the kind before the
 * first "|", and runDialog passes the rest to the runner as arguments. openTab does nothing until
 * setTabOpener has installed an opener.
 */
#include "ScreenRegistry.h"

#include <QHash>

namespace {
struct Tab {
    ScreenRegistry::TabInfo info;
    ScreenRegistry::TabFactory factory;
};
QHash<QString, Tab> &tabs()
{
    static QHash<QString, Tab> h;
    return h;
}
QHash<QString, ScreenRegistry::DialogRunnerWithArgs> &dialogs()
{
    static QHash<QString, ScreenRegistry::DialogRunnerWithArgs> h;
    return h;
}
QHash<QString, ScreenRegistry::PickerRunner> &pickers()
{
    static QHash<QString, ScreenRegistry::PickerRunner> h;
    return h;
}
ScreenRegistry::TabOpener &opener()
{
    static ScreenRegistry::TabOpener o;
    return o;
}
// Text before the first "|": "ShowTypeForm|客户" gives "ShowTypeForm"; a kind without "|" comes back
// whole.
QString baseKind(const QString &kind)
{
    return kind.section(QLatin1Char('|'), 0, 0);
}
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}
} // namespace

void ScreenRegistry::registerTab(const QString &kind, TabFactory factory)
{
    // Caption and tab name stay empty.
    registerTab(TabInfo{kind, QString(), QString()}, std::move(factory));
}

void ScreenRegistry::registerTab(const TabInfo &info, TabFactory factory)
{
    tabs().insert(info.kind, Tab{info, std::move(factory)});
}

void ScreenRegistry::registerDialog(const QString &kind, DialogRunner runner)
{
    // Wrapped so both runner shapes share one table; the arguments are dropped.
    dialogs().insert(kind, [runner = std::move(runner)](QWidget *parent, const QStringList &) { runner(parent); });
}

void ScreenRegistry::registerDialog(const QString &kind, DialogRunnerWithArgs runner)
{
    dialogs().insert(kind, std::move(runner));
}

bool ScreenRegistry::hasTab(const QString &kind) { return tabs().contains(kind); }
bool ScreenRegistry::hasDialog(const QString &kind) { return dialogs().contains(baseKind(kind)); }

ScreenRegistry::TabInfo ScreenRegistry::tabInfo(const QString &kind)
{
    // An unregistered kind gives a TabInfo whose fields are all empty.
    return tabs().value(kind).info;
}

QStringList ScreenRegistry::tabKinds() { return sorted(tabs().keys()); }
QStringList ScreenRegistry::dialogKinds() { return sorted(dialogs().keys()); }

QWidget *ScreenRegistry::createTab(const QString &kind, QWidget *parent)
{
    auto it = tabs().constFind(kind);
    return it == tabs().constEnd() ? nullptr : it.value().factory(parent);
}

void ScreenRegistry::runDialog(const QString &kind, QWidget *parent)
{
    auto it = dialogs().constFind(baseKind(kind));
    if (it == dialogs().constEnd())
        return;
    // "A|b|c" splits to A, b, c and dropping the first leaves b and c; a kind without "|" leaves
    // an empty list.
    QStringList args = kind.split(QLatin1Char('|'));
    args.removeFirst();
    it.value()(parent, args);
}

void ScreenRegistry::registerPicker(const QString &kind, PickerRunner runner)
{
    pickers().insert(kind, std::move(runner));
}

bool ScreenRegistry::hasPicker(const QString &kind) { return pickers().contains(kind); }

QVariantMap ScreenRegistry::runPicker(const QString &kind, QWidget *under)
{
    auto it = pickers().constFind(kind);
    return it == pickers().constEnd() ? QVariantMap() : it.value()(under);
}

void ScreenRegistry::setTabOpener(TabOpener o)
{
    opener() = std::move(o);
}

QWidget *ScreenRegistry::openTab(const QString &kind)
{
    if (!opener() || !hasTab(kind))
        return nullptr;
    return opener()(tabInfo(kind));
}
