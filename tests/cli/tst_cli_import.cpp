// vantorctl import on a link of a home, on both engines: the stored mapping,
// captions for fields without one, the sheet chosen by name, the count
// printed; any failure exits non-zero with nothing written; several imports
// at once each land whole, and the same codes twice at once land once.

#include "CliRun.h"
#include "support/TestDb.h"
#include "support/XlsxFixture.h"
#include "core/AppHome.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

// Qt calls init() before each test function, so every slot starts with no goods and with the same
// column mapping.
class TestCliImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void storedMappingAndCaptions();
    void chosenSheet();
    void failuresWriteNothing_data();
    void failuresWriteNothing();
    void existingCodesSkippedOnRequest();
    void severalImportsAtOnce();
    void sameCodesTwiceAtOnce();

private:
    QVariant scalar(const QString &sql) { return lookScalar(m_target, sql); }
    // The handle goes out of scope in the inner block before the connection is closed by name, so
    // no open handle remains while the command line works.
    void exec(const QString &sql)
    {
        {
            QSqlDatabase d = Db::open(m_target, QStringLiteral("look"));
            Db::exec(d, sql);
        }
        Db::close(QStringLiteral("look"));
    }
    int goods() { return scalar(QStringLiteral("select count(*) from TGoods")).toInt(); }
    QStringList args(const QString &file, const QStringList &more = {}) const
    {
        return QStringList{QStringLiteral("import"), QStringLiteral("--home"), m_home, QStringLiteral("--link"), QStringLiteral("7"),
                           QStringLiteral("--operator"), QStringLiteral("Admin"), QStringLiteral("--grid-id"), QStringLiteral("4"), QStringLiteral("--file"), file} + more;
    }
    Run run(const QString &file, const QStringList &more = {}) { return finish(start(args(file, more))); }
    // Goods `first`..`first + n - 1` ("G00001", ...), headed by the captions of the goods layout.
    QString goodsBook(const QString &name, int first, int n, const QVariant &badPrice = QVariant(), int badRow = -1)
    {
        // Every workbook goes to the temporary folder under its own name; a name used again
        // overwrites the file.
        const QString file = TestDb::tempPath() + QLatin1Char('/') + name;
        XlsxFixture x(file);
        x.addSheet(QStringLiteral("商品"));
        x.addRow({QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("规格"), QStringLiteral("最低报价")});
        for (int i = 0; i < n; ++i) {
            // Goods are numbered from `first`. For example, k = 12 gives G00012, 商品12号, 型12 and a
            // price of 6.
            const int k = first + i;
            x.addRow({QStringLiteral("G%1").arg(k, 5, 10, QLatin1Char('0')), QStringLiteral("商品%1号").arg(k), QStringLiteral("型%1").arg(k),
                      i == badRow ? badPrice : QVariant(k * 0.5)});
        }
        x.addSheet(QStringLiteral("其他"));
        // The second sheet has the same headings in another order and one good, which tests that
        // columns are found by heading.
        x.addRow({QStringLiteral("最低报价"), QStringLiteral("商品编号"), QStringLiteral("商品名称")});
        x.addRow({7.25, QStringLiteral("H001"), QStringLiteral("熔断器")});
        // qFatal ends the run, since no check is meaningful without the workbook.
        if (!x.close())
            qFatal("workbook not written");
        return file;
    }
    QString m_home;
    DbTarget m_target;
};

void TestCliImport::initTestCase()
{
    VANTOR_DB_INIT();
    TestDb::homeLinkedToTestDatabase(QStringLiteral("7"));
    m_home = AppHome::current();
    // Closed as in the other command-line tests, so that only the command line has the database
    // open while it works.
    Db::closeShared();
    m_target = LinksStore::targetFor(*LinksStore::link(QStringLiteral("7")), m_home);
    LinksStore::closeDb();
}

void TestCliImport::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestCliImport::init()
{
    exec(QStringLiteral("delete from TGoods"));
    // Goods spec is kept under another heading; the name has none stored.
    exec(QStringLiteral("update DicGrids set XLSField = Caption where GridID = 4"));
    exec(QStringLiteral("update DicGrids set XLSField = '规格' where GridID = 4 and FieldName = 'GoodsSpec'"));
    exec(QStringLiteral("update DicGrids set XLSField = '' where GridID = 4 and FieldName = 'GoodsName'"));
}

void TestCliImport::storedMappingAndCaptions()
{
    // Three goods, G00001 to G00003, priced 0.5, 1.0 and 1.5; the name is expected to arrive even
    // though its stored heading is empty.
    const Run r = run(goodsBook(QStringLiteral("three.xlsx"), 1, 3));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.out.startsWith(QStringLiteral("导入数据：3条")), qPrintable(r.out));
    // Headings of the layout the sheet lacks are said, not passed over in silence.
    QVERIFY2(r.err.contains(QStringLiteral("商品属性")), qPrintable(r.err));
    QCOMPARE(goods(), 3);
    QCOMPARE(scalar(QStringLiteral("select GoodsName from TGoods where GoodsCode = 'G00002'")).toString(), QStringLiteral("商品2号"));
    QCOMPARE(scalar(QStringLiteral("select GoodsSpec from TGoods where GoodsCode = 'G00002'")).toString(), QStringLiteral("型2"));
    // 3 × 0.5 gives the price 1.5 of G00003.
    QCOMPARE(scalar(QStringLiteral("select GoodsQLPrice from TGoods where GoodsCode = 'G00003'")).toDouble(), 1.5);
}

void TestCliImport::chosenSheet()
{
    // Only the sheet 其他 is read, so its single good H001 is the only row, whatever the other sheet
    // holds.
    const Run r = run(goodsBook(QStringLiteral("sheets.xlsx"), 1, 3), {QStringLiteral("--sheet"), QStringLiteral("其他")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(goods(), 1);
    QCOMPARE(scalar(QStringLiteral("select GoodsQLPrice from TGoods where GoodsCode = 'H001'")).toDouble(), 7.25);
    QCOMPARE(scalar(QStringLiteral("select GoodsName from TGoods where GoodsCode = 'H001'")).toString(), QStringLiteral("熔断器"));
}

void TestCliImport::failuresWriteNothing_data()
{
    QTest::addColumn<QStringList>("more");
    QTest::addColumn<int>("badRow");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("text in a price") << QStringList{} << 1 << 1 << "工作表“商品”第3行第4列（D列，最低报价）的内容“面议”不是有效的数字";
    // The message lists the sheets that do exist, in workbook order.
    QTest::newRow("no such sheet") << QStringList{QStringLiteral("--sheet"), QStringLiteral("明细")} << -1 << 1 << "文件中没有名为“明细”的工作表（有：商品、其他）";
    // A value that is not a number is a usage error and exits with 2.
    QTest::newRow("no grid id") << QStringList{QStringLiteral("--grid-id"), QStringLiteral("x")} << -1 << 2 << "--grid-id 的值“x”无效";
    QTest::newRow("layout without table") << QStringList{QStringLiteral("--grid-id"), QStringLiteral("9999")} << -1 << 1 << "网格定义 9999 不能导入数据";
}

void TestCliImport::failuresWriteNothing()
{
    QFETCH(QStringList, more);
    QFETCH(int, badRow);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // An existing good makes the final count of 1 show that nothing was added and nothing was
    // removed.
    exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName) values ('A1', '已有')"));
    const QString file = goodsBook(QStringLiteral("bad.xlsx"), 1, 3, QStringLiteral("面议"), badRow);
    QStringList a = args(file);
    // For grid-id rows the "4" after --grid-id is replaced, not followed by a second --grid-id; it
    // is the only element equal to "4".
    if (!more.isEmpty() && more.first() == QLatin1String("--grid-id"))
        a.replace(a.indexOf(QStringLiteral("4")), more.at(1));
    else
        a << more;
    const Run r = finish(start(a));
    QCOMPARE(r.code, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // A failure prints nothing to standard output, so no count can be mistaken for success.
    QVERIFY(r.out.isEmpty());
    QCOMPARE(goods(), 1);
}

void TestCliImport::existingCodesSkippedOnRequest()
{
    exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName) values ('G00002', '旧的')"));
    const QString file = goodsBook(QStringLiteral("existing.xlsx"), 1, 3);
    // Without the option the clash refuses the whole import: the message names sheet row 3, where
    // G00002 stands, and suggests --skip-existing; the count of 1 shows that G00001 and G00003
    // were not written either.
    Run r = run(file);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("第3行 G00002")) && r.err.contains(QStringLiteral("--skip-existing")), qPrintable(r.err));
    QCOMPARE(goods(), 1);
    r = run(file, {QStringLiteral("--skip-existing")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.out.startsWith(QStringLiteral("导入数据：2条，跳过编号已存在的数据：1条")), qPrintable(r.out));
    // A skipped code keeps the stored name rather than the workbook's.
    QCOMPARE(scalar(QStringLiteral("select GoodsName from TGoods where GoodsCode = 'G00002'")).toString(), QStringLiteral("旧的"));
    QCOMPARE(goods(), 3);
}

// Four workstations importing their own goods at the same moment: every import lands whole.
void TestCliImport::severalImportsAtOnce()
{
    QList<QProcess *> running;
    for (int i = 0; i < 4; ++i)
        running << start(args(goodsBook(QStringLiteral("part%1.xlsx").arg(i), 1 + i * 1000, 700)));
    for (QProcess *p : running) {
        const Run r = finish(p);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.startsWith(QStringLiteral("导入数据：700条")), qPrintable(r.out));
    }
    // 2800 rows with 2800 distinct codes means every import landed whole and no row was doubled.
    QCOMPARE(goods(), 2800);
    QCOMPARE(scalar(QStringLiteral("select count(distinct GoodsCode) from TGoods")).toInt(), 2800);
}

// The same workbook twice at once: one import lands, the other is refused whole.
void TestCliImport::sameCodesTwiceAtOnce()
{
    const QString file = goodsBook(QStringLiteral("twice.xlsx"), 1, 1500);
    QProcess *a = start(args(file));
    QProcess *b = start(args(file));
    const Run ra = finish(a);
    const Run rb = finish(b);
    // Exactly one run succeeds, and the next line requires the other to exit with 1.
    QCOMPARE(int(ra.code == 0) + int(rb.code == 0), 1);
    QCOMPARE(ra.code == 0 ? rb.code : ra.code, 1);
    // 1500 rows means the refused run added nothing and the other landed whole.
    QCOMPARE(goods(), 1500);
}

QTEST_MAIN(TestCliImport)
#include "tst_cli_import.moc"
