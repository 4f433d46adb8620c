#include "PrintMenu.h"
#include "core/Config.h"
#include "ReportEngine.h"
#include "ReportFunctions.h"
#include "ReportServices.h"
#include "core/AppHome.h"
#include "core/Database.h"
#include "core/ReportData.h"

#include <QAction>
#include <QMenu>

void BuildPrintMenu(TMPonChick *param, QMenu *menu)
{
    menu->clear();
    const QList<QVariantMap> rows = Db::rows(QStringLiteral(
        "select * from DicPrint,DicPrints where DicPrint.PrintID=DicPrints.PrintID and DicPrint.PrintID=? order by DicPrints.mniID"),
        {param->printID()});
    bool autoKeys = false;
    QSet<QChar> used;
    for (const QVariantMap &r : rows) {
        autoKeys = autoKeys || Db::value(r, QStringLiteral("HotKey")).toInt() != 0;
        const QString k = Db::value(r, QStringLiteral("mniHotKey")).toString().trimmed().toUpper();
        if (!k.isEmpty())
            used.insert(k.at(0));
    }
    static const QString pool = QStringLiteral("ABCEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    for (const QVariantMap &r : rows) {
        const int id = Db::value(r, QStringLiteral("mniID")).toInt();
        QString caption = Db::value(r, QStringLiteral("mniCaption")).toString();
        const QString key = Db::value(r, QStringLiteral("mniHotKey")).toString().trimmed();
        if (!key.isEmpty()) {
            caption += QStringLiteral(" &") + key;
        } else if (autoKeys) {
            for (const QChar c : pool)
                if (!used.contains(c)) {
                    used.insert(c);
                    caption += QStringLiteral(" &") + c;
                    break;
                }
        }
        QAction *a = menu->addAction(caption);
        a->setObjectName(QStringLiteral("mni%1").arg(id));
        QObject::connect(a, &QAction::triggered, param, [param, a] {
            // The item finds its row again from its name.
            PrintTemplate(param, a->objectName().mid(3).toInt());
        });
    }
}

QByteArray LoadMenuTemplate(int printID, int mniID)
{
    const QVariantMap row = Db::firstRow(QStringLiteral("select * from DicPrints where PrintID=? and MniID=?"), {printID, mniID});
    if (row.isEmpty())
        throw ReportError(QStringLiteral("打印菜单 %1 中没有第 %2 项报表。").arg(printID).arg(mniID));
    return Db::value(row, QStringLiteral("mniFr3file")).toByteArray();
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
    for (const ReportDataset &ds : common)
        report.addDataset(ds);
    for (const ReportDataset &ds : datasets)
        report.addDataset(ds);
    return report.prepare();
}

static bool runTemplate(TMPonChick *param, int mniID, bool withFunctions)
{
    try {
        const ReportDocument doc = PrepareMenuTemplate(param->printID(), mniID, param->datasets(), withFunctions,
                                                       ReportData::common(Db::shared()));
        ReportServices::showPreview(doc, param->window());
        return true;
    } catch (const ReportError &e) {
        ReportServices::showError(e.message());
    } catch (const DbError &e) {
        ReportServices::showError(e.message());
    }
    return false;
}

bool PrintTemplate(TMPonChick *param, int mniID)
{
    return runTemplate(param, mniID, true);
}

bool TestPrintTemplate(TMPonChick *param, int mniID)
{
    return runTemplate(param, mniID, false);
}
