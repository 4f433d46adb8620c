/*
 * Thin wrappers over the Db row and date helpers, plus two number conversions: one for what record
 * windows write and one for what statements bind.
 */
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
        // Example: " 12.5 " gives 12.5. "abc", blank text and a null all fail the parse and give
        // 0.0.
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    // A null column value is written as an empty string rather than a null.
    return v.isNull() ? QString(QLatin1String("")) : v.toString();
}

QVariant NumberToStore(const QVariant &v, const QString &column, const QVariant &whenEmpty)
{
    // Both a null and an invalid variant count as no value.
    if (v.isNull() || !v.isValid())
        return whenEmpty;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return whenEmpty;
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok)
            throw DbError(QStringLiteral("“%1”不是有效的数字（%2）。").arg(t, column));
        return d;
    }
    return v.toDouble();
}
