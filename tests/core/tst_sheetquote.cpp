// What an import says about a cell quotes at most its first 50 characters:
// a stray megabyte in one cell does not become a megabyte of message.

#include "support/TestDb.h"
#include "core/SheetImport.h"
#include "core/SheetReader.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TestSheetQuote : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { VANTOR_DB_INIT(); }
    void cleanupTestCase() { TestDb::tearDown(); }
    void longCellsAreQuotedShort_data();
    void longCellsAreQuotedShort();
};

void TestSheetQuote::longCellsAreQuotedShort_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("secondCode");
    const QString longText = QStringLiteral("价").repeated(50) + QStringLiteral("尾").repeated(5000);
    QTest::newRow("text in a number column") << longText << QStringLiteral("B2");
    QTest::newRow("a code given twice") << QStringLiteral("1") << QStringLiteral("A1");
}

void TestSheetQuote::longCellsAreQuotedShort()
{
    QFETCH(QString, price);
    QFETCH(QString, secondCode);
    const QString code = QStringLiteral("A1") + QStringLiteral("号").repeated(48) + QStringLiteral("尾").repeated(5000);
    const QString file = QDir(TestDb::tempPath()).filePath(QStringLiteral("long.csv"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("商品编号,商品名称,最低报价\n%1,甲,%2\n%3,乙,1\n")
                    .arg(code, price, secondCode == QLatin1String("A1") ? code : secondCode)
                    .toUtf8());
    }
    QList<SheetImport::Field> fields = SheetImport::withCaptionHeadings(SheetImport::fields(4));
    const Sheet sheet = SheetReader::open(file)->read(0);
    try {
        SheetImport::run(SheetImport::prepare(4, fields, sheet), sheet, false);
        QFAIL("the import was not refused");
    } catch (const DbError &e) {
        QVERIFY2(e.message().size() < 300, qPrintable(e.message().left(400)));
        QVERIFY2(!e.message().contains(QStringLiteral("尾")), qPrintable(e.message().left(400)));
        QVERIFY2(e.message().contains(QStringLiteral("……")), qPrintable(e.message()));
    }
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TGoods")).toInt(), 0);
}

QTEST_MAIN(TestSheetQuote)
#include "tst_sheetquote.moc"
