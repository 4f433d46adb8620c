/*
 * Builds the "contains" search conditions for TGoods and TClient and checks their indexes. A fixed
 * list gives each table's key, its SQLite full-text table and the columns that table covers; find
 * and covers decide whether a search can use it. anyContains always emits one escaped like per
 * column. On SQLite, when the columns are covered and the text is long enough, it puts a full-text
 * rowid filter in front that only narrows the rows. present checks that every index exists on the
 * current engine, and disagreements counts rows where a SQLite full-text table differs from its
 * table.
 */
#include "ContainsIndex.h"
#include "Database.h"

namespace {

struct Indexed {
    QString table;
    QString key;
    QString textTable;
    QStringList columns;
};

const QList<Indexed> &indexed()
{
    // Built once on first use; find returns pointers into this list, which stay valid for the
    // program's life.
    static const QList<Indexed> all{
        {QStringLiteral("TGoods"), QStringLiteral("GoodsID"), QStringLiteral("TGoodsText"),
         {QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"), QStringLiteral("GoodsSpec"), QStringLiteral("GoodsModel"),
          QStringLiteral("GoodsSupplier"), QStringLiteral("GoodsProduct")}},
        {QStringLiteral("TClient"), QStringLiteral("ClientID"), QStringLiteral("TClientText"),
         {QStringLiteral("ClientName"), QStringLiteral("ClientLegal"), QStringLiteral("ClientContact")}},
    };
    return all;
}

const Indexed *find(const QString &table)
{
    // Table names match regardless of case, so "tgoods" finds TGoods.
    for (const Indexed &i : indexed())
        if (i.table.compare(table, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

bool covers(const Indexed &i, const QStringList &columns)
{
    for (const QString &c : columns)
        if (!i.columns.contains(c, Qt::CaseInsensitive))
            return false;
    // An empty column list is never covered, so it never gets a full-text filter.
    return !columns.isEmpty();
}

// The full-text query of a phrase inside the given columns: the phrase's
// trigrams in a row, so a substring; a double quote is doubled.
QString phrase(const Indexed &i, const QStringList &columns, const QString &text)
{
    // Each requested column is written with the index's own spelling, inside the column filter of
    // the match query.
    QStringList named;
    for (const QString &c : columns)
        for (const QString &own : i.columns)
            if (own.compare(c, Qt::CaseInsensitive) == 0)
                named << own;
    QString quoted = text;
    // Example: columns ["goodsname"] and the text ab"c give {GoodsName} : "ab""c".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QStringLiteral("{%1} : \"%2\"").arg(named.join(QLatin1Char(' ')), quoted);
}

} // namespace

QString ContainsIndex::textTable(const QString &table, const QStringList &columns)
{
    const Indexed *i = find(table);
    return i && covers(*i, columns) ? i->textTable : QString();
}

QString ContainsIndex::anyContains(const QString &table, const QStringList &columns, const QString &text, QVariantList *binds)
{
    // The caller adds no condition, so every row matches.
    if (text.isEmpty() || columns.isEmpty())
        return QString();
    const QString name = Db::ident(table);
    QString narrowed;
    const Indexed *i = find(table);
    // Characters, not UTF-16 units: the trigrams are of code points.
    if (Db::sharedKind() == DbKindSQLite && i && covers(*i, columns) && text.toUcs4().size() >= MinimumLength) {
        // The full-text table's rowid equals the table's key. Its bind goes in before the like
        // binds because its placeholder comes first in the text.
        narrowed = QStringLiteral("%1.%2 in (select rowid from %3 where %3 match ?) and ").arg(name, i->key, i->textTable);
        *binds << phrase(*i, columns, text);
    }
    const QString like = QLatin1Char('%') + Db::likeEscape(text) + QLatin1Char('%');
    QStringList parts;
    for (const QString &c : columns) {
        parts << Db::matchSql(name + QLatin1Char('.') + Db::ident(c));
        *binds << like;
    }
    // The result has the shape "(filter and (a like ? or b like ?))", or just "((a like ? or b
    // like ?))" without the filter.
    return QStringLiteral("(%1(%2))").arg(narrowed, parts.join(QStringLiteral(" or ")));
}

int ContainsIndex::disagreements(const QString &table)
{
    const Indexed *i = find(table);
    // Unknown tables and PostgreSQL always give 0.
    if (!i || Db::sharedKind() != DbKindSQLite)
        return 0;
    // Compared column by column, nulls as equals: rows the index lacks or
    // holds differently, and rows it holds that the table does not.
    QStringList same;
    for (const QString &c : i->columns)
        same << QStringLiteral("t.%1 is x.%1").arg(c);
    // Rows are compared column by column with "is", so two nulls count as equal. Example: two
    // table rows absent or different in the index, plus one index row with no table row, gives 3.
    const QString sql = QStringLiteral("select (select count(*) from %1 t where not exists (select 1 from %2 x where x.rowid = t.%3 and %4))"
                                       " + (select count(*) from %2 x where not exists (select 1 from %1 t where t.%3 = x.rowid))")
                            .arg(i->table, i->textTable, i->key, same.join(QStringLiteral(" and ")));
    return Db::scalar(sql).toInt();
}

bool ContainsIndex::present()
{
    // On SQLite, the answer is true only when every full-text table appears in sqlite_master.
    if (Db::sharedKind() == DbKindSQLite) {
        for (const Indexed &i : indexed())
            if (!Db::scalar(QStringLiteral("select 1 from sqlite_master where type = 'table' and name = ?"), {i.textTable}).isValid())
                return false;
        return true;
    }
    int wanted = 0;
    QVariantList names;
    QStringList marks;
    for (const Indexed &i : indexed())
        for (const QString &c : i.columns) {
            // PostgreSQL wants one index per covered column, named in lower case, such as
            // ix_tgoods_goodsname_trgm: nine in all.
            names << QStringLiteral("ix_%1_%2_trgm").arg(i.table, c).toLower();
            marks << QStringLiteral("?");
            ++wanted;
        }
    // Only the current schema counts; a missing index makes the count fall short of wanted.
    return Db::scalar(QStringLiteral("select count(*) from pg_indexes where schemaname = current_schema() and indexname in (%1)").arg(marks.join(QLatin1Char(','))),
                      names)
               .toInt()
        == wanted;
}
