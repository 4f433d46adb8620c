#pragma once
// The choice lists (DicOther): rows told apart by OtherType, in OtherID order.
// The list window edits one type; drop-downs read the names (Lookups.h).

#include <QString>

class RecordSet;

namespace DicOthers {
// Opens `rs` on every row of one list, in stored order.
void open(RecordSet *rs, const QString &otherType);
// Writes the pending rows; returns the number of rows that failed.
int apply(RecordSet *rs);
}
