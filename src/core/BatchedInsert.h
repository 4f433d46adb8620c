#pragma once
// Rows appended several to one statement ("insert … values (…), (…), …"):
// a server is asked once per statement instead of once per row, and the
// full-size statement is prepared once. Nothing is written before a
// statement is full or flush() is called; rows still pending when the object
// goes away are dropped, so a failed batch leaves nothing behind it.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class PreparedStatement;

class BatchedInsert {
public:
    // `table` and `columns` are checked to be plain identifiers.
    BatchedInsert(const QSqlDatabase &db, const QString &table, const QStringList &columns);
    ~BatchedInsert();
    BatchedInsert(const BatchedInsert &) = delete;
    BatchedInsert &operator=(const BatchedInsert &) = delete;

    // One row, its values in the order of the columns. Throws DbError.
    void add(const QVariantList &row);
    // Writes the rows still pending. Throws DbError.
    void flush();
    // Rows written so far.
    int written() const { return m_written; }
    // Rows one statement carries for `columns` columns on `kind`: about 900
    // values on SQLite (the smallest limit a build may have is 999), more
    // on PostgreSQL, whose limit is 65535.
    static int rowsPerStatement(int columns, int kind);

private:
    QString statement(int rows) const;
    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    int m_perStatement = 1;
    std::unique_ptr<PreparedStatement> m_full;
    QVariantList m_binds;
    int m_pending = 0;
    int m_written = 0;
};
