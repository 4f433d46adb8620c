#include "ReportData.h"
#include "Session.h"

namespace {

const QString kQuoteFlag = QStringLiteral("报价单");
const QString kPactFlag = QStringLiteral("合同");

ReportDataset header(const QSqlDatabase &db, const QString &name, const QString &flag, const QString &code)
{
    return ReportDataset::fromRows(name, Db::rows(db, QStringLiteral(
        "select * from TQuo left join TClient on TClient.ClientCode=TQuo.BillClientCode where QuoFlag=? and QuoACode=?"), {flag, code}));
}

// Components of every line item of the document; a template links them to
// their line item by ItemID = QuosItemID.
ReportDataset components(const QSqlDatabase &db, const QString &name, const QString &code)
{
    return ReportDataset::fromRows(name, Db::rows(db, QStringLiteral(
        "select * from TQuos left join TGoods on TQuos.BillGoodsCode=TGoods.GoodsCode"
        " where QuosACode=? and ItemID<>0 order by ItemID,QuosShowID,QuosItemID"), {code}));
}

} // namespace

QList<ReportDataset> ReportData::quotation(const QSqlDatabase &db, const QString &code)
{
    QList<ReportDataset> out;
    out << header(db, QStringLiteral("报价列表"), kQuoteFlag, code);
    out << ReportDataset::fromRows(QStringLiteral("报价项目"), Db::rows(db, QStringLiteral(
        "select * from TQuos left join (select * from TGoods left join (select * from DicType where DicType.TypeGroup=?) as b"
        " on TGoods.GoodsType=b.TypeCode) as TGoods on TQuos.BillGoodsCode=TGoods.GoodsCode"
        " where QuosACode=? and ItemID=0 order by QuosShowID,QuosItemID"), {QStringLiteral("商品"), code}));
    out << components(db, QStringLiteral("报价项目构件"), code);
    out << ReportDataset::fromRows(QStringLiteral("项目参数"), Db::rows(db, QStringLiteral(
        "select * from TPlusCharge where QuosACode=? order by ItemID,PcID"), {code}));
    return out;
}

QList<ReportDataset> ReportData::contract(const QSqlDatabase &db, const QString &code)
{
    QList<ReportDataset> out;
    out << header(db, QStringLiteral("合同列表"), kPactFlag, code);
    out << ReportDataset::fromRows(QStringLiteral("合同项目"), Db::rows(db, QStringLiteral(
        "select * from TQuos left join TGoods on TQuos.BillGoodsCode=TGoods.GoodsCode"
        " where QuosACode=? and ItemID=0 order by QuosShowID,QuosItemID"), {code}));
    out << components(db, QStringLiteral("合同项目构件"), code);
    out << ReportDataset::fromRows(QStringLiteral("合同收付款列表"), Db::rows(db, QStringLiteral(
        "select * from TPactPAndRs where QuoACode=? order by PprID"), {code}));
    out << ReportDataset::fromRows(QStringLiteral("预警明细表"), Db::rows(db, QStringLiteral(
        "select * from TPactWarning where QuoACode=? order by PwID"), {code}));
    return out;
}

QList<ReportDataset> ReportData::document(const QSqlDatabase &db, const QString &code)
{
    const QVariant flag = Db::scalar(db, QStringLiteral("select QuoFlag from TQuo where QuoACode=?"), {code});
    if (!flag.isValid())
        throw DbError(QStringLiteral("单据“%1”不存在。").arg(code));
    if (flag.toString() == kPactFlag)
        return contract(db, code);
    return quotation(db, code);
}

ReportDataset ReportData::company(const QSqlDatabase &db)
{
    return ReportDataset::fromRows(QStringLiteral("企业资料"), Db::rows(db, QStringLiteral("select * from DicComp order by CompID")));
}

ReportDataset ReportData::operatorData(const QSqlDatabase &db, const QString &nameOrCode)
{
    QList<QVariantMap> rows = Db::rows(db, QStringLiteral("select * from DicOperator where OperatorName=?"), {nameOrCode});
    if (rows.isEmpty())
        rows = Db::rows(db, QStringLiteral("select * from DicOperator where OperatorCode=?"), {nameOrCode});
    return ReportDataset::fromRows(QStringLiteral("操作员资料"), rows);
}

QList<ReportDataset> ReportData::common(const QSqlDatabase &db)
{
    const Session &s = Session::current();
    return {company(db), operatorData(db, s.operatorName.isEmpty() ? QStringLiteral("Admin") : s.operatorName)};
}

QList<ReportDataset> ReportData::quotation(const QString &code)
{
    return quotation(Db::shared(), code);
}

QList<ReportDataset> ReportData::contract(const QString &code)
{
    return contract(Db::shared(), code);
}

QList<ReportDataset> ReportData::document(const QString &code)
{
    return document(Db::shared(), code);
}

QList<ReportDataset> ReportData::common()
{
    return common(Db::shared());
}

ReportDataset ReportData::operatorData(const QString &nameOrCode)
{
    return operatorData(Db::shared(), nameOrCode);
}

ReportDataset ReportData::company()
{
    return company(Db::shared());
}
