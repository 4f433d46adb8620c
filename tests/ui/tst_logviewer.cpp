// The operation log viewer: search conditions (whole days for dates), the
// right chooser handing back a code, delete and clear with their rights,
// questions and log rows, export and the print right.
#include "core/Database.h"
#include "shell/ChooseAuthorityForLogFrm.h"
#include "shell/LogFrm.h"
#include "support/TestDb.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/NullableDateEdit.h"
#include "core/RecordSet.h"
#include "ui/ScreenRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Deletes T01's row for the code and, when on, inserts a new one, so calling it twice still leaves
// a single row. Tests that revoke a right grant it again at the end, because initTestCase grants
// once for the whole case.
void grant(const QString &code, bool on = true)
{
    Db::exec(QStringLiteral("delete from DicAuthoritys where UserCode = ? and AuthorityCode = ?"), {QStringLiteral("T01"), code});
    if (on)
        Db::exec(QStringLiteral("insert into DicAuthoritys (UserCode, AuthorityCode, Authoritied) values (?, ?, 2)"), {QStringLiteral("T01"), code});
}

// Runs before every test: it empties SysLog and writes four rows. Two of them sit on the edges of
// a day, 00:00:00 and 23:59:59, so the whole-day range rules can be seen.
void seedLog()
{
    Db::exec(QStringLiteral("delete from SysLog"));
    struct R { const char *at; const char *code; const char *name; const char *dept; const char *right; };
    const R rows[] = {
        {"2026-03-01 00:00:00", "A1", "甲", "销售部", "S01M05E02"},
        {"2026-03-01 10:30:00", "A2", "乙", "财务部", "S01M05E01"},
        {"2026-03-02 08:00:00", "A1", "甲", "销售部", "S01M05E03"},
        {"2026-03-03 23:59:59", "A3", "丙", "财务部", "S01M05E01"},
    };
    for (const R &r : rows)
        Db::exec(QStringLiteral("insert into SysLog (LogDate, LogOCode, LogOName, LogODept, LogACode) values (?, ?, ?, ?, ?)"),
                 {QDateTime::fromString(QLatin1String(r.at), QStringLiteral("yyyy-MM-dd HH:mm:ss")), QString::fromUtf8(r.code),
                  QString::fromUtf8(r.name), QString::fromUtf8(r.dept), QLatin1String(r.right)});
}

// Rows of the list, without the rows the viewer's own commands logged (operator T01).
QStringList shown(TfrmLog &f)
{
    QStringList out;
    RecordSet *rs = f.recordSet();
    for (int r = 0; r < rs->rowCount(); ++r) {
        if (rs->value(r, QStringLiteral("LogOCode")).toString() == QLatin1String("T01"))
            continue;
        out << rs->value(r, QStringLiteral("LogOCode")).toString() + QLatin1Char('@') +
                   Db::toDateTime(rs->value(r, QStringLiteral("LogDate"))).toString(QStringLiteral("MMdd-HHmm"));
    }
    return out;
}

QToolButton *button(TfrmLog &f, const char *name)
{
    // findChild returns null when no button has the name; callers click the result without
    // checking it.
    return f.findChild<QToolButton *>(QLatin1String(name));
}
} // namespace

class TestLogViewer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        Messages::installCoreHook();
        TestDb::loginAs(QStringLiteral("T01"), QStringLiteral("管理员"), QString(), QStringLiteral("总经办"));
        // Search, delete, clear and the fourth right are granted for the whole case. The print
        // right, S01M05E05, is granted only inside exportAndPrintRight.
        for (const char *c : {"S01M05E01", "S01M05E02", "S01M05E03", "S01M05E04"})
            grant(QLatin1String(c));
    }
    void cleanupTestCase() { TestDb::tearDown(); }
    void init() { seedLog(); }

    void searchConditions_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("expected");
        const QDate d1(2026, 3, 1), d2(2026, 3, 2), d3(2026, 3, 3);
        // All four seeded rows, in the order they were written.
        const QString all = QStringLiteral("A1@0301-0000,A2@0301-1030,A1@0302-0800,A3@0303-2359");
        QTest::newRow("no condition") << QString() << QString() << QString() << QString() << QDate() << QDate() << all;
        QTest::newRow("user code") << QStringLiteral("A1") << QString() << QString() << QString() << QDate() << QDate()
                                   << QStringLiteral("A1@0301-0000,A1@0302-0800");
        QTest::newRow("user name") << QString() << QStringLiteral("丙") << QString() << QString() << QDate() << QDate() << QStringLiteral("A3@0303-2359");
        QTest::newRow("department") << QString() << QString() << QStringLiteral("财务部") << QString() << QDate() << QDate()
                                    << QStringLiteral("A2@0301-1030,A3@0303-2359");
        QTest::newRow("right code") << QString() << QString() << QString() << QStringLiteral("S01M05E01") << QDate() << QDate()
                                    << QStringLiteral("A2@0301-1030,A3@0303-2359");
        // From and to on the same day finds both the 00:00 and 10:30 rows. An end date reaches to
        // the end of its day, and a start date of 3/2 leaves out both 3/1 rows.
        QTest::newRow("same day finds the whole day") << QString() << QString() << QString() << QString() << d1 << d1
                                                      << QStringLiteral("A1@0301-0000,A2@0301-1030");
        QTest::newRow("end date includes its day") << QString() << QString() << QString() << QString() << QDate() << d2
                                                   << QStringLiteral("A1@0301-0000,A2@0301-1030,A1@0302-0800");
        QTest::newRow("start date only") << QString() << QString() << QString() << QString() << d2 << QDate()
                                         << QStringLiteral("A1@0302-0800,A3@0303-2359");
        QTest::newRow("range") << QString() << QString() << QString() << QString() << d2 << d3 << QStringLiteral("A1@0302-0800,A3@0303-2359");
        QTest::newRow("combined") << QStringLiteral("A1") << QString() << QStringLiteral("销售部") << QString() << d1 << d1 << QStringLiteral("A1@0301-0000");
        // A quote in a condition is matched as part of the value: nothing is found, not every row.
        QTest::newRow("quote in value") << QStringLiteral("A1' or '1'='1") << QString() << QString() << QString() << QDate() << QDate() << QString();
    }
    void searchConditions()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, dept);
        QFETCH(QString, right);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, expected);
        TfrmLog f;
        f.findChild<QLineEdit *>(QStringLiteral("edtLogOCode"))->setText(code);
        f.findChild<QComboBox *>(QStringLiteral("cbbLogOName"))->setCurrentText(name);
        f.findChild<QComboBox *>(QStringLiteral("cbbLogODept"))->setCurrentText(dept);
        f.findChild<QLineEdit *>(QStringLiteral("edtLogACode"))->setText(right);
        f.findChild<NullableDateEdit *>(QStringLiteral("dtpLogDateBegin"))->setNullableDate(from);
        f.findChild<NullableDateEdit *>(QStringLiteral("dtpLogDateEnd"))->setNullableDate(to);
        // Counts T01's search log rows before the click; every search must add exactly one.
        const int logBefore = Db::scalar(QStringLiteral("select count(*) from SysLog where LogACode = ? and LogOCode = ?"),
                                         {QStringLiteral("S01M05E01"), QStringLiteral("T01")}).toInt();
        button(f, "btnSearch")->click();
        QCOMPARE(shown(f).join(QLatin1Char(',')), expected);
        // the search wrote its own log row first
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from SysLog where LogACode = ? and LogOCode = ?"),
                            {QStringLiteral("S01M05E01"), QStringLiteral("T01")}).toInt(), logBefore + 1);
        // The label counts every row of the record set, T01's own rows included.
        QCOMPARE(f.findChild<QLabel *>(QStringLiteral("lblCount"))->text(), QStringLiteral("记录总数：%1").arg(f.recordSet()->rowCount()));
        if (code.isEmpty() && name.isEmpty() && dept.isEmpty() && right.isEmpty() && !from.isValid() && !to.isValid()) {
            // with no condition the search's own row is listed last, in LogID order
            const RecordSet *rs = f.recordSet();
            QCOMPARE(rs->value(rs->rowCount() - 1, QStringLiteral("LogOCode")).toString(), QStringLiteral("T01"));
            QCOMPARE(rs->value(rs->rowCount() - 1, QStringLiteral("AuthorityName")).toString(), QStringLiteral("查询日志"));
        }
    }

    void rightNameAloneDoesNotFilter()
    {
        TfrmLog f;
        // Typing a right name alone filters nothing (4 rows); only setAuthority, which also gives
        // the code, narrows the list to the single E02 row.
        f.findChild<QComboBox *>(QStringLiteral("cbbAuthorityName"))->setCurrentText(QStringLiteral("删除日志"));
        f.search();
        QCOMPARE(shown(f).size(), 4);
        f.setAuthority(QStringLiteral("S01M05E02"), QStringLiteral("删除日志"));
        f.search();
        QCOMPARE(shown(f), QStringList{QStringLiteral("A1@0301-0000")});
    }

    void chooserHandsBackCode()
    {
        TfrmChooseAuthorityForLog dlg;
        QTreeWidget *tree = dlg.findChild<QTreeWidget *>(QStringLiteral("tvAuthority"));
        QVERIFY(tree);
        // The search goes through nested items; exactly one item starts with the prefix, and its
        // parent is the node shown below.
        const auto found = tree->findItems(QStringLiteral("01050402-"), Qt::MatchStartsWith | Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first()->text(0), QStringLiteral("01050402-删除日志"));
        QVERIFY(found.first()->parent());
        QCOMPARE(found.first()->parent()->text(0), QStringLiteral("010504-操作日志"));
        tree->setCurrentItem(found.first());
        // choose returns true once an item is current. The code handed back differs from the
        // number shown in the tree, so the dialog must map one to the other.
        QVERIFY(dlg.choose());
        QCOMPARE(dlg.authorityCode(), QStringLiteral("S01M05E02"));
        QCOMPARE(dlg.authorityName(), QStringLiteral("删除日志"));
    }

    void deleteNeedsRowsRightAndYes()
    {
        // The recorder answers questions with its answer flag, which starts false here and is set
        // to true further down.
        Messages::Recorder msgs(false);
        TfrmLog f;
        // an empty list: nothing asked, nothing logged
        button(f, "btnDelete")->click();
        button(f, "btnClear")->click();
        QVERIFY(msgs.records.isEmpty());
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from SysLog where LogACode in ('S01M05E02', 'S01M05E03') and LogOCode = 'T01'")).toInt(), 0);

        f.search();
        const int rows = f.recordSet()->rowCount();
        // findNext makes the A2 row current, and delete acts on the current row.
        f.grid()->findNext(QStringLiteral("A2"), -1, 0);
        button(f, "btnDelete")->click();   // answered Cancel
        QCOMPARE(msgs.last(), QStringLiteral("删除操作不可恢复，您确定要删除当前操作日志吗？"));
        QCOMPARE(msgs.records.last().title, QStringLiteral("询问"));
        QCOMPARE(f.recordSet()->rowCount(), rows);

        msgs.answer = true;
        f.grid()->findNext(QStringLiteral("A2"), -1, 0);
        button(f, "btnDelete")->click();
        QVERIFY(!shown(f).contains(QStringLiteral("A2@0301-1030")));
        QCOMPARE(shown(f).size(), 3);
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from SysLog where LogOCode = 'A2'")).toInt(), 0);
        // the delete logged itself and the list was reopened with the same statement (so it shows)
        QCOMPARE(f.recordSet()->value(f.recordSet()->rowCount() - 1, QStringLiteral("LogACode")).toString(), QStringLiteral("S01M05E02"));
        QCOMPARE(f.findChild<QLabel *>(QStringLiteral("lblCount"))->text(), QStringLiteral("记录总数：%1").arg(f.recordSet()->rowCount()));
    }

    void deniedDeleteDoesNothing()
    {
        // The recorder would answer yes, so a row that survives shows that the right check alone
        // stopped the delete. The right is granted again at the end.
        grant(QStringLiteral("S01M05E02"), false);
        Messages::Recorder msgs(true);
        TfrmLog f;
        f.search();
        f.grid()->findNext(QStringLiteral("A3"), -1, 0);
        button(f, "btnDelete")->click();
        QCOMPARE(msgs.last(), QStringLiteral("您没有该操作权限，请联系管理员！"));
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from SysLog where LogOCode = 'A3'")).toInt(), 1);
        grant(QStringLiteral("S01M05E02"));
    }

    void clearEmptiesAndSearchesAgain()
    {
        Messages::Recorder msgs(true);
        TfrmLog f;
        f.search();
        button(f, "btnClear")->click();
        // Once the clear question is answered yes, SysLog holds only the row written by the search
        // that follows.
        QCOMPARE(msgs.records.first().text, QStringLiteral("清空操作不可恢复，您确定要清空所有操作日志吗？"));
        // everything went; the search that followed logged itself and shows that row only
        QCOMPARE(f.recordSet()->rowCount(), 1);
        QCOMPARE(f.recordSet()->value(0, QStringLiteral("LogACode")).toString(), QStringLiteral("S01M05E01"));
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from SysLog")).toInt(), 1);
    }

    void deniedSearchShowsMessage()
    {
        grant(QStringLiteral("S01M05E01"), false);
        Messages::Recorder msgs;
        TfrmLog f;
        button(f, "btnSearch")->click();
        QCOMPARE(msgs.last(), QStringLiteral("您没有该操作权限，请联系管理员！"));
        // A refused search never opens the record set.
        QVERIFY(!f.recordSet()->isOpen());
        grant(QStringLiteral("S01M05E01"));
    }

    void exportAndPrintRight()
    {
        QTemporaryDir dir;
        // FileDialogs::Recorder answers the save dialog with the path given; "log" is saved as
        // "log.csv".
        FileDialogs::Recorder files;
        Messages::Recorder msgs;
        {
            TfrmLog f;
            // The print button's state is read when the screen is built: g is built after the
            // grant and is enabled, while f, built without it, is not.
            QVERIFY(!button(f, "btnPrint")->isEnabled());
            button(f, "btnExport")->click();   // not searched yet
            QCOMPARE(msgs.last(), QStringLiteral("请先查询资料！"));
            f.search();
            files.answer(dir.filePath(QStringLiteral("log")), 1);
            button(f, "btnExport")->click();
            QCOMPARE(files.calls.last().defaultName, QStringLiteral("操作日志"));
            QVERIFY(QFile::exists(dir.filePath(QStringLiteral("log.csv"))));
        }
        grant(QStringLiteral("S01M05E05"));
        TfrmLog g;
        QVERIFY(button(g, "btnPrint")->isEnabled());
        grant(QStringLiteral("S01M05E05"), false);
    }

    void countFollowsColumnFilter()
    {
        TfrmLog f;
        f.search();
        auto *count = f.findChild<QLabel *>(QStringLiteral("lblCount"));
        const int all = f.grid()->rowCount();
        QCOMPARE(count->text(), QStringLiteral("记录总数：%1").arg(all));
        // A title filter narrows what is shown: the status line counts those rows, as the footer does.
        f.grid()->setColumnFilter(f.grid()->columnOfField(QStringLiteral("LogODept")), QStringLiteral("财务部"));
        QCOMPARE(f.grid()->rowCount(), 2);
        QCOMPARE(count->text(), QStringLiteral("记录总数：2"));
        QVERIFY2(f.grid()->footerText(1).contains(QLatin1Char('2')), qPrintable(f.grid()->footerText(1)));
        f.grid()->setColumnFilter(f.grid()->columnOfField(QStringLiteral("LogODept")), QString());
        QCOMPARE(count->text(), QStringLiteral("记录总数：%1").arg(all));
    }

    void chosenRightCanBeCleared()
    {
        TfrmLog f;
        f.setAuthority(QStringLiteral("S01M05E02"), QStringLiteral("删除日志"));
        auto *name = f.findChild<QComboBox *>(QStringLiteral("cbbAuthorityName"));
        // Clearing the right name with its clear button also empties the code field, so the next
        // search shows all 4 rows again.
        QVERIFY(name->lineEdit()->isClearButtonEnabled());
        name->lineEdit()->clear();
        QVERIFY(f.findChild<QLineEdit *>(QStringLiteral("edtLogACode"))->text().isEmpty());
        f.search();
        QCOMPARE(shown(f).size(), 4);
    }

    void registered()
    {
        // Registration makes TfrmLog known as a dialog; the captions and widths are then checked
        // in column order.
        RegisterLogScreens();
        QVERIFY(ScreenRegistry::hasDialog(QStringLiteral("TfrmLog")));
        TfrmLog f;
        QCOMPARE(f.objectName(), QStringLiteral("TfrmLog"));
        QCOMPARE(f.windowTitle(), QStringLiteral("操作日志"));
        QStringList titles;
        for (const GridColumn &c : f.grid()->columns())
            titles << QStringLiteral("%1:%2").arg(c.caption).arg(c.width);
        QCOMPARE(titles.join(QLatin1Char(',')), QStringLiteral("序号:47,操作时间:120,用户编号:57,用户名称:57,用户部门:55,权限代码:54,权限名称:218,操作内容:260"));
    }
};

QTEST_MAIN(TestLogViewer)
#include "tst_logviewer.moc"
