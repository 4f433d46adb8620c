/*
 * Reads and writes quotations and contracts: one header row in TQuo per document code, line items
 * in TQuos with ItemID 0, and components in TQuos whose ItemID is the QuosItemID of their line
 * item. Fixed column lists decide what is read from a screen's record sets and written back, and
 * `stored` turns each value into its stored form by the column's type. Saves run the header write
 * first, under a version compare-and-set for existing documents, then deletions, line writes and
 * the administrators' formula, all inside one transaction or numbered save. Copy, removal and the
 * audit mark work on the same tables, and the searches open goods and counterparts packet by
 * packet.
 */
#include "Documents.h"
#include "ContainsIndex.h"
#include "KeysetPackets.h"
#include "ChargeSheets.h"
#include "Database.h"
#include "Lookups.h"
#include "Money.h"
#include "NumberedSave.h"
#include "RecordSet.h"
#include "RecordVersion.h"
#include "RowValues.h"
#include "Session.h"

#include <QSet>
#include <cmath>
#include <memory>

namespace {

// Builds `stem` followed by two-digit numbers from 01 to `count`; for example ("QuoText", 3) gives
// QuoText01, QuoText02, QuoText03. A count below 1 gives an empty list.
QStringList numbered(const QString &stem, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << stem + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

// The header columns in the order every header statement binds them; the insert, the update and
// the copy all walk this one list, so a column added here is written everywhere.
QStringList makeHeaderColumns()
{
    QStringList c{QStringLiteral("QuoFlag"), QStringLiteral("QuoACode"), QStringLiteral("QuoSCode"), QStringLiteral("QuoType"),
                  QStringLiteral("QuoTitle"), QStringLiteral("BillClientCode"), QStringLiteral("QuoClientContact"),
                  QStringLiteral("QuoClientTel"), QStringLiteral("QuoClientContactMP"), QStringLiteral("QuoClientFax"),
                  QStringLiteral("QuoDate"), QStringLiteral("QuoVDate"), QStringLiteral("QuoBDate"), QStringLiteral("QuoEDate"),
                  QStringLiteral("QuoDeliverMode"), QStringLiteral("QuoDeliverPlace"), QStringLiteral("QuoPayMode"),
                  QStringLiteral("QuoPayPlace"), QStringLiteral("QuoCoin"), QStringLiteral("QuoCoinSign"), QStringLiteral("QuoMoney"),
                  QStringLiteral("QuoBalance"), QStringLiteral("QuoTaxRate"), QStringLiteral("QuoDiscount"),
                  QStringLiteral("QuoPrepayMents"), QStringLiteral("QuoPrepayMentsPC")};
    // Adds the four installment pairs interleaved, InstallMent01, InstallMenttPC01, InstallMent02
    // and so on, not as two blocks.
    for (int i = 1; i <= 4; ++i)
        c << QStringLiteral("InstallMent%1").arg(i, 2, 10, QLatin1Char('0')) << QStringLiteral("InstallMenttPC%1").arg(i, 2, 10, QLatin1Char('0'));
    c << QStringLiteral("QuoOperation") << QStringLiteral("Quoter") << QStringLiteral("QuoMaker") << QStringLiteral("QuoEstate")
      << QStringLiteral("Auditer") << QStringLiteral("AuditDate") << QStringLiteral("QuoUpDateMen") << QStringLiteral("QuoUpDateDate")
      << QStringLiteral("QuoOwner") << QStringLiteral("QuoEditer") << QStringLiteral("QuoBriefNote") << QStringLiteral("QuoMemo")
      << numbered(QStringLiteral("QuoParagraph"), 3) << numbered(QStringLiteral("QuoText"), 12) << numbered(QStringLiteral("QuoNumber"), 6)
      << QStringLiteral("QuoFileName01") << QStringLiteral("QuoFileName02");
    return c;
}

// The columns of a copied line come first; the item details after them.
constexpr int CopiedLineColumns = 75;

// The line columns that line saves bind after QuosACode, ItemID and QuosShowID: 75 copied columns
// followed by 10 item-detail columns, 85 in all.
QStringList makeLineColumns()
{
    QStringList c{QStringLiteral("BillGoodsCode"), QStringLiteral("QuosGoodsName"), QStringLiteral("QuosPrice"), QStringLiteral("QuosNumber"),
                  QStringLiteral("QuosExchange"), QStringLiteral("QuosMoney"), QStringLiteral("QuosCost"), QStringLiteral("QuosDiscount"),
                  QStringLiteral("QuosTax"), QStringLiteral("QuosGain"), QStringLiteral("QuosMemo")};
    c << numbered(QStringLiteral("QuosNumber"), 20) << numbered(QStringLiteral("QuosText"), 40) << numbered(QStringLiteral("QuosDate"), 3)
      << QStringLiteral("QuosFormula");
    // 11 named columns, 20 QuosNumber, 40 QuosText, 3 QuosDate and QuosFormula make 75; the copy
    // takes exactly this prefix, so a column inserted before this point shifts what a copy
    // carries.
    Q_ASSERT(c.size() == CopiedLineColumns);
    c << QStringLiteral("ProjPicNo") << QStringLiteral("ProjPinNo") << QStringLiteral("ProjMaker") << QStringLiteral("ProjMakerDate")
      << QStringLiteral("ProjAuditer") << QStringLiteral("ProjAuditerDate") << QStringLiteral("QuosFileName01")
      << QStringLiteral("QuosFileName02") << QStringLiteral("QuosImage01") << QStringLiteral("QuosImage02");
    return c;
}

// The storage type of a column, which decides how `stored` normalises its value and how
// `isEmptyValue` judges it.
enum class Type { Text, Number, Date, Blob };

// Looks a column up by its lower-cased name, so "quosprice" and "QuosPrice" get the same type; a
// column in neither set and not a picture is text.
Type typeOf(const QString &column)
{
    // Built once on first call; the named money and rate columns plus the numbered installment,
    // QuoNumber and QuosNumber columns are numbers.
    static const QSet<QString> numbers = [] {
        QSet<QString> s;
        for (const QString &c : {QStringLiteral("QuoMoney"), QStringLiteral("QuoBalance"), QStringLiteral("QuoTaxRate"), QStringLiteral("QuoDiscount"),
                                 QStringLiteral("QuoPrepayMents"), QStringLiteral("QuoPrepayMentsPC"), QStringLiteral("QuosPrice"),
                                 QStringLiteral("QuosNumber"), QStringLiteral("QuosExchange"), QStringLiteral("QuosMoney"), QStringLiteral("QuosCost"),
                                 QStringLiteral("QuosDiscount"), QStringLiteral("QuosTax"), QStringLiteral("QuosGain")})
            s << c.toLower();
        for (const QString &c : numbered(QStringLiteral("InstallMent"), 4) + numbered(QStringLiteral("InstallMenttPC"), 4)
                                    + numbered(QStringLiteral("QuoNumber"), 6) + numbered(QStringLiteral("QuosNumber"), 20))
            s << c.toLower();
        return s;
    }();
    static const QSet<QString> dates = [] {
        QSet<QString> s;
        for (const QString &c : {QStringLiteral("QuoDate"), QStringLiteral("QuoVDate"), QStringLiteral("QuoBDate"), QStringLiteral("QuoEDate"),
                                 QStringLiteral("AuditDate"), QStringLiteral("QuoUpDateDate"), QStringLiteral("ProjMakerDate"),
                                 QStringLiteral("ProjAuditerDate")})
            s << c.toLower();
        for (const QString &c : numbered(QStringLiteral("QuosDate"), 3))
            s << c.toLower();
        return s;
    }();
    const QString l = column.toLower();
    if (numbers.contains(l))
        return Type::Number;
    if (dates.contains(l))
        return Type::Date;
    // Only the two line pictures are binary; the goods pictures are paths and so count as text.
    if (l == QLatin1String("quosimage01") || l == QLatin1String("quosimage02"))
        return Type::Blob;
    return Type::Text;
}

// A value as it is stored: texts never null, numbers 0 when empty, dates
// and pictures null when empty. A number that cannot be read is refused.
QVariant stored(const QString &column, const QVariant &v)
{
    // Each case gives a typed null where a null is kept, so the driver binds a date or binary null
    // rather than an untyped one.
    switch (typeOf(column)) {
    case Type::Text:
        // A null or invalid text becomes an empty string; any other value is bound as its string
        // form.
        return v.isNull() || !v.isValid() ? QVariant(QString(QLatin1String(""))) : QVariant(v.toString());
    case Type::Number:
        // Empty numbers fall back to 0.0 through the third argument.
        return NumberToStore(v, column, 0.0);
    case Type::Date: {
        const QDate d = VariantToDate(v);
        // A date that cannot be read is stored as null, not refused.
        return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
    }
    case Type::Blob: {
        const QByteArray b = v.toByteArray();
        return b.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(b);
    }
    }
    return v;
}

// Dates count as empty when they cannot be read as a date; any other column only when null or
// invalid, so an empty string is not empty here.
bool isEmptyValue(const QString &column, const QVariant &v)
{
    return typeOf(column) == Type::Date ? !VariantToDate(v).isValid() : (v.isNull() || !v.isValid());
}

// Goods columns shown beside a line (the pictures stay in the goods table).
QString goodsColumns(const QString &alias)
{
    // 26 named goods columns plus 18 texts, 9 numbers and 7 path or file columns: 60 columns, each
    // prefixed with `alias`, for example "TGoods.GoodsID,TGoods.GoodsCode,...".
    static const QStringList cols = {
        QStringLiteral("GoodsID"), QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"), QStringLiteral("GoodsType"), QStringLiteral("GoodsSpec"),
        QStringLiteral("GoodsModel"), QStringLiteral("GoodsUnits"), QStringLiteral("GoodsBarcode"), QStringLiteral("GoodsSafety"),
        QStringLiteral("DefaultDepot"), QStringLiteral("GoodsWeight"), QStringLiteral("GoodsPacking"), QStringLiteral("GoodsProperty"),
        QStringLiteral("GoodsQLPrice"), QStringLiteral("GoodsQDPrice"), QStringLiteral("GoodsQHPrice"), QStringLiteral("GoodsInPrice"),
        QStringLiteral("GoodsOutPrice"), QStringLiteral("GoodsAvePrice"), QStringLiteral("GoodsUpLimit"), QStringLiteral("GoodsLowLimit"),
        QStringLiteral("GoodsTax"), QStringLiteral("GoodsClientCode"), QStringLiteral("GoodsSupplier"), QStringLiteral("GoodsProduct"),
        QStringLiteral("GoodsMemo")};
    static const QStringList more = numbered(QStringLiteral("GoodsText"), 18) + numbered(QStringLiteral("GoodsNumber"), 9)
                                    + QStringList{QStringLiteral("GImagePath01"), QStringLiteral("GImagePath02"), QStringLiteral("GFilePath01"),
                                                  QStringLiteral("GFilePath02"), QStringLiteral("GFileName01"), QStringLiteral("GFileName02"),
                                                  QStringLiteral("GRichView")};
    QStringList out;
    for (const QString &c : cols + more)
        out << alias + QLatin1Char('.') + c;
    return out.join(QLatin1Char(','));
}

// The TypeGroup under which goods categories are looked up in DicType.
const QString kGoodsGroup = QStringLiteral("商品");

// Line items of a document, with their goods (and, for quotations, the
// goods' category); bound: [group,] code.
QString lineItemsSql(const DocumentKind &kind)
{
    // The DicType join carries its own placeholder before the where clause's, which is why
    // `lineItemsBinds` puts the group first. ItemID=0 keeps components out; QuosItemID breaks ties
    // between equal positions.
    if (kind.lineItemsWithType)
        return QStringLiteral("select TQuos.*,%1,b.TypeID,b.TypeGroup,b.TypeCode,b.TypeName from TQuos"
                              " left join TGoods on TQuos.BillGoodsCode=TGoods.GoodsCode"
                              " left join DicType b on b.TypeGroup=? and TGoods.GoodsType=b.TypeCode"
                              " where QuosACode=? and ItemID=0 order by QuosShowID,QuosItemID")
            .arg(goodsColumns(QStringLiteral("TGoods")));
    return QStringLiteral("select TQuos.*,%1 from TQuos left join TGoods on TQuos.BillGoodsCode=TGoods.GoodsCode"
                          " where QuosACode=? and ItemID=0 order by QuosShowID,QuosItemID")
        .arg(goodsColumns(QStringLiteral("TGoods")));
}

// Must match the placeholders of `lineItemsSql` for the same kind, in the same order.
QVariantList lineItemsBinds(const DocumentKind &kind, const QString &code)
{
    return kind.lineItemsWithType ? QVariantList{kGoodsGroup, code} : QVariantList{code};
}

// Bound: flag, code; the flag keeps a code of the other kind from opening here.
const QString kHeaderSql = QStringLiteral(
    "select * from TQuo left join TClient on TClient.ClientCode=TQuo.BillClientCode where QuoFlag=? and QuoACode=?");

QString columnList(const QStringList &cols)
{
    return cols.join(QLatin1Char(','));
}


// The statements a line save runs, prepared once per save.
struct LineWriter {
    // The insert binds QuosACode, ItemID and QuosShowID before the 85 line columns, 88
    // placeholders; the update joins the columns with "=?," so the last one still gets its "=?",
    // and takes QuosItemID last.
    LineWriter(const QSqlDatabase &db)
        : insert(db, QStringLiteral("insert into TQuos (QuosACode,ItemID,QuosShowID,%1) values (%2)")
                         .arg(columnList(Documents::lineColumns()), Db::placeholders(Documents::lineColumns().size() + 3))),
          update(db, QStringLiteral("update TQuos set QuosACode=?,ItemID=?,QuosShowID=?,%1=? where QuosItemID=?")
                         .arg(Documents::lineColumns().join(QStringLiteral("=?,")))),
          position(db, QStringLiteral("update TQuos set QuosShowID=? where QuosItemID=?"))
    {
    }
    // Writes `lines` under `parent` (0 for line items); `asNew` writes stored ones as new rows too.
    void write(const QString &code, const QVariant &parent, const QList<DocumentLine> &lines, bool asNew)
    {
        // `pos` is the line's 1-based place in `lines`, so the list order becomes QuosShowID.
        const QStringList &cols = Documents::lineColumns();
        for (int i = 0; i < lines.size(); ++i) {
            const DocumentLine &l = lines.at(i);
            const int pos = i + 1;
            // A line without a stored id is always inserted, whatever its changed flag says.
            const bool fresh = asNew || l.id.isNull() || !l.id.isValid();
            if (!fresh && !l.changed) {
                // An unchanged stored line is not rewritten; only its position is, and only when
                // it moved.
                if (l.storedPosition != pos)
                    position.exec({pos, l.id});
                continue;
            }
            QVariantList binds;
            binds.reserve(cols.size() + 4);
            binds << code << parent << pos;
            // `values.value(c)` gives an invalid variant past the end of a short list, which
            // `stored` turns into the column's empty value.
            for (int c = 0; c < cols.size(); ++c)
                binds << stored(cols.at(c), l.values.value(c));
            if (fresh) {
                insert.exec(binds);
            } else {
                binds << l.id;
                update.exec(binds);
            }
        }
    }
    PreparedStatement insert;
    PreparedStatement update;
    PreparedStatement position;
};

// `formula` is an assignment list spliced as written into "update TQuos set ... where ...", and
// `binds` fill the placeholders of `where`.
void runFormula(const QSqlDatabase &db, const QString &formula, const QString &where, const QVariantList &binds)
{
    // An empty formula calculates nothing (a blank assignment list is not a statement).
    if (formula.trimmed().isEmpty())
        return;
    Db::exec(db, QStringLiteral("update TQuos set ") + formula + QStringLiteral(" where ") + where, binds);
}

// The compare-and-set of a document header; the editor's own stamps tell
// who changed a row stored before versions were kept.
RecordVersion::Update headerVersion(const QString &code, int version)
{
    // Compares on the version stored with the document code in QuoACode; QuoID names the row's
    // identity column.
    RecordVersion::Update u;
    u.table = QStringLiteral("TQuo");
    u.idColumn = QStringLiteral("QuoID");
    u.keyColumn = QStringLiteral("QuoACode");
    u.key = code;
    u.expected = version;
    u.fallbackEditor = QStringLiteral("QuoUpDateMen");
    u.fallbackEdited = QStringLiteral("QuoUpDateDate");
    return u;
}

// Writes the header; returns the version stored. An existing document is
// written only at `version` (StaleRecord when it moved on or is gone).
int writeHeader(const QSqlDatabase &db, const DocumentKind &kind, const QString &code, const QVariantMap &header, bool isNew, int version)
{
    const QStringList &cols = Documents::headerColumns();
    // QuoACode always comes from `code`, never from the screen's values, and an empty QuoFlag
    // takes the kind's flag.
    auto valueOf = [&](const QString &column) -> QVariant {
        if (column == QLatin1String("QuoACode"))
            return code;
        const QVariant v = RowValue(header, column);
        if (column == QLatin1String("QuoFlag") && v.toString().isEmpty())
            return kind.flag;
        return stored(column, v);
    };
    if (!isNew) {
        // A date emptied on screen keeps the stored one (only QuoDate is always written).
        static const QSet<QString> keep = {QStringLiteral("QuoVDate"), QStringLiteral("QuoBDate"), QStringLiteral("QuoEDate"),
                                           QStringLiteral("AuditDate"), QStringLiteral("QuoUpDateDate")};
        QStringList sets;
        QVariantList binds;
        for (const QString &c : cols) {
            // Skipping the column leaves it out of the set list, so the stored date stays as it
            // is.
            if (keep.contains(c) && isEmptyValue(c, RowValue(header, c)))
                continue;
            sets << c + QStringLiteral("=?");
            binds << valueOf(c);
        }
        // The compare-and-set runs before any line is touched, so a stale header stops the save
        // with nothing written.
        return RecordVersion::update(db, headerVersion(code, version), sets, binds);
    }
    // A new row gets its editor and edit time in the identity's stamp columns, after the header
    // columns, hence two extra placeholders.
    const RecordVersion::Columns v = RecordVersion::forIdentity(QStringLiteral("QuoID"));
    QVariantList binds;
    for (const QString &c : cols)
        binds << valueOf(c);
    binds << Session::current().operatorName << QDateTime::currentDateTime();
    Db::exec(db, QStringLiteral("insert into TQuo (%1,%2,%3) values (%4)").arg(columnList(cols), v.editor, v.edited, Db::placeholders(cols.size() + 2)),
             binds);
    // A new header starts at version 0.
    return 0;
}

// Deleting a line item also deletes its components (rows whose ItemID is its id) and, for kinds
// with line charges, its charges. Ids not yet stored are skipped.
void deleteLineItems(const QSqlDatabase &db, const DocumentKind &kind, const QList<QVariant> &ids)
{
    if (ids.isEmpty())
        return;
    PreparedStatement self(db, QStringLiteral("delete from TQuos where QuosItemID=?"));
    PreparedStatement parts(db, QStringLiteral("delete from TQuos where ItemID=?"));
    std::unique_ptr<PreparedStatement> charges;
    if (kind.lineCharges)
        charges = std::make_unique<PreparedStatement>(db, QStringLiteral("delete from TPlusCharge where ItemID=?"));
    for (const QVariant &id : ids) {
        if (id.isNull() || !id.isValid())
            continue;
        self.exec({id});
        parts.exec({id});
        if (charges)
            charges->exec({id});
    }
}

// Thrown inside the copy's numbered write when the source vanished after the first check; caught
// in `copy` to return an empty code.
struct SourceMissing {};

// Rows whose `columns` of `table` contain `text` literally, served by the
// table's trigram index; nothing for an empty text (every row).
void whereContains(const QString &table, const QStringList &columns, const QString &text, KeysetQuery *q)
{
    // The condition's own binds are appended to `q->binds`, after any bound earlier, so callers
    // add earlier placeholders first.
    const QString cond = ContainsIndex::anyContains(table, columns, text, &q->binds);
    if (!cond.isEmpty())
        q->where << cond;
}

} // namespace

// Built on first use and returned by reference, so callers may keep the reference.
const QStringList &Documents::headerColumns()
{
    static const QStringList c = makeHeaderColumns();
    return c;
}

const QStringList &Documents::lineColumns()
{
    static const QStringList c = makeLineColumns();
    return c;
}

// Codes of one kind, newest QuoDate first with undated ones last and QuoID breaking ties;
// `onlyMaker` restricts to one maker when not empty.
QStringList Documents::listCodes(const DocumentKind &kind, const QString &onlyMaker)
{
    QString sql = QStringLiteral("select QuoACode, QuoDate from TQuo where QuoFlag=?");
    QVariantList binds{kind.flag};
    if (!onlyMaker.isEmpty()) {
        sql += QStringLiteral(" and QuoMaker=?");
        binds << onlyMaker;
    }
    sql += QStringLiteral(" order by QuoDate desc nulls last, QuoID desc");
    QSqlQuery q = Db::exec(sql, binds);
    QStringList codes;
    QDate lastKept;
    while (q.next()) {
        const QDate date = VariantToDate(q.value(1));
        // The newest ones, and those that share the date of the last of them.
        if (kind.listLimit > 0 && codes.size() >= kind.listLimit && date != lastKept)
            break;
        codes << q.value(0).toString();
        lastKept = date;
    }
    return codes;
}

void Documents::openHeader(RecordSet *rs, const DocumentKind &kind, const QString &code)
{
    rs->setQuery(kHeaderSql, {kind.flag, code});
    rs->open();
}

// Checks the code under any flag; a missing row comes back as an invalid scalar.
bool Documents::exists(const QString &code)
{
    return Db::scalar(QStringLiteral("select 1 from TQuo where QuoACode=?"), {code}).isValid();
}

// Unlike `load`, reads TQuo alone, without the flag check or the client join.
QVariantMap Documents::readHeader(const QString &code)
{
    return Db::firstRow(QStringLiteral("select * from TQuo where QuoACode=?"), {code});
}

// The rows are fetched in packets of 1000, and `fetchAll` then reads every packet before
// returning.
void Documents::openLineItems(RecordSet *rs, const DocumentKind &kind, const QString &code)
{
    rs->setQuery(lineItemsSql(kind), lineItemsBinds(kind, code));
    rs->setPacketRec(1000);
    rs->open();
    rs->fetchAll();
}

void Documents::openComponents(RecordSet *rs, const QString &code, const QVariant &itemId)
{
    // A line item not yet stored has no components: the statement finds none.
    const QVariant id = itemId.isNull() || !itemId.isValid() ? QVariant(-1) : itemId;
    rs->setQuery(QStringLiteral("select TQuos.*,%1 from TQuos left join TGoods on TQuos.BillGoodsCode=TGoods.GoodsCode"
                                " where QuosACode=? and ItemID=? order by QuosShowID,QuosItemID")
                     .arg(goodsColumns(QStringLiteral("TGoods"))),
                 {code, id});
    rs->setPacketRec(1000);
    rs->open();
    rs->fetchAll();
}

DocumentData Documents::load(const QSqlDatabase &db, const DocumentKind &kind, const QString &code)
{
    DocumentData d;
    d.header = Db::firstRow(db, kHeaderSql, {kind.flag, code});
    // An unknown code or a code of another kind gives a DocumentData whose lists are all empty.
    if (d.header.isEmpty())
        return d;
    // Components come ordered by their parent's id, so each line item's components are contiguous.
    d.lineItems = Db::rows(db, lineItemsSql(kind), lineItemsBinds(kind, code));
    // Components of every line item; templates link them by ItemID = QuosItemID.
    d.components = Db::rows(db, QStringLiteral("select TQuos.*,%1 from TQuos left join TGoods on TQuos.BillGoodsCode=TGoods.GoodsCode"
                                               " where QuosACode=? and ItemID<>0 order by ItemID,QuosShowID,QuosItemID")
                                    .arg(goodsColumns(QStringLiteral("TGoods"))),
                            {code});
    if (kind.lineCharges)
        d.charges = ChargeSheets::reportRows(db, code);
    if (kind.contractRecords) {
        d.payments = Db::rows(db, QStringLiteral("select * from TPactPAndRs where QuoACode=? order by PprID"), {code});
        d.warnings = Db::rows(db, QStringLiteral("select * from TPactWarning where QuoACode=? order by PwID"), {code});
    }
    return d;
}

DocumentData Documents::load(const DocumentKind &kind, const QString &code)
{
    return load(Db::shared(), kind, code);
}

// Takes only the header columns of the current row, leaving the client columns of the join out.
QVariantMap Documents::headerOf(const RecordSet *rs)
{
    QVariantMap m;
    const int row = rs->currentRow();
    for (const QString &c : headerColumns())
        m.insert(c, rs->value(row, rs->fieldIndex(c)));
    return m;
}

// Field indexes are resolved once for all rows; `changed` is true for any row status other than
// Unchanged, and `id` stays null for a row not yet stored.
QList<DocumentLine> Documents::linesOf(const RecordSet *rs)
{
    const QStringList &cols = lineColumns();
    QVector<int> index;
    index.reserve(cols.size());
    for (const QString &c : cols)
        index << rs->fieldIndex(c);
    const int idCol = rs->fieldIndex(QStringLiteral("QuosItemID"));
    const int posCol = rs->fieldIndex(QStringLiteral("QuosShowID"));
    QList<DocumentLine> out;
    out.reserve(rs->rowCount());
    for (int r = 0; r < rs->rowCount(); ++r) {
        DocumentLine l;
        l.id = rs->value(r, idCol);
        l.storedPosition = rs->value(r, posCol).toInt();
        l.changed = rs->rowStatus(r) != RecordSet::RowStatus::Unchanged;
        l.values.reserve(cols.size());
        for (int i : std::as_const(index))
            l.values << rs->value(r, i);
        out << l;
    }
    return out;
}

// The version column name comes from the identity column's description and is computed once.
const QString &Documents::versionColumn()
{
    static const QString c = RecordVersion::forIdentity(QStringLiteral("QuoID")).version;
    return c;
}

// -1 when nothing is open or no row is current; the same -1 that `saveComponents` and
// `rollUpItemPrice` take as "no version check".
int Documents::versionOf(const RecordSet *rs)
{
    if (!rs->isOpen() || rs->currentRow() < 0)
        return -1;
    return RecordVersion::of(rs->fieldValue(versionColumn()));
}

// A line with a null id, so the next save inserts it; values follow `lineColumns` order and a
// missing column is taken as RowValue gives it.
DocumentLine Documents::newLine(const QVariantMap &values)
{
    DocumentLine l;
    for (const QString &c : lineColumns())
        l.values << RowValue(values, c);
    return l;
}

DocumentSaved Documents::save(const DocumentSave &s, const QSqlDatabase &db)
{
    Q_ASSERT(s.kind);
    const DocumentKind &kind = *s.kind;
    DocumentSaved out;
    // The same write serves both paths. Header first, so a stale version fails before any line is
    // touched; deletions before writes; the formula after every line is in place; and the ids read
    // last, in display order, so they reflect inserted rows.
    auto write = [&](const QString &code) {
        out.version = writeHeader(db, kind, code, s.header, s.isNew, s.version);
        deleteLineItems(db, kind, s.deletedLines);
        LineWriter lines(db);
        // A new document writes every line as new, since any ids the lines carry belong to another
        // document.
        lines.write(code, 0, s.lines, s.isNew);
        runFormula(db, s.lineFormula, QStringLiteral("QuosACode=? and ItemID=0"), {code});
        // Cleared at the start of each run of `write`, so the list holds only what the last run
        // read.
        out.lineIds.clear();
        QSqlQuery q = Db::exec(db, QStringLiteral("select QuosItemID from TQuos where QuosACode=? and ItemID=0 order by QuosShowID,QuosItemID"), {code});
        while (q.next())
            out.lineIds << q.value(0);
    };
    if (s.isNew) {
        // The numbered save gives the document its code from the date (today when none is given)
        // and runs `write` with it; `attempts` reports how many tries it took.
        NumberedSave numbered = NumberedSave::byId(kind.billId, db);
        out.code = numbered.save(s.date.isValid() ? s.date : QDate::currentDate(), write);
        out.attempts = numbered.attempts();
    } else {
        Transaction tx(db);
        write(s.code);
        tx.commit();
        out.code = s.code;
    }
    return out;
}

// Writes the components of one line item in one transaction and returns the version stored, or -1
// when `version` is below 0 and no check ran.
int Documents::saveComponents(const QString &code, const QVariant &itemId, const QList<DocumentLine> &components,
                              const QList<QVariant> &deleted, const QString &formula, int version, const QSqlDatabase &db)
{
    Transaction tx(db);
    // First: refused before anything is written.
    const int stored = version >= 0 ? RecordVersion::touch(db, headerVersion(code, version)) : -1;
    if (!deleted.isEmpty()) {
        // Deleting a component removes only its own row; components have no parts below them.
        PreparedStatement del(db, QStringLiteral("delete from TQuos where QuosItemID=?"));
        for (const QVariant &id : deleted)
            if (!id.isNull() && id.isValid())
                del.exec({id});
    }
    LineWriter lines(db);
    // `itemId` becomes each component's ItemID, linking it to its line item.
    lines.write(code, itemId, components, false);
    // The component formula recalculates the components of every line item.
    runFormula(db, formula, QStringLiteral("QuosACode=? and ItemID>0"), {code});
    tx.commit();
    return stored;
}

void Documents::deleteComponent(const QVariant &id)
{
    if (id.isNull() || !id.isValid())
        return;
    Db::exec(QStringLiteral("delete from TQuos where QuosItemID=?"), {id});
}

// Each pair is (QuosItemID, QuosShowID), bound position first as the statement needs.
void Documents::writePositions(const QList<QPair<QVariant, int>> &positions)
{
    const QSqlDatabase db = Db::shared();
    Transaction tx(db);
    PreparedStatement st(db, QStringLiteral("update TQuos set QuosShowID=? where QuosItemID=?"));
    for (const auto &p : positions)
        st.exec({p.second, p.first});
    tx.commit();
}

// Evaluates `expression` over the components of `itemId`, rounds it to two decimals and writes it
// as the line item's price, then reruns the line formula on that line alone; all in one
// transaction under an optional version check.
double Documents::rollUpItemPrice(const QString &code, const QVariant &itemId, const QString &expression, const QString &lineFormula,
                                  int version, int *newVersion, const QSqlDatabase &db)
{
    Transaction tx(db);
    const int stored = version >= 0 ? RecordVersion::touch(db, headerVersion(code, version)) : -1;
    // The expression is the administrators' text; " as" always gets its blank.
    const QVariant v = Db::scalar(db, QStringLiteral("select ") + expression + QStringLiteral(" as QuosPrice from TQuos where QuosACode=? and ItemID=?"),
                                  {code, itemId});
    // Stored as shown: two decimals.
    const double price = RoundToFen(v.toDouble());
    Db::exec(db, QStringLiteral("update TQuos set QuosPrice=? where QuosItemID=?"), {price, itemId});
    // The line's amount follows its new price: price × quantity must still
    // give the amount that prints beside it.
    runFormula(db, lineFormula, QStringLiteral("QuosItemID=? and ItemID=0"), {itemId});
    tx.commit();
    // `newVersion` may be null; it gets -1 when no version was checked.
    if (newVersion)
        *newVersion = stored;
    return price;
}

bool Documents::setAudit(const QString &code, const QString &auditor, const QDate &date, int version, int *newVersion, const QSqlDatabase &db)
{
    Transaction tx(db);
    int stored = 0;
    try {
        // A null auditor is stored as an empty string and an invalid date as a typed null date,
        // which clears the mark.
        stored = RecordVersion::update(db, headerVersion(code, version), {QStringLiteral("Auditer=?"), QStringLiteral("AuditDate=?")},
                                       {auditor.isNull() ? QString(QLatin1String("")) : auditor,
                                        date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate))});
    } catch (const StaleRecord &e) {
        // A deleted document gives false and the transaction is never committed; a row that merely
        // moved on rethrows the StaleRecord.
        if (e.deleted())
            return false;
        throw;
    }
    tx.commit();
    if (newVersion)
        *newVersion = stored;
    return true;
}

// Returns nothing for an empty code, a missing document or one deleted meanwhile; otherwise the
// new Auditer and AuditDate as a screen should show them.
std::optional<QVariantMap> Documents::toggleAudit(const QString &code, int version, const QSqlDatabase &db)
{
    if (code.isEmpty())
        return std::nullopt;
    // The mark stored decides, not the one a screen shows; with a version
    // the mark is set only on the document as read.
    const QVariant stored = Db::scalar(db, QStringLiteral("select Auditer from TQuo where QuoACode=?"), {code});
    if (!stored.isValid())
        return std::nullopt;
    // A null or blank Auditer counts as not audited, so the toggle sets the operator and the
    // business day; any other clears both.
    const bool audited = !stored.isNull() && !stored.toString().trimmed().isEmpty();
    const QString auditor = audited ? QString() : Session::current().operatorName;
    const QDate date = audited ? QDate() : Session::businessDay();
    int newVersion = -1;
    if (!setAudit(code, auditor, date, version, &newVersion, db))
        return std::nullopt;
    // The date goes back as "yyyy-MM-dd" text, and as an invalid variant when cleared.
    QVariantMap stamp{{QStringLiteral("Auditer"), auditor.isNull() ? QString(QLatin1String("")) : auditor},
                      {QStringLiteral("AuditDate"), date.isValid() ? QVariant(date.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant()}};
    // The new version is added only when the update reported one.
    if (newVersion >= 0)
        stamp.insert(versionColumn(), newVersion);
    return stamp;
}

// Removes lines, contract records, the header and line charges of one code in one transaction;
// lines and charges go by code alone, not by flag.
void Documents::remove(const DocumentKind &kind, const QString &code)
{
    const QSqlDatabase db = Db::shared();
    Transaction tx(db);
    Db::exec(db, QStringLiteral("delete from TQuos where QuosACode=?"), {code});
    if (kind.contractRecords) {
        Db::exec(db, QStringLiteral("delete from TPactPAndRs where QuoACode=?"), {code});
        Db::exec(db, QStringLiteral("delete from TPactWarning where QuoACode=?"), {code});
    }
    Db::exec(db, QStringLiteral("delete from TQuo where QuoACode=?"), {code});
    if (kind.lineCharges)
        Db::exec(db, QStringLiteral("delete from TPlusCharge where QuosACode=?"), {code});
    tx.commit();
}

// Copies a document's header and line items under a new number of `target` kind; returns the new
// code, or an empty string when the source is missing.
QString Documents::copy(const DocumentKind &target, const QString &sourceCode, const QString &maker, const QDate &date)
{
    // Checked before numbering so a missing source takes no number; the source is read again
    // inside `write` in case it vanished meanwhile.
    if (!exists(sourceCode))
        return QString();
    const QSqlDatabase db = Db::shared();
    const QStringList &cols = headerColumns();
    const QStringList lineCols = lineColumns().mid(0, CopiedLineColumns);
    auto write = [&](const QString &code) {
        const QVariantMap src = Db::firstRow(db, QStringLiteral("select * from TQuo where QuoACode=?"), {sourceCode});
        if (src.isEmpty())
            throw SourceMissing();
        const QVariant noDate(QMetaType(QMetaType::QDate));
        const QString empty(QLatin1String(""));
        QVariantList binds;
        // Codes, flag, maker and date are set for the copy; the second code, the audit and update
        // stamps and the other dates start empty; every other column is copied as stored.
        for (const QString &c : cols) {
            if (c == QLatin1String("QuoFlag"))
                binds << target.flag;
            else if (c == QLatin1String("QuoACode"))
                binds << code;
            else if (c == QLatin1String("QuoSCode") || c == QLatin1String("Auditer") || c == QLatin1String("QuoUpDateMen"))
                binds << empty;
            else if (c == QLatin1String("QuoDate"))
                binds << date;
            else if (c == QLatin1String("QuoVDate") || c == QLatin1String("QuoBDate") || c == QLatin1String("QuoEDate")
                     || c == QLatin1String("AuditDate") || c == QLatin1String("QuoUpDateDate"))
                binds << noDate;
            else if (c == QLatin1String("QuoMaker"))
                binds << maker;
            else
                binds << stored(c, RowValue(src, c));
        }
        // A contract copied from a quotation keeps the quotation's number:
        // the conversion of quotations into contracts is counted by it.
        const bool fromQuotation = target.flag == DocumentKind::contract().flag
                                   && RowValue(src, QStringLiteral("QuoFlag")).toString() == DocumentKind::quotation().flag;
        // QuoFromACode is bound after the header columns, hence one extra placeholder; it stays
        // empty for any other pair of kinds.
        binds << (fromQuotation ? sourceCode : empty);
        Db::exec(db, QStringLiteral("insert into TQuo (%1,QuoFromACode) values (%2)").arg(columnList(cols), Db::placeholders(cols.size() + 1)), binds);

        PreparedStatement insert(db, QStringLiteral("insert into TQuos (QuosACode,ItemID,QuosShowID,%1) values (%2)")
                                         .arg(columnList(lineCols), Db::placeholders(lineCols.size() + 3)));
        // Only line items (ItemID 0) are read, so components are not copied.
        QSqlQuery q = Db::exec(db, QStringLiteral("select * from TQuos where QuosACode=? and ItemID=0 order by QuosShowID,QuosItemID"),
                               {sourceCode});
        const QSqlRecord rec = q.record();
        QVector<int> index;
        for (const QString &c : lineCols)
            index << rec.indexOf(c);   // names compared in any letter case
        // Read first: a PostgreSQL connection runs one statement at a time.
        QList<QVariantList> rows;
        while (q.next()) {
            QVariantList values;
            for (int i = 0; i < lineCols.size(); ++i)
                values << stored(lineCols.at(i), index[i] < 0 ? QVariant() : q.value(index[i]));
            rows << values;
        }
        // Copied lines are renumbered 1, 2, 3 in their source order, whatever gaps the source
        // positions had.
        int pos = 0;
        for (const QVariantList &values : std::as_const(rows)) {
            QVariantList b{code, 0, ++pos};
            b << values;
            insert.exec(b);
        }
    };
    try {
        return NumberedSave::byId(target.billId, db).save(date, write);
    } catch (const SourceMissing &) {
        return QString();
    }
}

// Goods whose name, spec or model contain `text`, with their category; the DicType group is bound
// before `whereContains` adds its binds because the join's placeholder comes before the where
// clause.
void Documents::searchGoods(RecordSet *rs, const QString &text)
{
    KeysetQuery q;
    q.select = QStringLiteral("select %1,b.TypeID,b.TypeGroup,b.TypeCode,b.TypeName from TGoods"
                              " left join DicType b on b.TypeGroup=? and TGoods.GoodsType=b.TypeCode")
                   .arg(goodsColumns(QStringLiteral("TGoods")));
    q.binds << kGoodsGroup;
    whereContains(QStringLiteral("TGoods"), {QStringLiteral("GoodsName"), QStringLiteral("GoodsSpec"), QStringLiteral("GoodsModel")}, text, &q);
    // In the order of the key, packet by packet: the first packet comes as
    // soon as it is found, without sorting every match first.
    q.keyExpr = QStringLiteral("TGoods.GoodsID");
    // `keyExpr` is the qualified form used in the statement, `keyField` the name the result row
    // carries.
    q.keyField = QStringLiteral("GoodsID");
    KeysetPackets::open(rs, q, rs->packetRec());
}

// Counterparts whose name, legal person or contact contain `text`; the unqualified ClientID serves
// as both key forms since only TClient is read.
void Documents::searchCounterparts(RecordSet *rs, const QString &text)
{
    KeysetQuery q;
    q.select = QStringLiteral("select * from TClient");
    whereContains(QStringLiteral("TClient"), {QStringLiteral("ClientName"), QStringLiteral("ClientLegal"), QStringLiteral("ClientContact")}, text, &q);
    q.keyExpr = q.keyField = QStringLiteral("ClientID");
    KeysetPackets::open(rs, q, rs->packetRec());
}

bool Documents::counterpartNameExists(const QString &name)
{
    return RecordExists(QStringLiteral("TClient"), QStringLiteral("ClientName"), name);
}
