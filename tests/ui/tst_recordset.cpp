// RecordSet: packets fetched as a view scrolls, edits and apply-updates on
// both engines, a failing row kept for another attempt, and the field binder.
#include "support/TestDb.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FieldBinder.h"
#include "ui/GridTableView.h"
#include "ui/NullableDateEdit.h"
#include "core/RecordSet.h"
#include "ui/RecordSetModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

// The slots run in declaration order and share one database. The 10 000 log rows serve the first
// three tests, and binderFollowsCurrentRow reads the T9 operator that booleansAreBoundAsBooleans
// left with OperatorEnabled false.
class TestRecordSet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        // 10 000 log rows to page through.
        Transaction t;
        // One prepared statement is run once per row inside a single transaction, committed after
        // the loop. The later count checks of exactly 10 000 assume SysLog held no other rows
        // before this.
        PreparedStatement ins(Db::shared(), QStringLiteral("insert into SysLog (LogDate, LogOCode, LogOName, LogODept, LogACode) values (?, ?, ?, ?, ?)"));
        const QDateTime base(QDate(2026, 1, 1), QTime(8, 0));
        // Each row is one minute after the last, and the operator code cycles through 0 to 6 as i
        // % 7. Every row gets the same department, so the department filter below matches all 10
        // 000 rows.
        for (int i = 0; i < 10000; ++i)
            ins.exec({base.addSecs(i * 60), QStringLiteral("%1").arg(i % 7), QStringLiteral("用户%1").arg(i % 7), QStringLiteral("销售部"), QStringLiteral("S01M05E01")});
        t.commit();
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    void packetsFollowScrolling()
    {
        RecordSet rs;
        rs.setQuery(QStringLiteral("select LogID, LogDate, LogOName from SysLog where LogODept = ? order by LogID"), {QStringLiteral("销售部")});
        // A packet size of 0 reads back as 60, so zero is not taken as "no packets".
        rs.setPacketRec(0);
        QCOMPARE(rs.packetRec(), 60);
        rs.setPacketRec(100);
        rs.open();
        // Opening fetches just the first packet of 100 rows, and canFetchMore still reports more
        // to read.
        QCOMPARE(rs.rowCount(), 100);
        QVERIFY(rs.canFetchMore());

        ConfiguredGrid grid;
        grid.setRecordSet(&rs);
        grid.resize(600, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const int before = rs.rowCount();
        // Showing the grid must not have pulled in the whole list.
        QVERIFY(before < 10000);
        // Scrolling to the bottom asks for the next packets, not for everything.
        QScrollBar *bar = grid.view()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        // QTRY_VERIFY polls because the extra packets arrive through the event loop rather than
        // inside setValue.
        QTRY_VERIFY(rs.rowCount() > before);
        QVERIFY(rs.rowCount() < 10000);
        // Rows only ever arrive in whole packets of 100, so the count stays a multiple of 100.
        QCOMPARE(rs.rowCount() % 100, 0);
        rs.fetchAll();
        QCOMPARE(rs.rowCount(), 10000);
        QVERIFY(!rs.canFetchMore());
        QCOMPARE(grid.rowCount(), 10000);
        // The lower-case field name still finds LogOName. Row 9999 has code 9999 % 7 = 3, so it
        // reads 用户3.
        QCOMPARE(rs.value(9999, QStringLiteral("logoname")).toString(), QStringLiteral("用户%1").arg(9999 % 7));
    }

    void otherStatementsDoNotCutAListShort()
    {
        // A list read in packets keeps all its rows while the program runs
        // other statements between packets (a rights check, a look-up).
        RecordSet rs;
        rs.setQuery(QStringLiteral("select LogID from SysLog where LogODept = ? order by LogID"), {QStringLiteral("销售部")});
        rs.setPacketRec(50);
        rs.open();
        QCOMPARE(rs.rowCount(), 50);
        // A scalar query and a row query run while the list is between packets; the list must
        // still be able to fetch more afterwards.
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from SysLog")).toInt(), 10000);
        Db::rows(QStringLiteral("select LogID from SysLog where LogID < ?"), {100});
        QVERIFY(rs.canFetchMore());
        rs.fetchMore();
        // 50 rows from the first packet plus 50 from this one.
        QCOMPARE(rs.rowCount(), 100);
        // An update statement between packets still leaves fetchAll able to reach all 10 000 rows.
        Db::exec(QStringLiteral("update SysLog set LogOName = LogOName where LogID = ?"), {1});
        rs.fetchAll();
        QCOMPARE(rs.rowCount(), 10000);
    }

    void prefixFilterSkipsRows()
    {
        RecordSet rs;
        rs.setQuery(QStringLiteral("select LogID, LogOCode from SysLog order by LogID"));
        rs.setPrefixFilter(QStringLiteral("LogOCode"), QStringLiteral("3"));
        rs.setPacketRec(50);
        rs.open();
        rs.fetchAll();
        // Codes are single digits, so the prefix "3" keeps only rows with i % 7 == 3. There are
        // 10000 / 7 = 1428 full cycles, and the 4 rows left over (codes 0 to 3) add one more,
        // giving 1429.
        QCOMPARE(rs.rowCount(), 10000 / 7 + (10000 % 7 > 3 ? 1 : 0));
        for (int r = 0; r < rs.rowCount(); ++r)
            QCOMPARE(rs.value(r, 1).toString(), QStringLiteral("3"));
    }

    void applyUpdatesWritesAndKeepsFailures()
    {
        // Removing earlier test rows first keeps the count of 3 true on every run.
        Db::exec(QStringLiteral("delete from DicOther where OtherType = ?"), {QStringLiteral("测试")});
        for (int i = 1; i <= 3; ++i)
            Db::exec(QStringLiteral("insert into DicOther (OtherType, OtherName, OtherMemo) values (?, ?, ?)"),
                     {QStringLiteral("测试"), QStringLiteral("值%1").arg(i), QString()});
        RecordSet rs;
        rs.setQuery(QStringLiteral("select * from DicOther where OtherType = ? order by OtherID"), {QStringLiteral("测试")});
        rs.open();
        QCOMPARE(rs.rowCount(), 3);
        // edit row 0, delete row 1, insert one
        rs.setCurrentRow(0);
        rs.edit();
        rs.setFieldValue(QStringLiteral("OtherName"), QStringLiteral("改名"));
        rs.post();
        rs.setCurrentRow(1);
        rs.remove();
        rs.insert();
        rs.setFieldValue(QStringLiteral("OtherType"), QStringLiteral("测试"));
        rs.setFieldValue(QStringLiteral("OtherName"), QStringLiteral("新值"));
        rs.post();
        QVERIFY(rs.hasPendingUpdates());
        // applyUpdates returns the number of rows that failed, here 0, and clears the pending
        // state.
        QCOMPARE(rs.applyUpdates(QStringLiteral("DicOther"), {QStringLiteral("OtherID")}), 0);
        QVERIFY(!rs.hasPendingUpdates());
        const QStringList names = [] {
            QStringList l;
            for (const auto &r : Db::rows(QStringLiteral("select OtherName from DicOther where OtherType = ? order by OtherID"), {QStringLiteral("测试")}))
                l << Db::value(r, QStringLiteral("OtherName")).toString();
            return l;
        }();
        // The edited row keeps its place, 值2 is gone, and the new row sorts last by its fresh
        // OtherID.
        QCOMPARE(names, (QStringList{QStringLiteral("改名"), QStringLiteral("值3"), QStringLiteral("新值")}));
        // The identity of the inserted row was read back.
        QVERIFY(!rs.value(rs.rowCount() - 1, QStringLiteral("OtherID")).isNull());

        // cancel restores an edit
        rs.setCurrentRow(0);
        rs.edit();
        rs.setFieldValue(QStringLiteral("OtherName"), QStringLiteral("不要"));
        // cancel brings back the value posted and applied earlier, and leaves nothing pending.
        rs.cancel();
        QCOMPARE(rs.fieldValue(QStringLiteral("OtherName")).toString(), QStringLiteral("改名"));
        QVERIFY(!rs.hasPendingUpdates());
    }

    void failingRowIsKept()
    {
        // DicGrid.GridID is unique: the second insert of 901 fails, the other row lands.
        Db::exec(QStringLiteral("delete from DicGrid where GridID in (900, 901)"));
        Db::exec(QStringLiteral("insert into DicGrid (GridID, ShowText) values (901, ?)"), {QStringLiteral("已有")});
        RecordSet rs;
        rs.setQuery(QStringLiteral("select GridID, ShowText, PacketRec from DicGrid where GridID >= 900 order by GridID"));
        rs.open();
        // Only the row with GridID 901, inserted above, matches at first.
        QCOMPARE(rs.rowCount(), 1);
        rs.insert();
        rs.setFieldValue(QStringLiteral("GridID"), 901);
        rs.setFieldValue(QStringLiteral("ShowText"), QStringLiteral("重复"));
        // No post comes between the two inserts, yet row 1 is applied later, so starting this
        // insert must have posted the pending one.
        rs.insert();
        rs.setFieldValue(QStringLiteral("GridID"), 900);
        rs.setFieldValue(QStringLiteral("ShowText"), QStringLiteral("新"));
        rs.setFieldValue(QStringLiteral("PacketRec"), QStringLiteral("30"));
        rs.post();
        // One row fails on the unique GridID, but the 900 row is still written: a failure does not
        // hold back the other rows.
        QCOMPARE(rs.applyUpdates(QStringLiteral("DicGrid"), {QStringLiteral("GridID")}), 1);
        QCOMPARE(rs.lastErrors().size(), 1);
        // Rows keep their insertion order: row 0 is the existing 901, row 1 is the duplicate, and
        // row 2 is 900.
        QCOMPARE(rs.lastErrors().first().row, 1);
        QVERIFY(!rs.lastErrors().first().message.isEmpty());
        // The failed row stays Inserted and keeps its error message so it can be tried again; the
        // row that was written goes back to Unchanged.
        QCOMPARE(rs.rowStatus(1), RecordSet::RowStatus::Inserted);
        QVERIFY(!rs.rowError(1).isEmpty());
        QCOMPARE(rs.rowStatus(2), RecordSet::RowStatus::Unchanged);
        // The text "30" set into PacketRec is stored so that it reads back as the integer 30.
        QCOMPARE(Db::scalar(QStringLiteral("select PacketRec from DicGrid where GridID = 900")).toInt(), 30);
        // Mended and tried again, the kept row lands.
        rs.setValue(1, QStringLiteral("GridID"), 902);
        QCOMPARE(rs.applyUpdates(QStringLiteral("DicGrid"), {QStringLiteral("GridID")}), 0);
        QCOMPARE(Db::scalar(QStringLiteral("select ShowText from DicGrid where GridID = 902")).toString(), QStringLiteral("重复"));
        // Clears every row at 900 and above, including the 902 row just written.
        Db::exec(QStringLiteral("delete from DicGrid where GridID >= 900"));
    }

    void booleansAreBoundAsBooleans()
    {
        Db::exec(QStringLiteral("insert into DicOperator (OperatorCode, OperatorName, OperatorType, OperatorEnabled) values (?, ?, ?, ?)"),
                 {QStringLiteral("T9"), QStringLiteral("测试员"), QStringLiteral("操作员"), true});
        RecordSet rs;
        rs.setQuery(QStringLiteral("select * from DicOperator where OperatorCode = ?"), {QStringLiteral("T9")});
        rs.open();
        QCOMPARE(rs.rowCount(), 1);
        // The value is set without calling edit(), as the integer 0 a grid check box gives. The
        // count below only matches if it is written as boolean false.
        rs.setFieldValue(QStringLiteral("OperatorEnabled"), 0);   // a check box value as the grid gives it
        QCOMPARE(rs.applyUpdates(QStringLiteral("DicOperator"), {QStringLiteral("OperatorCode")}), 0);
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicOperator where OperatorCode = ? and OperatorEnabled = ?"),
                            {QStringLiteral("T9"), false}).toInt(), 1);
    }

    void badTableNameIsRefused()
    {
        RecordSet rs;
        rs.setQuery(QStringLiteral("select * from DicOther"));
        rs.open();
        // A table name carrying a statement separator makes applyUpdates throw DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, rs.applyUpdates(QStringLiteral("DicOther; drop table DicOther"), {QStringLiteral("OtherID")}));
    }

    void binderFollowsCurrentRow()
    {
        Db::exec(QStringLiteral("insert into DicOperator (OperatorCode, OperatorName, OperatorType, OperatorEnabled, OperatorRemark) values (?, ?, ?, ?, ?)"),
                 {QStringLiteral("T8"), QStringLiteral("乙"), QStringLiteral("操作员"), true, QStringLiteral("备注")});
        RecordSet rs;
        // T8 sorts before T9, so row 0 is 乙 and row 1 is the operator the boolean test left
        // disabled.
        rs.setQuery(QStringLiteral("select * from DicOperator where OperatorCode in (?, ?) order by OperatorCode"), {QStringLiteral("T8"), QStringLiteral("T9")});
        rs.open();
        QLineEdit name;
        QCheckBox enabled;
        QPlainTextEdit memo;
        QComboBox type;
        type.addItems({QStringLiteral("操作员"), QStringLiteral("角色")});
        FieldBinder b(&rs);
        b.bind(&name, QStringLiteral("OperatorName"));
        b.bind(&enabled, QStringLiteral("OperatorEnabled"));
        b.bind(&memo, QStringLiteral("OperatorRemark"));
        b.bind(&type, QStringLiteral("OperatorType"));
        // Binding fills each widget at once from the current row, row 0.
        QCOMPARE(name.text(), QStringLiteral("乙"));
        QVERIFY(enabled.isChecked());
        QCOMPARE(memo.toPlainText(), QStringLiteral("备注"));
        rs.setCurrentRow(1);
        // Moving the current row refreshes every bound widget.
        QCOMPARE(name.text(), QStringLiteral("测试员"));
        QVERIFY(!enabled.isChecked());
        // a user edit writes the field and puts the set into edit state
        name.setFocus();
        // End and then X append to the text, which puts the set into Edit state through the
        // binder.
        QTest::keyClick(&name, Qt::Key_End);
        QTest::keyClicks(&name, QStringLiteral("X"));
        QCOMPARE(rs.state(), RecordSet::State::Edit);
        QCOMPARE(rs.fieldValue(QStringLiteral("OperatorName")).toString(), QStringLiteral("测试员X"));
        rs.cancel();
        // cancel reverts the row, and the binder puts the old text back into the widget.
        QCOMPARE(name.text(), QStringLiteral("测试员"));
    }

    void nullableDate()
    {
        NullableDateEdit d;
        // A new edit starts empty, and clear() returns it to an invalid date.
        QVERIFY(d.isEmpty());
        d.setNullableDate(QDate(2026, 3, 4));
        QCOMPARE(d.nullableDate(), QDate(2026, 3, 4));
        d.clear();
        QVERIFY(!d.nullableDate().isValid());
    }
};

QTEST_MAIN(TestRecordSet)
#include "tst_recordset.moc"
