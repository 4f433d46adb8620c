/*
 * Loads a print-menu item's stored template and prepares it into a report document without any
 * window. A missing item becomes a ReportError; preparing builds a fresh Report, registers the
 * report functions on request, sets the images folder and script limits from configuration, loads
 * the template, adds datasets and prepares.
 */
#include "MenuTemplate.h"
#include "ReportEngine.h"
#include "ReportFunctions.h"
#include "core/AppHome.h"
#include "core/Config.h"
#include "core/PrintMenus.h"

QByteArray LoadMenuTemplate(int printID, int mniID)
{
    QByteArray bytes;
    if (!PrintMenus::templateBytes(printID, mniID, &bytes))
        throw ReportError(QStringLiteral("打印菜单 %1 中没有第 %2 项报表。").arg(printID).arg(mniID));
    return bytes;
}

ReportDocument PrepareMenuTemplate(int printID, int mniID, const QList<ReportDataset> &datasets, bool withFunctions,
                                   const QList<ReportDataset> &common)
{
    Report report;
    if (withFunctions)
        RegisterReportFunctions(report);
    report.setImagesFolder(AppHome::imagesFolder());
    report.setScriptLimits(GetConfigInt(QStringLiteral("S01QP102")), GetConfigInt(QStringLiteral("S01QP103")));
    report.loadTemplate(LoadMenuTemplate(printID, mniID));
    // The common datasets go in before the caller's own ones.
    for (const ReportDataset &ds : common)
        report.addDataset(ds);
    for (const ReportDataset &ds : datasets)
        report.addDataset(ds);
    return report.prepare();
}
