// The charge sheet on the quote editor's "项目参数" › "附加费用", the rate-set
// window 附加费用设定 and the casing catalogue 壳体资料管理 with its category
// picker, driven through their widgets on both engines.

#include "support/TestDb.h"
#include "core/ChargeSheets.h"
#include "core/DemoData.h"
#include "core/Documents.h"
#include "core/RecordSet.h"
#include "core/RowValues.h"
#include "core/Session.h"
#include "documents/ChargeSheetPane.h"
#include "documents/ChooseClientOrSupplierFrm.h"
#include "documents/ChooseGoodsForBillFrm.h"
#include "documents/ComponentPane.h"
#include "documents/DocumentScreens.h"
#include "documents/FjCalcFrm.h"
#include "documents/KetiFrm.h"
#include "documents/KetiTypeFrm.h"
#include "documents/QuoteFrm.h"
#include "ui/ConfiguredGrid.h"
#include "ui/DropDown.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "ui/RecordSetModel.h"
#include "ui/ReportHooks.h"
#include "ui/ScreenRegistry.h"
#include "report/ReportDocument.h"
#include "report/ReportServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace {
// The business date every test runs on: it is set on the session before the sample firm is stored,
// so the sample documents are dated from it, and init sets it again before each test.
const QDate kToday(2024, 6, 18);

// Finds a descendant of `w` by object name and type, or null when there is none; the tests
// dereference the result at once, so every name here must match the screens' object names exactly.
template <class T>
T *child(QObject *w, const QString &name)
{
    return w->findChild<T *>(name);
}

// Looks an action up by object name among all descendants of `w`, not only its direct children,
// and warns with the name when none is found before handing back null.
QAction *act(QObject *w, const char *name)
{
    auto *a = w->findChild<QAction *>(QLatin1String(name));
    if (!a)
        qWarning("no action %s", name);
    return a;
}

// Triggers only an action that exists and is enabled, and reports which happened, so
// QVERIFY(trigger(...)) checks both that the command is there and that a user could use it in the
// current state.
bool trigger(QObject *w, const char *name)
{
    QAction *a = act(w, name);
    if (!a || !a->isEnabled())
        return false;
    a->trigger();
    return true;
}

// Replaces the whole text as typing over a field does: focus first, then select all so the insert
// overwrites it, e.g. "0.050" typed over with "1500" leaves "1500". insert validates the result,
// so a value the field's validator refuses is not taken.
void type(QLineEdit *e, const QString &value)
{
    e->setFocus();
    e->selectAll();
    e->insert(value);
}

// Runs `work` on the next modal window of class `T` once it shows (looking
// again until it does: a window may handle events while it is being built).
template <class T>
void onDialog(std::function<void(T *)> work, int tries = 500)
{
    // Each try waits at least 10 ms, so the default 500 tries give a window at least five seconds
    // to appear. Because a modal window's exec blocks until it closes, this must be set up before
    // the action that opens it; the timer then fires inside the window's own event loop. `work`
    // must close the window, by choosing or rejecting, or that exec never returns.
    QTimer::singleShot(10, [work, tries] {
        // topLevelWidgets also lists hidden and not yet shown windows, hence the visibility test;
        // the first visible window of class T is the one worked on.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<T *>(w); d && d->isVisible()) {
                work(d);
                return;
            }
        if (tries > 0)
            onDialog<T>(work, tries - 1);
        else
            qWarning("no window opened");
    });
}

// The stored charge sheet of one line item as a whole row; the tests treat a line item as having
// at most one, and comparing two of these maps shows whether anything stored changed.
QVariantMap sheetOf(const QVariant &itemId)
{
    return Db::firstRow(QStringLiteral("select * from TPlusCharge where ItemID=?"), {itemId});
}

// Finds the sample quotation by its title, since the tests name quotations by what they are about
// rather than by the number they were given when stored.
QString demoCode(const QString &title)
{
    return Db::scalar(QStringLiteral("select QuoACode from TQuo where QuoTitle=?"), {title}).toString();
}
} // namespace

// QtTest runs the private slots in the order they are declared, and the database persists between
// them: a sheet stored in newEditRecalcSave may still be there in costingSheetPrints, which
// therefore checks the count before choosing New or Edit.
class TestChargeSheetPane : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void sheetPageAndItsStates();
    void newOnUnstoredLineItemSaysSo();
    void newEditRecalcSave();
    void failingFormulaKeepsSheetAndTypedValues();
    void casingChoices_data();
    void casingChoices();
    void rateSetChosenForSheet();
    void deleteSheetAsksFirst();
    void sideBarOpensWindowsWithoutSelect();
    void rateSetWindow();
    void formulaPageDefaultAndRight();
    void casingWindow();
    void costingSheetPrints();

private:
    // Owned by the caller, so the window and its panes are destroyed when the test function
    // returns, including when a failed check returns early.
    std::unique_ptr<TfrmQuote> openQuote(const QString &title);
    ChargeSheetPane *pane(TfrmQuote *w) { return w->chargeSheet(); }
};

void TestChargeSheetPane::initTestCase()
{
    VANTOR_DB_INIT();
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
    Session::current().businessDate = kToday;
    Messages::installCoreHook();
    // The report services have to be installed for the quote's print menu to offer the costing
    // sheet; costingSheetPrints replaces only the preview runner, and cleanupTestCase resets it.
    InstallReportServices();
    RegisterDocumentScreens();
    DemoData::addSampleFirm(Db::shared(), kToday);
    // The pane is tried on line items without a sheet, as a new quotation's
    // are (the sample firm's come with theirs).
    Db::exec(QStringLiteral("delete from TPlusCharge"));
}

void TestChargeSheetPane::cleanupTestCase()
{
    // The runner installed by costingSheetPrints captures a local file path by reference, so it is
    // replaced with an empty one before the test object goes.
    ReportServices::setPreviewRunner({});
    TfrmChooseGoodsForBill::release();
    TfrmChooseClientOrSupplier::release();
    // The database is torn down last, after the choosers have been released.
    TestDb::tearDown();
}

void TestChargeSheetPane::init()
{
    // formulaPageDefaultAndRight logs in as another user with role R008; logging Admin in again
    // here keeps the slots that follow it from running with that role's rights.
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
    Session::current().businessDate = kToday;
}

std::unique_ptr<TfrmQuote> TestChargeSheetPane::openQuote(const QString &title)
{
    auto w = std::make_unique<TfrmQuote>();
    // codes() lists the quotations in the order the window moves through them, so the position of
    // the title's number is the row to move to. moveToLine(0) then selects the first line item,
    // which is what currentLineId() refers to in the tests.
    w->moveTo(int(w->codes().indexOf(demoCode(title))));
    w->moveToLine(0);
    return w;
}

// The first line item has no sheet here because initTestCase removed every stored sheet, so only
// New and Edit start enabled.
void TestChargeSheetPane::sheetPageAndItsStates()
{
    auto w = openQuote(QStringLiteral("张江数据中心低压配电改造项目"));
    QCOMPARE(w->detailPages()->tabText(w->detailPages()->indexOf(pane(w.get()))), QStringLiteral("附加费用"));
    QStringList heads;
    // The headings are the labels lblHead1 to lblHead4, compared with their padding spaces
    // included.
    for (int i = 1; i <= 4; ++i)
        heads << child<QLabel>(pane(w.get()), QStringLiteral("lblHead%1").arg(i))->text();
    QCOMPARE(heads, (QStringList{"项      目", "来      源", "金      额", "备      注"}));
    // Names and sources from the settings row; row (1) says where it comes from.
    QCOMPARE(child<QLabel>(w.get(), "lblFjXM05")->text(), QStringLiteral("(5).直接费"));
    QCOMPARE(child<QLabel>(w.get(), "lblFjXM11")->text(), QStringLiteral("造      价"));
    QCOMPARE(child<QLabel>(w.get(), "lblFjLY08")->text(), QStringLiteral("(5) +(6) +(7)"));
    QCOMPARE(child<QLabel>(w.get(), "lblFjLY01")->text(), QStringLiteral("承继元件合计金额"));
    // The cancel command exists and is never shown.
    QVERIFY(act(w.get(), "btnPcCancel"));
    QVERIFY(!act(w.get(), "btnPcCancel")->isVisible());
    // The names are collected in the fixed order of this list, so comparing with a literal list
    // checks exactly which commands are on, in a stable order.
    auto enabled = [&] {
        QStringList on;
        for (const char *n : {"btnPcNew", "btnPcEdit", "btnPcDelete", "btnPcSave", "btnPcRate", "btnPcRecalc"})
            if (act(w.get(), n)->isEnabled())
                on << QLatin1String(n);
        return on;
    };
    QCOMPARE(enabled(), (QStringList{"btnPcNew", "btnPcEdit"}));
    QVERIFY(child<QLineEdit>(w.get(), "edtPP2")->isReadOnly());
    QVERIFY(!child<QCheckBox>(w.get(), "chkIsCalc5")->isEnabled());
    QVERIFY(!child<QToolButton>(w.get(), "btnKeTi")->isEnabled());
    // While a sheet is open for editing, the quote's own toolbar, the line grid and the component
    // pane's toolbar are all disabled; Save later enables them again.
    QVERIFY(trigger(w.get(), "btnPcNew"));
    QCOMPARE(enabled(), (QStringList{"btnPcDelete", "btnPcSave", "btnPcRate", "btnPcRecalc"}));
    QVERIFY(!child<QLineEdit>(w.get(), "edtPP2")->isReadOnly());
    QVERIFY(!child<QLineEdit>(w.get(), "edtPcQuosCost")->isReadOnly());
    QVERIFY(child<QCheckBox>(w.get(), "chkIsCalc5")->isEnabled());
    QVERIFY(child<QToolButton>(w.get(), "btnKeTi")->isEnabled());
    // The line item stays put meanwhile.
    QVERIFY(!w->frame()->toolBar()->isEnabled());
    QVERIFY(!w->lineGrid()->isEnabled());
    QVERIFY(!w->componentPane()->frame()->toolBar()->isEnabled());
    // Rates as "0.000", amounts as "0.00".
    QCOMPARE(child<QLineEdit>(w.get(), "edtPP2")->text(), QStringLiteral("0.050"));
    QCOMPARE(child<QLineEdit>(w.get(), "edtPP10Money")->text(), QStringLiteral("0.00"));
    QVERIFY(trigger(w.get(), "btnPcSave"));
    QCOMPARE(enabled(), (QStringList{"btnPcNew", "btnPcEdit"}));
    QVERIFY(w->frame()->toolBar()->isEnabled());
    QVERIFY(w->lineGrid()->isEnabled());
    QVERIFY(w->componentPane()->frame()->toolBar()->isEnabled());
}

// Edit followed by Add Line selects a line item that is not stored yet; New must refuse with the
// message, not start editing, and store no sheet, which the unchanged row count confirms.
void TestChargeSheetPane::newOnUnstoredLineItemSaysSo()
{
    auto w = openQuote(QStringLiteral("恒通机电新厂房动力配电工程"));
    const int before = Db::scalar(QStringLiteral("select count(*) from TPlusCharge")).toInt();
    QVERIFY(trigger(w.get(), "btnEdit"));
    QVERIFY(trigger(w.get(), "btnAddLine"));
    Messages::Recorder rec;
    QVERIFY(trigger(w.get(), "btnPcNew"));
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("请先保存单据，再设定附加费用。")});
    QVERIFY(!pane(w.get())->editing());
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TPlusCharge")).toInt(), before);
    // Cancelling drops the added line item, so it is not stored for the tests that follow.
    QVERIFY(trigger(w.get(), "btnCancel"));
}

void TestChargeSheetPane::newEditRecalcSave()
{
    auto w = openQuote(QStringLiteral("光伏电站无功补偿装置"));
    // The line item's id is taken before New so the stored sheet can be looked up directly.
    const QVariant item = w->currentLineId();
    QVERIFY(trigger(w.get(), "btnPcNew"));
    // Typed: a remark and the casing amount; 汇算 stores them and computes.
    type(child<QLineEdit>(w.get(), "edtPP4Money"), QStringLiteral("1500"));
    type(child<QLineEdit>(w.get(), "edtRemark04"), QStringLiteral("柜体另购"));
    child<QCheckBox>(w.get(), "chkIsCalc4")->setChecked(false);
    // Recalc stores what was typed and computes the amounts while the sheet stays open, which the
    // next check asserts.
    QVERIFY(trigger(w.get(), "btnPcRecalc"));
    QVERIFY(pane(w.get())->editing());
    const QVariantMap s = sheetOf(item);
    const double c1 = Db::scalar(QStringLiteral("select sum(QuosCost*QuosNumber) from TQuos where ItemID=?"), {item}).toDouble();
    QVERIFY(c1 > 0);
    QCOMPARE(RowValue(s, QStringLiteral("QuosCost")).toDouble(), c1);
    QCOMPARE(RowValue(s, QStringLiteral("PP4Money")).toDouble(), 1500.0);
    QCOMPARE(RowValue(s, QStringLiteral("Remark04")).toString(), QStringLiteral("柜体另购"));
    // The expected item (5) is the line item's cost times 1.15 plus the typed casing amount: a
    // cost of 1000 gives 2650. Both sides are compared in whole cents, so 2650.004 and 2650.0 both
    // become 265000 and floating-point noise cannot fail the test.
    const double c5 = c1 * 1.15 + 1500.0;
    QCOMPARE(qRound64(RowValue(s, QStringLiteral("PP5Money")).toDouble() * 100), qRound64(c5 * 100));
    // Shown as stored, with two decimals.
    QCOMPARE(child<QLineEdit>(w.get(), "edtPP5Money")->text(), QString::number(RowValue(s, QStringLiteral("PP5Money")).toDouble(), 'f', 2));
    QVERIFY(trigger(w.get(), "btnPcSave"));
    QVERIFY(!pane(w.get())->editing());
    // 编辑 edits the one sheet there is; its rates stay.
    Db::exec(QStringLiteral("update TPlusCharge set PP2=0.2 where ItemID=?"), {item});
    QVERIFY(trigger(w.get(), "btnPcEdit"));
    QCOMPARE(child<QLineEdit>(w.get(), "edtPP2")->text(), QStringLiteral("0.200"));
    // 新建 on it now: the default rates and switches again, the amounts kept.
    QVERIFY(trigger(w.get(), "btnPcSave"));
    QVERIFY(trigger(w.get(), "btnPcNew"));
    QCOMPARE(child<QLineEdit>(w.get(), "edtPP2")->text(), QStringLiteral("0.050"));
    QCOMPARE(RowValue(sheetOf(item), QStringLiteral("PP4Money")).toDouble(), 1500.0);
    QVERIFY(trigger(w.get(), "btnPcSave"));
    // Another line item shows its own (empty) sheet.
    w->moveToLine(1);
    QCOMPARE(child<QLineEdit>(w.get(), "edtPP5Money")->text(), QString());
    w->moveToLine(0);
    QVERIFY(!child<QLineEdit>(w.get(), "edtPP5Money")->text().isEmpty());
}

// The formula for item (8) is given a name that does not exist; the failed recalculation must then
// leave the stored sheet exactly as it was, and the pane still editing with the remark that was
// typed.
void TestChargeSheetPane::failingFormulaKeepsSheetAndTypedValues()
{
    auto w = openQuote(QStringLiteral("Pacific Tower LV switchboards"));
    const QVariant item = w->currentLineId();
    QVERIFY(trigger(w.get(), "btnPcNew"));
    QVERIFY(trigger(w.get(), "btnPcRecalc"));
    const QVariantMap before = sheetOf(item);
    // This changes the settings every sheet uses, so the formula is put back before saving,
    // leaving it as it was for the tests that follow.
    Db::exec(QStringLiteral("update DicFjCaption set FjGS08='pc5+pc6+pc7+nosuch'"));
    type(child<QLineEdit>(w.get(), "edtRemark08"), QStringLiteral("试算"));
    {
        Messages::Recorder rec;
        QVERIFY(trigger(w.get(), "btnPcRecalc"));
        // Exactly one message, of kind Error, naming the item whose formula failed.
        QCOMPARE(rec.records.size(), 1);
        QCOMPARE(rec.records.first().kind, Messages::Kind::Error);
        QVERIFY2(rec.last().startsWith(QStringLiteral("汇算失败：第(8)项“(8).小计”")), qPrintable(rec.last()));
    }
    QCOMPARE(sheetOf(item), before);
    // Still editing, with what was typed.
    QVERIFY(pane(w.get())->editing());
    QCOMPARE(child<QLineEdit>(w.get(), "edtRemark08")->text(), QStringLiteral("试算"));
    Db::exec(QStringLiteral("update DicFjCaption set FjGS08='pc5+pc6+pc7'"));
    QVERIFY(trigger(w.get(), "btnPcSave"));
    QCOMPARE(RowValue(sheetOf(item), QStringLiteral("Remark08")).toString(), QStringLiteral("试算"));
}

// Each menu item of the casing window writes the same casing, KT-GGD-01, into the sheet in a
// different form: name and size, number only, or all of them.
void TestChargeSheetPane::casingChoices_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::newRow("名称及规格") << "mniNameSpec" << "GGD柜体/800×600×2200";
    QTest::newRow("只选择编号") << "mniCode" << "KT-GGD-01";
    QTest::newRow("全部都填写") << "mniAll" << "GGD柜体/800×600×2200/GGD2";
}

void TestChargeSheetPane::casingChoices()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    auto w = openQuote(QStringLiteral("张江数据中心低压配电改造项目"));
    const QVariant line = w->currentLineId();
    QVERIFY(trigger(w.get(), "btnPcEdit"));
    bool shown = false;
    // Set up before the click, since the click opens the casing window modally. `shown` records
    // that the window, opened from the pane, offers the choose command; the row whose number is
    // KT-GGD-01 is made current before the menu item fires.
    onDialog<TfrmKeTi>([&](TfrmKeTi *k) {
        shown = act(k, "btnChoose")->isVisible();
        for (int r = 0; r < k->casings()->rowCount(); ++r)
            if (k->casings()->value(r, QStringLiteral("KtCode")).toString() == QStringLiteral("KT-GGD-01"))
                k->casings()->setCurrentRow(r);
        k->findChild<QAction *>(item)->trigger();
    });
    child<QToolButton>(w.get(), "btnKeTi")->click();
    QVERIFY(shown);
    QCOMPARE(child<QLineEdit>(w.get(), "edtKeTi")->text(), text);
    // Choosing the casing also fills the casing amount, which is then saved with the casing text.
    QCOMPARE(child<QLineEdit>(w.get(), "edtPP4Money")->text(), QStringLiteral("5200.00"));
    QVERIFY(trigger(w.get(), "btnPcSave"));
    QCOMPARE(RowValue(sheetOf(line), QStringLiteral("KeTi")).toString(), text);
    QCOMPARE(RowValue(sheetOf(line), QStringLiteral("PP4Money")).toDouble(), 5200.0);
}

void TestChargeSheetPane::rateSetChosenForSheet()
{
    // A non-default rate set with distinct values, so that the "0.120" shown for PP3 can only have
    // come from it. Its PP4 of 0.5 is one of the values a choice must not carry over to the sheet.
    Db::exec(QStringLiteral("insert into DicCalc (CName, Tdefault, PP2, PP3, PP6, PP7, PP9, PP10, PP4, IsCalc2, IsCalc3, IsCalc4, IsCalc5, IsCalc6,"
                            " IsCalc7, IsCalc8, IsCalc9, IsCalc10, IsCalc11) values ('出口费率', false, 0.07, 0.12, 0.03, 0.06, 0.09, 0, 0.5,"
                            " true, true, false, false, true, true, true, true, false, true)"));
    auto w = openQuote(QStringLiteral("张江数据中心低压配电改造项目"));
    const QVariant line = w->currentLineId();
    QVERIFY(trigger(w.get(), "btnPcNew"));
    bool shown = false;
    onDialog<TfrmFjCalc>([&](TfrmFjCalc *c) {
        shown = act(c, "btnChoose")->isVisible();
        for (int r = 0; r < c->rateSets()->rowCount(); ++r)
            if (c->rateSets()->value(r, QStringLiteral("CName")).toString() == QStringLiteral("出口费率"))
                c->rateSets()->setCurrentRow(r);
        act(c, "btnChoose")->trigger();
    });
    // Rate opens the rate-set window, and the choice made there is written to the stored sheet at
    // once: the row already holds PP2 0.07 while the pane is still editing.
    QVERIFY(trigger(w.get(), "btnPcRate"));
    QVERIFY(shown);
    QVERIFY(pane(w.get())->editing());
    QCOMPARE(child<QLineEdit>(w.get(), "edtPP3")->text(), QStringLiteral("0.120"));
    const QVariantMap s = sheetOf(line);
    QCOMPARE(RowValue(s, QStringLiteral("PP2")).toDouble(), 0.07);
    QCOMPARE(RowValue(s, QStringLiteral("PP10")).toDouble(), 0.0);
    QVERIFY(!RowValue(s, QStringLiteral("IsCalc5")).toBool());
    QVERIFY(!RowValue(s, QStringLiteral("IsCalc10")).toBool());
    QVERIFY(RowValue(s, QStringLiteral("IsCalc11")).toBool());
    // Only the six rates of the sheet are taken over.
    QVERIFY(RowValue(s, QStringLiteral("PP4")).toDouble() != 0.5);
    QVERIFY(trigger(w.get(), "btnPcSave"));
    // The set is removed again so that later tests see the rate sets as the sample firm left them.
    Db::exec(QStringLiteral("delete from DicCalc where CName='出口费率'"));
}

void TestChargeSheetPane::deleteSheetAsksFirst()
{
    auto w = openQuote(QStringLiteral("恒通机电新厂房动力配电工程"));
    const QVariant line = w->currentLineId();
    // New stores the sheet right away, which is why a count of 1 can be checked before anything is
    // saved.
    QVERIFY(trigger(w.get(), "btnPcNew"));
    {
        // With false the question is answered so that nothing is deleted, and the sheet is still
        // counted; with true below it is removed, the pane leaves editing and the line grid is
        // enabled again.
        Messages::Recorder rec(false);
        QVERIFY(trigger(w.get(), "btnPcDelete"));
        QCOMPARE(rec.records.first().title, QStringLiteral("询问"));
        QCOMPARE(rec.last(), QStringLiteral("删除操作不可恢复，您确定要删除当前记录吗？"));
    }
    QCOMPARE(ChargeSheets::count(line), 1);
    Messages::Recorder rec(true);
    QVERIFY(trigger(w.get(), "btnPcDelete"));
    QCOMPARE(ChargeSheets::count(line), 0);
    QVERIFY(!pane(w.get())->editing());
    QVERIFY(w->lineGrid()->isEnabled());
}

void TestChargeSheetPane::sideBarOpensWindowsWithoutSelect()
{
    auto w = openQuote(QStringLiteral("张江数据中心低压配电改造项目"));
    // Both start true, so a window that never opens leaves them true and fails the checks at the
    // end.
    bool keti = true, calc = true;
    onDialog<TfrmKeTi>([&](TfrmKeTi *k) {
        keti = act(k, "btnChoose")->isVisible();
        k->reject();
    });
    // The side bar's first entry opens the casing window and its second the rate-set window, each
    // without the choose command, since nothing is being chosen for a sheet.
    act(w.get(), "mniSide11")->trigger();
    onDialog<TfrmFjCalc>([&](TfrmFjCalc *c) {
        calc = act(c, "btnChoose")->isVisible();
        // A double-click chooses nothing here.
        emit c->grid()->view()->doubleClicked(c->grid()->model()->index(0, 1));
        QVERIFY(c->isVisible());
        c->reject();
    });
    act(w.get(), "mniSide12")->trigger();
    QVERIFY(!keti);
    QVERIFY(!calc);
}

void TestChargeSheetPane::rateSetWindow()
{
    TfrmFjCalc w;
    // The count before the test adds a row; the delete checks below compare against it.
    const int before = w.rateSets()->rowCount();
    QCOMPARE(w.pages()->tabText(0), QStringLiteral("费率"));
    QCOMPARE(w.pages()->tabText(1), QStringLiteral("公式及界面"));
    QVERIFY(!act(&w, "btnChoose")->isVisible());
    QVERIFY(!act(&w, "btnDelete")->isEnabled());
    // Switches show as check boxes, 是/否 as text, on both engines.
    RecordSetModel *m = w.grid()->model();
    const int def = w.grid()->columnOfField(QStringLiteral("Tdefault"));
    // The first rate set is the default one: its switch shows as checked and as "是", but it cannot
    // be toggled until Add puts the window into editing.
    QCOMPARE(m->index(0, def).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(m->index(0, def).data(Qt::DisplayRole).toString(), QStringLiteral("是"));
    QVERIFY(!(m->flags(m->index(0, def)) & Qt::ItemIsUserCheckable));
    QVERIFY(trigger(&w, "btnAdd"));
    QVERIFY(m->flags(m->index(0, def)) & Qt::ItemIsUserCheckable);
    // Add appends the new set as the last row, which is the row filled in here and deleted later.
    const int row = w.rateSets()->rowCount() - 1;
    QVERIFY(m->setData(m->index(row, w.grid()->columnOfField(QStringLiteral("CName"))), QStringLiteral("临时费率"), Qt::EditRole));
    QVERIFY(m->setData(m->index(row, w.grid()->columnOfField(QStringLiteral("PP2"))), QStringLiteral("0.25"), Qt::EditRole));
    QVERIFY(m->setData(m->index(row, w.grid()->columnOfField(QStringLiteral("IsCalc7"))), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(trigger(&w, "btnSave"));
    QVERIFY(!w.editing());
    const QVariantMap stored = Db::firstRow(QStringLiteral("select * from DicCalc where CName='临时费率'"));
    QCOMPARE(RowValue(stored, QStringLiteral("PP2")).toDouble(), 0.25);
    QVERIFY(RowValue(stored, QStringLiteral("IsCalc7")).toBool());
    // Switches left unset on a new set are stored as off.
    QVERIFY(!RowValue(stored, QStringLiteral("IsCalc8")).toBool());
    // Delete warns first; Cancel keeps the set, OK removes it.
    QVERIFY(trigger(&w, "btnEdit"));
    w.rateSets()->setCurrentRow(row);
    {
        // With false the deletion is declined: the set stays and the window still leaves editing.
        Messages::Recorder rec(false);
        QVERIFY(trigger(&w, "btnDelete"));
        QCOMPARE(rec.records.first().title, QStringLiteral("警告"));
        QCOMPARE(rec.last(), QStringLiteral("此操作不可逆转。您确定要删除当前的费率设置吗？"));
    }
    QVERIFY(!w.editing());
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicCalc")).toInt(), before + 1);
    QVERIFY(trigger(&w, "btnEdit"));
    w.rateSets()->setCurrentRow(row);
    Messages::Recorder rec(true);
    QVERIFY(trigger(&w, "btnDelete"));
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicCalc")).toInt(), before);

    // A rate set that cannot be stored (removed meanwhile at another
    // workstation) says so and stays in the edit state with what was typed.
    Db::exec(QStringLiteral("insert into DicCalc (CName, Tdefault, PP2) values ('另一台', false, 0.01)"));
    TfrmFjCalc again;
    int gone = -1;
    for (int r = 0; r < again.rateSets()->rowCount(); ++r)
        if (again.rateSets()->value(r, QStringLiteral("CName")).toString() == QStringLiteral("另一台"))
            gone = r;
    QVERIFY(gone >= 0);
    QVERIFY(trigger(&again, "btnEdit"));
    RecordSetModel *m2 = again.grid()->model();
    QVERIFY(m2->setData(m2->index(gone, again.grid()->columnOfField(QStringLiteral("PP2"))), QStringLiteral("0.02"), Qt::EditRole));
    Db::exec(QStringLiteral("delete from DicCalc where CName='另一台'"));
    // The recorder from the delete above is reused, so it is cleared to count only the save's
    // messages.
    rec.clear();
    QVERIFY(trigger(&again, "btnSave"));
    QCOMPARE(rec.records.size(), 1);
    QCOMPARE(rec.records.first().kind, Messages::Kind::Error);
    QVERIFY(again.editing());
    // The failed save keeps the window editing with the typed 0.02, so nothing the user entered is
    // lost.
    QCOMPARE(again.rateSets()->value(gone, QStringLiteral("PP2")).toDouble(), 0.02);
}

void TestChargeSheetPane::formulaPageDefaultAndRight()
{
    {
        TfrmFjCalc w;
        type(child<QLineEdit>(&w, "edtFjXM02"), QStringLiteral("(2).辅材"));
        type(child<QLineEdit>(&w, "edtFjGS05"), QStringLiteral("pc1+pc2+pc3"));
        Messages::Recorder rec;
        // OK stores the edited captions and formulas at once; Default then restores both the
        // fields and the stored settings, e.g. formula 05 goes from "pc1+pc2+pc3" back to
        // "pc1+pc2+pc3+pc4".
        child<QPushButton>(&w, "btnOK")->click();
        QCOMPARE(rec.last(), QStringLiteral("保存设置成功！公式的引用即时有效。"));
        QCOMPARE(RowValue(ChargeSheets::captions(), QStringLiteral("FjGS05")).toString(), QStringLiteral("pc1+pc2+pc3"));
        child<QPushButton>(&w, "btnDefault")->click();
        QCOMPARE(rec.last(), QStringLiteral("恢复默认设置成功！公式的引用即时有效。"));
        QCOMPARE(child<QLineEdit>(&w, "edtFjXM02")->text(), QStringLiteral("(2).辅助材料费"));
        QCOMPARE(RowValue(ChargeSheets::captions(), QStringLiteral("FjGS05")).toString(), QStringLiteral("pc1+pc2+pc3+pc4"));
        QCOMPARE(RowValue(ChargeSheets::captions(), QStringLiteral("FjXM02")).toString(), QStringLiteral("(2).辅助材料费"));
    }
    // Choosing a rate set does not let one store formulas.
    for (const char *right : {"Y02Y01A5B05"})
        Db::exec(QStringLiteral("insert into DicAuthoritys (UserCode, AuthorityID, Authoritied, AuthorityCode) values ('R008', ?, 2, ?)"),
                 {QLatin1String(right), QLatin1String(right)});
    // Role R008 is given only this one right, inserted without clearing what it held before.
    TestDb::loginAs(QStringLiteral("0002"), QStringLiteral("王晓云"), QStringLiteral("R008"));
    // Opened with its second argument true; with this role both OK and Default are refused, each
    // with the same message, and the stored formula for item (2) stays "pc1*pp2".
    TfrmFjCalc w(nullptr, true);
    type(child<QLineEdit>(&w, "edtFjGS02"), QStringLiteral("(select 1)"));
    Messages::Recorder rec;
    child<QPushButton>(&w, "btnOK")->click();
    child<QPushButton>(&w, "btnDefault")->click();
    QCOMPARE(rec.texts(), (QStringList{"您没有该操作权限，请联系管理员！", "您没有该操作权限，请联系管理员！"}));
    QCOMPARE(RowValue(ChargeSheets::captions(), QStringLiteral("FjGS02")).toString(), QStringLiteral("pc1*pp2"));
}

void TestChargeSheetPane::casingWindow()
{
    TfrmKeTi w;
    const int all = w.casings()->rowCount();
    // The count label shows the number of casings loaded; the category button is hidden and the
    // number read-only until the window is editing.
    QCOMPARE(child<QLabel>(&w, "lblRecordCount")->text(), QStringLiteral("记录总数：%1").arg(all));
    QVERIFY(!child<QToolButton>(&w, "btnKtType")->isVisibleTo(&w));
    QVERIFY(child<QLineEdit>(&w, "edtKtCode")->isReadOnly());
    // The tree filters by category; its first node shows them all again.
    QTreeWidget *tree = w.tree();
    QTreeWidgetItem *custom = nullptr;
    // The last node whose text starts with "0102" is taken; selecting it filters the list to the
    // one casing in that category.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0).startsWith(QLatin1String("0102")))
            custom = *it;
    QVERIFY(custom);
    tree->setCurrentItem(custom);
    emit tree->itemClicked(custom, 0);
    QCOMPARE(w.casings()->rowCount(), 1);
    QCOMPARE(w.casings()->fieldValue(QStringLiteral("KtName")).toString(), QStringLiteral("MNS柜体"));
    emit tree->itemClicked(tree->topLevelItem(0), 0);
    QCOMPARE(w.casings()->rowCount(), all);

    // A new casing needs its category and number.
    Messages::Recorder rec;
    QVERIFY(trigger(&w, "btnNew"));
    // While a new casing is being entered, the tree is disabled and the category button appears.
    QVERIFY(!tree->isEnabled());
    QVERIFY(child<QToolButton>(&w, "btnKtType")->isVisibleTo(&w));
    type(child<QLineEdit>(&w, "edtKtName"), QStringLiteral("XL-21动力箱"));
    type(child<QLineEdit>(&w, "edtKtPrice"), QStringLiteral("2350.5"));
    QVERIFY(trigger(&w, "btnSave"));
    QCOMPARE(rec.last(), QStringLiteral("“壳体类别”及“壳体编号”不能为空！"));
    QVERIFY(w.editing());
    // The category comes from the picker: its name shown, its code kept.
    DropDown::setRunner([](QDialog *d) {
        auto *p = qobject_cast<TfrmKeTiType *>(d);
        if (!p)
            return int(QDialog::Rejected);
        for (QTreeWidgetItemIterator it(p->tree()); *it; ++it)
            if ((*it)->text(0) == QStringLiteral("02-定制壳体"))
                p->tree()->setCurrentItem(*it);
        p->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        return p->result();
    });
    child<QToolButton>(&w, "btnKtType")->click();
    DropDown::setRunner({});
    // The picker's name is shown in the field while its code "02" is what gets stored as the
    // category.
    QCOMPARE(child<QLineEdit>(&w, "edtTypeName")->text(), QStringLiteral("定制壳体"));
    type(child<QLineEdit>(&w, "edtKtCode"), QStringLiteral("KT-XL-21"));
    QVERIFY(trigger(&w, "btnSave"));
    QVERIFY(!w.editing());
    const QVariantMap stored = Db::firstRow(QStringLiteral("select * from TKeTi where KtCode='KT-XL-21'"));
    QCOMPARE(RowValue(stored, QStringLiteral("KtType")).toString(), QStringLiteral("02"));
    QCOMPARE(RowValue(stored, QStringLiteral("KtPrice")).toDouble(), 2350.5);
    // The label is brought up to date after the save, one more than at the start.
    QCOMPARE(child<QLabel>(&w, "lblRecordCount")->text(), QStringLiteral("记录总数：%1").arg(all + 1));

    // Delete: only in the edit state, after its question.
    QVERIFY(trigger(&w, "btnEdit"));
    rec.clear();
    // The recorder's default answer lets the deletion go ahead, so the casing is gone after the
    // question.
    QVERIFY(trigger(&w, "btnDelete"));
    QCOMPARE(rec.last(), QStringLiteral("删除操作不可恢复，您确定要删除当前记录吗？"));
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TKeTi where KtCode='KT-XL-21'")).toInt(), 0);
    QVERIFY(!w.editing());
    // A new row without a number has nothing to delete.
    QVERIFY(trigger(&w, "btnNew"));
    rec.clear();
    QVERIFY(trigger(&w, "btnDelete"));
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("没有可删除的数据！")});
    // Rejecting the window drops the unsaved new row, leaving the total as it was when the test
    // began.
    w.reject();
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TKeTi")).toInt(), all);
}

void TestChargeSheetPane::costingSheetPrints()
{
    auto w = openQuote(QStringLiteral("光伏电站无功补偿装置"));
    const QVariant line = w->currentLineId();
    // An earlier slot may already have stored a sheet on this line item, and New on a line item
    // that has one resets its rates, so Edit is used when a sheet exists.
    if (ChargeSheets::count(line) == 0)
        QVERIFY(trigger(w.get(), "btnPcNew"));
    else
        QVERIFY(trigger(w.get(), "btnPcEdit"));
    type(child<QLineEdit>(w.get(), "edtRemark05"), QStringLiteral("含柜体"));
    QVERIFY(trigger(w.get(), "btnPcRecalc"));
    QVERIFY(trigger(w.get(), "btnPcSave"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("造价.pdf"));
    // Instead of showing a preview, the runner writes the report to a PDF in the temporary folder,
    // which the rest of the test reads.
    ReportServices::setPreviewRunner([&](const ReportDocument &doc, QWidget *) { doc.exportPdf(pdf); });
    QAction *item = nullptr;
    for (QAction *a : w->frame()->printMenu()->actions())
        if (a->text().contains(QStringLiteral("项目造价计算表")))
            item = a;
    QVERIFY(item);
    Messages::Recorder rec;
    item->trigger();
    // No message at all means the report was built without complaint.
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    QVERIFY(QFile::exists(pdf));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The PDF was already checked to exist; only the check of its text needs pdftotext, so a
    // missing tool skips that part rather than failing.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed");
    QProcess p;
    // -raw keeps the text in the order it was drawn, and "-" sends it to standard output.
    p.start(pdftotext, {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The rows' names come from the settings, the amounts from the sheet.
    QVERIFY2(text.contains(QStringLiteral("项目造价计算表")), qPrintable(text.left(300)));
    QVERIFY(text.contains(QStringLiteral("(5).直接费")));
    QVERIFY(text.contains(QStringLiteral("含柜体")));
    const double cost = RowValue(sheetOf(line), QStringLiteral("PP11Money")).toDouble();
    QVERIFY(cost > 0);
    // The amount is looked for in English formatting with two decimals and group separators: a
    // cost of 12345.6 is looked for as "12,345.60".
    QVERIFY2(text.contains(QLocale(QLocale::English).toString(cost, 'f', 2)), qPrintable(QString::number(cost, 'f', 2)));
}

QTEST_MAIN(TestChargeSheetPane)
#include "tst_chargesheetpane.moc"
