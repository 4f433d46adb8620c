// 网格风格 driven through its widgets: choosing a layout renumbers its
// columns, options and columns are saved to the shared rows and the next grid
// built from them shows the change; the visibility and sum dialogs write at
// once; widths come back from the preview, hidden columns included; a write
// that meets a vanished row is a conflict; F12 shows every layout.

#include "support/TestDb.h"
#include "WidgetLookup.h"
#include "admin/AdminScreens.h"
#include "admin/ChooseGridIDFrm.h"
#include "admin/FormStyleFrm.h"
#include "admin/GridStyleFrm.h"
#include "admin/SetGridFieldFrm.h"
#include "core/RecordSet.h"
#include "ui/AppStyle.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridStyle.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {
// GridID of the test layout; init rewrites its rows before every slot.
const int G = 960;

// A layout of five columns: ShowIDs with a gap and a twin, the third
// hidden, the first with a title button.
void defineLayout()
{
    // The options row in DicGrid and the column rows in DicGrids are both removed first, so every
    // slot starts from the same five columns.
    Db::exec(QStringLiteral("delete from DicGrid where GridID = ?"), {G});
    Db::exec(QStringLiteral("delete from DicGrids where GridID = ?"), {G});
    // One options row with ShowFlag 1, RowSelect 1, EhSumList -1 (no sum line), FrozenCols 0,
    // STFilter 0, FlatFlag 0 and Formula x=1; the later checks compare against these values.
    Db::exec(QStringLiteral("insert into DicGrid (GridID, ShowText, FormName, GridName, TableName, ShowFlag, FlatFlag, Editing, RowSelect,"
                            " MultiTitle, AutoFitColWidths, EhAutoSortMarking, EhMultiSortMarking, EhShowRecNo, EhSortLocal, EhDrawMemoText,"
                            " EhRowHighlight, EhDialogFind, EhSumList, EhFootText, EhSumListCol, EhColumnMove, FrozenCols, STFilter, EhFixed3D,"
                            " OneStyle, PacketRec, Formula)"
                            " values (?, '测试布局', 'TfrmTest', 'grdTest', 'TLeave', 1, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, -1, '', '#FDE9D9',"
                            " 1, 0, 0, 1, 0, 0, 'x=1')"),
             {G});
    struct C {
        int show;
        const char *field;
        const char *caption;
        int width;
        int visible;
        int titleButton;
    };
    // ShowIDs 10, 10, 15, 40, 41: LCode and LName share 10 and the gap before 40 is closed, so
    // renumbering gives 1 to 5; LDept has Show 0, and only LCode has a title button.
    const C cols[] = {
        {10, "LCode", "请假单号", 80, 1, 1},
        {10, "LName", "姓名", 70, 1, 0},
        {15, "LDept", "部门", 60, 0, 0},
        {40, "LType", "类别", 90, 1, 0},
        {41, "LDays", "天数", 50, 1, 0},
    };
    for (const C &c : cols)
        Db::exec(QStringLiteral("insert into DicGrids (GridID, ShowID, FieldName, Caption, Width, Show, SumField, DotSize, TitleButton, ButtonStyle,"
                                " ReadOnly, TrueField, Color, GridUser) values (?, ?, ?, ?, ?, ?, 0, 0, ?, 0, 0, 1, '', '系统默认')"),
                 {G, c.show, QString::fromUtf8(c.field), QString::fromUtf8(c.caption), c.width, c.visible, c.titleButton});
}

// Lists FieldName=ShowID in shown order; GridsID breaks ties, so two columns with the same ShowID
// keep their insert order.
QStringList order()
{
    QStringList out;
    for (const QVariantMap &r : Db::rows(QStringLiteral("select FieldName, ShowID from DicGrids where GridID = ? order by ShowID, GridsID"), {G}))
        out << Db::value(r, QStringLiteral("FieldName")).toString() + QLatin1Char('=') + Db::value(r, QStringLiteral("ShowID")).toString();
    return out;
}

QVariant option(const char *column)
{
    // The column name is placed in the SQL text because it cannot be a bound parameter; only
    // literal names from these tests are passed.
    return Db::scalar(QStringLiteral("select %1 from DicGrid where GridID = ?").arg(QLatin1String(column)), {G});
}



// Runs `work` on the next modal dialog of class `T` that opens, then lets it close.
template <class T>
void onDialog(const std::function<void(T *)> &work)
{
    // Queued on a zero timer so that it runs inside the modal dialog's own event loop, after the
    // dialog is shown; only the first visible top-level of type T is worked on, and nothing
    // happens if none is open.
    QTimer::singleShot(0, [work] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<T *>(w); d && d->isVisible()) {
                work(d);
                return;
            }
    });
}
} // namespace

// Each slot builds its own windows; init redefines layout G beforehand, so earlier writes do not
// carry over.
class TestGridStyle : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void registeredUnderTheMainWindowsKind();
    void choosingRenumbersAndFills();
    void nothingChosenAsksForATable();
    void statesOfBrowseAndEdit();
    void saveWritesBothTablesAndTheNextGridShowsIt();
    void sumLineFromTheCheckBox_data();
    void sumLineFromTheCheckBox();
    void visibilityDialogWritesAtOnce();
    void firstColumnCannotMoveUp();
    void sumDialogMovesRows();
    void widthsComeBackForEveryColumn();
    void conflictWhenARowVanished();
    void unifyColoursEveryListedLayout();
    void f12ShowsEveryLayout();
    void chooserFiltersAndTakesARow();
    void styleChooserAppliesAtOnce();
};

void TestGridStyle::initTestCase()
{
    VANTOR_DB_INIT();
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"));
    RegisterAdminScreens();
}

void TestGridStyle::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestGridStyle::init()
{
    defineLayout();
}

void TestGridStyle::registeredUnderTheMainWindowsKind()
{
    QVERIFY(ScreenRegistry::hasTab(QStringLiteral("TfrmGridStyle")));
    // The tab is registered under the tab name TsGridStyle.
    QCOMPARE(ScreenRegistry::tabInfo(QStringLiteral("TfrmGridStyle")).tabName, QStringLiteral("TsGridStyle"));
    QVERIFY(ScreenRegistry::hasDialog(QStringLiteral("TfrmFormStyle")));
    std::unique_ptr<QWidget> w(ScreenRegistry::createTab(QStringLiteral("TfrmGridStyle"), nullptr));
    QCOMPARE(w->windowTitle(), QStringLiteral("网格风格"));
}

void TestGridStyle::choosingRenumbersAndFills()
{
    TfrmGridStyle w;
    // Choosing the layout writes the renumbering straight away, before any edit or save.
    w.chooseLayout(G);
    // Gaps and twins become 1, 2, 3 ... in their order, written at once.
    QCOMPARE(order(), (QStringList{"LCode=1", "LName=2", "LDept=3", "LType=4", "LDays=5"}));
    QCOMPARE(child<QLineEdit>(&w, "edtShowText")->text(), QStringLiteral("测试布局"));
    QCOMPARE(child<QLineEdit>(&w, "edtTableName")->text(), QStringLiteral("TLeave"));
    QCOMPARE(child<QLineEdit>(&w, "edtFormName")->text(), QStringLiteral("TfrmTest"));
    QVERIFY(!child<QCheckBox>(&w, "chkEhSumList")->isChecked());
    QVERIFY(child<QCheckBox>(&w, "chkRowSelect")->isChecked());
    QCOMPARE(child<QPlainTextEdit>(&w, "mmoFormula")->toPlainText(), QStringLiteral("x=1"));
    QCOMPARE(w.columns()->rowCount(), 5);
    // The preview has a column for every row, the hidden one hidden.
    QCOMPARE(w.preview()->columns().size(), 5);
    // Column 2 is LDept, stored with Show 0.
    QVERIFY(!w.preview()->isColumnVisible(2));
    QVERIFY(w.preview()->isColumnVisible(3));
}

void TestGridStyle::nothingChosenAsksForATable()
{
    TfrmGridStyle w;
    Messages::Recorder rec;
    // btnEdit stays enabled with no layout chosen, so trigger returns true, but it only shows the
    // message, with an empty title.
    QVERIFY(trigger(&w, "btnEdit"));
    QCOMPARE(rec.last(), QStringLiteral("请先选择目标表。"));
    QCOMPARE(rec.records.last().title, QString());
    w.showFields();
    w.sumFields();
    QCOMPARE(w.saveLayout(), false);
    // Edit, showFields, sumFields and saveLayout each add one message, four in all, and no edit
    // state began.
    QCOMPARE(rec.records.size(), 4);
    QVERIFY(!w.editing());
}

void TestGridStyle::statesOfBrowseAndEdit()
{
    TfrmGridStyle w;
    w.chooseLayout(G);
    auto enabled = [&](const char *name) { return child<QAction>(&w, name)->isEnabled(); };
    // Browse state: only edit is available; save, the visibility dialog and the sum dialog need
    // editing.
    QVERIFY(enabled("btnEdit") && !enabled("btnSave") && !enabled("btnShow") && !enabled("btnSum"));
    QVERIFY(!child<QAction>(&w, "mniSaveWidth")->isVisible());
    QVERIFY(child<QLineEdit>(&w, "edtEhFootText")->isReadOnly());
    QVERIFY(!child<QCheckBox>(&w, "chkFlatFlag")->isEnabled());
    QVERIFY(!child<QAction>(&w, "btnView")->isVisible());
    QVERIFY(!child<QAction>(&w, "btnAdmin")->isVisible());

    QVERIFY(trigger(&w, "btnEdit"));
    QVERIFY(w.editing());
    QVERIFY(!enabled("btnEdit") && enabled("btnSave") && enabled("btnShow") && enabled("btnSum"));
    QVERIFY(child<QAction>(&w, "mniSaveWidth")->isVisible());
    QVERIFY(child<QAction>(&w, "mniSumField")->isVisible());
    QVERIFY(!child<QLineEdit>(&w, "edtEhFootText")->isReadOnly());
    QVERIFY(child<QLineEdit>(&w, "edtTableName")->isReadOnly());
    QVERIFY(child<QLineEdit>(&w, "edtEhSumListCol")->isReadOnly());
    // The marker is appended once.
    QVERIFY(trigger(&w, "btnEdit") == false);
    w.editLayout();
    QCOMPARE(w.windowTitle(), QStringLiteral("网格风格[编辑中...]"));
    // Saving ends the edit state and removes the marker from the title.
    QVERIFY(w.saveLayout());
    QCOMPARE(w.windowTitle(), QStringLiteral("网格风格"));
    QVERIFY(!w.editing());
}

void TestGridStyle::saveWritesBothTablesAndTheNextGridShowsIt()
{
    TfrmGridStyle w;
    w.chooseLayout(G);
    QVERIFY(trigger(&w, "btnEdit"));
    child<QCheckBox>(&w, "chkFlatFlag")->setChecked(true);
    child<QCheckBox>(&w, "chkRowSelect")->setChecked(false);
    child<QCheckBox>(&w, "chkSTFilter")->setChecked(true);
    child<QLineEdit>(&w, "edtEhFootText")->setText(QStringLiteral("合计"));
    child<QSpinBox>(&w, "edtFrozenCols")->setValue(2);
    child<QPlainTextEdit>(&w, "mmoFormula")->setPlainText(QStringLiteral("LDays=LDays*2"));
    // A column's title changed in the column grid.
    QVERIFY(w.columns()->setValue(1, QStringLiteral("Caption"), QStringLiteral("员工姓名")));
    QVERIFY(trigger(&w, "btnSave"));
    QCOMPARE(option("FlatFlag").toInt(), 1);
    QCOMPARE(option("RowSelect").toInt(), 0);
    QCOMPARE(option("STFilter").toInt(), 1);
    QCOMPARE(option("EhFootText").toString(), QStringLiteral("合计"));
    QCOMPARE(option("FrozenCols").toInt(), 2);
    QCOMPARE(option("Formula").toString(), QStringLiteral("LDays=LDays*2"));
    QCOMPARE(Db::scalar(QStringLiteral("select Caption from DicGrids where GridID = ? and FieldName = 'LName'"), {G}).toString(),
             QStringLiteral("员工姓名"));
    // The next screen that builds the grid shows the change.
    ConfiguredGrid grid;
    // An empty definition filled from GridID G, as a screen builds its grid, so the saved rows are
    // read afresh.
    TDicGrid def;
    ApplyGridStyle(def, &grid, G);
    QCOMPARE(grid.columns().at(1).caption, QStringLiteral("员工姓名"));
    QCOMPARE(grid.options().FlatFlag, 1);
    QCOMPARE(grid.view()->frozenColumns(), 2);
    QVERIFY(grid.titleFiltersVisible());
}

void TestGridStyle::sumLineFromTheCheckBox_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("stored");
    // The check box decides: checked keeps a number of 0 or more and turns -1 into 1, while
    // unchecked stores -1 whatever the spin box says.
    QTest::newRow("checked at -1 gives 1") << true << -1 << 1;
    QTest::newRow("checked keeps the column") << true << 3 << 3;
    QTest::newRow("checked at 0") << true << 0 << 0;
    QTest::newRow("unchecked is -1 whatever the number") << false << 3 << -1;
}

void TestGridStyle::sumLineFromTheCheckBox()
{
    QFETCH(bool, checked);
    QFETCH(int, number);
    QFETCH(int, stored);
    TfrmGridStyle w;
    w.chooseLayout(G);
    w.editLayout();
    child<QSpinBox>(&w, "edtEhSumList")->setValue(number);
    child<QCheckBox>(&w, "chkEhSumList")->setChecked(checked);
    QVERIFY(w.saveLayout());
    QCOMPARE(option("EhSumList").toInt(), stored);
    // Loading again shows the check box as the stored number says.
    w.chooseLayout(G);
    // A stored number of 0 or more means a sum line, and the box is checked exactly then.
    QCOMPARE(child<QCheckBox>(&w, "chkEhSumList")->isChecked(), stored >= 0);
}

void TestGridStyle::visibilityDialogWritesAtOnce()
{
    TfrmGridStyle w;
    w.chooseLayout(G);
    w.editLayout();
    // 取消 keeps what was written; the editor is not reloaded.
    onDialog<TfrmSetGridField>([](TfrmSetGridField *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("设置字段显隐性"));
        // The one hidden column, LDept, starts in the off list and the other four in the on list;
        // LDept is then moved on and LDays off.
        QCOMPARE(d->offList()->topLevelItemCount(), 1);
        QCOMPARE(d->onList()->topLevelItemCount(), 4);
        QVERIFY(d->selectField(QStringLiteral("LDept")));
        d->moveSelected(true);
        QVERIFY(d->selectField(QStringLiteral("LDays")));
        d->moveSelected(false);
        // Column 1 of a list item holds the field name.
        QCOMPARE(d->offList()->topLevelItem(0)->text(1), QStringLiteral("LDays"));
        d->reject();
    });
    QVERIFY(trigger(&w, "btnShow"));
    // Both moves were written despite the reject, yet the preview still shows column 4 (LDays)
    // because the editor was not reloaded.
    QCOMPARE(Db::scalar(QStringLiteral("select Show from DicGrids where GridID = ? and FieldName = 'LDept'"), {G}).toInt(), 1);
    QCOMPARE(Db::scalar(QStringLiteral("select Show from DicGrids where GridID = ? and FieldName = 'LDays'"), {G}).toInt(), 0);
    QVERIFY(w.preview()->isColumnVisible(4));

    // 确定 reloads the layout in the editor: the preview follows.
    onDialog<TfrmSetGridField>([](TfrmSetGridField *d) {
        // All columns are moved off and the dialog accepted, so the reloaded preview hides all
        // five.
        d->moveAll(false);
        QCOMPARE(d->onList()->topLevelItemCount(), 0);
        d->accept();
    });
    w.showFields();
    for (int c = 0; c < 5; ++c)
        QVERIFY(!w.preview()->isColumnVisible(c));
}

void TestGridStyle::firstColumnCannotMoveUp()
{
    // Shown: LCode, LName, LType, LDays; LDept (hidden) lies between LName and LType.
    TfrmGridStyle w;
    w.chooseLayout(G);
    // The dialog is built directly for G and never run modally, so its moves are called without
    // onDialog.
    TfrmSetGridField d(G);
    Messages::Recorder rec;
    QVERIFY(d.selectField(QStringLiteral("LCode")));
    // LCode is the first shown column and LDays the last, so both moves are refused with a message
    // and the numbering stays 1 to 5.
    d.moveUp();
    QCOMPARE(rec.last(), QStringLiteral("当前选择的字段已经显示在第一位！"));
    QVERIFY(d.selectField(QStringLiteral("LDays")));
    d.moveDown();
    QCOMPARE(rec.last(), QStringLiteral("当前选择的字段已经显示在最后！"));
    QCOMPARE(order(), (QStringList{"LCode=1", "LName=2", "LDept=3", "LType=4", "LDays=5"}));
    // The hidden column between two shown ones does not block their exchange.
    QVERIFY(d.selectField(QStringLiteral("LType")));
    d.moveUp();
    // LType and LName exchange ShowIDs 4 and 2, while LDept keeps 3 between them.
    QCOMPARE(order(), (QStringList{"LCode=1", "LType=2", "LDept=3", "LName=4", "LDays=5"}));
    // The moved row stays selected: once more and it is first.
    d.moveUp();
    QCOMPARE(order(), (QStringList{"LType=1", "LCode=2", "LDept=3", "LName=4", "LDays=5"}));
    QCOMPARE(d.onList()->currentItem()->text(1), QStringLiteral("LType"));
    // Only the two refusals produced messages.
    QCOMPARE(rec.records.size(), 2);
}

void TestGridStyle::sumDialogMovesRows()
{
    TfrmGridStyle w;
    w.chooseLayout(G);
    onDialog<TfrmSetSumField>([](TfrmSetSumField *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("设置合计字段[数字类型]"));
        QVERIFY(d->selectField(QStringLiteral("LDays")));
        // LDays is moved to the summed list; accept writes SumField 1 for that column alone, and
        // preview column 4 gets its sum.
        d->moveSelected(true);
        d->accept();
    });
    w.sumFields();
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicGrids where GridID = ? and SumField = 1"), {G}).toInt(), 1);
    QVERIFY(w.preview()->columns().at(4).sum);
}

void TestGridStyle::widthsComeBackForEveryColumn()
{
    TfrmGridStyle w;
    w.resize(1200, 800);
    // Shown and sized so that the preview's view has real column widths to read back.
    w.show();
    w.chooseLayout(G);
    w.editLayout();
    // Row 3 is made current first, to check that reading widths does not move the column grid.
    w.columns()->setCurrentRow(3);
    // Column 1 is LName and column 4 is LDays.
    w.preview()->view()->setColumnWidth(1, 133);
    w.preview()->view()->setColumnWidth(4, 77);
    QVERIFY(trigger(&w, "mniSaveWidth"));
    // The column grid stays on its row; widths wait for the save.
    QCOMPARE(w.columns()->currentRow(), 3);
    QCOMPARE(Db::scalar(QStringLiteral("select Width from DicGrids where GridID = ? and FieldName = 'LName'"), {G}).toInt(), 70);
    QVERIFY(w.saveLayout());
    const auto width = [](const char *field) {
        return Db::scalar(QStringLiteral("select Width from DicGrids where GridID = ? and FieldName = ?"), {G, QLatin1String(field)}).toInt();
    };
    QCOMPARE(width("LName"), 133);
    QCOMPARE(width("LDays"), 77);
    // The hidden column keeps its own width on its own row ...
    QCOMPARE(width("LDept"), 60);
    QCOMPARE(width("LType"), 90);
    // ... and the title button's ten pixels are not stored: no creeping width.
    QCOMPARE(width("LCode"), 80);
    // A second round of reading widths and saving must not add the title button's extra pixels to
    // LCode either.
    w.editLayout();
    QVERIFY(trigger(&w, "mniSaveWidth"));
    QVERIFY(w.saveLayout());
    QCOMPARE(width("LCode"), 80);
}

void TestGridStyle::conflictWhenARowVanished()
{
    TfrmGridStyle w;
    w.chooseLayout(G);
    w.editLayout();
    // Row 0 is LCode.
    QVERIFY(w.columns()->setValue(0, QStringLiteral("Caption"), QStringLiteral("单号")));
    // Another workstation removed the row meanwhile.
    Db::exec(QStringLiteral("delete from DicGrids where GridID = ? and FieldName = 'LCode'"), {G});
    Messages::Recorder rec;
    // The write finds no LCode row: the save fails with a warning, the title ends with the
    // protected marker, and the editing marker is gone.
    QVERIFY(!w.saveLayout());
    QCOMPARE(rec.last(), QStringLiteral("编辑冲突，保存操作被终止！"));
    QCOMPARE(rec.records.last().kind, Messages::Kind::Warning);
    QVERIFY(w.windowTitle().endsWith(TfrmGridStyle::protectedMarker()));
    QVERIFY(!w.windowTitle().contains(TfrmGridStyle::editingMarker()));

    // The options row gone: the same.
    defineLayout();
    TfrmGridStyle v;
    v.chooseLayout(G);
    v.editLayout();
    Db::exec(QStringLiteral("delete from DicGrid where GridID = ?"), {G});
    rec.clear();
    QVERIFY(!v.saveLayout());
    QCOMPARE(rec.last(), QStringLiteral("编辑冲突，保存操作被终止！"));
}

void TestGridStyle::unifyColoursEveryListedLayout()
{
    // Gives layout 1 a distinct footer colour, to show later that unifying leaves it alone.
    Db::exec(QStringLiteral("update DicGrid set EhSumListCol = '#000000' where GridID = 1"));
    TfrmGridStyle w;
    w.chooseLayout(G);
    w.editLayout();
    // The colour appears as #RRGGBB: 0x12, 0x34, 0x56 gives #123456.
    w.setFooterColour(QColor(0x12, 0x34, 0x56));
    QCOMPARE(child<QLineEdit>(&w, "edtEhSumListCol")->text(), QStringLiteral("#123456"));
    w.unifyColour();
    // Nothing is written before the save.
    QVERIFY(Db::scalar(QStringLiteral("select count(*) from DicGrid where ShowFlag = 1 and EhSumListCol = '#123456'")).toInt() == 0);
    QVERIFY(w.saveLayout());
    // After the save, no listed layout (ShowFlag 1) has any other footer colour.
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicGrid where ShowFlag = 1 and EhSumListCol <> '#123456'")).toInt(), 0);
    // Layouts not listed (ShowFlag 0) keep theirs.
    QCOMPARE(Db::scalar(QStringLiteral("select EhSumListCol from DicGrid where GridID = 1")).toString(), QStringLiteral("#000000"));
    // Unifying other layouts' rows leaves G as the chosen layout.
    QCOMPARE(w.gridId(), G);
}

void TestGridStyle::f12ShowsEveryLayout()
{
    TfrmGridStyle w;
    QAction *admin = child<QAction>(&w, "btnAdmin");
    // F12 turns the admin view on here; the second press turns it off again.
    QTest::keyClick(&w, Qt::Key_F12);
    QVERIFY(admin->isVisible());
    QVERIFY(trigger(&w, "btnAdmin"));
    QVERIFY(w.adminView());
    // In the admin view the chooser also lists layout 1.
    w.chooser()->dropDown(&w, w.adminView());
    bool styleEditorListed = false;
    for (int r = 0; r < w.chooser()->layouts()->rowCount(); ++r)
        styleEditorListed = styleEditorListed || w.chooser()->layouts()->value(r, QStringLiteral("GridID")).toInt() == 1;
    QVERIFY(styleEditorListed);
    w.chooser()->hide();
    QTest::keyClick(&w, Qt::Key_F12);
    QVERIFY(!admin->isVisible());
    QVERIFY(!w.adminView());
    w.chooser()->dropDown(&w, w.adminView());
    for (int r = 0; r < w.chooser()->layouts()->rowCount(); ++r)
        QVERIFY(w.chooser()->layouts()->value(r, QStringLiteral("GridID")).toInt() != 1);
    w.chooser()->hide();
}

void TestGridStyle::chooserFiltersAndTakesARow()
{
    TfrmGridStyle w;
    TfrmChooseGridID *c = w.chooser();
    c->dropDown(child<QLineEdit>(&w, "edtShowText"), false);
    const int all = c->layouts()->rowCount();
    // The test database holds more than 20 layouts, so the filters below have something to narrow.
    QVERIFY(all > 20);
    c->searchLine()->setText(QStringLiteral("测试布"));
    QCOMPARE(c->layouts()->rowCount(), 1);
    // Matching ignores case: tleave finds G's TLeave and at least one other layout.
    c->searchLine()->setText(QStringLiteral("tleave"));
    QVERIFY(c->layouts()->rowCount() >= 2);
    // The form name is matched too, narrowing the list to G alone.
    c->searchLine()->setText(QStringLiteral("TfrmTest"));
    QCOMPARE(c->layouts()->rowCount(), 1);
    // Taking the only row chooses G, fills the fields and hides the chooser.
    c->acceptCurrent();
    QCOMPARE(w.gridId(), G);
    QCOMPARE(child<QLineEdit>(&w, "edtShowText")->text(), QStringLiteral("测试布局"));
    QVERIFY(!c->isVisible());
    // Every drop-down starts from the whole list again.
    c->dropDown(child<QLineEdit>(&w, "edtShowText"), false);
    QCOMPARE(c->layouts()->rowCount(), all);
    c->hide();
}

void TestGridStyle::styleChooserAppliesAtOnce()
{
    QStringList applied;
    // The applier only records each name and returns it as the applied style, so no real style is
    // set.
    AppStyle::setApplier([&](const QString &name) {
        applied << name;
        return name;
    });
    TfrmFormStyle w;
    QListWidget *list = w.styleList();
    // Seven styles are listed; applyRow returns the applied name, LUNA for row 2 and SYSTEM for
    // row 6, and calls the applier once for each.
    QCOMPARE(list->count(), 7);
    QCOMPARE(list->item(0)->text(), QStringLiteral("璀璨星空"));
    QCOMPARE(w.applyRow(2), QStringLiteral("LUNA"));
    QCOMPARE(w.applyRow(6), QStringLiteral("SYSTEM"));
    QCOMPARE(applied, (QStringList{"LUNA", "SYSTEM"}));
    // The empty function removes the recording applier again.
    AppStyle::setApplier({});
}

int main(int argc, char **argv)
{
    // The QApplication is created here before the test object, since the slots build widgets.
    QApplication app(argc, argv);
    TestGridStyle t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_gridstyle.moc"
