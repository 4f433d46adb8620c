/*
 * Loads the casing catalogue with each casing's category name, joined from the DicType rows of
 * group 壳体. It writes edits back to TKeTi by KtID and raises the first failing row's reason as a
 * DbError.
 */
#include "Casings.h"
#include "DbError.h"
#include "RecordSet.h"

void Casings::open(RecordSet *rs)
{
    rs->setQuery(QStringLiteral("select TKeTi.*, b.TypeName from TKeTi"
                                " left join (select TypeCode, TypeName from DicType where TypeGroup=?) b on TKeTi.KtType=b.TypeCode"
                                " order by TKeTi.KtID"),
                 {QStringLiteral("壳体")});
    rs->open();
}

void Casings::apply(RecordSet *rs)
{
    if (rs->applyUpdates(QStringLiteral("TKeTi"), {QStringLiteral("KtID")}) > 0)
        throw DbError(rs->lastErrors().first().message);
}
