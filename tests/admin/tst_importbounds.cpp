// 设置字段映射 over a sheet whose only far cell sits in the last column of
// every row: the window counts and imports the mapped columns within a small
// memory ceiling (it used to take the whole program down), and a cell longer
// than its column holds ends in the failure message with the reason, nothing
// stored.

#include "WidgetLookup.h"
#include "admin/AdminScreens.h"
#include "admin/ImportFrm.h"
#include "support/MemoryCeiling.h"
#include "support/TestDb.h"
#include "support/XlsxFixture.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
int goodsCount()
{
    return Db::scalar(QStringLiteral("select count(*) from TGoods")).toInt();
}
}

class TestImportBounds : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"));
        RegisterAdminScreens();
        // The mapping is set once here and not in init, since neither test changes it.
        Db::exec(QStringLiteral("update DicGrids set XLSField = Caption where GridID = 4"));
    }
    void init() { Db::exec(QStringLiteral("delete from TGoods")); }

    void wideSparseSheet()
    {
        const QString file = TestDb::tempPath() + QStringLiteral("/wide-window.xlsx");
        {
            XlsxFixture x(file);
            x.addSheet(QStringLiteral("商品"));
            // 2001 rows: the heading row plus 2000 data rows. Each row is 16384 cells wide, with
            // only columns A, B and the last one filled.
            for (int i = 0; i <= 2000; ++i) {
                QVariantList row(16384);
                row[0] = i ? QStringLiteral("V%1").arg(i) : QStringLiteral("商品编号");
                row[1] = i ? QStringLiteral("窗口商品%1").arg(i) : QStringLiteral("商品名称");
                // Index 16383 is column XFD, the last column of an xlsx sheet. It makes every row
                // span the full width.
                row[16383] = QStringLiteral("xfd");
                x.addRow(row);
            }
            QVERIFY(x.close());
        }
        TfrmImport w(4);
        QVERIFY(w.ready());
        Messages::Recorder rec(true);
        {
            // The 96 MiB ceiling covers choosing the workbook, counting and importing. It ends
            // with the block, so the checks after it run without the limit.
            MemoryCeiling ceiling(96L * 1024 * 1024);
            // If the limit could not be set, the test would prove nothing about memory, so it
            // fails here instead.
            QVERIFY(ceiling.active());
            FileDialogs::Recorder files;
            files.answer(file);
            QVERIFY(w.chooseWorkbook());
            QCOMPARE(child<QLabel>(&w, "lblCount")->text(), QStringLiteral("Excel中共有 2000 条数据。"));
            QCOMPARE(w.chosenHeading(QStringLiteral("GoodsName")), QStringLiteral("商品名称"));
            QTest::mouseClick(child<QPushButton>(&w, "btnImport"), Qt::LeftButton);
        }
        // Every data row is imported; the heading row is not counted.
        QCOMPARE(rec.last(), QStringLiteral("导入数据：2000条"));
        QCOMPARE(goodsCount(), 2000);
        QCOMPARE(Db::scalar(QStringLiteral("select GoodsName from TGoods where GoodsCode = 'V2000'")).toString(), QStringLiteral("窗口商品2000"));
    }

    void tooLongCell()
    {
        const QString file = TestDb::tempPath() + QStringLiteral("/long-window.csv");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Row 3 (T2) has a name of 300 characters, above the 255 the column holds.
            f.write(QStringLiteral("商品编号,商品名称\nT1,短名\nT2,%1\n").arg(QStringLiteral("名").repeated(300)).toUtf8());
        }
        TfrmImport w(4);
        FileDialogs::Recorder files;
        files.answer(file);
        QVERIFY(w.chooseWorkbook());
        Messages::Recorder rec(true);
        QTest::mouseClick(child<QPushButton>(&w, "btnImport"), Qt::LeftButton);
        const QString m = rec.last();
        QVERIFY2(m.startsWith(QStringLiteral("导入操作失败")), qPrintable(m));
        // The message quotes the first 50 characters of the cell, followed by an ellipsis.
        QVERIFY2(m.contains(QStringLiteral("第3行第2列（B列，商品名称）的内容“%1……”超过了这一列能存放的 255 个字符。").arg(QStringLiteral("名").repeated(50))),
                 qPrintable(m));
        // T1 is valid, but it is not kept either.
        QCOMPARE(goodsCount(), 0);
    }
};

QTEST_MAIN(TestImportBounds)
#include "tst_importbounds.moc"
