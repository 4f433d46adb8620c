#pragma once
// The back-office SQL manager's database side: the tables the grid
// definitions know, their field names, the library of example statements
// (TStatement) and running a typed statement. Typed statements are the
// administrator's own code and run exactly as written, behind the manager's
// right.

#include <QString>
#include <QStringList>

class RecordSet;

namespace SqlConsole {
// Every grid definition (DicGrid), by GridID: the table list.
void openTables(RecordSet *rs);
// The column names of `table`, in order. Throws DbError when the name is not
// a plain table name or no such table can be read.
QStringList fieldNames(const QString &table);

// The statement library.
void openStatements(RecordSet *rs);
// Writes the pending library rows; returns the number of rows that failed.
int applyStatements(RecordSet *rs);

struct RunOutcome {
    bool rows = false;      // the statement gave a result, now in the record set
    int affected = -1;      // rows a change touched (-1 when the engine does not say)
    QString error;          // the database's own text when it failed
};
// Runs `sql` as typed into `result` (left open when it gives rows, closed otherwise).
RunOutcome run(RecordSet *result, const QString &sql);
}
