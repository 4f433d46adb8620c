// The configured grid built from DicGrid/DicGrids: columns in ShowID order,
// hidden columns, footer label and sums, display formats, colours, options,
// sorting and title filters, and the small helpers around definitions.
#include "support/TestDb.h"
#include "core/Lookups.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridProxyModel.h"
#include "ui/GridStyle.h"
#include "ui/GridTableView.h"
#include "core/RecordSet.h"
#include "ui/RecordSetModel.h"

#include <QHeaderView>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {
// GridID of the definition each test here writes with defineGrid and reads back. defineGrid clears
// both tables for it first, so each call replaces the earlier definition instead of adding to it.
const int G = 950;

// Writes one DicGrid header row and six DicGrids column rows for G. sumList goes to EhSumList,
// which the footer tests show is the index of the visible column that carries footText as its
// label. A negative value hides the footer.
void defineGrid(int sumList, const QString &footText)
{
    // Both deletes run before the inserts, so repeated calls with other footer settings never
    // leave stale or doubled column rows.
    Db::exec(QStringLiteral("delete from DicGrid where GridID = ?"), {G});
    Db::exec(QStringLiteral("delete from DicGrids where GridID = ?"), {G});
    // optionsReachTheView reads several of these fixed flags back: Editing, RowSelect,
    // EhShowRecNo, EhColumnMove, FrozenCols 1, STFilter and FlatFlag. PacketRec 25 and the Formula
    // are checked elsewhere in this class.
    Db::exec(QStringLiteral("insert into DicGrid (GridID, ShowText, TableName, ShowFlag, FlatFlag, Editing, RowSelect, MultiTitle, AutoFitColWidths,"
                            " EhAutoSortMarking, EhMultiSortMarking, EhShowRecNo, EhRowHighlight, EhDialogFind, EhSumList, EhFootText, EhSumListCol,"
                            " EhColumnMove, FrozenCols, STFilter, EhFixed3D, OneStyle, PacketRec, Formula)"
                            " values (?, ?, ?, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, ?, ?, ?, 1, 1, 1, 0, 0, 25, ?)"),
             {G, QStringLiteral("测试网格"), QStringLiteral("TLine"), sumList, footText, QStringLiteral("#FFEE00"), QStringLiteral("QuosMoney=1")});
    // ShowID deliberately out of insertion order; column D hidden.
    struct C { int show; const char *field; const char *cap; int width; int visible; int sum; int dot; int titleBtn; int ro; int trueField; const char *colour; };
    // Sorted by ShowID, the visible columns become Code 0, Name 1, Qty 2, Price 3 and Amount 4,
    // with Hidden sixth. Qty and Amount are summed, Price and Amount use two decimals, Name is
    // ReadOnly and Price has TrueField 0.
    const C cols[] = {
        {3, "Qty", "数量", 60, 1, 1, 0, 0, 0, 1, ""},
        {1, "Code", "编号", 70, 1, 0, 0, 1, 0, 1, "#FF0000"},
        {2, "Name", "名称", 120, 1, 0, 0, 0, 1, 1, "00FF00"},
        {6, "Hidden", "隐藏", 50, 0, 0, 0, 0, 0, 1, ""},
        {4, "Price", "单价", 70, 1, 0, 2, 0, 0, 0, ""},
        {5, "Amount", "金额", 80, 1, 1, 2, 0, 0, 1, ""},
    };
    // Every column row gets ButtonStyle 0 and the same GridUser. inPlaceEditingAndPickerHook later
    // changes the button style of Code alone.
    for (const C &c : cols)
        Db::exec(QStringLiteral("insert into DicGrids (GridID, ShowID, FieldName, Caption, Width, Show, SumField, DotSize, TitleButton, ButtonStyle,"
                                " ReadOnly, TrueField, Color, GridUser) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"),
                 {G, c.show, QString::fromUtf8(c.field), QString::fromUtf8(c.cap), c.width, c.visible, c.sum, c.dot, c.titleBtn, c.ro, c.trueField,
                  QString::fromUtf8(c.colour), QStringLiteral("系统默认")});
}

// Three rows whose Qty values add up to 10 and whose Amount values add up to 14.75 (3.0 + 6.75 +
// 5.0). The footer tests compare against these totals.
const char *rowsSql = "select 'A' as Code, '甲' as Name, 2 as Qty, 1.5 as Price, 3.0 as Amount, 'h' as Hidden"
                      " union all select 'B', '乙', 3, 2.25, 6.75, 'h'"
                      " union all select 'C', '丙', 5, 1.0, 5.0, 'x'";
} // namespace

// Each slot builds its own ConfiguredGrid and RecordSet, so only database rows carry over from one
// test to the next.
class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { VANTOR_DB_INIT(); }
    void cleanupTestCase() { TestDb::tearDown(); }

    // Column order comes from ShowID, not insertion order: Qty was inserted first but lands third.
    void columnsInShowIdOrder()
    {
        defineGrid(2, QStringLiteral("合计"));
        ConfiguredGrid grid;
        TDicGrid def;
        ApplyGridStyle(def, &grid, G);
        QStringList fields;
        for (const GridColumn &c : grid.columns())
            fields << c.field;
        QCOMPARE(fields, (QStringList{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Qty"), QStringLiteral("Price"), QStringLiteral("Amount")}));
        // title button adds 10 pixels; TrueField 0 and ReadOnly 1 make columns read-only
        QCOMPARE(grid.columnAt(0)->width, 80);
        QVERIFY(grid.columnAt(0)->titleButton);
        // Index 1 is Name (ReadOnly 1) and index 3 is Price (TrueField 0). Index 2, Qty, has
        // neither and stays editable.
        QVERIFY(grid.columnAt(1)->readOnly);
        QVERIFY(grid.columnAt(3)->readOnly);
        QVERIFY(!grid.columnAt(2)->readOnly);
        // ApplyGridStyle also fills the passed TDicGrid from the header row, so PacketRec and
        // loaded can be read on def afterwards.
        QCOMPARE(def.PacketRec, 25);
        QCOMPARE(grid.packetRec(), 25);
        QVERIFY(def.loaded);

        TDicGrid editor;
        // With showHiddenColumns set, the Show 0 column is kept in columns() at its ShowID
        // position, last. It is still reported invisible, so visibleColumns() stays at five.
        editor.showHiddenColumns = true;
        ConfiguredGrid grid2;
        ApplyGridStyle(editor, &grid2, G);
        QCOMPARE(grid2.columns().size(), 6);
        QCOMPARE(grid2.columns().last().field, QStringLiteral("Hidden"));
        QVERIFY(!grid2.isColumnVisible(5));
        QCOMPARE(grid2.visibleColumns().size(), 5);
    }

    void declaredSwitchesShowAsCheckBoxes()
    {
        // The operators' 启用 is declared a switch; SQLite hands it over as
        // 1/0, PostgreSQL as a boolean: either way a check box and 是/否,
        // without the screen naming the column.
        Db::exec(QStringLiteral("update DicOperator set OperatorEnabled=? where OperatorCode=?"), {false, QStringLiteral("R001")});
        ConfiguredGrid grid;
        TDicGrid def;
        // GridID 7 is a seeded definition, not one written by defineGrid. The test finds its
        // columns by field name, so that seed's column order does not matter.
        ApplyGridStyle(def, &grid, 7);
        RecordSet rs;
        // Ordering by OperatorCode fixes row 0 as 0001 and row 1 as R001, the operator switched
        // off just above.
        rs.setQuery(QStringLiteral("select * from DicOperator where OperatorCode in ('0001', 'R001') order by OperatorCode"));
        grid.setRecordSet(&rs);
        rs.open();
        RecordSetModel *m = grid.model();
        const int on = grid.columnOfField(QStringLiteral("OperatorEnabled"));
        QVERIFY(on >= 0);
        QVERIFY(m->isCheckColumn(on));
        // Check state and display text come from the same value: checked pairs with 是 and
        // unchecked with 否.
        QCOMPARE(m->index(0, on).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(m->index(0, on).data(Qt::DisplayRole).toString(), QStringLiteral("是"));
        QCOMPARE(m->index(1, on).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(m->index(1, on).data(Qt::DisplayRole).toString(), QStringLiteral("否"));
        // Other columns stay text.
        const int code = grid.columnOfField(QStringLiteral("OperatorCode"));
        QVERIFY(!m->isCheckColumn(code));
        QCOMPARE(m->index(0, code).data(Qt::DisplayRole).toString(), QStringLiteral("0001"));
    }

    void footerLabelAndSums()
    {
        defineGrid(2, QStringLiteral("合计"));
        ConfiguredGrid grid;
        TDicGrid def;
        ApplyGridStyle(def, &grid, G);
        RecordSet rs;
        rs.setQuery(QString::fromUtf8(rowsSql));
        grid.setRecordSet(&rs);
        rs.open();
        // EhSumList 2 together with a non-empty text turns the footer on.
        QVERIFY(grid.footerVisible());
        QCOMPARE(grid.footerText(2), QStringLiteral("合计"));     // the third column shows the label, though summed
        QCOMPARE(grid.footerText(4), QStringLiteral("14.75"));    // summed with DotSize 2
        QCOMPARE(grid.footerText(0), QString());
        QCOMPARE(grid.footerText(3), QString());
        // A title filter narrows the sums to the rows shown.
        grid.setColumnFilter(1, QStringLiteral("乙"));
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(grid.footerText(4), QStringLiteral("6.75"));
        // An empty filter text removes the filter, and all three rows come back.
        grid.setColumnFilter(1, QString());
        QCOMPARE(grid.rowCount(), 3);
    }

    // Sums follow the rows loaded so far, not the whole query. With two rows per packet, the first
    // open loads only A and B, giving 3.0 + 6.75 = 9.75.
    void footerFollowsPackets()
    {
        defineGrid(2, QStringLiteral("合计"));
        ConfiguredGrid grid;
        TDicGrid def;
        ApplyGridStyle(def, &grid, G);
        RecordSet rs;
        // Here the grid is attached before the query and the packet size are set. The footer still
        // tracks the rows fetched afterwards.
        grid.setRecordSet(&rs);
        rs.setPacketRec(2);
        rs.setQuery(QString::fromUtf8(rowsSql));
        rs.open();
        QCOMPARE(grid.footerText(4), QStringLiteral("9.75"));    // the loaded rows only
        // fetchMore brings in row C and adds 5.0, giving the full 14.75.
        rs.fetchMore();
        QCOMPARE(grid.footerText(4), QStringLiteral("14.75"));
        // Removing row B (6.75) leaves 3.0 + 5.0 = 8.00, padded to DotSize 2.
        rs.setCurrentRow(1);
        rs.remove();
        QCOMPARE(grid.footerText(4), QStringLiteral("8.00"));
        // Changing row A's Amount from 3.0 to 1.0 gives 1.0 + 5.0 = 6.00, so edits to values also
        // refresh the sum.
        rs.setValue(0, QStringLiteral("Amount"), 1.0);
        QCOMPARE(grid.footerText(4), QStringLiteral("6.00"));
    }

    // Each row gives EhSumList, the footer text, whether the footer shows and which column carries
    // the label. A label column of -1 means no column does.
    void footerVariants_data()
    {
        QTest::addColumn<int>("sumList");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("footer");
        QTest::addColumn<int>("labelAt");
        QTest::newRow("none") << -1 << QStringLiteral("合计") << false << -1;
        QTest::newRow("negative") << -5 << QStringLiteral("合计") << false << -1;
        QTest::newRow("first") << 0 << QStringLiteral("合计") << true << 0;
        // 5 is one past the last visible column, Amount at 4. The footer still shows, but no
        // column gets the label.
        QTest::newRow("past the end") << 5 << QStringLiteral("合计") << true << -1;
        // With empty text the footer stays on, and column 1 shows an empty label.
        QTest::newRow("no text") << 1 << QString() << true << -1;
    }
    void footerVariants()
    {
        QFETCH(int, sumList);
        QFETCH(QString, text);
        QFETCH(bool, footer);
        QFETCH(int, labelAt);
        defineGrid(sumList, text);
        ConfiguredGrid grid;
        TDicGrid def;
        ApplyGridStyle(def, &grid, G);
        RecordSet rs;
        rs.setQuery(QString::fromUtf8(rowsSql));
        grid.setRecordSet(&rs);
        rs.open();
        QCOMPARE(grid.footerVisible(), footer);
        // Columns 2 and 4 hold sums, so they are skipped. Every other column must be empty unless
        // it is the label column.
        for (int c = 0; c < 5; ++c)
            if (c != 2 && c != 4)
                QCOMPARE(grid.footerText(c), c == labelAt ? text : QString());
        // When column 2 is not the label column, it shows its Qty sum, 2 + 3 + 5 = 10, with no
        // decimals because its DotSize is 0.
        if (footer && labelAt != 2)
            QCOMPARE(grid.footerText(2), QStringLiteral("10"));
    }

    // DotSize 0 and -1 give no format string and leave 2.25 unrounded. A positive DotSize pads, so
    // 3 gives 2.250 and 2 turns the integer 7 into 7.00.
    void displayFormats_data()
    {
        QTest::addColumn<int>("dot");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0") << 0 << QString() << QStringLiteral("2.25");
        QTest::newRow("2") << 2 << QStringLiteral("0.00") << QStringLiteral("2.25");
        QTest::newRow("3") << 3 << QStringLiteral("0.000") << QStringLiteral("2.250");
        QTest::newRow("-1") << -1 << QString() << QStringLiteral("2.25");
    }
    void displayFormats()
    {
        QFETCH(int, dot);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        QCOMPARE(DecimalFormat(dot), format);
        QCOMPARE(RecordSetModel::formatValue(QVariant(2.25), dot), shown);
        QCOMPARE(RecordSetModel::formatValue(QVariant(7), 0), QStringLiteral("7"));
        QCOMPARE(RecordSetModel::formatValue(QVariant(7), 2), QStringLiteral("7.00"));
    }

    void coloursWithAndWithoutHash()
    {
        defineGrid(-1, QString());
        ConfiguredGrid grid;
        TDicGrid def;
        ApplyGridStyle(def, &grid, G);
        QCOMPARE(grid.columnAt(0)->color, QColor(255, 0, 0));
        QCOMPARE(grid.columnAt(1)->color, QColor(0, 255, 0));   // written without "#"
        // Qty's Color is empty, and that yields an invalid QColor, not black.
        QVERIFY(!grid.columnAt(2)->color.isValid());
        // HtmlToColor accepts hex text with or without the leading hash, which is how Name's
        // 00FF00 became green.
        QCOMPARE(HtmlToColor(QStringLiteral("#C0504D")), HtmlToColor(QStringLiteral("C0504D")));
    }

    void stripedColours()
    {
        QColor back, fore;
        // StripedRowColors writes through both pointers. A first argument of 1 gives white and 2
        // gives a light tint. With the second argument true, it gives a dark background with white
        // text.
        StripedRowColors(1, false, &back, &fore);
        QCOMPARE(back, QColor(Qt::white));
        StripedRowColors(2, false, &back, &fore);
        QCOMPARE(back, QColor(0xFD, 0xE9, 0xD9));
        StripedRowColors(2, true, &back, &fore);
        QCOMPARE(back, QColor(0xC0, 0x50, 0x4D));
        QCOMPARE(fore, QColor(Qt::white));
        QImage img(4, 4, QImage::Format_RGB32);
        QPainter p(&img);
        // PaintStripedRow fills the rectangle with the same background that StripedRowColors
        // returns, checked here on one pixel of a 4×4 image.
        PaintStripedRow(&p, img.rect(), 2, false);
        p.end();
        QCOMPARE(img.pixelColor(1, 1), QColor(0xFD, 0xE9, 0xD9));
        // every styled grid, also -1, gets the light background
        ConfiguredGrid grid;
        TDicGrid def;
        // GridID -1 has no definition, so nothing is loaded, yet the grid still gets the light
        // Base colour.
        ApplyGridStyle(def, &grid, -1);
        QCOMPARE(grid.view()->palette().color(QPalette::Base), QColor(247, 251, 255));
        QVERIFY(!def.loaded);
    }

    void optionsReachTheView()
    {
        defineGrid(2, QStringLiteral("合计"));
        ConfiguredGrid grid;
        TDicGrid def;
        ApplyGridStyle(def, &grid, G);
        RecordSet rs;
        rs.setQuery(QString::fromUtf8(rowsSql));
        grid.setRecordSet(&rs);
        rs.open();
        grid.resize(700, 300);
        grid.show();
        // The window is shown and exposed because QWidget::isVisible stays false until then.
        // Without this, the vertical header and frozen view checks would fail.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        GridTableView *v = grid.view();
        QCOMPARE(v->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(v->editTriggers() != QAbstractItemView::NoEditTriggers);
        QVERIFY(v->verticalHeader()->isVisible());                 // record numbers
        QVERIFY(v->horizontalHeader()->sectionsMovable());
        // FrozenCols 1 from the definition keeps the first column in a separate frozen view.
        QCOMPARE(v->frozenColumns(), 1);
        QVERIFY(v->frozenView()->isVisible());
        QVERIFY(grid.titleFiltersVisible());
        QCOMPARE(v->frameShape(), QFrame::NoFrame);                  // flat look
        // read-only columns refuse edits, others take them
        QVERIFY(!(grid.proxy()->index(0, 1).flags() & Qt::ItemIsEditable));
        QVERIFY(grid.proxy()->index(0, 2).flags() & Qt::ItemIsEditable);
        // the filter list holds the column's own values
        QCOMPARE(grid.columnValues(0), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    }

    // Sorting keeps a list of keys. A second argument of true adds a column as a further key, and
    // on a column already sorted it flips that column to descending.
    void sortingByTitles()
    {
        ConfiguredGrid grid;
        TDicGrid def;
        defineGrid(-1, QString());
        ApplyGridStyle(def, &grid, G);
        RecordSet rs;
        // In source order the rows are (x, b, 1), (y, a, 2) and (x, a, 3). Qty numbers them, so
        // order() spells out the shown sequence.
        rs.setQuery(QStringLiteral("select 'x' as Code, 'b' as Name, 1 as Qty, 0.0 as Price, 0.0 as Amount"
                                   " union all select 'y', 'a', 2, 0, 0 union all select 'x', 'a', 3, 0, 0"));
        grid.setRecordSet(&rs);
        rs.open();
        grid.sortByColumn(0);
        grid.sortByColumn(1, true);   // Code, then Name
        // Collects the Qty text of the source rows in the order they are shown.
        auto order = [&] {
            QStringList l;
            for (int r : grid.shownSourceRows())
                l << grid.cellText(r, 2);
            return l.join(QLatin1Char(','));
        };
        // Code then Name, both ascending, gives (x, a, 3), (x, b, 1), (y, a, 2).
        QCOMPARE(order(), QStringLiteral("3,1,2"));
        grid.sortByColumn(0, true);   // Code descending, Name still ascending
        // Code descending puts y first, then the two x rows still ordered by Name: (y, a, 2), (x,
        // a, 3), (x, b, 1).
        QCOMPARE(order(), QStringLiteral("2,3,1"));
        QVERIFY(grid.proxy()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString().contains(QStringLiteral("▼")));
        // record numbers count the rows as shown, whatever their order
        QCOMPARE(grid.proxy()->headerData(0, Qt::Vertical, Qt::DisplayRole).toInt(), 1);
        grid.clearSort();
        // clearSort drops every key and the rows return to source order.
        QCOMPARE(order(), QStringLiteral("1,2,3"));
    }

    void inPlaceEditingAndPickerHook()
    {
        defineGrid(-1, QString());
        // ButtonStyle 18 and the pass and assign-back field lists are written straight into
        // DicGrids for Code, before the grid reads the definition.
        Db::exec(QStringLiteral("update DicGrids set ButtonStyle = 18, DDPassFieldNames = ?, DDAssignBackFieldNames = ? where GridID = ? and FieldName = ?"),
                 {QStringLiteral("Code"), QStringLiteral("Code;Name"), G, QStringLiteral("Code")});
        ConfiguredGrid grid;
        TDicGrid def;
        ApplyGridStyle(def, &grid, G);
        RecordSet rs;
        rs.setQuery(QString::fromUtf8(rowsSql));
        grid.setRecordSet(&rs);
        rs.open();
        // Qty (column 2) is editable, Name (column 1) is read-only
        QVERIFY(grid.proxy()->setData(grid.proxy()->index(1, 2), 9, Qt::EditRole));
        QCOMPARE(rs.value(1, QStringLiteral("Qty")).toInt(), 9);
        QCOMPARE(rs.rowStatus(1), RecordSet::RowStatus::Modified);
        QCOMPARE(rs.state(), RecordSet::State::Browse);
        QVERIFY(!(grid.proxy()->flags(grid.proxy()->index(1, 1)) & Qt::ItemIsEditable));
        // the picker of button style 18 gets the row and the pass/assign-back fields
        int gotRow = -1;
        GridColumn gotCol;
        // The hook receives the grid, the row and the column definition, which the lambda copies
        // out for the checks below.
        grid.setPickerHook([&](ConfiguredGrid *, int row, const GridColumn &c) {
            gotRow = row;
            gotCol = c;
        });
        QSignalSpy spy(&grid, &ConfiguredGrid::editButtonClicked);
        // The press targets row 2 and column 0, Code, the column with button style 18. The spy
        // shows that the same press both calls the hook and emits editButtonClicked once.
        grid.pressEditButton(2, 0);
        QCOMPARE(gotRow, 2);
        QCOMPARE(gotCol.buttonStyle, 18);
        QCOMPARE(gotCol.ddAssignBackFieldNames, QStringLiteral("Code;Name"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().at(1).toString(), QStringLiteral("Code"));
    }

    // findNext takes the text, the column to search and the starting row. It returns the row found
    // or -1, and on success it moves the record set's current row.
    void findNextMovesCurrent()
    {
        ConfiguredGrid grid;
        TDicGrid def;
        defineGrid(-1, QString());
        ApplyGridStyle(def, &grid, G);
        RecordSet rs;
        rs.setQuery(QString::fromUtf8(rowsSql));
        grid.setRecordSet(&rs);
        rs.open();
        // Column -1 searches across columns: 丙 sits in Name, row 2.
        QCOMPARE(grid.findNext(QStringLiteral("丙"), -1, 0), 2);
        QCOMPARE(rs.currentRow(), 2);
        // Starting at row 3, past the last of the three rows, finds nothing, so the search does
        // not wrap around to row 0.
        QCOMPARE(grid.findNext(QStringLiteral("丙"), -1, 3), -1);
        QCOMPARE(grid.findNext(QStringLiteral("乙"), 0, 0), -1);   // not in the code column
    }

    void definitionHelpers()
    {
        defineGrid(-1, QString());
        QCOMPARE(GetPacketRec(G), 25);
        // A stored 0 and a null PacketRec both read back as 60.
        SetPacketRec(G, 0);
        QCOMPARE(GetPacketRec(G), 60);
        Db::exec(QStringLiteral("update DicGrid set PacketRec = null where GridID = ?"), {G});
        QCOMPARE(GetPacketRec(G), 60);
        SetPacketRec(G, 200);
        QCOMPARE(GetPacketRec(G), 200);
        QCOMPARE(GetGridFormula(G), QStringLiteral("QuosMoney=1"));
        QCOMPARE(GetGridCaption(G, QStringLiteral("Price")), QStringLiteral("单价"));
        QCOMPARE(GetGridCaption(G, QStringLiteral("Nope")), QString());
        TDicGrid d;
        // An id with no definition leaves loaded false. The same TDicGrid is then reused for G.
        LoadDicGrid(d, -3);
        QVERIFY(!d.loaded);
        LoadDicGrid(d, G);
        QCOMPARE(d.TableName, QStringLiteral("TLine"));
        QCOMPARE(d.EhSumListCol, QStringLiteral("#FFEE00"));
    }

    void seededDefinitions()
    {
        // Every GridID of the program has its definition and visible columns
        // whose fields are real columns of the grid's table.
        for (int id = 1; id <= 38; ++id) {
            TDicGrid d;
            LoadDicGrid(d, id);
            QVERIFY2(d.loaded, qPrintable(QString::number(id)));
            // The table name must be a plain identifier before Db::ident quotes it into the select
            // below.
            QVERIFY(Db::isPlainIdentifier(d.TableName));
            ConfiguredGrid grid;
            TDicGrid def;
            ApplyGridStyle(def, &grid, id);
            QVERIFY2(grid.columns().size() >= 2, qPrintable(QString::number(id)));
            RecordSet rs;
            rs.setQuery(QStringLiteral("select * from %1").arg(Db::ident(d.TableName)));
            rs.open();
            for (const GridColumn &c : grid.columns()) {
                // A field absent from the table's columns fails, and the message names the GridID
                // and the field.
                QVERIFY2(rs.fieldIndex(c.field) >= 0, qPrintable(QStringLiteral("%1 %2").arg(id).arg(c.field)));
                QVERIFY(!c.caption.isEmpty());
                QVERIFY(!c.caption.endsWith(QStringLiteral("：")));
            }
        }
        QCOMPARE(GetGridCaption(15, QStringLiteral("QuosPrice")), QStringLiteral("项目单价"));
        // money columns of line grids are summed under a "合计" footer
        TDicGrid d15;
        ConfiguredGrid g15;
        // Grid 15 is styled so its footer text and its summed columns can be checked.
        ApplyGridStyle(d15, &g15, 15);
        QCOMPARE(d15.EhFootText, QStringLiteral("合计"));
        QVERIFY(g15.columnAt(g15.columnOfField(QStringLiteral("QuosMoney")))->sum);
        QVERIFY(!g15.columnAt(g15.columnOfField(QStringLiteral("QuosPrice")))->sum);
    }

    void seededFormulasRun()
    {
        // The line formula of grids 15-18 is an assignment list the editors put
        // after "update TQuos set"; the roll-up settings are select expressions.
        Db::exec(QStringLiteral("insert into TQuos (QuosACode, ItemID, QuosShowID, QuosPrice, QuosNumber, QuosExchange, QuosDiscount, QuosCost)"
                                " values (?, 0, 1, 10, 3, 1, 0.9, 5)"), {QStringLiteral("BJ-T1")});
        // QuosItemID is not given in the insert, so it is read back to link the component line to
        // this head line.
        const int item = Db::scalar(QStringLiteral("select QuosItemID from TQuos where QuosACode = ?"), {QStringLiteral("BJ-T1")}).toInt();
        Db::exec(QStringLiteral("insert into TQuos (QuosACode, ItemID, QuosShowID, QuosPrice, QuosNumber, QuosCost) values (?, ?, 1, 2, 4, 1.5)"),
                 {QStringLiteral("BJ-T1"), item});
        for (int id : {15, 16, 17, 18}) {
            const QString f = GetGridFormula(id);
            QVERIFY(f.contains(QStringLiteral("QuosMoney=")));
            // Odd ids 15 and 17 update only head lines (ItemID = 0). Even ids 16 and 18 update
            // only component lines (ItemID > 0).
            Db::exec(QStringLiteral("update TQuos set ") + f + QStringLiteral(" where QuosACode = ? and ItemID %1 0").arg(id % 2 ? QStringLiteral("=") : QStringLiteral(">")),
                     {QStringLiteral("BJ-T1")});
        }
        // The head line was inserted with price 10, number 3, discount 0.9 and cost 5. It must end
        // with money 27, tax 3.51 and gain 12.
        const QVariantMap line = Db::firstRow(QStringLiteral("select QuosMoney, QuosTax, QuosGain from TQuos where QuosItemID = ?"), {item});
        QCOMPARE(Db::value(line, QStringLiteral("QuosMoney")).toDouble(), 27.0);
        QCOMPARE(Db::value(line, QStringLiteral("QuosTax")).toDouble(), 3.51);
        QCOMPARE(Db::value(line, QStringLiteral("QuosGain")).toDouble(), 12.0);
        const double comp = Db::scalar(QStringLiteral("select QuosMoney from TQuos where ItemID = ?"), {item}).toDouble();
        // The component line, with price 2 and number 4, must end with money 8.
        QCOMPARE(comp, 8.0);
        const QString roll = Db::scalar(QStringLiteral("select ConfigText from SysConfig where ConfigCode = ?"), {QStringLiteral("Y01QP003")}).toString();
        // The Y01QP003 expression is evaluated over the item's component lines and must match
        // their money, 8.
        QCOMPARE(Db::scalar(QStringLiteral("select ") + roll + QStringLiteral("as QuosPrice from TQuos where QuosACode = ? and ItemID = ?"),
                            {QStringLiteral("BJ-T1"), item}).toDouble(), 8.0);
        const QString cost = Db::scalar(QStringLiteral("select ConfigText from SysConfig where ConfigCode = ?"), {QStringLiteral("Y01QP005")}).toString();
        // The Y01QP005 expression is evaluated on the head line and must give 6.
        QCOMPARE(Db::scalar(QStringLiteral("select ") + cost + QStringLiteral(" as ProjCost from TQuos where QuosItemID = ?"), {item}).toDouble(), 6.0);
    }

    void columnsWithoutDefinitionRow()
    {
        // DicGrids rows but no DicGrid row: columns built, options untouched.
        defineGrid(2, QStringLiteral("合计"));
        // Deleting the header row after defineGrid leaves G with column rows only.
        Db::exec(QStringLiteral("delete from DicGrid where GridID = ?"), {G});
        ConfiguredGrid grid;
        // The empty text is set before ApplyGridStyle, which shows that styling without a header
        // row leaves it alone.
        grid.setEmptyText(QStringLiteral("没有资料"));
        TDicGrid def;
        ApplyGridStyle(def, &grid, G);
        // There are five columns, as with a header row, because Hidden is still left out.
        QCOMPARE(grid.columns().size(), 5);
        // Without a header row, EhSumList 2 is never read, so no footer shows.
        QVERIFY(!grid.footerVisible());
        QVERIFY(!def.loaded);
        QCOMPARE(grid.emptyText(), QStringLiteral("没有资料"));
    }
};

// QTEST_MAIN supplies main, creates the application object the widgets need and runs the private
// slots in declaration order.
QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
