/*
 * Stores numbered documents through a NumberedSave addressed by table, by rule id or by a given
 * rule. saveMany runs the caller's writer in a Transaction. Within it, the rule is reread, the
 * PostgreSQL advisory lock is taken, and numbers are handed out from a highest sequence counted
 * once per attempt. A unique violation on a number this attempt issued, and now found stored,
 * starts another attempt, up to m_maxAttempts. Any other error is rethrown.
 */
#include "NumberedSave.h"

namespace {
// Advisory-lock keys: a fixed class for numbering, then the table's name.
constexpr int NumberingLockClass = 0x4E554D42; // "NUMB"

// Lowercasing gives table names differing only in case the same lock key. The bytes hashed are
// UTF-8, and the result is reinterpreted as signed to fit the lock's int argument.
qint32 stableHash(const QString &text)
{
    // FNV-1a: the same key in every process, unlike qHash.
    quint32 h = 2166136261u;
    for (const char c : text.toLower().toUtf8()) {
        h ^= static_cast<quint8>(c);
        h *= 16777619u;
    }
    return static_cast<qint32>(h);
}
}

NumberedSave::NumberedSave(const QSqlDatabase &db, By by, const QString &tableName, int billId)
    : m_db(db), m_by(by), m_tableName(tableName), m_billId(billId)
{
}

NumberedSave NumberedSave::byTable(const QString &tableName, const QSqlDatabase &db)
{
    return NumberedSave(db, By::Table, tableName, 0);
}

NumberedSave NumberedSave::byId(int billId, const QSqlDatabase &db)
{
    return NumberedSave(db, By::Id, QString(), billId);
}

NumberedSave NumberedSave::forRule(const ThlRecNo &rule, const QSqlDatabase &db)
{
    NumberedSave s(db, By::Given, rule.BillTableName, 0);
    s.m_rule = rule;
    return s;
}

void NumberedSave::setMaxAttempts(int attempts)
{
    // Values below 1 become 1, so the writer always runs at least once.
    m_maxAttempts = qMax(1, attempts);
}

void NumberedSave::readRule()
{
    // By::Given keeps the rule set by forRule. The others reread DicBill inside each attempt's
    // transaction.
    if (m_by == By::Id)
        BillNumbers::readRuleById(m_db, m_rule, m_billId);
    else if (m_by == By::Table)
        BillNumbers::readRuleByTable(m_db, m_rule, m_tableName);
}

void NumberedSave::lockNumbering()
{
    // SQLite: the IMMEDIATE transaction already holds the only write lock.
    if (Db::kind(m_db) != DbKindPostgres)
        return;
    // The transaction-level lock is released by commit or rollback, so a retry takes it afresh.
    Db::exec(m_db, QStringLiteral("select pg_advisory_xact_lock(?, ?)"), {NumberingLockClass, stableHash(m_rule.BillTableName)});
}

bool NumberedSave::anyTaken(const QStringList &numbers) const
{
    // No issued number means the failure came before numbering, so the caller rethrows.
    if (numbers.isEmpty())
        return false;
    const QString sql = QStringLiteral("select 1 from %1 where %2 = ?").arg(Db::ident(m_rule.BillTableName), Db::ident(m_rule.BillRecNoField));
    for (const QString &n : numbers)
        if (Db::scalar(m_db, sql, {n}).isValid())
            return true;
    return false;
}

QString NumberedSave::save(const QDate &documentDate, const std::function<void(const QString &)> &write)
{
    const QStringList numbers = saveMany([&](const NumberSource &next) { write(next(documentDate)); });
    // A writer that never asks for a number yields an empty string here.
    return numbers.value(0);
}

QStringList NumberedSave::saveMany(const std::function<void(const NumberSource &)> &write)
{
    // A by-id rule counts only numbers containing its second prefix; table and given rules count
    // the whole table.
    const bool byId = m_by == By::Id;
    for (int attempt = 1;; ++attempt) {
        m_attempts = attempt;
        // Reset per attempt so anyTaken checks only numbers from the failed transaction.
        QStringList issued;
        try {
            Transaction tx(m_db);
            readRule();
            lockNumbering();
            bool counted = false;
            qint64 highest = 0;
            const NumberSource next = [&](const QDate &date) {
                // Counted once under the lock; later numbers of the batch follow on.
                if (!counted) {
                    highest = BillNumbers::highestSequence(m_db, m_rule, byId);
                    counted = true;
                }
                m_rule.BillDate = date;
                // compose adds one: with highest 41 the first number ends in 42, and the next
                // call, with highest 42, ends in 43.
                const QString number = BillNumbers::compose(m_rule, highest);
                ++highest;
                issued << number;
                return number;
            };
            write(next);
            tx.commit();
            return issued;
        } catch (const DbError &e) {
            // The transaction is rolled back by now; look at what others stored.
            if (!e.isUniqueViolation() || !anyTaken(issued))
                throw;
            // With the default of 5, the fifth refused attempt throws this message with the
            // database's native code.
            if (attempt >= m_maxAttempts)
                throw DbError(QStringLiteral("单据编号已被其他用户占用，重试 %1 次后仍未能保存，请稍后再试。").arg(attempt), e.nativeCode());
        }
    }
}
