#pragma once
// The four functions templates may call to write amounts and dates in Chinese
// capitals (category "万拓函数").

#include <QString>
#include <QVariant>

class Report;

// Declares FloatToCnMoney, DateToCnYear, DateToCnMonth and DateToCnDate to the
// report and sets ReportUserFunction as its callback.
void RegisterReportFunctions(Report &report);
// The engine's callback: the name is compared upper-cased with the four names;
// a name that matches none leaves the value unset (invalid QVariant).
QVariant ReportUserFunction(const QString &name, const QVariantList &args);
