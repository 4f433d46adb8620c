/*
 * Collects rows and writes them as multi-row insert statements, each holding as many rows as the
 * value limit allows. add writes every full batch through one prepared statement, made when the
 * first batch fills. flush writes the rest with a statement sized to it and must follow the last
 * add, since the defaulted destructor writes nothing.
 */
#include "BatchedInsert.h"
#include "Database.h"

#include <algorithm>

BatchedInsert::BatchedInsert(const QSqlDatabase &db, const QString &table, const QStringList &columns)
    : m_db(db), m_table(Db::ident(table))
{
    for (const QString &c : columns)
        m_columns << Db::ident(c);
    m_perStatement = rowsPerStatement(m_columns.size(), Db::kind(db));
    m_binds.reserve(m_perStatement * m_columns.size());
}

BatchedInsert::~BatchedInsert() = default;

int BatchedInsert::rowsPerStatement(int columns, int kind)
{
    // With 10 columns this gives 800 rows on PostgreSQL, clamped to 500, and 90 on SQLite; more
    // than 900 columns on SQLite still give 1 row.
    const int values = kind == DbKindPostgres ? 8000 : 900;
    return std::clamp(values / std::max(1, columns), 1, 500);
}

QString BatchedInsert::statement(int rows) const
{
    const QString row = QLatin1Char('(') + QStringList(m_columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    return QStringLiteral("insert into %1 (%2) values %3").arg(m_table, m_columns.join(QLatin1Char(',')), QStringList(rows, row).join(QLatin1Char(',')));
}

void BatchedInsert::add(const QVariantList &row)
{
    if (row.size() != m_columns.size())
        throw DbError(QStringLiteral("写入数据表 %1 的一行有 %2 个值，应为 %3 个。").arg(m_table).arg(row.size()).arg(m_columns.size()));
    m_binds << row;
    if (++m_pending < m_perStatement)
        return;
    if (!m_full)
        m_full = std::make_unique<PreparedStatement>(m_db, statement(m_perStatement));
    m_full->exec(m_binds);
    m_written += m_pending;
    m_pending = 0;
    m_binds.clear();
}

void BatchedInsert::flush()
{
    if (m_pending == 0)
        return;
    PreparedStatement tail(m_db, statement(m_pending));
    tail.exec(m_binds);
    m_written += m_pending;
    m_pending = 0;
    m_binds.clear();
}
