// A quotation and a contract of the sample firm as Excel workbooks, on both
// engines: read back with the program's own sheet reader, every value is
// the stored one (letterhead, header, line items with their components,
// totals, the amount in capitals); quantities, prices and amounts are
// numbers in the line grid's decimals, the totals are formulas with their
// values stored; the editor's command writes the same file.

#include "DocumentFixtures.h"
#include "core/CnCapitals.h"
#include "core/DocumentWorkbook.h"
#include "core/SheetReader.h"
#include "core/ZipArchive.h"
#include "documents/ChooseClientOrSupplierFrm.h"
#include "documents/ChooseGoodsForBillFrm.h"
#include "documents/PactFrm.h"
#include "documents/QuoteFrm.h"
#include "ui/FileDialogs.h"

#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The fixed business date the sample firm is started with.
const QDate kToday(2024, 6, 18);

// Formats a stored value as the sheet reader gives numbers back. A null becomes an empty string,
// so an empty cell matches a null value.
QString num(const QVariant &v)
{
    return v.isNull() ? QString() : SheetText::number(v.toDouble());
}

// The row whose first column holds `text`, -1 when none.
int rowOf(const Sheet &s, const QString &text, int from = 0)
{
    // Scans column 0 from `from`. Starting below the table heading lets the total caption be found
    // without matching anything above it.
    for (int r = from; r < s.rowCount(); ++r)
        if (s.cell(r, 0) == text)
            return r;
    return -1;
}

// The value beside a header caption (left pair: column 2, right pair: 5).
QString headerValue(const Sheet &s, const QString &caption)
{
    // Captions may stand in column 0 or column 3 of any row. The first match wins.
    for (int r = 0; r < s.rowCount(); ++r) {
        if (s.cell(r, 0) == caption)
            return s.cell(r, 2);
        if (s.cell(r, 3) == caption)
            return s.cell(r, 5);
    }
    // A missing caption returns a marker instead of an empty string, so an empty stored value
    // cannot pass and the failure shows the caption.
    return QStringLiteral("<missing %1>").arg(caption);
}

// A document of `flag` whose line items have components.
QString documentWithComponents(const QString &flag)
{
    // Rows with ItemID<>0 are components belonging to a line. The first such document by code is
    // taken, and an empty string comes back when there is none.
    return Db::scalar(QStringLiteral("select QuoACode from TQuo where QuoFlag=? and exists (select 1 from TQuos where QuosACode=QuoACode and ItemID<>0)"
                                     " order by QuoACode"),
                      {flag})
        .toString();
}
}

class TestDocumentWorkbook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void readsBackEveryValue_data();
    void readsBackEveryValue();
    void numbersAndFormulas();
    void unknownDocumentIsRefused();
    void editorCommandWritesTheFile();

private:
    // Every workbook is written into this directory, which is removed with the test object.
    QTemporaryDir m_dir;
};

void TestDocumentWorkbook::initTestCase()
{
    VANTOR_DB_INIT();
    startWithSampleFirm(kToday);
    QVERIFY(m_dir.isValid());
}

void TestDocumentWorkbook::cleanupTestCase()
{
    // Both pickers are released before the database is torn down.
    TfrmChooseGoodsForBill::release();
    TfrmChooseClientOrSupplier::release();
    TestDb::tearDown();
}

void TestDocumentWorkbook::readsBackEveryValue_data()
{
    QTest::addColumn<QString>("flag");
    QTest::newRow("quotation") << QStringLiteral("报价单");
    QTest::newRow("contract") << QStringLiteral("合同");
}

void TestDocumentWorkbook::readsBackEveryValue()
{
    QFETCH(QString, flag);
    // byFlag is dereferenced without a check; both data rows give flags of known kinds.
    const DocumentKind &kind = *DocumentKind::byFlag(flag);
    const QString code = documentWithComponents(flag);
    QVERIFY2(!code.isEmpty(), "the sample firm has a document with components");
    // A memo with a formula-looking text and a line break stays text.
    Db::exec(QStringLiteral("update TQuos set QuosMemo=? where QuosItemID=(select min(QuosItemID) from TQuos where QuosACode=? and ItemID=0)"),
             {QStringLiteral("=1+1\n第二行"), code});

    const QString file = m_dir.filePath(flag + QStringLiteral(".xlsx"));
    DocumentWorkbook::write(code, file);
    // After writing, no file with the ".part" suffix may remain beside the workbook.
    QVERIFY(!QFile::exists(file + QStringLiteral(".part")));
    const Sheet s = SheetReader::open(file)->read(0);
    QCOMPARE(s.name, flag);

    const DocumentData d = Documents::load(kind, code);
    // The letterhead comes from the firm row with the lowest CompID.
    const QVariantMap co = Db::firstRow(QStringLiteral("select * from DicComp order by CompID"));
    QCOMPARE(s.cell(0, 0), RowValue(co, QStringLiteral("CoCnName")).toString());
    bool addressShown = false;
    // The address need only appear somewhere in rows 1 to 5, possibly inside a longer text.
    for (int r = 1; r < 6; ++r)
        addressShown = addressShown || s.cell(r, 0).contains(RowValue(co, QStringLiteral("CoCnAddress")).toString());
    QVERIFY(addressShown);
    QVERIFY(rowOf(s, kind.flag) > 0);

    // The header.
    QCOMPARE(headerValue(s, QStringLiteral("系统编号：")), code);
    QCOMPARE(headerValue(s, kind.word + QStringLiteral("主题：")), RowValue(d.header, QStringLiteral("QuoTitle")).toString());
    QCOMPARE(headerValue(s, QStringLiteral("对方单位：")), RowValue(d.header, QStringLiteral("ClientName")).toString());
    QCOMPARE(headerValue(s, QStringLiteral("对方联系人：")), RowValue(d.header, QStringLiteral("QuoClientContact")).toString());
    QCOMPARE(headerValue(s, QStringLiteral("制单日期：")), VariantToDate(RowValue(d.header, QStringLiteral("QuoDate"))).toString(Qt::ISODate));
    QCOMPARE(headerValue(s, QStringLiteral("业务税率：")), num(RowValue(d.header, QStringLiteral("QuoTaxRate"))));
    QCOMPARE(headerValue(s, QStringLiteral("制单员：")), RowValue(d.header, QStringLiteral("QuoMaker")).toString());

    // The lines, each followed by its components.
    const int top = rowOf(s, DocumentWorkbook::tableHeading());
    QVERIFY(top > 0);
    // Each line is numbered 1, 2, …, and its components follow as "1.1", "1.2". Components are
    // matched to a line by ItemID equal to the line's QuosItemID.
    int r = top + 1;
    double money = 0, tax = 0;
    int no = 0, parts = 0;
    for (const QVariantMap &l : d.lineItems) {
        ++no;
        QCOMPARE(s.cell(r, 0), QString::number(no));
        QCOMPARE(s.cell(r, 1), RowValue(l, QStringLiteral("BillGoodsCode")).toString());
        const QString alias = RowValue(l, QStringLiteral("QuosGoodsName")).toString();
        QCOMPARE(s.cell(r, 2), alias.isEmpty() ? RowValue(l, QStringLiteral("GoodsName")).toString() : alias);
        QCOMPARE(s.cell(r, 3), num(RowValue(l, QStringLiteral("QuosNumber"))));
        QCOMPARE(s.cell(r, 4), num(RowValue(l, QStringLiteral("QuosPrice"))));
        QCOMPARE(s.cell(r, 5), num(RowValue(l, QStringLiteral("QuosMoney"))));
        QCOMPARE(s.cell(r, 6), num(RowValue(l, QStringLiteral("QuosTax"))));
        QCOMPARE(s.cell(r, 7), RowValue(l, QStringLiteral("QuosMemo")).toString());
        // Only the lines are summed, not the components, so the totals row must hold the lines'
        // sums.
        money += RowValue(l, QStringLiteral("QuosMoney")).toDouble();
        tax += RowValue(l, QStringLiteral("QuosTax")).toDouble();
        ++r;
        int sub = 0;
        for (const QVariantMap &c : d.components) {
            if (RowValue(c, QStringLiteral("ItemID")).toString() != RowValue(l, QStringLiteral("QuosItemID")).toString())
                continue;
            ++sub;
            ++parts;
            QCOMPARE(s.cell(r, 0), QStringLiteral("%1.%2").arg(no).arg(sub));
            QCOMPARE(s.cell(r, 1), RowValue(c, QStringLiteral("BillGoodsCode")).toString());
            QCOMPARE(s.cell(r, 3), num(RowValue(c, QStringLiteral("QuosNumber"))));
            QCOMPARE(s.cell(r, 4), num(RowValue(c, QStringLiteral("QuosPrice"))));
            QCOMPARE(s.cell(r, 5), num(RowValue(c, QStringLiteral("QuosMoney"))));
            ++r;
        }
    }
    QVERIFY(no > 0);
    QVERIFY(parts > 0);
    QCOMPARE(s.cell(r, 0), DocumentWorkbook::totalCaption());
    QCOMPARE(s.cell(r, 5), SheetText::number(money));
    QCOMPARE(s.cell(r, 6), SheetText::number(tax));
    QCOMPARE(s.cell(r + 1, 0), DocumentWorkbook::capitalsCaption());
    // The amount in capitals is written for the lines' money total.
    QCOMPARE(s.cell(r + 1, 2), FloatToCnMoney(money));
    QVERIFY(!FloatToCnMoney(money).isEmpty());
}

void TestDocumentWorkbook::numbersAndFormulas()
{
    const QString code = documentWithComponents(QStringLiteral("报价单"));
    const QString file = m_dir.filePath(QStringLiteral("formulas.xlsx"));
    DocumentWorkbook::write(code, file);
    ZipArchive zip(file);
    // The raw XML is read from the archive, because cell types and formulas are not visible
    // through the sheet reader.
    const QString sheet = QString::fromUtf8(zip.read(QStringLiteral("xl/worksheets/sheet1.xml")));
    const QString styles = QString::fromUtf8(zip.read(QStringLiteral("xl/styles.xml")));
    const Sheet s = SheetReader::open(file)->read(0);
    const int top = rowOf(s, DocumentWorkbook::tableHeading());
    const int total = rowOf(s, DocumentWorkbook::totalCaption(), top);
    QVERIFY(top > 0 && total > top + 1);

    // The totals are formulas over the line items (the rows whose 序号 is a number).
    for (const char col : {'F', 'G'}) {
        // Rows here are 1-based. For example, with top=10 and total=15, cell F16 must hold
        // SUMIF(A11:A15,">0",F11:F15) together with a stored numeric value.
        const QRegularExpression f(QStringLiteral("<c r=\"%1%2\"[^>]*><f>SUMIF\\(A%3:A%4,\"&gt;0\",%1%3:%1%4\\)</f><v>[-0-9.E]+</v>")
                                       .arg(QLatin1Char(col))
                                       .arg(total + 1)
                                       .arg(top + 1)
                                       .arg(total));
        QVERIFY2(f.match(sheet).hasMatch(), qPrintable(QStringLiteral("no formula in %1%2").arg(QLatin1Char(col)).arg(total + 1)));
    }
    // Quantities, prices, amounts and tax are numbers (no string type) in
    // the decimals of the line grid (two in the delivered grid).
    for (const char col : {'D', 'E', 'F', 'G'}) {
        // The first line item is 0-based row top+1, which is 1-based row top+2. A style attribute
        // is allowed, but any type attribute means the cell is not a plain number.
        const QRegularExpression cell(QStringLiteral("<c r=\"%1%2\"( s=\"\\d+\")?( t=\"[a-z]+\")?>").arg(QLatin1Char(col)).arg(top + 2));
        const QRegularExpressionMatch m = cell.match(sheet);
        QVERIFY2(m.hasMatch(), qPrintable(QStringLiteral("%1%2").arg(QLatin1Char(col)).arg(top + 2)));
        QVERIFY2(m.captured(2).isEmpty(), qPrintable(m.captured(0)));
    }
    // The styles must contain a two-decimal number format.
    QVERIFY(styles.contains(QStringLiteral("formatCode=\"#,##0.00\"")));

    // The firm's decimals: a grid set to three decimals for prices shows three.
    Db::exec(QStringLiteral("update DicGrids set DotSize=3 where GridID=15 and FieldName='QuosPrice'"));
    DocumentWorkbook::write(code, file);
    Db::exec(QStringLiteral("update DicGrids set DotSize=2 where GridID=15 and FieldName='QuosPrice'"));
    ZipArchive again(file);
    QVERIFY(QString::fromUtf8(again.read(QStringLiteral("xl/styles.xml"))).contains(QStringLiteral("formatCode=\"#,##0.000\"")));
}

void TestDocumentWorkbook::unknownDocumentIsRefused()
{
    const QString file = m_dir.filePath(QStringLiteral("none.xlsx"));
    // The target already holds "kept", and a refused write must leave it untouched.
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("kept");
    old.close();
    try {
        DocumentWorkbook::write(QStringLiteral("BJ-00000000-0000"), file);
        QFAIL("an unknown number is refused");
    } catch (const DbError &e) {
        // The refusal is a DbError whose message names the code.
        QCOMPARE(e.message(), QStringLiteral("没有编号为“BJ-00000000-0000”的报价单或合同。"));
    }
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("kept"));
}

void TestDocumentWorkbook::editorCommandWritesTheFile()
{
    const QString code = documentWithComponents(QStringLiteral("合同"));
    TfrmPact pact(nullptr);
    // The editor must load the document alone.
    QVERIFY(pact.showOnlyDocument(code));
    QAction *cmd = act(&pact, "mniExportWorkbook");
    QVERIFY(cmd);
    // The command stands in the print menu, below the templates.
    auto *menu = pact.findChild<QMenu *>(QStringLiteral("pmPrint"));
    QVERIFY(menu && menu->actions().contains(cmd));
    QCOMPARE(cmd->text(), QStringLiteral("导出Excel工作簿"));

    // The name is given without an extension; the written file is then read at this name plus
    // ".xlsx".
    const QString file = m_dir.filePath(QStringLiteral("from-editor"));
    FileDialogs::Recorder dialogs;
    // The recorded dialog answers the save request with an accepted choice of this file.
    dialogs.answers << FileDialogs::Choice{true, file, 0};
    Messages::Recorder messages;
    cmd->trigger();
    QCOMPARE(dialogs.calls.size(), 1);
    // The dialog's suggested name must be the one fileNameFor gives for this contract.
    QCOMPARE(dialogs.calls.first().defaultName, DocumentWorkbook::fileNameFor(QStringLiteral("合同"), code));
    const Sheet s = SheetReader::open(file + QStringLiteral(".xlsx"))->read(0);
    QCOMPARE(headerValue(s, QStringLiteral("系统编号：")), code);
    // The last message must report where the file was exported.
    QVERIFY(messages.texts().last().contains(QStringLiteral("已导出到")));
}

QTEST_MAIN(TestDocumentWorkbook)
#include "tst_documentworkbook.moc"
