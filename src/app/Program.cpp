/*
 * Implements the composition root that the application start-up and the screen listing both use.
 * prepareApplication names the application and installs Qt's translations. registerScreens calls
 * each subsystem's registration in a fixed order. installServices connects the report services,
 * the style applier and the lifecycle handler, which can start a fresh copy of the program before
 * ending this one. screenListing turns the registry's tab and dialog kinds and the main window's
 * command table into text lines.
 */
#include "Program.h"

#include "admin/AdminScreens.h"
#include "documents/DocumentScreens.h"
#include "masterdata/MasterDataScreens.h"
#include "registers/RegisterScreens.h"
#include "shell/MainFrm.h"
#include "shell/ShellScreens.h"
#include "shell/ShellStyles.h"
#include "ui/AppLifecycle.h"
#include "ui/AppStyle.h"
#include "ui/QtTranslations.h"
#include "ui/ReportHooks.h"
#include "ui/ScreenRegistry.h"

#include <QCoreApplication>
#include <QProcess>

void Program::prepareApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("vantor"));
    QtTranslations::install();
}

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
    AppStyle::setApplier([](const QString &name) { return ShellStyles::apply(name); });
    // The handler ends the event loop with code 0 in both cases. When restart is true, it first
    // starts the same executable detached, with every argument except the program path.
    AppLifecycle::setHandler([](bool restart) {
        // The new run gets the same home and options; every window of this
        // one closes with the event loops.
        if (restart)
            QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
        QCoreApplication::exit(0);
    });
}

QStringList Program::screenListing()
{
    QStringList out;
    for (const QString &kind : ScreenRegistry::tabKinds())
        out << QStringLiteral("screen %1 tab").arg(kind);
    for (const QString &kind : ScreenRegistry::dialogKinds())
        out << QStringLiteral("screen %1 dialog").arg(kind);
    // Only the part of the command's kind before the first "|" is printed, so a kind "A|B" lists
    // as "A".
    for (const ShellCommand &c : TfrmMain::commands())
        out << QStringLiteral("command %1 %2 %3")
                   .arg(c.id, c.kind.section(QLatin1Char('|'), 0, 0),
                        TfrmMain::commandAvailable(c) ? QStringLiteral("available") : QStringLiteral("unavailable"));
    return out;
}
