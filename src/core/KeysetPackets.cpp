#include "KeysetPackets.h"
#include "RecordSet.h"

void KeysetPackets::statement(const KeysetQuery &q, const QVariant &after, int packet, QString *sql, QVariantList *binds)
{
    QStringList where = q.where;
    *binds = q.binds;
    if (after.isValid()) {
        where << q.keyExpr + (q.descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?"));
        *binds << after;
    }
    *sql = q.select;
    if (!where.isEmpty())
        *sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    *sql += QStringLiteral(" order by ") + q.keyExpr + (q.descending ? QStringLiteral(" desc") : QString()) + QStringLiteral(" limit ?");
    *binds << packet;
}

void KeysetPackets::open(RecordSet *rs, const KeysetQuery &q, int packet)
{
    packet = qMax(1, packet);
    QString sql;
    QVariantList binds;
    statement(q, QVariant(), packet, &sql, &binds);
    rs->setQuery(sql, binds);
    rs->setPacketRec(packet);
    rs->setNextPacket([rs, q, packet](int lastRow, QString *next, QVariantList *nextBinds) {
        const QVariant last = rs->value(lastRow, q.keyField);
        if (!last.isValid() || last.isNull())
            return false;
        statement(q, last, packet, next, nextBinds);
        return true;
    });
    rs->open();
}
