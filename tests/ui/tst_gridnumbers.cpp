// Numbers as grids show them: amounts with their decimals and grouped
// thousands (12,345.67) in cells and footers of every grid alike, the edit
// value plain, a search typed without separators still finding the row; and
// the delivered whole-count columns (parcels, ages, days) without decimals.
#include "support/TestDb.h"
#include "core/GridDefinition.h"
#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridStyle.h"
#include "ui/RecordSetModel.h"

#include <QLineEdit>
#include <QtTest>

namespace {
// Grid number used only by this test; defineGrid deletes and re-inserts its rows under this
// number, so each run starts from the same definition.
const int G = 951;

// Writes one header row into DicGrid and one row per column into DicGrids for grid G. Rows left
// under G by an earlier run are deleted first, so the definition never holds duplicate columns.
void defineGrid()
{
    Db::exec(QStringLiteral("delete from DicGrid where GridID = ?"), {G});
    Db::exec(QStringLiteral("delete from DicGrids where GridID = ?"), {G});
    Db::exec(QStringLiteral("insert into DicGrid (GridID, ShowText, TableName, ShowFlag, FlatFlag, Editing, RowSelect, MultiTitle, AutoFitColWidths,"
                            " EhAutoSortMarking, EhMultiSortMarking, EhShowRecNo, EhRowHighlight, EhDialogFind, EhSumList, EhFootText, EhSumListCol,"
                            " EhColumnMove, FrozenCols, STFilter, EhFixed3D, OneStyle, PacketRec, Formula)"
                            " values (?, '金额网格', 'TLine', 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, '合计', '', 0, 0, 0, 0, 0, 30, '')"),
             {G});
    // show becomes ShowID, sum becomes SumField and dot becomes DotSize. Amount is summed with two
    // decimals, Qty is summed with none, and Code is not summed.
    struct C { int show; const char *field; const char *cap; int sum; int dot; };
    const C cols[] = {{1, "Code", "编号", 0, 0}, {2, "Amount", "金额", 1, 2}, {3, "Qty", "数量", 1, 0}};
    for (const C &c : cols)
        Db::exec(QStringLiteral("insert into DicGrids (GridID, ShowID, FieldName, Caption, Width, Show, SumField, DotSize, TitleButton, ButtonStyle,"
                                " ReadOnly, TrueField, Color, GridUser) values (?, ?, ?, ?, 80, 1, ?, ?, 0, 0, 0, 1, '', '系统默认')"),
                 {G, c.show, QString::fromUtf8(c.field), QString::fromUtf8(c.cap), c.sum, c.dot});
}
} // namespace

class TestGridNumbers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { VANTOR_DB_INIT(); }
    void cleanupTestCase() { TestDb::tearDown(); }

    // A dot of 0 means no display format. The value is then shown as it comes, ungrouped, and a
    // whole 34.0 shows as "34". Rounding follows the decimal count: -1234567.891 at 2 gives
    // "-1,234,567.89", and 999.5 is padded to "999.50".
    void amountsGroupThousands_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("dot");
        QTest::addColumn<QString>("shown");
        QTest::newRow("amount") << QVariant(12345.67) << 2 << QStringLiteral("12,345.67");
        QTest::newRow("millions") << QVariant(-1234567.891) << 2 << QStringLiteral("-1,234,567.89");
        QTest::newRow("small") << QVariant(999.5) << 2 << QStringLiteral("999.50");
        QTest::newRow("three decimals") << QVariant(4321.0) << 3 << QStringLiteral("4,321.000");
        // The database can hand back an amount as text; "12345.6" must still be read as a number
        // and grouped.
        QTest::newRow("text from the database") << QVariant(QStringLiteral("12345.6")) << 2 << QStringLiteral("12,345.60");
        QTest::newRow("no display format") << QVariant(12345.67) << 0 << QStringLiteral("12345.67");
        QTest::newRow("whole count") << QVariant(34.0) << 0 << QStringLiteral("34");
    }
    void amountsGroupThousands()
    {
        QFETCH(QVariant, value);
        QFETCH(int, dot);
        QFETCH(QString, shown);
        // formatValue is static and takes only the raw value and the decimal count, so it is
        // checked here without any grid.
        QCOMPARE(RecordSetModel::formatValue(value, dot), shown);
    }

    void gridShowsGroupedEditsPlainAndFindsTyped()
    {
        defineGrid();
        ConfiguredGrid grid;
        TDicGrid def;
        // Loads the definition stored under G into the grid. defineGrid must run first or there
        // are no Amount and Qty columns.
        ApplyGridStyle(def, &grid, G);
        grid.setSearchPanel(true);
        RecordSet rs;
        // Two rows whose sums are known: amounts 12345.67 + 8.5 = 12354.17, and quantities 2 +
        // 1000 = 1002.
        rs.setQuery(QStringLiteral("select 'A' as Code, 12345.67 as Amount, 2 as Qty union all select 'B', 8.5, 1000"));
        grid.setRecordSet(&rs);
        rs.open();
        RecordSetModel *m = grid.model();
        // Columns are looked up by field name, so the checks do not depend on the order the
        // definition gives them.
        const int amount = grid.columnOfField(QStringLiteral("Amount"));
        const int qty = grid.columnOfField(QStringLiteral("Qty"));
        QCOMPARE(m->index(0, amount).data(Qt::DisplayRole).toString(), QStringLiteral("12,345.67"));
        // The edit value is the plain number, so an editor never receives the separators.
        QCOMPARE(m->index(0, amount).data(Qt::EditRole).toDouble(), 12345.67);
        QCOMPARE(m->index(0, qty).data(Qt::DisplayRole).toString(), QStringLiteral("2"));
        QCOMPARE(grid.footerText(amount), QStringLiteral("12,354.17"));
        // Qty has no decimals and no format, so its footer reads "1002", not "1,002".
        QCOMPARE(grid.footerText(qty), QStringLiteral("1002"));

        // The grid is shown before typing, so the key clicks reach the focused search field.
        grid.show();
        QLineEdit *search = grid.searchField();
        QVERIFY(search);
        search->setFocus();
        // Typed without separators, "12345.6" still matches row A, shown as "12,345.67", and not
        // row B (8.5). Clearing the field brings both rows back.
        QTest::keyClicks(search, QStringLiteral("12345.6"));
        QCOMPARE(grid.rowCount(), 1);
        search->clear();
        QCOMPARE(grid.rowCount(), 2);
    }

    // The counts of the delivered registers: parcels, invoices, attachments,
    // ages, days and hours, quantities requested.
    void deliveredCountsShowNoDecimals_data()
    {
        QTest::addColumn<int>("gridId");
        QTest::addColumn<QString>("field");
        // Each row pairs a delivered grid number with a whole-count field. Grid 27 appears twice,
        // once for age and once for days.
        QTest::newRow("包裹数量") << 6 << QStringLiteral("SendNumber");
        QTest::newRow("发票份数") << 21 << QStringLiteral("SiInvoiceAmount");
        QTest::newRow("附件份数") << 23 << QStringLiteral("PrAnnexAmount");
        QTest::newRow("请假年龄") << 27 << QStringLiteral("LAge");
        QTest::newRow("请假天数") << 27 << QStringLiteral("LDayAmount");
        QTest::newRow("出差年龄") << 28 << QStringLiteral("TAge");
        QTest::newRow("需求数量") << 31 << QStringLiteral("SpAmount");
        QTest::newRow("工卡年龄") << 26 << QStringLiteral("EadAge");
    }
    void deliveredCountsShowNoDecimals()
    {
        QFETCH(int, gridId);
        QFETCH(QString, field);
        ConfiguredGrid grid;
        TDicGrid def;
        ApplyGridStyle(def, &grid, gridId);
        // columnOfField gives a negative column when the field is not in the grid; the failure
        // message then names the field.
        const int c = grid.columnOfField(field);
        QVERIFY2(c >= 0, qPrintable(field));
        // The column's own dotSize must be 0. With 2 the value would read "34.00", as the format
        // table above shows.
        QCOMPARE(RecordSetModel::formatValue(QVariant(34.0), grid.columnAt(c)->dotSize), QStringLiteral("34"));
    }
};

QTEST_MAIN(TestGridNumbers)
#include "tst_gridnumbers.moc"
