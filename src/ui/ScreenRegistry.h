#pragma once
// Screens of one subsystem never include another subsystem's screens: each
// subsystem registers factories here under the window class name
// ("TfrmQuote", "TfrmLog", ...) and the main window opens them by that name.
// A command whose screen is not registered stays visibly unavailable.

#include <QString>
#include <functional>

class QWidget;

namespace ScreenRegistry {
// A screen that lives in a module tab of the main window.
using TabFactory = std::function<QWidget *(QWidget *parent)>;
// A modal window: creates, shows modally and frees it.
using DialogRunner = std::function<void(QWidget *parent)>;

void registerTab(const QString &kind, TabFactory factory);
void registerDialog(const QString &kind, DialogRunner runner);
bool hasTab(const QString &kind);
bool hasDialog(const QString &kind);
QWidget *createTab(const QString &kind, QWidget *parent);
void runDialog(const QString &kind, QWidget *parent);
}
