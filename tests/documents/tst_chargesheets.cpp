// Charge sheets through their gateway on both engines: the default formulas
// on a worked example, typed rows kept by their switches, new sheets with and
// without a default rate set, a failing formula that changes nothing, the
// formula names, sheets made by several processes at once, the report rows.

#include "support/TestDb.h"
#include "core/ChargeSheets.h"
#include "core/Config.h"
#include "core/DemoData.h"
#include "core/Documents.h"
#include "core/GridDefinition.h"
#include "core/RecordSet.h"
#include "core/ReportData.h"
#include "core/RowValues.h"
#include "core/Session.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>
#include <cmath>

namespace {
// Business date that the test run logs in with; every quotation and sheet is made on it, so the
// results do not depend on the clock.
const QDate kToday(2024, 6, 18);

// Rates of the worked example (those of the delivered default set).
constexpr double pp2 = 0.05, pp3 = 0.1, pp6 = 0.02, pp7 = 0.03, pp9 = 0.08, pp10 = 0.13;

// Compares money by whole cents; llround rounds halves away from zero, so 617.2835 becomes
// 61728.35 and then 61728 on both sides of a comparison.
qint64 cents(double v)
{
    return std::llround(v * 100.0);
}

// Reads an amount, rate or other column of a fetched row as a double.
double money(const QVariantMap &row, const QString &column)
{
    return RowValue(row, column).toDouble();
}

// Fetches the charge sheet that belongs to one line item, matched by the sheet's ItemID.
QVariantMap sheetOf(const QVariant &itemId)
{
    return Db::firstRow(QStringLiteral("select * from TPlusCharge where ItemID=?"), {itemId});
}

// Code of a saved quotation and the ids of its line items, in the order they were saved.
struct Quote {
    QString code;
    QList<QVariant> items;
};

// A quotation of `items` line items; each has two components whose cost
// times quantity add up to `componentTotal`.
Quote makeQuote(int items, double componentTotal)
{
    // Every line and component uses the first goods code in code order, so the test needs at least
    // one row in TGoods.
    const QString goods = RowValue(Db::firstRow(QStringLiteral("select GoodsCode from TGoods order by GoodsCode")), QStringLiteral("GoodsCode")).toString();
    DocumentSave s;
    s.kind = &DocumentKind::quotation();
    s.isNew = true;
    s.date = kToday;
    s.header = {{QStringLiteral("QuoType"), QStringLiteral("设备报价")}, {QStringLiteral("QuoTitle"), QStringLiteral("附加费用测试")},
                {QStringLiteral("BillClientCode"), QStringLiteral("KH0001")}, {QStringLiteral("QuoDate"), kToday},
                {QStringLiteral("QuoMaker"), QStringLiteral("Admin")}};
    // Each line item costs 1000 at quantity 1 and is named by its position, starting at 1.
    for (int i = 0; i < items; ++i)
        s.lines << Documents::newLine({{QStringLiteral("BillGoodsCode"), goods}, {QStringLiteral("QuosGoodsName"), QStringLiteral("柜%1").arg(i + 1)},
                                       {QStringLiteral("QuosPrice"), 1000.0}, {QStringLiteral("QuosNumber"), 1.0}});
    // The quotation is saved with the line formula of grid definition 15, and components with that
    // of definition 16.
    s.lineFormula = GridDefinitions::formula(15);
    const DocumentSaved saved = Documents::save(s);
    // Line ids come back from the save, so components can be attached to each item.
    Quote q{saved.code, saved.lineIds};
    // The two components share a unit cost of a quarter of the total, so 12345.67 gives 3086.4175
    // × 3 + 3086.4175 × 1 = 12345.67.
    for (const QVariant &id : q.items) {
        // 3 × a + 1 × b = componentTotal
        const QList<DocumentLine> parts{
            Documents::newLine({{QStringLiteral("BillGoodsCode"), goods}, {QStringLiteral("QuosCost"), componentTotal / 4.0}, {QStringLiteral("QuosNumber"), 3.0}}),
            Documents::newLine({{QStringLiteral("BillGoodsCode"), goods}, {QStringLiteral("QuosCost"), componentTotal / 4.0}, {QStringLiteral("QuosNumber"), 1.0}})};
        Documents::saveComponents(q.code, id, parts, {}, GridDefinitions::formula(16));
    }
    return q;
}

// Configured text that recalc receives as the expression for row (1), the component total.
QString componentTotal()
{
    return GetConfigText(QStringLiteral("Y01QP005"));
}

// Every switch on, the worked example's rates, the casing price in row (4).
void prepareSheet(const QVariant &itemId, double casing)
{
    // A sheet must exist before store can write to it; any failure here ends the calling test.
    QVERIFY(ChargeSheets::createOrReset(itemId));
    const QVariantMap sheet = sheetOf(itemId);
    QVariantMap values{{QStringLiteral("PP4Money"), casing}};
    // Turns on the switch of every computed row from (2) to (11); row (1) has no switch column
    // here.
    for (int n = 2; n <= 11; ++n)
        values.insert(ChargeSheets::switchColumn(n), true);
    values.insert(QStringLiteral("PP2"), pp2);
    values.insert(QStringLiteral("PP3"), pp3);
    values.insert(QStringLiteral("PP6"), pp6);
    values.insert(QStringLiteral("PP7"), pp7);
    values.insert(QStringLiteral("PP9"), pp9);
    values.insert(QStringLiteral("PP10"), pp10);
    // Rates and switches are written in one store call against the sheet's PcID.
    ChargeSheets::store(RowValue(sheet, QStringLiteral("PcID")), values);
}

// The eleven amounts of the worked example, computed here independently.
QList<double> expected(double c1, double c4, double typed5 = -1)
{
    // Index 0 stays unused so that a[n] matches row (n). For c1 = 8000, c4 = 1000 and typed5 =
    // 20000, this gives a[8] = 21000 and a[11] = 21000 × 1.21 = 25410.
    QList<double> a(12, 0.0);
    a[1] = c1;
    a[2] = a[1] * pp2;
    a[3] = a[1] * pp3;
    a[4] = c4;
    // A negative typed5 stands for "switch on", and row (5) is then summed from rows (1) to (4).
    a[5] = typed5 >= 0 ? typed5 : a[1] + a[2] + a[3] + a[4];
    a[6] = a[5] * pp6;
    a[7] = a[5] * pp7;
    a[8] = a[5] + a[6] + a[7];
    a[9] = a[8] * pp9;
    a[10] = a[8] * pp10;
    a[11] = a[8] + a[9] + a[10];
    return a;
}

// A text image of every sheet of one document, used to prove that nothing changed.
QString snapshot(const QString &code)
{
    QStringList out;
    // Rows are ordered by PcID so that two snapshots line up row by row.
    for (const QVariantMap &r : Db::rows(QStringLiteral("select * from TPlusCharge where QuosACode=? order by PcID"), {code})) {
        QStringList cells;
        for (auto it = r.constBegin(); it != r.constEnd(); ++it)
            cells << it.key().toLower() + QLatin1Char('=') + it.value().toString();
        // Sorting the cells makes the image independent of the order in which a row's columns come
        // back.
        cells.sort();
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char('\n'));
}

// A process that presses "新建" on one line item `rounds` times.
int runCreateWorker(const QStringList &args)
{
    try {
        // The leading arguments describe the connection; positions 5 and 6 hold the line item id
        // and the round count.
        Db::openShared(TestDb::targetFromArguments(args));
        const QVariant item = args.value(5).toLongLong();
        for (int i = 0; i < args.value(6).toInt(); ++i)
            if (!ChargeSheets::createOrReset(item))
                return 2;
    } catch (const DbError &e) {
        qWarning("%s", qPrintable(e.message()));
        return 1;
    }
    Db::closeShared();
    return 0;
}
} // namespace

// Each slot runs against the shared test database; init resets captions and the default rate set
// before every slot.
class TestChargeSheets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void formulaNames_data();
    void formulaNames();
    void workedExampleToTheCent();
    void switchedOffRowKeepsTypedAmount();
    void newSheetWithoutDefaultRateSet();
    void newOnSheetResetsRatesAndSwitches();
    void lineItemNotStoredGetsNoSheet();
    void failingFormulaLeavesSheetAsBefore_data();
    void failingFormulaLeavesSheetAsBefore();
    void wholeDocumentAsOneSheetAtATime();
    void formulaIsOneValueOfItsSheet();
    void severalProcessesMakeOneSheet();
    void copiedAsContractHasNoSheets();
    void reportRowsCarryNames();
    void captionsAndRateSetsRoundTrip();
};

void TestChargeSheets::initTestCase()
{
    // Opens the engine that the test run targets; after this the slots share one database and one
    // connection.
    VANTOR_DB_INIT();
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
    Session::current().businessDate = kToday;
    // Loads the sample firm, which makes the client code, goods and default rate set that the
    // quotations use.
    DemoData::addSampleFirm(Db::shared(), kToday);
}

void TestChargeSheets::cleanupTestCase()
{
    TestDb::tearDown();
}

// Without this reset, a slot that edits formulas or the default flag would change the results of
// later slots.
void TestChargeSheets::init()
{
    // Each test starts from the delivered settings row and rate set.
    const QVariantMap d = ChargeSheets::defaultCaptions();
    QStringList sets;
    QVariantList binds;
    // Builds one update that sets every caption column to its delivered value; each value is bound
    // as text.
    for (auto it = d.constBegin(); it != d.constEnd(); ++it) {
        sets << it.key() + QStringLiteral("=?");
        binds << it.value().toString();
    }
    Db::exec(QStringLiteral("update DicFjCaption set %1").arg(sets.join(QLatin1Char(','))), binds);
    // Only marks the standard set as default again; other sets keep whatever default flag they
    // have.
    Db::exec(QStringLiteral("update DicCalc set Tdefault=true where CName='标准费率'"));
}

// Each row pairs a formula as typed with the text that resolveFormula must produce.
void TestChargeSheets::formulaNames_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("sent");
    QTest::newRow("default") << "pc1+pc2+pc3+pc4" << "QuosCost+PP2Money+PP3Money+PP4Money";
    QTest::newRow("rates stay") << "pc8*pp10" << "PP8Money*pp10";
    QTest::newRow("two digits") << "pc10+pc11" << "PP10Money+PP11Money";
    QTest::newRow("any case") << "PC5 * Pp6" << "PP5Money * Pp6";
    // Only pc1 to pc11, standing alone, are sheet rows; pc12, pc0, pc01 and names glued to letters
    // or digits pass through unchanged.
    QTest::newRow("not a name") << "pc12+pc0+xpc1+pc1x+pc01" << "pc12+pc0+xpc1+pc1x+pc01";
    // Text inside single quotes, including a doubled quote, is copied as it stands.
    QTest::newRow("quoted text") << "case when KeTi='pc1' then pc1 else 0 end" << "case when KeTi='pc1' then QuosCost else 0 end";
    QTest::newRow("doubled quote") << "'it''s pc2'||pc2" << "'it''s pc2'||PP2Money";
    QTest::newRow("number") << "1e5*pc3" << "1e5*PP3Money";
    QTest::newRow("functions") << "round(pc5*pp6,2)" << "round(PP5Money*pp6,2)";
}

// Only pcN names are rewritten, pc1 to QuosCost and the others to PPnMoney; rate names such as
// pp10 keep their text and case.
void TestChargeSheets::formulaNames()
{
    QFETCH(QString, formula);
    QFETCH(QString, sent);
    QCOMPARE(ChargeSheets::resolveFormula(formula), sent);
}

void TestChargeSheets::workedExampleToTheCent()
{
    // A single line item whose components total 12345.67, with 5200 typed as the casing price in
    // row (4).
    const Quote q = makeQuote(1, 12345.67);
    prepareSheet(q.items.first(), 5200.0);
    const QVariantMap before = sheetOf(q.items.first());
    // An empty value map means that only the formulas and the stored rates act.
    ChargeSheets::recalc(RowValue(before, QStringLiteral("PcID")), {}, componentTotal());
    const QVariantMap after = sheetOf(q.items.first());
    const QList<double> a = expected(12345.67, 5200.0);
    // Every row is checked to the cent; the message prints both sides to four decimals.
    for (int n = 1; n <= 11; ++n)
        QVERIFY2(cents(money(after, ChargeSheets::amountColumn(n))) == cents(a[n]),
                 qPrintable(QStringLiteral("(%1): %2 ≠ %3").arg(n).arg(money(after, ChargeSheets::amountColumn(n)), 0, 'f', 4).arg(a[n], 0, 'f', 4)));
    // (11) = 16 418.47 … on the sheet's own arithmetic
    QCOMPARE(cents(money(after, QStringLiteral("PP11Money"))), cents(a[11]));
}

void TestChargeSheets::switchedOffRowKeepsTypedAmount()
{
    const Quote q = makeQuote(1, 8000.0);
    prepareSheet(q.items.first(), 1000.0);
    // The PcID stays the same for the whole test, so it is read once.
    const QVariant pc = RowValue(sheetOf(q.items.first()), QStringLiteral("PcID"));
    // (5) typed by hand with its switch off; stored by the recalculation itself.
    ChargeSheets::recalc(pc, {{QStringLiteral("IsCalc5"), false}, {QStringLiteral("PP5Money"), 20000.0}}, componentTotal());
    const QVariantMap after = sheetOf(q.items.first());
    const QList<double> a = expected(8000.0, 1000.0, 20000.0);
    // The typed 20000 must survive unchanged even though rows (1) to (4) would sum to a smaller
    // amount.
    QCOMPARE(money(after, QStringLiteral("PP5Money")), 20000.0);
    for (int n = 1; n <= 11; ++n)
        QCOMPARE(cents(money(after, ChargeSheets::amountColumn(n))), cents(a[n]));
    // Rows after (5) build on the typed amount: 20000 × 1.05 = 21000.
    QVERIFY(a[8] > 20000.0);
}

void TestChargeSheets::newSheetWithoutDefaultRateSet()
{
    // With no set marked default, a new sheet gets no rates and no switches.
    Db::exec(QStringLiteral("update DicCalc set Tdefault=false"));
    const Quote q = makeQuote(1, 400.0);
    QVERIFY(ChargeSheets::createOrReset(q.items.first()));
    const QVariantMap s = sheetOf(q.items.first());
    // The sheet carries its quotation's code, which snapshot and the copy test select on.
    QCOMPARE(RowValue(s, QStringLiteral("QuosACode")).toString(), q.code);
    for (int n = 2; n <= 11; ++n) {
        QVERIFY2(RowValue(s, ChargeSheets::rateColumn(n)).isNull(), qPrintable(ChargeSheets::rateColumn(n)));
        QVERIFY2(!RowValue(s, ChargeSheets::switchColumn(n)).toBool(), qPrintable(ChargeSheets::switchColumn(n)));
        QCOMPARE(money(s, ChargeSheets::amountColumn(n)), 0.0);
    }
    // Nothing is switched on: only row (1) is computed.
    ChargeSheets::recalc(RowValue(s, QStringLiteral("PcID")), {}, componentTotal());
    const QVariantMap after = sheetOf(q.items.first());
    // Row (1) holds the component total of 400, and row (11) stays 0 because every other row is
    // switched off.
    QCOMPARE(money(after, QStringLiteral("QuosCost")), 400.0);
    QCOMPARE(money(after, QStringLiteral("PP11Money")), 0.0);
}

void TestChargeSheets::newOnSheetResetsRatesAndSwitches()
{
    const Quote q = makeQuote(1, 1000.0);
    prepareSheet(q.items.first(), 300.0);
    const QVariant pc = RowValue(sheetOf(q.items.first()), QStringLiteral("PcID"));
    // Changes a rate, a switch and a remark so that the following reset has something to undo.
    ChargeSheets::recalc(pc, {{QStringLiteral("PP2"), 0.5}, {QStringLiteral("IsCalc9"), false}, {QStringLiteral("Remark02"), QStringLiteral("特殊")}},
                         componentTotal());
    const QVariantMap computed = sheetOf(q.items.first());
    // Pressing "new" again must reuse the sheet rather than add a second one.
    QVERIFY(ChargeSheets::createOrReset(q.items.first()));
    QCOMPARE(ChargeSheets::count(q.items.first()), 1);
    const QVariantMap reset = sheetOf(q.items.first());
    const QVariantMap def = ChargeSheets::defaultRateSet();
    // Same PcID: the existing row is updated in place.
    QCOMPARE(RowValue(reset, QStringLiteral("PcID")), pc);
    for (int n = 2; n <= 11; ++n) {
        QCOMPARE(RowValue(reset, ChargeSheets::rateColumn(n)).toDouble(), RowValue(def, ChargeSheets::rateColumn(n)).toDouble());
        QCOMPARE(RowValue(reset, ChargeSheets::switchColumn(n)).toBool(), RowValue(def, ChargeSheets::switchColumn(n)).toBool());
        // The amounts stay until the next recalculation.
        QCOMPARE(money(reset, ChargeSheets::amountColumn(n)), money(computed, ChargeSheets::amountColumn(n)));
    }
    // Remarks are not part of the rate set, so the reset leaves them alone.
    QCOMPARE(RowValue(reset, QStringLiteral("Remark02")).toString(), QStringLiteral("特殊"));
    // Row (1) is still the component total of 1000 from the earlier recalculation.
    QCOMPARE(money(reset, QStringLiteral("QuosCost")), 1000.0);
}

void TestChargeSheets::lineItemNotStoredGetsNoSheet()
{
    const int before = Db::scalar(QStringLiteral("select count(*) from TPlusCharge")).toInt();
    // A null id and an id that belongs to no line item both yield false.
    QVERIFY(!ChargeSheets::createOrReset(QVariant()));
    QVERIFY(!ChargeSheets::createOrReset(987654));
    // A component is no line item.
    const Quote q = makeQuote(1, 10.0);
    // Looks up the own id of a row stored under the line item, a component rather than a line
    // item.
    const QVariant part = Db::scalar(QStringLiteral("select QuosItemID from TQuos where ItemID=?"), {q.items.first()});
    QVERIFY(!ChargeSheets::createOrReset(part));
    // None of the three refused calls may have added a sheet.
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TPlusCharge")).toInt(), before);
}

void TestChargeSheets::failingFormulaLeavesSheetAsBefore_data()
{
    // The number of the row whose formula is broken, and its formula text.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("formula");
    QTest::newRow("unknown name (5)") << 5 << "pc1+pc2+pc3+pcx";
    QTest::newRow("syntax (9)") << 9 << "pc8*";
    QTest::newRow("no such column (11)") << 11 << "pc8+NoSuchColumn";
    // Row (1) is broken through the expression argument instead of a caption formula, so its
    // formula stays empty.
    QTest::newRow("component total (1)") << 1 << QString();
}

void TestChargeSheets::failingFormulaLeavesSheetAsBefore()
{
    QFETCH(int, row);
    QFETCH(QString, formula);
    const Quote q = makeQuote(1, 5000.0);
    prepareSheet(q.items.first(), 700.0);
    const QVariant pc = RowValue(sheetOf(q.items.first()), QStringLiteral("PcID"));
    // A first successful recalculation gives the snapshot real amounts to compare against.
    ChargeSheets::recalc(pc, {}, componentTotal());
    Db::exec(QStringLiteral("update TQuos set QuosCost=QuosCost*2 where ItemID=?"), {q.items.first()});
    const QString before = snapshot(q.code);
    QString expression = componentTotal();
    if (row == 1)
        expression = QStringLiteral("sum(NoSuchColumn)");
    else
        Db::exec(QStringLiteral("update DicFjCaption set %1=?").arg(ChargeSheets::formulaColumn(row)), {formula});
    try {
        // A typed remark goes with the recalculation: it is rolled back too.
        ChargeSheets::recalc(pc, {{QStringLiteral("Remark03"), QStringLiteral("改过")}}, expression);
        QFAIL("the recalculation went through");
    } catch (const DbError &e) {
        // The error names the row by its caption with spaces removed, and the check removes them
        // too.
        const QString name = RowValue(ChargeSheets::captions(), ChargeSheets::nameColumn(row)).toString().remove(QLatin1Char(' '));
        QVERIFY2(e.message().contains(QStringLiteral("第(%1)项“%2”").arg(row).arg(name)), qPrintable(e.message()));
        // The message must quote the failing text: the expression for row (1), the formula for the
        // other rows.
        QVERIFY2(e.message().contains(row == 1 ? expression : formula), qPrintable(e.message()));
        // The driver's reason follows on its own line.
        QVERIFY(e.message().section(QLatin1Char('\n'), 1).trimmed().size() > 0);
    }
    // The whole recalculation, typed remark included, must leave every sheet of the document
    // unchanged.
    QCOMPARE(snapshot(q.code), before);
    // The connection is usable afterwards.
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TPlusCharge where PcID=?"), {pc}).toInt(), 1);
}

void TestChargeSheets::wholeDocumentAsOneSheetAtATime()
{
    // Two identical quotations: a is recalculated sheet by sheet, b through recalcDocument, and
    // their amounts must agree.
    const Quote a = makeQuote(6, 2500.0);
    const Quote b = makeQuote(6, 2500.0);
    for (int i = 0; i < 6; ++i) {
        // The casing price is 100 × the item's position, so item 0 gets 0 and item 5 gets 500.
        prepareSheet(a.items.at(i), 100.0 * i);
        prepareSheet(b.items.at(i), 100.0 * i);
    }
    // A few switched off with typed amounts, alike in both.
    for (const Quote *q : {&a, &b}) {
        // Item 2 has row (5) typed as 9999 with its switch off, and item 4 has row (10) switched
        // off.
        ChargeSheets::store(RowValue(sheetOf(q->items.at(2)), QStringLiteral("PcID")),
                            {{QStringLiteral("IsCalc5"), false}, {QStringLiteral("PP5Money"), 9999.0}});
        ChargeSheets::store(RowValue(sheetOf(q->items.at(4)), QStringLiteral("PcID")), {{QStringLiteral("IsCalc10"), false}});
    }
    for (const QVariant &id : a.items)
        ChargeSheets::recalc(RowValue(sheetOf(id), QStringLiteral("PcID")), {}, componentTotal());
    ChargeSheets::recalcDocument(b.code, componentTotal());
    for (int i = 0; i < 6; ++i) {
        const QVariantMap x = sheetOf(a.items.at(i));
        const QVariantMap y = sheetOf(b.items.at(i));
        for (int n = 1; n <= 11; ++n)
            QCOMPARE(money(y, ChargeSheets::amountColumn(n)), money(x, ChargeSheets::amountColumn(n)));
    }
    // The document-wide recalculation also keeps the typed row (5).
    QCOMPARE(money(sheetOf(b.items.at(2)), QStringLiteral("PP5Money")), 9999.0);
}

void TestChargeSheets::formulaIsOneValueOfItsSheet()
{
    const Quote q = makeQuote(2, 1000.0);
    prepareSheet(q.items.at(0), 0.0);
    prepareSheet(q.items.at(1), 0.0);
    const QVariant other = RowValue(sheetOf(q.items.at(1)), QStringLiteral("PcID"));
    // The second sheet is computed under the delivered formulas and then fixed as the reference.
    ChargeSheets::recalc(other, {}, componentTotal());
    const QVariantMap before = sheetOf(q.items.at(1));
    // A trailing comment cannot take the sheet's condition away, and the
    // formula is one value whatever its operators.
    Db::exec(QStringLiteral("update DicFjCaption set FjGS02=?, FjGS03=?"), {QStringLiteral("pc1*pp2 -- 辅材"), QStringLiteral("pc1+pc1*pp3-pc1")});
    // With pc1 = 1000 and PP3 set to 0.5, row (3) becomes 1000 + 500 − 1000 = 500, and row (2)
    // becomes 1000 × 0.05 = 50.
    ChargeSheets::recalc(RowValue(sheetOf(q.items.at(0)), QStringLiteral("PcID")), {{QStringLiteral("PP3"), 0.5}}, componentTotal());
    const QVariantMap mine = sheetOf(q.items.at(0));
    QCOMPARE(cents(money(mine, QStringLiteral("PP2Money"))), cents(1000.0 * pp2));
    QCOMPARE(cents(money(mine, QStringLiteral("PP3Money"))), cents(500.0));
    // The other sheet of the same document must not be touched by this recalculation.
    QCOMPARE(sheetOf(q.items.at(1)), before);
}

void TestChargeSheets::severalProcessesMakeOneSheet()
{
    const Quote q = makeQuote(1, 10.0);
    DbTarget t = TestDb::target();
    // For SQLite the workers need the actual database file that this process opened.
    if (t.kind == DbKindSQLite)
        t.file = Db::shared().databaseName();
    QList<QProcess *> workers;
    for (int k = 0; k < 4; ++k) {
        auto *p = new QProcess(this);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Relaunches this same binary in worker mode: 4 processes × 10 rounds = 40 calls on one
        // line item.
        p->start(QCoreApplication::applicationFilePath(),
                 QStringList{QStringLiteral("--create-worker")} + TestDb::targetArguments(t) + QStringList{q.items.first().toString(), QStringLiteral("10")});
        workers << p;
    }
    for (QProcess *p : std::as_const(workers)) {
        // Each worker gets up to two minutes; a timeout or a nonzero exit fails the test.
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        delete p;
    }
    // However the calls interleaved, the line item must end up with exactly one sheet.
    QCOMPARE(ChargeSheets::count(q.items.first()), 1);
}

void TestChargeSheets::copiedAsContractHasNoSheets()
{
    const Quote q = makeQuote(3, 600.0);
    for (const QVariant &id : q.items)
        prepareSheet(id, 50.0);
    // The copy returns the new contract's code, which must not be empty.
    const QString pact = Documents::copy(DocumentKind::contract(), q.code, QStringLiteral("Admin"), kToday);
    QVERIFY(!pact.isEmpty());
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TPlusCharge where QuosACode=?"), {pact}).toInt(), 0);
    // Checks both ways a sheet could belong to the contract: by the document code and through its
    // line items.
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TPlusCharge t join TQuos l on l.QuosItemID=t.ItemID where l.QuosACode=?"), {pact}).toInt(), 0);
    // Nor does the contract print any.
    for (const ReportDataset &ds : ReportData::document(pact))
        QVERIFY(ds.name() != QStringLiteral("项目参数"));
    // The quotation's own three sheets are kept after the copy.
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TPlusCharge where QuosACode=?"), {q.code}).toInt(), 3);
}

void TestChargeSheets::reportRowsCarryNames()
{
    const Quote q = makeQuote(2, 1000.0);
    // The sheets are made in reverse item order to show that the report orders its rows by line
    // item.
    prepareSheet(q.items.at(1), 10.0);
    prepareSheet(q.items.at(0), 20.0);
    for (const QVariant &id : q.items)
        ChargeSheets::recalc(RowValue(sheetOf(id), QStringLiteral("PcID")), {}, componentTotal());
    ReportDataset sheets;
    // Keeps the dataset whose name marks the sheet rows; if none matches, the row count check
    // fails.
    for (const ReportDataset &ds : ReportData::document(q.code))
        if (ds.name() == QStringLiteral("项目参数"))
            sheets = ds;
    QCOMPARE(sheets.rowCount(), 2);
    // In line-item order, whatever order the sheets were made in.
    QCOMPARE(sheets.value(0, QStringLiteral("QuosGoodsName")).toString(), QStringLiteral("柜1"));
    QCOMPARE(sheets.value(1, QStringLiteral("QuosShowID")).toInt(), 2);
    // The report rows carry the caption columns next to the amounts.
    QCOMPARE(sheets.value(0, QStringLiteral("FjXM05")).toString(), QStringLiteral("(5).直接费"));
    QCOMPARE(sheets.value(0, QStringLiteral("FjLY08")).toString(), QStringLiteral("(5) +(6) +(7)"));
    QCOMPARE(sheets.value(0, QStringLiteral("PP4Money")).toDouble(), 20.0);
    // Item 1 starts at a component total of 1000, and the percentage rows then raise row (11)
    // above that.
    QVERIFY(sheets.value(1, QStringLiteral("PP11Money")).toDouble() > 1000.0);
}

void TestChargeSheets::captionsAndRateSetsRoundTrip()
{
    RecordSet caps;
    // There is one caption row; edits are made on the record set and only saved by applyCaptions.
    ChargeSheets::openCaptions(&caps);
    QCOMPARE(caps.rowCount(), 1);
    caps.setFieldValue(QStringLiteral("FjXM02"), QStringLiteral("(2).辅材费"));
    caps.setFieldValue(QStringLiteral("FjGS02"), QStringLiteral("pc1*pp2*1.1"));
    ChargeSheets::applyCaptions(&caps);
    // The new formula is read back from the stored captions.
    QCOMPARE(RowValue(ChargeSheets::captions(), QStringLiteral("FjGS02")).toString(), QStringLiteral("pc1*pp2*1.1"));

    RecordSet rates;
    ChargeSheets::openRateSets(&rates);
    const int n = rates.rowCount();
    rates.insert();
    rates.setFieldValue(QStringLiteral("CName"), QStringLiteral("出口费率"));
    // A second set is also marked default, which makes the choice between the two observable.
    rates.setFieldValue(QStringLiteral("Tdefault"), true);
    rates.setFieldValue(QStringLiteral("PP2"), 0.07);
    rates.setFieldValue(QStringLiteral("IsCalc2"), true);
    rates.post();
    ChargeSheets::applyRateSets(&rates);
    // Reopening reloads the sets from the database, so the count shows that the insert was stored.
    ChargeSheets::openRateSets(&rates);
    QCOMPARE(rates.rowCount(), n + 1);
    // The first one marked default stays the default.
    QCOMPARE(RowValue(ChargeSheets::defaultRateSet(), QStringLiteral("CName")).toString(), QStringLiteral("标准费率"));
    Db::exec(QStringLiteral("update DicCalc set Tdefault=false where CName='标准费率'"));
    // Once the standard set is no longer marked, the new set is the default and supplies its rate
    // of 0.07.
    QCOMPARE(RowValue(ChargeSheets::defaultRateSet(), QStringLiteral("PP2")).toDouble(), 0.07);
    // Removes the added set; init restores only the default flag, not rows added by a slot.
    Db::exec(QStringLiteral("delete from DicCalc where CName='出口费率'"));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The worker flag must be the first argument; the remaining arguments, without the program
    // path and the flag, go to the worker.
    if (argc > 1 && qstrcmp(argv[1], "--create-worker") == 0)
        return runCreateWorker(app.arguments().mid(2));
    TestChargeSheets t;
    // Without the flag, the binary runs the test slots with the usual QTest arguments.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_chargesheets.moc"
