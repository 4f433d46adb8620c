#pragma once
// Screens of one subsystem never include another subsystem's screens: each
// subsystem registers factories here under the window class name
// ("TfrmQuote", "TfrmLog", ...) and the main window opens them by that name.
// A command whose screen is not registered stays visibly unavailable.
//
// A dialog kind may carry arguments after "|" ("ShowOtherForm|部门资料|企业资料管理 - [部门资料]"):
// the part before the first "|" names the registered runner, the rest is
// handed to it split at "|".

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class QWidget;

namespace ScreenRegistry {
// A screen that lives in a module tab of the main window.
using TabFactory = std::function<QWidget *(QWidget *parent)>;
// A modal window: creates, shows modally and frees it.
using DialogRunner = std::function<void(QWidget *parent)>;
using DialogRunnerWithArgs = std::function<void(QWidget *parent, const QStringList &args)>;

struct TabInfo {
    QString kind;      // window class name
    QString caption;   // tab caption ("报价管理")
    QString tabName;   // tab page name ("TsQuote")
};

void registerTab(const QString &kind, TabFactory factory);
void registerTab(const TabInfo &info, TabFactory factory);
void registerDialog(const QString &kind, DialogRunner runner);
void registerDialog(const QString &kind, DialogRunnerWithArgs runner);
bool hasTab(const QString &kind);
bool hasDialog(const QString &kind);
TabInfo tabInfo(const QString &kind);
QStringList tabKinds();
QStringList dialogKinds();
QWidget *createTab(const QString &kind, QWidget *parent);
void runDialog(const QString &kind, QWidget *parent);

// A picker that drops down under a field and hands back the chosen row's
// values by name, empty when cancelled ("TfrmChooseGoodsForCbb").
using PickerRunner = std::function<QVariantMap(QWidget *under)>;
void registerPicker(const QString &kind, PickerRunner runner);
bool hasPicker(const QString &kind);
QVariantMap runPicker(const QString &kind, QWidget *under);

// Opening a tab from any screen: the main window installs the opener; it
// shows the registered screen in its tab (one per kind) and returns it
// (nullptr when there is no main window or no such screen).
using TabOpener = std::function<QWidget *(const TabInfo &info)>;
void setTabOpener(TabOpener opener);
QWidget *openTab(const QString &kind);

// Registration helpers for screens built on the screen frame.
template <class Screen>
void registerTabScreen(const QString &kind, const QString &caption, const QString &tabName)
{
    registerTab(TabInfo{kind, caption, tabName}, [](QWidget *parent) -> QWidget * { return new Screen(parent); });
}
template <class Window>
void registerModal(const QString &kind)
{
    registerDialog(kind, DialogRunner([](QWidget *parent) {
        Window w(parent);
        w.exec();
    }));
}
}
