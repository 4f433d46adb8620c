/*
 * Opens one choice list by OtherType, reading all rows at once, and writes its edits back keyed by
 * OtherID.
 */
#include "DicOthers.h"
#include "RecordSet.h"

void DicOthers::open(RecordSet *rs, const QString &otherType)
{
    rs->setQuery(QStringLiteral("select * from DicOther where OtherType = ? order by OtherID"), {otherType});
    rs->open();
    rs->fetchAll();
}

int DicOthers::apply(RecordSet *rs)
{
    return rs->applyUpdates(QStringLiteral("DicOther"), {QStringLiteral("OtherID")});
}
