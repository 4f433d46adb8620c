#include "PagedTable.h"
#include "ContainsIndex.h"
#include "Database.h"
#include "KeysetPackets.h"
#include "RecordSet.h"

namespace {

// The kind and category conditions every statement of a list carries.
QString conditions(const PagedSource &s, const QString &typeCode, QVariantList *binds)
{
    QStringList parts;
    if (!s.kindColumn.isEmpty()) {
        parts << QStringLiteral("%1.%2 = ?").arg(Db::ident(s.table), Db::ident(s.kindColumn));
        *binds << s.kind;
    }
    if (!typeCode.isEmpty()) {
        parts << QStringLiteral("%1.%2 like ?%3").arg(Db::ident(s.table), Db::ident(s.typeColumn), LikeEscape());
        *binds << LikePrefix(typeCode);
    }
    return parts.join(QStringLiteral(" and "));
}

// The row source: the table's columns with the names of its category group.
QString rowSource(const PagedSource &s, QVariantList *binds)
{
    const QString t = Db::ident(s.table);
    QStringList cols;
    if (s.columns.isEmpty()) {
        cols << t + QStringLiteral(".*");
    } else {
        for (const QString &c : s.columns)
            cols << t + QLatin1Char('.') + Db::ident(c);
    }
    cols << QStringLiteral("b.TypeName") << QStringLiteral("b.TypeGroup") << QStringLiteral("b.TypeCode");
    *binds << s.typeGroup;
    // One name per code, so that a category entered twice never shows a row twice.
    return QStringLiteral("select %1 from %2 left join (select TypeCode, min(TypeName) as TypeName, min(TypeGroup) as TypeGroup from DicType"
                          " where TypeGroup = ? group by TypeCode) as b on %2.%3 = b.TypeCode")
        .arg(cols.join(QStringLiteral(", ")), t, Db::ident(s.typeColumn));
}

} // namespace

QString LikeEscape()
{
    return QStringLiteral(" escape '\\'");
}

QString LikeContains(const QString &text)
{
    return QLatin1Char('%') + Db::likeEscape(text) + QLatin1Char('%');
}

QString LikePrefix(const QString &text)
{
    return Db::likeEscape(text) + QLatin1Char('%');
}

qint64 PagedTable::count(const PagedSource &s, const QString &typeCode)
{
    QVariantList binds;
    const QString where = conditions(s, typeCode, &binds);
    QString sql = QStringLiteral("select count(*) from %1").arg(Db::ident(s.table));
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where;
    return Db::scalar(sql, binds).toLongLong();
}

QVariant PagedTable::keyAt(const PagedSource &s, const QString &typeCode, qint64 row, qint64 total)
{
    if (row < 1 || (total >= 0 && row > total))
        return {};
    const bool fromEnd = total > 0 && row > total / 2;
    QVariantList binds;
    const QString where = conditions(s, typeCode, &binds);
    const QString key = QStringLiteral("%1.%2").arg(Db::ident(s.table), Db::ident(s.key));
    QString sql = QStringLiteral("select %1 from %2").arg(key, Db::ident(s.table));
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where;
    sql += QStringLiteral(" order by %1%2 limit 1 offset ?").arg(key, fromEnd ? QStringLiteral(" desc") : QString());
    binds << (fromEnd ? total - row : row - 1);
    return Db::scalar(sql, binds);
}

void PagedTable::openRows(RecordSet *rs, const PagedSource &s, const QString &typeCode, qint64 first, int rows, qint64 total)
{
    QVariantList binds;
    QString sql = rowSource(s, &binds);
    const QString key = QStringLiteral("%1.%2").arg(Db::ident(s.table), Db::ident(s.key));
    // The page starts at the key of its first row and runs in key order from
    // there; a page past the end is empty.
    const QVariant firstKey = keyAt(s, typeCode, qMax<qint64>(first, 1), total);
    QStringList where;
    if (firstKey.isValid()) {
        where << key + QStringLiteral(" >= ?");
        binds << firstKey;
    } else {
        where << QStringLiteral("1 = 0");
    }
    const QString cond = conditions(s, typeCode, &binds);
    if (!cond.isEmpty())
        where << cond;
    sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by ") + key;
    if (rows > 0) {
        sql += QStringLiteral(" limit ?");
        binds << rows;
    }
    rs->setQuery(sql, binds);
    rs->setNextPacket({});
    rs->setPacketRec(rows > 0 ? rows : 1000);
    rs->open();
    if (rows <= 0)
        rs->fetchAll();
}

void PagedTable::openSearch(RecordSet *rs, const PagedSource &s, const QString &text, int packet)
{
    KeysetQuery q;
    q.select = rowSource(s, &q.binds);
    const QString cond = conditions(s, QString(), &q.binds);
    if (!cond.isEmpty())
        q.where << cond;
    // Any of the columns containing the text, each on its own (a match never
    // spans two of them), served by the table's trigram index.
    const QString contains = ContainsIndex::anyContains(s.table, s.searchColumns, text, &q.binds);
    if (!contains.isEmpty())
        q.where << contains;
    q.keyExpr = QStringLiteral("%1.%2").arg(Db::ident(s.table), Db::ident(s.key));
    q.keyField = s.key;
    KeysetPackets::open(rs, q, packet);
}
