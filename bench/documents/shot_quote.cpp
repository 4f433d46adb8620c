// Renders the quote editor on a demo quotation (header, line items,
// components, the item details, the edit state) and both pickers open, to
// PNG files (run under Xvfb); for looking at the screens:
//   shot_quote OUTDIR [STYLE]
#include "ShotKit.h"
#include "core/DemoData.h"
#include "core/RecordSet.h"
#include "core/Session.h"
#include "documents/ChooseClientOrSupplierFrm.h"
#include "documents/ChooseGoodsForBillFrm.h"
#include "documents/DocumentScreens.h"
#include "documents/QuoteFrm.h"
#include "support/TestDb.h"
#include "ui/ConfiguredGrid.h"
#include "ui/DropDown.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = ShotKit::start(argc, argv);
    // An empty output folder from ShotKit::start ends the program with 1.
    if (out.isEmpty())
        return 1;
    DemoData::addSampleFirm(Db::shared(), QDate::currentDate());
    RegisterDocumentScreens();
    {
        // About the size of the main window's work area.
        TfrmQuote w;
        w.resize(1130, 720);
        w.move(0, 0);
        w.show();
        // Picks the first quotation whose title starts with 张江, one query per code; with no match
        // the code is empty and moveTo receives -1.
        const QString code = [&] {
            for (const QString &c : w.codes())
                if (Db::scalar(QStringLiteral("select QuoTitle from TQuo where QuoACode=?"), {c}).toString().startsWith(QStringLiteral("张江")))
                    return c;
            return QString();
        }();
        w.moveTo(int(w.codes().indexOf(code)));
        w.moveToLine(0);
        QTest::qWait(300);
        w.grab().save(out + QStringLiteral("/quote.png"));
        w.linePages()->setCurrentIndex(1);
        QTest::qWait(200);
        w.grab().save(out + QStringLiteral("/quote-details.png"));
        // Header page 7 is grabbed as the instalments picture, then both tab sets go back to their
        // first page.
        w.headerPages()->setCurrentIndex(7);
        QTest::qWait(200);
        w.grab().save(out + QStringLiteral("/quote-instalments.png"));
        w.headerPages()->setCurrentIndex(0);
        w.linePages()->setCurrentIndex(0);
        // The edit state is shown on the first quotation, not on the 张江 one.
        w.moveTo(0);
        w.frame()->trigger(QStringLiteral("btnEdit"));
        QTest::qWait(200);
        w.grab().save(out + QStringLiteral("/quote-edit.png"));

        // The pickers as they drop down under the goods cell and the counterpart field.
        DropDown::setRunner([&](QDialog *d) {
            d->show();
            if (auto *g = qobject_cast<TfrmChooseGoodsForBill *>(d)) {
                // The goods picker is searched for 断路器 and row 1 made current so the picture has
                // results and a chosen row.
                g->findChild<QLineEdit *>(QStringLiteral("edtGoodsKey"))->setText(QStringLiteral("断路器"));
                g->search();
                g->goods()->setCurrentRow(1);
                QTest::qWait(300);
                QGuiApplication::primaryScreen()->grabWindow(0).save(out + QStringLiteral("/goods-picker-under-cell.png"));
                d->grab().save(out + QStringLiteral("/goods-picker.png"));
            } else if (qobject_cast<TfrmChooseClientOrSupplier *>(d)) {
                QTest::qWait(300);
                QGuiApplication::primaryScreen()->grabWindow(0).save(out + QStringLiteral("/client-picker-under-field.png"));
                d->grab().save(out + QStringLiteral("/client-picker.png"));
            }
            d->hide();
            return int(QDialog::Rejected);
        });
        // Pressing the edit button of row 0's BillGoodsCode cell opens the goods picker through
        // the runner above.
        w.lineGrid()->pressEditButton(0, w.lineGrid()->columnOfField(QStringLiteral("BillGoodsCode")));
        // The client button is made visible through its property before the click, so it also
        // shows in the screen grab taken under the field.
        w.findChild<QWidget *>(QStringLiteral("btnChooseClient"))->setProperty("visible", true);
        qobject_cast<QAbstractButton *>(w.findChild<QWidget *>(QStringLiteral("btnChooseClient")))->click();
        // The empty runner undoes the capture, and btnCancel leaves the edit state without keeping
        // changes.
        DropDown::setRunner({});
        w.frame()->trigger(QStringLiteral("btnCancel"));
    }
    TfrmChooseGoodsForBill::release();
    TfrmChooseClientOrSupplier::release();
    TestDb::tearDown();
    return 0;
}
