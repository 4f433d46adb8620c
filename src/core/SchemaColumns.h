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
}
