/*
 * Gives report templates four functions that write amounts and dates in Chinese capitals.
 * RegisterReportFunctions declares the four signatures to a Report and then installs
 * ReportUserFunction as its single callback. The engine later calls that callback with the name
 * and arguments from the expression. The callback picks the conversion by name and turns each
 * argument into a number or a QDate first.
 */
#include "ReportFunctions.h"
#include "ReportEngine.h"
#include "core/CnCapitals.h"

#include <QDateTime>

namespace {

// Accepts a QDate, a QDateTime or text. Anything that yields no date gives an invalid QDate, which
// is handed on to the conversion as it is.
QDate toDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toLocalTime().date();
    const QString s = v.toString().trimmed();
    // Only the first ten characters are read, so "yyyy-MM-dd hh:mm" with a space instead of ISO's
    // "T" still gives its date.
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDateTime::fromString(s, Qt::ISODate).date();
    return d;
}

} // namespace

void RegisterReportFunctions(Report &report)
{
    const QString category = QStringLiteral("万拓函数");
    report.declareFunction(QStringLiteral("function FloatToCnMoney(AFloat: Double): string"), category, QStringLiteral("人民币大写金额转换函数"));
    report.declareFunction(QStringLiteral("function DateToCnYear(ADate: TDateTime): string"), category, QStringLiteral("中国大写年份转换函数"));
    report.declareFunction(QStringLiteral("function DateToCnMonth(ADate: TDateTime): string"), category, QStringLiteral("中国大写月份转换函数"));
    report.declareFunction(QStringLiteral("function DateToCnDate(ADate: TDateTime): string"), category, QStringLiteral("中国大写日数转换函数"));
    report.setUserFunction(ReportUserFunction);
}

QVariant ReportUserFunction(const QString &name, const QVariantList &args)
{
    // Upper-casing both sides lets templates call the names in any letter case.
    const QString upper = name.toUpper();
    // A call with no arguments passes an invalid QVariant on, which ends as 0.0 for the amount or
    // an invalid date.
    const QVariant arg = args.isEmpty() ? QVariant() : args.first();
    if (upper == QLatin1String("FLOATTOCNMONEY")) {
        bool ok = false;
        const double v = arg.toDouble(&ok);
        // Text that is not a number is written as a zero amount rather than failing the
        // expression.
        return FloatToCnMoney(ok ? v : 0.0);
    }
    if (upper == QLatin1String("DATETOCNYEAR"))
        return DateToCnYear(toDate(arg));
    if (upper == QLatin1String("DATETOCNMONTH"))
        return DateToCnMonth(toDate(arg));
    if (upper == QLatin1String("DATETOCNDATE"))
        return DateToCnDate(toDate(arg));
    return QVariant();
}
