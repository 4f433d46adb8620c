// What a quotation line prints must add up, on both engines: a price rolled
// up from the components brings the line's amount along (and the screen
// shows both), the goods picker brings the goods' in-price into the cost
// that the charge sheet's row (1) sums, and the charge sheet keeps its
// amounts to the fen so its printed rows add up to its printed total.

#include "DocumentFixtures.h"
#include "support/TestDb.h"
#include "core/ChargeSheets.h"
#include "core/Config.h"
#include "core/DemoData.h"
#include "core/Documents.h"
#include "core/GridDefinition.h"
#include "core/Money.h"
#include "core/RecordSet.h"
#include "core/RowValues.h"
#include "core/Session.h"
#include "documents/ChargeSheetPane.h"
#include "documents/ChooseClientOrSupplierFrm.h"
#include "documents/ChooseGoodsForBillFrm.h"
#include "documents/ComponentPane.h"
#include "documents/DocumentScreens.h"
#include "documents/QuoteFrm.h"
#include "ui/ConfiguredGrid.h"
#include "ui/DropDown.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "ui/RecordSetModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>
#include <cmath>

namespace {
// Fixed business date for every test here; the quotations, the charge sheets and the sample firm
// are all dated by it, so stored dates and numbers do not depend on the day the tests run.
const QDate kToday(2024, 6, 18);

// Routes every DropDown dialog to `drive` for as long as this object lives; with no `drive` set, a
// dialog is rejected. The destructor clears the runner so that later tests do not reach a lambda
// that captures a destroyed object.
struct PickerScript {
    PickerScript() { DropDown::setRunner([this](QDialog *d) { return drive ? drive(d) : int(QDialog::Rejected); }); }
    ~PickerScript() { DropDown::setRunner({}); }
    // Can be set or replaced between dialogs, as chargeSheetSumsPickedCosts does for each
    // component it picks.
    std::function<int(QDialog *)> drive;
};

// Searches `key` in the goods picker, takes the row of `code` with the
// quantity typed, and presses 确定 as a user does.
int chooseGoods(QDialog *d, const QString &key, const QString &code, const QString &number)
{
    // Any dialog other than the goods picker is rejected, so a test that opens some other dropdown
    // sees a cancel rather than a crash.
    auto *p = qobject_cast<TfrmChooseGoodsForBill *>(d);
    if (!p)
        return QDialog::Rejected;
    // The key is typed first and the search is then clicked, in the order a user would follow; the
    // grid below is filled only by the search.
    child<QLineEdit>(p, "edtGoodsKey")->setText(key);
    QTest::mouseClick(child<QPushButton>(p, "btnSearch"), Qt::LeftButton);
    // Loads the search results before the scan below. If several rows carry `code`, the last of
    // them becomes current. If none do, the current row stays where the search left it.
    p->goods()->fetchAll();
    for (int r = 0; r < p->goods()->rowCount(); ++r)
        if (p->goods()->value(r, QStringLiteral("GoodsCode")).toString() == code)
            p->goods()->setCurrentRow(r);
    // selectAll makes the typed digits replace the quantity already in the field instead of being
    // appended to it, so "2" stays 2 and does not become 12.
    QLineEdit *n = child<QLineEdit>(p, "edtNumber");
    n->selectAll();
    QTest::keyClicks(n, number);
    QTest::mouseClick(child<QPushButton>(p, "btnOK"), Qt::LeftButton);
    // Reads the result that the OK handler set. DropDown's runner passes it back, and the picked
    // values are used only on Accepted.
    return static_cast<QDialog *>(p)->result();
}

// The whole TGoods row for one code; the tests read GoodsInPrice from it to compare with the cost
// the picker hands back.
QVariantMap goods(const QString &code)
{
    return Db::firstRow(QStringLiteral("select * from TGoods where GoodsCode=?"), {code});
}

// By default this returns the top-level line items (ItemID=0). Passing "ItemID>0" returns their
// components instead. The ordering puts the first shown line first, which is what `.first()`
// relies on.
QList<QVariantMap> lines(const QString &code, const QString &where = QStringLiteral("ItemID=0"))
{
    return Db::rows(QStringLiteral("select * from TQuos where QuosACode=? and %1 order by QuosShowID,QuosItemID").arg(where), {code});
}

// Reads one column of a fetched row as a double; a missing or null value gives 0.
double number(const QVariantMap &row, const char *column)
{
    return RowValue(row, QLatin1String(column)).toDouble();
}

// Converts to a whole count of fen so that comparisons ignore binary noise. For example, 2139.0 ×
// 0.13 becomes 27807, whatever the last bits of the product are. std::llround rounds halves away
// from zero.
qint64 fen(double v)
{
    return std::llround(v * 100.0);
}

// A stored quotation with one line item of `price` × `quantity`, computed
// by the delivered line formula.
QString storeQuote(double price, double quantity)
{
    // Saves through the same path the screen uses: a new quotation for client KH0001 with one line
    // item, whose amount and tax are filled by the line formula.
    DocumentSave s;
    s.kind = &DocumentKind::quotation();
    s.isNew = true;
    s.date = kToday;
    s.header = {{QStringLiteral("QuoType"), QStringLiteral("设备报价")}, {QStringLiteral("QuoTitle"), QStringLiteral("单价汇算")},
                {QStringLiteral("BillClientCode"), QStringLiteral("KH0001")}, {QStringLiteral("QuoDate"), kToday},
                {QStringLiteral("QuoMaker"), QStringLiteral("Admin")}};
    s.lines << Documents::newLine({{QStringLiteral("BillGoodsCode"), QStringLiteral("02010100011")}, {QStringLiteral("QuosGoodsName"), QStringLiteral("进线柜")},
                                   {QStringLiteral("QuosPrice"), price}, {QStringLiteral("QuosNumber"), quantity}});
    // Line formula 15 computes QuosMoney from QuosPrice × QuosNumber, so storeQuote(17800, 2)
    // stores 35600.
    s.lineFormula = GridDefinitions::formula(15);
    return Documents::save(s).code;
}

// Returns the text as the grid displays it, including its number formatting.
// componentSaveShowsRolledUpLine strips the thousands separators from this text before comparing.
QString displayed(ConfiguredGrid *grid, int row, const QString &field)
{
    const QModelIndex i = grid->model()->index(row, grid->columnOfField(field));
    return grid->model()->data(i, Qt::DisplayRole).toString();
}
} // namespace

class TestLineCosts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void rollUpRecalculatesTheLine();
    void rollUpWithFailingFormulaChangesNothing();
    void componentSaveShowsRolledUpLine();
    void pickerHandsBackInPriceAsCost();
    void chargeSheetSumsPickedCosts();
    void roundToFen_data();
    void roundToFen();
    void chargeSheetAmountsToTheFen();
    void typedAmountsStoredToTheFen();

private:
    // Builds a fresh quote screen and moves it to the quotation with `code`. The caller owns the
    // screen, and it closes when the unique_ptr goes out of scope.
    std::unique_ptr<TfrmQuote> open(const QString &code);
};

void TestLineCosts::initTestCase()
{
    // The quotations below use client KH0001 and goods codes that the sample firm, dated kToday,
    // is expected to contain.
    VANTOR_DB_INIT();
    startWithSampleFirm(kToday);
}

void TestLineCosts::cleanupTestCase()
{
    // The picker singletons are released before the database is torn down, while the connection
    // they used still exists.
    TfrmChooseGoodsForBill::release();
    TfrmChooseClientOrSupplier::release();
    TestDb::tearDown();
}

void TestLineCosts::init()
{
    // Reset before each test, because the screens stamp their dates from the session's business
    // date.
    Session::current().businessDate = kToday;
}

std::unique_ptr<TfrmQuote> TestLineCosts::open(const QString &code)
{
    auto w = std::make_unique<TfrmQuote>();
    w->moveTo(int(w->codes().indexOf(code)));
    return w;
}

void TestLineCosts::rollUpRecalculatesTheLine()
{
    // 17800 × 2 under line formula 15 gives the 35600 checked below, which confirms the line
    // before the roll-up.
    const QString code = storeQuote(17800.0, 2);
    QCOMPARE(number(lines(code).first(), "QuosMoney"), 35600.0);
    const QVariant item = RowValue(lines(code).first(), QStringLiteral("QuosItemID"));
    // Saves one component of 356.5 × 3, priced by component formula 16, which gives an amount of
    // 1069.5.
    Documents::saveComponents(code, item,
                              {Documents::newLine({{QStringLiteral("BillGoodsCode"), QStringLiteral("01010100002")}, {QStringLiteral("QuosPrice"), 356.5},
                                                   {QStringLiteral("QuosNumber"), 3.0}, {QStringLiteral("QuosCost"), 300.0}})},
                              {}, GridDefinitions::formula(16));
    // The roll-up sums the component amounts into the line's price (1069.5). It then reapplies
    // line formula 15, so the amount becomes 1069.5 × 2 = 2139.0 and the tax becomes 2139.0 × 0.13
    // = 278.07.
    const double price = Documents::rollUpItemPrice(code, item, GetConfigText(QStringLiteral("Y01QP003")), GridDefinitions::formula(15));
    QCOMPARE(price, 1069.5);
    const QVariantMap line = lines(code).first();
    QCOMPARE(number(line, "QuosPrice"), 1069.5);
    // price × quantity gives the amount again, and what follows from it.
    QCOMPARE(number(line, "QuosMoney"), 2139.0);
    // Compared in fen, because the tax is a product of doubles.
    QCOMPARE(fen(number(line, "QuosTax")), fen(2139.0 * 0.13));
    // Only the rolled-up line item is recalculated: its components keep theirs.
    QCOMPARE(number(lines(code, QStringLiteral("ItemID>0")).first(), "QuosMoney"), 1069.5);
}

void TestLineCosts::rollUpWithFailingFormulaChangesNothing()
{
    // 500 × 4 gives an amount of 2000. The component below would roll the price up to 10.
    const QString code = storeQuote(500.0, 4);
    const QVariant item = RowValue(lines(code).first(), QStringLiteral("QuosItemID"));
    Documents::saveComponents(code, item,
                              {Documents::newLine({{QStringLiteral("BillGoodsCode"), QStringLiteral("01010100002")}, {QStringLiteral("QuosPrice"), 10.0},
                                                   {QStringLiteral("QuosNumber"), 1.0}})},
                              {}, GridDefinitions::formula(16));
    // The line formula names a column that does not exist, so applying it throws DbError after the
    // price has already been computed.
    QVERIFY_THROWS_EXCEPTION(DbError, Documents::rollUpItemPrice(code, item, GetConfigText(QStringLiteral("Y01QP003")),
                                                                 QStringLiteral("QuosMoney=NoSuchColumn*2")));
    // The price stays with the amount it had: one transaction.
    const QVariantMap line = lines(code).first();
    // The price is still 500, not the rolled-up 10, so the price update was undone together with
    // the failed formula.
    QCOMPARE(number(line, "QuosPrice"), 500.0);
    QCOMPARE(number(line, "QuosMoney"), 2000.0);
}

void TestLineCosts::componentSaveShowsRolledUpLine()
{
    // With a quantity of 1, the rolled-up price and the line amount both equal the component's
    // amount, which is what the checks below compare.
    const QString code = storeQuote(35600.0, 1);
    auto w = open(code);
    QCOMPARE(w->currentCode(), code);
    PickerScript picker;
    // Records every message the screen shows; an empty record list after the save means no error
    // or question appeared.
    Messages::Recorder rec;
    w->moveToLine(0);
    ComponentPane *pane = w->componentPane();
    const int partColumn = pane->grid()->columnOfField(QStringLiteral("BillGoodsCode"));
    // Adds a component row. Pressing the edit button on its goods-code cell opens the picker, and
    // the script picks 01010100002 with a quantity of 2.
    QVERIFY(trigger(w.get(), "btnItemNew"));
    picker.drive = [](QDialog *d) { return chooseGoods(d, QStringLiteral("断路器"), QStringLiteral("01010100002"), QStringLiteral("2")); };
    pane->grid()->pressEditButton(0, partColumn);
    QVERIFY(trigger(w.get(), "btnItemSave"));
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));

    // The stored component amount; the price and amount of the line item are expected to equal it.
    const double part = number(lines(code, QStringLiteral("ItemID>0")).first(), "QuosMoney");
    QVERIFY(part > 0);
    const QVariantMap stored = lines(code).first();
    QCOMPARE(number(stored, "QuosPrice"), part);
    QCOMPARE(number(stored, "QuosMoney"), part);
    // The screen shows the new price and the amount that goes with it.
    QCOMPARE(w->lineItems()->value(0, QStringLiteral("QuosPrice")).toDouble(), part);
    QCOMPARE(w->lineItems()->value(0, QStringLiteral("QuosMoney")).toDouble(), part);
    // The displayed amount, with thousands separators removed, must begin with the amount
    // formatted without decimals, so the grid shows the rolled-up value and not the old 35600.
    QVERIFY2(displayed(w->lineGrid(), 0, QStringLiteral("QuosMoney")).remove(QLatin1Char(',')).startsWith(QString::number(part, 'f', 0)),
             qPrintable(displayed(w->lineGrid(), 0, QStringLiteral("QuosMoney"))));
}

void TestLineCosts::pickerHandsBackInPriceAsCost()
{
    TfrmChooseGoodsForBill *p = TfrmChooseGoodsForBill::instance();
    PickerScript script;
    script.drive = [](QDialog *d) { return chooseGoods(d, QStringLiteral("断路器"), QStringLiteral("01010100002"), QStringLiteral("1")); };
    // Passing no parent opens the picker with the script above, and the returned map holds the
    // values that the picked row gives a quote line.
    QVariantMap back = TfrmChooseGoodsForBill::choose(nullptr);
    const double inPrice = number(goods(QStringLiteral("01010100002")), "GoodsInPrice");
    QVERIFY(inPrice > 0);
    QCOMPARE(back.value(QStringLiteral("QuosCost")).toDouble(), inPrice);
    // Goods without an in-price hand back no cost: the line keeps its own.
    Db::exec(QStringLiteral("update TGoods set GoodsInPrice=null where GoodsCode=?"), {QStringLiteral("01020100005")});
    script.drive = [](QDialog *d) { return chooseGoods(d, QStringLiteral("接触器"), QStringLiteral("01020100005"), QStringLiteral("1")); };
    back = TfrmChooseGoodsForBill::choose(nullptr);
    QCOMPARE(back.value(QStringLiteral("BillGoodsCode")).toString(), QStringLiteral("01020100005"));
    // The key is absent rather than zero, so a caller merging this map into a line leaves the
    // line's existing cost unchanged.
    QVERIFY(!back.contains(QStringLiteral("QuosCost")));
    Q_UNUSED(p);
}

void TestLineCosts::chargeSheetSumsPickedCosts()
{
    const QString code = storeQuote(1000.0, 1);
    auto w = open(code);
    PickerScript picker;
    Messages::Recorder rec;
    w->moveToLine(0);
    ComponentPane *pane = w->componentPane();
    const int partColumn = pane->grid()->columnOfField(QStringLiteral("BillGoodsCode"));
    // Two parts with the quantities typed into the picker: 2 of 01010100002 and 3 of 01010100001.
    const QList<QPair<QString, QString>> parts{{QStringLiteral("01010100002"), QStringLiteral("2")}, {QStringLiteral("01010100001"), QStringLiteral("3")}};
    for (int i = 0; i < parts.size(); ++i) {
        QVERIFY(trigger(w.get(), "btnItemNew"));
        // `parts` is captured by reference and `i` by value; the lambda is used only within this
        // iteration, while `parts` is alive.
        picker.drive = [&, i](QDialog *d) { return chooseGoods(d, QString(), parts.at(i).first, parts.at(i).second); };
        // Row `i` is the row that btnItemNew has just added, because each iteration adds one row.
        pane->grid()->pressEditButton(i, partColumn);
        // The picked goods' in-price is the component's cost on screen at once.
        QCOMPARE(pane->components()->value(i, QStringLiteral("QuosCost")).toDouble(), number(goods(parts.at(i).first), "GoodsInPrice"));
    }
    QVERIFY(trigger(w.get(), "btnItemSave"));
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    // Row (1) is expected to equal Σ in-price × quantity, that is in-price(…0002) × 2 +
    // in-price(…0001) × 3.
    double expected = 0;
    for (const auto &p : parts)
        expected += number(goods(p.first), "GoodsInPrice") * p.second.toDouble();
    QVERIFY(expected > 0);
    for (const QVariantMap &c : lines(code, QStringLiteral("ItemID>0")))
        QVERIFY(number(c, "QuosCost") > 0);

    // Row (1) of the charge sheet sums them (the delivered Y01QP005).
    const QVariant item = RowValue(lines(code).first(), QStringLiteral("QuosItemID"));
    // createOrReset makes the sheet for this line item, and its PcID is then found through ItemID,
    // because the test has no other handle on the sheet.
    QVERIFY(ChargeSheets::createOrReset(item));
    const QVariant pc = RowValue(Db::firstRow(QStringLiteral("select PcID from TPlusCharge where ItemID=?"), {item}), QStringLiteral("PcID"));
    // No typed values are passed, so only the configured expression fills the sheet.
    ChargeSheets::recalc(pc, {}, GetConfigText(QStringLiteral("Y01QP005")));
    const QVariantMap sheet = Db::firstRow(QStringLiteral("select * from TPlusCharge where PcID=?"), {pc});
    QCOMPARE(fen(number(sheet, "QuosCost")), fen(expected));

    // Row (1) says where its amount comes from.
    ChargeSheetPane *cs = w->chargeSheet();
    QVERIFY(cs);
    // The row-(1) label, the source label and the amount field must each carry the tooltip that
    // names the components' project cost.
    for (const char *name : {"lblFjXM01", "lblFjLY01", "edtPcQuosCost"}) {
        auto *widget = cs->findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(widget, name);
        QVERIFY2(widget->toolTip().contains(QStringLiteral("构件的项目成本")), qPrintable(widget->toolTip()));
    }
}

void TestLineCosts::roundToFen_data()
{
    // Each row gives an amount and the value RoundToFen must return. Halves go away from zero, and
    // values are read as written: 1.005 is stored just below 1.005 yet still gives 1.01.
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("rounded");
    QTest::newRow("0.125 up") << 0.125 << 0.13;
    QTest::newRow("-0.125 away from zero") << -0.125 << -0.13;
    QTest::newRow("1.005 as written") << 1.005 << 1.01;
    QTest::newRow("2.675 as written") << 2.675 << 2.68;
    // 0.1 × 1.25 comes out just below 0.125 as a double, and is still rounded as a half.
    QTest::newRow("product below half") << 0.1 * 1.25 << 0.13;
    QTest::newRow("computed 0.12499999999999999") << 0.12499999999999999 << 0.13;
    // Here the third decimal is 2, below a half fen, so the value rounds down to 9098.51.
    QTest::newRow("9098.5125") << 9098.5125 << 9098.51;
    QTest::newRow("11009.200125") << 11009.200125 << 11009.2;
    QTest::newRow("0.004") << 0.004 << 0.0;
    QTest::newRow("0.005") << 0.005 << 0.01;
    // A negative amount that rounds to nothing must give +0, not −0.
    QTest::newRow("-0.004 gives +0") << -0.004 << 0.0;
    QTest::newRow("whole") << 35600.0 << 35600.0;
    QTest::newRow("large") << 123456789.995 << 123456790.0;
}

void TestLineCosts::roundToFen()
{
    QFETCH(double, amount);
    QFETCH(double, rounded);
    const double got = RoundToFen(amount);
    QCOMPARE(got, rounded);
    // QCOMPARE treats −0.0 as equal to 0.0, so the sign bit is checked separately: a result of
    // zero must be positive unless the expected value is negative.
    QVERIFY(!std::signbit(got) || rounded < 0);
}

void TestLineCosts::chargeSheetAmountsToTheFen()
{
    // Components whose costs give a sheet full of half fen.
    const QString code = storeQuote(1000.0, 1);
    const QVariant item = RowValue(lines(code).first(), QStringLiteral("QuosItemID"));
    // A single component with a cost of 8271.375 and a quantity of 1, which gives row (1) a half
    // fen to round: 8271.38.
    Documents::saveComponents(code, item,
                              {Documents::newLine({{QStringLiteral("BillGoodsCode"), QStringLiteral("01010100002")}, {QStringLiteral("QuosCost"), 8271.375},
                                                   {QStringLiteral("QuosNumber"), 1.0}})},
                              {}, GridDefinitions::formula(16));
    QVERIFY(ChargeSheets::createOrReset(item));
    const QVariant pc = RowValue(Db::firstRow(QStringLiteral("select PcID from TPlusCharge where ItemID=?"), {item}), QStringLiteral("PcID"));
    // Row (4) is entered as an amount of 0. The other entries are rates: 5 % for rows 2 and 3,
    // 12.5 % for row 6, and 13 % for row 10.
    QVariantMap values{{QStringLiteral("PP4Money"), 0.0}, {QStringLiteral("PP2"), 0.05}, {QStringLiteral("PP3"), 0.05},
                       {QStringLiteral("PP6"), 0.125}, {QStringLiteral("PP7"), 0.0105}, {QStringLiteral("PP9"), 0.0125}, {QStringLiteral("PP10"), 0.13}};
    // Switches on rows 2 to 11, except row 4, which holds the entered amount.
    for (int n = 2; n <= 11; ++n)
        values.insert(ChargeSheets::switchColumn(n), n != 4);
    ChargeSheets::recalc(pc, values, GetConfigText(QStringLiteral("Y01QP005")));
    const QVariantMap s = Db::firstRow(QStringLiteral("select * from TPlusCharge where PcID=?"), {pc});
    // a(n) reads the stored amount of row n.
    auto a = [&](int n) { return number(s, ChargeSheets::amountColumn(n).toLatin1().constData()); };
    // Every amount is a whole number of fen as stored.
    for (int n = 1; n <= 11; ++n)
        QVERIFY2(std::fabs(a(n) * 100.0 - std::round(a(n) * 100.0)) < 1e-6, qPrintable(QStringLiteral("(%1) %2").arg(n).arg(a(n), 0, 'f', 8)));
    // Each row from the printed rows before it, half a fen away from zero.
    QCOMPARE(fen(a(1)), fen(8271.38));
    // Computed from the printed row (1): 8271.38 × 0.05 = 413.569, which rounds to 413.57. The
    // unrounded 8271.375 is not used.
    QCOMPARE(fen(a(2)), fen(413.57));   // 413.569
    QCOMPARE(fen(a(3)), fen(413.57));
    // 8271.38 + 413.57 + 413.57 + 0 = 9098.52. The sum is taken in fen, so it matches the printed
    // rows exactly.
    QCOMPARE(fen(a(5)), fen(a(1)) + fen(a(2)) + fen(a(3)) + fen(a(4)));
    // Row 6 is computed from row 5 as printed, so the half fen in 1137.315 goes away from zero.
    QCOMPARE(fen(a(6)), fen(1137.32));  // 9098.52 × 0.125 = 1137.315
    QCOMPARE(fen(a(8)), fen(a(5)) + fen(a(6)) + fen(a(7)));
    // The total matches its printed subtotals to the fen.
    QCOMPARE(fen(a(11)), fen(a(8)) + fen(a(9)) + fen(a(10)));
}

void TestLineCosts::typedAmountsStoredToTheFen()
{
    const QString code = storeQuote(1000.0, 1);
    const QVariant item = RowValue(lines(code).first(), QStringLiteral("QuosItemID"));
    QVERIFY(ChargeSheets::createOrReset(item));
    const QVariant pc = RowValue(Db::firstRow(QStringLiteral("select PcID from TPlusCharge where ItemID=?"), {item}), QStringLiteral("PcID"));
    // store writes entered values without recalculating. The amount 5200.125 has a half fen to
    // round; the rate has four decimals.
    ChargeSheets::store(pc, {{QStringLiteral("PP4Money"), 5200.125}, {QStringLiteral("PP6"), 0.0125}});
    const QVariantMap s = Db::firstRow(QStringLiteral("select * from TPlusCharge where PcID=?"), {pc});
    QCOMPARE(number(s, "PP4Money"), 5200.13);
    // Rates keep their digits.
    QCOMPARE(number(s, "PP6"), 0.0125);
}

QTEST_MAIN(TestLineCosts)
#include "tst_linecosts.moc"
