#pragma once
// 工作台: the firm's state at a glance, for one operator. Every figure is
// an aggregate computed by the database (counts and sums grouped by month,
// age or client, over indexed columns); nothing here reads the rows of
// documents to add them up. The start page and `vantorctl summary` show the
// same figures.
//
// Each part is shown only to an operator who may open the screen it comes
// from, and only over the documents that screen's search would show him:
//   合同预警      the warning screen: unfinished warnings of the contracts in
//                the contract search's scope, and every global warning;
//   应收款        the contract editor (its 收付记录 are the receipts), over
//                the contracts in the contract search's scope;
//   报价 / 合同    the quotation and contract searches, each in its scope;
//                a quotation counts as converted when a contract in the
//                contract scope was copied from it (QuoFromACode);
//   收支登记      the income and expense register, over its search's scope
//                (all, or the operator's department);
//   常报商品      the quotation search's scope.
// A document's amount is the total of its line items (ItemID = 0), as it
// prints, which the database keeps on its header (TQuo.QuoItemsMoney, by
// triggers). Amounts of documents in different currencies are added as
// stored.

#include "ContractRecords.h"
#include "Database.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>

struct WorkbenchAccess {
    QString operatorName;
    QString department;
    bool warnings = false;
    bool receivables = false;
    bool quotations = false;
    bool contracts = false;
    bool finance = false;
    bool goods = false;
    DocumentScope quotationScope = DocumentScope::Own;
    DocumentScope contractScope = DocumentScope::Own;
    bool financeAll = false;          // else the register's department column
};

struct WorkbenchWarning {
    QString number;                   // PwACode
    QString contract;                 // QuoACode
    QString title;                    // PwTitle
    QString contractTitle;
    QString client;
    QDate begin, end;
    bool overdue = false;
};

struct WorkbenchClient {
    QString code, name;
    int contracts = 0;                // contracts with something open
    double open = 0;
};

struct WorkbenchMonth {
    QDate month;                      // its first day
    int quotations = 0;
    double quotationAmount = 0;
    int converted = 0;                // of this month's quotations
    int contracts = 0;
    double contractAmount = 0;
    double income = 0, expense = 0, balance = 0;
};

struct WorkbenchGoods {
    QString code, name, spec, units;
    int quotations = 0;               // quotations listing it
    double quantity = 0, amount = 0;
};

struct WorkbenchFigures {
    QDate today;
    WorkbenchAccess access;

    int overdueWarnings = 0;          // unfinished, end date before today
    int dueWarnings = 0;              // unfinished, ending today or within 7 days
    QList<WorkbenchWarning> warningRows;   // the first of both, soonest end first

    int contractCount = 0;
    double contractAmount = 0, received = 0;
    int openContracts = 0;
    double open = 0;                  // what is open, contract by contract (none below zero)
    static constexpr int AgeBands = 4;    // 0–30, 31–60, 61–90, over 90 days
    double ageAmount[AgeBands] = {0, 0, 0, 0};
    int ageContracts[AgeBands] = {0, 0, 0, 0};
    QList<WorkbenchClient> topClients;

    QList<WorkbenchMonth> months;     // twelve, the oldest first
    // Twelve-month totals of the series above.
    int quotationTotal = 0, convertedTotal = 0, contractTotal = 0;
    double quotationAmountTotal = 0, contractAmountTotal = 0;
    double incomeTotal = 0, expenseTotal = 0, balanceTotal = 0;

    QList<WorkbenchGoods> topGoods;
};

class RecordSet;

namespace Workbench {
// One statement with its values.
struct Statement {
    QString sql;
    QVariantList binds;
};

constexpr int WarningRows = 10;
constexpr int DueDays = 7;
constexpr int TopClients = 10;
constexpr int TopGoods = 10;
constexpr int GoodsDays = 90;
constexpr int Months = 12;

// SysConfig: whether the start page opens after login; the kinds of
// payment records (one a line) that are money paid out, not received.
extern const char *const OpenAfterLoginOption;
extern const char *const PaidOutTypesOption;

// What an operator sees, by the rights `holds` answers (true: held).
WorkbenchAccess accessFor(const QString &operatorName, const QString &department, const std::function<bool(const QString &)> &holds);
// The logged-in operator's (silent rights checks).
WorkbenchAccess sessionAccess();
// Operator `name` of the shared connection's database; throws DbError when
// there is no such enabled operator.
WorkbenchAccess operatorAccess(const QString &name);
// Every part over every document (scripts run without an operator).
WorkbenchAccess wholeFirm();

// The age band of a contract dated `date` on `today` (0..3); an undated
// contract counts as the oldest.
int ageBand(const QDate &date, const QDate &today);
// The first days of the twelve months ending with today's, oldest first.
QList<QDate> monthsEnding(const QDate &today);

// The tables of the start page, as the page lists them (and exports them);
// compute() reads the same statements.
//   warningCounts  one row: Overdue, Due
//   warningRows    PwACode, QuoACode, PwTitle, QuoTitle, ClientName, PwBDate,
//                  PwEDate, PwStateText ("已逾期" / "将到期"), soonest end first
//   ageing         four rows, one per age band: Band, BandText, Contracts,
//                  Amount, Received, OpenContracts, OpenAmount
//   topClients     ClientCode, ClientName, OpenContracts, OpenAmount
//   months         twelve rows, the oldest first: Month ("yyyy-mm"),
//                  Quotations, QuotationAmount, Converted, Conversion (per
//                  cent), Contracts, ContractAmount, Income, Expense, Balance;
//                  a part the operator may not see stays 0
//   topGoods       GoodsCode, GoodsName, GoodsSpec, GoodsUnits, Quotations,
//                  Quantity, Amount
Statement warningCounts(const WorkbenchAccess &access, const QDate &today);
Statement warningRows(const WorkbenchAccess &access, const QDate &today);
Statement ageing(const WorkbenchAccess &access, const QDate &today, const QSqlDatabase &db = Db::shared());
Statement topClients(const WorkbenchAccess &access, const QDate &today, const QSqlDatabase &db = Db::shared());
Statement months(const WorkbenchAccess &access, const QDate &today, const QSqlDatabase &db = Db::shared());
Statement topGoods(const WorkbenchAccess &access, const QDate &today);
// Opens `rs` on one of them, every row read.
void open(RecordSet *rs, const Statement &statement);
// The contract dates of age band `band` on `today` (an open end invalid).
QPair<QDate, QDate> bandDates(int band, const QDate &today);
QString bandText(int band);

// Computes every figure `access` allows; the others stay empty.
WorkbenchFigures compute(const WorkbenchAccess &access, const QDate &today, const QSqlDatabase &db = Db::shared());
// The figures as `vantorctl summary` prints them.
QJsonObject toJson(const WorkbenchFigures &figures);
}
