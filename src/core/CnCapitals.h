#pragma once
// Amounts and dates in Chinese capital numerals, as cheques and contracts
// print them.

#include <QDate>
#include <QString>

// The amount as written in decimal, rounded to fen halves to even; a value
// that is not a finite number gives an empty text.
QString FloatToCnMoney(double amount);
QString DateToCnYear(const QDate &date);
QString DateToCnMonth(const QDate &date);
QString DateToCnDate(const QDate &date);
