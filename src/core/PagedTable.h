#pragma once
// A master-data table read one page at a time in key order: the client,
// supplier and goods lists. Every statement carries the list's kind and, when
// a category is chosen, its subtree condition; rows come joined with the
// names of their category group. Page boundaries are looked up by row
// number through the key index, so the last page costs what the first does.

#include <QString>
#include <QStringList>
#include <QVariant>

class RecordSet;

struct PagedSource {
    QString table;            // "TClient"
    QString key;              // "ClientID": list order and page boundaries
    QString kindColumn;       // "ClientFlag"; empty when the table holds one kind
    QString kind;             // "客户"
    QString typeGroup;        // DicType group joined for TypeName ("客户")
    QString typeColumn;       // "ClientType": category code of the row
    QStringList searchColumns;   // a search finds rows where any of them contains the text
    QStringList columns;      // table columns the lists read; empty: all of them
};

namespace PagedTable {
// Rows of the kind, within the subtree of `typeCode` when it is not empty.
qint64 count(const PagedSource &source, const QString &typeCode);
// Key of row number `row` (1-based, key order); invalid when there is none.
// With `total` (the count of the rows, when the caller has it) a row in the
// second half is counted from the last one backwards through the key index,
// so that the last page costs what the first does.
QVariant keyAt(const PagedSource &source, const QString &typeCode, qint64 row, qint64 total = -1);
// Opens `rs` on `rows` rows starting at row number `first` (all the rest when
// `rows` <= 0), reading them in one packet; `total` as for keyAt().
void openRows(RecordSet *rs, const PagedSource &source, const QString &typeCode, qint64 first, int rows, qint64 total = -1);
// Opens `rs` on every row of the kind whose search columns contain `text`
// (any category); the rows are read `packet` at a time as they are asked for.
void openSearch(RecordSet *rs, const PagedSource &source, const QString &text, int packet);
}

// Patterns for LIKE that match the user's text literally: "%", "_" and "\"
// typed by the user stand for themselves (used with LikeEscape).
QString LikeContains(const QString &text);
QString LikePrefix(const QString &text);
// The escape clause that goes with those patterns.
QString LikeEscape();
