/*
 * Reads every postal area into a record set in PaID order and writes its edits back keyed by PaID.
 */
#include "PostalAreas.h"
#include "RecordSet.h"

void PostalAreas::open(RecordSet *rs)
{
    rs->setQuery(QStringLiteral("select * from TPostalArea order by PaID"));
    rs->open();
    rs->fetchAll();
}

int PostalAreas::apply(RecordSet *rs)
{
    return rs->applyUpdates(QStringLiteral("TPostalArea"), {QStringLiteral("PaID")});
}
