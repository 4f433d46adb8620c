#pragma once
// Data initialisation: the clearing actions stored in DicClearData, each a
// caption and a statement written by the maker (administrators' code, run as
// written behind the right of the window).

#include <QList>
#include <QString>

struct ClearAction {
    int id = 0;            // CdID
    QString caption;       // CdAction
    QString statement;     // CdSQL
    bool ticked = false;   // CdF_Flag: ticked when the window opens
};

namespace ClearData {
// Every action in stored order (by CdID).
QList<ClearAction> actions();
// Runs the statements of the actions with these ids, in stored order, in
// one transaction: all of them take effect or none. Throws DbError naming
// the failing action; returns the actions run, in order.
QList<ClearAction> run(const QList<int> &ids);
}
