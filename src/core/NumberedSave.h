#pragma once
// The one way a new numbered document is stored, whatever screen or tool
// writes it:
//
//   NumberedSave save = NumberedSave::byId(2);          // rule 2 of DicBill
//   const QString no = save.save(documentDate, [&](const QString &number) {
//       Db::exec("insert into TQuo (QuoACode, ...) values (?, ...)", {number, ...});
//       ...                                              // lines, charges
//   });
//   // `no` is the number stored: show it to the user.
//
// The save runs in one write transaction (SQLite: begun IMMEDIATE, so other
// writers wait for the busy timeout; PostgreSQL: numbering of one table is
// serialised with a transaction-level advisory lock). The number is taken
// inside that transaction by the rule's own meaning (NextBillNo /
// NextBillNoByID). When a writer that does not take the lock stored the same
// number first, the unique index refuses the row: the transaction is rolled
// back and the save tries again with a new number, a bounded number of times.
// Any other failure rolls back and reaches the caller as DbError.

#include "Database.h"
#include "Numbering.h"

#include <functional>

class NumberedSave {
public:
    // The rule addressed as NextBillNo does (by the document table) ...
    static NumberedSave byTable(const QString &tableName, const QSqlDatabase &db = Db::shared());
    // ... or as NextBillNoByID does (by the rule number).
    static NumberedSave byId(int billId, const QSqlDatabase &db = Db::shared());
    // A rule that is not a DicBill row (codes of generated sample data): its
    // table, column, prefixes and lengths as given; counted over the table.
    static NumberedSave forRule(const ThlRecNo &rule, const QSqlDatabase &db = Db::shared());

    static constexpr int DefaultAttempts = 5;
    void setMaxAttempts(int attempts);

    // Stores one document: `write` writes its rows with the number it is
    // given (it may run more than once, each time in a fresh transaction; it
    // runs inside the save's transaction and must not begin one itself).
    // Returns the number stored; throws DbError when nothing was stored.
    QString save(const QDate &documentDate, const std::function<void(const QString &number)> &write);

    // Gives the numbers of a batch stored in one transaction: each call
    // returns the next number for a document of that date.
    using NumberSource = std::function<QString(const QDate &documentDate)>;
    // Stores several documents in one transaction (bulk generation); `write`
    // asks `next` once per document. Returns the numbers stored, in order.
    QStringList saveMany(const std::function<void(const NumberSource &next)> &write);

    // The rule as read by the last save (BillCaption, BillDigital for the caller).
    const ThlRecNo &rule() const { return m_rule; }
    // Transactions the last save needed (1 when no number was taken meanwhile).
    int attempts() const { return m_attempts; }

private:
    enum class By { Table, Id, Given };
    NumberedSave(const QSqlDatabase &db, By by, const QString &tableName, int billId);
    void readRule();
    void lockNumbering();
    bool anyTaken(const QStringList &numbers) const;

    QSqlDatabase m_db;
    By m_by;
    QString m_tableName;
    int m_billId = 0;
    int m_maxAttempts = DefaultAttempts;
    int m_attempts = 0;
    ThlRecNo m_rule;
};
