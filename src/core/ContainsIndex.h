#pragma once
// The searches that find a typed text inside a column: one condition in the
// one matching rule (Db::matchSql), served by the tables' trigram indexes.
//
// On PostgreSQL the trigram GIN indexes serve ilike by themselves. On SQLite
// a text of three characters or more is first looked up in the table's
// trigram full-text table; that only narrows the rows (it also folds the case
// of letters beyond ASCII), like still decides, so the rows found are exactly
// those of the plain comparison. A shorter text has no trigram: it is matched
// by reading rows in key order, and a keyset packet stops at its end.

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace ContainsIndex {

// Characters a text needs before an index can serve it.
constexpr int MinimumLength = 3;

// The full-text table of `table` on SQLite ("TGoodsText"), or empty when no
// index covers every one of `columns`.
QString textTable(const QString &table, const QStringList &columns);

// "(T.a like ? or T.b like ? …)": rows whose `columns` of `table` contain
// `text` literally (%, _ and \ are characters like any other); the values go
// to `binds`. Empty for an empty text (every row). `table` is the name the
// statement reads the table under.
QString anyContains(const QString &table, const QStringList &columns, const QString &text, QVariantList *binds);

// Every index of the contains-searches is there: the full-text tables on
// SQLite, the trigram indexes on PostgreSQL (missing where the server's
// trigram extension could not be created; the searches then read the rows).
bool present();

// The rows of `table` whose indexed text disagrees with the table (missing,
// left over or different), 0 when the index is exact; always 0 where the
// engine's own index is kept by the server.
int disagreements(const QString &table);

}
