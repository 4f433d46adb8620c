#pragma once
// Reading values out of rows without touching the database: a row map's
// column by name (any letter case), and dates stored as ISO text or as dates.

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <QVariantMap>

QVariant RowValue(const QVariantMap &row, const QString &column);
QDate VariantToDate(const QVariant &v);
QDateTime VariantToDateTime(const QVariant &v);

// What a record window writes for a column of `row`: a number (0 when empty
// or not a number) or a text ("" when empty), never a null.
QVariant WrittenValue(const QVariantMap &row, const QString &column, bool number);

// A number as a statement binds it: `whenEmpty` for no value or blank text,
// typed text read as a number; text that is not one throws DbError naming
// the column ("“abc”不是有效的数字（QuosPrice）。").
QVariant NumberToStore(const QVariant &v, const QString &column, const QVariant &whenEmpty);
