#pragma once
// The declared kind of a column as the schema scripts write it (%TEXT%,
// %DATE%, ...). SQLite keeps dates and booleans in TEXT and INTEGER columns,
// so what a column is meant to hold is read from the scripts, the same on
// both engines.

#include <QString>

namespace SchemaColumns {
enum class Kind { Unknown, Id, Text, Int, Real, Bool, Date, DateTime, Blob };
// Case-insensitive names; Unknown for a column no script declares.
Kind kind(const QString &table, const QString &column);
// True for a column some table declares as a switch (boolean). Column names
// carry their table's prefix and no name is declared with two kinds, so grids
// over any record set can tell switches by the name alone.
bool isSwitch(const QString &column);
// The most characters a column holds: 255 for a text column (the size of a
// text field of the database the program grew on), 0 for a memo or any
// other column that sets no bound of its own.
constexpr int TextLength = 255;
int maxLength(const QString &table, const QString &column);
}
