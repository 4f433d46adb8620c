// 数据库后台 driven through its widgets: a select fills the result grid, a
// change is made and says how many rows it touched, a failing statement
// shows the database's words; the keyword buttons write at the caret; the
// table list gives field names or the virtual-table message; the library
// of statements is kept.

#include "support/TestDb.h"
#include "WidgetLookup.h"
#include "admin/AdminScreens.h"
#include "admin/SqlMngFrm.h"
#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {


// The expected opening of the message for a statement that returns no result set. The update and
// the failing select both start with it.
const QString NoResult = QStringLiteral("当前语句(Update/Inser into)无需返回结果或语句执行有误，请自行核实。");
}

class TestSqlMng : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void registeredAsTheBackOfficeTab();
    void selectFillsTheResultGrid();
    void updateChangesDataAndSaysHowMuch();
    void failingStatementShowsTheDatabasesWords();
    void keywordButtonsWriteAtTheCaret();
    void tableListGivesFieldsOrTheVirtualMessage();
    void libraryNewCopySaveDelete();
};

void TestSqlMng::initTestCase()
{
    VANTOR_DB_INIT();
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"));
    RegisterAdminScreens();
    // Three leave rows are added: QJ-1 to QJ-3, with day amounts 1, 2 and 3. The grid, sum and
    // row-count checks rely on them.
    for (int i = 1; i <= 3; ++i)
        Db::exec(QStringLiteral("insert into TLeave (LCode, LName, LDayAmount) values (?, ?, ?)"),
                 {QStringLiteral("QJ-%1").arg(i), QStringLiteral("员工%1").arg(i), i});
}

void TestSqlMng::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestSqlMng::registeredAsTheBackOfficeTab()
{
    const ScreenRegistry::TabInfo info = ScreenRegistry::tabInfo(QStringLiteral("TfrmSqlMng"));
    QCOMPARE(info.caption, QStringLiteral("后台管理"));
    QCOMPARE(info.tabName, QStringLiteral("TsSqlMng"));
    TfrmSqlMng w;
    QCOMPARE(w.windowTitle(), QStringLiteral("数据库后台"));
    QCOMPARE(child<QLabel>(&w, "lblWarning")->text(), QStringLiteral("【修改后台是极其危险的操作，请慎重！】"));
}

void TestSqlMng::selectFillsTheResultGrid()
{
    TfrmSqlMng w;
    Messages::Recorder rec;
    w.statementMemo()->setPlainText(QStringLiteral("select LCode, LName, LDayAmount from TLeave order by LCode"));
    QVERIFY(trigger(&w, "btnRun"));
    QVERIFY(rec.records.isEmpty());
    QCOMPARE(w.result()->rowCount(), 3);
    QCOMPARE(w.resultGrid()->rowCount(), 3);
    // Ordered by LCode, row 1 is QJ-2, and column 1 is LName, which gives 员工2.
    QCOMPARE(w.resultGrid()->cellText(1, 1), QStringLiteral("员工2"));
    // An empty result is still a result.
    w.statementMemo()->setPlainText(QStringLiteral("select * from TLeave where 1 = 0"));
    w.runStatement();
    QVERIFY(rec.records.isEmpty());
    QVERIFY(w.result()->isOpen());
    QCOMPARE(w.result()->rowCount(), 0);
    // Clearing empties the memo and closes the result.
    QVERIFY(trigger(&w, "btnClear"));
    QVERIFY(w.statementMemo()->toPlainText().isEmpty());
    QVERIFY(!w.result()->isOpen());
}

void TestSqlMng::updateChangesDataAndSaysHowMuch()
{
    TfrmSqlMng w;
    Messages::Recorder rec;
    // The update adds 10 to the rows holding 2 and 3. The sum becomes 1 + 12 + 13 = 26, and the
    // message reports 2 rows.
    w.statementMemo()->setPlainText(QStringLiteral("update TLeave set LDayAmount = LDayAmount + 10 where LDayAmount >= 2"));
    w.runStatement();
    QCOMPARE(Db::scalar(QStringLiteral("select sum(LDayAmount) from TLeave")).toInt(), 1 + 12 + 13);
    QCOMPARE(rec.records.size(), 1);
    QCOMPARE(rec.records.first().title, QStringLiteral("提示"));
    QVERIFY2(rec.last().startsWith(NoResult), qPrintable(rec.last()));
    QVERIFY2(rec.last().contains(QStringLiteral("影响了 2 条记录")), qPrintable(rec.last()));
    // This undoes the +10 so later tests see amounts 1 to 3 again.
    Db::exec(QStringLiteral("update TLeave set LDayAmount = LDayAmount - 10 where LDayAmount >= 12"));
}

void TestSqlMng::failingStatementShowsTheDatabasesWords()
{
    TfrmSqlMng w;
    Messages::Recorder rec;
    w.statementMemo()->setPlainText(QStringLiteral("select NoSuchColumn from TLeave"));
    w.runStatement();
    QVERIFY2(rec.last().startsWith(NoResult), qPrintable(rec.last()));
    // The database's own error text is appended, and it names the bad column; case is ignored
    // because the database may change it.
    QVERIFY2(rec.last().contains(QStringLiteral("数据库返回的错误：")) && rec.last().contains(QStringLiteral("nosuchcolumn"), Qt::CaseInsensitive),
             qPrintable(rec.last()));
    // A statement with a literal question mark runs as typed.
    w.statementMemo()->setPlainText(QStringLiteral("select LName from TLeave where LName <> '?'"));
    rec.clear();
    w.runStatement();
    QVERIFY(rec.records.isEmpty());
    QCOMPARE(w.result()->rowCount(), 3);
}

void TestSqlMng::keywordButtonsWriteAtTheCaret()
{
    TfrmSqlMng w;
    for (const char *b : {"btnKeySelect", "btnKeyStar", "btnKeyFrom"})
        child<QPushButton>(&w, b)->click();
    // Each of these buttons writes its word followed by a space at the caret.
    QCOMPARE(w.statementMemo()->toPlainText(), QStringLiteral("Select * From "));
    // Into the middle, replacing a selection.
    QTextCursor c = w.statementMemo()->textCursor();
    // "Select " is 7 characters long, so positions 7 to 9 select "* ". The four buttons replace it
    // with "Count (* )", and "From " stays after it.
    c.setPosition(7);
    c.setPosition(9, QTextCursor::KeepAnchor);
    w.statementMemo()->setTextCursor(c);
    child<QPushButton>(&w, "btnKeyCount")->click();
    child<QPushButton>(&w, "btnKeyLParen")->click();
    child<QPushButton>(&w, "btnKeyStar")->click();
    child<QPushButton>(&w, "btnKeyRParen")->click();
    QCOMPARE(w.statementMemo()->toPlainText(), QStringLiteral("Select Count (* )From "));
    w.statementMemo()->clear();
    for (const char *b : {"btnKeyUpdate", "btnKeySet", "btnKeyNe", "btnKeyGe", "btnKeyPercent", "btnKeyHash", "btnKeyDesc"})
        child<QPushButton>(&w, b)->click();
    // The expected text shows which buttons add a trailing space and which do not.
    QCOMPARE(w.statementMemo()->toPlainText(), QStringLiteral("UpDate Set <>>= %#Desc "));
}

void TestSqlMng::tableListGivesFieldsOrTheVirtualMessage()
{
    // Grid 970 names a table that does not exist, to reach the virtual-table message.
    Db::exec(QStringLiteral("insert into DicGrid (GridID, ShowText, FormName, TableName, ShowFlag) values (970, '虚拟', 'TfrmX', 'NoSuchTable', 1)"));
    TfrmSqlMng w;
    RecordSet *tables = w.tables();
    auto *fields = child<QListWidget>(&w, "lstFields");
    int leave = -1, virt = -1;
    for (int r = 0; r < tables->rowCount(); ++r) {
        if (tables->value(r, QStringLiteral("TableName")).toString() == QLatin1String("TLeave"))
            leave = r;
        if (tables->value(r, QStringLiteral("GridID")).toInt() == 970)
            virt = r;
    }
    QVERIFY(leave >= 0 && virt >= 0);
    Messages::Recorder rec;
    tables->setCurrentRow(leave);
    QVERIFY(fields->count() > 5);
    // The second entry in the field list for TLeave is LCode.
    QCOMPARE(fields->item(1)->text().toLower(), QStringLiteral("lcode"));
    QVERIFY(rec.records.isEmpty());
    tables->setCurrentRow(virt);
    // For the virtual table a message is shown and the field list is emptied.
    QCOMPARE(rec.last(), QStringLiteral("当前表为虚拟表名，并不存在，所以无法加载字段名。"));
    QCOMPARE(fields->count(), 0);
    // Double-clicks write names at the caret.
    tables->setCurrentRow(leave);
    w.statementMemo()->setPlainText(QStringLiteral("select "));
    w.statementMemo()->moveCursor(QTextCursor::End);
    w.insertFieldName(fields->item(1)->text());
    w.insertText(QStringLiteral(" 1 from "));
    w.insertTableName();
    // The expected text shows that the field name is written followed by a comma, and the table
    // name is taken from the current table row.
    QCOMPARE(w.statementMemo()->toPlainText().toLower(), QStringLiteral("select lcode, 1 from tleave"));
    // This removes the grid row added for this test.
    Db::exec(QStringLiteral("delete from DicGrid where GridID = 970"));
}

void TestSqlMng::libraryNewCopySaveDelete()
{
    // An empty library lets the row counts below start from zero.
    Db::exec(QStringLiteral("delete from TStatement"));
    TfrmSqlMng w;
    auto enabled = [&](const char *name) { return child<QAction>(&w, name)->isEnabled(); };
    // Before any edit, Delete and Save are off. New turns New off and turns both of them on.
    QVERIFY(enabled("btnNew") && enabled("btnEdit") && enabled("btnCopy") && !enabled("btnDelete") && !enabled("btnSave"));
    QVERIFY(trigger(&w, "btnNew"));
    QVERIFY(!enabled("btnNew") && enabled("btnDelete") && enabled("btnSave"));
    child<QLineEdit>(&w, "edtSmTitle")->setText(QStringLiteral("请假天数"));
    child<QPlainTextEdit>(&w, "mmoSmContent")->setPlainText(QStringLiteral("select sum(LDayAmount) from TLeave"));
    QVERIFY(trigger(&w, "btnSave"));
    QCOMPARE(Db::scalar(QStringLiteral("select SmContent from TStatement where SmTitle = '请假天数'")).toString(),
             QStringLiteral("select sum(LDayAmount) from TLeave"));

    // A library row replaces the statement to run.
    w.statementMemo()->setPlainText(QStringLiteral("something else"));
    // The current library row's content replaces whatever is in the statement memo.
    w.takeLibraryStatement();
    QCOMPARE(w.statementMemo()->toPlainText(), QStringLiteral("select sum(LDayAmount) from TLeave"));

    // Copy keeps the title. After renaming it, the save adds a second row instead of changing the
    // first.
    QVERIFY(trigger(&w, "btnCopy"));
    QCOMPARE(child<QLineEdit>(&w, "edtSmTitle")->text(), QStringLiteral("请假天数"));
    child<QLineEdit>(&w, "edtSmTitle")->setText(QStringLiteral("请假人数"));
    QVERIFY(trigger(&w, "btnSave"));
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TStatement")).toInt(), 2);

    QVERIFY(trigger(&w, "btnEdit"));
    Messages::Recorder rec;
    // With the answer no, the 询问 question is shown and both rows stay.
    rec.answer = false;
    QVERIFY(trigger(&w, "btnDelete"));
    QCOMPARE(rec.last(), QStringLiteral("您确定要删除当前的查询语句示例吗？"));
    QCOMPARE(rec.records.last().title, QStringLiteral("询问"));
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TStatement")).toInt(), 2);
    rec.answer = true;
    QVERIFY(trigger(&w, "btnDelete"));
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TStatement")).toInt(), 1);
    // After a confirmed delete, one row remains and the form leaves edit mode.
    QVERIFY(!w.editing());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestSqlMng t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_sqlmng.moc"
