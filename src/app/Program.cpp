#include "Program.h"

#include "admin/AdminScreens.h"
#include "documents/DocumentScreens.h"
#include "masterdata/MasterDataScreens.h"
#include "registers/RegisterScreens.h"
#include "shell/MainFrm.h"
#include "shell/ShellScreens.h"
#include "ui/ReportHooks.h"
#include "ui/ScreenRegistry.h"

void Program::registerScreens()
{
    RegisterShellScreens();
    RegisterMasterDataScreens();
    RegisterDocumentScreens();
    RegisterRegisterScreens();
    RegisterAdminScreens();
}

void Program::installServices()
{
    InstallReportServices();
}

QStringList Program::screenListing()
{
    QStringList out;
    for (const QString &kind : ScreenRegistry::tabKinds())
        out << QStringLiteral("screen %1 tab").arg(kind);
    for (const QString &kind : ScreenRegistry::dialogKinds())
        out << QStringLiteral("screen %1 dialog").arg(kind);
    for (const ShellCommand &c : TfrmMain::commands())
        out << QStringLiteral("command %1 %2 %3")
                   .arg(c.id, c.kind.section(QLatin1Char('|'), 0, 0),
                        TfrmMain::commandAvailable(c) ? QStringLiteral("available") : QStringLiteral("unavailable"));
    return out;
}
