#include "OperationLog.h"
#include "Database.h"
#include "KeysetPackets.h"
#include "RecordSet.h"
#include "Session.h"

#include <QDateTime>

void OperationLog::searchStatement(const LogCriteria &c, QString *sql, QVariantList *binds)
{
    QString s = QStringLiteral("select * from SysLog left join DicAuthority on SysLog.LogACode = DicAuthority.AuthorityCode where 1=1");
    QVariantList b;
    auto add = [&](const QString &text, const char *column) {
        if (text.isEmpty())
            return;
        s += QStringLiteral(" and %1 = ?").arg(QLatin1String(column));
        b << text;
    };
    add(c.operatorCode, "LogOCode");
    add(c.operatorName, "LogOName");
    add(c.department, "LogODept");
    add(c.rightCode, "LogACode");
    // Whole days: from the start of the first day to before the day after the last.
    if (c.from.isValid()) {
        s += QStringLiteral(" and LogDate >= ?");
        b << QDateTime(c.from, QTime(0, 0));
    }
    if (c.to.isValid()) {
        s += QStringLiteral(" and LogDate < ?");
        b << QDateTime(c.to.addDays(1), QTime(0, 0));
    }
    s += QStringLiteral(" order by LogID");
    *sql = s;
    *binds = b;
}

void OperationLog::search(RecordSet *rs, const LogCriteria &criteria)
{
    QString sql;
    QVariantList binds;
    searchStatement(criteria, &sql, &binds);
    // Packet by packet after the last LogID read, each packet a statement of
    // its own, so other statements may run between them. The viewer reads
    // the whole log (its count and title filters cover every row): large
    // packets keep the statements few.
    KeysetQuery q = KeysetQuery::fromSearch(sql, binds);
    q.keyExpr = QStringLiteral("SysLog.LogID");
    q.keyField = QStringLiteral("LogID");
    KeysetPackets::open(rs, q, qMax(rs->packetRec(), 1000));
}

void OperationLog::deleteEntry(const QVariant &logId)
{
    Db::exec(QStringLiteral("delete from SysLog where LogID = ?"), {logId});
}

void OperationLog::clear()
{
    Db::exec(QStringLiteral("delete from SysLog"));
}

QStringList OperationLog::operatorNames()
{
    QStringList out;
    for (const QVariantMap &r : Db::rows(QStringLiteral("select OperatorName from DicOperator where OperatorType = ? order by OperatorCode"),
                                         {QStringLiteral("操作员")}))
        out << Db::value(r, QStringLiteral("OperatorName")).toString();
    return out;
}

void OperationLog::write(const QString &rightCode, const QString &note)
{
    const Session &s = Session::current();
    Db::exec(QStringLiteral("insert into SysLog (LogDate, LogOCode, LogOName, LogODept, LogACode, LogNote) values (?, ?, ?, ?, ?, ?)"),
             {QDateTime::currentDateTime(), s.operatorCode, s.operatorName, s.department, rightCode, note});
}
