/*
 * Builds the datasets that print templates receive. A document's header, lines and components,
 * plus the extra datasets its kind asks for, are read through Documents::load. Whole lists are
 * built for the list and search print menus, and the company and operator rows every template gets
 * are read too. printRights also gives the rights a print asks for. The shared-connection
 * overloads at the end only forward to the overloads taking a connection.
 */
#include "ReportData.h"
#include "Clients.h"
#include "DocumentSearch.h"
#include "Documents.h"
#include "GoodsCatalogue.h"
#include "PagedTable.h"
#include "RecordSet.h"
#include "RegisterDefinition.h"
#include "Session.h"

namespace {

// The datasets of a document as the gateway loads it, so that a screen's
// print menu and `vantorctl report` print the same rows.
QList<ReportDataset> datasets(const QSqlDatabase &db, const DocumentKind &kind, const QString &code)
{
    const DocumentData d = Documents::load(db, kind, code);
    QList<ReportDataset> out;
    // A found document gives its header as one row. A missing one gives an empty list, and since
    // fromRows takes its columns from the first row, that header dataset has neither rows nor
    // columns.
    out << ReportDataset::fromRows(kind.headerDataset, d.found() ? QList<QVariantMap>{d.header} : QList<QVariantMap>());
    out << ReportDataset::fromRows(kind.linesDataset, d.lineItems);
    out << ReportDataset::fromRows(kind.componentsDataset, d.components);
    // Charges are added only for kinds with lineCharges, and payments and warnings only for kinds
    // with contractRecords, so the number of datasets depends on the kind.
    if (kind.lineCharges)
        out << ReportDataset::fromRows(QStringLiteral("项目参数"), d.charges);
    if (kind.contractRecords) {
        out << ReportDataset::fromRows(QStringLiteral("合同收付款列表"), d.payments);
        out << ReportDataset::fromRows(QStringLiteral("预警明细表"), d.warnings);
    }
    return out;
}

// Every row of an open record set, standing on the row whose `keyColumn` is `code`.
ReportDataset listDataset(const QString &name, RecordSet *rs, const QString &keyColumn, const QString &code, const QString &what)
{
    // Every row is fetched before the loops, so the row count and values below cover the whole
    // list.
    rs->fetchAll();
    QStringList columns;
    for (int c = 0; c < rs->fieldCount(); ++c)
        columns << rs->fieldName(c);
    ReportDataset ds(name, columns);
    int current = -1;
    for (int r = 0; r < rs->rowCount(); ++r) {
        QVariantList values;
        values.reserve(columns.size());
        for (int c = 0; c < columns.size(); ++c)
            values << rs->value(r, c);
        ds.appendRow(values);
        // Codes are compared as text and only the first matching row is kept, so with duplicate
        // codes the dataset stands on the earliest one.
        if (current < 0 && rs->value(r, keyColumn).toString() == code)
            current = r;
    }
    // A code the list does not hold is an error rather than leaving the dataset on row 0.
    if (current < 0)
        throw DbError(QStringLiteral("%1“%2”不存在。").arg(what, code));
    ds.setCurrent(current);
    return ds;
}

} // namespace

QList<ReportDataset> ReportData::listPrint(int printId, const QString &code, bool *handled)
{
    *handled = true;
    RecordSet rs;
    switch (printId) {
    case 0:
        PagedTable::openRows(&rs, GoodsCatalogue::source(), QString(), 1, 0);
        return {listDataset(QStringLiteral("商品明细表"), &rs, QStringLiteral("GoodsCode"), code, QStringLiteral("商品"))};
    case 3:
    case 4: {
        // PrintID 3 opens the client list and 4 the supplier list; both are keyed by ClientCode
        // and differ only in kind and dataset name.
        const QString kind = printId == 3 ? QStringLiteral("客户") : QStringLiteral("供应商");
        PagedTable::openRows(&rs, Clients::source(kind), QString(), 1, 0);
        return {listDataset(printId == 3 ? QStringLiteral("客户明细表") : QStringLiteral("供应商明细表"), &rs, QStringLiteral("ClientCode"),
                            code, kind)};
    }
    case 7:
    case 19: {
        const DocumentKind &kind = printId == 7 ? DocumentKind::quotation() : DocumentKind::contract();
        // Default criteria give the search without criteria, so every document of the kind is
        // listed.
        DocumentSearch::open(&rs, kind, DocumentSearchCriteria());
        return {listDataset(kind.search.dataset, &rs, QStringLiteral("QuoACode"), code, QStringLiteral("单据"))};
    }
    default:
        *handled = false;
        return {};
    }
}

QList<ReportDataset> ReportData::quotation(const QSqlDatabase &db, const QString &code)
{
    return datasets(db, DocumentKind::quotation(), code);
}

QList<ReportDataset> ReportData::contract(const QSqlDatabase &db, const QString &code)
{
    return datasets(db, DocumentKind::contract(), code);
}

QList<ReportDataset> ReportData::document(const QSqlDatabase &db, const QString &code)
{
    // An invalid flag is taken to mean that no document has this code.
    const QVariant flag = Db::scalar(db, QStringLiteral("select QuoFlag from TQuo where QuoACode=?"), {code});
    if (!flag.isValid())
        throw DbError(QStringLiteral("单据“%1”不存在。").arg(code));
    const DocumentKind *kind = DocumentKind::byFlag(flag.toString());
    // A flag that names no kind is printed as a quotation.
    return datasets(db, kind ? *kind : DocumentKind::quotation(), code);
}

ReportDataset ReportData::company(const QSqlDatabase &db)
{
    return ReportDataset::fromRows(QStringLiteral("企业资料"), Db::rows(db, QStringLiteral("select * from DicComp order by CompID")));
}

ReportDataset ReportData::operatorData(const QSqlDatabase &db, const QString &nameOrCode)
{
    // The name is tried first; the code is looked up only when no operator has that name.
    QList<QVariantMap> rows = Db::rows(db, QStringLiteral("select * from DicOperator where OperatorName=?"), {nameOrCode});
    if (rows.isEmpty())
        rows = Db::rows(db, QStringLiteral("select * from DicOperator where OperatorCode=?"), {nameOrCode});
    return ReportDataset::fromRows(QStringLiteral("操作员资料"), rows);
}

QList<ReportDataset> ReportData::common(const QSqlDatabase &db)
{
    const Session &s = Session::current();
    // Without a logged-in operator name, the "Admin" operator's row is used.
    return {company(db), operatorData(db, s.operatorName.isEmpty() ? QStringLiteral("Admin") : s.operatorName)};
}

QStringList ReportData::printRights(int printId, const QString &code)
{
    // A register printing with this PrintID decides the rights. Its edit print asks for the print
    // right, and any other PrintID of it asks for the search-print right.
    if (const RegisterDef *def = RegisterDefs::byPrintId(printId)) {
        if (def->printEdit == printId)
            return {def->rights.module, def->rights.print};
        return {def->rights.module, def->rights.searchPrint};
    }
    const DocumentKind *kind = DocumentKind::byFlag(Db::scalar(QStringLiteral("select QuoFlag from TQuo where QuoACode=?"), {code}).toString());
    if (!kind)
        kind = &DocumentKind::quotation();
    // The search screen's print asks for one right, while the editor asks for both the open and
    // the print right.
    if (printId == kind->search.printId)
        return {kind->search.print};
    return {kind->rights.open, kind->rights.print};
}

// Each overload from here on reads on Db::shared().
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
