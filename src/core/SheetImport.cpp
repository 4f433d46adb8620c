/*
 * Imports worksheet rows into the table named by a grid definition, for the grids listed in
 * offers. fields reads the DicGrids mapping of program fields to sheet headings, leaving key
 * columns out, and storeMapping saves edits to it. prepare matches headings to table columns,
 * fixes each column's kind and length bound, and reads the sheet once. That reading rejects blank
 * or repeated codes and repeated client names, and counts codes already stored. run reads stored
 * codes again, converts every cell with convert and inserts through BatchedInsert inside one
 * transaction, calling the progress callback, which may cancel.
 */
#include "SheetImport.h"
#include "BatchedInsert.h"
#include "Database.h"
#include "SheetReader.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlField>
#include <QSqlIndex>

#include <cmath>

using SchemaColumns::Kind;

// Thrown by run when the progress callback returns false; in every case this happens before
// tx.commit().
SheetImport::Cancelled::Cancelled() : DbError(QStringLiteral("导入已取消，没有导入任何数据。")) {}

namespace {

// The columns that identify a row of each importable table: the unique code
// of goods and of clients and suppliers, a category's group and code, an
// employee's number. Labels have none.
QStringList codeColumns(const QString &table)
{
    // Keys are lower-case because the lookup lower-cases the table name. A table that is not
    // listed gets an empty list, which turns off every code check.
    static const QHash<QString, QStringList> codes = {
        {QStringLiteral("tgoods"), {QStringLiteral("GoodsCode")}},
        {QStringLiteral("tclient"), {QStringLiteral("ClientCode")}},
        {QStringLiteral("dictype"), {QStringLiteral("TypeGroup"), QStringLiteral("TypeCode")}},
        {QStringLiteral("tead"), {QStringLiteral("EadCardID")}},
    };
    return codes.value(table.toLower());
}

// The kind a column is declared with, or what the engine reports for a
// column that no schema script declares (added by an administrator).
Kind columnKind(const QString &table, const QSqlField &f)
{
    // A schema declaration takes precedence; the engine's type is consulted only for undeclared
    // columns.
    const Kind k = SchemaColumns::kind(table, f.name());
    if (k != Kind::Unknown)
        return k;
    // Auto-increment fields count as Id, which prepare refuses to import into.
    if (f.isAutoValue())
        return Kind::Id;
    switch (f.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Real;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Kind::Int;
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::QDate:
        return Kind::Date;
    case QMetaType::QDateTime:
        return Kind::DateTime;
    case QMetaType::QByteArray:
        return Kind::Blob;
    // Strings and any type not listed are treated as text.
    default:
        return Kind::Text;
    }
}

// The columns of a table as the engine reports them.
QSqlRecord tableRecord(const QString &table)
{
    // "where 1=0" returns no rows, but the result still carries the full column list.
    return Db::exec(QStringLiteral("select * from %1 where 1=0").arg(Db::ident(table))).record();
}

QString columnName(const QSqlRecord &rec, const QString &field)
{
    // Returns the column name as the record spells it, or an empty string when the table has no
    // such column.
    const int i = rec.indexOf(field);
    return i < 0 ? QString() : rec.fieldName(i);
}

// The key column of a table (none for a table without one).
QStringList keyColumns(const QString &table)
{
    QStringList out;
    const QSqlRecord rec = tableRecord(table);
    for (int i = 0; i < rec.count(); ++i)
        if (SchemaColumns::kind(table, rec.fieldName(i)) == Kind::Id)
            out << rec.fieldName(i);
    // The engine's primary index is used only when the scripts declare no Id column. A table with
    // neither gives an empty list.
    if (out.isEmpty()) {
        const QSqlIndex pk = Db::shared().primaryIndex(table);
        for (int i = 0; i < pk.count(); ++i)
            out << pk.fieldName(i);
    }
    return out;
}

// The text a plan's column takes from a sheet row.
QString cellText(const SheetRow &cells, const SheetImport::Plan::Column &c)
{
    // A heading can sit over several sheet columns; the first non-blank trimmed cell among them
    // wins, and all blank gives an empty string.
    for (int col : c.sheetColumns) {
        const QString t = cells.cell(col).trimmed();
        if (!t.isEmpty())
            return t;
    }
    return QString();
}

// The sheet columns a plan reads.
SheetColumns mappedColumns(const SheetImport::Plan &plan)
{
    QList<int> columns;
    for (const SheetImport::Plan::Column &c : plan.columns)
        columns << c.sheetColumns;
    return SheetColumns::only(columns);
}

// Texts seen in a sheet, each with the row it came first in. Held as two
// independent hashes of the text rather than the text itself, so that a
// sheet of a million long codes takes a few megabytes; seeded afresh for
// each import, so that no file can be made to collide.
class SeenTexts {
public:
    // Both seeds are drawn from the system generator for each instance, so each import, and each
    // TakenNames, hashes differently.
    SeenTexts() : m_seed1(QRandomGenerator::system()->generate64()), m_seed2(QRandomGenerator::system()->generate64()) {}
    // The row `text` came first in, -1 when it is new (and is now noted at `row`).
    int firstRow(const QString &text, int row)
    {
        const auto key = std::make_pair(qHash(text, m_seed1), qHash(text, m_seed2));
        const auto it = m_rows.constFind(key);
        // A repeated text returns its first row and leaves the entry unchanged. Example:
        // firstRow("A", 3) gives -1, then firstRow("A", 7) gives 3.
        if (it != m_rows.constEnd())
            return *it;
        m_rows.insert(key, row);
        return -1;
    }

private:
    size_t m_seed1, m_seed2;
    QHash<std::pair<size_t, size_t>, int> m_rows;
};

struct CodeColumns {
    QList<int> planColumns;   // indexes into Plan::columns, in codeColumns() order
    QStringList captions;
};

CodeColumns mappedCodes(const SheetImport::Plan &plan)
{
    CodeColumns out;
    for (const QString &code : codeColumns(plan.table)) {
        // If the same field is mapped twice, the last plan column found is kept.
        int found = -1;
        for (int i = 0; i < plan.columns.size(); ++i)
            if (plan.columns.at(i).field.compare(code, Qt::CaseInsensitive) == 0)
                found = i;
        if (found < 0)
            return {};   // a code that is only partly imported identifies nothing
        out.planColumns << found;
        out.captions << plan.columns.at(found).caption;
    }
    return out;
}

QString codeOfRow(const SheetRow &cells, const SheetImport::Plan &plan, const CodeColumns &codes)
{
    QStringList parts;
    for (int i : codes.planColumns)
        parts << cellText(cells, plan.columns.at(i));
    // Example: a category row with group "01" and code "05" gives "01/05". storedCodes must join
    // parts the same way for the comparison to work.
    return parts.join(QLatin1Char('/'));
}

// Every code of the table, as codeOfRow() writes it.
QSet<QString> storedCodes(const QString &table, const QStringList &columns)
{
    QStringList ids;
    for (const QString &c : columns)
        ids << Db::ident(c);
    QSet<QString> out;
    // Reads the whole table's code columns once. Values are trimmed and a null becomes "",
    // matching cellText's trimmed, possibly empty text.
    QSqlQuery q = Db::exec(QStringLiteral("select %1 from %2").arg(ids.join(QLatin1Char(',')), Db::ident(table)));
    while (q.next()) {
        QStringList parts;
        for (int i = 0; i < columns.size(); ++i)
            parts << q.value(i).toString().trimmed();
        out.insert(parts.join(QLatin1Char('/')));
    }
    return out;
}

QString columnLetters(int column)
{
    QString s;
    // Bijective base 26 from a zero-based column. Example: column 27 gives c=28, which yields 'B',
    // then c=1, which yields 'A', so the result is "AB".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        s.prepend(QChar(u'A' + (c - 1) % 26));
    return s;
}

// A cell's text as a message quotes it: its first 50 characters at most, so
// that a stray megabyte in one cell does not become a megabyte of message.
QString quoted(const QString &text)
{
    const QString t = text.trimmed();
    // Example: a 60-character cell gives its first 50 characters followed by "……".
    return t.size() > 50 ? t.left(50) + QStringLiteral("……") : t;
}

// "工作表“商品”第4行第4列（D列，最低报价）": the row and column as the sheet numbers them.
QString where(const QString &sheetName, int row, int column, const QString &caption)
{
    // Row and column arrive zero-based and are shown one-based.
    return QStringLiteral("工作表“%1”第%2行第%3列（%4列，%5）").arg(sheetName).arg(row + 1).arg(column + 1).arg(columnLetters(column), caption);
}

// Clients and suppliers share one name space: a row may not bring a name
// that the sheet gives twice or that is stored under another code (the same
// code again is a stored code, reported with the codes).
class TakenNames {
public:
    TakenNames(const SheetImport::Plan &plan, const QString &sheetName) : m_sheetName(sheetName)
    {
        // Only the client table, shared by clients and suppliers, has this check; for other tables
        // m_name stays null and check does nothing.
        if (plan.table.compare(QLatin1String("TClient"), Qt::CaseInsensitive) != 0)
            return;
        for (int i = 0; i < plan.columns.size(); ++i) {
            if (plan.columns.at(i).field.compare(QLatin1String("ClientName"), Qt::CaseInsensitive) == 0)
                m_name = &plan.columns.at(i);
            else if (plan.columns.at(i).field.compare(QLatin1String("ClientCode"), Qt::CaseInsensitive) == 0)
                m_code = &plan.columns.at(i);
        }
        // With no name column mapped there is nothing to check, so stored names are not loaded.
        if (!m_name)
            return;
        QSqlQuery q = Db::exec(QStringLiteral("select ClientName, ClientCode from TClient"));
        while (q.next())
            m_stored.insert(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
    }
    void check(int row, const SheetRow &cells)
    {
        if (!m_name)
            return;
        const QString text = cellText(cells, *m_name);
        if (text.isEmpty())
            return;
        // A repeat within the sheet is reported before any clash with stored names.
        const int before = m_seen.firstRow(text, row);
        if (before >= 0)
            throw DbError(QStringLiteral("工作表“%1”第%2行与第%3行的%4都是“%5”：客户和供应商的名称不能重复。")
                              .arg(m_sheetName).arg(row + 1).arg(before + 1).arg(m_name->caption, quoted(text)));
        const auto taken = m_stored.constFind(text);
        const QString code = m_code ? cellText(cells, *m_code) : QString();
        // A stored name is allowed only with its own code. When no code column is mapped, the code
        // is "", so any stored name whose code is not empty is refused.
        if (taken != m_stored.constEnd() && *taken != code)
            throw DbError(QStringLiteral("%1的“%2”已是编号为“%3”的客户或供应商的名称：客户和供应商的名称不能重复。")
                              .arg(where(m_sheetName, row, m_name->sheetColumns.first(), m_name->caption), quoted(text), *taken));
    }

private:
    QString m_sheetName;
    const SheetImport::Plan::Column *m_name = nullptr;
    const SheetImport::Plan::Column *m_code = nullptr;
    QHash<QString, QString> m_stored;   // name -> code
    SeenTexts m_seen;
};

} // namespace

const QList<SheetImport::Offer> &SheetImport::offers()
{
    // Each entry pairs a grid definition id with a caption and a code string; the category
    // import's code is empty.
    static const QList<Offer> list = {
        {4, QStringLiteral("导入商品明细资料"), QStringLiteral("S01M07A01")},
        {9, QStringLiteral("导入客户明细资料"), QStringLiteral("S01M07A02")},
        {10, QStringLiteral("导入供应商明细资料"), QStringLiteral("S01M07A03")},
        {36, QStringLiteral("导入类别资料"), QString()},
        {26, QStringLiteral("工卡打印 - 导入"), QStringLiteral("O02Y02A6B04")},
        {25, QStringLiteral("标签打印 - 导入"), QStringLiteral("O02Y02A7B04")},
    };
    return list;
}

const SheetImport::Offer *SheetImport::offerFor(int gridId)
{
    // The returned pointer points into the static list and stays valid for the program's life.
    for (const Offer &o : offers())
        if (o.gridId == gridId)
            return &o;
    return nullptr;
}

void SheetImport::requireOffered(int gridId)
{
    if (offerFor(gridId))
        return;
    QStringList offered;
    for (const Offer &o : offers())
        offered << QStringLiteral("%1（%2）").arg(o.gridId).arg(o.command);
    // The message lists every offered grid as "id（caption）".
    throw DbError(QStringLiteral("网格定义 %1 不能导入数据；可以导入的网格定义：%2。").arg(gridId).arg(offered.join(QStringLiteral("、"))));
}

QString SheetImport::targetTable(int gridId)
{
    requireOffered(gridId);
    const QString table = Db::scalar(QStringLiteral("select TableName from DicGrid where GridID = ?"), {gridId}).toString().trimmed();
    if (table.isEmpty())
        throw DbError(QStringLiteral("网格定义 %1 没有指定导入的数据表。").arg(gridId));
    // The table name is checked to be a plain identifier and an existing table before any
    // statement text is built from it.
    if (!Db::isPlainIdentifier(table) || !Db::tableExists(Db::shared(), table))
        throw DbError(QStringLiteral("网格定义 %1 的数据表“%2”不存在。").arg(gridId).arg(table));
    return table;
}

QList<SheetImport::Field> SheetImport::fields(int gridId)
{
    const QString table = targetTable(gridId);
    const QStringList keys = keyColumns(table);
    QList<Field> out;
    for (const QVariantMap &r : Db::rows(QStringLiteral("select GridsID, FieldName, Caption, XLSField from DicGrids where GridID = ? order by ShowID, GridsID"),
                                         {gridId})) {
        Field f;
        f.gridsId = Db::value(r, QStringLiteral("GridsID")).toInt();
        f.fieldName = Db::value(r, QStringLiteral("FieldName")).toString();
        f.caption = Db::value(r, QStringLiteral("Caption")).toString();
        f.xlsField = Db::value(r, QStringLiteral("XLSField")).toString();
        bool key = false;
        for (const QString &k : keys)
            key = key || k.compare(f.fieldName, Qt::CaseInsensitive) == 0;
        if (!key)
            out << f;
    }
    return out;
}

void SheetImport::storeMapping(const QList<Field> &fields)
{
    // Every update runs in one transaction, and commit is reached only after all of them succeed.
    Transaction tx;
    for (const Field &f : fields)
        Db::exec(QStringLiteral("update DicGrids set XLSField = ? where GridsID = ?"), {f.xlsField, f.gridsId});
    tx.commit();
}

QList<SheetImport::Field> SheetImport::withCaptionHeadings(QList<Field> fields)
{
    for (Field &f : fields)
        if (f.xlsField.trimmed().isEmpty())
            f.xlsField = f.caption;
    return fields;
}

SheetImport::Plan SheetImport::prepare(int gridId, const QList<Field> &fields, const Sheet &sheet)
{
    Plan plan;
    plan.table = targetTable(gridId);
    plan.sheetName = sheet.name;
    // The first sheet row holds the headings. Example: 101 rows give 100 data rows, and an empty
    // sheet gives 0.
    plan.dataRows = std::max(0, sheet.rowCount() - 1);
    const QSqlRecord rec = tableRecord(plan.table);
    const QStringList headings = sheet.headings();

    for (const Field &f : fields) {
        const QString wanted = f.xlsField.trimmed();
        // A field with no heading set is not imported.
        if (wanted.isEmpty())
            continue;
        Plan::Column c;
        c.caption = f.caption;
        for (int i = 0; i < headings.size(); ++i)
            if (headings.at(i).trimmed() == wanted)
                c.sheetColumns << i;
        if (c.sheetColumns.isEmpty()) {
            // Unmatched headings are collected rather than thrown. Example: caption "商品编号" with
            // heading "编号" is listed as "商品编号（编号）".
            plan.missing << (f.caption == wanted ? f.caption : QStringLiteral("%1（%2）").arg(f.caption, wanted));
            continue;
        }
        c.field = columnName(rec, f.fieldName);
        const Kind kind = c.field.isEmpty() ? Kind::Unknown : columnKind(plan.table, rec.field(c.field));
        // Refused: a field the table lacks, a name not fit for statement text, an Id column and a
        // Blob column.
        if (c.field.isEmpty() || !Db::isPlainIdentifier(c.field) || kind == Kind::Id || kind == Kind::Blob)
            throw DbError(QStringLiteral("程序字段“%1”（%2）不能从表格导入到数据表 %3，请清除它的Excel字段后再试。")
                              .arg(f.caption, f.fieldName, plan.table));
        c.kind = kind;
        c.maxLength = SchemaColumns::maxLength(plan.table, c.field);
        // An undeclared text column takes the engine's reported length. A length of -1 (unknown)
        // becomes 0, meaning no bound.
        if (c.maxLength == 0 && kind == Kind::Text && SchemaColumns::kind(plan.table, c.field) == Kind::Unknown)
            c.maxLength = std::max(0, rec.field(c.field).length());
        plan.columns << c;
    }
    if (plan.columns.isEmpty())
        throw DbError(QStringLiteral("没有一个程序字段对应到工作表“%1”中的Excel字段，请设置字段映射后再试。").arg(sheet.name));

    // One reading of the mapped columns: names, and codes each given, once
    // in the sheet; those already stored are listed.
    TakenNames names(plan, sheet.name);
    const CodeColumns codes = mappedCodes(plan);
    QSet<QString> stored;
    if (!codes.planColumns.isEmpty()) {
        QStringList codeFields;
        for (int i : codes.planColumns)
            codeFields << plan.columns.at(i).field;
        stored = storedCodes(plan.table, codeFields);
    }
    SeenTexts seen;
    // Rows arrive zero-based as the sheet numbers them. Returning true continues the reading.
    sheet.forEachRow(mappedColumns(plan), [&](int row, const SheetRow &cells) {
        // Names are checked on every row, even for tables without code columns.
        names.check(row, cells);
        if (codes.planColumns.isEmpty())
            return true;
        for (int i : codes.planColumns) {
            const Plan::Column &c = plan.columns.at(i);
            // Every part of a code must be non-blank; a blank part stops the whole preparation.
            if (cellText(cells, c).isEmpty())
                throw DbError(QStringLiteral("%1为空：每一行都要有%2。").arg(where(sheet.name, row, c.sheetColumns.first(), c.caption), c.caption));
        }
        const QString code = codeOfRow(cells, plan, codes);
        const int before = seen.firstRow(code, row);
        if (before >= 0)
            throw DbError(QStringLiteral("工作表“%1”第%2行与第%3行的%4都是“%5”：%4不能重复。")
                              .arg(sheet.name).arg(row + 1).arg(before + 1).arg(codes.captions.join(QLatin1Char('/')), quoted(code)));
        if (stored.contains(code)) {
            // Only the first ExistingListed rows are kept as examples, but existingCount counts
            // them all.
            if (plan.existing.size() < Plan::ExistingListed)
                plan.existing << Plan::Existing{row + 1, quoted(code)};
            ++plan.existingCount;
        }
        return true;
    });
    return plan;
}

bool SheetImport::convert(const QString &text, Kind kind, QVariant *value, QString *why, int maxLength)
{
    const QString t = text.trimmed();
    // No cell holds more than a worksheet's cell does; a column may hold less.
    const int most = maxLength > 0 ? std::min(maxLength, SheetReader::MaxCellText) : SheetReader::MaxCellText;
    if (t.size() > most) {
        *why = QStringLiteral("超过了这一列能存放的 %1 个字符").arg(most);
        return false;
    }
    switch (kind) {
    case Kind::Real:
    case Kind::Int: {
        if (t.isEmpty()) {
            *value = QVariant(QMetaType(kind == Kind::Int ? QMetaType::LongLong : QMetaType::Double));
            return true;
        }
        // Plain numbers, also with thousands separators ("1,234.5").
        static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
        QString s = t;
        if (grouped.match(s).hasMatch())
            s.remove(QLatin1Char(','));
        bool ok = false;
        const double d = QLocale::c().toDouble(s, &ok);
        if (!ok || !std::isfinite(d)) {
            *why = QStringLiteral("不是有效的数字");
            return false;
        }
        if (kind == Kind::Int) {
            // Whole values up to 9e15 in magnitude, which is below 2^53, so the integer is exact.
            // Example: "3.0" gives 3, while "3.5" is refused.
            if (d != std::floor(d) || std::fabs(d) > 9.0e15) {
                *why = QStringLiteral("不是有效的整数");
                return false;
            }
            *value = QVariant(static_cast<qlonglong>(d));
        } else {
            *value = QVariant(d);
        }
        return true;
    }
    case Kind::Date:
    case Kind::DateTime: {
        if (t.isEmpty()) {
            *value = QVariant(QMetaType(QMetaType::QString));
            return true;
        }
        static const QRegularExpression re(QStringLiteral(
            "^(\\d{4})\\s*[-/.年]\\s*(\\d{1,2})\\s*[-/.月]\\s*(\\d{1,2})\\s*日?(?:[ T]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
        const auto m = re.match(t);
        const QDate d = m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
        const QTime tm = m.hasMatch() && m.hasCaptured(4) ? QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt())
                                                        : QTime(0, 0);
        // Out-of-range parts make an invalid date or time. Example: "2024-02-30" is refused.
        if (!d.isValid() || !tm.isValid()) {
            *why = QStringLiteral("不是有效的日期（应写作 2024-01-31 这样的日期）");
            return false;
        }
        *value = kind == Kind::Date ? QVariant(d) : QVariant(QDateTime(d, tm));
        return true;
    }
    case Kind::Bool: {
        static const QStringList yes = {QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("是"), QStringLiteral("yes")};
        static const QStringList no = {QStringLiteral("0"), QStringLiteral("false"), QStringLiteral("否"), QStringLiteral("no")};
        if (t.isEmpty()) {
            *value = QVariant(QMetaType(QMetaType::Bool));
            return true;
        }
        // Yes and no words are matched case-insensitively; the value is true only for a yes word.
        if (yes.contains(t, Qt::CaseInsensitive) || no.contains(t, Qt::CaseInsensitive)) {
            *value = QVariant(yes.contains(t, Qt::CaseInsensitive));
            return true;
        }
        *why = QStringLiteral("不是“是”或“否”");
        return false;
    }
    default:
        *value = QVariant(t);
        return true;
    }
}

SheetImport::Result SheetImport::run(const Plan &plan, const Sheet &sheet, bool skipExisting, const Progress &progress)
{
    Result result;
    const int total = plan.dataRows;
    const int ncols = plan.columns.size();
    // A plan with no columns returns an empty result without opening a transaction.
    if (ncols == 0)
        return result;
    QSqlDatabase db = Db::shared();
    // The whole import is one transaction, committed only after the final progress report.
    Transaction tx(db);
    // Stored codes again, now that this import writes: another workstation
    // may have added some since the plan was made.
    const CodeColumns codes = mappedCodes(plan);
    QSet<QString> stored;
    if (!codes.planColumns.isEmpty()) {
        QStringList codeFields;
        for (int i : codes.planColumns)
            codeFields << plan.columns.at(i).field;
        stored = storedCodes(plan.table, codeFields);
    }

    // Several rows per statement, the full-size one prepared once: far fewer
    // round trips to a server.
    QStringList names;
    for (const Plan::Column &c : plan.columns)
        names << c.field;
    BatchedInsert insert(db, plan.table, names);
    QVariantList values;
    values.reserve(ncols);

    QElapsedTimer sinceReport;
    sinceReport.start();
    if (progress && !progress(0, total))
        throw Cancelled();
    sheet.forEachRow(mappedColumns(plan), [&](int row, const SheetRow &cells) {
        if (!codes.planColumns.isEmpty()) {
            const QString code = codeOfRow(cells, plan, codes);
            // A stored code either stops the import with an error or is skipped and counted. Codes
            // inserted during this run are not added to stored; prepare has already refused
            // repeats within the sheet.
            if (stored.contains(code)) {
                if (!skipExisting)
                    throw DbError(QStringLiteral("工作表“%1”第%2行的%3“%4”已经存在。").arg(sheet.name).arg(row + 1).arg(codes.captions.join(QLatin1Char('/')), quoted(code)));
                ++result.skipped;
                return true;
            }
        }
        for (const Plan::Column &c : plan.columns) {
            // The same choice cellText makes: the first non-blank sheet column, falling back to
            // the first one. Errors then point at that exact cell.
            int at = c.sheetColumns.first();
            for (int col : c.sheetColumns) {
                if (!cells.cell(col).trimmed().isEmpty()) {
                    at = col;
                    break;
                }
            }
            QVariant v;
            QString why;
            const QString text = cells.cell(at);
            if (!convert(text, c.kind, &v, &why, c.maxLength))
                throw DbError(QStringLiteral("%1的内容“%2”%3。").arg(where(sheet.name, row, at, c.caption), quoted(text), why));
            // Values follow plan.columns order, the column order given to BatchedInsert.
            values << v;
        }
        insert.add(values);
        values.clear();
        // Progress is reported at most about every 100 ms, so a callback that refreshes a window
        // does not slow each row.
        if (progress && sinceReport.elapsed() >= 100) {
            sinceReport.restart();
            if (!progress(row, total))
                throw Cancelled();
        }
        return true;
    });
    // flush writes the rows still held, and written() gives the count actually inserted.
    insert.flush();
    result.imported = insert.written();
    // A cancel at the final report still throws before commit.
    if (progress && !progress(total, total))
        throw Cancelled();
    tx.commit();
    return result;
}
