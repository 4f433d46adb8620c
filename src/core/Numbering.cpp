#include "Numbering.h"
#include "Config.h"
#include "Database.h"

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

// Highest integer found behind the last "-" of the numbers; a part that is
// not an integer (or too large for one) counts as 0. The engine does the scan
// so that large tables are not shipped to the program row by row.
qint64 highestSequence(const ThlRecNo &rule, bool onlyWithPrefix2)
{
    const QString table = Db::ident(rule.BillTableName);
    const QString field = Db::ident(rule.BillRecNoField);
    const bool pg = Db::sharedKind() == DbKindPostgres;
    // SQLite: vt_seq() is registered on the connection (Database.cpp).
    QString sql = pg ? QStringLiteral("select max(case when s <> '' and length(s) <= 10 and translate(s, '0123456789', '') = ''"
                                      " and (length(s) < 10 or s <= '2147483647') then cast(s as bigint) else 0 end)"
                                      " from (select split_part(%1, '-', -1) as s from %2").arg(field, table)
                     : QStringLiteral("select max(vt_seq(%1)) from (select %1 from %2").arg(field, table);
    QVariantList binds;
    if (onlyWithPrefix2) {
        sql += QStringLiteral(" where %1 like ?").arg(field);
        binds << (QLatin1Char('%') + rule.BillPrefix2 + QLatin1Char('%'));
    }
    sql += QStringLiteral(") x");
    const QVariant v = Db::scalar(sql, binds);
    return v.isNull() ? 0 : v.toLongLong();
}

QString compose(const ThlRecNo &rule, qint64 highest)
{
    const QString datePart = BillDatePart(rule.BillDate, rule.BillDateLenght);
    const QString seq = PadSequence(highest, rule.BillNumLenght);
    if (datePart.isEmpty())
        return prefixOf(rule) + QLatin1Char('-') + seq;
    return prefixOf(rule) + QLatin1Char('-') + datePart + QLatin1Char('-') + seq;
}

} // namespace

QString BillDatePart(const QDate &date, int choice)
{
    static const char *patterns[] = {"", "yyyy-MM-dd", "yyyyMMdd", "yy-MM-dd", "yyMMdd", "yyyy-MM", "yyyyMM", "yy-MM", "yyMM"};
    if (choice <= 0 || choice > 8)
        return {};
    return date.toString(QString::fromLatin1(patterns[choice]));
}

QString PadSequence(qint64 highest, int length)
{
    QString s = QString::number(highest + 1);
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

QString NextBillNo(ThlRecNo &rule, const QString &tableName)
{
    readRule(rule, Db::firstRow(QStringLiteral("select * from DicBill where BillTableName = ?"), {tableName}));
    return compose(rule, highestSequence(rule, false));
}

QString NextBillNoByID(ThlRecNo &rule, int billId)
{
    readRule(rule, Db::firstRow(QStringLiteral("select * from DicBill where BillID = ?"), {billId}));
    return compose(rule, highestSequence(rule, true));
}

QString NextGoodsCode(const QString &prefix, const QString &table, const QString &codeColumn)
{
    int n = GetConfigInt(QStringLiteral("G01QP004"));
    if (n < 0)
        n = 5;
    const QString t = Db::ident(table);
    const QString c = Db::ident(codeColumn);
    const QString first = (n > 0 ? QString(n - 1, QLatin1Char('0')) : QString()) + QLatin1Char('1');
    const QVariant id = Db::scalar(QStringLiteral("select max(GoodsID) as ID from %1 where %2 like ?").arg(t, c),
                                   {prefix + QString(n, QLatin1Char('_'))});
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
