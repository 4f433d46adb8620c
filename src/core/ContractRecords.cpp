/*
 * Stores the payment and warning records attached to a contract, which is a TQuo row flagged "合同".
 * A ContractRecordKind describes each record table: its columns, its number, date and maker
 * fields, optional audit fields and the bill rule for numbering. Each kind is built once on first
 * use. insert takes a number through NumberedSave and writes the row inside that save, after
 * checking the contract still exists. update, remove and setAudit act on the row id, with values
 * shaped by stored() to fit each column's schema kind. openWarnings lists warnings with their
 * state, either keyset-paged for searches or offset-paged for the unfinished queue.
 */
#include "ContractRecords.h"
#include "Database.h"
#include "KeysetPackets.h"
#include "NumberedSave.h"
#include "Numbering.h"
#include "PagedTable.h"
#include "RecordSet.h"
#include "RowValues.h"
#include "SchemaColumns.h"

namespace {

// Payments carry audit fields, so insert adds auditor and audit date, and setAudit can write them;
// numbered by bill rule 13.
ContractRecordKind makePayments()
{
    ContractRecordKind k;
    k.table = QStringLiteral("TPactPAndRs");
    k.idField = QStringLiteral("PprID");
    k.numberField = QStringLiteral("PprACode");
    k.dateField = QStringLiteral("PprDate");
    k.makerField = QStringLiteral("PprMaker");
    k.auditorField = QStringLiteral("PprAuditor");
    k.auditDateField = QStringLiteral("PprAuditDate");
    k.billId = 13;
    k.noun = QStringLiteral("收付记录");
    k.columns = {QStringLiteral("PprDate"), QStringLiteral("PprMaker"), QStringLiteral("PprType"), QStringLiteral("PprPayMode"),
                 QStringLiteral("PprCoin"), QStringLiteral("PprCoinSign"), QStringLiteral("PprSCode"), QStringLiteral("PprPJMoney"),
                 QStringLiteral("PprSJMoney"), QStringLiteral("PprBankName"), QStringLiteral("PprBankAccount"), QStringLiteral("PprBankNo"),
                 QStringLiteral("PprMemo")};
    return k;
}

// Warnings have no auditor field: insert leaves out the audit columns, and setAudit returns false
// for them.
ContractRecordKind makeWarnings()
{
    ContractRecordKind k;
    k.table = QStringLiteral("TPactWarning");
    k.idField = QStringLiteral("PwID");
    k.numberField = QStringLiteral("PwACode");
    k.dateField = QStringLiteral("PwDate");
    k.makerField = QStringLiteral("PwMaker");
    k.billId = 14;
    k.noun = QStringLiteral("预警记录");
    k.columns = {QStringLiteral("PwType"), QStringLiteral("PwBDate"), QStringLiteral("PwEDate"), QStringLiteral("PwTitle"),
                 QStringLiteral("PwOverAll"), QStringLiteral("PwFinish"), QStringLiteral("PwDept"), QStringLiteral("PwDeptMen"),
                 QStringLiteral("PwProcess"), QStringLiteral("PwMaker"), QStringLiteral("PwDate"), QStringLiteral("PwUpDateMen"),
                 QStringLiteral("PwUpDate"), QStringLiteral("PwContent")};
    return k;
}

// A value as stored, by the kind the schema declares for its column: texts
// never null, numbers 0 when empty, dates null when empty, flags true or
// false. A number that cannot be read is refused.
QVariant stored(const ContractRecordKind &k, const QString &column, const QVariant &v)
{
    using Kind = SchemaColumns::Kind;
    const Kind kind = SchemaColumns::kind(k.table, column);
    if (kind == Kind::Date || kind == Kind::DateTime) {
        // An unreadable or empty date becomes a null of type QDate.
        const QDate d = VariantToDate(v);
        return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
    }
    if (kind == Kind::Bool) {
        if (v.typeId() == QMetaType::QString)
            return v.toString() == QLatin1String("1") || v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        return v.toBool();
    }
    if (kind == Kind::Real || kind == Kind::Int) {
        // Integer columns are returned as doubles too; a null or invalid value becomes 0.
        if (v.isNull() || !v.isValid())
            return 0.0;
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            if (t.isEmpty())
                return 0.0;
            bool ok = false;
            const double d = t.toDouble(&ok);
            // Example: " 12.5 " gives 12.5, while "12,5" throws, so the whole insert or update is
            // refused.
            if (!ok)
                throw DbError(QStringLiteral("“%1”不是有效的数字。").arg(t));
            return d;
        }
        return v.toDouble();
    }
    // Every other kind is stored as text, with null becoming "".
    return v.isNull() || !v.isValid() ? QVariant(QString(QLatin1String(""))) : QVariant(v.toString());
}


const QString kContractFlag = QStringLiteral("合同");

// The contracts an operator may see; bound values appended.
QString scopeCondition(DocumentScope scope, const QString &operatorName, const QString &department, QVariantList *binds)
{
    switch (scope) {
    case DocumentScope::All:
        return QString();
    case DocumentScope::Department:
        *binds << department;
        // The department scope matches contracts whose maker is an operator of that department in
        // DicOperator.
        return QStringLiteral("exists (select 1 from DicOperator where DicOperator.OperatorName=TQuo.QuoMaker and DicOperator.OperatorDept=?)");
    case DocumentScope::Own:
        break;
    }
    *binds << operatorName;
    return QStringLiteral("TQuo.QuoMaker=?");
}

const QStringList kWarningSearchColumns = {
    QStringLiteral("PwACode"), QStringLiteral("QuoACode"), QStringLiteral("PwType"), QStringLiteral("PwTitle"), QStringLiteral("PwDept"),
    QStringLiteral("PwDeptMen"), QStringLiteral("PwProcess"), QStringLiteral("PwMaker"), QStringLiteral("PwUpDateMen"), QStringLiteral("PwContent")};

} // namespace

QString ContractRecordKind::unsavedContractMessage() const
{
    return QStringLiteral("请先保存合同，再添加%1。").arg(noun);
}

const ContractRecordKind &ContractRecordKind::payments()
{
    static const ContractRecordKind k = makePayments();
    return k;
}

const ContractRecordKind &ContractRecordKind::warnings()
{
    static const ContractRecordKind k = makeWarnings();
    return k;
}

void ContractRecords::open(RecordSet *rs, const ContractRecordKind &kind, const QString &contract)
{
    // Reads all the contract's records at once in id order: packets of 1000, then fetchAll.
    rs->setQuery(QStringLiteral("select * from %1 where QuoACode=? order by %2").arg(Db::ident(kind.table), Db::ident(kind.idField)), {contract});
    rs->setPacketRec(1000);
    rs->open();
    rs->fetchAll();
}

bool ContractRecords::contractStored(const QString &contract)
{
    // An empty contract code answers false without a query.
    return !contract.isEmpty()
           && Db::scalar(QStringLiteral("select 1 from TQuo where QuoACode=? and QuoFlag=?"), {contract, kContractFlag}).isValid();
}

QString ContractRecords::proposedNumber(const ContractRecordKind &kind, const QDate &date)
{
    ThlRecNo rule;
    rule.BillDate = date;
    // insert does not take this value; it draws its own number through NumberedSave.
    return NextBillNoByID(rule, kind.billId);
}

ContractRecords::Saved ContractRecords::insert(const ContractRecordKind &kind, const QString &contract, const QVariantMap &values)
{
    const QSqlDatabase db = Db::shared();
    // The column order here must match the bind order built in the save callback.
    QStringList cols{QStringLiteral("QuoACode"), kind.numberField};
    cols << kind.columns;
    if (!kind.auditorField.isEmpty())
        cols << kind.auditorField << kind.auditDateField;
    const QString sql = QStringLiteral("insert into %1 (%2) values (%3)").arg(Db::ident(kind.table), cols.join(QLatin1Char(',')), Db::placeholders(cols.size()));
    Saved out;
    // A missing or unreadable date falls back to today, and it is the date the number is drawn
    // for.
    QDate date = VariantToDate(RowValue(values, kind.dateField));
    if (!date.isValid())
        date = QDate::currentDate();
    NumberedSave numbered = NumberedSave::byId(kind.billId, db);
    out.number = numbered.save(date, [&](const QString &number) {
        // Checked inside the transaction: a contract deleted meanwhile takes no records.
        if (!Db::scalar(db, QStringLiteral("select 1 from TQuo where QuoACode=? and QuoFlag=?"), {contract, kContractFlag}).isValid())
            throw DbError(kind.unsavedContractMessage());
        QVariantList binds{contract, number};
        for (const QString &c : kind.columns)
            binds << stored(kind, c, RowValue(values, c));
        if (!kind.auditorField.isEmpty())
            binds << QString(QLatin1String("")) << QVariant(QMetaType(QMetaType::QDate));
        Db::exec(db, sql, binds);
    });
    // Reports how many tries NumberedSave needed for the number.
    out.attempts = numbered.attempts();
    // The new id is looked up by the number just stored.
    out.id = Db::scalar(db, QStringLiteral("select %1 from %2 where %3=?").arg(Db::ident(kind.idField), Db::ident(kind.table), Db::ident(kind.numberField)),
                        {out.number});
    return out;
}

bool ContractRecords::update(const ContractRecordKind &kind, const QVariant &id, const QVariantMap &values)
{
    // Every kind column is rewritten; the contract and the number are not. The result is false
    // when the id matched no row.
    QStringList sets;
    QVariantList binds;
    for (const QString &c : kind.columns) {
        sets << c + QStringLiteral("=?");
        binds << stored(kind, c, RowValue(values, c));
    }
    binds << id;
    QSqlQuery q = Db::exec(QStringLiteral("update %1 set %2 where %3=?").arg(Db::ident(kind.table), sets.join(QLatin1Char(',')), Db::ident(kind.idField)),
                           binds);
    return q.numRowsAffected() > 0;
}

void ContractRecords::remove(const ContractRecordKind &kind, const QVariant &id)
{
    // Nothing reports whether a row was deleted.
    Db::exec(QStringLiteral("delete from %1 where %2=?").arg(Db::ident(kind.table), Db::ident(kind.idField)), {id});
}

bool ContractRecords::setAudit(const ContractRecordKind &kind, const QVariant &id, const QString &auditor, const QDate &date)
{
    if (kind.auditorField.isEmpty())
        return false;
    QSqlQuery q = Db::exec(QStringLiteral("update %1 set %2=?, %3=? where %4=?")
                               .arg(Db::ident(kind.table), Db::ident(kind.auditorField), Db::ident(kind.auditDateField), Db::ident(kind.idField)),
                           {auditor.isNull() ? QString(QLatin1String("")) : auditor,
                            date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate)), id});
    return q.numRowsAffected() > 0;
}

void ContractRecords::openWarnings(RecordSet *rs, const WarningQuery &query, int packet)
{
    const QDate today = query.today.isValid() ? query.today : QDate::currentDate();
    // A finished warning is done with, whatever its dates say.
    QVariantList binds{today, today, QStringLiteral("已完成"), today, QStringLiteral("已逾期"), today, QStringLiteral("未开始"), QStringLiteral("进行中")};
    QString sql = QStringLiteral(
        "select TPactWarning.*, TQuo.QuoTitle, TQuo.QuoMaker, TClient.ClientName,"
        " case when TPactWarning.PwFinish=true then 3 when TPactWarning.PwEDate < ? then 0 when TPactWarning.PwBDate > ? then 2 else 1 end"
        " as PwState,"
        " case when TPactWarning.PwFinish=true then ? when TPactWarning.PwEDate < ? then ? when TPactWarning.PwBDate > ? then ? else ? end"
        " as PwStateText"
        " from TPactWarning left join TQuo on TQuo.QuoACode=TPactWarning.QuoACode and TQuo.QuoFlag=?"
        " left join TClient on TClient.ClientCode=TQuo.BillClientCode");
    // This fills the QuoFlag placeholder of the join, so only contracts are joined.
    binds << kContractFlag;
    QStringList where;
    QVariantList scopeBinds;
    const QString scope = scopeCondition(query.scope, query.operatorName, query.department, &scopeBinds);
    // Global warnings concern everyone, whoever made their contract.
    if (!scope.isEmpty()) {
        where << QStringLiteral("(TPactWarning.PwOverAll=true or %1)").arg(scope);
        binds << scopeBinds;
    }
    // The queue shows only unfinished warnings and ignores every search field.
    if (query.queue) {
        where << QStringLiteral("(TPactWarning.PwFinish is null or TPactWarning.PwFinish=false)");
    } else {
        for (const auto &t : query.texts) {
            if (t.second.isEmpty())
                continue;
            // The column name is spliced into the SQL, so only listed columns are accepted;
            // QuoACode here is the warning's own column.
            if (!kWarningSearchColumns.contains(t.first, Qt::CaseInsensitive))
                throw DbError(QStringLiteral("不能按“%1”查询预警。").arg(t.first));
            where << Db::matchSql(QStringLiteral("TPactWarning.") + Db::ident(t.first));
            binds << LikeContains(t.second);
        }
        // The validity period overlaps the dates asked for.
        if (query.from.isValid()) {
            where << QStringLiteral("(TPactWarning.PwEDate is null or TPactWarning.PwEDate>=?)");
            binds << query.from;
        }
        if (query.to.isValid()) {
            where << QStringLiteral("(TPactWarning.PwBDate is null or TPactWarning.PwBDate<=?)");
            binds << query.to;
        }
        // For finished and overAll, 0 keeps false or null, 1 keeps true, and any other value
        // applies no filter.
        if (query.finished == 0)
            where << QStringLiteral("(TPactWarning.PwFinish is null or TPactWarning.PwFinish=false)");
        else if (query.finished == 1)
            where << QStringLiteral("TPactWarning.PwFinish=true");
        if (query.overAll == 0)
            where << QStringLiteral("(TPactWarning.PwOverAll is null or TPactWarning.PwOverAll=false)");
        else if (query.overAll == 1)
            where << QStringLiteral("TPactWarning.PwOverAll=true");
    }
    // Packet by packet, each a statement of its own: the first rows show at
    // once however many warnings wait (PostgreSQL would take a whole result).
    if (!query.queue) {
        KeysetQuery q;
        q.select = sql;
        q.where = where;
        q.binds = binds;
        q.keyExpr = QStringLiteral("TPactWarning.PwID");
        q.keyField = QStringLiteral("PwID");
        KeysetPackets::open(rs, q, packet);
        return;
    }
    // The queue is ordered by state and dates (the unfinished warnings of
    // the operator's scope: few), read on by position.
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    // Overdue warnings come first, then running, then not started; finished ones (state 3) never
    // reach the queue.
    sql += QStringLiteral(" order by PwState, TPactWarning.PwEDate nulls last, TPactWarning.PwBDate nulls last, TPactWarning.PwID");
    // A packet of 0 or less would read nothing, so it is raised to 1.
    packet = qMax(1, packet);
    rs->setQuery(sql + QStringLiteral(" limit ?"), binds + QVariantList{packet});
    rs->setPacketRec(packet);
    // Each next packet reruns the ordered query at offset lastRow + 1; for example, lastRow 49
    // continues at offset 50.
    rs->setNextPacket([sql, binds, packet](int lastRow, QString *next, QVariantList *nextBinds) {
        *next = sql + QStringLiteral(" limit ? offset ?");
        *nextBinds = binds + QVariantList{packet, lastRow + 1};
        return true;
    });
    rs->open();
}

bool ContractRecords::setWarningFinished(const QVariant &id, bool finished, const QString &operatorName, const QDate &date)
{
    // The finish flag is stamped with who changed it and when, with an invalid date stored as
    // null. The result is false when the id matched no row.
    QSqlQuery q = Db::exec(QStringLiteral("update TPactWarning set PwFinish=?, PwUpDateMen=?, PwUpDate=? where PwID=?"),
                           {finished, operatorName, date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate)), id});
    return q.numRowsAffected() > 0;
}
