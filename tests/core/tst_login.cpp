/*
 * Drives the login flow end to end against the test database. initTestCase seeds operators with a
 * hashed password, a disabled one, and two in the legacy EncryptPassword form, then points link 9
 * of the links store at this engine's database. Each test calls CoreLogin through that link and
 * checks three things: the LoginOutcome status, the fields put into Session::current(), and what
 * is left stored in DicOperator. QtTest runs the slots in declaration order on one shared
 * database, so state carries over between tests: the session operator, the converted password of
 * 0103 and the changed password of 0101.
 */
#include "core/AppHome.h"
#include "core/DesCipher.h"
#include "core/HomeSetup.h"
#include "core/LinksStore.h"
#include "core/Login.h"
#include "core/Migrator.h"
#include "core/PasswordHash.h"
#include "core/Session.h"
#include "support/MemoryCeiling.h"
#include "support/TestDb.h"
#include <QtTest>

// Logs in through a links store whose link points at this engine's database.
class TestLogin : public QObject {
    Q_OBJECT
    void addOperator(const QString &code, const QString &name, const QString &stored, bool enabled, const QString &role = QString())
    {
        // Every operator gets the same type and department; hashedPasswordAndDepartment later
        // reads that department back from the session.
        Db::exec(QStringLiteral("insert into DicOperator (OperatorCode, OperatorName, OperatorType, OperatorPassWord, OperatorEnabled, OperatorRole, OperatorDept)"
                                " values (?,?,?,?,?,?,?)"),
                 {code, name, QStringLiteral("操作员"), stored, enabled, role, QStringLiteral("销售部")});
    }
    LoginOutcome login(const QString &name, const QString &pw)
    {
        // All logins use link 9 and one fixed business date, so adminWithEmptyPassword can compare
        // Session::businessDate exactly.
        return CoreLogin(QStringLiteral("9"), name, pw, QDate(2026, 12, 1));
    }
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        // 0101 is stored as a Passwords::hash value; its role text is what the refusals test tries
        // as an operator name.
        addOperator(QStringLiteral("0101"), QStringLiteral("王五"), Passwords::hash(QStringLiteral("pw王")), true, QStringLiteral("系统管理员"));
        // Disabled and without a password, so its refusal can only come from OperatorEnabled being
        // false.
        addOperator(QStringLiteral("0102"), QStringLiteral("停用"), QString(), false);
        // Two operators in the legacy form: 0103 is converted by legacyPasswordIsReplacedByHash,
        // while 0104 stays untouched until hashingFailureChangesNothing, which needs a legacy
        // value still in place.
        addOperator(QStringLiteral("0103"), QStringLiteral("老用户"), EncryptPassword(QStringLiteral("old"), QStringLiteral("QWNTRH")), true);
        addOperator(QStringLiteral("0104"), QStringLiteral("旧密码"), EncryptPassword(QStringLiteral("old2"), QStringLiteral("QWNTRH")), true);
        // Updates every DicComp row; hashedPasswordAndDepartment expects this name in the
        // session's company row.
        Db::exec(QStringLiteral("update DicComp set CoCnName='测试公司'"));
        // Link code 9 is the one login() and refreshOperators use.
        TestDb::homeLinkedToTestDatabase(QStringLiteral("9"));
    }
    void cleanupTestCase()
    {
        LinksStore::closeDb();
        TestDb::tearDown();
    }

    void adminWithEmptyPassword()
    {
        // Admin is seeded with an empty stored password, so an empty password logs in.
        const LoginOutcome o = login(QStringLiteral("Admin"), QString());
        QVERIFY2(o.ok(), qPrintable(o.detail));
        const Session &s = Session::current();
        QCOMPARE(s.operatorName, QStringLiteral("Admin"));
        QCOMPARE(s.operatorCode, QStringLiteral("0001"));
        QCOMPARE(s.roleCode, QStringLiteral("R001"));
        QCOMPARE(s.businessDate, QDate(2026, 12, 1));
        QCOMPARE(s.dbKind, TestDb::target().kind);
        // A successful login also records the user name as the links store's last user.
        QCOMPARE(LinksStore::lastUser(), QStringLiteral("Admin"));
        // The display text depends on the engine: PostgreSQL shows a quoted name after the engine
        // label, SQLite shows the file path ending in test.db.
        if (s.dbKind == DbKindPostgres)
            QVERIFY(s.databaseDisplay.startsWith(QStringLiteral("PostgreSQL\"")));
        else
            QVERIFY(s.databaseDisplay.endsWith(QStringLiteral("test.db")));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        // Differs from the stored password only in letter case, so the comparison is
        // case-sensitive.
        QTest::newRow("wrong password") << "王五" << "PW王";
        QTest::newRow("no such operator") << "没有的人" << "";
        QTest::newRow("disabled operator") << "停用" << "";
        // The role of 0101 is not an operator name and cannot be used to log in.
        QTest::newRow("role name") << "系统管理员" << "";
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        // Each refusal reason yields the same WrongPassword status, so an unknown, disabled or
        // mistyped login look alike to the caller.
        QCOMPARE(login(name, password).status, LoginOutcome::WrongPassword);
        // The connection stays open on the chosen link.
        QVERIFY(Db::sharedIsOpen());
    }

    void emptyOperatorAndUnknownLink()
    {
        // An empty operator name has its own status, distinct from WrongPassword; an unknown link
        // code gives NoLink.
        QCOMPARE(login(QString(), QString()).status, LoginOutcome::EmptyOperator);
        QCOMPARE(CoreLogin(QStringLiteral("nope"), QStringLiteral("Admin"), QString(), QDate::currentDate()).status, LoginOutcome::NoLink);
    }

    void hashedPasswordAndDepartment()
    {
        const LoginOutcome o = login(QStringLiteral("王五"), QStringLiteral("pw王"));
        QVERIFY(o.ok());
        QCOMPARE(Session::current().department, QStringLiteral("销售部"));
        // companyRow and operatorRow are whole rows kept in the session, read with Db::value by
        // column name.
        QCOMPARE(Db::value(Session::current().companyRow, QStringLiteral("CoCnName")).toString(), QStringLiteral("测试公司"));
        QCOMPARE(Db::value(Session::current().operatorRow, QStringLiteral("OperatorCode")).toString(), QStringLiteral("0101"));
    }

    void legacyPasswordIsReplacedByHash()
    {
        // The first login with the legacy password rewrites the stored value as a hash; the second
        // succeeds against that hash, and the case-changed OLD is refused by it.
        QVERIFY(login(QStringLiteral("老用户"), QStringLiteral("old")).ok());
        const QString stored = Db::scalar(QStringLiteral("select OperatorPassWord from DicOperator where OperatorCode='0103'")).toString();
        QVERIFY(Passwords::isHash(stored));
        QVERIFY(login(QStringLiteral("老用户"), QStringLiteral("old")).ok());
        QCOMPARE(login(QStringLiteral("老用户"), QStringLiteral("OLD")).status, LoginOutcome::WrongPassword);
    }

    void changeOwnPassword()
    {
        // ChangeOwnPassword works on the session's operator and checks the current password first;
        // after the change the old password is refused and the new one accepted.
        QVERIFY(login(QStringLiteral("王五"), QStringLiteral("pw王")).ok());
        QVERIFY(!ChangeOwnPassword(QStringLiteral("wrong"), QStringLiteral("new")));
        QVERIFY(ChangeOwnPassword(QStringLiteral("pw王"), QStringLiteral("new")));
        QCOMPARE(login(QStringLiteral("王五"), QStringLiteral("pw王")).status, LoginOutcome::WrongPassword);
        QVERIFY(login(QStringLiteral("王五"), QStringLiteral("new")).ok());
    }

    void refreshOperators()
    {
        // The link's operators field becomes a comma-separated list of enabled operator names read
        // from the link's database.
        QVERIFY(RefreshLinkOperators(QStringLiteral("9")));
        const QStringList names = LinksStore::link(QStringLiteral("9"))->operators.split(QLatin1Char(','));
        QVERIFY(names.contains(QStringLiteral("Admin")));
        QVERIFY(names.contains(QStringLiteral("王五")));
        QVERIFY(!names.contains(QStringLiteral("停用")));
        // A link whose database is missing leaves the list unchanged.
        Link broken;
        broken.code = QStringLiteral("8");
        broken.mode = QStringLiteral("SQLite");
        broken.database = QStringLiteral("missing.db");
        broken.operators = QStringLiteral("keep");
        LinksStore::saveLink(broken);
        // A failed refresh returns false and keeps the previous list, here keep.
        QVERIFY(!RefreshLinkOperators(QStringLiteral("8")));
        QCOMPARE(LinksStore::link(QStringLiteral("8"))->operators, QStringLiteral("keep"));
        // Logging in on it fails instead of creating an empty database.
        const LoginOutcome o = CoreLogin(QStringLiteral("8"), QStringLiteral("Admin"), QString(), QDate::currentDate());
        QCOMPARE(o.status, LoginOutcome::ConnectFailed);
        QVERIFY(o.detail.contains(QStringLiteral("missing.db")));
        // The test looks in AppHome::databaseFolder() to confirm the failed connect did not create
        // missing.db there.
        QVERIFY(!QFile::exists(QDir(AppHome::databaseFolder()).filePath(QStringLiteral("missing.db"))));
    }

    void hashingFailureChangesNothing()
    {
        // Reads the stored password column directly, bypassing login, to see what each step left
        // behind.
        const auto stored = [](const QString &code) {
            return Db::scalar(QStringLiteral("select OperatorPassWord from DicOperator where OperatorCode = ?"), {code}).toString();
        };
        QVERIFY(login(QStringLiteral("Admin"), QString()).ok());
        // A legacy password that cannot be rehashed: the login is refused and
        // the stored value stays (it used to be erased).
        const QString legacy = stored(QStringLiteral("0104"));
        {
            // While a MemoryCeiling is in scope, password hashing throws PasswordHashError; the
            // inner block ends the ceiling before the checks that follow.
            MemoryCeiling ceiling;
            QVERIFY(ceiling.active());
            QVERIFY_THROWS_EXCEPTION(PasswordHashError, login(QStringLiteral("旧密码"), QStringLiteral("old2")));
        }
        // The legacy value is unchanged; once the ceiling is gone the same login succeeds and
        // converts it to a hash.
        QCOMPARE(stored(QStringLiteral("0104")), legacy);
        QVERIFY(login(QStringLiteral("旧密码"), QStringLiteral("old2")).ok());
        QVERIFY(Passwords::isHash(stored(QStringLiteral("0104"))));

        // A first password that cannot be hashed is an error, not a success
        // that leaves the operator without a password.
        QVERIFY(login(QStringLiteral("Admin"), QString()).ok());
        {
            // Admin is the session operator here, with an empty stored password, which the
            // throwing call must leave empty.
            MemoryCeiling ceiling;
            QVERIFY_THROWS_EXCEPTION(PasswordHashError, ChangeOwnPassword(QString(), QStringLiteral("first")));
        }
        QCOMPARE(stored(QStringLiteral("0001")), QString());
        QVERIFY(ChangeOwnPassword(QString(), QStringLiteral("first")));
        // Once set, the new password replaces the empty one, so an empty password is now refused.
        QCOMPARE(login(QStringLiteral("Admin"), QString()).status, LoginOutcome::WrongPassword);
        QVERIFY(login(QStringLiteral("Admin"), QStringLiteral("first")).ok());
        // Restores the seeded empty password of 0001 so later tests can still log in as Admin
        // without one.
        Db::exec(QStringLiteral("update DicOperator set OperatorPassWord = '' where OperatorCode = '0001'"));
    }

    void connectFailure()
    {
        Link bad;
        bad.code = QStringLiteral("7");
        bad.mode = QStringLiteral("PostgreSQL");
        // The server value points at no reachable server, so the connect fails and the outcome
        // must carry an error text.
        bad.server = QStringLiteral("/nonexistent-socket-dir:1");
        bad.database = QStringLiteral("x");
        bad.user = QStringLiteral("x");
        LinksStore::saveLink(bad);
        const LoginOutcome o = CoreLogin(QStringLiteral("7"), QStringLiteral("Admin"), QString(), QDate::currentDate());
        QCOMPARE(o.status, LoginOutcome::ConnectFailed);
        QVERIFY(!o.detail.isEmpty());
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
