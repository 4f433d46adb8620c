/*
 * Folds duplicate counterparts into a kept one. preview reads the kept and duplicate TClient rows,
 * decides per listed reference which duplicate values get repointed, and counts the rows that hold
 * them. merge checks the rights, runs preview again inside one transaction, rewrites every
 * reference column, stamps row versions, deletes the duplicates and writes a SysLog entry before
 * committing. namesKeptElsewhere and repointed together decide which name references stay as they
 * are.
 */
#include "CounterpartMerge.h"
#include "Database.h"
#include "DbError.h"
#include "Rights.h"
#include "Session.h"

#include <QDateTime>
#include <QSet>
#include <QSqlQuery>

namespace {
using CounterpartMerge::By;
using CounterpartMerge::Reference;

// A header reference carries its own version columns, so versionTable is the table itself and
// lineKey stays empty.
Reference head(const char *table, const char *column, By by, const char *caption, const char *prefix)
{
    return {QLatin1String(table), QLatin1String(column), by, QString::fromUtf8(caption), QLatin1String(table), QLatin1String(prefix), QString()};
}
// A line reference always matches by name and stamps the version of its document table, found
// through the key column it shares with it.
Reference line(const char *table, const char *column, const char *caption, const char *docTable, const char *prefix, const char *key)
{
    return {QLatin1String(table), QLatin1String(column), By::Name, QString::fromUtf8(caption), QLatin1String(docTable), QLatin1String(prefix),
            QLatin1String(key)};
}

QString qualified(const Reference &r)
{
    return r.table + QLatin1Char('.') + r.column;
}

CounterpartMerge::Counterpart readCounterpart(const QString &code)
{
    // An empty row means the code is gone, so preview and merge both refuse a counterpart that was
    // deleted or merged elsewhere in the meantime.
    const QVariantMap r = Db::firstRow(QStringLiteral("select ClientCode, ClientName, ClientFlag from TClient where ClientCode = ?"), {code});
    if (r.isEmpty())
        throw DbError(QStringLiteral("往来单位“%1”已不存在（可能已被其他工作站删除或合并），请重新查询后再试。").arg(code));
    return {Db::value(r, QStringLiteral("ClientCode")).toString(), Db::value(r, QStringLiteral("ClientName")).toString(),
            Db::value(r, QStringLiteral("ClientFlag")).toString()};
}

// The value a reference holds for a counterpart.
QString valueFor(const Reference &r, const CounterpartMerge::Counterpart &c)
{
    return r.by == By::Code ? c.code : c.name;
}

// Names that still name a counterpart outside the merge once it is done:
// those references are left alone.
QSet<QString> namesKeptElsewhere(const CounterpartMerge::Preview &p)
{
    // Collects duplicate names still carried by some TClient row outside the merge. For example,
    // if duplicate KH002 is named A and KH009, not in the merge, is also named A, then A lands in
    // the set.
    QStringList codes{p.keep.code};
    QVariantList names;
    for (const auto &d : p.duplicates) {
        codes << d.code;
        names << d.name;
    }
    // Binds go names first, then codes, matching the order of the two placeholder lists in the
    // statement.
    QVariantList binds = names;
    for (const QString &c : codes)
        binds << c;
    QSet<QString> out;
    for (const QVariantMap &r : Db::rows(QStringLiteral("select distinct ClientName from TClient where ClientName in (%1) and ClientCode not in (%2)")
                                             .arg(Db::placeholders(names.size()), Db::placeholders(codes.size())),
                                         binds))
        out.insert(Db::value(r, QStringLiteral("ClientName")).toString());
    return out;
}

// Whether a reference to duplicate `d` is repointed, and from what.
bool repointed(const Reference &r, const CounterpartMerge::Counterpart &d, const CounterpartMerge::Preview &p, const QSet<QString> &shared)
{
    // Nothing to repoint when the duplicate already holds the kept value (say both share a name)
    // or holds none.
    if (valueFor(r, d) == valueFor(r, p.keep) || valueFor(r, d).isEmpty())
        return false;
    // Code references are repointed whenever the values differ. Name references are repointed only
    // when no outside counterpart still bears that name.
    return r.by == By::Code || !shared.contains(d.name);
}

void checkIdentifier(const QString &name)
{
    // Table and column names are pasted into the SQL text, so each must pass as a plain
    // identifier.
    if (!Db::isPlainIdentifier(name))
        throw DbError(QStringLiteral("合并往来的引用列名“%1”无效。").arg(name));
}
} // namespace

const QList<Reference> &CounterpartMerge::references()
{
    // Each column naming a counterpart appears once. Headers stamp their own version, and the two
    // line tables stamp their document's version through the key.
    static const QList<Reference> list{
        head("TQuo", "BillClientCode", By::Code, "报价单与合同：客户编号", "Quo"),
        head("TGoods", "GoodsSupplier", By::Name, "商品资料：供应商", "Goods"),
        head("TPayAndRec", "PrComp", By::Name, "收支登记：往来单位", "Pr"),
        head("TWriteOffsBill", "WobComp", By::Name, "单据核销：往来单位", "Wob"),
        head("TSignInvoice", "SiComp", By::Name, "发票签收：客户名称", "Si"),
        line("TSignInvoices", "SisInvComp", "发票签收明细：单位名称", "TSignInvoice", "Si", "SiCode"),
        head("TCheck", "PjFkComp", By::Name, "票据登记：付款单位", "Pj"),
        head("TCheck", "PjSkComp", By::Name, "票据登记：收款单位", "Pj"),
        head("TSend", "SendSjComp", By::Name, "货物寄送：收件单位", "Send"),
        head("TSend", "SendJjComp", By::Name, "货物寄送：寄件单位", "Send"),
        head("TSample", "SpComp", By::Name, "样品登记：对方公司", "Sp"),
        line("TStockLists", "SlsSupplier", "申购明细：供应商", "TStockList", "Sl", "SlCode"),
    };
    return list;
}

const QList<CounterpartMerge::Lookalike> &CounterpartMerge::lookalikes()
{
    static const QList<Lookalike> list{
        {QStringLiteral("TGoods"), QStringLiteral("GoodsClientCode"), QStringLiteral("客方编号：客户对该商品的编号，不是往来单位")},
        {QStringLiteral("TSend"), QStringLiteral("SendComp"), QStringLiteral("寄送单位：承运的快递或物流公司，取自字典")},
    };
    return list;
}

const QRegularExpression &CounterpartMerge::columnPattern()
{
    // Matches names ending in one of these words in any letter case, for example PrComp or
    // SlsSupplier.
    static const QRegularExpression re(QStringLiteral("(Comp|Client|ClientCode|ClientName|Supplier|Customer|Vendor|Counterpart)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

int CounterpartMerge::Preview::rows() const
{
    // Total of rows naming a duplicate across every counted column.
    int n = 0;
    for (int v : rowsPerColumn)
        n += v;
    return n;
}

CounterpartMerge::Preview CounterpartMerge::preview(const QString &keepCode, const QStringList &duplicateCodes)
{
    if (keepCode.isEmpty())
        throw DbError(QStringLiteral("请先选定要保留的往来单位。"));
    if (duplicateCodes.isEmpty())
        throw DbError(QStringLiteral("请至少选定一个要合并到保留项的重复往来单位。"));
    if (duplicateCodes.contains(keepCode))
        throw DbError(QStringLiteral("保留的往来单位不能同时作为重复项合并。"));
    Preview p;
    p.keep = readCounterpart(keepCode);
    // A code given twice is read once, so it adds no second set of values to the counts or the
    // deletes.
    QSet<QString> seen;
    for (const QString &code : duplicateCodes) {
        if (seen.contains(code))
            continue;
        seen.insert(code);
        p.duplicates << readCounterpart(code);
        // Turns true if any duplicate's ClientFlag differs from the kept one's.
        p.mixedKinds = p.mixedKinds || p.duplicates.last().kind != p.keep.kind;
    }
    const QSet<QString> shared = namesKeptElsewhere(p);
    for (const Reference &r : references()) {
        checkIdentifier(r.table);
        checkIdentifier(r.column);
        QVariantList from;
        // Gathers the old values this column will lose. A duplicate skipped by repointed adds
        // nothing.
        for (const Counterpart &d : p.duplicates)
            if (repointed(r, d, p, shared))
                from << valueFor(r, d);
        if (from.isEmpty())
            continue;
        // One count per column over all its old values. Columns with zero rows are left out, so an
        // empty map means nothing references the duplicates.
        const int n = Db::scalar(QStringLiteral("select count(*) from %1 where %2 in (%3)").arg(r.table, r.column, Db::placeholders(from.size())), from)
                          .toInt();
        if (n > 0)
            p.rowsPerColumn.insert(qualified(r), n);
    }
    return p;
}

QString CounterpartMerge::logNote(const Preview &p)
{
    QStringList codes;
    for (const Counterpart &d : p.duplicates)
        codes << d.code;
    // Codes are joined with 、 in preview order, e.g. KH002、KH003 → KH001.
    return QStringLiteral("合并往来：%1 → %2").arg(codes.join(QStringLiteral("、")), p.keep.code);
}

CounterpartMerge::Preview CounterpartMerge::merge(const QString &keepCode, const QStringList &duplicateCodes, bool mixedKindsConfirmed)
{
    const Session &s = Session::current();
    // The basic right is checked before any transaction opens. A refusal then writes nothing.
    if (!HoldsAuthority(Db::shared(), MergeRight, s.operatorCode, s.roleCode))
        throw DbError(QStringLiteral("您没有该操作权限，请联系管理员！"));
    QSqlDatabase db = Db::shared();
    Transaction tx(db);
    // Read inside the transaction: what is merged is what is stored now.
    Preview p = preview(keepCode, duplicateCodes);
    if (p.mixedKinds) {
        // The mixed-kinds right and the confirmation are checked only after preview has found
        // mixed kinds. Throwing here lets the transaction roll back.
        if (!HoldsAuthority(db, MixedKindsRight, s.operatorCode, s.roleCode))
            throw DbError(QStringLiteral("不能将客户与供应商合并：只有拥有“合并客户与供应商”权限的管理员才能执行。"));
        if (!mixedKindsConfirmed)
            throw DbError(QStringLiteral("要合并的往来单位中既有客户又有供应商，须经管理员确认后才能合并。"));
    }
    // Computed from the rows read inside the transaction, so it agrees with the repointing that
    // follows.
    const QSet<QString> shared = namesKeptElsewhere(p);
    const QDateTime now = QDateTime::currentDateTime();
    for (const Reference &r : references()) {
        for (const Counterpart &d : p.duplicates) {
            if (!repointed(r, d, p, shared))
                continue;
            const QString from = valueFor(r, d);
            const QString to = valueFor(r, p.keep);
            // With prefix Quo this becomes QuoRowVersion = QuoRowVersion + 1, QuoRowEditor = ?,
            // QuoRowEdited = ?. Its binds come after the new value and before the old one.
            const QString stamp = QStringLiteral("%1RowVersion = %1RowVersion + 1, %1RowEditor = ?, %1RowEdited = ?").arg(r.versionPrefix);
            if (r.versionTable.isEmpty()) {
                Db::exec(db, QStringLiteral("update %1 set %2 = ? where %2 = ?").arg(r.table, r.column), {to, from});
            } else if (r.lineKey.isEmpty()) {
                // Binds follow placeholder order: new value, operator, time, old value.
                Db::exec(db, QStringLiteral("update %1 set %2 = ?, %3 where %2 = ?").arg(r.table, r.column, stamp), {to, s.operatorName, now, from});
            } else {
                // Documents are stamped first, found through the lines that still hold the old
                // value. Once the lines are rewritten, this subquery would find none.
                Db::exec(db,
                         QStringLiteral("update %1 set %2 where %3 in (select %3 from %4 where %5 = ?)")
                             .arg(r.versionTable, stamp, r.lineKey, r.table, r.column),
                         {s.operatorName, now, from});
                Db::exec(db, QStringLiteral("update %1 set %2 = ? where %2 = ?").arg(r.table, r.column), {to, from});
            }
        }
    }
    // Duplicates are deleted only after every reference has been moved off them.
    for (const Counterpart &d : p.duplicates)
        Db::exec(db, QStringLiteral("delete from TClient where ClientCode = ?"), {d.code});
    // MergeRight doubles as the action code of the log entry.
    Db::exec(db, QStringLiteral("insert into SysLog (LogDate, LogOCode, LogOName, LogODept, LogACode, LogNote) values (?, ?, ?, ?, ?, ?)"),
             {now, s.operatorCode, s.operatorName, s.department, MergeRight, logNote(p)});
    // Any throw before this point leaves the Transaction destructor to roll back, so the merge
    // lands whole or not at all.
    tx.commit();
    return p;
}
