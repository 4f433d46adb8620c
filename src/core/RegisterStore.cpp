/*
 * Reads and writes every register through its RegisterDef: the edit list and the search results
 * open in keyset packets, a document's lines load in full, and a save writes the header and its
 * lines in one transaction. save leads to writeDocument, which builds typed values with
 * tableRecord, rowValues and columnValue and writes them with insertRow, updateRow or a
 * RecordVersion compare-and-set. searchSql joins criteria, radios, scope and date pairs into one
 * statement that search pages through. Audit and close marks go through setMark under the version
 * read. Scope, list ownership and stamps come from Session::current().
 */
#include "RegisterStore.h"
#include "Database.h"
#include "KeysetPackets.h"
#include "NumberedSave.h"
#include "Numbering.h"
#include "RecordSet.h"
#include "RecordVersion.h"
#include "Rights.h"
#include "Session.h"

#include <QSqlField>
#include <QSqlRecord>

namespace {

// Every table and column name spliced into SQL text goes through Db::ident; values always travel
// as binds.
QString id(const QString &name)
{
    return Db::ident(name);
}

// Joined with its lines, a result row carries the code twice: the header's
// and the line's (empty for a registration without lines). The header's is
// named once more at the end, so whoever reads the code by name, first or
// last of that name, reads the header's.
QString headerCode(const RegisterDef &def)
{
    // Used by searchSql and printDatasets for the Lines search base, after b.* and l.*, so the
    // joined row carries the header's code again at the end.
    return QStringLiteral("b.%1 as %1").arg(id(def.codeColumn));
}


// The columns and types of a table, from an empty select.
QSqlRecord tableRecord(const QString &table)
{
    // The condition 1=0 returns no rows, yet the record still lists every column with its type;
    // rowValues and columnValue use it to drop unknown columns and to type values.
    return Db::exec(QStringLiteral("select * from %1 where 1=0").arg(id(table))).record();
}

// A value as the column takes it: PostgreSQL will not take text for a
// number or a date, nor 0/1 for a boolean; an empty text in such a column
// is no value.
QVariant columnValue(const QSqlRecord &rec, const QString &column, const QVariant &v)
{
    // A column the table does not have passes its value through unchanged.
    const int i = rec.indexOf(column);
    if (i < 0)
        return v;
    // An empty text in a date or number column is no value (a date takes no "").
    const QMetaType t = rec.field(i).metaType();
    // Example: "" or "  " for a numeric or date column becomes a null of that column's type, while
    // "" for a text column stays ""; an invalid QVariant also becomes a typed null.
    if (!v.isValid() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty() && t.id() != QMetaType::QString))
        return QVariant(t);
    // Any other value is handed to TypedValue with the table record and column.
    return TypedValue(rec, column, v);
}

// The values of one record-set row by column name, limited to the table's columns.
QVariantMap rowValues(const RecordSet *rs, int row, const QSqlRecord &table)
{
    QVariantMap out;
    // Record-set columns not in the table (joined or computed) are skipped; keys take the table's
    // spelling, and a name met twice keeps its first value.
    for (int c = 0; c < rs->fieldCount(); ++c) {
        const QString name = rs->fieldName(c);
        const int t = table.indexOf(name);
        if (t < 0 || out.contains(table.fieldName(t)))
            continue;
        out.insert(table.fieldName(t), rs->value(row, c));
    }
    return out;
}

QVariant valueOf(const QVariantMap &values, const QString &column)
{
    return Db::value(values, column);
}

// Sets a column's value under the key the map already has for it
// (PostgreSQL gives the names in lower case).
void setValueOf(QVariantMap &values, const QString &column, const QVariant &v)
{
    // Matching case-insensitively keeps a single key per column, so "PayCode" replaces "paycode"
    // instead of adding a second key that insertRow would write twice.
    for (auto it = values.begin(); it != values.end(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0) {
            it.value() = v;
            return;
        }
    values.insert(column, v);
}

// Inserts the non-empty values (never the identity); returns the identity given.
QVariant insertRow(const QString &table, const QString &identity, const QVariantMap &values, const QSqlRecord &rec)
{
    QStringList cols, marks;
    QVariantList binds;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        // The identity is left out so the database assigns it, and nulls are left out so column
        // defaults apply.
        if (it.key().compare(identity, Qt::CaseInsensitive) == 0 || it.value().isNull())
            continue;
        const QVariant v = columnValue(rec, it.key(), it.value());
        // columnValue may turn an empty text into a null; such columns are dropped as well.
        if (v.isNull())
            continue;
        cols << id(it.key());
        marks << QStringLiteral("?");
        binds << v;
    }
    const bool pg = Db::sharedKind() == DbKindPostgres;
    // With no column left the statement takes the "default values" form, as an empty column list
    // is not valid SQL.
    QString sql = cols.isEmpty() ? QStringLiteral("insert into %1 default values").arg(id(table))
                                 : QStringLiteral("insert into %1 (%2) values (%3)").arg(id(table), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // On PostgreSQL the identity comes back through "returning"; elsewhere from lastInsertId. No
    // row returned gives an invalid QVariant.
    if (pg)
        sql += QStringLiteral(" returning ") + id(identity);
    QSqlQuery q = Db::exec(sql, binds);
    if (pg)
        return q.next() ? q.value(0) : QVariant();
    return q.lastInsertId();
}

// Rewrites `columns` of the row `rowId`; false when there is no such row.
bool updateRow(const QString &table, const QString &identity, const QVariant &rowId, const QStringList &columns, const QVariantMap &values,
               const QSqlRecord &rec)
{
    QStringList sets;
    QVariantList binds;
    for (const QString &c : columns) {
        // Columns the table lacks are skipped; if none remain, nothing is written and the call
        // counts as a success.
        if (rec.indexOf(c) < 0)
            continue;
        sets << id(c) + QStringLiteral(" = ?");
        binds << columnValue(rec, c, valueOf(values, c));
    }
    if (sets.isEmpty())
        return true;
    binds << rowId;
    const QSqlQuery q = Db::exec(QStringLiteral("update %1 set %2 where %3 = ?").arg(id(table), sets.join(QStringLiteral(", ")), id(identity)), binds);
    // Zero rows affected means the row is gone; an unknown count (-1) counts as written.
    return q.numRowsAffected() != 0;
}

// The compare-and-set of a register document by its identity.
RecordVersion::Update versionUpdate(const RegisterDef &def, const QVariant &rowId, int expected)
{
    RecordVersion::Update u;
    u.table = def.table;
    u.idColumn = def.idColumn;
    // The row is found and versioned by the same identity column.
    u.keyColumn = def.idColumn;
    u.key = rowId;
    u.expected = expected;
    return u;
}

// Writes the header and lines of one document under `code`; `version` gets
// the header's version stored.
QVariant writeDocument(const RegisterDef &def, const RecordSet *header, const RecordSet *lines, bool isNew, const QString &code,
                       int *version)
{
    const QSqlRecord headRec = tableRecord(def.table);
    QVariantMap values = rowValues(header, header->currentRow(), headRec);
    // A list's first field is the user's, empty or not.
    if (def.isNumbered())
        setValueOf(values, def.codeColumn, code);
    // For a new document this is whatever the row held (possibly a copied identity); insertRow's
    // result replaces it.
    QVariant headId = valueOf(values, def.idColumn);
    // The version, editor and edited column names are derived from the identity column.
    const RecordVersion::Columns v = RecordVersion::forIdentity(def.idColumn);
    if (isNew) {
        // A new document starts at version 0, whatever a copied row held.
        setValueOf(values, v.version, 0);
        setValueOf(values, v.editor, Session::current().operatorName);
        setValueOf(values, v.edited, QDateTime::currentDateTime());
        headId = insertRow(def.table, def.idColumn, values, headRec);
        *version = 0;
    } else {
        // Written only as it was read: changed or deleted by another
        // workstation meanwhile, the save stops here and rolls back.
        QStringList sets;
        QVariantList binds;
        // Only editable columns are rewritten, so code, maker and stamps stay as stored; the
        // compare-and-set below writes them only if the stored version still equals the one read.
        for (const QString &c : def.editableColumns()) {
            if (headRec.indexOf(c) < 0)
                continue;
            sets << id(c) + QStringLiteral(" = ?");
            binds << columnValue(headRec, c, valueOf(values, c));
        }
        *version = RecordVersion::update(Db::shared(), versionUpdate(def, headId, RecordVersion::in(values, v)), sets, binds);
    }
    // A single-table register, or a save without a lines record set, writes the header only and
    // leaves stored lines untouched.
    if (!def.hasLines() || !lines)
        return headId;

    // lineColumns is every line-table column except its identity; updateRow rewrites all of them
    // for a changed line.
    const QSqlRecord lineRec = tableRecord(def.lines.table);
    QStringList lineColumns;
    for (int c = 0; c < lineRec.count(); ++c)
        if (lineRec.fieldName(c).compare(def.lines.idColumn, Qt::CaseInsensitive) != 0)
            lineColumns << lineRec.fieldName(c);
    QVariantList kept;
    for (int r = 0; r < lines->rowCount(); ++r) {
        // Each line gets the header's final code, so the lines of a renumbered new document follow
        // its number.
        QVariantMap lv = rowValues(lines, r, lineRec);
        setValueOf(lv, def.lines.codeColumn, code);
        const QVariant lineId = valueOf(lv, def.lines.idColumn);
        // A row marked Inserted, or one without an identity, is inserted; its new identity joins
        // `kept` so the delete below spares it.
        if (lines->rowStatus(r) == RecordSet::RowStatus::Inserted || lineId.isNull()) {
            kept << insertRow(def.lines.table, def.lines.idColumn, lv, lineRec);
            continue;
        }
        kept << lineId;
        // An existing line is rewritten when modified, or on a new document, where it takes the
        // new code with every other column.
        if (lines->rowStatus(r) == RecordSet::RowStatus::Modified || isNew)
            updateRow(def.lines.table, def.lines.idColumn, lineId, lineColumns, lv, lineRec);
    }
    // The document's stored lines that are no longer listed go.
    QString sql = QStringLiteral("delete from %1 where %2 = ?").arg(id(def.lines.table), id(def.lines.codeColumn));
    // Example: kept = {7, 9} gives "delete ... where code = ? and id not in (?,?)" with binds
    // code, 7, 9; with nothing kept every stored line of the code goes.
    QVariantList binds{code};
    if (!kept.isEmpty()) {
        QStringList marks;
        for (const QVariant &k : std::as_const(kept)) {
            marks << QStringLiteral("?");
            binds << k;
        }
        sql += QStringLiteral(" and %1 not in (%2)").arg(id(def.lines.idColumn), marks.join(QLatin1Char(',')));
    }
    Db::exec(sql, binds);
    return headId;
}

QString condition(const RegisterCriterion &c, const QString &value, QVariantList *binds)
{
    // Every criterion refers to the header under alias b, also when the lines are joined.
    const QString column = QStringLiteral("b.") + id(c.column);
    switch (c.match) {
    // The value is escaped, so typing "50%" finds that text itself rather than everything holding
    // "50".
    case RegisterCriterion::Contains:
        *binds << QStringLiteral("%") + Db::likeEscape(value) + QStringLiteral("%");
        return QStringLiteral(" and ") + Db::matchSql(column);
    case RegisterCriterion::Like:
        *binds << Db::likeEscape(value);
        return QStringLiteral(" and ") + Db::matchSql(column);
    // Example: "12.5" binds 12.5; "abc" throws a DbError naming the caption without "：", e.g.
    // "金额：" becomes "金额".
    case RegisterCriterion::NumberEquals: {
        bool ok = false;
        const double d = value.trimmed().toDouble(&ok);
        if (!ok)
            throw DbError(QStringLiteral("“%1”中请输入数字。").arg(QString(c.caption).remove(QStringLiteral("："))));
        *binds << d;
        return QStringLiteral(" and %1 = ?").arg(column);
    }
    // Casting the number to text lets "12" find 112 and 12.5.
    case RegisterCriterion::NumberTextContains:
        *binds << QStringLiteral("%") + Db::likeEscape(value.trimmed()) + QStringLiteral("%");
        return QStringLiteral(" and ") + Db::matchSql(QStringLiteral("cast(%1 as text)").arg(column));
    }
    return QString();
}

QString scopeCondition(const RegisterDef &def, QVariantList *binds)
{
    const Session &s = Session::current();
    const QString maker = QStringLiteral("b.") + id(def.makerColumn);
    switch (def.scope) {
    case RegisterDef::Scope::None:
        return QString();
    case RegisterDef::Scope::OwnDepartmentColumn:
        // When NoAuthority reports scopeAll as held, no condition is added and every document is
        // found.
        if (!NoAuthority(def.rights.scopeAll, false))
            return QString();
        *binds << s.department;
        return QStringLiteral(" and b.%1 = ?").arg(id(def.scopeDepartmentColumn));
    case RegisterDef::Scope::OwnOrAll:
        if (!NoAuthority(def.rights.scopeAll, false))
            return QString();
        *binds << s.operatorName;
        return QStringLiteral(" and %1 = ?").arg(maker);
    case RegisterDef::Scope::OwnDepartmentOrAll:
        if (!NoAuthority(def.rights.scopeAll, false))
            return QString();
        // The department right finds documents whose maker is an operator of the same department
        // in DicOperator.
        if (!NoAuthority(def.rights.scopeDepartment, false)) {
            // Documents made by an operator of the same department.
            *binds << s.department;
            return QStringLiteral(" and exists (select 1 from DicOperator o where o.OperatorName = %1 and o.OperatorDept = ?)").arg(maker);
        }
        *binds << s.operatorName;
        // Neither right: only the operator's own documents.
        return QStringLiteral(" and %1 = ?").arg(maker);
    }
    return QString();
}

QString listWhere(const RegisterDef &def, const QString &onlyCode, QVariantList *binds)
{
    // A code asked for wins over listOwnOnly: that one document, whoever made it.
    if (!onlyCode.isEmpty()) {
        *binds << onlyCode;
        return QStringLiteral(" where %1 = ?").arg(id(def.codeColumn));
    }
    if (def.listOwnOnly) {
        *binds << Session::current().operatorName;
        return QStringLiteral(" where %1 = ?").arg(id(def.makerColumn));
    }
    return QString();
}

} // namespace

void RegisterStore::openList(RecordSet *rs, const RegisterDef &def, const QString &onlyCode)
{
    // Read packet by packet after the last row's order, so that a long
    // register opens at once on PostgreSQL too.
    KeysetQuery q;
    q.select = QStringLiteral("select * from %1").arg(id(def.table));
    const QString where = listWhere(def, onlyCode, &q.binds);
    if (!where.isEmpty())
        q.where << where.mid(7);   // " where "
    q.keyExpr = id(def.idColumn);
    q.keyField = def.idColumn;
    // Ordered by identity, the identity alone is the key in listDescending's direction; otherwise
    // the order column leads in that direction and the identity breaks ties, always descending.
    if (def.listOrder().compare(def.idColumn, Qt::CaseInsensitive) == 0) {
        q.descending = def.listDescending;
    } else {
        q.leading << KeysetQuery::Term{id(def.listOrder()), def.listOrder(), def.listDescending};
        q.descending = true;
    }
    KeysetPackets::open(rs, q, rs->packetRec());
}

qint64 RegisterStore::countList(const RegisterDef &def, const QString &onlyCode)
{
    QVariantList binds;
    // Built from the same listWhere, the count matches the rows openList pages through.
    return Db::scalar(QStringLiteral("select count(*) from %1%2").arg(id(def.table), listWhere(def, onlyCode, &binds)), binds).toLongLong();
}

void RegisterStore::openLines(RecordSet *rs, const RegisterDef &def, const QString &code)
{
    if (!def.hasLines())
        return;
    // A document without a number yet has no lines (not those of an empty code).
    if (code.isEmpty())
        rs->setQuery(QStringLiteral("select * from %1 where 1=0").arg(id(def.lines.table)));
    else
        rs->setQuery(QStringLiteral("select * from %1 where %2 = ? order by %3")
                         .arg(id(def.lines.table), id(def.lines.codeColumn), id(def.lines.idColumn)),
                     {code});
    // The lines of one document are read in full rather than in packets.
    rs->open();
    rs->fetchAll();
}

QString RegisterStore::nextNumber(const RegisterDef &def, const QDate &date)
{
    // Only the date of the rule is set; None returns an empty string.
    ThlRecNo rule;
    rule.BillDate = date;
    switch (def.numbering) {
    case RegisterDef::Numbering::ByBillId:
        return NextBillNoByID(rule, def.billId);
    case RegisterDef::Numbering::ByTable:
        return NextBillNo(rule, def.table);
    case RegisterDef::Numbering::None:
        break;
    }
    return QString();
}

bool RegisterStore::exists(const RegisterDef &def, const QString &code)
{
    // A code with no row makes the scalar invalid, so false.
    return Db::scalar(QStringLiteral("select 1 from %1 where %2 = ?").arg(id(def.table), id(def.codeColumn)), {code}).isValid();
}

QVariantMap RegisterStore::read(const RegisterDef &def, const QString &code)
{
    return Db::firstRow(QStringLiteral("select * from %1 where %2 = ?").arg(id(def.table), id(def.codeColumn)), {code});
}

RegisterStore::Saved RegisterStore::save(const RegisterDef &def, const RecordSet *header, const RecordSet *lines, bool isNew, const QDate &date)
{
    // Names are checked before anything touches the database.
    def.check();
    if (!header || header->currentRow() < 0)
        throw DbError(QStringLiteral("没有要保存的单据。"));
    Saved out;
    // The code as shown on the screen; a register without a code column gives an empty one.
    const QString shown = def.codeColumn.isEmpty() ? QString() : header->fieldValue(def.codeColumn).toString();
    // An existing document, or an unnumbered register, is stored under the code shown, in one
    // transaction, never renumbered.
    if (!isNew || !def.isNumbered()) {
        Transaction tx;
        out.id = writeDocument(def, header, lines, isNew, shown, &out.version);
        tx.commit();
        out.code = shown;
        return out;
    }
    // With a number already shown, it is kept when no stored document has it; a unique violation
    // from a concurrent save falls through to fresh numbering, any other error propagates.
    if (def.keepFreeNumber && !shown.isEmpty()) {
        // The number shown at New stays while nobody has stored it.
        try {
            Transaction tx;
            if (!exists(def, shown)) {
                out.id = writeDocument(def, header, lines, true, shown, &out.version);
                tx.commit();
                out.code = shown;
                return out;
            }
        } catch (const DbError &e) {
            if (!e.isUniqueViolation())
                throw;
        }
    }
    // The same numbering source as nextNumber: the bill id or the header table.
    NumberedSave numbered = def.numbering == RegisterDef::Numbering::ByBillId ? NumberedSave::byId(def.billId) : NumberedSave::byTable(def.table);
    // Without a valid date the business day numbers the document; the callback writes it under
    // each number NumberedSave hands over.
    out.code = numbered.save(date.isValid() ? date : Session::businessDay(), [&](const QString &number) {
        out.id = writeDocument(def, header, lines, true, number, &out.version);
    });
    // True when the stored number differs from the one shown, e.g. when the shown number was taken
    // meanwhile.
    out.renumbered = out.code != shown;
    return out;
}

void RegisterStore::remove(const RegisterDef &def, const QVariant &rowId, const QString &code)
{
    Transaction tx;
    // Lines go first by code, then the header by identity, together in one transaction; an empty
    // code leaves lines untouched.
    if (def.hasLines() && !code.isEmpty())
        Db::exec(QStringLiteral("delete from %1 where %2 = ?").arg(id(def.lines.table), id(def.lines.codeColumn)), {code});
    Db::exec(QStringLiteral("delete from %1 where %2 = ?").arg(id(def.table), id(def.idColumn)), {rowId});
    tx.commit();
}

namespace {
// Sets a mark (audit, closing) under the version read; false when the
// document is gone, or, written without a version, when `extraWhere` kept it.
bool setMark(const RegisterDef &def, const QVariant &rowId, int version, const QStringList &sets, const QVariantList &binds,
             const QString &extraWhere, QVariantMap *stamped)
{
    RecordVersion::Update u = versionUpdate(def, rowId, version);
    // extraWhere narrows the update further, e.g. to documents not yet closed.
    u.extraWhere = extraWhere;
    Transaction tx;
    int stored = 0;
    try {
        stored = RecordVersion::update(Db::shared(), u, sets, binds);
    } catch (const StaleRecord &e) {
        // Deleted, or excluded by extraWhere when written without a version (version < 0): false.
        // A document changed elsewhere rethrows the StaleRecord.
        if (e.deleted() || version < 0)
            return false;
        throw;
    }
    tx.commit();
    // The caller's map gets the stored version, ready for the next compare-and-set.
    if (stamped)
        stamped->insert(RecordVersion::forIdentity(def.idColumn).version, stored);
    return true;
}
} // namespace

bool RegisterStore::setAudit(const RegisterDef &def, const QVariant &rowId, bool on, QVariantMap *stamped, int version)
{
    // Setting the mark stamps the operator and business day; clearing it binds typed nulls so both
    // columns become null.
    const QVariant who = on ? QVariant(Session::current().operatorName) : QVariant(QMetaType(QMetaType::QString));
    const QVariant when = on ? QVariant(Session::businessDay()) : QVariant(QMetaType(QMetaType::QDate));
    // A document closed meanwhile on another workstation keeps its mark.
    const QString closedKeeps = def.hasClosing() ? QStringLiteral(" and %1 is null").arg(id(def.closeDateColumn)) : QString();
    // The closedKeeps condition makes a document closed elsewhere count as excluded rather than
    // audited.
    if (!setMark(def, rowId, version, {id(def.auditorColumn) + QStringLiteral(" = ?"), id(def.auditDateColumn) + QStringLiteral(" = ?")},
                 {who, when}, closedKeeps, stamped))
        return false;
    if (stamped) {
        stamped->insert(def.auditorColumn, who);
        stamped->insert(def.auditDateColumn, when);
    }
    return true;
}

bool RegisterStore::setClosed(const RegisterDef &def, const QVariant &rowId, bool on, QVariantMap *stamped, int version)
{
    QDateTime now = QDateTime::currentDateTime();
    // Rebuilding the time drops milliseconds, so the stamp holds whole seconds.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    const QVariant when = on ? QVariant(now) : QVariant(QMetaType(QMetaType::QDateTime));
    QStringList sets{id(def.closeDateColumn) + QStringLiteral(" = ?")};
    QVariantList binds{when};
    const QVariant who = on ? QVariant(Session::current().operatorName) : QVariant(QMetaType(QMetaType::QString));
    // The closer's name is stamped only when the register has such a column.
    if (!def.closeManColumn.isEmpty()) {
        sets << id(def.closeManColumn) + QStringLiteral(" = ?");
        binds << who;
    }
    // No extra condition: closing is guarded by the version alone here.
    if (!setMark(def, rowId, version, sets, binds, QString(), stamped))
        return false;
    if (stamped) {
        stamped->insert(def.closeDateColumn, when);
        if (!def.closeManColumn.isEmpty())
            stamped->insert(def.closeManColumn, who);
    }
    return true;
}

int RegisterStore::versionOf(const RegisterDef &def, const RecordSet *header)
{
    // No open record set or no current row gives -1, which setMark takes as written without a
    // version.
    if (!header || !header->isOpen() || header->currentRow() < 0)
        return -1;
    return RecordVersion::of(header->fieldValue(versionColumn(def)));
}

QString RegisterStore::versionColumn(const RegisterDef &def)
{
    return RecordVersion::forIdentity(def.idColumn).version;
}

QString RegisterStore::searchSql(const RegisterDef &def, const SearchInput &in, QVariantList *binds)
{
    def.check();
    QString sql;
    // The Lines base gives one row per line, with b.*, then l.*, then the header code again.
    if (def.searchBase == RegisterDef::SearchBase::Lines)
        sql = QStringLiteral("select b.*, l.*, %1 from %2 b left join %3 l on b.%4 = l.%5 where 1=1")
                  .arg(headerCode(def), id(def.table), id(def.lines.table), id(def.codeColumn), id(def.lines.codeColumn));
    else
        sql = QStringLiteral("select b.* from %1 b where 1=1").arg(id(def.table));
    for (const RegisterCriterion &c : def.criteria) {
        // A criterion left blank adds nothing; the others receive the value as typed.
        const QString v = in.values.value(c.name);
        if (!v.trimmed().isEmpty())
            sql += condition(c, v, binds);
    }
    for (const RegisterRadio &r : def.radios) {
        // An unknown group name falls back to defaultChoice; an index out of range yields a
        // default Choice whose op is Nothing, so no condition.
        const RegisterRadio::Choice ch = r.choices.value(in.radios.value(r.name, r.defaultChoice));
        const QString column = QStringLiteral("b.") + id(r.column);
        switch (ch.op) {
        case RegisterRadio::Choice::Nothing:
            break;
        case RegisterRadio::Choice::Equals:
            sql += QStringLiteral(" and %1 = ?").arg(column);
            *binds << ch.value;
            break;
        case RegisterRadio::Choice::IsNull:
            sql += QStringLiteral(" and %1 is null").arg(column);
            break;
        case RegisterRadio::Choice::IsNotNull:
            sql += QStringLiteral(" and %1 is not null").arg(column);
            break;
        }
    }
    sql += scopeCondition(def, binds);
    for (int i = 0; i < def.datePairs.size(); ++i) {
        // A missing pair gives two invalid dates: no bound on either end.
        const QPair<QDate, QDate> range = in.dates.value(i);
        const QString column = QStringLiteral("b.") + id(def.datePairs.at(i).column);
        // Whole days: from the first moment of `from` to before the day after `to`.
        if (range.first.isValid()) {
            sql += QStringLiteral(" and %1 >= ?").arg(column);
            *binds << range.first;
        }
        if (range.second.isValid()) {
            // To = day D binds D + 1 with "<", so a time late on day D still matches.
            sql += QStringLiteral(" and %1 < ?").arg(column);
            *binds << range.second.addDays(1);
        }
    }
    // The search order column first, the identity in the same direction to break ties, then the
    // line identity; search mirrors this in its keyset terms.
    const QString dir = def.searchDescending ? QStringLiteral(" desc") : QString();
    sql += QStringLiteral(" order by b.%1%2").arg(id(def.searchOrder()), dir);
    if (def.searchOrder().compare(def.idColumn, Qt::CaseInsensitive) != 0)
        sql += QStringLiteral(", b.%1%2").arg(id(def.idColumn), dir);
    if (def.searchBase == RegisterDef::SearchBase::Lines)
        sql += QStringLiteral(", l.%1").arg(id(def.lines.idColumn));
    return sql;
}

void RegisterStore::search(RecordSet *rs, const RegisterDef &def, const SearchInput &in)
{
    QVariantList binds;
    const QString sql = searchSql(def, in, &binds);
    // Read packet by packet after the last row's order (its date or other
    // order column, the document's identity, the line's), so the first rows
    // come at once however many match.
    KeysetQuery q = KeysetQuery::fromSearch(sql, binds);
    // The leading terms must follow the order by of searchSql, or packets after the first would
    // skip or repeat rows.
    const bool byId = def.searchOrder().compare(def.idColumn, Qt::CaseInsensitive) == 0;
    if (!byId)
        q.leading << KeysetQuery::Term{QStringLiteral("b.") + id(def.searchOrder()), def.searchOrder(), def.searchDescending};
    if (def.searchBase == RegisterDef::SearchBase::Lines) {
        q.leading << KeysetQuery::Term{QStringLiteral("b.") + id(def.idColumn), def.idColumn, def.searchDescending};
        // With lines joined the line identity is the key; it is nullable, since a document without
        // lines has a null there.
        q.keyExpr = QStringLiteral("l.") + id(def.lines.idColumn);
        q.keyField = def.lines.idColumn;
        q.keyNullable = true;   // a document without lines
    } else {
        q.keyExpr = QStringLiteral("b.") + id(def.idColumn);
        q.keyField = def.idColumn;
        q.descending = def.searchDescending;
    }
    KeysetPackets::open(rs, q, rs->packetRec());
}

QList<QVariantMap> RegisterStore::counterpartsNamed(const QString &partial, int limit)
{
    // The partial name is escaped, so its % and _ match literally.
    const QString pattern = QStringLiteral("%") + Db::likeEscape(partial) + QStringLiteral("%");
    const QString name = Session::current().operatorName;
    // Clients (ClientFlag 客户) and suppliers (供应商) are matched in two branches; each is limited to
    // the operator's own salesman rows unless NoAuthority reports its right as held.
    QVariantList binds{pattern, QStringLiteral("客户")};
    QString sql = QStringLiteral("select ClientName, ClientBank, ClientZh, ClientContact, ClientContactMP, ClientTel, ClientAddress, ClientZip from TClient where (") + Db::matchSql(QStringLiteral("ClientName")) + QStringLiteral(" and ClientFlag = ?");
    if (!NoAuthority(QStringLiteral("S03B02B08"), false)) {
        sql += QStringLiteral(" and ClientSalesman = ?");
        binds << name;
    }
    sql += QStringLiteral(") or (") + Db::matchSql(QStringLiteral("ClientName")) + QStringLiteral(" and ClientFlag = ?");
    binds << pattern << QStringLiteral("供应商");
    if (!NoAuthority(QStringLiteral("S03B03B08"), false)) {
        sql += QStringLiteral(" and ClientSalesman = ?");
        binds << name;
    }
    // Ordered by ClientID; a limit of zero or less still returns up to one row.
    sql += QStringLiteral(") order by ClientID limit %1").arg(qMax(1, limit));
    return Db::rows(sql, binds);
}

QList<ReportDataset> RegisterStore::printDatasets(int printId, const QString &code, bool *handled)
{
    // handled is false when the print id belongs to no register; the list is then empty.
    const RegisterDef *def = RegisterDefs::byPrintId(printId);
    *handled = def != nullptr;
    if (!def)
        return {};
    // An unknown code throws a message with the register's caption and the code.
    if (!exists(*def, code))
        throw DbError(QStringLiteral("%1“%2”不存在。").arg(def->caption, code));
    // Which screen prints follows from which PrintID matched.
    const bool edit = def->printEdit == printId;
    QList<ReportDataset> out;
    if (!def->isNumbered()) {
        // A list prints from its whole list, standing on the row asked for.
        ReportDataset all = ReportDataset::fromRows(def->editListDataset,
                                                    Db::rows(QStringLiteral("select * from %1 order by %2").arg(id(def->table), id(def->idColumn))));
        // The current row is the first whose code equals the one asked for; with no match no row
        // is made current.
        for (int r = 0; r < all.rowCount(); ++r)
            if (all.value(r, def->codeColumn).toString() == code) {
                all.setCurrent(r);
                break;
            }
        return {all};
    }
    const QString headerName = edit ? def->editListDataset : def->searchDataset;
    QString sql = QStringLiteral("select * from %1 where %2 = ?").arg(id(def->table), id(def->codeColumn));
    // From the search screen with the Lines base, the header dataset has the joined shape of the
    // search results, one row per line.
    if (!edit && def->searchBase == RegisterDef::SearchBase::Lines)
        sql = QStringLiteral("select b.*, l.*, %1 from %2 b left join %3 l on b.%4 = l.%5 where b.%4 = ? order by l.%6")
                  .arg(headerCode(*def), id(def->table), id(def->lines.table), id(def->codeColumn), id(def->lines.codeColumn),
                       id(def->lines.idColumn));
    out << ReportDataset::fromRows(headerName, Db::rows(sql, {code}));
    const QString linesName = edit ? def->editLinesDataset : def->searchLinesDataset;
    // A lines dataset is built only when named; a register without lines hands over an empty one
    // under that name.
    if (!linesName.isEmpty()) {
        QList<QVariantMap> rows;
        if (def->hasLines())
            rows = Db::rows(QStringLiteral("select * from %1 where %2 = ? order by %3")
                                .arg(id(def->lines.table), id(def->lines.codeColumn), id(def->lines.idColumn)),
                            {code});
        out << ReportDataset::fromRows(linesName, rows);
    }
    return out;
}
