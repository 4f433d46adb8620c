/*
 * Prepares and removes the database a test suite runs against, choosing SQLite or PostgreSQL from
 * environment variables. Function-local statics hold the temporary directory, the suite's main
 * target and the names of PostgreSQL databases created so far, so every helper shares them for the
 * life of the process. setUp builds the main database through createExtraDatabase, opens it as the
 * shared connection, migrates it and resets the session. tearDown closes connections and then
 * drops each recorded PostgreSQL database through a short-lived admin connection to the "postgres"
 * database.
 */
#include "TestDb.h"
#include "core/AppHome.h"
#include "core/CoreNotice.h"
#include "core/HomeSetup.h"
#include "core/Migrator.h"
#include "core/Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace {
QTemporaryDir &tempDir()
{
    // Created on first use, so SQLite files and the application home all live in one directory
    // that is removed when the process ends.
    static QTemporaryDir d;
    return d;
}
DbTarget &mainTarget()
{
    static DbTarget t;
    return t;
}
QStringList &pgDatabases()
{
    static QStringList l;
    return l;
}

DbTarget pgBase(const QString &database)
{
    DbTarget t;
    t.kind = DbKindPostgres;
    QString host = qEnvironmentVariable("VANTOR_TEST_PGHOST");
    const QString port = qEnvironmentVariable("VANTOR_TEST_PGPORT");
    // The port is appended only when set: host "db" with port "5433" gives "db:5433", and with no
    // port just "db".
    t.server = port.isEmpty() ? host : host + QLatin1Char(':') + port;
    t.user = qEnvironmentVariable("VANTOR_TEST_PGUSER", QStringLiteral("postgres"));
    t.database = database;
    return t;
}

void pgAdmin(const QString &sql)
{
    const QString name = QStringLiteral("vantor_test_admin");
    {
        // The inner scope destroys this handle before Db::close removes the connection by name, so
        // no handle is still alive when the connection is removed.
        QSqlDatabase d = Db::open(pgBase(QStringLiteral("postgres")), name);
        Db::exec(d, sql);
    }
    Db::close(name);
}

QString uniqueName(const QString &tag)
{
    // For tag "main", pid 4321 and a random 17 this gives "vt_main_4321_17"; the pid and random
    // part keep parallel suites from sharing a database.
    return QStringLiteral("vt_%1_%2_%3").arg(tag).arg(QCoreApplication::applicationPid()).arg(QRandomGenerator::global()->bounded(1000000));
}
} // namespace

QString TestDb::engine()
{
    return qEnvironmentVariable("VANTOR_TEST_ENGINE", QStringLiteral("sqlite"));
}

bool TestDb::postgresConfigured()
{
    return !qEnvironmentVariableIsEmpty("VANTOR_TEST_PGHOST");
}

QString TestDb::tempPath()
{
    return tempDir().path();
}

QStringList TestDb::targetArguments(const DbTarget &t)
{
    // The order must match targetFromArguments; the password is not among the values passed.
    return {QString::number(t.kind), t.file, t.server, t.database, t.user};
}

DbTarget TestDb::targetFromArguments(const QStringList &a)
{
    DbTarget t;
    // QStringList::value gives an empty string for a missing entry, so a short list yields kind 0
    // and empty fields.
    t.kind = a.value(0).toInt();
    t.file = a.value(1);
    t.server = a.value(2);
    t.database = a.value(3);
    t.user = a.value(4);
    return t;
}

DbTarget TestDb::target()
{
    return mainTarget();
}

DbTarget TestDb::createExtraDatabase(const QString &tag)
{
    if (engine() == QLatin1String("postgres")) {
        const QString name = uniqueName(tag);
        // Created from the admin connection, and the name is recorded so dropExtraDatabases
        // removes it later.
        pgAdmin(QStringLiteral("create database %1").arg(name));
        pgDatabases() << name;
        return pgBase(name);
    }
    DbTarget t;
    t.kind = DbKindSQLite;
    // SQLite needs no creation step: the target only names a file in the temporary directory.
    t.file = QDir(tempPath()).filePath(uniqueName(tag) + QStringLiteral(".db"));
    return t;
}

bool TestDb::setUp(QString *why)
{
    // The "SKIP:" prefix tells VANTOR_DB_INIT to skip the suite; any other text makes it fail.
    if (engine() == QLatin1String("postgres") && !postgresConfigured()) {
        if (qEnvironmentVariable("VANTOR_REQUIRE_PG") == QLatin1String("1")) {
            *why = QStringLiteral("PostgreSQL is required but VANTOR_TEST_PGHOST is not set");
            return false;
        }
        *why = QStringLiteral("SKIP:no PostgreSQL cluster configured (VANTOR_TEST_PGHOST)");
        return false;
    }
    try {
        // Stored before opening, so target() and homeLinkedToTestDatabase see the database that
        // was migrated.
        mainTarget() = createExtraDatabase(QStringLiteral("main"));
        Db::openShared(mainTarget());
        Migrator::migrate(Db::shared());
    } catch (const DbError &e) {
        *why = QStringLiteral("cannot prepare the test database: ") + e.message();
        return false;
    }
    // Replaced with a default session so nothing from an earlier login remains; only the engine
    // kind is filled in.
    Session::current() = Session();
    Session::current().dbKind = mainTarget().kind;
    return true;
}

void TestDb::dropExtraDatabases()
{
    for (const QString &db : pgDatabases()) {
        try {
            // "with (force)" ends other sessions on that database first; errors are ignored so one
            // failed drop does not stop the rest.
            pgAdmin(QStringLiteral("drop database if exists %1 with (force)").arg(db));
        } catch (const DbError &) {
        }
    }
    pgDatabases().clear();
}

void TestDb::tearDown()
{
    Db::closeShared();
    // The admin connection is left out here; pgAdmin closes it itself.
    for (const QString &c : QSqlDatabase::connectionNames())
        if (c != QLatin1String("vantor_test_admin"))
            Db::close(c);
    dropExtraDatabases();
}

void TestDb::loginAs(const QString &code, const QString &name, const QString &roleCode, const QString &dept)
{
    Session &s = Session::current();
    s.operatorCode = code;
    s.operatorName = name;
    s.roleCode = roleCode;
    s.department = dept;
    s.businessDate = QDate::currentDate();
}

Link TestDb::homeLinkedToTestDatabase(const QString &code)
{
    const QString home = tempPath() + QStringLiteral("/home");
    HomeSetup::create(home);
    AppHome::setCurrent(home);
    Link l;
    l.code = code;
    l.name = QStringLiteral("测试链接");
    const DbTarget t = target();
    if (t.kind == DbKindPostgres) {
        l.mode = QString::fromLatin1(LinksStore::ModePostgres);
        l.server = t.server;
        l.database = t.database;
        l.user = t.user;
        l.password = t.password;
    } else {
        l.mode = QString::fromLatin1(LinksStore::ModeSQLite);
        l.database = QStringLiteral("test.db");
    }
    LinksStore::saveLink(l);
    // After this the shared connection is closed; only the copy in the home's Database folder is
    // used through the link.
    if (t.kind == DbKindSQLite) {
        // Closing first folds the WAL into the file before it is copied.
        Db::closeShared();
        const QString copy = QDir(AppHome::databaseFolder()).filePath(l.database);
        if (!QFile::copy(t.file, copy))
            throw DbError(QStringLiteral("cannot copy the test database to ") + copy);
    }
    return l;
}

NoticeRecorder::NoticeRecorder()
{
    // The handler captures this, so the destructor clears it before the recorder goes away.
    CoreNotice::setHandler([this](const QString &, const QString &text) { texts << text; });
}

NoticeRecorder::~NoticeRecorder()
{
    CoreNotice::setHandler({});
}
