/*
 * Builds the start page's figures as parameterised SQL: each public statement builder returns text
 * plus its values in placeholder order, and compute() runs them and folds the rows into
 * WorkbenchFigures. Rights are resolved once into a WorkbenchAccess by accessFor (from the
 * session, a named operator or the whole firm). Its scopes become the filters scopeSql appends to
 * each query. Contract sums are built once by contractsSql and shared by the ageing and top-client
 * queries through a materialised CTE. toJson then prints only the parts the access enables,
 * rounding money to cents.
 */
#include "Workbench.h"
#include "DocumentKind.h"
#include "RecordSet.h"
#include "Rights.h"
#include "Session.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <cmath>

const char *const Workbench::OpenAfterLoginOption = "S01QP201";
// The SysConfig code whose ConfigText paidOutTypes reads.
const char *const Workbench::PaidOutTypesOption = "S01QP202";

namespace {

// The screens the parts come from, and the rights of their searches' scope.
const QString kContractEditor = QStringLiteral("Y02Y02A1");
const QString kFinanceRegister = QStringLiteral("O03Y03A2");
// The right that lifts the register's department filter in months(); without it only rows of the
// operator's department count.
const QString kFinanceAll = QStringLiteral("O03Y03A2B13B4");
// The POrR values of a register header that make its lines income or expense in months(); any
// other value adds to neither and leaves Balance unchanged.
const QString kReceipt = QStringLiteral("收款");
const QString kPayment = QStringLiteral("付款");

// The wider right wins: an operator holding both the all and the department right of a search gets
// All, and one holding neither gets Own.
DocumentScope scopeOf(const DocumentKind &kind, const std::function<bool(const QString &)> &holds)
{
    if (holds(kind.search.all))
        return DocumentScope::All;
    if (holds(kind.search.department))
        return DocumentScope::Department;
    return DocumentScope::Own;
}

// The documents of `alias` (a TQuo) an operator may see; values appended.
QString scopeSql(DocumentScope scope, const QString &alias, const WorkbenchAccess &a, QVariantList *binds)
{
    // Each case appends exactly as many values as it adds placeholders, so callers may splice the
    // returned text anywhere after the values already bound. All adds neither text nor values.
    switch (scope) {
    case DocumentScope::All:
        return QString();
    case DocumentScope::Department:
        // A maker who is no operator any more belongs to no department.
        *binds << a.department;
        return QStringLiteral(" and exists (select 1 from DicOperator o where o.OperatorName=%1.QuoMaker and o.OperatorDept=?)").arg(alias);
    case DocumentScope::Own:
        break;
    }
    *binds << a.operatorName;
    // Own, and any value the switch does not name, filters to documents the operator made himself.
    return QStringLiteral(" and %1.QuoMaker=?").arg(alias);
}

// "yyyy-mm" of a date column, the same text on both engines.
QString monthOf(const QString &column, int kind)
{
    // Both branches yield the same seven-character "yyyy-MM" key, so the month rows built from
    // bound strings in months() join on plain text equality.
    return kind == DbKindPostgres ? QStringLiteral("to_char(%1,'YYYY-MM')").arg(column) : QStringLiteral("substr(%1,1,7)").arg(column);
}

QDate monthFromKey(const QVariant &key)
{
    // A month key such as the "yyyy-MM" of months() becomes the first of that month; a longer text
    // is cut to its first seven characters, and an unparsable one gives an invalid date.
    return QDate::fromString(key.toString().left(7) + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
}

double number(const QVariantMap &row, const char *column)
{
    return Db::value(row, QString::fromLatin1(column)).toDouble();
}

int whole(const QVariantMap &row, const char *column)
{
    return Db::value(row, QString::fromLatin1(column)).toInt();
}

QString text(const QVariantMap &row, const char *column)
{
    return Db::value(row, QString::fromLatin1(column)).toString();
}

// The kinds of payment records that are money paid out (one a line, or
// separated by commas); the receipts are all the others.
QStringList paidOutTypes(const QSqlDatabase &db)
{
    // With no such config row or an empty text, the list is empty and every payment record of a
    // contract counts as received.
    const QString t = Db::scalar(db, QStringLiteral("select ConfigText from SysConfig where ConfigCode=?"),
                                 {QString::fromLatin1(Workbench::PaidOutTypesOption)})
                          .toString();
    // Splits on line breaks, commas, semicolons and their full-width forms, so "a，b\nc" gives
    // three kinds; runs of separators and blank parts are dropped.
    static const QRegularExpression separators(QStringLiteral("[\\n\\r,，;；]+"));
    QStringList out;
    for (const QString &part : t.split(separators, Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}

// Per contract in scope: its age band, counterpart, amount (its line items)
// and what was received on it (its receipts).
QString contractsSql(const WorkbenchAccess &a, const QDate &today, const QStringList &paidOut, QVariantList *binds)
{
    QString receipts;
    QVariantList receiptBinds;
    // An empty list of paid-out kinds leaves out the not-in clause entirely, since "not in ()"
    // would not be valid SQL.
    if (!paidOut.isEmpty()) {
        receipts = QStringLiteral(" and coalesce(p.PprType,'') not in (%1)").arg(Db::placeholders(paidOut.size()));
        for (const QString &t : paidOut)
            receiptBinds << t;
    }
    *binds << today.addDays(-30) << today.addDays(-60) << today.addDays(-90);
    *binds << receiptBinds;
    *binds << DocumentKind::contract().flag;
    // Band matches ageBand() on the same day: a contract 30 days old still has QuoDate>=today-30
    // and falls in band 0, and one 31 days old falls in band 1. A null QuoDate fails every test
    // and lands in band 3.
    QString sql = QStringLiteral(
                      "select q.BillClientCode as ClientCode,"
                      " case when q.QuoDate>=? then 0 when q.QuoDate>=? then 1 when q.QuoDate>=? then 2 else 3 end as Band,"
                      " coalesce(q.QuoItemsMoney,0) as Amount,"
                      " coalesce((select sum(p.PprSJMoney) from TPactPAndRs p where p.QuoACode=q.QuoACode%1),0) as Received"
                      " from TQuo q where q.QuoFlag=?")
                      .arg(receipts);
    sql += scopeSql(a.contractScope, QStringLiteral("q"), a, binds);
    return sql;
}

// What is open on a contract counts when it is at least a cent.
const QString kOpen = QStringLiteral("(r.Amount-r.Received)");
// Half a cent is the threshold because the printed amounts are rounded to cents, so a difference
// that would print as 0.00 is not open. Overpaid contracts have a negative difference and are
// never open.
const QString kIsOpen = QStringLiteral("(r.Amount-r.Received)>=0.005");

// The unfinished warnings ending by `due` of the contracts in scope and
// the global ones.
QString warningsFrom(const WorkbenchAccess &a, const QDate &today, QVariantList *binds)
{
    *binds << DocumentKind::contract().flag << today.addDays(Workbench::DueDays);
    // The contract flag sits in the join, not the where clause, so a warning whose QuoACode names
    // no contract still survives with null contract and client columns.
    QString from = QStringLiteral(
        " from TPactWarning w left join TQuo q on q.QuoACode=w.QuoACode and q.QuoFlag=?"
        " left join TClient c on c.ClientCode=q.BillClientCode"
        " where (w.PwFinish is null or w.PwFinish=false) and w.PwEDate<=?");
    // Scope values are collected apart and appended only when the scope adds text, keeping the
    // value list aligned with the placeholders.
    QVariantList scopeBinds;
    const QString scope = scopeSql(a.contractScope, QStringLiteral("q"), a, &scopeBinds);
    // A global warning concerns everyone, whoever made its contract.
    if (!scope.isEmpty()) {
        // The " and ..." that scopeSql returns needs a left operand, hence 1=1. A warning without
        // a matching contract has a null QuoMaker and fails the scope, so it shows only when
        // global.
        from += QStringLiteral(" and (w.PwOverAll=true or (1=1%1))").arg(scope);
        *binds << scopeBinds;
    }
    return from;
}

// Per month of [from, to): count and amount of the documents of `kind` in
// `scope`; for quotations also how many a contract in the contract scope
// was copied from.
QString documentMonths(const WorkbenchAccess &a, const DocumentKind &kind, DocumentScope scope, bool converted, const QDate &from,
                       const QDate &to, int engine, QVariantList *binds)
{
    const QString month = monthOf(QStringLiteral("q.QuoDate"), engine);
    QString sql = QStringLiteral("select %1 as Month, count(*) as Documents, sum(coalesce(q.QuoItemsMoney,0)) as Amount").arg(month);
    // The contract flag and contract-scope values belong to the Converted subquery, which comes
    // before the from clause, so they must be bound before the document kind, dates and document
    // scope.
    if (converted) {
        *binds << DocumentKind::contract().flag;
        // exists counts a quotation once, however many contracts in scope were copied from it, so
        // Converted never exceeds Documents.
        sql += QStringLiteral(", sum(case when exists (select 1 from TQuo k where k.QuoFromACode=q.QuoACode and k.QuoFlag=?%1) then 1 else 0 end)"
                              " as Converted")
                   .arg(scopeSql(a.contractScope, QStringLiteral("k"), a, binds));
    } else {
        sql += QStringLiteral(", 0 as Converted");
    }
    *binds << kind.flag << from << to;
    sql += QStringLiteral(" from TQuo q where q.QuoFlag=? and q.QuoDate>=? and q.QuoDate<?") + scopeSql(scope, QStringLiteral("q"), a, binds)
           + QStringLiteral(" group by ") + month;
    return sql;
}

QString isoDate(const QDate &d)
{
    // An invalid date prints as an empty text.
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

} // namespace

Workbench::Statement Workbench::warningCounts(const WorkbenchAccess &access, const QDate &today)
{
    Statement s;
    // The two today values belong to the select list, which precedes the from clause whose values
    // warningsFrom appends.
    s.binds << today << today;
    // A warning ending today is Due, not Overdue; the two counts split the same set of rows, and
    // coalesce turns the null sums of an empty set into 0.
    s.sql = QStringLiteral("select coalesce(sum(case when w.PwEDate<? then 1 else 0 end),0) as Overdue,"
                           " coalesce(sum(case when w.PwEDate>=? then 1 else 0 end),0) as Due")
            + warningsFrom(access, today, &s.binds);
    return s;
}

Workbench::Statement Workbench::warningRows(const WorkbenchAccess &access, const QDate &today)
{
    Statement s;
    // The state text placeholders come before the from clause and the limit after it, so values go
    // in that order: date, two texts, the from values, then WarningRows.
    s.binds << today << QStringLiteral("已逾期") << QStringLiteral("将到期");
    s.sql = QStringLiteral("select w.PwACode, w.QuoACode, w.PwTitle, q.QuoTitle, c.ClientName, w.PwBDate, w.PwEDate,"
                           " case when w.PwEDate<? then ? else ? end as PwStateText")
            + warningsFrom(access, today, &s.binds) + QStringLiteral(" order by w.PwEDate, w.PwID limit ?");
    s.binds << WarningRows;
    return s;
}

Workbench::Statement Workbench::ageing(const WorkbenchAccess &access, const QDate &today, const QSqlDatabase &db)
{
    Statement s;
    QStringList bands;
    for (int i = 0; i < WorkbenchFigures::AgeBands; ++i) {
        // One row per band from 0 to AgeBands-1, so a band without contracts still appears with
        // zeros after the left join. The cast gives the bound text a type in the union.
        bands << QStringLiteral("select %1 as Band, cast(? as varchar(20)) as BandText").arg(i);
        s.binds << bandText(i);
    }
    // Each contract's sums once: the open amount names them several times.
    QVariantList contractBinds;
    const QString contracts = contractsSql(access, today, paidOutTypes(db), &contractBinds);
    // The CTE holding the contract sums comes first in the text although it is built second, so
    // its values are moved in front of the band texts.
    s.binds = contractBinds + s.binds;
    // With materialized, each contract's Received subquery runs once, though kIsOpen and kOpen
    // name Amount and Received several times per row.
    s.sql = QStringLiteral("with r as materialized (%4)"
                           " select b.Band, b.BandText, coalesce(x.Contracts,0) as Contracts, coalesce(x.Amount,0) as Amount,"
                           " coalesce(x.Received,0) as Received, coalesce(x.OpenContracts,0) as OpenContracts,"
                           " coalesce(x.OpenAmount,0) as OpenAmount from (%1) b left join"
                           " (select r.Band, count(*) as Contracts, sum(r.Amount) as Amount, sum(r.Received) as Received,"
                           " sum(case when %2 then 1 else 0 end) as OpenContracts, sum(case when %2 then %3 else 0 end) as OpenAmount"
                           " from r group by r.Band) x on x.Band=b.Band order by b.Band")
                .arg(bands.join(QStringLiteral(" union all ")), kIsOpen, kOpen, contracts);
    return s;
}

Workbench::Statement Workbench::topClients(const WorkbenchAccess &access, const QDate &today, const QSqlDatabase &db)
{
    Statement s;
    const QString contracts = contractsSql(access, today, paidOutTypes(db), &s.binds);
    // The limit applies inside the derived table, after ranking by open amount and client code.
    // The outer order by repeats that ranking because the join to TClient need not keep it.
    s.sql = QStringLiteral("with r as materialized (%2)"
                           " select t.ClientCode, coalesce(TClient.ClientName, t.ClientCode) as ClientName, t.OpenContracts, t.OpenAmount from"
                           " (select r.ClientCode, count(*) as OpenContracts, sum(%1) as OpenAmount from r where %3"
                           " group by r.ClientCode order by OpenAmount desc, r.ClientCode limit ?) t"
                           " left join TClient on TClient.ClientCode=t.ClientCode order by t.OpenAmount desc, t.ClientCode")
                .arg(kOpen, contracts, kIsOpen);
    s.binds << TopClients;
    return s;
}

Workbench::Statement Workbench::months(const WorkbenchAccess &a, const QDate &today, const QSqlDatabase &db)
{
    Statement s;
    const int engine = Db::kind(db);
    // Twelve first-of-month dates: from is the oldest and to the first of the month after today's,
    // so the current month counts up to the range's end.
    const QList<QDate> firsts = monthsEnding(today);
    const QDate from = firsts.first();
    const QDate to = firsts.last().addMonths(1);
    QStringList keys;
    // Every month gets a row from bound keys even when it has no documents; these values come
    // first because the from clause is the first text with placeholders.
    for (const QDate &m : firsts) {
        keys << QStringLiteral("select cast(? as varchar(7)) as Month");
        s.binds << m.toString(QStringLiteral("yyyy-MM"));
    }
    QString columns = QStringLiteral("select m.Month");
    QString joins;
    // Each entry of cols is "Source=Result". For example, "Documents=Quotations" under alias qc
    // adds ", coalesce(qc.Documents,0) as Quotations". Binds are appended in join order, which is
    // the order the joins appear in the text.
    auto join = [&](const QString &alias, const QString &sql, const QVariantList &binds, const QStringList &cols) {
        joins += QStringLiteral(" left join (%1) %2 on %2.Month=m.Month").arg(sql, alias);
        s.binds << binds;
        for (const QString &c : cols)
            columns += QStringLiteral(", coalesce(%1.%2,0) as %3").arg(alias, c.section(QLatin1Char('='), 0, 0), c.section(QLatin1Char('='), -1));
    };
    // Columns the operator may not see are constant zeros, so the result always has the same
    // column names whatever the access.
    auto zero = [&](const QStringList &names) {
        for (const QString &n : names)
            columns += QStringLiteral(", 0 as %1").arg(n);
    };
    if (a.quotations) {
        QVariantList binds;
        // Converted is computed only when the contract search is also visible, since it is counted
        // over the contract scope; otherwise it stays 0.
        const QString sql = documentMonths(a, DocumentKind::quotation(), a.quotationScope, a.contracts, from, to, engine, &binds);
        join(QStringLiteral("qc"), sql, binds,
             {QStringLiteral("Documents=Quotations"), QStringLiteral("Converted=Converted"), QStringLiteral("Amount=QuotationAmount")});
        // Conversion is a per cent with one decimal: 3 converted of 8 quotations gives 37.5. A
        // month without quotations gives 0 rather than dividing by zero.
        columns += QStringLiteral(", cast(case when coalesce(qc.Documents,0)>0 then round(100.0*coalesce(qc.Converted,0)/qc.Documents,1) else 0 end"
                                  " as double precision) as Conversion");
    } else {
        zero({QStringLiteral("Quotations"), QStringLiteral("Converted"), QStringLiteral("QuotationAmount"), QStringLiteral("Conversion")});
    }
    if (a.contracts) {
        QVariantList binds;
        const QString sql = documentMonths(a, DocumentKind::contract(), a.contractScope, false, from, to, engine, &binds);
        join(QStringLiteral("cc"), sql, binds, {QStringLiteral("Documents=Contracts"), QStringLiteral("Amount=ContractAmount")});
    } else {
        zero({QStringLiteral("Contracts"), QStringLiteral("ContractAmount")});
    }
    if (a.finance) {
        const QString month = monthOf(QStringLiteral("b.PrDate"), engine);
        // The values follow the placeholders: the income kind, the expense kind, the income and
        // expense kinds again for Balance, then the date range, then the department if it is
        // bound.
        QVariantList binds{kReceipt, kPayment, kReceipt, kPayment, from, to};
        QString sql = QStringLiteral(
                          "select %1 as Month,"
                          " sum(case when b.POrR=? then coalesce(l.PrsMoney,0) else 0 end) as Income,"
                          " sum(case when b.POrR=? then coalesce(l.PrsMoney,0) else 0 end) as Expense,"
                          " sum(case when b.POrR=? then coalesce(l.PrsMoney,0) when b.POrR=? then -coalesce(l.PrsMoney,0) else 0 end) as Balance"
                          " from TPayAndRec b join TPayAndRecs l on l.PrCode=b.PrCode where b.PrDate>=? and b.PrDate<?")
                          .arg(month);
        // The register's search: all, or what belongs to the operator's department.
        if (!a.financeAll) {
            sql += QStringLiteral(" and b.PrResponsiDept=?");
            binds << a.department;
        }
        sql += QStringLiteral(" group by ") + month;
        join(QStringLiteral("f"), sql, binds, {QStringLiteral("Income=Income"), QStringLiteral("Expense=Expense"), QStringLiteral("Balance=Balance")});
    } else {
        zero({QStringLiteral("Income"), QStringLiteral("Expense"), QStringLiteral("Balance")});
    }
    // The select list carries no placeholders, so the month keys, bound first, line up with the
    // first placeholders of the text.
    s.sql = columns + QStringLiteral(" from (%1) m").arg(keys.join(QStringLiteral(" union all "))) + joins + QStringLiteral(" order by m.Month");
    return s;
}

Workbench::Statement Workbench::topGoods(const WorkbenchAccess &access, const QDate &today)
{
    Statement s;
    // The window has GoodsDays days counting today: with 90, it runs from today-89 through today,
    // both ends inclusive.
    s.binds << DocumentKind::quotation().flag << today.addDays(1 - GoodsDays) << today;
    const QString scoped = scopeSql(access.quotationScope, QStringLiteral("q"), access, &s.binds);
    s.binds << TopGoods;
    // count(distinct) counts a quotation once even when it lists the same goods on several lines.
    // Only ItemID=0 lines with a non-empty goods code take part.
    s.sql = QStringLiteral("select t.GoodsCode, g.GoodsName, g.GoodsSpec, g.GoodsUnits, t.Quotations, t.Quantity, t.Amount from"
                           " (select l.BillGoodsCode as GoodsCode, count(distinct q.QuoACode) as Quotations, sum(l.QuosNumber) as Quantity,"
                           " sum(l.QuosMoney) as Amount"
                           " from TQuo q join TQuos l on l.QuosACode=q.QuoACode and l.ItemID=0"
                           " where q.QuoFlag=? and q.QuoDate>=? and q.QuoDate<=? and l.BillGoodsCode<>''")
            + scoped
            + QStringLiteral(" group by l.BillGoodsCode order by Quotations desc, Amount desc, l.BillGoodsCode limit ?) t"
                             " left join TGoods g on g.GoodsCode=t.GoodsCode order by t.Quotations desc, t.Amount desc, t.GoodsCode");
    return s;
}

void Workbench::open(RecordSet *rs, const Statement &statement)
{
    rs->setQuery(statement.sql, statement.binds);
    // Rows are read in packets of 100, and fetchAll then reads the rest, so the record set holds
    // every row once open returns.
    rs->setPacketRec(100);
    rs->open();
    rs->fetchAll();
}

QPair<QDate, QDate> Workbench::bandDates(int band, const QDate &today)
{
    // The dates are inclusive and mirror ageBand: band 1 runs from today-60 to today-31. An
    // invalid end means no bound: band 0 has no newest date, and the last band, which also covers
    // any other band value, has no oldest.
    switch (band) {
    case 0:
        return {today.addDays(-30), QDate()};
    case 1:
        return {today.addDays(-60), today.addDays(-31)};
    case 2:
        return {today.addDays(-90), today.addDays(-61)};
    default:
        return {QDate(), today.addDays(-91)};
    }
}

QString Workbench::bandText(int band)
{
    switch (band) {
    case 0:
        return QStringLiteral("0-30天");
    case 1:
        return QStringLiteral("31-60天");
    case 2:
        return QStringLiteral("61-90天");
    default:
        return QStringLiteral("90天以上");
    }
}

namespace {
QString scopeName(DocumentScope s)
{
    // Any value outside the three named cases prints as "own", matching the default of scopeSql.
    switch (s) {
    case DocumentScope::All:
        return QStringLiteral("all");
    case DocumentScope::Department:
        return QStringLiteral("department");
    case DocumentScope::Own:
        break;
    }
    return QStringLiteral("own");
}

// Money as printed: two decimals (a figure, not a text).
double cents(double v)
{
    // Rounds half away from zero to two decimals: 10.456 becomes 10.46.
    return std::round(v * 100.0) / 100.0;
}

} // namespace

WorkbenchAccess Workbench::accessFor(const QString &operatorName, const QString &department, const std::function<bool(const QString &)> &holds)
{
    WorkbenchAccess a;
    a.operatorName = operatorName;
    a.department = department;
    // Each search's scope is resolved separately, so an operator can see all quotations but only
    // his own contracts.
    a.quotationScope = scopeOf(DocumentKind::quotation(), holds);
    a.contractScope = scopeOf(DocumentKind::contract(), holds);
    // The warning screen and both searches ask no right of their own: every
    // operator sees them over his scope.
    a.warnings = true;
    a.quotations = true;
    a.contracts = true;
    a.goods = true;
    // Receivables need the contract editor's right because its payment records are the receipts;
    // finance and its all-scope are separate rights, so financeAll can hold without finance.
    a.receivables = holds(kContractEditor);
    a.finance = holds(kFinanceRegister);
    a.financeAll = holds(kFinanceAll);
    return a;
}

WorkbenchAccess Workbench::sessionAccess()
{
    const Session &s = Session::current();
    // holds is true when NoAuthority reports no lack of the right.
    return accessFor(s.operatorName, s.department, [](const QString &code) { return !NoAuthority(code, false); });
}

WorkbenchAccess Workbench::operatorAccess(const QString &name)
{
    // Roles live in the same table, so rows of the role type are excluded, and only an enabled
    // operator matches.
    const QVariantMap row = Db::firstRow(
        QStringLiteral("select OperatorCode, OperatorRole, OperatorDept from DicOperator where OperatorName=? and OperatorType<>? and OperatorEnabled=true"),
        {name, QStringLiteral("角色")});
    if (row.isEmpty())
        throw DbError(QStringLiteral("操作员“%1”不存在或已停用。").arg(name));
    const QString code = Db::value(row, QStringLiteral("OperatorCode")).toString();
    const QString role = Db::value(row, QStringLiteral("OperatorRole")).toString();
    // An operator without a role passes an empty role code; a role name with no role row also
    // gives an empty code.
    const QString roleCode = role.isEmpty() ? QString()
                                            : Db::scalar(QStringLiteral("select OperatorCode from DicOperator where OperatorName=? and OperatorType=?"),
                                                         {role, QStringLiteral("角色")})
                                                  .toString();
    const QSqlDatabase db = Db::shared();
    // holds captures db by reference; that is sound only because accessFor calls it before
    // returning and keeps no copy.
    return accessFor(name, Db::value(row, QStringLiteral("OperatorDept")).toString(),
                     [&](const QString &right) { return HoldsAuthority(db, right, code, roleCode); });
}

WorkbenchAccess Workbench::wholeFirm()
{
    // Every right holds, so both scopes are All and financeAll is set; the empty name and
    // department are then never bound, and toJson omits the operator.
    return accessFor(QString(), QString(), [](const QString &) { return true; });
}

int Workbench::ageBand(const QDate &date, const QDate &today)
{
    // An undated contract goes to the oldest band, as a null QuoDate does in contractsSql.
    if (!date.isValid())
        return 3;
    const qint64 days = date.daysTo(today);
    // A date after today gives negative days and counts as band 0.
    return days <= 30 ? 0 : days <= 60 ? 1 : days <= 90 ? 2 : 3;
}

QList<QDate> Workbench::monthsEnding(const QDate &today)
{
    const QDate last(today.year(), today.month(), 1);
    QList<QDate> out;
    // With Months at 12, the list runs from the month eleven before today's through today's own
    // month.
    for (int i = Months - 1; i >= 0; --i)
        out << last.addMonths(-i);
    return out;
}

WorkbenchFigures Workbench::compute(const WorkbenchAccess &access, const QDate &today, const QSqlDatabase &db)
{
    WorkbenchFigures f;
    // An invalid today falls back to the current date, and every statement below uses this one
    // date.
    f.today = today.isValid() ? today : QDate::currentDate();
    f.access = access;
    if (access.warnings) {
        const Statement counts = warningCounts(access, f.today);
        const QVariantMap c = Db::firstRow(db, counts.sql, counts.binds);
        f.overdueWarnings = whole(c, "Overdue");
        f.dueWarnings = whole(c, "Due");
        const Statement rows = warningRows(access, f.today);
        for (const QVariantMap &r : Db::rows(db, rows.sql, rows.binds)) {
            WorkbenchWarning w;
            w.number = text(r, "PwACode");
            w.contract = text(r, "QuoACode");
            w.title = text(r, "PwTitle");
            w.contractTitle = text(r, "QuoTitle");
            w.client = text(r, "ClientName");
            w.begin = Db::toDate(Db::value(r, QStringLiteral("PwBDate")));
            w.end = Db::toDate(Db::value(r, QStringLiteral("PwEDate")));
            // Matches the state text of warningRows: an end of today is not overdue, and a warning
            // without an end date never is.
            w.overdue = w.end.isValid() && w.end < f.today;
            f.warningRows << w;
        }
    }
    if (access.receivables) {
        const Statement bands = ageing(access, f.today, db);
        // The totals are those of the four bands.
        for (const QVariantMap &b : Db::rows(db, bands.sql, bands.binds)) {
            // qBound keeps an unexpected band value from indexing outside the arrays; such a row
            // would count in the totals and the last or first band.
            const int band = qBound(0, whole(b, "Band"), WorkbenchFigures::AgeBands - 1);
            f.contractCount += whole(b, "Contracts");
            f.contractAmount += number(b, "Amount");
            f.received += number(b, "Received");
            f.openContracts += whole(b, "OpenContracts");
            f.open += number(b, "OpenAmount");
            // The per-band figures are only the open contracts and amounts, while the totals above
            // also sum every contract and receipt.
            f.ageContracts[band] = whole(b, "OpenContracts");
            f.ageAmount[band] = number(b, "OpenAmount");
        }
        const Statement clients = topClients(access, f.today, db);
        for (const QVariantMap &r : Db::rows(db, clients.sql, clients.binds)) {
            WorkbenchClient c;
            c.code = text(r, "ClientCode");
            c.name = text(r, "ClientName");
            c.contracts = whole(r, "OpenContracts");
            c.open = number(r, "OpenAmount");
            f.topClients << c;
        }
    }
    // Runs whatever the access, since months() fills hidden parts with zeros; the totals are sums
    // of the twelve rows, not separate queries.
    const Statement monthly = months(access, f.today, db);
    for (const QVariantMap &r : Db::rows(db, monthly.sql, monthly.binds)) {
        WorkbenchMonth m;
        m.month = monthFromKey(Db::value(r, QStringLiteral("Month")));
        m.quotations = whole(r, "Quotations");
        m.quotationAmount = number(r, "QuotationAmount");
        m.converted = whole(r, "Converted");
        m.contracts = whole(r, "Contracts");
        m.contractAmount = number(r, "ContractAmount");
        m.income = number(r, "Income");
        m.expense = number(r, "Expense");
        m.balance = number(r, "Balance");
        f.months << m;
        // The twelve-month totals are those of the twelve months.
        f.quotationTotal += m.quotations;
        f.convertedTotal += m.converted;
        f.contractTotal += m.contracts;
        f.quotationAmountTotal += m.quotationAmount;
        f.contractAmountTotal += m.contractAmount;
        f.incomeTotal += m.income;
        f.expenseTotal += m.expense;
        f.balanceTotal += m.balance;
    }
    if (access.goods) {
        const Statement goods = topGoods(access, f.today);
        for (const QVariantMap &r : Db::rows(db, goods.sql, goods.binds)) {
            WorkbenchGoods g;
            g.code = text(r, "GoodsCode");
            g.name = text(r, "GoodsName");
            g.spec = text(r, "GoodsSpec");
            g.units = text(r, "GoodsUnits");
            g.quotations = whole(r, "Quotations");
            g.quantity = number(r, "Quantity");
            g.amount = number(r, "Amount");
            f.topGoods << g;
        }
    }
    return f;
}

QJsonObject Workbench::toJson(const WorkbenchFigures &f)
{
    const WorkbenchAccess &a = f.access;
    QJsonObject o;
    o.insert(QStringLiteral("today"), isoDate(f.today));
    // An empty operator name, as wholeFirm gives, leaves the key out.
    if (!a.operatorName.isEmpty())
        o.insert(QStringLiteral("operator"), a.operatorName);
    o.insert(QStringLiteral("quotationScope"), scopeName(a.quotationScope));
    o.insert(QStringLiteral("contractScope"), scopeName(a.contractScope));
    if (a.warnings) {
        QJsonArray rows;
        for (const WorkbenchWarning &w : f.warningRows)
            rows.append(QJsonObject{{QStringLiteral("number"), w.number},   {QStringLiteral("contract"), w.contract},
                                    {QStringLiteral("title"), w.title},     {QStringLiteral("contractTitle"), w.contractTitle},
                                    {QStringLiteral("client"), w.client},   {QStringLiteral("begin"), isoDate(w.begin)},
                                    {QStringLiteral("end"), isoDate(w.end)}, {QStringLiteral("overdue"), w.overdue}});
        o.insert(QStringLiteral("warnings"), QJsonObject{{QStringLiteral("overdue"), f.overdueWarnings},
                                                         {QStringLiteral("dueWithin7Days"), f.dueWarnings},
                                                         {QStringLiteral("first"), rows}});
    }
    if (a.receivables) {
        // Fixed labels indexed by band from 0 to 3, in the same order as bandText.
        static const char *const bands[] = {"0-30", "31-60", "61-90", "over90"};
        QJsonArray ageing;
        for (int i = 0; i < WorkbenchFigures::AgeBands; ++i)
            ageing.append(QJsonObject{{QStringLiteral("days"), QString::fromLatin1(bands[i])},
                                      {QStringLiteral("contracts"), f.ageContracts[i]},
                                      {QStringLiteral("open"), cents(f.ageAmount[i])}});
        QJsonArray clients;
        for (const WorkbenchClient &c : f.topClients)
            clients.append(QJsonObject{{QStringLiteral("code"), c.code}, {QStringLiteral("name"), c.name},
                                       {QStringLiteral("contracts"), c.contracts}, {QStringLiteral("open"), cents(c.open)}});
        o.insert(QStringLiteral("receivables"),
                 QJsonObject{{QStringLiteral("contracts"), f.contractCount},        {QStringLiteral("amount"), cents(f.contractAmount)},
                             {QStringLiteral("received"), cents(f.received)},        {QStringLiteral("openContracts"), f.openContracts},
                             {QStringLiteral("open"), cents(f.open)},                {QStringLiteral("ageing"), ageing},
                             {QStringLiteral("topClients"), clients}});
    }
    // The months array is printed only when at least one monthly series is visible; each row then
    // holds just the visible columns.
    if (a.quotations || a.contracts || a.finance) {
        QJsonArray months;
        for (const WorkbenchMonth &m : f.months) {
            QJsonObject x{{QStringLiteral("month"), m.month.toString(QStringLiteral("yyyy-MM"))}};
            if (a.quotations) {
                x.insert(QStringLiteral("quotations"), m.quotations);
                x.insert(QStringLiteral("quotationAmount"), cents(m.quotationAmount));
            }
            if (a.quotations && a.contracts)
                x.insert(QStringLiteral("converted"), m.converted);
            if (a.contracts) {
                x.insert(QStringLiteral("contracts"), m.contracts);
                x.insert(QStringLiteral("contractAmount"), cents(m.contractAmount));
            }
            if (a.finance) {
                x.insert(QStringLiteral("income"), cents(m.income));
                x.insert(QStringLiteral("expense"), cents(m.expense));
                x.insert(QStringLiteral("balance"), cents(m.balance));
            }
            months.append(x);
        }
        o.insert(QStringLiteral("months"), months);
        QJsonObject totals;
        if (a.quotations) {
            totals.insert(QStringLiteral("quotations"), f.quotationTotal);
            totals.insert(QStringLiteral("quotationAmount"), cents(f.quotationAmountTotal));
        }
        if (a.quotations && a.contracts) {
            totals.insert(QStringLiteral("converted"), f.convertedTotal);
            // Unlike the per-cent Conversion column of months(), this is a fraction to three
            // decimals: 3 of 8 gives 0.375. No quotations gives 0.
            totals.insert(QStringLiteral("conversion"), f.quotationTotal > 0 ? std::round(1000.0 * f.convertedTotal / f.quotationTotal) / 1000.0 : 0.0);
        }
        if (a.contracts) {
            totals.insert(QStringLiteral("contracts"), f.contractTotal);
            totals.insert(QStringLiteral("contractAmount"), cents(f.contractAmountTotal));
        }
        if (a.finance) {
            totals.insert(QStringLiteral("income"), cents(f.incomeTotal));
            totals.insert(QStringLiteral("expense"), cents(f.expenseTotal));
            totals.insert(QStringLiteral("balance"), cents(f.balanceTotal));
        }
        o.insert(QStringLiteral("twelveMonths"), totals);
    }
    if (a.goods) {
        QJsonArray goods;
        for (const WorkbenchGoods &g : f.topGoods)
            goods.append(QJsonObject{{QStringLiteral("code"), g.code},       {QStringLiteral("name"), g.name},
                                     {QStringLiteral("spec"), g.spec},       {QStringLiteral("quotations"), g.quotations},
                                     {QStringLiteral("quantity"), g.quantity}, {QStringLiteral("amount"), cents(g.amount)}});
        // Quantities are printed as summed, without rounding to cents.
        o.insert(QStringLiteral("topGoods90Days"), goods);
    }
    return o;
}
