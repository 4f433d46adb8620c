/*
 * Tests the SysConfig accessors against a test database prepared once for the class. Values are
 * read by code as text, int or bool, and the setters only update an existing row and return false
 * when the write fails. Slots run in order on the shared database, so typedValues puts G01QP004
 * back to its seeded 5, and setterReportsFailure reopens the connection it closes.
 */
#include "core/Config.h"
#include "support/TestDb.h"
#include <QtTest>

class TestConfig : public QObject {
    Q_OBJECT
private slots:
    // The database is prepared before the first slot and torn down after the last one.
    void initTestCase() { VANTOR_DB_INIT(); }
    void cleanupTestCase() { TestDb::tearDown(); }

    void seededDefaults()
    {
        QCOMPARE(GetConfigInt(QStringLiteral("G01QP004")), 5);
        QVERIFY(!GetConfigValue(QStringLiteral("S01QP002")));
        QVERIFY(GetConfigValue(QStringLiteral("Y01QP002")));
        QVERIFY(!GetConfigText(QStringLiteral("Y01QP003")).isEmpty());
        // These are the 17 codes that seeding must create, the same count that the >= 17 check in
        // roundTrips relies on.
        const char *codes[] = {"S01QP001", "S01QP002", "F02QP001", "C01QP001", "C01QP002", "G01QP001", "G01QP002", "G01QP003",
                               "G01QP004", "Y01QP001", "Y01QP002", "Y01QP003", "Y01QP005", "Y02QP001", "Y02QP002", "Y02QP003", "Y02QP005"};
        for (const char *c : codes)
            QVERIFY2(Db::scalar(QStringLiteral("select 1 from SysConfig where ConfigCode=?"), {QString::fromLatin1(c)}).isValid(), c);
    }

    void missingCodes()
    {
        QCOMPARE(GetConfigText(QStringLiteral("X99QP999")), QString());
        QCOMPARE(GetConfigInt(QStringLiteral("X99QP999")), 0);
        QCOMPARE(GetConfigValue(QStringLiteral("X99QP999")), false);
        // Setters only update: a missing code stays missing and still succeeds.
        QVERIFY(SetConfigText(QStringLiteral("X99QP999"), QStringLiteral("a")));
        QVERIFY(SetConfigValue(QStringLiteral("X99QP999"), true));
        QCOMPARE(GetConfigText(QStringLiteral("X99QP999")), QString());
    }

    void roundTrips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quote") << QStringLiteral("it's \"quoted\"");
        QTest::newRow("percent and underscore") << QStringLiteral("100% _done_");
        QTest::newRow("backslash") << QStringLiteral("C:\\path\\to\\file \\' \\\\");
        QTest::newRow("chinese") << QStringLiteral("汇算项目单价公式：sum(QuosMoney)");
        // Text that looks like SQL must be stored as a value. The row count checked at 320 shows
        // that it deleted nothing.
        QTest::newRow("sql-looking") << QStringLiteral("'); delete from SysConfig; --");
        QTest::newRow("empty") << QString();
    }
    void roundTrips()
    {
        QFETCH(QString, text);
        QVERIFY(SetConfigText(QStringLiteral("Y02QP003"), text));
        QCOMPARE(GetConfigText(QStringLiteral("Y02QP003")), text);
        // At least the 17 seeded rows are still present after each write.
        QVERIFY(Db::scalar(QStringLiteral("select count(*) from SysConfig")).toInt() >= 17);
    }

    void typedValues()
    {
        QVERIFY(SetConfigValue(QStringLiteral("C01QP001"), true));
        QVERIFY(GetConfigValue(QStringLiteral("C01QP001")));
        QVERIFY(SetConfigValue(QStringLiteral("C01QP001"), false));
        QVERIFY(!GetConfigValue(QStringLiteral("C01QP001")));
        QVERIFY(SetConfigInt(QStringLiteral("G01QP004"), 8));
        QCOMPARE(GetConfigInt(QStringLiteral("G01QP004")), 8);
        QVERIFY(SetConfigInt(QStringLiteral("G01QP004"), 5));
    }

    void setterReportsFailure()
    {
        // With the shared connection closed, every setter must return false.
        Db::closeShared();
        QVERIFY(!SetConfigText(QStringLiteral("Y02QP003"), QStringLiteral("x")));
        QVERIFY(!SetConfigInt(QStringLiteral("G01QP004"), 1));
        QVERIFY(!SetConfigValue(QStringLiteral("C01QP001"), true));
        // The connection is reopened on the same target so that teardown has a database to work
        // on.
        Db::openShared(TestDb::target());
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
