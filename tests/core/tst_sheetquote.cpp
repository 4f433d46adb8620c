// What an import says about a cell quotes at most its first 50 characters:
// a stray megabyte in one cell does not become a megabyte of message.

#include "support/TestDb.h"
#include "core/SheetImport.h"
#include "core/SheetReader.h"
#include "support/XlsxFixture.h"

#include <QProcess>

#include <QDir>
#include <QFile>
#include <QtTest>

// Both tests share one database: initTestCase runs VANTOR_DB_INIT once before them and
// cleanupTestCase calls TestDb::tearDown after them.
class TestSheetQuote : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { VANTOR_DB_INIT(); }
    void cleanupTestCase() { TestDb::tearDown(); }
    void longCellsAreQuotedShort_data();
    void longCellsAreQuotedShort();
    void malformedReferenceIsDamage();
};

// Each row makes the import fail in a different way. The first puts a 5050-character text in the
// price column. The second keeps the price valid but repeats the long code on the second row.
void TestSheetQuote::longCellsAreQuotedShort_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("secondCode");
    // The first 50 characters are all 价, so a quote cut at 50 characters holds no 尾, and any 尾 in
    // the message means more was quoted.
    const QString longText = QStringLiteral("价").repeated(50) + QStringLiteral("尾").repeated(5000);
    QTest::newRow("text in a number column") << longText << QStringLiteral("B2");
    QTest::newRow("a code given twice") << QStringLiteral("1") << QStringLiteral("A1");
}

void TestSheetQuote::longCellsAreQuotedShort()
{
    QFETCH(QString, price);
    QFETCH(QString, secondCode);
    // "A1" plus 48 号 makes exactly 50 characters before the 尾 tail, so the code is cut at the same
    // boundary as the price.
    const QString code = QStringLiteral("A1") + QStringLiteral("号").repeated(48) + QStringLiteral("尾").repeated(5000);
    const QString file = QDir(TestDb::tempPath()).filePath(QStringLiteral("long.csv"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // When secondCode is "A1", the second row gets the same long code as the first, which
        // makes the duplicate. Otherwise its code is the short "B2".
        f.write(QStringLiteral("商品编号,商品名称,最低报价\n%1,甲,%2\n%3,乙,1\n")
                    .arg(code, price, secondCode == QLatin1String("A1") ? code : secondCode)
                    .toUtf8());
    }
    QList<SheetImport::Field> fields = SheetImport::withCaptionHeadings(SheetImport::fields(4));
    const Sheet sheet = SheetReader::open(file)->read(0);
    // The import has to throw DbError. Reaching QFAIL means the file was accepted.
    try {
        SheetImport::run(SheetImport::prepare(4, fields, sheet), sheet, false);
        QFAIL("the import was not refused");
    } catch (const DbError &e) {
        // A quote of the whole cell would run past 5000 characters, so a message under 300 shows
        // that it was cut.
        QVERIFY2(e.message().size() < 300, qPrintable(e.message().left(400)));
        QVERIFY2(!e.message().contains(QStringLiteral("尾")), qPrintable(e.message().left(400)));
        QVERIFY2(e.message().contains(QStringLiteral("……")), qPrintable(e.message()));
    }
    // No goods are written even in the duplicate row, whose first line is valid on its own, so a
    // refusal leaves nothing half-imported.
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TGoods")).toInt(), 0);
}

// A cell reference of five letters is no column of any sheet: the workbook is
// damaged, and its cell is not read into column A.
void TestSheetQuote::malformedReferenceIsDamage()
{
    const QString file = QDir(TestDb::tempPath()).filePath(QStringLiteral("refs.xlsx"));
    {
        XlsxFixture x(file);
        x.addSheet(QStringLiteral("商品"));
        x.addRow({QStringLiteral("商品编号"), QStringLiteral("商品名称")});
        x.addRow({QStringLiteral("G1"), QStringLiteral("螺丝")});
        QVERIFY(x.close());
    }
    // Before spoiling the file, row 1, column 0 (cell A2) reads "G1", so the later failure comes
    // from the reference alone.
    QCOMPARE(SheetReader::open(file)->read(0).cell(1, 0), QStringLiteral("G1"));
    // The same workbook with the reference of cell A2 spoilt.
    const QString spoilt = QDir(TestDb::tempPath()).filePath(QStringLiteral("refs-spoilt.xlsx"));
    // The script copies the zip entry by entry and rewrites only A2's reference in sheet1.xml. Its
    // assert fails if that reference is missing, so the test cannot pass on an unchanged file.
    const QString script = QStringLiteral(
        "import sys, zipfile\n"
        "src, dst = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
        "for i in src.infolist():\n"
        "    data = src.read(i.filename)\n"
        "    if i.filename == 'xl/worksheets/sheet1.xml':\n"
        "        assert b'r=\"A2\"' in data\n"
        "        data = data.replace(b'r=\"A2\"', b'r=\"AAAAA2\"')\n"
        "    dst.writestr(i, data)\n"
        "dst.close()\n");
    QProcess py;
    py.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, file, spoilt});
    QVERIFY(py.waitForFinished(30000));
    // A non-zero exit, for example from the script's assert, shows its stderr as the failure text.
    QVERIFY2(py.exitCode() == 0, py.readAllStandardError().constData());
    try {
        // Reading has to throw. If it does not, the failure shows what A2 was read as.
        const Sheet s = SheetReader::open(spoilt)->read(0);
        QFAIL(qPrintable(QStringLiteral("read, with A2 = “%1”").arg(s.cell(1, 0))));
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("已经损坏")), qPrintable(e.message()));
    }
}

QTEST_MAIN(TestSheetQuote)
#include "tst_sheetquote.moc"
