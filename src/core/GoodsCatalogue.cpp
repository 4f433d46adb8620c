/*
 * Reads and writes goods rows in TGoods. Single rows are keyed by GoodsCode and the paged list by
 * GoodsID. The fixed column list from makeColumns drives read's select, insert's column list and
 * update's set list, so the three stay aligned. insert keeps trying candidate codes until one is
 * free, including when another save takes the code first, and writes the row and its pictures in
 * one transaction. update does the same under a version check through RecordVersion. remove
 * refuses any code that TQuos still references.
 */
#include "GoodsCatalogue.h"
#include "RecordVersion.h"
#include "Database.h"
#include "Numbering.h"
#include "RecordSet.h"
#include "RowValues.h"

namespace {
// The order here is the insert order that insert's binds follow: 25 named columns, 18 text, 9
// number and 7 file columns, 59 in all.
QStringList makeColumns()
{
    QStringList c;
    for (const char *n : {"GoodsCode", "GoodsName", "GoodsType", "GoodsSpec", "GoodsModel", "GoodsUnits", "GoodsBarcode", "GoodsSafety",
                          "DefaultDepot", "GoodsWeight", "GoodsPacking", "GoodsProperty", "GoodsQLPrice", "GoodsQDPrice", "GoodsQHPrice",
                          "GoodsInPrice", "GoodsOutPrice", "GoodsAvePrice", "GoodsUpLimit", "GoodsLowLimit", "GoodsTax", "GoodsClientCode",
                          "GoodsSupplier", "GoodsProduct", "GoodsMemo"})
        c << QLatin1String(n);
    // A field width of 2 with '0' fill makes i = 3 into GoodsText03.
    for (int i = 1; i <= 18; ++i)
        c << QStringLiteral("GoodsText%1").arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 1; i <= 9; ++i)
        c << QStringLiteral("GoodsNumber%1").arg(i, 2, 10, QLatin1Char('0'));
    for (const char *n : {"GImagePath01", "GImagePath02", "GFilePath01", "GFilePath02", "GFileName01", "GFileName02", "GRichView"})
        c << QLatin1String(n);
    return c;
}

QVariant bound(const QVariantMap &values, const QString &column)
{
    // Tells WrittenValue whether the column is one of the numeric columns that isNumberColumn
    // accepts.
    return WrittenValue(values, column, GoodsCatalogue::isNumberColumn(column));
}

QVariant blob(const QByteArray &bytes)
{
    // An empty array becomes a null QByteArray variant, so the column is written as NULL rather
    // than as an empty blob.
    return bytes.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(bytes);
}

// The code after `code`: its trailing serial plus one, as wide as before.
QString successor(const QString &code)
{
    int start = code.size();
    // Walks back over the trailing digits: for "A0099", start ends at 1.
    while (start > 0 && code.at(start - 1).isDigit())
        --start;
    const QString digits = code.mid(start);
    // A code with no trailing digits gets a serial: "AB" becomes "AB1".
    if (digits.isEmpty())
        return code + QLatin1Char('1');
    const QString next = QString::number(digits.toULongLong() + 1);
    // Zero-pads to the old width: "A0099" gives "A0100". A serial that outgrows its width widens
    // the code: "A99" gives "A100".
    return code.left(start) + QString(qMax(0, int(digits.size() - next.size())), QLatin1Char('0')) + next;
}

void writePictures(const QString &code, const GoodsPictures &p)
{
    // Both picture columns are always written together, so an empty picture clears its column.
    Db::exec(QStringLiteral("update TGoods set GImage01=?, GImage02=? where GoodsCode=?"), {blob(p.first), blob(p.second), code});
}
} // namespace

PagedSource GoodsCatalogue::source()
{
    PagedSource s;
    s.table = QStringLiteral("TGoods");
    s.key = QStringLiteral("GoodsID");
    s.typeGroup = QStringLiteral("商品");
    s.typeColumn = QStringLiteral("GoodsType");
    s.searchColumns = {QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"), QStringLiteral("GoodsSpec"), QStringLiteral("GoodsModel")};
    // The version travels with the row to the record window's save.
    s.columns = QStringList{QStringLiteral("GoodsID"), versionColumn()} + columns();
    return s;
}

const QStringList &GoodsCatalogue::columns()
{
    // Built once, on first use; the returned reference stays valid for the rest of the program.
    static const QStringList c = makeColumns();
    return c;
}

bool GoodsCatalogue::isNumberColumn(const QString &column)
{
    static const QStringList numbers{QStringLiteral("GoodsQLPrice"), QStringLiteral("GoodsQDPrice"), QStringLiteral("GoodsQHPrice"),
                                     QStringLiteral("GoodsInPrice"), QStringLiteral("GoodsOutPrice"), QStringLiteral("GoodsAvePrice"),
                                     QStringLiteral("GoodsUpLimit"), QStringLiteral("GoodsLowLimit"), QStringLiteral("GoodsTax")};
    // Every GoodsNumberNN column counts as numeric, plus the nine listed price, limit and tax
    // columns; names compare case-insensitively.
    return column.startsWith(QLatin1String("GoodsNumber"), Qt::CaseInsensitive) || numbers.contains(column, Qt::CaseInsensitive);
}

bool GoodsCatalogue::codeExists(const QString &code)
{
    return Db::scalar(QStringLiteral("select 1 from TGoods where GoodsCode = ?"), {code}).isValid();
}

QVariantMap GoodsCatalogue::read(const QString &code)
{
    // Selects the same columns as the paged list, so the row carries GoodsID and its version for a
    // later update. The pictures are not included.
    return Db::firstRow(QStringLiteral("select %1 from TGoods where GoodsCode = ?").arg(source().columns.join(QLatin1Char(','))), {code});
}

GoodsPictures GoodsCatalogue::pictures(const QString &code)
{
    const QVariantMap row = Db::firstRow(QStringLiteral("select GImage01, GImage02 from TGoods where GoodsCode = ?"), {code});
    return {Db::value(row, QStringLiteral("GImage01")).toByteArray(), Db::value(row, QStringLiteral("GImage02")).toByteArray()};
}

QString GoodsCatalogue::nextCode(const QString &typeCode)
{
    return NextGoodsCode(typeCode, QStringLiteral("TGoods"), QStringLiteral("GoodsCode"));
}

QString GoodsCatalogue::insert(const QVariantMap &values, bool autoCode, const QString &typeCode, const GoodsPictures *pictures,
                               QVariant *newId)
{
    QString code = Db::value(values, QStringLiteral("GoodsCode")).toString();
    // Postgres returns the new GoodsID through "returning"; other databases report it through
    // lastInsertId.
    const bool pg = Db::sharedKind() == DbKindPostgres;
    const QString sql = QStringLiteral("insert into TGoods (%1) values (%2)%3")
                            .arg(columns().join(QLatin1Char(',')), Db::placeholders(columns().size()),
                                 pg ? QStringLiteral(" returning GoodsID") : QString());
    // A generated code can be taken by another workstation between the
    // proposal and the save: the row then takes the next free one.
    for (int attempt = 0;; ++attempt) {
        // Every candidate code is checked here first. Without autoCode, a taken code returns an
        // empty string before anything is written.
        if (codeExists(code)) {
            if (!autoCode)
                return QString();
            // Gives up after 50 replacements.
            if (attempt >= 50)
                throw DbError(QStringLiteral("无法为商品分配新的编号，请稍后重试。"));
            // The rule follows the newest row; when that row's successor is
            // taken too (an older code saved late), the serial moves on here.
            QString proposed = nextCode(typeCode);
            // If the rule's proposal is also taken, the serial moves on from the larger of the two
            // codes. Example: "A005" is taken and the rule proposes "A004", which exists too. The
            // lengths match and "A005" > "A004", so the result is "A006". Strings compare
            // correctly only at equal length.
            if (codeExists(proposed))
                proposed = successor(code.size() == proposed.size() && code > proposed ? code : proposed);
            code = proposed;
            continue;
        }
        QVariantList binds;
        for (const QString &c : columns())
            binds << (c == QLatin1String("GoodsCode") ? QVariant(code) : bound(values, c));
        // If the code exists after a failure, the failure is taken as a concurrent save of that
        // code and the loop goes round again. Without autoCode, that next pass returns an empty
        // string.
        try {
            Transaction tx;
            QSqlQuery q = Db::exec(sql, binds);
            // The returned id must be read with next() before finish() releases the query.
            const QVariant id = pg ? (q.next() ? q.value(0) : QVariant()) : q.lastInsertId();
            q.finish();
            if (pictures)
                writePictures(code, *pictures);
            // Commits only after the pictures are written, so the row and its pictures are stored
            // together; newId is set only after the commit.
            tx.commit();
            if (newId)
                *newId = id;
            return code;
        } catch (const DbError &) {
            // Only a code taken meanwhile is answered here; other failures go on.
            if (!codeExists(code))
                throw;
        }
    }
}

QString GoodsCatalogue::versionColumn()
{
    return RecordVersion::forIdentity(QStringLiteral("GoodsID")).version;
}

int GoodsCatalogue::update(const QVariantMap &values, const GoodsPictures *pictures, int version)
{
    const QString code = Db::value(values, QStringLiteral("GoodsCode")).toString();
    QStringList sets;
    QVariantList binds;
    for (const QString &c : columns()) {
        // The code is the row's key, so update never rewrites it.
        if (c == QLatin1String("GoodsCode"))
            continue;
        sets << c + QStringLiteral("=?");
        binds << bound(values, c);
    }
    RecordVersion::Update u;
    u.table = QStringLiteral("TGoods");
    u.idColumn = QStringLiteral("GoodsID");
    u.keyColumn = QStringLiteral("GoodsCode");
    u.key = code;
    u.expected = version;
    Transaction tx;
    // The pictures are written after the versioned row update, in the same transaction.
    const int stored = RecordVersion::update(Db::shared(), u, sets, binds);
    if (pictures)
        writePictures(code, *pictures);
    tx.commit();
    return stored;
}

bool GoodsCatalogue::usedByDocuments(const QString &code)
{
    return Db::scalar(QStringLiteral("select 1 from TQuos where BillGoodsCode = ?"), {code}).isValid();
}

bool GoodsCatalogue::remove(const QString &code)
{
    // The reference check and the delete run as one statement. The result is false both for an
    // unknown code and for one still used by a TQuos line.
    return Db::exec(QStringLiteral("delete from TGoods where GoodsCode = ? and not exists (select 1 from TQuos where BillGoodsCode = ?)"),
                    {code, code})
               .numRowsAffected() > 0;
}

void GoodsCatalogue::openMatching(RecordSet *rs, const QString &text, int packet)
{
    // Searches the four searchColumns of source().
    PagedTable::openSearch(rs, source(), text, packet);
}
