#include "ShellScreens.h"
#include "AboutUsFrm.h"
#include "LogFrm.h"
#include "ShellModal.h"
#include "WorkbenchFrm.h"

#include "ui/ScreenRegistry.h"

void RegisterShellScreens()
{
    RegisterLogScreens();
    RegisterWorkbenchScreens();
    // "关于" of windows outside the shell (the report designer's 帮助 menu).
    ScreenRegistry::registerDialog(QStringLiteral("TfrmAboutUs"), ScreenRegistry::DialogRunner([](QWidget *parent) {
        auto *d = new TfrmAboutUs(parent);
        ShellModal::exec(d);
    }));
}
