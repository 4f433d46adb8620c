// Spreadsheet import: the three readers give the same goods (Chinese text
// intact, numbers as shown, dates as dates); an import lands whole or not at
// all, naming the sheet row and column that failed; the map comes from the
// chosen sheet; stored codes are found before anything is written.

#include "core/SheetImport.h"
#include "core/SheetReader.h"
#include "support/TestDb.h"
#include "support/XlsxFixture.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
// Folder of the checked-in fixtures, from which the .xls and GB18030 CSV cases read; the xlsx and
// UTF-8 CSV files are written at run time under m_dir instead.
const QString Fixtures = QStringLiteral(VANTOR_FIXTURES_DIR "/import");

// The goods of the fixtures (see fixtures/import/make_fixtures.py).
const QStringList Headings = {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品规格"),
                              QStringLiteral("最低报价"), QStringLiteral("需求日期")};
// Three goods in the order of Headings, with typed cells (text, double or int, QDate, or a null
// QVariant) so the writers store numbers and dates as such. The third row has a quoted name, a
// comma inside the spec and no date; readers checks exactly these at cells (3,1), (3,2) and (3,4).
QList<QVariantList> goodsRows()
{
    return {
        {QStringLiteral("X001"), QStringLiteral("断路器"), QStringLiteral("DZ47-63 C32"), 12.5, QDate(2024, 1, 15)},
        {QStringLiteral("X002"), QStringLiteral("交流接触器"), QStringLiteral("CJX2-1810"), 38, QDate(2024, 2, 15)},
        {QStringLiteral("X003"), QStringLiteral("按钮“急停”"), QStringLiteral("LA38-11ZS, 红色"), 9.75, QVariant()},
    };
}

// Copies the headings into a QVariantList so XlsxFixture::addRow can take them like any data row.
QVariantList headingRow(const QStringList &h)
{
    QVariantList out;
    for (const QString &s : h)
        out << s;
    return out;
}

// Row count of one table; the name is spliced into the SQL text, and only fixed table names from
// this file are passed.
int count(const QString &table)
{
    return Db::scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
}
}

// init empties TGoods, TClient and TLabel before each test function, so counts start at zero.
// Workbook files are rebuilt on demand in m_dir, and a later test that writes the same file name
// overwrites the earlier one.
class TestSheetImport : public QObject {
    Q_OBJECT
    QString m_dir;

    // m_dir is set in initTestCase, which QtTest runs before any data function, so the data
    // functions can already build files here.
    QString path(const QString &name) const { return m_dir + QLatin1Char('/') + name; }
    // The goods workbook: the goods, then the same goods in another column order.
    QString goodsXlsx(bool inlineStrings = false)
    {
        // Each variant has its own file name, so readers_data can build both before either row
        // runs.
        const QString file = path(inlineStrings ? QStringLiteral("goods-inline.xlsx") : QStringLiteral("goods.xlsx"));
        XlsxFixture x(file, inlineStrings);
        // First sheet: the heading row plus three goods, 4 rows in all; readers expects rowCount 4
        // and the import expects 3 data rows.
        x.addSheet(QStringLiteral("商品"));
        x.addRow(headingRow(Headings));
        for (const QVariantList &r : goodsRows())
            x.addRow(r);
        // Second sheet: three columns in reversed order (price, name, code) and no spec column.
        // chosenSecondSheet relies on this to find 商品规格 missing.
        x.addSheet(QStringLiteral("其他"));
        x.addRow({QStringLiteral("最低报价"), QStringLiteral("商品名称"), QStringLiteral("商品编号")});
        for (const QVariantList &r : goodsRows())
            x.addRow({r.at(3), r.at(1), r.at(0)});
        // Third sheet: headings only, for headingOnlySheet.
        x.addSheet(QStringLiteral("空表"));
        x.addRow(headingRow(Headings));
        // close writes the archive; every xlsx case depends on this file, so a failure stops the
        // whole run.
        if (!x.close())
            qFatal("xlsx fixture not written");
        return file;
    }
    QString goodsCsvUtf8()
    {
        const QString file = path(QStringLiteral("goods-utf8.csv"));
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        // UTF-8 byte order mark. readers still expects the first heading to equal Headings.at(0),
        // so the CSV reader must leave the mark out of the text.
        f.write("\xEF\xBB\xBF");
        // The same goods as goodsRows as CSV text: the spec that holds a comma is double-quoted,
        // dates are ISO text, and the last row ends in an empty date field.
        f.write(QStringLiteral("商品编号,商品名称,商品规格,最低报价,需求日期\n"
                               "X001,断路器,DZ47-63 C32,12.5,2024-01-15\n"
                               "X002,交流接触器,CJX2-1810,38,2024-02-15\n"
                               "X003,按钮“急停”,\"LA38-11ZS, 红色\",9.75,\n")
                    .toUtf8());
        return file;
    }
    static QList<SheetImport::Field> goodsMapping()
    {
        // Grid 4 is the goods grid; importGoods checks that its plan targets TGoods.
        QList<SheetImport::Field> fields = SheetImport::fields(4);
        for (SheetImport::Field &f : fields) {
            // Only these four fields get a sheet heading. QHash::value gives every other field an
            // empty xlsField, which leaves it unmapped; importGoods expects GoodsType null. The
            // date heading 需求日期 is not mapped.
            static const QHash<QString, QString> chosen = {{QStringLiteral("GoodsCode"), QStringLiteral("商品编号")},
                                                           {QStringLiteral("GoodsName"), QStringLiteral("商品名称")},
                                                           {QStringLiteral("GoodsSpec"), QStringLiteral("商品规格")},
                                                           {QStringLiteral("GoodsQLPrice"), QStringLiteral("最低报价")}};
            f.xlsField = chosen.value(f.fieldName);
        }
        return fields;
    }
    // Opens the file with its reader and reads one sheet by index. The reader object lives only
    // for this expression; the Sheet is returned by value.
    static Sheet sheetOf(const QString &file, int index = 0) { return SheetReader::open(file)->read(index); }
    // prepare and run in one call, for tests that don't inspect the Plan. skip goes to run: when
    // true, rows whose code is already stored are skipped instead of refused (see existingCodes).
    static SheetImport::Result import(int gridId, const QList<SheetImport::Field> &fields, const Sheet &sheet, bool skip = false)
    {
        return SheetImport::run(SheetImport::prepare(gridId, fields, sheet), sheet, skip);
    }

private slots:
    // Sets up the test database, then creates the folder for the workbooks written during the run.
    void initTestCase()
    {
        VANTOR_DB_INIT();
        m_dir = TestDb::tempPath() + QStringLiteral("/sheets");
        QDir().mkpath(m_dir);
    }
    void cleanupTestCase() { TestDb::tearDown(); }
    // Runs before each test function. DicType is not cleared, which is why
    // categoriesByGroupAndCode counts relative to its starting count.
    void init()
    {
        Db::exec(QStringLiteral("delete from TGoods"));
        Db::exec(QStringLiteral("delete from TClient"));
        Db::exec(QStringLiteral("delete from TLabel"));
    }

    // Each row gives a file, the sheet names its reader should list and whether the first date
    // cell is expected as text. A CSV has one sheet, named after the file's base name. For the
    // GB18030 fixture, cell (1,4) is expected empty.
    void readers_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("sheets");
        QTest::addColumn<bool>("dates");
        const QStringList three = {QStringLiteral("商品"), QStringLiteral("其他"), QStringLiteral("空表")};
        QTest::newRow("xlsx, shared strings") << goodsXlsx() << three << true;
        QTest::newRow("xlsx, inline strings") << goodsXlsx(true) << three << true;
        // The .xls fixture lists only two sheets and has no headings-only sheet.
        QTest::newRow("xls") << Fixtures + QStringLiteral("/goods.xls") << QStringList{QStringLiteral("商品"), QStringLiteral("其他")} << true;
        QTest::newRow("csv, UTF-8 with BOM") << goodsCsvUtf8() << QStringList{QStringLiteral("goods-utf8")} << true;
        QTest::newRow("csv, GB18030") << Fixtures + QStringLiteral("/goods_gb18030.csv") << QStringList{QStringLiteral("goods_gb18030")} << false;
    }
    void readers()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, sheets);
        QFETCH(bool, dates);
        const auto reader = SheetReader::open(file);
        QCOMPARE(reader->sheetNames(), sheets);
        const Sheet s = reader->read(0);
        // The heading row counts in rowCount: 1 heading plus 3 goods.
        QCOMPARE(s.rowCount(), 4);
        QCOMPARE(s.headings(), Headings);
        QCOMPARE(s.columnCount(), 5);
        // Cells are addressed (row, column) from 0, with row 0 the headings, so (3,1) is the third
        // good's name.
        QCOMPARE(s.cell(3, 1), QStringLiteral("按钮“急停”"));
        QCOMPARE(s.cell(3, 2), QStringLiteral("LA38-11ZS, 红色"));
        // Numbers read back as their shortest text: 12.5 stays "12.5", and the int 38 is "38" with
        // no fraction.
        QCOMPARE(s.cell(1, 3), QStringLiteral("12.5"));
        QCOMPARE(s.cell(2, 3), QStringLiteral("38"));
        // Date cells are read as yyyy-MM-dd text.
        QCOMPARE(s.cell(1, 4), dates ? QStringLiteral("2024-01-15") : QString());
        QCOMPARE(s.cell(3, 4), QString());
        // A cell beyond the sheet reads as an empty string; it does not throw.
        QCOMPARE(s.cell(99, 99), QString());
    }

    // A sheet larger than the pieces it is unpacked and parsed in: every cell whole.
    void largeSheetReadInPieces()
    {
        // With inline strings every cell carries its own text, so the sheet part alone is large.
        const QString file = path(QStringLiteral("large.xlsx"));
        {
            XlsxFixture x(file, true);
            x.addSheet(QStringLiteral("商品"));
            x.addRow({QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("最低报价")});
            // 30000 data rows with long, unique names. A cell cut at a piece boundary would show
            // up as a wrong value in the loop below.
            for (int i = 1; i <= 30000; ++i)
                x.addRow({QStringLiteral("L%1").arg(i), QStringLiteral("长名称的商品第%1号，规格齐全").arg(i), i + 0.25});
            QVERIFY(x.close());
        }
        const Sheet s = sheetOf(file);
        QCOMPARE(s.rowCount(), 30001);
        // Stops at the first bad row and prints its three cells, instead of failing once for every
        // later row.
        for (int i = 1; i <= 30000; ++i) {
            if (s.cell(i, 0) != QStringLiteral("L%1").arg(i) || s.cell(i, 1) != QStringLiteral("长名称的商品第%1号，规格齐全").arg(i)
                || s.cell(i, 2) != QString::number(i + 0.25, 'f', 2))
                QFAIL(qPrintable(QStringLiteral("row %1: %2 | %3 | %4").arg(i).arg(s.cell(i, 0), s.cell(i, 1), s.cell(i, 2))));
        }
    }

    // Each row writes bytes to a file of the given name. The error must contain the message
    // fragment and also the file name.
    void unreadableFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("xlsx that is no archive") << "bad.xlsx" << QByteArray("not a zip at all, just text") << "不是有效的 Excel 工作簿（.xlsx）";
        // A real goods workbook cut in half: it begins like the archive it is but lacks its end.
        QByteArray cut = [this] {
            QFile f(goodsXlsx());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        cut.truncate(cut.size() / 2);
        QTest::newRow("xlsx cut short") << "cut.xlsx" << cut << "不是有效的 Excel 工作簿（.xlsx）";
        // 600 bytes of 'x' under a .xls name; the expected message names the .xls format, just as
        // bad.xlsx gets the .xlsx one and .ods gets the not-supported one.
        QTest::newRow("xls that is no workbook") << "bad.xls" << QByteArray(600, 'x') << "不是有效的 Excel 工作簿（.xls）";
        QTest::newRow("other format") << "goods.ods" << QByteArray("x") << "不支持文件";
    }
    void unreadableFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        try {
            // Either open or read may throw; any DbError counts, and reaching QFAIL means the bad
            // file was accepted.
            SheetReader::open(path(name))->read(0);
            QFAIL("read");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
            QVERIFY2(e.message().contains(name), qPrintable(e.message()));
        }
    }

    // The same three goods from four sources must give the same rows.
    void importGoods_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xlsx") << goodsXlsx();
        QTest::newRow("xls") << Fixtures + QStringLiteral("/goods.xls");
        QTest::newRow("csv, UTF-8") << goodsCsvUtf8();
        QTest::newRow("csv, GB18030") << Fixtures + QStringLiteral("/goods_gb18030.csv");
    }
    void importGoods()
    {
        QFETCH(QString, file);
        const Sheet sheet = sheetOf(file);
        // prepare matches the map to the sheet's headings and looks up stored codes without
        // writing anything.
        const SheetImport::Plan plan = SheetImport::prepare(4, goodsMapping(), sheet);
        QCOMPARE(plan.table, QStringLiteral("TGoods"));
        // dataRows leaves out the heading row.
        QCOMPARE(plan.dataRows, 3);
        QVERIFY(plan.missing.isEmpty());
        QVERIFY(plan.existing.isEmpty());
        QCOMPARE(SheetImport::run(plan, sheet, false).imported, 3);
        // Ordered by code, so rows 0, 1 and 2 are X001, X002 and X003.
        const QList<QVariantMap> rows = Db::rows(QStringLiteral("select GoodsCode, GoodsName, GoodsSpec, GoodsQLPrice, GoodsType from TGoods order by GoodsCode"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(Db::value(rows.at(2), QStringLiteral("GoodsName")).toString(), QStringLiteral("按钮“急停”"));
        QCOMPARE(Db::value(rows.at(2), QStringLiteral("GoodsSpec")).toString(), QStringLiteral("LA38-11ZS, 红色"));
        QCOMPARE(Db::value(rows.at(1), QStringLiteral("GoodsName")).toString(), QStringLiteral("交流接触器"));
        QCOMPARE(Db::value(rows.at(0), QStringLiteral("GoodsQLPrice")).toDouble(), 12.5);
        QCOMPARE(Db::value(rows.at(2), QStringLiteral("GoodsQLPrice")).toDouble(), 9.75);
        // Not mapped: left empty.
        QVERIFY(Db::value(rows.at(0), QStringLiteral("GoodsType")).isNull());
    }

    // A cell that does not fit stops the whole import, naming where it is.
    void badRowLeavesTableUnchanged()
    {
        // A stored row to show the failed import takes nothing away: the count must stay at 1
        // afterwards.
        Db::exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName) values ('A000', '已有商品')"));
        const QString file = path(QStringLiteral("bad-row.xlsx"));
        {
            XlsxFixture x(file);
            x.addSheet(QStringLiteral("商品"));
            x.addRow(headingRow(Headings));
            // The spec is empty and the date column is left out; the fourth cell is the price.
            x.addRow({QStringLiteral("B001"), QStringLiteral("第一"), QString(), 1.0});
            x.addRow({QStringLiteral("B002"), QStringLiteral("第二"), QString(), 2.0});
            // Words in the price column. B001 and B002 above it convert, so the count of 1 below
            // holds only if the whole write is undone.
            x.addRow({QStringLiteral("B003"), QStringLiteral("第三"), QString(), QStringLiteral("十二元")});
            x.addRow({QStringLiteral("B004"), QStringLiteral("第四"), QString(), 4.0});
            QVERIFY(x.close());
        }
        const Sheet sheet = sheetOf(file);
        try {
            import(4, goodsMapping(), sheet);
            QFAIL("imported");
        } catch (const DbError &e) {
            // Rows and columns are counted from 1 in messages: B003 is sheet row 4 (heading, B001,
            // B002, B003), and the price is column 4.
            QVERIFY2(e.message().contains(QStringLiteral("工作表“商品”第4行第4列")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("最低报价")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("十二元")), qPrintable(e.message()));
        }
        QCOMPARE(count(QStringLiteral("TGoods")), 1);
    }

    // The map is made from the headings of the sheet chosen, whatever the first sheet holds.
    void chosenSecondSheet()
    {
        const auto reader = SheetReader::open(goodsXlsx());
        // Index 1 is the sheet with reversed columns and no spec.
        const Sheet second = reader->read(1);
        const SheetImport::Plan plan = SheetImport::prepare(4, goodsMapping(), second);
        // missing lists the mapped headings the sheet lacks. Only the spec is listed here, and run
        // still imports the other fields.
        QCOMPARE(plan.missing, QStringList{QStringLiteral("商品规格")});
        QCOMPARE(SheetImport::run(plan, second, false).imported, 3);
        // Price is the first column on this sheet yet lands in GoodsQLPrice: fields are matched by
        // heading, not by position.
        const QVariantMap r = Db::firstRow(QStringLiteral("select GoodsName, GoodsQLPrice from TGoods where GoodsCode = 'X002'"));
        QCOMPARE(Db::value(r, QStringLiteral("GoodsName")).toString(), QStringLiteral("交流接触器"));
        QCOMPARE(Db::value(r, QStringLiteral("GoodsQLPrice")).toDouble(), 38.0);
    }

    void headingOnlySheet()
    {
        // Index 2 is the sheet holding only headings.
        const Sheet empty = SheetReader::open(goodsXlsx())->read(2);
        QCOMPARE(empty.rowCount(), 1);
        const SheetImport::Plan plan = SheetImport::prepare(4, goodsMapping(), empty);
        QCOMPARE(plan.dataRows, 0);
        // With no data rows, run returns 0 and writes nothing; neither call throws.
        QCOMPARE(SheetImport::run(plan, empty, false).imported, 0);
        QCOMPARE(count(QStringLiteral("TGoods")), 0);
    }

    // Clients: only the mapped columns are filled; the kind stays empty.
    void clientsLeaveUnmappedColumnsEmpty()
    {
        const QString file = path(QStringLiteral("clients.xlsx"));
        {
            XlsxFixture x(file);
            x.addSheet(QStringLiteral("客户"));
            // The sheet has a 标志 column, but no field is mapped to it, so its value 客户 must not
            // reach ClientFlag.
            x.addRow({QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("标志")});
            x.addRow({QStringLiteral("K01"), QStringLiteral("华东电力工程有限公司"), QStringLiteral("客户")});
            QVERIFY(x.close());
        }
        // Grid 9 imports into TClient. Only code and name get a heading; every other field gets an
        // empty one.
        QList<SheetImport::Field> fields = SheetImport::fields(9);
        for (SheetImport::Field &f : fields)
            f.xlsField = f.fieldName == QLatin1String("ClientCode") ? QStringLiteral("客户编号")
                         : f.fieldName == QLatin1String("ClientName") ? QStringLiteral("客户名称") : QString();
        QCOMPARE(import(9, fields, sheetOf(file)).imported, 1);
        const QVariantMap r = Db::firstRow(QStringLiteral("select * from TClient"));
        QCOMPARE(Db::value(r, QStringLiteral("ClientName")).toString(), QStringLiteral("华东电力工程有限公司"));
        // toString().isEmpty() passes for both null and empty text; ClientType must be null.
        QVERIFY(Db::value(r, QStringLiteral("ClientFlag")).toString().isEmpty());
        QVERIFY(Db::value(r, QStringLiteral("ClientType")).isNull());
    }

    // Clients and suppliers share one name space, as their record window keeps it.
    void clientNames_data()
    {
        // code2 and name2 form the second data row, sheet row 3. The first data row is K01 with
        // 江南机电有限公司, and the stored K09 is a supplier named 华东电力工程有限公司.
        QTest::addColumn<QString>("code2");
        QTest::addColumn<QString>("name2");
        QTest::addColumn<QString>("message");   // empty: prepared, K09 reported as stored
        // A new code that uses the stored supplier's name is refused. The cell is named by row,
        // column, column letter and heading, along with the stored code.
        QTest::newRow("name of another stored code") << QStringLiteral("K02") << QStringLiteral("华东电力工程有限公司")
                                                     << "第3行第2列（B列，客户名称）的“华东电力工程有限公司”已是编号为“K09”的客户或供应商的名称";
        // The same name twice in the sheet: the message names the later row first and the earlier
        // row second.
        QTest::newRow("name twice in the sheet") << QStringLiteral("K02") << QStringLiteral("江南机电有限公司")
                                                 << "第3行与第2行的客户名称都是“江南机电有限公司”";
        // The stored code with its own name is no clash: prepare succeeds and lists K09 among the
        // stored codes.
        QTest::newRow("the stored client again") << QStringLiteral("K09") << QStringLiteral("华东电力工程有限公司") << QString();
    }
    void clientNames()
    {
        QFETCH(QString, code2);
        QFETCH(QString, name2);
        QFETCH(QString, message);
        // The stored record is flagged as a supplier, yet its name still blocks a client of
        // another code.
        Db::exec(QStringLiteral("insert into TClient (ClientFlag, ClientCode, ClientName) values ('供应商', 'K09', '华东电力工程有限公司')"));
        const QString file = path(QStringLiteral("client-names.xlsx"));
        {
            XlsxFixture x(file);
            x.addSheet(QStringLiteral("客户"));
            x.addRow({QStringLiteral("客户编号"), QStringLiteral("客户名称")});
            x.addRow({QStringLiteral("K01"), QStringLiteral("江南机电有限公司")});
            x.addRow({code2, name2});
            QVERIFY(x.close());
        }
        QList<SheetImport::Field> fields = SheetImport::fields(9);
        for (SheetImport::Field &f : fields)
            f.xlsField = f.fieldName == QLatin1String("ClientCode") ? QStringLiteral("客户编号")
                         : f.fieldName == QLatin1String("ClientName") ? QStringLiteral("客户名称") : QString();
        // Each branch passes only when it matches the data row: success needs an empty message,
        // and a DbError needs a non-empty message found in its text.
        try {
            const SheetImport::Plan plan = SheetImport::prepare(9, fields, sheetOf(file));
            QVERIFY2(message.isEmpty(), "prepared");
            QCOMPARE(plan.existing.size(), 1);
            QCOMPARE(plan.existing.first().code, QStringLiteral("K09"));
        } catch (const DbError &e) {
            QVERIFY2(!message.isEmpty() && e.message().contains(message), qPrintable(e.message()));
        }
        // prepare writes nothing either way: only the stored record is there.
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TClient")).toInt(), 1);
    }

    void existingCodes()
    {
        // X002 is already stored under another name.
        Db::exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName) values ('X002', '旧的接触器')"));
        const Sheet sheet = sheetOf(goodsXlsx());
        const SheetImport::Plan plan = SheetImport::prepare(4, goodsMapping(), sheet);
        QCOMPARE(plan.existing.size(), 1);
        // row is the sheet row counted from 1: X002 is the second good under the heading, so row
        // 3.
        QCOMPARE(plan.existing.first().row, 3);
        QCOMPARE(plan.existing.first().code, QStringLiteral("X002"));
        // Not skipped: refused, nothing written.
        QVERIFY_THROWS_EXCEPTION(DbError, SheetImport::run(plan, sheet, false));
        QCOMPARE(count(QStringLiteral("TGoods")), 1);
        // With skip the stored code is passed over, not overwritten: its old name stays, and X001
        // and X003 are added, for 1 + 2 = 3 rows.
        const SheetImport::Result r = SheetImport::run(plan, sheet, true);
        QCOMPARE(r.imported, 2);
        QCOMPARE(r.skipped, 1);
        QCOMPARE(Db::scalar(QStringLiteral("select GoodsName from TGoods where GoodsCode = 'X002'")).toString(), QStringLiteral("旧的接触器"));
        QCOMPARE(count(QStringLiteral("TGoods")), 3);
    }

    // Categories are known by group and code together.
    void categoriesByGroupAndCode()
    {
        // Grid 36 imports into DicType, which init does not clear.
        const QString file = path(QStringLiteral("types.csv"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Rows 商品/01, 商品/09 and 客户/09. The two 09 rows share a code but not a group, and both are
        // counted as new.
        f.write(QStringLiteral("类别组,类别编码,壳体类别\n商品,01,重复的电气元件\n商品,09,新类别\n客户,09,新客户类别\n").toUtf8());
        f.close();
        const int before = count(QStringLiteral("DicType"));
        const Sheet sheet = sheetOf(file);
        // The stored fields of grid 36 are passed unchanged, so their headings must match this
        // sheet's for the rows to import.
        const SheetImport::Plan plan = SheetImport::prepare(36, SheetImport::fields(36), sheet);
        QCOMPARE(plan.existing.size(), 1);
        // A stored category is reported as group and code joined by a slash.
        QCOMPARE(plan.existing.first().code, QStringLiteral("商品/01"));
        // With skip the stored pair is left alone and only the two new ones are added, so DicType
        // grows by exactly 2.
        QCOMPARE(SheetImport::run(plan, sheet, true).imported, 2);
        QCOMPARE(count(QStringLiteral("DicType")), before + 2);
        QCOMPARE(Db::scalar(QStringLiteral("select TypeName from DicType where TypeGroup = '客户' and TypeCode = '09'")).toString(), QStringLiteral("新客户类别"));
    }

    // A code added by another workstation after the plan was made is found inside the import.
    void codeStoredAfterThePlan()
    {
        const Sheet sheet = sheetOf(goodsXlsx());
        const SheetImport::Plan plan = SheetImport::prepare(4, goodsMapping(), sheet);
        QVERIFY(plan.existing.isEmpty());
        // Inserted between prepare and run. The plan does not know this code, so run itself has to
        // find it while writing.
        Db::exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName) values ('X003', '别人刚加的')"));
        try {
            SheetImport::run(plan, sheet, false);
            QFAIL("imported");
        } catch (const DbError &e) {
            // X003 is the third good, sheet row 4.
            QVERIFY2(e.message().contains(QStringLiteral("第4行")) && e.message().contains(QStringLiteral("X003")), qPrintable(e.message()));
        }
        // Only the hand-inserted row remains; nothing from the sheet is kept, X001 and X002
        // included.
        QCOMPARE(count(QStringLiteral("TGoods")), 1);
    }

    void codeRefusals_data()
    {
        // row2 and row3 land on sheet rows 2 and 3, under the headings 商品编号 and 商品名称.
        QTest::addColumn<QVariantList>("row2");
        QTest::addColumn<QVariantList>("row3");
        QTest::addColumn<QString>("message");
        // An empty code is refused, and the message names the sheet, row, column, column letter
        // and heading.
        QTest::newRow("empty code") << QVariantList{QStringLiteral("C1"), QStringLiteral("甲")} << QVariantList{QString(), QStringLiteral("乙")}
                                    << "工作表“商品”第3行第1列（A列，商品编号）为空";
        // " C1" with a leading space counts as the same code as "C1", so codes are compared after
        // trimming.
        QTest::newRow("code twice") << QVariantList{QStringLiteral("C1"), QStringLiteral("甲")} << QVariantList{QStringLiteral(" C1"), QStringLiteral("乙")}
                                    << "第3行与第2行的商品编号都是“C1”";
    }
    void codeRefusals()
    {
        QFETCH(QVariantList, row2);
        QFETCH(QVariantList, row3);
        QFETCH(QString, message);
        const QString file = path(QStringLiteral("codes.xlsx"));
        {
            XlsxFixture x(file);
            x.addSheet(QStringLiteral("商品"));
            x.addRow({QStringLiteral("商品编号"), QStringLiteral("商品名称")});
            x.addRow(row2);
            x.addRow(row3);
            QVERIFY(x.close());
        }
        try {
            // Both refusals come from prepare, before run is ever called.
            SheetImport::prepare(4, goodsMapping(), sheetOf(file));
            QFAIL("prepared");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }

    // Two columns with the chosen heading both feed the field: the first that is not empty wins.
    void sameHeadingTwice()
    {
        const QString file = path(QStringLiteral("twice.csv"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // D1 has only the second name cell filled, D2 both, and D3 only the first.
        f.write(QStringLiteral("商品编号,商品名称,商品名称\nD1,,后一列\nD2,前一列,后一列\nD3,前一列,\n").toUtf8());
        f.close();
        // A doubled heading is not refused: all three rows import, taking the first non-empty cell
        // as their name.
        QCOMPARE(import(4, goodsMapping(), sheetOf(file)).imported, 3);
        QCOMPARE(Db::scalar(QStringLiteral("select GoodsName from TGoods where GoodsCode = 'D1'")).toString(), QStringLiteral("后一列"));
        QCOMPARE(Db::scalar(QStringLiteral("select GoodsName from TGoods where GoodsCode = 'D2'")).toString(), QStringLiteral("前一列"));
        QCOMPARE(Db::scalar(QStringLiteral("select GoodsName from TGoods where GoodsCode = 'D3'")).toString(), QStringLiteral("前一列"));
    }

    void mappingRefusals()
    {
        const Sheet sheet = sheetOf(goodsXlsx());
        // Each mapped field now names a heading the sheet lacks, and unmapped fields stay empty,
        // so no field matches any column.
        QList<SheetImport::Field> none = goodsMapping();
        for (SheetImport::Field &f : none)
            f.xlsField = f.xlsField.isEmpty() ? QString() : QStringLiteral("没有这一列");
        try {
            SheetImport::prepare(4, none, sheet);
            QFAIL("prepared");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("没有一个程序字段")), qPrintable(e.message()));
        }
        // A field that names no column of the table is refused, not written somewhere else.
        QList<SheetImport::Field> odd = goodsMapping();
        // A field whose name holds SQL text rather than a column of TGoods; prepare must throw
        // instead of writing it anywhere.
        odd << SheetImport::Field{0, QStringLiteral("GoodsCode; drop table TGoods"), QStringLiteral("怪字段"), QStringLiteral("商品名称")};
        QVERIFY_THROWS_EXCEPTION(DbError, SheetImport::prepare(4, odd, sheet));
        // TGoods was emptied by init and stays empty.
        QCOMPARE(count(QStringLiteral("TGoods")), 0);
    }

    void cancelWritesNothing()
    {
        const Sheet sheet = sheetOf(goodsXlsx());
        const SheetImport::Plan plan = SheetImport::prepare(4, goodsMapping(), sheet);
        // calls counts progress reports, and told keeps the last total passed.
        int calls = 0;
        int told = 0;
        // The callback returns whether to go on. It answers true while done < total, so the import
        // runs to its final report and is cancelled there; run then throws SheetImport::Cancelled.
        QVERIFY_THROWS_EXCEPTION(SheetImport::Cancelled, SheetImport::run(plan, sheet, false, [&](int done, int total) {
            ++calls;
            told = total;
            return done < total;
        }));
        // At least two reports means progress is reported during the rows and not only at the end.
        QVERIFY(calls >= 2);
        QCOMPARE(told, 3);
        // Even a cancel at the last report leaves the table empty, so every row already written is
        // undone.
        QCOMPARE(count(QStringLiteral("TGoods")), 0);
    }

    // The stored mapping: every row of the layout but the table's own key, written back.
    void storedMapping()
    {
        QList<SheetImport::Field> fields = SheetImport::fields(4);
        // Grid 4 has more than 20 layout rows besides its key.
        QVERIFY(fields.size() > 20);
        for (const SheetImport::Field &f : fields)
            QVERIFY(f.fieldName != QLatin1String("GoodsID"));
        QCOMPARE(fields.first().fieldName, QStringLiteral("GoodsCode"));
        // Hidden layout rows (Show = 0) exist and are still offered: the next check counts every
        // row of grid 4 except the key.
        const int hidden = Db::scalar(QStringLiteral("select count(*) from DicGrids where GridID = 4 and Show = 0 and FieldName <> 'GoodsID'")).toInt();
        QVERIFY(hidden > 0);
        QCOMPARE(fields.size(), Db::scalar(QStringLiteral("select count(*) from DicGrids where GridID = 4")).toInt() - 1);
        // A heading set and stored comes back when fields(4) reloads the layout.
        fields[1].xlsField = QStringLiteral("品名");
        SheetImport::storeMapping(fields);
        QCOMPARE(SheetImport::fields(4).at(1).xlsField, QStringLiteral("品名"));
        // After the heading is cleared and stored again, withCaptionHeadings yields the field's
        // caption as its heading.
        fields[1].xlsField = QString();
        SheetImport::storeMapping(fields);
        QCOMPARE(SheetImport::withCaptionHeadings(SheetImport::fields(4)).at(1).xlsField, fields.at(1).caption);
    }

    // Dates and numbers of labels: date cells land as dates, a bad date is named.
    void labelsWithDates()
    {
        const QString file = path(QStringLiteral("labels.xlsx"));
        {
            XlsxFixture x(file);
            x.addSheet(QStringLiteral("标签"));
            // These headings match the label fields' captions, which withCaptionHeadings uses as
            // headings.
            x.addRow({QStringLiteral("文本01"), QStringLiteral("日期01"), QStringLiteral("数值01")});
            // A real date cell, and a number given as grouped text.
            x.addRow({QStringLiteral("甲"), QDate(2024, 3, 8), QStringLiteral("1,234.5")});
            // A Chinese date as text, and a plain integer cell.
            x.addRow({QStringLiteral("乙"), QStringLiteral("2024年3月9日"), 7});
            // Empty cells must be stored as nulls, not zero or an empty date.
            x.addRow({QStringLiteral("丙"), QString(), QString()});
            QVERIFY(x.close());
        }
        // Grid 25 imports into TLabel; every field's heading is its caption.
        QList<SheetImport::Field> fields = SheetImport::withCaptionHeadings(SheetImport::fields(25));
        QCOMPARE(import(25, fields, sheetOf(file)).imported, 3);
        auto label = [](const char *text) {
            // Rows are found by their text through a bound parameter.
            return Db::firstRow(QStringLiteral("select LbDate01, LbNumber01 from TLabel where LbText01 = ?"), {QString::fromUtf8(text)});
        };
        QCOMPARE(Db::toDate(Db::value(label("甲"), QStringLiteral("LbDate01"))), QDate(2024, 3, 8));
        QCOMPARE(Db::value(label("甲"), QStringLiteral("LbNumber01")).toDouble(), 1234.5);
        QCOMPARE(Db::toDate(Db::value(label("乙"), QStringLiteral("LbDate01"))), QDate(2024, 3, 9));
        QCOMPARE(Db::value(label("乙"), QStringLiteral("LbNumber01")).toDouble(), 7.0);
        QVERIFY(Db::value(label("丙"), QStringLiteral("LbDate01")).isNull());
        QVERIFY(Db::value(label("丙"), QStringLiteral("LbNumber01")).isNull());

        Db::exec(QStringLiteral("delete from TLabel"));
        const QString bad = path(QStringLiteral("labels-bad.csv"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 2024-02-28 converts, but February has no 30th, so the second data row is refused.
        f.write(QStringLiteral("文本01,日期01\n甲,2024-02-28\n乙,2024-02-30\n").toUtf8());
        f.close();
        try {
            import(25, fields, sheetOf(bad));
            QFAIL("imported");
        } catch (const DbError &e) {
            // The message counts the bad cell as sheet row 3, column 2, letter B, with its heading
            // and content.
            QVERIFY2(e.message().contains(QStringLiteral("第3行第2列（B列，日期01）的内容“2024-02-30”不是有效的日期")), qPrintable(e.message()));
        }
        // The good row 甲 was undone along with the bad one.
        QCOMPARE(count(QStringLiteral("TLabel")), 0);
    }

    void convert_data()
    {
        using K = SchemaColumns::Kind;
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("number") << "12.5" << int(K::Real) << true << QVariant(12.5);
        // Commas are taken as thousands separators only in groups of three digits; "1,23" has a
        // two-digit group and is refused.
        QTest::newRow("grouped number") << "1,234,567.25" << int(K::Real) << true << QVariant(1234567.25);
        QTest::newRow("badly grouped") << "1,23" << int(K::Real) << false << QVariant();
        QTest::newRow("words") << "十二" << int(K::Real) << false << QVariant();
        // Blank text fits and yields a null value; convert only compares whether the value is
        // null.
        QTest::newRow("empty number") << " " << int(K::Real) << true << QVariant(QMetaType(QMetaType::Double));
        QTest::newRow("whole number") << "7" << int(K::Int) << true << QVariant(qlonglong(7));
        // A whole-number column refuses a fraction instead of rounding it.
        QTest::newRow("fraction for a whole number") << "3.5" << int(K::Int) << false << QVariant();
        QTest::newRow("date") << "2024-01-05" << int(K::Date) << true << QVariant(QDate(2024, 1, 5));
        QTest::newRow("date with slashes") << "2024/1/5" << int(K::Date) << true << QVariant(QDate(2024, 1, 5));
        QTest::newRow("Chinese date") << "2024年1月5日" << int(K::Date) << true << QVariant(QDate(2024, 1, 5));
        // A date with a time, going into a date column, keeps only the date.
        QTest::newRow("date and time into a date") << "2024-01-05 08:30:00" << int(K::Date) << true << QVariant(QDate(2024, 1, 5));
        // 2023 is not a leap year, so February 29 is no day.
        QTest::newRow("no such day") << "2023-02-29" << int(K::Date) << false << QVariant();
        // A bare number is not read as a spreadsheet serial date.
        QTest::newRow("serial number is no date") << "45306" << int(K::Date) << false << QVariant();
        QTest::newRow("date-time") << "2024-01-05 08:30" << int(K::DateTime) << true << QVariant(QDateTime(QDate(2024, 1, 5), QTime(8, 30)));
        QTest::newRow("yes") << "是" << int(K::Bool) << true << QVariant(true);
        QTest::newRow("no") << "FALSE" << int(K::Bool) << true << QVariant(false);
        QTest::newRow("neither") << "也许" << int(K::Bool) << false << QVariant();
        // Text is trimmed at both ends; the quote and semicolon inside are kept as they are.
        QTest::newRow("text kept") << "  O'Neil; drop table TGoods  " << int(K::Text) << true << QVariant(QStringLiteral("O'Neil; drop table TGoods"));
    }
    void convert()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(bool, fits);
        QFETCH(QVariant, value);
        QVariant v;
        QString why;
        // convert returns whether the text fits the kind, writes the value to v and, on refusal, a
        // reason to why.
        QCOMPARE(SheetImport::convert(text, SchemaColumns::Kind(kind), &v, &why), fits);
        // On refusal only a non-empty reason is required; v is not checked.
        if (!fits) {
            QVERIFY(!why.isEmpty());
            return;
        }
        // Null-ness is compared first, and the values only when a non-null one is expected.
        QCOMPARE(v.isNull(), value.isNull());
        if (!value.isNull())
            QCOMPARE(v, value);
    }
};

// Runs the suite without a GUI application object.
QTEST_GUILESS_MAIN(TestSheetImport)
#include "tst_sheetimport.moc"
