#pragma once
// The one shared connection to the business database and the small set of
// helpers every statement goes through: values are always bound, names taken
// from data are checked, errors carry the driver's own text.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QDate>
#include <QDateTime>
#include "DbError.h"

// Database kinds: 1 the embedded SQLite file, 2 a PostgreSQL server.
enum DbKind { DbKindSQLite = 1, DbKindPostgres = 2 };


// Where a connection goes. For SQLite only `file` matters; for PostgreSQL the
// server is "host" or "host:port" (a host starting with "/" is a socket folder).
struct DbTarget {
    int kind = DbKindSQLite;
    QString file;       // absolute path of the SQLite file
    QString server;     // PostgreSQL host[:port]
    QString database;   // PostgreSQL database name
    QString user;
    QString password;   // may be empty: libpq then uses ~/.pgpass or PGPASSWORD
};

class Db {
public:
    static constexpr const char *SharedName = "vantor_shared";

    // Opens `target` under the connection name (closing what was there before).
    // Throws DbError with the driver's reason when it cannot be opened.
    static QSqlDatabase open(const DbTarget &target, const QString &connectionName);
    static void close(const QString &connectionName);

    // The shared connection of the program (opened at login).
    static QSqlDatabase shared();
    static void openShared(const DbTarget &target);
    static void closeShared();
    static bool sharedIsOpen();
    static int kind(const QSqlDatabase &db);
    static int sharedKind() { return kind(shared()); }

    // Runs one statement with its values bound in order ("?" placeholders).
    static QSqlQuery exec(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
    static QSqlQuery exec(const QString &sql, const QVariantList &binds = {}) { return exec(shared(), sql, binds); }
    // First column of the first row, or an invalid QVariant when there is no row.
    static QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
    static QVariant scalar(const QString &sql, const QVariantList &binds = {}) { return scalar(shared(), sql, binds); }
    // All rows as maps (column names as the driver reports them).
    static QList<QVariantMap> rows(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
    static QList<QVariantMap> rows(const QString &sql, const QVariantList &binds = {}) { return rows(shared(), sql, binds); }
    static QVariantMap firstRow(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
    static QVariantMap firstRow(const QString &sql, const QVariantList &binds = {}) { return firstRow(shared(), sql, binds); }

    // Binds values so that both engines store the same thing: dates as
    // 'yyyy-MM-dd', date-times as 'yyyy-MM-dd HH:mm:ss'.
    static QVariant normalise(const QVariant &value, int kind);

    // True for names made of letters, digits and underscores that do not
    // start with a digit; anything else never reaches SQL text.
    static bool isPlainIdentifier(const QString &name);
    // Returns the name when it is plain, else throws DbError.
    static QString ident(const QString &name);
    // Text to be matched literally by "like ? escape '\'": the escape
    // character, "%" and "_" get a backslash in front.
    static QString likeEscape(const QString &text);
    // The one rule every search matches typed text by: "<expr> like ?" with
    // the escape of likeEscape, ignoring the case of ASCII letters on both
    // engines (SQLite's like does so by itself; PostgreSQL's needs ilike).
    static QString matchSql(const QString &expr);
    // "?,?,?": n markers for the values of an insert.
    static QString placeholders(int n);

    static bool tableExists(const QSqlDatabase &db, const QString &table);
    // Case-insensitive lookup of a value in a row map.
    static QVariant value(const QVariantMap &row, const QString &column);

    // Reads a value stored by normalise() back as a date or date-time.
    static QDate toDate(const QVariant &v);
    static QDateTime toDateTime(const QVariant &v);
};

// Runs a block of statements as one unit: all of it lands or none of it.
// Transactions are for writing: on SQLite they begin IMMEDIATE, taking the
// write lock at once, so that a second writer waits for the busy timeout
// instead of failing when it later tries to upgrade a read lock.
class Transaction {
public:
    explicit Transaction(const QSqlDatabase &db = Db::shared());
    ~Transaction();
    void commit();
    void rollback();
    // The transaction open on a connection, or nullptr.
    static Transaction *active(const QSqlDatabase &db);
    // Keeps a statement alive until the transaction has ended. On PostgreSQL
    // a prepared statement is released by a DEALLOCATE that the server
    // refuses inside a failed transaction; run after it, it succeeds.
    void keepUntilEnd(const QSqlQuery &query);
private:
    void finish();
    QSqlDatabase m_db;
    QString m_name;
    bool m_done = false;
    QList<QSqlQuery> m_kept;
};

// One statement prepared once and run many times (bulk writes).
class PreparedStatement {
public:
    PreparedStatement(const QSqlDatabase &db, const QString &sql);
    void exec(const QVariantList &binds);
    QVariant lastInsertId() const { return m_query.lastInsertId(); }
private:
    QSqlQuery m_query;
    int m_kind;
};
