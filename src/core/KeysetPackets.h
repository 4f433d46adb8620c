#pragma once
// A list read packet by packet in the order of one unique key: each packet is
// a statement of its own ("… and key > last order by key limit n"), so the
// first rows come at once however many match, no cursor stays open while the
// user scrolls, and other statements may run on the connection between
// packets (PostgreSQL drops a streamed result's unread rows when they do).
// A list ordered by something that is not unique (a date, a code) orders by
// it first and by the key after it; the next packet continues after the last
// row's values of all of them.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class RecordSet;

struct KeysetQuery {
    QString select;           // "select … from … [joins]", without where or order
    QStringList where;        // conditions joined by "and"
    QVariantList binds;       // the values of select and where, in order
    QString keyExpr;          // "TGoods.GoodsID": unique, indexed
    QString keyField;         // the key's name in the result row ("GoodsID")
    bool descending = false;
    // The key may be empty (a document without lines joined to its lines);
    // the leading terms then tell such rows apart.
    bool keyNullable = false;
    // Order before the key ("b.SpDate desc"); each may repeat and be empty:
    // empty values sort where the engine puts them (SQLite first, PostgreSQL
    // last, going up), as a plain "order by" does.
    struct Term {
        QString expr;         // "b.SpDate"
        QString field;        // its name in the result row
        bool descending = false;
    };
    QList<Term> leading;

    // The select and conditions of a search statement written as
    // "select … where 1=1 [and …] order by …" (its order is given anew).
    static KeysetQuery fromSearch(const QString &sql, const QVariantList &binds);
};

namespace KeysetPackets {
// The statement of the packet after the row whose order values are `after`
// (the leading terms' values, then the key's; empty: the first packet).
void statement(const KeysetQuery &q, const QVariantList &after, int packet, QString *sql, QVariantList *binds);
// Opens `rs` on the first packet; the next ones follow as they are asked for.
void open(RecordSet *rs, const KeysetQuery &q, int packet = 60);
}
