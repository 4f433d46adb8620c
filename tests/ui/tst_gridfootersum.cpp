// A sum in the footer row of a configured grid never loses its leading
// digits: the column grows to show it whole, and a column a person narrows
// below it shows the sum's start with "…" instead of a smaller number.
#include "support/TestDb.h"
#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridFooter.h"
#include "ui/GridTableView.h"

#include <QHeaderView>
#include <QtTest>

class TestGridFooterSum : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        Db::exec(QStringLiteral("create table ZzFootRows (Id integer, ItemName text, Amount double precision)"));
        // 300 lines that add up to 8 842 552.70, each of them short.
        Transaction tx;
        for (int i = 1; i <= 300; ++i)
            Db::exec(QStringLiteral("insert into ZzFootRows (Id, ItemName, Amount) values (?, ?, ?)"),
                     {i, QStringLiteral("项目%1").arg(i), i == 300 ? 29527.70 : 29475.0});
        tx.commit();
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    void sumWiderThanItsColumn()
    {
        ConfiguredGrid grid;
        QList<GridColumn> cols = {ConfiguredGrid::shownColumn(QStringLiteral("ItemName"), QStringLiteral("项目名称"), 120),
                                  ConfiguredGrid::shownColumn(QStringLiteral("Amount"), QStringLiteral("项目金额"), 50, 2)};
        cols[1].sum = true;
        grid.setColumns(cols);
        grid.setFooter(true, 0, QStringLiteral("合计"));
        RecordSet rs;
        rs.setQuery(QStringLiteral("select Id, ItemName, Amount from ZzFootRows order by Id"));
        grid.setRecordSet(&rs);
        rs.open();
        rs.fetchAll();
        grid.resize(600, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        auto *footer = grid.findChild<GridFooter *>(QStringLiteral("gridFooter"));
        QVERIFY(footer);
        // Amounts show grouped by thousands, in the footer as in the cells.
        const QString sum = QStringLiteral("8,842,552.70");
        QCOMPARE(grid.footerText(1), sum);
        // The column grew to the sum as the footer paints it (bold).
        QFont bold = footer->font();
        bold.setBold(true);
        const int textWidth = QFontMetrics(bold).horizontalAdvance(sum);
        const int column = grid.view()->horizontalHeader()->sectionSize(1);
        QVERIFY2(column > 50, qPrintable(QString::number(column)));
        QVERIFY2(column >= textWidth + 7, qPrintable(QStringLiteral("%1 < %2").arg(column).arg(textWidth + 7)));
        QCOMPARE(footer->shownText(1), sum);
        QCOMPARE(footer->shownText(0), QStringLiteral("合计"));

        // Narrowed by hand below the sum: cut at the end, with the mark.
        grid.view()->horizontalHeader()->resizeSection(1, 40);
        const QString cut = footer->shownText(1);
        QVERIFY2(cut.endsWith(QStringLiteral("…")) && sum.startsWith(cut.chopped(1)) && cut.size() > 1, qPrintable(cut));

        // A new sum (fewer rows shown) again shows whole.
        grid.setColumnFilter(0, QStringLiteral("项目300"));
        QCOMPARE(grid.footerText(1), QStringLiteral("29,527.70"));
        QCOMPARE(footer->shownText(1), QStringLiteral("29,527.70"));
        grid.setColumnFilter(0, QString());
        QCOMPARE(footer->shownText(1), sum);
    }
};

QTEST_MAIN(TestGridFooterSum)
#include "tst_gridfootersum.moc"
