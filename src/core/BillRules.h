#pragma once
// The numbering rules (DicBill) as the bill settings edit them, and the
// sample of the next number a rule would give, made by the numbering's own
// code so that what the settings show is what a document will get.

#include "Numbering.h"

#include <QDate>
#include <QString>

class RecordSet;

namespace BillRules {
// Every rule, by BillID, as editable rows.
void open(RecordSet *rs);
// Writes the pending rows; returns the number of rows that failed (they keep
// their changes, the reasons are in rs->lastErrors()).
int apply(RecordSet *rs);
// The rule held by the current row of `rs` (with the edits not yet saved).
ThlRecNo ruleOfRow(const RecordSet *rs, int row);
// The number the rule would give next for a document dated `date`, counted
// as numbering by rule number does (numbers containing the second prefix).
// Throws DbError when the table or column is not usable.
QString sampleNumber(ThlRecNo rule, const QDate &date);
}
