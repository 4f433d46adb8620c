/*
 * Checks NoAuthority, which answers true when the logged-in operator lacks a permission code.
 * initTestCase writes grant rows for user U01 and role ROLE1, and each data row logs in as U01,
 * with a role or none, and asks about one code. The second argument decides logging: false must
 * leave SysLog and the recorded notices untouched, while true adds one SysLog row naming the code,
 * operator and department when granted, or shows the refusal notice when denied. The admin role
 * R001 is checked against every code in DicAuthority.
 */
#include "core/Rights.h"
#include "core/Session.h"
#include "support/TestDb.h"
#include <QtTest>

class TestRights : public QObject {
    Q_OBJECT
    int logRows() { return Db::scalar(QStringLiteral("select count(*) from SysLog")).toInt(); }
    // Writes one DicAuthoritys row for a user code or a role code; going by the case data,
    // Authoritied 2 and 3 count as held and 1 does not.
    void grant(const QString &user, const QString &code, int state)
    {
        Db::exec(QStringLiteral("insert into DicAuthoritys (UserCode, AuthorityID, Authoritied, AuthorityCode, AuthorityName) values (?,?,?,?,?)"),
                 {user, QStringLiteral("99"), state, code, QStringLiteral("测试")});
    }
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        grant(QStringLiteral("U01"), QStringLiteral("T01A"), 2);
        grant(QStringLiteral("U01"), QStringLiteral("T01B"), 1);
        grant(QStringLiteral("U01"), QStringLiteral("T01C"), 3);
        // T01D is granted to ROLE1 alone, so it is held only when the login carries that role.
        grant(QStringLiteral("ROLE1"), QStringLiteral("T01D"), 2);
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    void cases_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("denied");
        QTest::newRow("own grant") << "ROLE1" << "T01A" << false;
        QTest::newRow("state 1 is not held") << "ROLE1" << "T01B" << true;
        QTest::newRow("state 3 counts as held") << "ROLE1" << "T01C" << false;
        QTest::newRow("role grant") << "ROLE1" << "T01D" << false;
        QTest::newRow("no role: own grants only") << "" << "T01D" << true;
        QTest::newRow("unknown code") << "ROLE1" << "ZZZ" << true;
    }
    void cases()
    {
        QFETCH(QString, role);
        QFETCH(QString, code);
        QFETCH(bool, denied);
        TestDb::loginAs(QStringLiteral("U01"), QStringLiteral("测试员"), role, QStringLiteral("销售部"));
        // rec gathers every notice shown from here on, so the silent call must leave it empty
        // before the logged call is checked.
        NoticeRecorder rec;
        // Silent: no log, no message, same answer.
        int before = logRows();
        QCOMPARE(NoAuthority(code, false), denied);
        QCOMPARE(logRows(), before);
        QVERIFY(rec.texts.isEmpty());
        // Logged: one row when granted, the refusal message when not.
        QCOMPARE(NoAuthority(code, true), denied);
        QCOMPARE(logRows(), before + (denied ? 0 : 1));
        QCOMPARE(rec.texts, denied ? QStringList{QStringLiteral("您没有该操作权限，请联系管理员！")} : QStringList{});
        if (!denied) {
            // The highest LogID is the row the logged call just wrote.
            const QVariantMap row = Db::firstRow(QStringLiteral("select * from SysLog order by LogID desc"));
            QCOMPARE(Db::value(row, QStringLiteral("LogACode")).toString(), code);
            QCOMPARE(Db::value(row, QStringLiteral("LogOCode")).toString(), QStringLiteral("U01"));
            QCOMPARE(Db::value(row, QStringLiteral("LogOName")).toString(), QStringLiteral("测试员"));
            QCOMPARE(Db::value(row, QStringLiteral("LogODept")).toString(), QStringLiteral("销售部"));
            const QDateTime when = Db::toDateTime(Db::value(row, QStringLiteral("LogDate")));
            // LogDate must lie within a minute of the check's own clock.
            QVERIFY(qAbs(when.secsTo(QDateTime::currentDateTime())) < 60);
        }
    }

    void adminRoleHoldsEveryPermission()
    {
        TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
        const QStringList codes = [] {
            QStringList l;
            QSqlQuery q = Db::exec(QStringLiteral("select AuthorityCode from DicAuthority"));
            while (q.next())
                l << q.value(0).toString();
            return l;
        }();
        // More than 300 codes show the permission table was filled, so the loop cannot pass on an
        // empty list.
        QVERIFY(codes.size() > 300);
        for (const QString &c : codes) {
            // These two codes are the only ones the admin role must not hold; every other code
            // must come out granted.
            const bool restriction = c == QLatin1String("S03B02B08") || c == QLatin1String("S03B03B08");
            QCOMPARE(NoAuthority(c, false), restriction);
        }
    }
};

QTEST_GUILESS_MAIN(TestRights)
#include "tst_rights.moc"
