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

QVariant WrittenValue(const QVariantMap &row, const QString &column, bool number)
{
    const QVariant v = Db::value(row, column);
    if (number) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    return v.isNull() ? QString(QLatin1String("")) : v.toString();
}
