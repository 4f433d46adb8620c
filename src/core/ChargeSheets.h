#pragma once
// Additional-charge sheets (TPlusCharge): the eleven-row costing sheet of a
// quotation line item, at most one per line item; the rate sets that fill
// its rates and switches (DicCalc); the one settings row with the rows'
// names, shown source texts and formulas (DicFjCaption).
//
// Row (1) is the line item's component total (QuosCost), computed by the
// configured expression Y01QP005; rows (2) ... (11) are PP2Money ...
// PP11Money, each computed in order by its formula FjGS02 ... FjGS11 when
// its switch IsCalc2 ... IsCalc11 is on, so that a row sees the amounts
// written before it; a row whose switch is off keeps its typed amount.
//
// The formulas are administrators' SQL and run as written, except that the
// names pc1 ... pc11 stand for the amounts of rows (1) ... (11) and become
// their columns before the statement is sent (pp2 ... pp11 are the rate
// columns PP2 ... PP11 themselves). A recalculation is one transaction: a
// formula that fails leaves every sheet as it was before, and the error
// names the row.

#include "Database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class RecordSet;

namespace ChargeSheets {
constexpr int Rows = 11;

// Columns of row `row` (1 ... 11): its amount (QuosCost, PP2Money ...),
// rate (PP2 ...; none for row 1) and switch (IsCalc2 ...; none for row 1).
QString amountColumn(int row);
QString rateColumn(int row);
QString switchColumn(int row);
// The columns a sheet's editor writes: amounts, rates, switches, the casing
// text and the remarks.
const QStringList &editableColumns();
// The settings row's columns: names FjXM01..11, formulas FjGS01..11,
// source texts FjLY01..11.
QString nameColumn(int row);
QString formulaColumn(int row);
QString sourceColumn(int row);

// A formula as the database runs it: the names pc1 ... pc11 (any letter
// case, outside quoted texts) become the amount columns.
QString resolveFormula(const QString &formula);

// The sheet of line item `itemId` (every row; none for a null id).
void open(RecordSet *rs, const QVariant &itemId);
int count(const QVariant &itemId);
// "新建": gives line item `itemId` a sheet when it has none (amounts 0, the
// line item's document number), then sets its rates and switches from the
// default rate set (none: empty rates, switches off), in one transaction.
// False (and nothing written) when the line item is not stored.
bool createOrReset(const QVariant &itemId, const QSqlDatabase &db = Db::shared());
// The editable values of the record set's current row, by column.
QVariantMap valuesOf(const RecordSet *rs);
// Writes the editable values of sheet `pcId`.
void store(const QVariant &pcId, const QVariantMap &values, const QSqlDatabase &db = Db::shared());
void remove(const QVariant &pcId);
// "汇算": stores `values` into sheet `pcId`, puts the component total of its
// line item (by `componentExpression`) into row (1) and computes rows (2)
// ... (11) by the stored formulas, as one transaction. Throws DbError naming
// the failing row; nothing is then written.
void recalc(const QVariant &pcId, const QVariantMap &values, const QString &componentExpression,
            const QSqlDatabase &db = Db::shared());
// The same for every sheet of document `code`, as one transaction.
void recalcDocument(const QString &code, const QString &componentExpression, const QSqlDatabase &db = Db::shared());

// Sheets of document `code` in line-item order, each with its line item's
// position and names and the settings row's names and source texts: the
// report dataset "项目参数".
QList<QVariantMap> reportRows(const QSqlDatabase &db, const QString &code);

// The settings row (the first one); empty when there is none.
QVariantMap captions();
// The settings row in `rs` (a new row when the table has none).
void openCaptions(RecordSet *rs);
// Writes it; throws DbError with the driver's reason on failure.
void applyCaptions(RecordSet *rs);
// The delivered names, formulas and source texts ("默认").
QVariantMap defaultCaptions();

// Rate sets in display order (CID).
void openRateSets(RecordSet *rs);
// Writes the pending rate sets; throws DbError with the first failing
// row's reason (the failing rows keep their changes).
void applyRateSets(RecordSet *rs);
// The first rate set marked default; empty when there is none.
QVariantMap defaultRateSet(const QSqlDatabase &db = Db::shared());
}
