#pragma once
// Schema and seed scripts of the business database, applied in order and
// recorded in SysSchemaVersion. One set of files serves both engines: the
// column types are written as tokens (%TEXT%, %INT%, ...) and substituted here.

#include "Database.h"
#include <QStringList>

struct MigrationScript {
    int version = 0;
    QString name;
    QString text;
};

class Migrator {
public:
    // Scripts built into the program, in version order.
    static QList<MigrationScript> builtIn();
    static int latestVersion();
    // Version recorded in the database; 0 for a database without the table.
    static int currentVersion(const QSqlDatabase &db);
    // Applies every script newer than the database's version (up to `upTo`
    // when given). Each script runs in its own transaction. Throws DbError
    // when a script fails or when the database is newer than this program.
    static int migrate(const QSqlDatabase &db, int upTo = 0);
    // Replaces the type tokens of a script for the engine of `kind`.
    static QString substitute(const QString &sql, int kind);
    // Splits a script into statements at semicolons outside quotes and
    // comments, PostgreSQL function bodies ($$ ... $$) and SQLite trigger
    // bodies (create trigger ... begin ... end).
    static QStringList splitStatements(const QString &sql);
    // The statements of a script for the engine of `kind`: substituted and
    // split; one that starts with %SQLITE% or %POSTGRES% (what the engines
    // write differently, such as triggers) only on that engine.
    static QStringList statementsFor(const QString &script, int kind);
    // Backs up an SQLite file before an upgrade ("<file>-premigrate-<stamp>",
    // stamped to the millisecond, owner-only), then migrates. Holds an upgrade
    // lock meanwhile: a second program upgrading the same database waits and
    // then finds it current. Returns the backup path (empty when nothing was
    // needed).
    static QString backupAndMigrate(const QSqlDatabase &db, const QString &backupFolder);
    static QString tooNewMessage(int dbVersion);
};
