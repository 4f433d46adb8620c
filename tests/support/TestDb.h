#pragma once
// A fresh, migrated business database for a test suite, on the engine named
// by VANTOR_TEST_ENGINE ("sqlite" by default, or "postgres" with the cluster
// given by VANTOR_TEST_PGHOST / VANTOR_TEST_PGPORT / VANTOR_TEST_PGUSER).

#include "core/Database.h"
#include "core/LinksStore.h"
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TestDb {
public:
    static QString engine();
    static bool postgresConfigured();
    // Creates the database, opens it as the shared connection and migrates it.
    // Returns false (after QSKIP-worthy reasoning in `why`) when the engine is
    // not available; with VANTOR_REQUIRE_PG=1 a missing cluster is an error.
    static bool setUp(QString *why);
    static void tearDown();
    static DbTarget target();
    // A target for a further, empty database on the same engine.
    static DbTarget createExtraDatabase(const QString &tag);
    static void dropExtraDatabases();
    // Fills the session as if `name` had logged in.
    static void loginAs(const QString &code, const QString &name, const QString &roleCode = QString(),
                        const QString &dept = QString());
    static QString tempPath();
    // A target passed to a worker process on its command line and read back there.
    static QStringList targetArguments(const DbTarget &t);
    static DbTarget targetFromArguments(const QStringList &arguments);
    // Creates an application home under tempPath() and a link `code` in it to
    // this suite's database (for SQLite the prepared file is closed and copied
    // into the home's Database/ folder). Returns the link; throws DbError.
    static Link homeLinkedToTestDatabase(const QString &code);
};

// Collects what core code would show the user.
class NoticeRecorder {
public:
    NoticeRecorder();
    ~NoticeRecorder();
    QStringList texts;
};

#define VANTOR_DB_INIT()                                 \
    do {                                                 \
        QString why_;                                    \
        if (!TestDb::setUp(&why_)) {                     \
            if (why_.startsWith(QLatin1String("SKIP:"))) \
                QSKIP(qPrintable(why_.mid(5)));          \
            QFAIL(qPrintable(why_));                     \
        }                                                \
    } while (0)
