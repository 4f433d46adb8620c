#include "Numbering.h"
#include "Config.h"
#include "Database.h"

#include <QHash>
#include <QStringList>

namespace {

void readRule(ThlRecNo &rule, const QVariantMap &row)
{
    if (row.isEmpty())
        throw DbError(QStringLiteral("没有找到对应的单据编号规则，请在“单据设置”中配置。"));
    rule.BillID = Db::value(row, QStringLiteral("BillID")).toInt();
    rule.BillCaption = Db::value(row, QStringLiteral("BillCaption")).toString();
    rule.BillTableName = Db::value(row, QStringLiteral("BillTableName")).toString();
    rule.BillRecNoField = Db::value(row, QStringLiteral("BillRecNoField")).toString();
    rule.BillPrefix1 = Db::value(row, QStringLiteral("BillPrefix1")).toString();
    rule.BillPrefix2 = Db::value(row, QStringLiteral("BillPrefix2")).toString();
    rule.BillDateLenght = Db::value(row, QStringLiteral("BillDateLenght")).toInt();
    rule.BillNumLenght = Db::value(row, QStringLiteral("BillNumLenght")).toInt();
    rule.BillDigital = Db::value(row, QStringLiteral("BillDigital")).toInt();
}

QString prefixOf(const ThlRecNo &rule)
{
    if (rule.BillPrefix1.isEmpty())
        return rule.BillPrefix2;
    if (!rule.BillPrefix2.isEmpty())
        return rule.BillPrefix1 + QLatin1Char('-') + rule.BillPrefix2;
    return rule.BillPrefix1;
}

// More distinct heads than this and walking them costs more than one scan.
constexpr int MaxHeads = 512;

// Whether the numbered column has its (head, sequence) index. Asked once per
// database and column: the answer only changes with the schema, and the
// catalogue query would cost a numbering as much again.
bool hasNumberIndex(const QSqlDatabase &db, const QString &table, const QString &field)
{
    thread_local QHash<QString, bool> known;
    const QString key = QStringList{db.driverName(), db.hostName(), QString::number(db.port()), db.databaseName(),
                                    table.toLower(), field.toLower()}.join(QChar(0x1f));
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return found.value();
    const QString name = BillNumbers::indexName(table, field);
    bool exists = false;
    if (Db::kind(db) == DbKindPostgres)
        exists = Db::scalar(db, QStringLiteral("select 1 from pg_indexes where schemaname = current_schema() and indexname = ?"),
                            {name.toLower()}).isValid();
    else
        exists = Db::scalar(db, QStringLiteral("select 1 from sqlite_master where type = 'index' and name = ? collate nocase"),
                            {name}).isValid();
    known.insert(key, exists);
    return exists;
}

// The second prefix without its trailing digits and hyphens. A number is its
// head (which ends in neither) followed by digits and hyphens, so a number
// containing the prefix either has a head containing it, or its head ends
// with this stem and the prefix reaches into the digits behind it (every
// head does when the stem is empty).
QString prefixStem(const QString &prefix2)
{
    qsizetype end = prefix2.size();
    while (end > 0) {
        const QChar c = prefix2.at(end - 1);
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('-'))
            break;
        --end;
    }
    return prefix2.left(end);
}

} // namespace

QString BillNumbers::headSql(const QString &column, int kind)
{
    Q_UNUSED(kind);
    return QStringLiteral("rtrim(%1, '0123456789-')").arg(column);
}

QString BillNumbers::seqSql(const QString &c, int kind)
{
    if (kind == DbKindPostgres) {
        // CASE guards the cast: only digit strings of at most ten significant
        // digits reach it ('0' || keeps an all-zero part castable).
        const QString s = QStringLiteral("split_part(%1, '-', -1)").arg(c);
        const QString t = QStringLiteral("ltrim(%1, '0')").arg(s);
        return QStringLiteral("(case when translate(%1, '0123456789', '') = '' and length(%2) <= 10 then"
                              " (case when cast('0' || %2 as bigint) <= 2147483647 then cast('0' || %2 as bigint) else 0 end)"
                              " else 0 end)").arg(s, t);
    }
    // The text before the last "-" is rtrim(x, <every character of x but "-">).
    const QString s = QStringLiteral("substr(%1, length(rtrim(%1, replace(%1, '-', ''))) + 1)").arg(c);
    const QString t = QStringLiteral("ltrim(%1, '0')").arg(s);
    return QStringLiteral("(case when trim(%1, '0123456789') = '' and length(%2) <= 10 and cast(%2 as integer) <= 2147483647"
                          " then cast(%2 as integer) else 0 end)").arg(s, t);
}

QString BillNumbers::indexName(const QString &table, const QString &column)
{
    return QStringLiteral("ix_%1_%2_num").arg(table, column);
}

void BillNumbers::readRuleByTable(const QSqlDatabase &db, ThlRecNo &rule, const QString &tableName)
{
    readRule(rule, Db::firstRow(db, QStringLiteral("select * from DicBill where BillTableName = ?"), {tableName}));
}

void BillNumbers::readRuleById(const QSqlDatabase &db, ThlRecNo &rule, int billId)
{
    readRule(rule, Db::firstRow(db, QStringLiteral("select * from DicBill where BillID = ?"), {billId}));
}

qint64 BillNumbers::highestSequence(const QSqlDatabase &db, const ThlRecNo &rule, bool onlyWithPrefix2)
{
    const QString table = Db::ident(rule.BillTableName);
    const QString field = Db::ident(rule.BillRecNoField);
    const int kind = Db::kind(db);
    const QString head = headSql(field, kind);
    const QString seq = seqSql(field, kind);
    const QString pattern = onlyWithPrefix2 ? QLatin1Char('%') + Db::likeEscape(rule.BillPrefix2) + QLatin1Char('%')
                                            : QStringLiteral("%");

    const QString stem = prefixStem(rule.BillPrefix2);
    const bool confined = !onlyWithPrefix2 || stem.size() == rule.BillPrefix2.size();
    if (hasNumberIndex(db, table, field)) {
        // Walk the few distinct heads through the index (each step one probe)
        // and take the top sequence of every head that contains the prefix:
        // one probe each. A prefix that may reach past the head into the
        // digits is looked for within the heads ending in its stem, from the
        // top sequence down, stopping at the first number that contains it.
        QString reaching;
        QVariantList binds{pattern};
        if (!confined) {
            reaching = QStringLiteral(" when v like ? escape '\\' then (select %1 from %2 where %3 = h.v and %4 like ? escape '\\'"
                                      " order by %1 desc limit 1)").arg(seq, table, head, field);
            binds << QLatin1Char('%') + Db::likeEscape(stem) << pattern;
        }
        const QString sql = QStringLiteral(
            "with recursive h(v, n) as ("
            " select (select %1 from %3 where %1 >= '' order by %1 limit 1), 1"
            " union all"
            " select (select %1 from %3 where %1 > h.v order by %1 limit 1), n + 1 from h where h.v is not null and n <= %4)"
            " select count(*), max(case when v like ? escape '\\' then (select %2 from %3 where %1 = h.v order by %2 desc limit 1)%5 end)"
            " from h where v is not null").arg(head, seq, table).arg(MaxHeads).arg(reaching);
        QSqlQuery q = Db::exec(db, sql, binds);
        if (q.next() && q.value(0).toInt() <= MaxHeads)
            return q.value(1).isNull() ? 0 : q.value(1).toLongLong();
    }
    // Exact scan: tables without the index, or many heads.
    QString sql = QStringLiteral("select max(%1) from %2").arg(seq, table);
    QVariantList binds;
    if (onlyWithPrefix2) {
        sql += QStringLiteral(" where %1 like ? escape '\\'").arg(field);
        binds << pattern;
    }
    const QVariant v = Db::scalar(db, sql, binds);
    return v.isNull() ? 0 : v.toLongLong();
}

QString BillNumbers::compose(const ThlRecNo &rule, qint64 highest)
{
    const QString datePart = BillDatePart(rule.BillDate, rule.BillDateLenght);
    const QString seq = PadSequence(highest, rule.BillNumLenght);
    if (datePart.isEmpty())
        return prefixOf(rule) + QLatin1Char('-') + seq;
    return prefixOf(rule) + QLatin1Char('-') + datePart + QLatin1Char('-') + seq;
}

QString BillDatePart(const QDate &date, int choice)
{
    static const char *patterns[] = {"", "yyyy-MM-dd", "yyyyMMdd", "yy-MM-dd", "yyMMdd", "yyyy-MM", "yyyyMM", "yy-MM", "yyMM"};
    if (choice <= 0 || choice > 8)
        return {};
    return date.toString(QString::fromLatin1(patterns[choice]));
}

QString PadSequence(qint64 highest, int length)
{
    // The largest value still has a successor in decimal text.
    QString s = highest >= 0 ? QString::number(static_cast<quint64>(highest) + 1u) : QString::number(highest + 1);
    if (s.size() < length)
        s.prepend(QString(length - s.size(), QLatin1Char('0')));
    return s;
}

QString TextAfterLast(const QString &delimiter, const QString &text)
{
    const int at = text.lastIndexOf(delimiter);
    if (at < 0)
        return text;
    return text.mid(at + delimiter.size());
}

QString NextBillNo(const QSqlDatabase &db, ThlRecNo &rule, const QString &tableName)
{
    BillNumbers::readRuleByTable(db, rule, tableName);
    return BillNumbers::compose(rule, BillNumbers::highestSequence(db, rule, false));
}

QString NextBillNoByID(const QSqlDatabase &db, ThlRecNo &rule, int billId)
{
    BillNumbers::readRuleById(db, rule, billId);
    return BillNumbers::compose(rule, BillNumbers::highestSequence(db, rule, true));
}

QString NextBillNo(ThlRecNo &rule, const QString &tableName)
{
    return NextBillNo(Db::shared(), rule, tableName);
}

QString NextBillNoByID(ThlRecNo &rule, int billId)
{
    return NextBillNoByID(Db::shared(), rule, billId);
}

QString NextGoodsCode(const QString &prefix, const QString &table, const QString &codeColumn)
{
    int n = GetConfigInt(QStringLiteral("G01QP004"));
    if (n < 0)
        n = 5;
    const QString t = Db::ident(table);
    const QString c = Db::ident(codeColumn);
    const QString first = (n > 0 ? QString(n - 1, QLatin1Char('0')) : QString()) + QLatin1Char('1');
    // The prefix is taken literally; only the n serial positions are wildcards.
    const QVariant id = Db::scalar(QStringLiteral("select max(GoodsID) as ID from %1 where %2 like ? escape '\\'").arg(t, c),
                                   {Db::likeEscape(prefix) + QString(n, QLatin1Char('_'))});
    if (id.isNull())
        return prefix + first;
    const QString code = Db::scalar(QStringLiteral("select %1 from %2 where GoodsID = ?").arg(c, t), {id}).toString();
    bool ok = false;
    const qint64 serial = code.right(n).toLongLong(&ok);
    if (!ok || n == 0)
        throw DbError(QStringLiteral("商品编号“%1”的末%2位不是数字，无法生成下一个编号。").arg(code).arg(n));
    QString next = QString::number(serial + 1);
    if (next.size() < n)
        next.prepend(QString(n - next.size(), QLatin1Char('0')));
    return prefix + next;
}
