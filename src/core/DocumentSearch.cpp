#include "DocumentSearch.h"
#include "ContainsIndex.h"
#include "Database.h"
#include "PagedTable.h"
#include "RecordSet.h"

namespace {

// Criteria columns with the table that holds them, in the order applied.
const QList<QPair<QString, QString>> &qualified()
{
    static const QList<QPair<QString, QString>> cols = [] {
        QList<QPair<QString, QString>> c;
        c << qMakePair(QStringLiteral("ClientName"), QStringLiteral("TClient"));
        for (const char *n : {"QuoTitle", "QuoOperation", "Quoter", "QuoMaker", "QuoType", "QuoEstate", "QuoACode", "QuoSCode", "QuoFromACode", "QuoDeliverMode",
                              "QuoDeliverPlace", "QuoPayMode", "QuoPayPlace"})
            c << qMakePair(QString::fromLatin1(n), QStringLiteral("TQuo"));
        for (const char *n : {"GoodsCode", "GoodsName", "GoodsSpec", "GoodsModel", "GoodsSupplier", "GoodsProduct"})
            c << qMakePair(QString::fromLatin1(n), QStringLiteral("TGoods"));
        return c;
    }();
    return cols;
}

const QString kColumns = QStringLiteral(
    "TQuo.*, TClient.ClientName, TClient.ClientCode, TQuos.*, TGoods.GoodsCode, TGoods.GoodsName, TGoods.GoodsSpec, TGoods.GoodsModel,"
    " TGoods.GoodsUnits, TGoods.GoodsSupplier, TGoods.GoodsProduct");

// Where the lines' statement starts reading. SQLite takes the tables in
// the order written after "cross join" (PostgreSQL plans on its own):
//   Header: the documents of the dates or header values asked for, their
//           lines sorted after (few when those criteria are set);
//   Goods:  the few goods that match, their lines sorted after;
//   Lines:  every line in identity order, stopping at a packet's end (many
//           lines match, or nothing narrows the documents).
enum class Driver { Header, Goods, Lines };

struct Conditions {
    QString where;            // " and ..." after the kind
    QVariantList binds;
    bool onLines = false;     // a criterion on the goods: documents without lines cannot match
    Driver driver = Driver::Lines;
};

Conditions conditions(const DocumentKind &kind, const DocumentSearchCriteria &c)
{
    Conditions out;
    bool onHeader = c.from.isValid() || c.to.isValid();
    QString goodsWhere;
    QVariantList goodsBinds;
    out.where = QStringLiteral(" TQuo.QuoFlag=?");
    out.binds << kind.flag;
    for (const auto &col : qualified()) {
        for (const auto &t : c.texts) {
            if (t.first.compare(col.first, Qt::CaseInsensitive) != 0 || t.second.isEmpty())
                continue;
            // Goods and counterparts are matched through their trigram index.
            QVariantList binds;
            const QString cond = QStringLiteral(" and ") + ContainsIndex::anyContains(col.second, {col.first}, t.second, &binds);
            out.where += cond;
            out.binds << binds;
            if (col.second == QLatin1String("TGoods")) {
                out.onLines = true;
                goodsWhere += cond;
                goodsBinds << binds;
            } else {
                onHeader = true;
            }
        }
    }
    for (const auto &t : c.texts) {
        bool known = false;
        for (const auto &col : qualified())
            known = known || t.first.compare(col.first, Qt::CaseInsensitive) == 0;
        if (!known)
            throw DbError(QStringLiteral("不能按“%1”查询单据。").arg(t.first));
    }
    // Both ends included; a missing end leaves that side open.
    if (c.from.isValid()) {
        out.where += QStringLiteral(" and TQuo.QuoDate>=?");
        out.binds << c.from;
    }
    if (c.to.isValid()) {
        out.where += QStringLiteral(" and TQuo.QuoDate<=?");
        out.binds << c.to;
    }
    switch (c.scope) {
    case DocumentScope::All:
        break;
    case DocumentScope::Department:
        // A maker who is no operator any more belongs to no department.
        out.where += QStringLiteral(" and exists (select 1 from DicOperator where DicOperator.OperatorName=TQuo.QuoMaker and DicOperator.OperatorDept=?)");
        out.binds << c.department;
        break;
    case DocumentScope::Own:
        out.where += QStringLiteral(" and TQuo.QuoMaker=?");
        out.binds << c.operatorName;
        break;
    }
    // An operator's own or department's documents are a part of all.
    if (onHeader || c.scope != DocumentScope::All) {
        out.driver = Driver::Header;
    } else if (out.onLines) {
        // Reading lines in order finds a packet's worth quickly unless few
        // goods match; then those goods' lines are fewer than that reading.
        // Counted only up to that share: a common name stops the count early.
        const qint64 all = Db::scalar(QStringLiteral("select count(*) from TGoods")).toLongLong();
        const qint64 few = all / 100;
        QVariantList binds = goodsBinds;
        binds << few + 1;
        const qint64 matching = Db::scalar(QStringLiteral("select count(*) from (select 1 from TGoods where 1=1") + goodsWhere + QStringLiteral(" limit ?) m"),
                                           binds)
                                    .toLongLong();
        out.driver = all > 0 && matching <= few && matching * 100 < all ? Driver::Goods : Driver::Lines;
    }
    return out;
}

QString linesFrom(Driver d)
{
    const QString joins = QStringLiteral(" left join TClient on TClient.ClientCode=TQuo.BillClientCode");
    switch (d) {
    case Driver::Header:
        return QStringLiteral(" from TQuo") + joins
               + QStringLiteral(" cross join TQuos left join TGoods on TGoods.GoodsCode=TQuos.BillGoodsCode where TQuos.QuosACode=TQuo.QuoACode and");
    case Driver::Goods:
        return QStringLiteral(" from TGoods cross join TQuos cross join TQuo") + joins
               + QStringLiteral(" where TQuos.BillGoodsCode=TGoods.GoodsCode and TQuo.QuoACode=TQuos.QuosACode and");
    case Driver::Lines:
        break;
    }
    return QStringLiteral(" from TQuos cross join TQuo") + joins
           + QStringLiteral(" left join TGoods on TGoods.GoodsCode=TQuos.BillGoodsCode where TQuo.QuoACode=TQuos.QuosACode and");
}

const QString kLineless = QStringLiteral(
    " from TQuo left join TQuos on TQuos.QuosACode=TQuo.QuoACode"
    " left join TClient on TClient.ClientCode=TQuo.BillClientCode"
    " left join TGoods on TGoods.GoodsCode=TQuos.BillGoodsCode where TQuos.QuosItemID is null and");

// The packet after the row of (group, key); group -1: the first packet.
void statement(const Conditions &c, int group, const QVariant &key, int packet, QString *sql, QVariantList *binds)
{
    QStringList parts;
    binds->clear();
    if (group <= 0) {
        QString a = QStringLiteral("select %1, 0 as SearchGroup, TQuos.QuosItemID as SearchKey").arg(kColumns) + linesFrom(c.driver) + c.where;
        *binds << c.binds;
        if (group == 0) {
            a += QStringLiteral(" and TQuos.QuosItemID>?");
            *binds << key;
        }
        a += QStringLiteral(" order by TQuos.QuosItemID limit ?");
        *binds << packet;
        parts << QStringLiteral("select * from (%1) a").arg(a);
    }
    if (!c.onLines) {
        QString b = QStringLiteral("select %1, 1 as SearchGroup, TQuo.QuoID as SearchKey").arg(kColumns) + kLineless + c.where;
        *binds << c.binds;
        if (group == 1) {
            b += QStringLiteral(" and TQuo.QuoID>?");
            *binds << key;
        }
        b += QStringLiteral(" order by TQuo.QuoID limit ?");
        *binds << packet;
        parts << QStringLiteral("select * from (%1) b").arg(b);
    }
    if (parts.size() == 1) {
        *sql = parts.first() + QStringLiteral(" order by SearchGroup, SearchKey");
        return;
    }
    *sql = QStringLiteral("select * from (%1) r order by SearchGroup, SearchKey limit ?").arg(parts.join(QStringLiteral(" union all ")));
    *binds << packet;
}

} // namespace

namespace {
QList<CountStatement> countOf(const Conditions &c, int atMost);
} // namespace

const QStringList &DocumentSearch::textColumns()
{
    static const QStringList cols = [] {
        QStringList c;
        for (const auto &q : qualified())
            c << q.first;
        return c;
    }();
    return cols;
}

void DocumentSearch::open(RecordSet *rs, const DocumentKind &kind, const DocumentSearchCriteria &criteria, int packet,
                          QList<CountStatement> *count, int atMost)
{
    const Conditions c = conditions(kind, criteria);
    if (count)
        *count = countOf(c, atMost);
    packet = qMax(1, packet);
    QString sql;
    QVariantList binds;
    statement(c, -1, QVariant(), packet, &sql, &binds);
    rs->setQuery(sql, binds);
    rs->setPacketRec(packet);
    rs->setNextPacket([rs, c, packet](int lastRow, QString *next, QVariantList *nextBinds) {
        const QVariant group = rs->value(lastRow, QStringLiteral("SearchGroup"));
        const QVariant key = rs->value(lastRow, QStringLiteral("SearchKey"));
        if (!group.isValid() || !key.isValid())
            return false;
        // Nothing follows the last document without lines when only lines can match.
        if (group.toInt() == 1 && c.onLines)
            return false;
        statement(c, group.toInt(), key, packet, next, nextBinds);
        return true;
    });
    rs->open();
}

QList<CountStatement> DocumentSearch::countStatements(const DocumentKind &kind, const DocumentSearchCriteria &criteria, int atMost)
{
    return countOf(conditions(kind, criteria), atMost);
}

namespace {
QList<CountStatement> countOf(const Conditions &c, int atMost)
{
    // Counting stops past `atMost`: a count of a million lines takes as long
    // as reading them.
    auto counted = [&](const QString &from) {
        if (atMost <= 0)
            return CountStatement{QStringLiteral("select count(*)") + from + c.where, c.binds};
        QVariantList binds = c.binds;
        binds << atMost + 1;
        return CountStatement{QStringLiteral("select count(*) from (select 1 as x") + from + c.where + QStringLiteral(" limit ?) n"), binds};
    };
    QList<CountStatement> out{counted(linesFrom(c.driver))};
    if (!c.onLines)
        out << counted(kLineless);
    return out;
}
} // namespace

int DocumentSearch::count(const DocumentKind &kind, const DocumentSearchCriteria &criteria, int atMost)
{
    int n = 0;
    for (const CountStatement &s : countStatements(kind, criteria, atMost)) {
        if (atMost > 0 && n > atMost)
            break;
        n += Db::scalar(s.sql, s.binds).toInt();
    }
    return atMost > 0 ? qMin(n, atMost + 1) : n;
}
