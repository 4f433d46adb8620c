#include "AdminScreens.h"
#include "Fr3MngFrm.h"

#include "report/ReportServices.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

namespace {
// The report engine sits below the screen toolkit; it reaches the program's
// message and file-dialog services through these hooks.
void installReportServices()
{
    ReportServices::setErrorSink([](const QString &m) { Messages::error(m); });
    ReportServices::setSaveChooser([](QWidget *parent, const QString &title, const QStringList &filters, const QString &defaultName,
                                      const QString &defaultSuffix, int *filterIndex) {
        const FileDialogs::Choice c = FileDialogs::save(parent, title, QString(), filters, defaultName, defaultSuffix);
        if (filterIndex)
            *filterIndex = c.filterIndex;
        return c.accepted ? c.fileName : QString();
    });
    ReportServices::setOpenChooser([](QWidget *parent, const QString &title, const QStringList &filters) {
        const FileDialogs::Choice c = FileDialogs::open(parent, title, QString(), filters);
        return c.accepted ? c.fileName : QString();
    });
}
}

void RegisterAdminScreens()
{
    installReportServices();
    // 报表配置, tab TsFr3Mng, right S01M06A02 (checked by the main window's command).
    ScreenRegistry::registerTab(QStringLiteral("TfrmFr3Mng"), [](QWidget *parent) -> QWidget * { return new TfrmFr3Mng(parent); });
}
