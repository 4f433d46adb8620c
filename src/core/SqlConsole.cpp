/*
 * Runs the SQL manager's record sets. openTables and openStatements each replace the record set's
 * query with an ordered select and read every row. applyStatements writes edits to TStatement
 * keyed on SmID. run executes a typed statement and returns a DbError as text rather than letting
 * it escape.
 */
#include "SqlConsole.h"
#include "Database.h"
#include "RecordSet.h"

void SqlConsole::openTables(RecordSet *rs)
{
    rs->setQuery(QStringLiteral("select * from DicGrid order by GridID"));
    rs->open();
    rs->fetchAll();
}

QStringList SqlConsole::fieldNames(const QString &table)
{
    // An empty select gives the columns without reading a row.
    const QSqlQuery q = Db::exec(QStringLiteral("select * from %1 where 1 = 0").arg(Db::ident(table.trimmed())));
    const QSqlRecord rec = q.record();
    QStringList out;
    for (int i = 0; i < rec.count(); ++i)
        out << rec.fieldName(i);
    return out;
}

void SqlConsole::openStatements(RecordSet *rs)
{
    rs->setQuery(QStringLiteral("select * from TStatement order by SmID"));
    rs->open();
    rs->fetchAll();
}

int SqlConsole::applyStatements(RecordSet *rs)
{
    return rs->applyUpdates(QStringLiteral("TStatement"), {QStringLiteral("SmID")});
}

SqlConsole::RunOutcome SqlConsole::run(RecordSet *result, const QString &sql)
{
    RunOutcome out;
    // Closing first drops any earlier result, so a failed or row-less run leaves nothing from the
    // previous statement in the record set.
    result->close();
    result->setUnprepared(true);
    result->setQuery(sql);
    try {
        result->open();
    } catch (const DbError &e) {
        result->close();
        out.error = e.message();
        return out;
    }
    out.affected = result->rowsAffected();
    out.rows = result->returnedResult();
    // A statement with no result set, such as an update, leaves the record set closed, which
    // matches out.rows being false.
    if (!out.rows)
        result->close();
    return out;
}
