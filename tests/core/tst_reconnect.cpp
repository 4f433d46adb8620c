// A PostgreSQL connection the server drops (a restart, a terminated backend)
// while the program runs: the action that meets it says the connection was
// lost, the save it was doing lands not at all, and the next action opens the
// connection again by itself and saves.

#include "support/TestDb.h"

#include <QtTest>

class TestReconnect : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void droppedConnectionIsReopenedByTheNextAction();

private:
    // Ends the shared connection's server process from a second connection.
    void dropShared()
    {
        const QVariant pid = Db::scalar(QStringLiteral("select pg_backend_pid()"));
        {
            QSqlDatabase killer = Db::open(TestDb::target(), QStringLiteral("killer"));
            Db::exec(killer, QStringLiteral("select pg_terminate_backend(?)"), {pid});
        }
        Db::close(QStringLiteral("killer"));
        QTest::qWait(200);
    }
    // One document: its header and two lines, in one transaction; `dropAfterHeader`
    // drops the connection between the header and the lines.
    void save(const QString &code, bool dropAfterHeader)
    {
        Transaction tx;
        Db::exec(QStringLiteral("insert into TQuo (QuoACode, QuoFlag) values (?, ?)"), {code, QStringLiteral("报价单")});
        if (dropAfterHeader)
            dropShared();
        for (int i = 1; i <= 2; ++i)
            Db::exec(QStringLiteral("insert into TQuos (QuosACode, QuosShowID) values (?, ?)"), {code, i});
        tx.commit();
    }
};

void TestReconnect::initTestCase()
{
    VANTOR_DB_INIT();
    if (Db::sharedKind() != DbKindPostgres)
        QSKIP("only a server connection can be dropped by the server");
}

void TestReconnect::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestReconnect::droppedConnectionIsReopenedByTheNextAction()
{
    for (int round = 0; round < 3; ++round) {
        const QString lost = QStringLiteral("LOST%1").arg(round);
        const QString kept = QStringLiteral("KEPT%1").arg(round);
        // Dropped in the middle of a save, or while the program stood idle.
        try {
            if (round == 1) {
                dropShared();
                save(lost, false);
            } else {
                save(lost, true);
            }
            QFAIL("a save on a dropped connection succeeded");
        } catch (const DbError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("与数据库服务器的连接已断开，请重试。")), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QStringLiteral("尚未打开")), qPrintable(e.message()));
        }
        // The next action reconnects and saves whole.
        save(kept, false);
    }
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TQuo where QuoACode like 'LOST%'")).toInt(), 0);
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TQuos where QuosACode like 'LOST%'")).toInt(), 0);
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TQuo where QuoACode like 'KEPT%'")).toInt(), 3);
    // No document lacks its lines.
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TQuo q where QuoACode like 'KEPT%'"
                                       " and (select count(*) from TQuos l where l.QuosACode = q.QuoACode) <> 2")).toInt(), 0);
}

QTEST_MAIN(TestReconnect)
#include "tst_reconnect.moc"
