// 设置字段映射 driven through its widgets: the workbook chosen through the
// file dialog, the sheet choice that reloads the headings and the count, the
// stored mapping, and the messages of an import (done, failed with the row
// and column, refused codes, cancelled).

#include "WidgetLookup.h"
#include "admin/AdminScreens.h"
#include "admin/ImportFrm.h"
#include "support/TestDb.h"
#include "support/XlsxFixture.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"
#include "ui/WorkProgress.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {
// Counts every row of TGoods. Each test's init empties the table first, so the result is the
// number of rows that test wrote.
int goodsCount()
{
    return Db::scalar(QStringLiteral("select count(*) from TGoods")).toInt();
}
// Collects a combo box's entries in order, so a whole list can be checked with one QCOMPARE.
QStringList items(QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}
}

class TestImport : public QObject {
    Q_OBJECT
    QString m_book;

    // A mapping window on the goods layout with the workbook chosen through the file dialog.
    std::unique_ptr<TfrmImport> open(const QString &file)
    {
        // The recorder answers the next file dialog with the given path. It has to exist before
        // chooseWorkbook runs, because that is the call that asks for the file.
        FileDialogs::Recorder files;
        files.answer(file);
        auto w = std::make_unique<TfrmImport>(4);
        // A failed workbook choice gives nullptr, so every caller checks the pointer with QVERIFY
        // before using it.
        if (!w->chooseWorkbook())
            return nullptr;
        return w;
    }
    // Each field of the layout has its own heading combo box, named cbbXLSField_ followed by the
    // field name. findChild gives null when no such field exists.
    static QComboBox *heading(QWidget *w, const char *field)
    {
        return w->findChild<QComboBox *>(QStringLiteral("cbbXLSField_") + QLatin1String(field));
    }
    static void chooseSheet(QWidget *w, int index)
    {
        auto *sheets = child<QComboBox>(w, "cbbSheet");
        sheets->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only on a user's choice.
        // Emitting it here makes the window reload the headings and the count as it would for a
        // user.
        emit sheets->activated(index);
    }
    // Only the four goods columns of the workbook, nothing else.
    static void mapFourColumns(TfrmImport *w)
    {
        // Column 1 of each grid row holds that field's heading combo box. Index 0 is the empty
        // entry, so every field is first left unmapped and only the four fields below are mapped.
        auto *grid = child<QTableWidget>(w, "dbgrdhImport");
        for (int r = 0; r < grid->rowCount(); ++r)
            qobject_cast<QComboBox *>(grid->cellWidget(r, 1))->setCurrentIndex(0);
        w->chooseHeading(QStringLiteral("GoodsCode"), QStringLiteral("商品编号"));
        w->chooseHeading(QStringLiteral("GoodsName"), QStringLiteral("商品名称"));
        w->chooseHeading(QStringLiteral("GoodsSpec"), QStringLiteral("商品规格"));
        w->chooseHeading(QStringLiteral("GoodsQLPrice"), QStringLiteral("最低报价"));
    }
    static void press(QWidget *w) { child<QPushButton>(w, "btnImport")->click(); }

private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"));
        RegisterAdminScreens();
        m_book = TestDb::tempPath() + QStringLiteral("/goods.xlsx");
        // Sheet 商品 has three data rows, and the third has a text price in column D that
        // failureNamesRowAndColumn relies on. 其他 has its headings in another order, an extra
        // fourth column and two data rows. 空表 has headings only.
        XlsxFixture x(m_book);
        x.addSheet(QStringLiteral("商品"));
        x.addRow({QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品规格"), QStringLiteral("最低报价")});
        x.addRow({QStringLiteral("X001"), QStringLiteral("断路器"), QStringLiteral("DZ47-63 C32"), 12.5});
        x.addRow({QStringLiteral("X002"), QStringLiteral("交流接触器"), QStringLiteral("CJX2-1810"), 38});
        x.addRow({QStringLiteral("X003"), QStringLiteral("按钮“急停”"), QStringLiteral("LA38-11ZS"), QStringLiteral("九元")});
        x.addSheet(QStringLiteral("其他"));
        x.addRow({QStringLiteral("最低报价"), QStringLiteral("商品名称"), QStringLiteral("商品编号"), QStringLiteral("备注")});
        x.addRow({9.5, QStringLiteral("熔断器"), QStringLiteral("Y001"), QStringLiteral("新品")});
        x.addRow({2, QStringLiteral("端子"), QStringLiteral("Y002")});
        x.addSheet(QStringLiteral("空表"));
        x.addRow({QStringLiteral("商品编号"), QStringLiteral("商品名称")});
        // close writes the file. If it fails, every later test would open nothing.
        QVERIFY(x.close());
    }
    void cleanupTestCase() { TestDb::tearDown(); }
    void init()
    {
        // Resets the stop point that cancelledOnTheProgressWindow sets to 0, so a test that fails
        // there cannot cancel the imports of later tests.
        WorkProgress::setStopAt(-1);
        Db::exec(QStringLiteral("delete from TGoods"));
        // Each import saves its chosen headings, so the stored mapping is reset to each field's
        // caption before every test. Without this, one test's mapping would carry into the next.
        Db::exec(QStringLiteral("update DicGrids set XLSField = Caption where GridID = 4"));
    }

    void registeredForEveryEntryPoint()
    {
        QVERIFY(ScreenRegistry::hasDialog(QStringLiteral("TfrmImport|4")));
        // A cancelled file choice ends the command without a window or a message.
        Messages::Recorder rec;
        FileDialogs::Recorder files;
        files.cancel();
        // The entry point is run for layout 9 with the dialog cancelled. It must open exactly one
        // file dialog and record no message.
        ScreenRegistry::runDialog(QStringLiteral("TfrmImport|9"), nullptr);
        QCOMPARE(files.calls.size(), 1);
        QVERIFY(rec.records.isEmpty());
    }

    void workbookLoaded()
    {
        FileDialogs::Recorder files;
        files.answer(m_book);
        TfrmImport w(4);
        QCOMPARE(w.objectName(), QStringLiteral("TfrmImport"));
        QVERIFY(w.chooseWorkbook());
        // One filter must offer all three extensions together.
        QVERIFY(files.calls.first().filters.join(QLatin1Char(' ')).contains(QStringLiteral("*.xls *.xlsx *.csv")));
        // Every file type is named in the user's language.
        for (const QString &f : files.calls.first().filters)
            QVERIFY2(!f.contains(QStringLiteral("Microsoft")) && !f.contains(QStringLiteral("Workbook")), qPrintable(f));
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("设置字段映射")));
        QCOMPARE(items(child<QComboBox>(&w, "cbbSheet")), (QStringList{QStringLiteral("商品"), QStringLiteral("其他"), QStringLiteral("空表")}));
        // The heading row is not counted, so 商品 gives 3.
        QCOMPARE(child<QLabel>(&w, "lblCount")->text(), QStringLiteral("Excel中共有 3 条数据。"));
        auto *grid = child<QTableWidget>(&w, "dbgrdhImport");
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("程序字段"));
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Excel字段"));
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("商品编号"));
        // An empty first entry, then the headings of the sheet; the stored heading chosen.
        QCOMPARE(items(heading(&w, "GoodsName")).mid(0, 5),
                 (QStringList{QString(), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品规格"), QStringLiteral("最低报价")}));
        QCOMPARE(w.chosenHeading(QStringLiteral("GoodsName")), QStringLiteral("商品名称"));
        QCOMPARE(child<QLabel>(&w, "lblNote")->text(), QStringLiteral("程序无法预估进度，请耐心等待完成提示。"));
        QCOMPARE(child<QPushButton>(&w, "btnImport")->text(), QStringLiteral("导入 (&I)"));
        QCOMPARE(child<QPushButton>(&w, "btnExit")->text(), QStringLiteral("退出 (&Q)"));

        // Another sheet: its headings and its count.
        chooseSheet(&w, 2);
        QCOMPARE(child<QLabel>(&w, "lblCount")->text(), QStringLiteral("Excel中共有 0 条数据。"));
        QVERIFY(!items(heading(&w, "GoodsQLPrice")).mid(0, 3).contains(QStringLiteral("最低报价")));
        // The stored heading stays chosen, marked as one this sheet lacks.
        QCOMPARE(w.chosenHeading(QStringLiteral("GoodsQLPrice")), QStringLiteral("最低报价"));
        QCOMPARE(heading(&w, "GoodsQLPrice")->toolTip(), QStringLiteral("当前工作表中没有这一列"));
        QVERIFY(heading(&w, "GoodsName")->toolTip().isEmpty());
    }

    // The mapped headings the sheet lacks are named before anything is written.
    void missingHeadingsAsked()
    {
        // open loads sheet 商品 first. Switching to 其他 picks a sheet without 商品规格, while the stored
        // mapping still names that heading.
        auto w = open(m_book);
        QVERIFY(w);
        chooseSheet(w.get(), 1);
        // The recorder answers false to the question, so the import stops after asking and TGoods
        // stays empty.
        Messages::Recorder rec(false);
        press(w.get());
        QCOMPARE(rec.records.size(), 1);
        QCOMPARE(rec.records.first().kind, Messages::Kind::Question);
        QVERIFY2(rec.last().contains(QStringLiteral("工作表“其他”")) && rec.last().contains(QStringLiteral("商品规格")), qPrintable(rec.last()));
        QCOMPARE(goodsCount(), 0);
    }

    // The chosen second sheet, with its own column order, imported through the window.
    void secondSheetImported()
    {
        auto w = open(m_book);
        QVERIFY(w);
        chooseSheet(w.get(), 1);
        // Answering true goes on despite the missing heading. Cells are found by heading name, so
        // the other column order of 其他 does not matter.
        Messages::Recorder rec(true);
        press(w.get());
        QCOMPARE(rec.last(), QStringLiteral("导入数据：2条"));
        QCOMPARE(Db::scalar(QStringLiteral("select GoodsName from TGoods where GoodsCode = 'Y001'")).toString(), QStringLiteral("熔断器"));
        // The price cell holds the integer 2 and is read back as 2.0.
        QCOMPARE(Db::scalar(QStringLiteral("select GoodsQLPrice from TGoods where GoodsCode = 'Y002'")).toDouble(), 2.0);
        QCOMPARE(Db::scalar(QStringLiteral("select GoodsMemo from TGoods where GoodsCode = 'Y001'")).toString(), QStringLiteral("新品"));
    }

    void headingOnlySheet()
    {
        auto w = open(m_book);
        QVERIFY(w);
        chooseSheet(w.get(), 2);
        Messages::Recorder rec(true);
        press(w.get());
        // 空表 has no data rows, so the import succeeds and reports zero.
        QCOMPARE(rec.last(), QStringLiteral("导入数据：0条"));
    }

    // A bad cell: the failure message with its four lines, the row and column, and nothing written.
    void failureNamesRowAndColumn()
    {
        auto w = open(m_book);
        QVERIFY(w);
        // On sheet 商品 only the four goods columns are mapped. Row 4 (X003) has the text 九元 as its
        // price in column D, which is not a number.
        mapFourColumns(w.get());
        Messages::Recorder rec(true);
        press(w.get());
        QCOMPARE(rec.records.size(), 1);
        QCOMPARE(rec.records.first().title, QStringLiteral("提示"));
        const QString text = rec.last();
        QVERIFY2(text.startsWith(QStringLiteral("导入操作失败，请尝试遵循一下步骤解决问题：\n\n1、确保“名称”、“编号”等字段的非空性、唯一性；\n"
                                                "2、确保各个字段的数据类型匹配，避免文本及数字混淆；\n3、确保字段映射的设置是合法的；\n"
                                                "4、联系软件供应商，我们会提供必要的帮助。")),
                 qPrintable(text));
        // Rows are counted with the heading row as row 1, so X003 is row 4. Column D is the fourth
        // column.
        QVERIFY2(text.contains(QStringLiteral("工作表“商品”第4行第4列（D列，最低报价）的内容“九元”不是有效的数字")), qPrintable(text));
        // Rows 2 and 3 are valid but none of them is kept: a failing cell leaves TGoods unchanged.
        QCOMPARE(goodsCount(), 0);
        // The window stays open for another try, and the mapping was kept.
        QCOMPARE(Db::scalar(QStringLiteral("select XLSField from DicGrids where GridID = 4 and FieldName = 'GoodsType'")).toString(), QString());
        QCOMPARE(Db::scalar(QStringLiteral("select XLSField from DicGrids where GridID = 4 and FieldName = 'GoodsSpec'")).toString(), QStringLiteral("商品规格"));
    }

    void existingCodesOffered_data()
    {
        QTest::addColumn<bool>("skip");
        QTest::newRow("skipped") << true;
        QTest::newRow("not imported") << false;
    }
    void existingCodesOffered()
    {
        QFETCH(bool, skip);
        // Y002 already exists, so row 3 of sheet 其他 clashes with it.
        Db::exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName) values ('Y002', '旧端子')"));
        auto w = open(m_book);
        QVERIFY(w);
        chooseSheet(w.get(), 1);
        mapFourColumns(w.get());
        // Unmapping GoodsSpec avoids the question about the heading 其他 lacks, so the first message
        // is the one about existing codes.
        w->chooseHeading(QStringLiteral("GoodsSpec"), QString());
        // skip is the answer to the question about existing codes. true skips them and imports the
        // rest. false imports nothing.
        Messages::Recorder rec(skip);
        press(w.get());
        QVERIFY2(rec.texts().first().contains(QStringLiteral("第3行：Y002")), qPrintable(rec.texts().join('|')));
        if (skip) {
            QCOMPARE(rec.last(), QStringLiteral("导入数据：1条\n跳过编号已存在的数据：1条"));
            // The existing Y002 plus the new Y001.
            QCOMPARE(goodsCount(), 2);
        } else {
            QCOMPARE(rec.records.size(), 1);
            // Only the question is recorded, and only the existing row remains.
            QCOMPARE(goodsCount(), 1);
        }
        // In both cases the existing Y002 is not overwritten by the sheet's row.
        QCOMPARE(Db::scalar(QStringLiteral("select GoodsName from TGoods where GoodsCode = 'Y002'")).toString(), QStringLiteral("旧端子"));
    }

    void cancelledOnTheProgressWindow()
    {
        auto w = open(m_book);
        QVERIFY(w);
        chooseSheet(w.get(), 1);
        // GoodsSpec is unmapped so no missing-heading question comes before the progress window.
        w->chooseHeading(QStringLiteral("GoodsSpec"), QString());
        // Stop at 0 cancels on the progress window's first step. It is reset right after the
        // press, and init resets it again for later tests.
        WorkProgress::setStopAt(0);
        Messages::Recorder rec(true);
        press(w.get());
        WorkProgress::setStopAt(-1);
        QCOMPARE(rec.last(), QStringLiteral("导入已取消，没有导入任何数据。"));
        QCOMPARE(goodsCount(), 0);
    }

    void noSheetChosen()
    {
        // No workbook is chosen, so no sheet is loaded. importNow returns -1 and shows a message.
        TfrmImport w(4);
        Messages::Recorder rec;
        QCOMPARE(w.importNow(), -1);
        QCOMPARE(rec.last(), QStringLiteral("请选择对应的数据表后再试"));
    }

    // The heading chosen is proposed again next time.
    void mappingProposedAgain()
    {
        {
            auto w = open(m_book);
            QVERIFY(w);
            // This choice is undone by mapFourColumns, which clears every row, so it is made again
            // after it.
            w->chooseHeading(QStringLiteral("GoodsMemo"), QStringLiteral("商品规格"));
            mapFourColumns(w.get());
            w->chooseHeading(QStringLiteral("GoodsMemo"), QStringLiteral("商品规格"));
            Messages::Recorder rec(true);
            press(w.get());
        }
        auto w = open(m_book);
        QCOMPARE(w->chosenHeading(QStringLiteral("GoodsMemo")), QStringLiteral("商品规格"));
        // GoodsType was cleared by mapFourColumns and stays empty when proposed again.
        QCOMPARE(w->chosenHeading(QStringLiteral("GoodsType")), QString());
    }

    void unreadableWorkbook()
    {
        const QString bad = TestDb::tempPath() + QStringLiteral("/broken.xlsx");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The bytes do not form a readable workbook. Opening the file must therefore fail with a
        // message and give no window.
        f.write("PK\x03\x04 broken");
        f.close();
        Messages::Recorder rec;
        QVERIFY(!open(bad));
        QVERIFY2(rec.last().contains(QStringLiteral("不是有效的 Excel 工作簿")), qPrintable(rec.last()));
    }
};

QTEST_MAIN(TestImport)
#include "tst_import.moc"
