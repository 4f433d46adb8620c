// Renders the charge sheet of a demo quotation after "汇算", the rate-set
// window (both pages), the casing catalogue with its "选择 &C" menu, and
// prints the costing-sheet template to PDF (run under Xvfb); for looking at
// them:
//   shot_charges OUTDIR [STYLE]
#include "ShotKit.h"
#include "core/ChargeSheets.h"
#include "core/DemoData.h"
#include "core/RecordSet.h"
#include "core/Session.h"
#include "documents/ChargeSheetPane.h"
#include "documents/ChooseClientOrSupplierFrm.h"
#include "documents/ChooseGoodsForBillFrm.h"
#include "documents/DocumentScreens.h"
#include "documents/FjCalcFrm.h"
#include "documents/KetiFrm.h"
#include "documents/QuoteFrm.h"
#include "report/ReportDocument.h"
#include "report/ReportServices.h"
#include "support/TestDb.h"
#include "ui/Messages.h"
#include "ui/ReportHooks.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

int main(int argc, char **argv)
{
    // The output folder comes from ShotKit::start, which is given the program's arguments; an
    // empty result ends the program with 1 before any screen is built.
    QApplication app(argc, argv);
    const QString out = ShotKit::start(argc, argv);
    if (out.isEmpty())
        return 1;
    DemoData::addSampleFirm(Db::shared(), QDate::currentDate());
    RegisterDocumentScreens();
    InstallReportServices();
    {
        TfrmQuote w;
        w.resize(1130, 720);
        w.move(0, 0);
        w.show();
        // Each listed quotation code has its title read by its own query, and the first title
        // starting with 张江 wins; if none matches, the code is empty and indexOf hands moveTo -1.
        const QString code = [&] {
            for (const QString &c : w.codes())
                if (Db::scalar(QStringLiteral("select QuoTitle from TQuo where QuoACode=?"), {c}).toString().startsWith(QStringLiteral("张江")))
                    return c;
            return QString();
        }();
        w.moveTo(int(w.codes().indexOf(code)));
        // The second line page and the charge sheet pane are brought forward before any sheet
        // button is triggered, so the grabs below show the sheet.
        w.linePages()->setCurrentIndex(1);
        w.detailPages()->setCurrentWidget(w.chargeSheet());
        // Every line item with a computed sheet; the first one with a casing.
        for (int line = w.lineItems()->rowCount() - 1; line >= 0; --line) {
            w.moveToLine(line);
            w.chargeSheet()->frame()->trigger(QStringLiteral("btnPcNew"));
            if (line == 0) {
                // The timer is armed before the btnKeTi click so that, 300 ms later, it finds the
                // visible TfrmKeTi among the top-level widgets while that window is up, saves
                // casings.png and triggers mniNameSpec.
                QTimer::singleShot(300, [&] {
                    for (QWidget *t : QApplication::topLevelWidgets())
                        if (auto *k = qobject_cast<TfrmKeTi *>(t); k && k->isVisible()) {
                            k->grab().save(out + QStringLiteral("/casings.png"));
                            k->findChild<QAction *>(QStringLiteral("mniNameSpec"))->trigger();
                        }
                });
                w.findChild<QToolButton *>(QStringLiteral("btnKeTi"))->click();
                auto *remark = w.findChild<QLineEdit *>(QStringLiteral("edtRemark04"));
                remark->setText(QStringLiteral("柜体另购"));
                // QLineEdit::setText does not emit textEdited, so the signal is emitted by hand
                // for the screen to react as it would to typing.
                emit remark->textEdited(remark->text());
            }
            w.chargeSheet()->frame()->trigger(QStringLiteral("btnPcRecalc"));
            if (line == 0) {
                // The wait lets queued events and painting run before the grab.
                QTest::qWait(300);
                w.grab().save(out + QStringLiteral("/charge-sheet-edit.png"));
            }
            w.chargeSheet()->frame()->trigger(QStringLiteral("btnPcSave"));
        }
        QTest::qWait(300);
        w.grab().save(out + QStringLiteral("/charge-sheet.png"));
        // The sheet with room for all eleven rows.
        w.resize(1130, 900);
        w.findChild<QWidget *>(QStringLiteral("pgcQuo"))->setMaximumHeight(120);
        w.moveToLine(0);
        QTest::qWait(300);
        w.chargeSheet()->grab().save(out + QStringLiteral("/charge-sheet-pane.png"));

        // The costing sheet from the print menu, to PDF.
        ReportServices::setPreviewRunner([&](const ReportDocument &doc, QWidget *) { doc.exportPdf(out + QStringLiteral("/costing-sheet.pdf")); });
        // Every print menu action whose text contains 项目造价计算表 is triggered; if several matched,
        // each would write the same file.
        for (QAction *a : w.frame()->printMenu()->actions())
            if (a->text().contains(QStringLiteral("项目造价计算表")))
                a->trigger();
        ReportServices::setPreviewRunner({});
    }
    {
        TfrmFjCalc c(nullptr, true);
        c.show();
        QTest::qWait(300);
        c.grab().save(out + QStringLiteral("/rate-sets.png"));
        // The second grab is taken after switching pages() to index 1, after a shorter wait.
        c.pages()->setCurrentIndex(1);
        QTest::qWait(200);
        c.grab().save(out + QStringLiteral("/formulas.png"));
    }
    {
        TfrmKeTi k(nullptr, true);
        k.show();
        QTest::qWait(300);
        // Triggering btnEdit puts the casing window into its edit state for the picture; reject
        // then dismisses it.
        k.findChild<QAction *>(QStringLiteral("btnEdit"))->trigger();
        QTest::qWait(200);
        k.grab().save(out + QStringLiteral("/casings-edit.png"));
        k.reject();
    }
    // Both pickers' static instances are released while the test database still exists, before
    // tearDown.
    TfrmChooseGoodsForBill::release();
    TfrmChooseClientOrSupplier::release();
    TestDb::tearDown();
    return 0;
}
