// Work cards and labels on the register engine: a label saved with every
// field empty and edited again, the label captions the firm gives in the
// label grid, Delete on a work card without employee number, the commands
// under their rights (import included), the tool bar of a list, the print
// button's right, the side bar of the work cards, refresh, and the datasets
// a template of either list sees.

#include "RegisterTesting.h"
#include "support/TestDb.h"
#include "core/RecordSet.h"
#include "core/RegisterStore.h"
#include "registers/RegisterEditScreen.h"
#include "registers/RegisterScreens.h"
#include "ui/ConfiguredGrid.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QtTest>
#include <memory>

namespace {
using namespace RegisterTesting;

// Exact text the refusal tests expect when the user lacks the right; commandsUnderRights,
// importAsksItsRight and workCardSideBar each compare the whole message list against this one
// string, so any change to the screens' wording must be made here too.
const QString kRefused = QStringLiteral("您没有该操作权限，请联系管理员！");

// Finds the caption of a column by searching the screen's labels for the one whose buddy is that
// column's edit widget. It returns an empty string when no label points at the widget, so a
// missing caption fails the comparison instead of matching.
QString captionOf(RegisterEditScreen *s, const QString &column)
{
    QWidget *field = s->fieldWidget(column);
    // Goes through every QLabel below the screen; if two labels share the buddy, the first one
    // found wins.
    for (QLabel *l : s->findChildren<QLabel *>())
        if (l->buddy() == field)
            return l->text();
    return QString();
}

} // namespace

// QtTest fixture for the label screen (TfrmLabel) and the work-card screen (TfrmEAD). Each private
// slot runs as a test with init before it and cleanup after it, and each _data slot feeds rows to
// the test of the same name.
class TestPrintLists : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void labelSavedWithEveryFieldEmpty();
    void labelCaptionsFromTheGrid();
    void labelListShowsItsTexts();
    void deleteWithoutFirstField_data();
    void deleteWithoutFirstField();
    void commandsUnderRights_data();
    void commandsUnderRights();
    void importAsksItsRight_data();
    void importAsksItsRight();
    void listToolBar_data();
    void listToolBar();
    void labelPrintRight();
    void workCardSideBar_data();
    void workCardSideBar();
    void refreshShowsRowsStoredElsewhere();
    void printDatasetsHoldTheWholeList();

private:
    // Builds a screen through the registry by class name and takes ownership of it, so it is
    // destroyed at the end of the enclosing scope. qobject_cast gives an empty pointer if the
    // created tab is not a RegisterEditScreen.
    std::unique_ptr<RegisterEditScreen> open(const QString &kind)
    {
        return std::unique_ptr<RegisterEditScreen>(qobject_cast<RegisterEditScreen *>(ScreenRegistry::createTab(kind, nullptr)));
    }
    // Each entry is the dialog name joined by '|' with its arguments, for example "TfrmImport|25".
    // It is cleared in init, so a test sees only the dialogs it opened itself.
    QStringList m_dialogs;   // what the import and dictionary windows were asked for
};

// Runs once before all tests: it prepares the database, installs the core message hook, registers
// the register screens and replaces the two external dialogs with recorders.
void TestPrintLists::initTestCase()
{
    VANTOR_DB_INIT();
    Messages::installCoreHook();
    RegisterRegisterScreens();
    // The import window and the choice lists belong to other parts of the
    // program; here they only say what they were opened with.
    ScreenRegistry::registerDialog(QStringLiteral("TfrmImport"), [this](QWidget *, const QStringList &args) {
        m_dialogs << QStringLiteral("TfrmImport|") + args.join(QLatin1Char('|'));
    });
    // The dictionary windows opened from the work-card side bar arrive here. The arguments are the
    // title and the window caption, as the workCardSideBar rows show.
    ScreenRegistry::registerDialog(QStringLiteral("ShowOtherForm"), [this](QWidget *, const QStringList &args) {
        m_dialogs << QStringLiteral("ShowOtherForm|") + args.join(QLatin1Char('|'));
    });
}

void TestPrintLists::cleanupTestCase()
{
    TestDb::tearDown();
}

// Both register tables are emptied before each test, so every row count starts from zero and only
// the rows the test inserts are seen.
void TestPrintLists::init()
{
    Db::exec(QStringLiteral("delete from TEAD"));
    Db::exec(QStringLiteral("delete from TLabel"));
    m_dialogs.clear();
    // Every test runs as user 0100; grantOnly later narrows the rights, and cleanup removes this
    // user's DicAuthoritys rows again.
    TestDb::loginAs(QStringLiteral("0100"), kMe, QStringLiteral("R001"), QStringLiteral("销售部"));
}

// Undoes changes made outside TEAD and TLabel: the rights rows of user 0100, and the LbText01
// caption that labelCaptionsFromTheGrid rewrites in grid 25.
void TestPrintLists::cleanup()
{
    Db::exec(QStringLiteral("delete from DicAuthoritys where UserCode = '0100'"));
    Db::exec(QStringLiteral("update DicGrids set Caption = '文本01' where GridID = 25 and FieldName = 'LbText01'"));
}

void TestPrintLists::labelSavedWithEveryFieldEmpty()
{
    Messages::Recorder rec;
    auto s = open(QStringLiteral("TfrmLabel"));
    // New followed by Save, with nothing entered, must be accepted.
    QVERIFY(trigger(s.get(), "btnNew"));
    QVERIFY(trigger(s.get(), "btnSave"));
    // If the screen is still editing, the failure text lists every recorded message, joined by
    // '|'.
    QVERIFY2(!s->editing(), qPrintable(rec.texts().join(QLatin1Char('|'))));
    // No message at all, so there is no warning about empty fields either.
    QVERIFY(rec.records.isEmpty());
    QCOMPARE(count(QStringLiteral("select count(*) from TLabel")), 1);
    // Empty fields are stored as NULL, not as empty strings; one row matches with all four sampled
    // columns null.
    QCOMPARE(count(QStringLiteral("select count(*) from TLabel where LbText01 is null and LbDate01 is null and LbNumber01 is null and LbMemo01 is null")), 1);
    // The count label is updated after the save, without reopening the screen.
    QCOMPARE(s->findChild<QLabel *>(QStringLiteral("lblCount"))->text(), QStringLiteral("记录总数：1"));

    // The empty row is still a row: it can be edited and filled.
    QVERIFY(trigger(s.get(), "btnEdit"));
    QVERIFY(s->editing());
    // Values are set through the header record set, as a user typing into the fields would.
    s->header()->setFieldValue(QStringLiteral("LbText02"), QStringLiteral("螺栓 M8"));
    s->header()->setFieldValue(QStringLiteral("LbNumber01"), 120);
    QVERIFY(trigger(s.get(), "btnSave"));
    QCOMPARE(Db::scalar(QStringLiteral("select LbText02 from TLabel")).toString(), QStringLiteral("螺栓 M8"));
    QCOMPARE(Db::scalar(QStringLiteral("select LbNumber01 from TLabel")).toDouble(), 120.0);
    // The field left alone during the edit stays NULL. The row count staying at 1 shows that Edit
    // updated the row instead of inserting a new one.
    QVERIFY(Db::scalar(QStringLiteral("select LbText01 from TLabel")).isNull());
    QCOMPARE(count(QStringLiteral("select count(*) from TLabel")), 1);
}

void TestPrintLists::labelCaptionsFromTheGrid()
{
    {
        auto s = open(QStringLiteral("TfrmLabel"));
        // A caption is read from the grid-25 rows of DicGrids and shown with a full-width colon
        // appended: '文本01' becomes "文本01：".
        QCOMPARE(captionOf(s.get(), QStringLiteral("LbText01")), QStringLiteral("文本01："));
        QCOMPARE(captionOf(s.get(), QStringLiteral("LbMemo02")), QStringLiteral("备注02："));
        // The caption is changed in the database while the screen is open.
        Db::exec(QStringLiteral("update DicGrids set Caption = '品　　名' where GridID = 25 and FieldName = 'LbText01'"));
        // An open screen keeps what it read.
        QCOMPARE(captionOf(s.get(), QStringLiteral("LbText01")), QStringLiteral("文本01："));
    }
    auto s = open(QStringLiteral("TfrmLabel"));
    QCOMPARE(captionOf(s.get(), QStringLiteral("LbText01")), QStringLiteral("品　　名："));
    QCOMPARE(captionOf(s.get(), QStringLiteral("LbText02")), QStringLiteral("文本02："));
    // A column the grid does not caption keeps the built-in caption.
    Db::exec(QStringLiteral("delete from DicGrids where GridID = 25 and FieldName = 'LbDate03'"));
    auto again = open(QStringLiteral("TfrmLabel"));
    QCOMPARE(captionOf(again.get(), QStringLiteral("LbDate03")), QStringLiteral("日期0003："));
    // Puts the removed row back, because cleanup restores only the LbText01 caption.
    Db::exec(QStringLiteral("insert into DicGrids (GridID,ShowID,FieldName,Caption,Width,Show,SumField,DotSize,TitleButton,ButtonStyle,"
                            "DDPassFieldNames,DDAssignBackFieldNames,ReadOnly,TrueField,Color,GridUser,XLSField) values "
                            "(25,13,'LbDate03','日期03',90,0,0,0,0,0,'','',0,1,'','系统默认','日期03')"));
    // The work cards keep their own captions.
    auto cards = open(QStringLiteral("TfrmEAD"));
    // The work-card screen does not use grid 25, so the LbText01 change does not reach it.
    QCOMPARE(captionOf(cards.get(), QStringLiteral("EadCity")), QStringLiteral("市　　籍："));
}

// The delivered label list shows the texts, dates and numbers, not only the
// notes; numbers of both lists are whole.
void TestPrintLists::labelListShowsItsTexts()
{
    auto s = open(QStringLiteral("TfrmLabel"));
    ConfiguredGrid *grid = s->listGrid();
    for (const char *field : {"LbText01", "LbText09", "LbDate01", "LbNumber06", "LbMemo01"})
        QVERIFY2(grid->isColumnVisible(grid->columnOfField(QLatin1String(field))), field);
    // The row key stays hidden, while the texts, dates, numbers and notes all show.
    QVERIFY(!grid->isColumnVisible(grid->columnOfField(QStringLiteral("LbID"))));
    // Whole numbers, as the edit fields show them.
    QCOMPARE(grid->columnAt(grid->columnOfField(QStringLiteral("LbNumber01")))->dotSize, 0);
    auto cards = open(QStringLiteral("TfrmEAD"));
    // The work-card age column also shows no decimals.
    QCOMPARE(cards->listGrid()->columnAt(cards->listGrid()->columnOfField(QStringLiteral("EadAge")))->dotSize, 0);
}

void TestPrintLists::deleteWithoutFirstField_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("other");
    // Each row gives the screen, its table, the field whose absence blocks Delete, and another
    // field used to make the row non-empty.
    QTest::newRow("work card without employee number") << "TfrmEAD" << "TEAD" << "EadCardID" << "EadName";
    QTest::newRow("label without first text") << "TfrmLabel" << "TLabel" << "LbText01" << "LbText02";
}

void TestPrintLists::deleteWithoutFirstField()
{
    QFETCH(QString, screen);
    QFETCH(QString, table);
    QFETCH(QString, first);
    QFETCH(QString, other);
    // The first row lacks the blocking field; the second has it, with the value E002.
    insertRow(table, {{other, QStringLiteral("王小明")}});
    insertRow(table, {{first, QStringLiteral("E002")}, {other, QStringLiteral("李小红")}});
    auto s = open(screen);
    QCOMPARE(s->header()->rowCount(), 2);
    // The screen opens on the row that lacks the first field.
    QVERIFY(s->header()->fieldValue(first).toString().isEmpty());
    {
        Messages::Recorder rec(true);
        QVERIFY(trigger(s.get(), "btnDelete"));
        // The refusal is a single information message, not a question, and both rows remain.
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("没有可删除的数据！")});
        QCOMPARE(rec.records.first().kind, Messages::Kind::Information);
    }
    QCOMPARE(count(QStringLiteral("select count(*) from %1").arg(table)), 2);
    // With its first field the row is deleted after the question.
    s->header()->setCurrentRow(1);
    Messages::Recorder yes(true);
    QVERIFY(trigger(s.get(), "btnDelete"));
    // This time a question is asked. The Recorder named yes is built with true, and the delete
    // going through shows that the question was accepted.
    QCOMPARE(yes.records.first().kind, Messages::Kind::Question);
    QCOMPARE(count(QStringLiteral("select count(*) from %1").arg(table)), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from %1 where %2 = 'E002'").arg(table, first)), 0);
    // The list drops the deleted row without being reopened.
    QCOMPARE(s->header()->rowCount(), 1);
}

void TestPrintLists::commandsUnderRights_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("right");
    // Work-card rows share one right prefix and label rows another; the last three characters
    // differ for New, Edit and Delete.
    QTest::newRow("work card new") << "TfrmEAD" << "btnNew" << "O02Y02A6B01";
    QTest::newRow("work card edit") << "TfrmEAD" << "btnEdit" << "O02Y02A6B02";
    QTest::newRow("work card delete") << "TfrmEAD" << "btnDelete" << "O02Y02A6B03";
    QTest::newRow("label new") << "TfrmLabel" << "btnNew" << "O02Y02A7B01";
    QTest::newRow("label edit") << "TfrmLabel" << "btnEdit" << "O02Y02A7B02";
    QTest::newRow("label delete") << "TfrmLabel" << "btnDelete" << "O02Y02A7B03";
}

// Without its right a command says so and changes nothing; with it New and
// Edit are saved or cancelled, and Delete removes the row.
void TestPrintLists::commandsUnderRights()
{
    QFETCH(QString, screen);
    QFETCH(QString, command);
    QFETCH(QString, right);
    // RegisterDefs supplies the table and the code column of each screen.
    const RegisterDef *d = RegisterDefs::byClass(screen);
    QVERIFY(d);
    // One row, K-1, gives Edit and Delete something to act on.
    insertRow(d->table, {{d->codeColumn, QStringLiteral("K-1")}});
    const QByteArray name = command.toLatin1();
    // With no rights, the command shows only the refusal, does not enter edit mode and leaves the
    // single row.
    grantOnly({});
    {
        Messages::Recorder rec(true);
        // Opened inside the block, so this screen is destroyed before the granted run opens a
        // fresh one.
        auto s = open(screen);
        QVERIFY(trigger(s.get(), name.constData()));
        QCOMPARE(rec.texts(), QStringList{kRefused});
        QVERIFY(!s->editing());
        QCOMPARE(count(QStringLiteral("select count(*) from %1").arg(d->table)), 1);
    }
    // Only the right under test is granted, so no other right can make the command work.
    grantOnly({right});
    Messages::Recorder rec(true);
    auto s = open(screen);
    QVERIFY(trigger(s.get(), name.constData()));
    QVERIFY(!rec.texts().contains(kRefused));
    // Delete removes the only row; the run ends here because there is nothing left to edit.
    if (command == QLatin1String("btnDelete")) {
        QCOMPARE(count(QStringLiteral("select count(*) from %1").arg(d->table)), 0);
        return;
    }
    QVERIFY(s->editing());
    s->header()->setFieldValue(d->codeColumn, QStringLiteral("K-2"));
    // Cancel leaves the table as it was, Save writes.
    QVERIFY(trigger(s.get(), "btnCancel"));
    QVERIFY(!s->editing());
    QCOMPARE(count(QStringLiteral("select count(*) from %1 where %2 = 'K-2'").arg(d->table, d->codeColumn)), 0);
    QCOMPARE(s->header()->rowCount(), 1);
    QCOMPARE(s->currentCode(), QStringLiteral("K-1"));
    // The same command again, this time saved.
    QVERIFY(trigger(s.get(), name.constData()));
    s->header()->setFieldValue(d->codeColumn, QStringLiteral("K-2"));
    QVERIFY(trigger(s.get(), "btnSave"));
    QVERIFY(!s->editing());
    // New adds K-2 beside K-1, giving 2 rows; Edit renames K-1 to K-2, leaving 1 row.
    const int rows = command == QLatin1String("btnNew") ? 2 : 1;
    QCOMPARE(count(QStringLiteral("select count(*) from %1").arg(d->table)), rows);
    QCOMPARE(count(QStringLiteral("select count(*) from %1 where %2 = 'K-2'").arg(d->table, d->codeColumn)), 1);
}

void TestPrintLists::importAsksItsRight_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("dialog");
    // The dialog argument is the grid number: 26 for work cards and 25 for labels, the same 25
    // that holds the label captions.
    QTest::newRow("work cards") << "TfrmEAD" << "O02Y02A6B04" << "TfrmImport|26";
    QTest::newRow("labels") << "TfrmLabel" << "O02Y02A7B04" << "TfrmImport|25";
}

void TestPrintLists::importAsksItsRight()
{
    QFETCH(QString, screen);
    QFETCH(QString, right);
    QFETCH(QString, dialog);
    const RegisterDef *d = RegisterDefs::byClass(screen);
    grantOnly({});
    {
        Messages::Recorder rec;
        auto s = open(screen);
        // The Import caption is there even without the right.
        QCOMPARE(s->findChild<QAction *>(QStringLiteral("btnImport"))->text(), QStringLiteral("导入 &I"));
        QVERIFY(trigger(s.get(), "btnImport"));
        QCOMPARE(rec.texts(), QStringList{kRefused});
        QVERIFY(m_dialogs.isEmpty());
    }
    // Import needs both its own right and the screen's create right.
    grantOnly({right, d->rights.create});
    // Counts the log rows with the import's right code; a successful import adds exactly one.
    const int logged = count(QStringLiteral("select count(*) from SysLog where LogACode = ?"), {right});
    auto s = open(screen);
    QCOMPARE(s->header()->rowCount(), 0);
    // What the import stores shows in the list when it closes.
    ScreenRegistry::registerDialog(QStringLiteral("TfrmImport"), [this, d](QWidget *, const QStringList &args) {
        m_dialogs << QStringLiteral("TfrmImport|") + args.join(QLatin1Char('|'));
        insertRow(d->table, {{d->codeColumn, QStringLiteral("导入-1")}});
    });
    Messages::Recorder rec;
    QVERIFY(trigger(s.get(), "btnImport"));
    QVERIFY(rec.records.isEmpty());
    QCOMPARE(m_dialogs, QStringList{dialog});
    QCOMPARE(count(QStringLiteral("select count(*) from SysLog where LogACode = ?"), {right}), logged + 1);
    // The list is reloaded after the dialog returns and stands on the imported row.
    QCOMPARE(s->header()->rowCount(), 1);
    QCOMPARE(s->currentCode(), QStringLiteral("导入-1"));
    // Not while a row is edited.
    QVERIFY(trigger(s.get(), "btnNew"));
    // While a new row is being edited, trigger reports that Import could not run.
    QVERIFY(!trigger(s.get(), "btnImport"));
}

void TestPrintLists::listToolBar_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("work cards") << "TfrmEAD";
    QTest::newRow("labels") << "TfrmLabel";
}

// The tool bar of a list: no audit, export, add row or search screen;
// 复制 and 查找 stand there and do nothing.
void TestPrintLists::listToolBar()
{
    QFETCH(QString, screen);
    // One row is present, so Copy and Find have something current to act on.
    insertRow(RegisterDefs::byClass(screen)->table, {{RegisterDefs::byClass(screen)->codeColumn, QStringLiteral("T-1")}});
    auto s = open(screen);
    // The screen's object name is its class name.
    QCOMPARE(s->objectName(), screen);
    // Fifteen captions, in tool-bar order. Several share an accelerator letter (&F, &C and &P),
    // and the comparison keeps them exactly as they are.
    const QStringList expected = {QStringLiteral("新建 &N"), QStringLiteral("编辑 &E"), QStringLiteral("复制 &C"), QStringLiteral("删除 &D"),
                                  QStringLiteral("保存 &S"), QStringLiteral("取消 &U"), QStringLiteral("首项 &F"), QStringLiteral("前项 &P"),
                                  QStringLiteral("后项 &X"), QStringLiteral("末项 &L"), QStringLiteral("查找 &F"), QStringLiteral("打印 &P"),
                                  QStringLiteral("导入 &I"), QStringLiteral("刷新 &R"), QStringLiteral("关闭 &C")};
    QStringList actions;
    // Separators are skipped, so only command captions are compared.
    for (QAction *a : s->frame()->toolBar()->actions())
        if (!a->isSeparator())
            actions << a->text();
    QCOMPARE(actions, expected);
    Messages::Recorder rec;
    // Copy and Find must leave the log unchanged, show no message, stay out of edit mode and keep
    // the table at one row.
    const int logRows = count(QStringLiteral("select count(*) from SysLog"));
    QVERIFY(trigger(s.get(), "btnCopy"));
    QVERIFY(trigger(s.get(), "btnFind"));
    QVERIFY(!s->editing());
    QVERIFY(rec.records.isEmpty());
    QCOMPARE(count(QStringLiteral("select count(*) from SysLog")), logRows);
    QCOMPARE(count(QStringLiteral("select count(*) from %1").arg(RegisterDefs::byClass(screen)->table)), 1);
}

void TestPrintLists::labelPrintRight()
{
    grantOnly({});
    {
        auto s = open(QStringLiteral("TfrmLabel"));
        // Without any right, the label screen's Print is disabled.
        QVERIFY(!s->findChild<QAction *>(QStringLiteral("btnPrint"))->isEnabled());
        // The work cards print without a right of their own.
        auto cards = open(QStringLiteral("TfrmEAD"));
        QVERIFY(cards->findChild<QAction *>(QStringLiteral("btnPrint"))->isEnabled());
    }
    // Besides the print right, the create right is granted so that New can run.
    grantOnly({QStringLiteral("O02Y02A7B05"), QStringLiteral("O02Y02A7B01")});
    Messages::Recorder rec;
    auto s = open(QStringLiteral("TfrmLabel"));
    QAction *print = s->findChild<QAction *>(QStringLiteral("btnPrint"));
    QVERIFY(print->isEnabled());
    QVERIFY(trigger(s.get(), "btnNew"));
    // Print is disabled while a row is edited and enabled again after Cancel.
    QVERIFY(!print->isEnabled());
    QVERIFY(trigger(s.get(), "btnCancel"));
    QVERIFY(print->isEnabled());
    QVERIFY(rec.records.isEmpty());
}

void TestPrintLists::workCardSideBar_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("dialog");
    // Each row gives the side-bar command, its caption, its right and the expected dialog entry.
    // For the sexes row the button caption "性别" differs from the title passed to the dialog.
    QTest::newRow("departments") << "btnDicDept" << "部门资料" << "S02M05A01" << "ShowOtherForm|部门资料|企业资料管理 - [部门资料]";
    QTest::newRow("positions") << "btnDicPosition" << "职务资料" << "O02Y02A6B06" << "ShowOtherForm|职务资料|工卡打印管理 - [职务资料]";
    QTest::newRow("sexes") << "btnDicSex" << "性别" << "O02Y02A6B07" << "ShowOtherForm|性别资料|工卡打印管理 - [性别资料]";
}

void TestPrintLists::workCardSideBar()
{
    QFETCH(QString, command);
    QFETCH(QString, caption);
    QFETCH(QString, right);
    QFETCH(QString, dialog);
    const QByteArray name = command.toLatin1();
    grantOnly({});
    {
        Messages::Recorder rec;
        auto s = open(QStringLiteral("TfrmEAD"));
        // The button caption shows even without the right.
        QCOMPARE(s->findChild<QAction *>(command)->text(), caption);
        QVERIFY(trigger(s.get(), name.constData()));
        QCOMPARE(rec.texts(), QStringList{kRefused});
        QVERIFY(m_dialogs.isEmpty());
    }
    grantOnly({right});
    auto s = open(QStringLiteral("TfrmEAD"));
    QVERIFY(trigger(s.get(), name.constData()));
    // With the right, exactly one dialog opens, with the title and window caption as arguments.
    QCOMPARE(m_dialogs, QStringList{dialog});
    // The labels have no dictionaries.
    auto labels = open(QStringLiteral("TfrmLabel"));
    // The label screen has no action of this name at all, so findChild returns null.
    QVERIFY(!labels->findChild<QAction *>(command));
}

void TestPrintLists::refreshShowsRowsStoredElsewhere()
{
    insertRow(QStringLiteral("TEAD"), {{QStringLiteral("EadCardID"), QStringLiteral("E001")}, {QStringLiteral("EadName"), QStringLiteral("王小明")}});
    auto s = open(QStringLiteral("TfrmEAD"));
    // The list is loaded once when the screen opens, so the row inserted next is not yet shown.
    QCOMPARE(s->header()->rowCount(), 1);
    insertRow(QStringLiteral("TEAD"), {{QStringLiteral("EadCardID"), QStringLiteral("E002")}, {QStringLiteral("EadName"), QStringLiteral("李小红")}});
    Db::exec(QStringLiteral("update TEAD set EadName = '王大明' where EadCardID = 'E001'"));
    // Refresh rereads the table, picking up both the new row and the name changed outside the
    // screen.
    QVERIFY(trigger(s.get(), "btnRefresh"));
    QCOMPARE(s->header()->rowCount(), 2);
    // The list stays on E001 even though a row was added.
    QCOMPARE(s->currentCode(), QStringLiteral("E001"));
    QCOMPARE(s->header()->fieldValue(QStringLiteral("EadName")).toString(), QStringLiteral("王大明"));
    QCOMPARE(s->findChild<QLabel *>(QStringLiteral("lblCount"))->text(), QStringLiteral("记录总数：2"));
}

// `vantorctl report` prints a list as its screen hands it over: every row,
// standing on the one asked for.
void TestPrintLists::printDatasetsHoldTheWholeList()
{
    for (const char *card : {"E001", "E002", "E003"})
        insertRow(QStringLiteral("TEAD"), {{QStringLiteral("EadCardID"), QLatin1String(card)}});
    bool handled = false;
    // Handled is set when the call produced the datasets.
    const QList<ReportDataset> data = RegisterStore::printDatasets(13, QStringLiteral("E002"), &handled);
    QVERIFY(handled);
    QCOMPARE(data.size(), 1);
    QCOMPARE(data.first().name(), QStringLiteral("工卡列表"));
    // The dataset holds all three TEAD rows, not only the row asked for.
    QCOMPARE(data.first().rowCount(), 3);
    // current() is zero-based: E002 is the second of the three rows inserted, so the position is
    // 1.
    QCOMPARE(data.first().current(), 1);
    // For an unknown code with 12 the call throws DbError, which the test expects.
    QVERIFY_THROWS_EXCEPTION(DbError, RegisterStore::printDatasets(12, QStringLiteral("无此标签"), &handled));
}

// Generates main for the fixture. The moc include is needed because a Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestPrintLists)
#include "tst_printlists.moc"
