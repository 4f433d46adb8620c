/*
 * Implements the charge sheets. Column helpers map a row number 1 ... 11 to its amount, rate,
 * switch and settings columns, and resolveFormula rewrites pc1 ... pc11 into amount columns.
 * runRecalc sends row (1) and then each enabled row's formula as an UPDATE over a scope: one sheet
 * by PcID, or a whole document by QuosACode. It rounds to the fen after each row. recalc and
 * recalcDocument wrap this in a Transaction that is committed only after the last row, so any
 * DbError leaves it uncommitted. The remaining functions create, store and delete sheets, or open
 * and write the settings row and rate sets through RecordSet.
 */
#include "ChargeSheets.h"
#include "Money.h"
#include "RecordSet.h"
#include "RowValues.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Zero-padded to two digits: 3 gives "03", so nameColumn(3) is FjXM03, and 11 stays "11".
QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool isNumberColumn(const QString &column)
{
    // Compared in lower case, so QuosCost and every column starting with pp in any case (PP2,
    // PP2Money, pp7) count as numbers.
    const QString l = column.toLower();
    return l == QLatin1String("quoscost") || l.startsWith(QLatin1String("pp"));
}

bool isSwitchColumn(const QString &column)
{
    // Matches IsCalc2 ... IsCalc11 in any letter case.
    return column.startsWith(QLatin1String("iscalc"), Qt::CaseInsensitive);
}

// Amounts (row (1) and PPnMoney) are kept to the fen; rates keep their digits.
bool isAmountColumn(const QString &column)
{
    const QString l = column.toLower();
    // PP5Money lower-cases to pp5money, which starts with pp and ends with money, so it is an
    // amount; PP5 is a rate and is not rounded.
    return l == QLatin1String("quoscost") || (l.startsWith(QLatin1String("pp")) && l.endsWith(QLatin1String("money")));
}

QVariant noNumber()
{
    // A null value typed as double, handed to NumberToStore as the value for a number column with
    // nothing in it.
    return QVariant(QMetaType(QMetaType::Double));
}

// Switches come back as booleans (PostgreSQL), 0/1 (SQLite) or typed text.
bool switchOn(const QVariant &v)
{
    // A null or invalid value counts as off, so a missing switch column leaves the row switched
    // off.
    if (v.isNull() || !v.isValid())
        return false;
    if (v.typeId() == QMetaType::QString) {
        // Text is trimmed and lower-cased: "1", "true" and "t" are on, and any other text, such as
        // "yes" or "0", is off.
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("t");
    }
    // Booleans and numbers use QVariant's own conversion, so any nonzero number is on.
    return v.toBool();
}

// A value as the sheet stores it: numbers (empty: none), switches, texts.
QVariant stored(const QString &column, const QVariant &v)
{
    if (isSwitchColumn(column))
        return switchOn(v);
    if (isNumberColumn(column)) {
        const QVariant n = NumberToStore(v, column, noNumber());
        return isAmountColumn(column) && !n.isNull() ? QVariant(RoundToFen(n.toDouble())) : n;
    }
    // Text columns never receive null: a null or invalid value becomes an empty string, and
    // anything else becomes its text form.
    return v.isNull() || !v.isValid() ? QVariant(QString(QLatin1String(""))) : QVariant(v.toString());
}

QVariantMap firstCaptions(const QSqlDatabase &db)
{
    // The settings row with the lowest FjID; captions() and runRecalc both read through here, so
    // they see the same row.
    return Db::firstRow(db, QStringLiteral("select * from DicFjCaption order by FjID"));
}

// What a failing row tells the user: which row, its formula, the driver's reason.
DbError rowFailed(int row, const QVariantMap &captions, const QString &formula, const DbError &e)
{
    // "造      价" is spaced out for the sheet's layout; the message says "造价".
    QString name = RowValue(captions, ChargeSheets::nameColumn(row)).toString();
    name.remove(QRegularExpression(QStringLiteral("\\s")));
    // A name that is blank after whitespace is removed is replaced by the row number, for example
    // "(7)".
    if (name.isEmpty())
        name = QStringLiteral("(%1)").arg(row);
    // The driver's native code is carried over to the new error, so callers still see the
    // database's own code.
    return DbError(QStringLiteral("汇算失败：第(%1)项“%2”的计算公式“%3”不能计算，附加费用保持汇算前的金额。\n%4")
                       .arg(row)
                       .arg(name, formula.trimmed(), e.message()),
                   e.nativeCode());
}

// The amounts of `column` over the sheets of `scope`, rounded to the fen,
// so the next row computes from what the sheet prints and the printed rows
// add up to the printed total.
void roundAmounts(const QSqlDatabase &db, const QString &column, const QString &scope, const QVariantList &binds)
{
    // The scope's ? marks take `binds`; runRecalc passes only "PcID=?" or "QuosACode=?" as the
    // scope.
    const QList<QVariantMap> rows =
        Db::rows(db, QStringLiteral("select PcID, %1 as Amount from TPlusCharge where %2").arg(column, scope), binds);
    for (const QVariantMap &r : rows) {
        const QVariant v = RowValue(r, QStringLiteral("Amount"));
        // Null amounts are left null and never written.
        if (v.isNull() || !v.isValid())
            continue;
        const double was = v.toDouble();
        const double fen = RoundToFen(was);
        // A row is written only when rounding changes the value, or when the value is negative
        // (including -0.0), so every negative amount is replaced by RoundToFen's result.
        if (fen != was || std::signbit(was))
            Db::exec(db, QStringLiteral("update TPlusCharge set %1=? where PcID=?").arg(column), {fen, RowValue(r, QStringLiteral("PcID"))});
    }
}

// Row (1) from the component total, then rows (2) ... (11) in order, over
// the sheets of `scope`. `switches` (when given) are the one sheet's
// switches: a row that is off there runs nothing at all.
void runRecalc(const QSqlDatabase &db, const QString &scope, const QVariantList &binds, const QString &componentExpression,
               const QVariantMap *switches)
{
    // Captions are read once, before any row runs; they supply both the formulas and the row names
    // used in error messages.
    const QVariantMap captions = firstCaptions(db);
    // The expression is the administrators' text, evaluated on the line item's own TQuos row.
    try {
        // A correlated subquery: each sheet in scope evaluates componentExpression over the TQuos
        // row whose QuosItemID equals its ItemID, and gets null when there is no such row. The
        // line break before "from" ends any trailing comment in the expression.
        Db::exec(db, QStringLiteral("update TPlusCharge set QuosCost=(select ") + componentExpression
                         + QStringLiteral("\n from TQuos where TQuos.QuosItemID=TPlusCharge.ItemID) where ") + scope,
                 binds);
        roundAmounts(db, ChargeSheets::amountColumn(1), scope, binds);
    } catch (const DbError &e) {
        throw rowFailed(1, captions, componentExpression, e);
    }
    // Rows run strictly in order 2 ... 11, because a formula such as pc5+pc6+pc7 reads amounts
    // that earlier rows wrote in this same transaction.
    for (int n = 2; n <= ChargeSheets::Rows; ++n) {
        const QString formula = RowValue(captions, ChargeSheets::formulaColumn(n)).toString();
        // A row with a blank formula is skipped whatever its switch says, so its amount stays as
        // typed.
        if (formula.trimmed().isEmpty())
            continue;
        // With `switches` given (one sheet), a row switched off sends no statement at all. For a
        // whole document, the IsCalcN=true condition below filters sheet by sheet instead.
        if (switches && !switchOn(RowValue(*switches, ChargeSheets::switchColumn(n))))
            continue;
        // In parentheses: the formula is one value, whatever it holds (a
        // trailing comment ends at the line break).
        const QString sql = QStringLiteral("update TPlusCharge set %1=(%2\n) where %3 and %4=true")
                                .arg(ChargeSheets::amountColumn(n), ChargeSheets::resolveFormula(formula), scope, ChargeSheets::switchColumn(n));
        // Rounding sits inside the same try, so a failure while rounding is also reported against
        // row n.
        try {
            Db::exec(db, sql, binds);
            roundAmounts(db, ChargeSheets::amountColumn(n), scope, binds);
        } catch (const DbError &e) {
            throw rowFailed(n, captions, formula, e);
        }
    }
}

} // namespace

QString ChargeSheets::amountColumn(int row)
{
    // Row 1 gives QuosCost, and any other number n gives PPnMoney: 7 gives PP7Money.
    return row == 1 ? QStringLiteral("QuosCost") : QStringLiteral("PP%1Money").arg(row);
}

QString ChargeSheets::rateColumn(int row)
{
    // Rows below 2 give an empty string; 3 gives PP3.
    return row < 2 ? QString() : QStringLiteral("PP%1").arg(row);
}

QString ChargeSheets::switchColumn(int row)
{
    // Rows below 2 give an empty string; 10 gives IsCalc10.
    return row < 2 ? QString() : QStringLiteral("IsCalc%1").arg(row);
}

QString ChargeSheets::nameColumn(int row)
{
    // 5 gives FjXM05; formulaColumn and sourceColumn below follow the same pattern with FjGS and
    // FjLY.
    return QStringLiteral("FjXM") + two(row);
}

QString ChargeSheets::formulaColumn(int row)
{
    return QStringLiteral("FjGS") + two(row);
}

QString ChargeSheets::sourceColumn(int row)
{
    return QStringLiteral("FjLY") + two(row);
}

const QStringList &ChargeSheets::editableColumns()
{
    // Built once, on first use: QuosCost, then PPnMoney, PPn and IsCalcn for n = 2 ... 11, then
    // KeTi and Remark01 ... Remark11, which makes 1 + 30 + 1 + 11 = 43 names. valuesOf and store
    // both walk this list.
    static const QStringList c = [] {
        QStringList out{amountColumn(1)};
        for (int n = 2; n <= Rows; ++n)
            out << amountColumn(n) << rateColumn(n) << switchColumn(n);
        out << QStringLiteral("KeTi");
        for (int n = 1; n <= Rows; ++n)
            out << QStringLiteral("Remark") + two(n);
        return out;
    }();
    return c;
}

QString ChargeSheets::resolveFormula(const QString &formula)
{
    // Anchored so that only a whole word matches, and only the numbers 1 ... 11: pc0 and pc12 stay
    // as written.
    static const QRegularExpression amount(QStringLiteral("^pc([1-9]|1[01])$"), QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(formula.size() + 32);
    const int n = int(formula.size());
    int i = 0;
    while (i < n) {
        const QChar c = formula.at(i);
        // "'it''s'" is copied whole. An unclosed quote runs to the end, because j stops at n and
        // mid copies the rest of the formula.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quoted text or name goes through untouched (a doubled quote stays inside).
            int j = i + 1;
            while (j < n) {
                if (formula.at(j) == c) {
                    if (j + 1 < n && formula.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += formula.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        // A word is a run of letters, digits and underscores, so pc1 inside pc1x or my_pc1 belongs
        // to a larger word and is left alone.
        if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            // A whole word (a name, or a number such as 1e5): only pc1 ... pc11 change.
            int j = i;
            while (j < n && (formula.at(j).isLetterOrNumber() || formula.at(j) == QLatin1Char('_')))
                ++j;
            const QString word = formula.mid(i, j - i);
            // A word starting with a digit is never matched. Example: "pc5+PC6*pp6" becomes
            // "PP5Money+PP6Money*pp6", with pp6 left for the database.
            const QRegularExpressionMatch m = c.isDigit() ? QRegularExpressionMatch() : amount.match(word);
            out += m.hasMatch() ? amountColumn(m.captured(1).toInt()) : word;
            i = j;
            continue;
        }
        // Every other character (operators, spaces, line breaks, parentheses) is copied unchanged.
        out += c;
        ++i;
    }
    return out;
}

void ChargeSheets::open(RecordSet *rs, const QVariant &itemId)
{
    // A line item not yet stored has no sheet: the statement finds none.
    const QVariant id = itemId.isNull() || !itemId.isValid() ? QVariant(-1) : itemId;
    rs->setQuery(QStringLiteral("select * from TPlusCharge where ItemID=? order by PcID"), {id});
    rs->open();
    rs->fetchAll();
}

int ChargeSheets::count(const QVariant &itemId)
{
    // A line item without an id has no sheets, and the database is not asked.
    if (itemId.isNull() || !itemId.isValid())
        return 0;
    return Db::scalar(QStringLiteral("select count(*) from TPlusCharge where ItemID=?"), {itemId}).toInt();
}

bool ChargeSheets::createOrReset(const QVariant &itemId, const QSqlDatabase &db)
{
    if (itemId.isNull() || !itemId.isValid())
        return false;
    Transaction tx(db);
    // The line item, held until the end: two workstations pressing "新建" at
    // once make one sheet (SQLite's write transaction already takes turns).
    QString sql = QStringLiteral("select QuosItemID, QuosACode from TQuos where QuosItemID=? and ItemID=0");
    // The row lock is added on PostgreSQL only; SQLite has no such clause.
    if (Db::kind(db) == DbKindPostgres)
        sql += QStringLiteral(" for update");
    const QVariantMap line = Db::firstRow(db, sql, {itemId});
    if (line.isEmpty())
        return false;
    // An invalid scalar means the line item has no sheet yet, so one is inserted. An existing
    // sheet keeps its amounts, and only its rates and switches are reset below.
    if (!Db::scalar(db, QStringLiteral("select PcID from TPlusCharge where ItemID=?"), {itemId}).isValid()) {
        QStringList cols{QStringLiteral("ItemID"), QStringLiteral("QuosACode")};
        // The line item's QuosACode is copied onto the sheet; recalcDocument and reportRows select
        // sheets by it.
        QVariantList binds{itemId, RowValue(line, QStringLiteral("QuosACode")).toString()};
        // All eleven amounts start at 0.0 rather than null, so 13 values are bound: ItemID,
        // QuosACode and the amounts.
        for (int n = 1; n <= Rows; ++n) {
            cols << amountColumn(n);
            binds << 0.0;
        }
        Db::exec(db, QStringLiteral("insert into TPlusCharge (%1) values (%2)").arg(cols.join(QLatin1Char(',')), Db::placeholders(cols.size())), binds);
    }
    // Rates and switches of the default set; without one, empty rates and switches off.
    const QVariantMap def = defaultRateSet(db);
    QStringList sets;
    QVariantList binds;
    for (int n = 2; n <= Rows; ++n) {
        sets << rateColumn(n) + QStringLiteral("=?");
        // Rates pass through stored() like an editor's entry, with noNumber() as the empty value.
        // They are not rounded, because they are not amount columns.
        binds << stored(rateColumn(n), RowValue(def, rateColumn(n)));
    }
    for (int n = 2; n <= Rows; ++n) {
        sets << switchColumn(n) + QStringLiteral("=?");
        binds << switchOn(RowValue(def, switchColumn(n)));
    }
    binds << itemId;
    // One statement makes 20 assignments, PP2 ... PP11 and IsCalc2 ... IsCalc11, on every sheet of
    // the line item, whether new or existing.
    Db::exec(db, QStringLiteral("update TPlusCharge set %1 where ItemID=?").arg(sets.join(QLatin1Char(','))), binds);
    tx.commit();
    return true;
}

QVariantMap ChargeSheets::valuesOf(const RecordSet *rs)
{
    QVariantMap m;
    // With no open record set or no current row the map is empty, and store then writes nothing.
    if (!rs->isOpen() || rs->currentRow() < 0)
        return m;
    for (const QString &c : editableColumns())
        m.insert(c, rs->fieldValue(c));
    return m;
}

void ChargeSheets::store(const QVariant &pcId, const QVariantMap &values, const QSqlDatabase &db)
{
    QStringList sets;
    QVariantList binds;
    for (const QString &c : editableColumns()) {
        bool present = false;
        QVariant v;
        // Keys match columns case-insensitively; if the map holds two spellings of one column, the
        // later key in the map's order wins.
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            if (it.key().compare(c, Qt::CaseInsensitive) == 0) {
                present = true;
                v = it.value();
            }
        // A column absent from `values` is left untouched, so a partial map updates only the
        // columns it names.
        if (!present)
            continue;
        sets << c + QStringLiteral("=?");
        binds << stored(c, v);
    }
    // With nothing to write, no statement is sent and no stale-row check happens.
    if (sets.isEmpty())
        return;
    binds << pcId;
    QSqlQuery q = Db::exec(db, QStringLiteral("update TPlusCharge set %1 where PcID=?").arg(sets.join(QLatin1Char(','))), binds);
    // No row matched the PcID, so the user is told another user changed or deleted the record.
    // Inside recalc this stops before any row is computed.
    if (q.numRowsAffected() == 0)
        throw DbError(QStringLiteral("该记录已被其他用户修改或删除。"));
}

void ChargeSheets::remove(const QVariant &pcId)
{
    // The affected count is not checked, so deleting a sheet that is already gone is not reported.
    Db::exec(QStringLiteral("delete from TPlusCharge where PcID=?"), {pcId});
}

void ChargeSheets::recalc(const QVariant &pcId, const QVariantMap &values, const QString &componentExpression, const QSqlDatabase &db)
{
    Transaction tx(db);
    // Values are stored inside the same transaction, so the formulas compute from the rates and
    // amounts just typed, and a later failing row leaves this store uncommitted too.
    store(pcId, values, db);
    // The switches as stored now decide which rows run.
    const QVariantMap sheet = Db::firstRow(db, QStringLiteral("select * from TPlusCharge where PcID=?"), {pcId});
    // Passing the stored sheet makes switched-off rows skip entirely, instead of relying only on
    // the IsCalcN=true filter.
    runRecalc(db, QStringLiteral("PcID=?"), {pcId}, componentExpression, &sheet);
    tx.commit();
}

void ChargeSheets::recalcDocument(const QString &code, const QString &componentExpression, const QSqlDatabase &db)
{
    Transaction tx(db);
    // No switch map is passed. Each row's statement still carries IsCalcN=true, so every sheet of
    // the document applies its own switches.
    runRecalc(db, QStringLiteral("QuosACode=?"), {code}, componentExpression, nullptr);
    tx.commit();
}

QList<QVariantMap> ChargeSheets::reportRows(const QSqlDatabase &db, const QString &code)
{
    QStringList captionCols;
    // Each settings column is prefixed with the join alias f.: 22 columns, FjXMnn and FjLYnn for
    // nn = 01 ... 11.
    for (int n = 1; n <= Rows; ++n)
        captionCols << QStringLiteral("f.") + nameColumn(n) << QStringLiteral("f.") + sourceColumn(n);
    // The lowest-FjID settings row is joined on 1=1 to every sheet, so each report row repeats the
    // same names and sources. With no settings row, the left join still keeps the sheets, with
    // null captions.
    return Db::rows(db,
                    QStringLiteral("select TPlusCharge.*, TQuos.QuosShowID, TQuos.BillGoodsCode, TQuos.QuosGoodsName, %1"
                                   " from TPlusCharge left join TQuos on TQuos.QuosItemID=TPlusCharge.ItemID"
                                   " left join (select * from DicFjCaption where FjID=(select min(FjID) from DicFjCaption)) f on 1=1"
                                   " where TPlusCharge.QuosACode=? order by TQuos.QuosShowID, TPlusCharge.ItemID, TPlusCharge.PcID")
                        .arg(captionCols.join(QLatin1Char(','))),
                    {code});
}

QVariantMap ChargeSheets::captions()
{
    return firstCaptions(Db::shared());
}

void ChargeSheets::openCaptions(RecordSet *rs)
{
    rs->setQuery(QStringLiteral("select * from DicFjCaption order by FjID"));
    rs->open();
    rs->fetchAll();
    // An empty table gets a fresh row to fill in. Otherwise the first row is made current, which
    // is the row captions() reads, since both order by FjID.
    if (rs->rowCount() == 0)
        rs->insert();
    else
        rs->setCurrentRow(0);
}

void ChargeSheets::applyCaptions(RecordSet *rs)
{
    // applyUpdates returns the number of failed rows; only the first error's message is raised.
    if (rs->applyUpdates(QStringLiteral("DicFjCaption"), {QStringLiteral("FjID")}) > 0)
        throw DbError(rs->lastErrors().first().message);
}

QVariantMap ChargeSheets::defaultCaptions()
{
    // Lists are indexed n - 1 for row n. Rows (1) and (4) have no formula or source text: row (1)
    // comes from componentExpression, and runRecalc skips row (4), so it keeps its amount.
    static const QStringList names{QStringLiteral("(1).元件费合计"), QStringLiteral("(2).辅助材料费"), QStringLiteral("(3).制造费"),
                                   QStringLiteral("(4).壳体"),      QStringLiteral("(5).直接费"),     QStringLiteral("(6).包装费计"),
                                   QStringLiteral("(7).运输费"),    QStringLiteral("(8).小计"),       QStringLiteral("(9).管理费"),
                                   QStringLiteral("(10).税费"),     QStringLiteral("造      价")};
    static const QStringList formulas{QString(),           QStringLiteral("pc1*pp2"),          QStringLiteral("pc1*pp3"),
                                      QString(),           QStringLiteral("pc1+pc2+pc3+pc4"),  QStringLiteral("pc5*pp6"),
                                      QStringLiteral("pc5*pp7"), QStringLiteral("pc5+pc6+pc7"), QStringLiteral("pc8*pp9"),
                                      QStringLiteral("pc8*pp10"), QStringLiteral("pc8+pc9+pc10")};
    static const QStringList sources{QString(),                 QStringLiteral("(1) X"),         QStringLiteral("(1) X"),
                                     QString(),                 QStringLiteral("(1) +(2) +(3) +(4)"), QStringLiteral("(5) X"),
                                     QStringLiteral("(5) X"),   QStringLiteral("(5) +(6) +(7)"), QStringLiteral("(8) X"),
                                     QStringLiteral("(8) X"),   QStringLiteral("(8) +(9) +(10)")};
    QVariantMap m;
    for (int n = 1; n <= Rows; ++n) {
        m.insert(nameColumn(n), names.at(n - 1));
        m.insert(formulaColumn(n), formulas.at(n - 1));
        m.insert(sourceColumn(n), sources.at(n - 1));
    }
    return m;
}

void ChargeSheets::openRateSets(RecordSet *rs)
{
    rs->setQuery(QStringLiteral("select * from DicCalc order by CID"));
    rs->open();
    rs->fetchAll();
}

void ChargeSheets::applyRateSets(RecordSet *rs)
{
    if (rs->applyUpdates(QStringLiteral("DicCalc"), {QStringLiteral("CID")}) > 0)
        throw DbError(rs->lastErrors().first().message);
}

QVariantMap ChargeSheets::defaultRateSet(const QSqlDatabase &db)
{
    // With several rate sets marked default, the one with the lowest CID is used.
    return Db::firstRow(db, QStringLiteral("select * from DicCalc where Tdefault=true order by CID"));
}
