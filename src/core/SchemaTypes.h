#pragma once
// What the schema scripts declare about columns, for code that shows values
// without knowing their table (grids over any record set).

#include <QString>

namespace SchemaTypes {
// True for a column declared as a switch (boolean). SQLite stores switches
// as 0/1 integers, so the value alone does not tell; the declaration does.
bool isSwitch(const QString &column);
}
