// Renders the report designer to PNG files (run under Xvfb) and times its
// work on the delivered quotation template (asserts nothing):
//   shot_rpdesigner OUTDIR [STYLE]
// The designer on the quotation template with a text object chosen (object
// inspector, data tree and report tree), the expression editor, the preview
// tab, a PDF of the preview, and the times of a repaint of the design
// surface and of one undoable change.
#include "ShotKit.h"
#include "admin/RPDesignerFrm.h"
#include "core/DemoData.h"
#include "core/PrintMenus.h"
#include "core/ReportData.h"
#include "core/Session.h"
#include "report/DesignSurface.h"
#include "report/DesignerDialogs.h"
#include "report/ReportDesigner.h"
#include "report/ReportFunctions.h"
#include "report/ReportPreview.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = ShotKit::start(argc, argv);
    if (out.isEmpty())
        return 1;
    DemoData::addSampleFirm(Db::shared(), QDate::currentDate());

    QByteArray bytes;
    // The template bytes come from PrintMenus for 5 and 1, and the code of the latest quotation
    // picks the data the designer shows.
    PrintMenus::templateBytes(5, 1, &bytes);
    const QString code = PrintMenus::latestDocumentCode(QStringLiteral("报价单"));
    {
        TfrmRPDesigner w;
        // The datasets are set before the template is opened.
        w.setDatasets(ReportData::quotation(code));
        w.openTemplate(ReportTemplate::fromJson(bytes), QStringLiteral("quotation.vrp"));
        // The window state is cleared so the resize below takes effect, since a maximized window
        // keeps its maximized size.
        w.setWindowState(Qt::WindowNoState);
        w.resize(1400, 900);
        w.show();
        ReportDesigner *d = w.designer();
        // Selects object 1 of band 0, the same object the timed changes below move.
        d->document()->select({0, 1});
        QTreeWidget *tree = d->dataTree();
        // Only the top-level data item named 报价列表 is expanded; every other one is collapsed.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            tree->topLevelItem(i)->setExpanded(tree->topLevelItem(i)->text(0) == QStringLiteral("报价列表"));
        QTest::qWait(400);
        w.grab().save(out + QStringLiteral("/designer.png"));
        // Zoom 1.5 is shot, then zoom goes back to 1.0 for the preview and the timings.
        d->surface()->setZoom(1.5);
        QTest::qWait(200);
        w.grab().save(out + QStringLiteral("/designer-zoom.png"));
        d->surface()->setZoom(1.0);

        // The function list comes from a fresh Report with the report functions registered, built
        // by a lambda called on the spot.
        ExpressionEditor editor(QStringLiteral("文本"), QStringLiteral("大写：[FloatToCnMoney(报价列表.QuoMoney)]"), true, d->designDatasets(),
                                [] {
                                    Report r;
                                    RegisterReportFunctions(r);
                                    return r.functionInfos();
                                }(),
                                &w);
        editor.show();
        // Selects and scrolls to the item whose text starts with FloatToCnMoney; if several match,
        // the last one stays current.
        for (QTreeWidgetItemIterator it(editor.items()); *it; ++it)
            if ((*it)->text(0).startsWith(QStringLiteral("FloatToCnMoney"))) {
                editor.items()->setCurrentItem(*it);
                editor.items()->scrollToItem(*it);
            }
        QTest::qWait(250);
        editor.grab().save(out + QStringLiteral("/expression.png"));
        editor.hide();

        w.pages()->setCurrentIndex(1);
        QTest::qWait(400);
        w.grab().save(out + QStringLiteral("/designer-preview.png"));
        // preview() is checked first, and the PDF is written only when a preview exists.
        if (w.preview())
            w.preview()->pages().exportPdf(out + QStringLiteral("/designer-preview.pdf"));
        w.pages()->setCurrentIndex(0);

        // Times.
        QElapsedTimer t;
        // The canvas has the surface's size; the time printed is the mean of 20 renders, e.g. 100
        // ms in all prints 5.0 ms.
        QImage canvas(d->surface()->size(), QImage::Format_ARGB32_Premultiplied);
        t.start();
        const int paints = 20;
        for (int i = 0; i < paints; ++i)
            d->surface()->render(&canvas);
        std::printf("surface repaint (quotation, %dx%d px): %.1f ms\n", canvas.width(), canvas.height(), t.nsecsElapsed() / 1e6 / paints);
        t.restart();
        const int changes = 200;
        for (int i = 0; i < changes; ++i)
            d->document()->change(QStringLiteral("移动"), [i](ReportTemplate &x) { x.bands[0].objects[1].left = 21 + (i % 2); });
        std::printf("undoable change (snapshot, validate): %.2f ms\n", t.nsecsElapsed() / 1e6 / changes);
        t.restart();
        // Undoes until nothing is left to undo, and the printed time is the total for all of them,
        // not a mean.
        while (d->document()->undoStack()->canUndo())
            d->document()->undoStack()->undo();
        std::printf("undo of %d changes: %.1f ms\n", changes, t.nsecsElapsed() / 1e6);
        w.hide();
    }
    TestDb::tearDown();
    return 0;
}
