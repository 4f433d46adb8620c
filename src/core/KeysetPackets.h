#pragma once
// A list read packet by packet in the order of one unique key: each packet is
// a statement of its own ("… and key > last order by key limit n"), so the
// first rows come at once however many match, no cursor stays open while the
// user scrolls, and other statements may run on the connection between
// packets (PostgreSQL drops a streamed result's unread rows when they do).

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
};

namespace KeysetPackets {
// The statement of the packet after key `after` (invalid: the first packet).
void statement(const KeysetQuery &q, const QVariant &after, int packet, QString *sql, QVariantList *binds);
// Opens `rs` on the first packet; the next ones follow as they are asked for.
void open(RecordSet *rs, const KeysetQuery &q, int packet = 60);
}
