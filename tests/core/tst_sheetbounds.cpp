// The import's memory does not follow what a file claims: a sheet whose only
// far cell sits in the last column, or a CSV of nothing but commas, is read
// in what its mapped cells need, and imports what is mapped. A cell longer
// than its column holds is refused like a cell that is no number, naming
// where it is, and nothing is stored. A sheet too large to hold is read
// again from its file, with the same result.

#include "core/SheetImport.h"
#include "core/SheetReader.h"
#include "support/MemoryCeiling.h"
#include "support/TestDb.h"
#include "support/XlsxFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

namespace {
int goodsCount()
{
    return Db::scalar(QStringLiteral("select count(*) from TGoods")).toInt();
}

// Goods fields mapped by their captions (what vantorctl offers).
QList<SheetImport::Field> byCaptions()
{
    return SheetImport::withCaptionHeadings(SheetImport::fields(4));
}

SheetImport::Result importFile(const QString &file)
{
    const Sheet sheet = SheetReader::open(file)->read(0);
    return SheetImport::run(SheetImport::prepare(4, byCaptions(), sheet), sheet, false);
}
}

class TestSheetBounds : public QObject {
    Q_OBJECT
    QString m_dir;
    QString path(const QString &name) const { return m_dir + QLatin1Char('/') + name; }

    // Code and name in A and B, and on every row one more text in the last
    // column a worksheet has (XFD).
    QString wideSparseXlsx(int rows)
    {
        const QString file = path(QStringLiteral("wide-%1.xlsx").arg(rows));
        XlsxFixture x(file);
        x.addSheet(QStringLiteral("商品"));
        QVariantList heading(SheetReader::MaxColumns);
        heading[0] = QStringLiteral("商品编号");
        heading[1] = QStringLiteral("商品名称");
        heading[SheetReader::MaxColumns - 1] = QStringLiteral("远处的列");
        x.addRow(heading);
        for (int i = 1; i <= rows; ++i) {
            QVariantList row(SheetReader::MaxColumns);
            row[0] = QStringLiteral("W%1").arg(i, 5, 10, QLatin1Char('0'));
            row[1] = QStringLiteral("宽表商品%1").arg(i);
            row[SheetReader::MaxColumns - 1] = QStringLiteral("xfd");
            x.addRow(row);
        }
        if (!x.close())
            qFatal("wide workbook not written");
        return file;
    }
    // Code and name, then a long run of empty fields on every line.
    QString commaCsv(int rows, int commas)
    {
        const QString file = path(QStringLiteral("commas.csv"));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("csv not written");
        const QByteArray tail(commas, ',');
        f.write(QStringLiteral("商品编号,商品名称").toUtf8() + tail + "\n");
        for (int i = 1; i <= rows; ++i)
            f.write(QStringLiteral("C%1,逗号商品%1").arg(i).toUtf8() + tail + "\n");
        return file;
    }

private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        m_dir = TestDb::tempPath() + QStringLiteral("/bounds");
        QDir().mkpath(m_dir);
    }
    void cleanupTestCase() { TestDb::tearDown(); }
    void init()
    {
        Sheet::setHeldBytes(128LL * 1024 * 1024);
        Db::exec(QStringLiteral("delete from TGoods"));
    }

    // Held in memory or read again from the file, the same rows land.
    void hostileShapes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("held");
        for (const bool held : {true, false}) {
            const char *how = held ? "held" : "read again";
            QTest::addRow("xlsx, a cell in XFD on every row, %s", how) << "xlsx" << held;
            QTest::addRow("csv of commas, %s", how) << "csv" << held;
        }
    }
    void hostileShapes()
    {
        QFETCH(QString, kind);
        QFETCH(bool, held);
        const int rows = kind == QLatin1String("xlsx") ? 2000 : 20;
        const QString file = kind == QLatin1String("xlsx") ? wideSparseXlsx(rows) : commaCsv(rows, 400000);
        if (!held)
            Sheet::setHeldBytes(1024);
        SheetImport::Result result;
        {
            // Before rows kept only their texts, these took hundreds of
            // megabytes (a string for every empty cell up to the last one).
            MemoryCeiling ceiling(96L * 1024 * 1024);
            QVERIFY(ceiling.active());
            const Sheet sheet = SheetReader::open(file)->read(0);
            QCOMPARE(sheet.isHeld(), held);
            QCOMPARE(sheet.rowCount(), rows + 1);
            QCOMPARE(sheet.headings().at(1), QStringLiteral("商品名称"));
            const SheetImport::Plan plan = SheetImport::prepare(4, byCaptions(), sheet);
            QCOMPARE(plan.dataRows, rows);
            QCOMPARE(plan.columns.size(), 2);
            result = SheetImport::run(plan, sheet, false);
        }
        QCOMPARE(result.imported, rows);
        QCOMPARE(goodsCount(), rows);
        const QString code = kind == QLatin1String("xlsx") ? QStringLiteral("W%1").arg(rows, 5, 10, QLatin1Char('0')) : QStringLiteral("C%1").arg(rows);
        const QString name = kind == QLatin1String("xlsx") ? QStringLiteral("宽表商品%1").arg(rows) : QStringLiteral("逗号商品%1").arg(rows);
        QCOMPARE(Db::scalar(QStringLiteral("select GoodsName from TGoods where GoodsCode = ?"), {code}).toString(), name);
        QVERIFY(Db::scalar(QStringLiteral("select GoodsSpec from TGoods where GoodsCode = ?"), {code}).isNull());
    }

    // A cell longer than its column holds is refused, naming where it is and
    // quoting its start only; nothing lands.
    void tooLongCell_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("why");
        QTest::newRow("text column, 256 characters") << "商品名称" << 256 << "B列，商品名称" << "超过了这一列能存放的 255 个字符";
        QTest::newRow("text column, a megabyte") << "商品规格" << (1 << 20) << "B列，商品规格" << "超过了这一列能存放的 255 个字符";
        QTest::newRow("memo column, past a cell") << "备注" << 40000 << "B列，备注" << "超过了这一列能存放的 32767 个字符";
        QTest::newRow("text column, 255 characters fit") << "商品名称" << 255 << "" << "";
    }
    void tooLongCell()
    {
        QFETCH(QString, heading);
        QFETCH(int, length);
        QFETCH(QString, column);
        QFETCH(QString, why);
        const QString file = path(QStringLiteral("long.csv"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("商品编号,%1\nL1,短\nL2,%2\n").arg(heading, QStringLiteral("长").repeated(length)).toUtf8());
        }
        if (why.isEmpty()) {
            QCOMPARE(importFile(file).imported, 2);
            QCOMPARE(goodsCount(), 2);
            return;
        }
        try {
            importFile(file);
            QFAIL("the long cell was imported");
        } catch (const DbError &e) {
            const QString m = e.message();
            QVERIFY2(m.contains(QStringLiteral("第3行第2列（%1）的内容“%2……”").arg(column, QStringLiteral("长").repeated(50))), qPrintable(m));
            QVERIFY2(m.endsWith(why + QStringLiteral("。")), qPrintable(m));
            QVERIFY2(m.size() < 200, qPrintable(m.left(300)));
        }
        QCOMPARE(goodsCount(), 0);
    }

    // A file changed between the choice and the import is refused, not
    // imported under a heading it no longer has.
    void changedFileRefused()
    {
        const QString file = commaCsv(3, 10);
        Sheet::setHeldBytes(16);
        const Sheet sheet = SheetReader::open(file)->read(0);
        QVERIFY(!sheet.isHeld());
        const SheetImport::Plan plan = SheetImport::prepare(4, byCaptions(), sheet);
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("商品名称,商品编号\n甲,C1\n").toUtf8());
        }
        try {
            SheetImport::run(plan, sheet, false);
            QFAIL("imported from a changed file");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("已经改变")), qPrintable(e.message()));
        }
        QCOMPARE(goodsCount(), 0);
    }

    // A CSV in the Chinese code page is decoded a piece at a time: characters
    // cut by the end of a piece come out whole.
    void gb18030AcrossPieces()
    {
        const QString file = path(QStringLiteral("gb18030-large.csv"));
        const QString script = QStringLiteral(
            "import sys\n"
            "rows = ['商品编号,商品名称'] + ['G%d,国标编码商品第%d号' % (i, i) for i in range(1, 100001)]\n"
            "open(sys.argv[1], 'wb').write(('\\r\\n'.join(rows) + '\\r\\n').encode('gb18030'))\n");
        QProcess py;
        py.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, file});
        QVERIFY(py.waitForFinished(60000));
        QVERIFY2(py.exitCode() == 0, py.readAllStandardError().constData());
        QVERIFY(QFileInfo(file).size() > 2 * 1024 * 1024);
        const Sheet sheet = SheetReader::open(file)->read(0);
        QCOMPARE(sheet.rowCount(), 100001);
        for (int i = 1; i <= 100000; ++i)
            if (sheet.cell(i, 1) != QStringLiteral("国标编码商品第%1号").arg(i))
                QFAIL(qPrintable(QStringLiteral("row %1: %2").arg(i).arg(sheet.cell(i, 1))));
        QCOMPARE(importFile(file).imported, 100000);
        QCOMPARE(Db::scalar(QStringLiteral("select GoodsName from TGoods where GoodsCode = 'G100000'")).toString(), QStringLiteral("国标编码商品第100000号"));
    }

    // A part read whole that unpacks to far more than any workbook's (the
    // styles padded to 100 MB, a few hundred kilobytes packed) is refused as
    // damage, without unpacking it.
    void swollenPartRefused()
    {
        const QString file = path(QStringLiteral("plain.xlsx"));
        {
            XlsxFixture x(file);
            x.addSheet(QStringLiteral("商品"));
            x.addRow({QStringLiteral("商品编号"), QStringLiteral("商品名称")});
            x.addRow({QStringLiteral("S1"), QStringLiteral("螺母")});
            QVERIFY(x.close());
        }
        QCOMPARE(SheetReader::open(file)->read(0).cell(1, 1), QStringLiteral("螺母"));
        const QString swollen = path(QStringLiteral("swollen.xlsx"));
        const QString script = QStringLiteral(
            "import sys, zipfile\n"
            "src, dst = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
            "for i in src.infolist():\n"
            "    data = src.read(i.filename)\n"
            "    if i.filename == 'xl/styles.xml':\n"
            "        data = data + b' ' * (100 * 1024 * 1024)\n"
            "    dst.writestr(i, data, zipfile.ZIP_DEFLATED)\n"
            "dst.close()\n");
        QProcess py;
        py.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, file, swollen});
        QVERIFY(py.waitForFinished(60000));
        QVERIFY2(py.exitCode() == 0, py.readAllStandardError().constData());
        MemoryCeiling ceiling(64L * 1024 * 1024);
        QVERIFY(ceiling.active());
        try {
            SheetReader::open(swollen)->read(0);
            QFAIL("read");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("已经损坏")), qPrintable(e.message()));
        }
    }

    // More rows than a worksheet has, or text past its last column: refused
    // while reading, with the reason.
    void beyondWorksheet_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("rows") << QByteArray("a\n").repeated(SheetReader::MaxRows + 1) << "超出了工作表的行数";
        QTest::newRow("columns") << QByteArray(",").repeated(SheetReader::MaxColumns) + "x\n" << "超出了工作表的列数";
    }
    void beyondWorksheet()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString file = path(QStringLiteral("beyond.csv"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        try {
            SheetReader::open(file)->read(0);
            QFAIL("read");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("beyond.csv")), qPrintable(e.message()));
        }
    }
};

QTEST_MAIN(TestSheetBounds)
#include "tst_sheetbounds.moc"
