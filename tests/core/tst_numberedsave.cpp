/*
 * Exercises NumberedSave, which takes the next number of a DicBill rule inside its own write
 * transaction and hands it to a callback that inserts the row. When that insert collides with a
 * number another writer stored meanwhile, the save retries with a freshly read number, up to a
 * bound, and then throws DbError. init empties TContactLetter and resets rule 5 before every test,
 * so expected numbers read LL-yyyyMMdd-nnnn. landMeanwhile stands in for a writer that ignores the
 * numbering lock. Tests that need a second connection run on one engine only and skip on the
 * other.
 */
#include "core/NumberedSave.h"
#include "support/TestDb.h"
#include <QtTest>
#include <atomic>
#include <thread>

// Saves of numbered documents: the number is taken inside the save's own
// write transaction and a number stored meanwhile by someone else renumbers.
class TestNumberedSave : public QObject {
    Q_OBJECT
    const QDate m_date{2024, 3, 5};

    // Binds the number to CLCode and the title to CLType on the given connection. The title lets
    // the tests count the save's own rows apart from rows written by someone else.
    static void insertLetter(const QSqlDatabase &db, const QString &number, const QString &title = QStringLiteral("函"))
    {
        Db::exec(db, QStringLiteral("insert into TContactLetter (CLCode, CLType) values (?, ?)"), {number, title});
    }
    // Counts rows by CLType through the shared connection, so it sees whatever the save's
    // transaction has committed or left behind.
    static int letters(const QString &title)
    {
        return Db::scalar(QStringLiteral("select count(*) from TContactLetter where CLType = ?"), {title}).toInt();
    }
    // What a writer that does not take the numbering lock (an older program,
    // another tool) does between our taking the number and inserting it:
    // its row lands first.
    static void landMeanwhile(const QString &number)
    {
        // Uses the shared connection, the one the save's transaction is open on, so the commit
        // below ends that transaction.
        const QSqlDatabase db = Db::shared();
        insertLetter(db, number, QStringLiteral("他人"));
        // Committing makes the foreign row durable before the save's own insert runs, and
        // beginning again leaves the save a transaction to commit or roll back. On SQLite, "begin
        // immediate" takes the write lock at once; PostgreSQL uses plain begin.
        Db::exec(db, QStringLiteral("commit"));
        Db::exec(db, Db::kind(db) == DbKindSQLite ? QStringLiteral("begin immediate") : QStringLiteral("begin"));
    }

private slots:
    void initTestCase() { VANTOR_DB_INIT(); }
    void cleanupTestCase() { TestDb::tearDown(); }
    void init()
    {
        Db::exec(QStringLiteral("delete from TContactLetter"));
        // Rule 5 gets no first prefix, second prefix LL, date length 2 (yyyyMMdd) and sequence
        // length 4, which every expected number below follows.
        Db::exec(QStringLiteral("update DicBill set BillPrefix1='', BillPrefix2='LL', BillDateLenght=2, BillNumLenght=4 where BillID=5"));
    }

    void savesWithTheRulesNumber()
    {
        // The stored number carries a January date, yet the sequence continues from it. The
        // highest sequence counts whatever its date, so 0041 gives 0042 on 5 March.
        insertLetter(Db::shared(), QStringLiteral("LL-20240101-0041"));
        NumberedSave save = NumberedSave::byId(5);
        const QString no = save.save(m_date, [](const QString &number) { insertLetter(Db::shared(), number, QStringLiteral("本单")); });
        QCOMPARE(no, QStringLiteral("LL-20240305-0042"));
        // No collision happened, so the callback ran exactly once.
        QCOMPARE(save.attempts(), 1);
        QCOMPARE(save.rule().BillCaption, QStringLiteral("联络函件"));
        // The callback's insert outlives save(), kept with its own title under the returned
        // number.
        QCOMPARE(Db::scalar(QStringLiteral("select CLType from TContactLetter where CLCode = ?"), {no}).toString(), QStringLiteral("本单"));
        // By table, as NextBillNo addresses the rule.
        const QString next = NumberedSave::byTable(QStringLiteral("TContactLetter"))
                                 .save(m_date, [](const QString &number) { insertLetter(Db::shared(), number); });
        // byTable reaches the same rule 5, so this second save continues from 0042 to 0043.
        QCOMPARE(next, QStringLiteral("LL-20240305-0043"));
    }

    void renumbersWhenTheNumberWasTakenMeanwhile()
    {
        NumberedSave save = NumberedSave::byId(5);
        QStringList tried;
        // On the first call the other writer commits 0001 before our insert, so that insert
        // collides. The retry reads the sequence again, now seeing 0001, and hands out 0002.
        const QString no = save.save(m_date, [&](const QString &number) {
            tried << number;
            if (tried.size() == 1)
                landMeanwhile(number);
            insertLetter(Db::shared(), number, QStringLiteral("本单"));
        });
        QCOMPARE(tried, (QStringList{QStringLiteral("LL-20240305-0001"), QStringLiteral("LL-20240305-0002")}));
        QCOMPARE(no, QStringLiteral("LL-20240305-0002"));
        QCOMPARE(save.attempts(), 2);
        // The foreign row stays because it was committed on its own. The failed first attempt left
        // none of our rows, so our title appears exactly once.
        QCOMPARE(letters(QStringLiteral("他人")), 1);
        QCOMPARE(letters(QStringLiteral("本单")), 1);
        QCOMPARE(Db::scalar(QStringLiteral("select CLType from TContactLetter where CLCode = ?"), {no}).toString(), QStringLiteral("本单"));
    }

    void renumbersAfterAnotherConnectionsInsert()
    {
        if (TestDb::target().kind != DbKindPostgres)
            QSKIP("on SQLite no other connection can write while the save holds the write lock");
        NumberedSave save = NumberedSave::byId(5);
        int calls = 0;
        QString no;
        {
            // A second named connection writes outside the save's transaction. The block scope
            // destroys this handle before Db::close is called for that name.
            const QSqlDatabase other = Db::open(TestDb::target(), QStringLiteral("other_writer"));
            no = save.save(m_date, [&](const QString &number) {
                if (++calls == 1)
                    insertLetter(other, number, QStringLiteral("他人"));
                insertLetter(Db::shared(), number, QStringLiteral("本单"));
            });
        }
        Db::close(QStringLiteral("other_writer"));
        QCOMPARE(no, QStringLiteral("LL-20240305-0002"));
        QCOMPARE(save.attempts(), 2);
        QCOMPARE(letters(QStringLiteral("他人")), 1);
        QCOMPARE(letters(QStringLiteral("本单")), 1);
    }

    void givesUpAfterBoundedAttempts()
    {
        NumberedSave save = NumberedSave::byId(5);
        // Every attempt below collides. After the third attempt save throws instead of trying a
        // fourth time.
        save.setMaxAttempts(3);
        int calls = 0;
        bool thrown = false;
        try {
            save.save(m_date, [&](const QString &number) {
                ++calls;
                landMeanwhile(number);
                insertLetter(Db::shared(), number, QStringLiteral("本单"));
            });
        } catch (const DbError &e) {
            thrown = true;
            QVERIFY2(e.message().contains(QStringLiteral("单据编号已被其他用户占用")), qPrintable(e.message()));
        }
        QVERIFY(thrown);
        QCOMPARE(calls, 3);
        // All of our attempted rows are gone, while each foreign row was committed by
        // landMeanwhile and remains, one per attempt.
        QCOMPARE(letters(QStringLiteral("本单")), 0);
        QCOMPARE(letters(QStringLiteral("他人")), 3);
    }

    void otherFailuresRollBackAtOnce()
    {
        NumberedSave save = NumberedSave::byId(5);
        int calls = 0;
        // An error that is not a number collision (an unknown column) propagates at once. The
        // callback runs only once and its earlier insert is rolled back.
        QVERIFY_THROWS_EXCEPTION(DbError, save.save(m_date, [&](const QString &number) {
            ++calls;
            insertLetter(Db::shared(), number, QStringLiteral("本单"));
            Db::exec(QStringLiteral("insert into TContactLetter (NoSuchColumn) values (1)"));
        }));
        QCOMPARE(calls, 1);
        QCOMPARE(letters(QStringLiteral("本单")), 0);
        // A unique violation elsewhere than on a number taken by others is no collision.
        calls = 0;
        // XX-0001 is stored beforehand, so inserting it again is a unique violation on a number
        // the save did not hand out. It is thrown rather than retried, so calls stays 1.
        insertLetter(Db::shared(), QStringLiteral("XX-0001"));
        QVERIFY_THROWS_EXCEPTION(DbError, save.save(m_date, [&](const QString &) {
            ++calls;
            insertLetter(Db::shared(), QStringLiteral("XX-0001"));
        }));
        QCOMPARE(calls, 1);
    }

    void batchesNumberInOrder()
    {
        insertLetter(Db::shared(), QStringLiteral("LL-20240101-0007"));
        NumberedSave save = NumberedSave::byId(5);
        // saveMany gives the callback one NumberSource. Each next(date) call returns the following
        // sequence with that date, so from 0007 the three April days get 0008, 0009 and 0010 in
        // call order.
        const QStringList numbers = save.saveMany([](const NumberedSave::NumberSource &next) {
            for (int day = 1; day <= 3; ++day)
                insertLetter(Db::shared(), next(QDate(2024, 4, day)));
        });
        QCOMPARE(numbers, (QStringList{QStringLiteral("LL-20240401-0008"), QStringLiteral("LL-20240402-0009"),
                                       QStringLiteral("LL-20240403-0010")}));
        // The seeded row plus the three batch rows.
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TContactLetter")).toInt(), 4);
    }

    void failedStatementsLeaveNoPreparedStatements()
    {
        if (TestDb::target().kind != DbKindPostgres)
            QSKIP("server-side prepared statements are PostgreSQL's");
        static std::atomic<int> freeWarnings{0};
        freeWarnings = 0;
        // A captureless lambda is needed to convert to the QtMessageHandler function pointer,
        // which is why the counter is a static atomic rather than a captured local.
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
            if (m.contains(QLatin1String("Unable to free statement")))
                ++freeWarnings;
        });
        const int before = Db::scalar(QStringLiteral("select count(*) from pg_prepared_statements")).toInt();
        for (int i = 0; i < 20; ++i) {
            try {
                // Each iteration's second insert repeats the CLCode of the first, so it throws and
                // tx is left uncommitted. The final count of 0 asserts that nothing from the loop
                // was kept.
                Transaction tx;
                PreparedStatement bulk(Db::shared(), QStringLiteral("insert into TContactLetter (CLCode) values (?)"));
                bulk.exec({QStringLiteral("LL-%1").arg(i)});
                Db::exec(QStringLiteral("insert into TContactLetter (CLCode) values (?)"), {QStringLiteral("LL-%1").arg(i)});
                tx.commit();
            } catch (const DbError &) {
            }
        }
        const int after = Db::scalar(QStringLiteral("select count(*) from pg_prepared_statements")).toInt();
        // The previous handler is restored before the comparisons, because a failing QCOMPARE
        // returns from the slot early.
        qInstallMessageHandler(previous);
        QCOMPARE(after, before);
        QCOMPARE(freeWarnings.load(), 0);
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TContactLetter")).toInt(), 0);
    }

    void secondSqliteWriterWaitsForTheLock()
    {
        if (TestDb::target().kind != DbKindSQLite)
            QSKIP("SQLite's write lock");
        // Another connection holds the write lock for a moment; a save that
        // reads before writing must wait for it, not fail "database is locked".
        std::atomic<bool> locked{false};
        // The holder runs on its own thread with its own named connection, and holds an open write
        // transaction for 400 ms before committing 0005.
        std::thread holder([&] {
            {
                QSqlDatabase db = Db::open(TestDb::target(), QStringLiteral("lock_holder"));
                Transaction tx(db);
                insertLetter(db, QStringLiteral("LL-20240305-0005"), QStringLiteral("他人"));
                locked = true;
                QThread::msleep(400);
                tx.commit();
            }
            Db::close(QStringLiteral("lock_holder"));
        });
        // Waiting for the flag ensures the save starts while the lock is really held.
        while (!locked)
            QThread::msleep(5);
        const QString no = NumberedSave::byId(5).save(m_date, [](const QString &number) {
            insertLetter(Db::shared(), number, QStringLiteral("本单"));
        });
        // Joining before any QCOMPARE matters: a std::thread still joinable when destroyed calls
        // std::terminate.
        holder.join();
        // 0006 shows the save read the sequence only after the holder committed 0005.
        QCOMPARE(no, QStringLiteral("LL-20240305-0006"));
    }
};

QTEST_GUILESS_MAIN(TestNumberedSave)
#include "tst_numberedsave.moc"
