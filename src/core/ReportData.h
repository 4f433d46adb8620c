#pragma once
// The report datasets of one quotation or contract, read from the database
// with the statements the document screens use, so that a screen and
// `vantorctl report` print the same thing.

#include "Database.h"
#include "ReportDataset.h"

namespace ReportData {
// "报价列表", "报价项目", "报价项目构件", "项目参数" of the quotation `code`.
QList<ReportDataset> quotation(const QSqlDatabase &db, const QString &code);
// "合同列表", "合同项目", "合同项目构件", "合同收付款列表", "预警明细表" of the contract `code`.
QList<ReportDataset> contract(const QSqlDatabase &db, const QString &code);
// The datasets of a document of either kind (by its QuoFlag). Throws DbError
// with a clear message when there is no such document.
QList<ReportDataset> document(const QSqlDatabase &db, const QString &code);
// "企业资料": every DicComp row.
ReportDataset company(const QSqlDatabase &db);
// "操作员资料": the operator's DicOperator row (by name, else by code).
ReportDataset operatorData(const QSqlDatabase &db, const QString &nameOrCode);
// The two datasets every template gets, for the logged-in operator.
QList<ReportDataset> common(const QSqlDatabase &db);

// The datasets a list or search screen hands to its print menu, for the
// PrintIDs that print a whole list: the goods list (0, "商品明细表"), the
// client and supplier lists (3 "客户明细表", 4 "供应商明细表") and the
// quotation and contract searches without criteria (7 "报价查询结果",
// 19 "合同查询结果"), standing on the row of `code` (goods, client or
// document code). `handled` is false for other PrintIDs. Throws DbError when
// no row has that code. On the shared connection, as the screens read.
QList<ReportDataset> listPrint(int printId, const QString &code, bool *handled);

// The rights the screen that prints `code` with print menu `printId` asks:
// the right that opens the screen and that of its print command (a register's
// edit or search screen, else the editor or search of the document's kind).
QStringList printRights(int printId, const QString &code);

// The same on the shared connection.
QList<ReportDataset> quotation(const QString &code);
QList<ReportDataset> contract(const QString &code);
QList<ReportDataset> document(const QString &code);
QList<ReportDataset> common();
ReportDataset operatorData(const QString &nameOrCode);
ReportDataset company();
}
