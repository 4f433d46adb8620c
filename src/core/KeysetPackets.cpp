#include "KeysetPackets.h"
#include "Database.h"
#include "RecordSet.h"

namespace {

struct Order {
    QString expr;
    bool descending = false;
    bool nullable = true;
};

QList<Order> orderOf(const KeysetQuery &q)
{
    QList<Order> out;
    for (const KeysetQuery::Term &t : q.leading)
        out << Order{t.expr, t.descending, true};
    out << Order{q.keyExpr, q.descending, q.keyNullable};
    return out;
}

// Rows after value `v` of one order term (strictly), with empty values
// where the engine sorts them: SQLite takes them as the smallest value,
// PostgreSQL as the largest.
QString after(const Order &o, const QVariant &v, bool nullsSmallest, QVariantList *binds)
{
    const bool nullsFirst = nullsSmallest != o.descending;
    const QString cmp = o.descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?");
    if (v.isNull())
        return nullsFirst ? o.expr + QStringLiteral(" is not null") : QStringLiteral("1 = 0");
    *binds << v;
    if (nullsFirst || !o.nullable)
        return o.expr + cmp;
    return QStringLiteral("(%1%2 or %1 is null)").arg(o.expr, cmp);
}

QString equal(const Order &o, const QVariant &v, QVariantList *binds)
{
    if (v.isNull())
        return o.expr + QStringLiteral(" is null");
    *binds << v;
    return o.expr + QStringLiteral(" = ?");
}

// Rows after the row whose order values are `values`: after it in the first
// term, or equal there and after it in the next, and so on.
QString continuation(const QList<Order> &order, const QVariantList &values, bool nullsSmallest, QVariantList *binds)
{
    QStringList alternatives;
    for (int i = 0; i < order.size(); ++i) {
        QStringList parts;
        for (int j = 0; j < i; ++j)
            parts << equal(order.at(j), values.at(j), binds);
        parts << after(order.at(i), values.at(i), nullsSmallest, binds);
        alternatives << parts.join(QStringLiteral(" and "));
    }
    QString out = QLatin1Char('(') + alternatives.join(QStringLiteral(" or ")) + QLatin1Char(')');
    // The first term's range said once more on its own, so that an index on
    // it is read from the last row on instead of from the start.
    const Order &first = order.first();
    const QVariant &v = values.first();
    if (order.size() > 1 && !v.isNull() && (nullsSmallest != first.descending || !first.nullable)) {
        out = QStringLiteral("%1%2 and %3").arg(first.expr, first.descending ? QStringLiteral(" <= ?") : QStringLiteral(" >= ?"), out);
        binds->prepend(v);
    }
    return out;
}

} // namespace

void KeysetPackets::statement(const KeysetQuery &q, const QVariantList &afterValues, int packet, QString *sql, QVariantList *binds)
{
    const QList<Order> order = orderOf(q);
    QStringList where = q.where;
    *binds = q.binds;
    if (!afterValues.isEmpty()) {
        QVariantList more;
        where << continuation(order, afterValues, Db::sharedKind() != DbKindPostgres, &more);
        *binds << more;
    }
    *sql = q.select;
    if (!where.isEmpty())
        *sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    QStringList by;
    for (const Order &o : order)
        by << o.expr + (o.descending ? QStringLiteral(" desc") : QString());
    *sql += QStringLiteral(" order by ") + by.join(QStringLiteral(", ")) + QStringLiteral(" limit ?");
    *binds << packet;
}

void KeysetPackets::open(RecordSet *rs, const KeysetQuery &q, int packet)
{
    packet = qMax(1, packet);
    QString sql;
    QVariantList binds;
    statement(q, {}, packet, &sql, &binds);
    rs->setQuery(sql, binds);
    rs->setPacketRec(packet);
    rs->setNextPacket([rs, q, packet](int lastRow, QString *next, QVariantList *nextBinds) {
        QVariantList values;
        for (const KeysetQuery::Term &t : q.leading)
            values << rs->value(lastRow, t.field);
        const QVariant last = rs->value(lastRow, q.keyField);
        if (!last.isValid() || (last.isNull() && !q.keyNullable))
            return false;
        values << last;
        statement(q, values, packet, next, nextBinds);
        return true;
    });
    rs->open();
}

KeysetQuery KeysetQuery::fromSearch(const QString &sql, const QVariantList &binds)
{
    const QString whereAll = QStringLiteral(" where 1=1");
    const qsizetype where = sql.indexOf(whereAll);
    const qsizetype order = sql.lastIndexOf(QStringLiteral(" order by "));
    KeysetQuery q;
    q.select = sql.left(where);
    const qsizetype from = where + whereAll.size() - 3;   // keeps "1=1"
    q.where << sql.mid(from, (order < 0 ? sql.size() : order) - from);
    q.binds = binds;
    return q;
}
