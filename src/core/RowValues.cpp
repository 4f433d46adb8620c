#include "RowValues.h"
#include "Database.h"

QVariant RowValue(const QVariantMap &row, const QString &column)
{
    return Db::value(row, column);
}

QDate VariantToDate(const QVariant &v)
{
    return Db::toDate(v);
}

QDateTime VariantToDateTime(const QVariant &v)
{
    return Db::toDateTime(v);
}
