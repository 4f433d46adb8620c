#pragma once
// Amounts and dates in Chinese capital numerals, as cheques and contracts
// print them.

#include <QDate>
#include <QString>

QString FloatToCnMoney(double amount);
QString DateToCnYear(const QDate &date);
QString DateToCnMonth(const QDate &date);
QString DateToCnDate(const QDate &date);
