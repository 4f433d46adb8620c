/*
 * Writes one quotation or contract to an .xlsx workbook through libxlsxwriter. write() finds the
 * document's kind from its flag, loads the document with Documents::load and reads the first
 * company row. A Writer then lays out the letterhead, the header fields, the line table with its
 * components and totals, and the closing memos on one sheet; each section starts at the row m_row
 * where the previous one stopped. Book owns the lxw_workbook and writes it into a ".part" file,
 * which write() renames over the target only once closing has succeeded.
 */
#include "DocumentWorkbook.h"
#include "CnCapitals.h"
#include "Database.h"
#include "DbError.h"
#include "DocumentKind.h"
#include "Documents.h"
#include "GridDefinition.h"
#include "RowValues.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <xlsxwriter.h>

#include <cmath>

namespace {
// Columns of the sheet: A 序号, B 商品编号, C 名称, D 数量, E 单价, F 金额, G 税金, H 备注.
enum Col { ColNo = 0, ColCode, ColName, ColQty, ColPrice, ColMoney, ColTax, ColMemo, ColCount };

// libxlsxwriter takes UTF-8 C strings; callers pass constData() of the returned temporary within
// the same full expression, so the bytes live until the call returns.
QByteArray utf8(const QString &s)
{
    return s.toUtf8();
}

// Gives a single letter, so only columns 0 to 25 have a correct name; the sheet uses 0 to 7, e.g.
// ColMoney (5) gives "F".
QString columnLetter(int col)
{
    return QString(QChar(QLatin1Char('A').unicode() + col));
}

// Rows are zero-based here and one-based in Excel: (0, ColMoney) gives "F1".
QString cellName(int row, int col)
{
    return columnLetter(col) + QString::number(row + 1);
}

// A number format with `dots` decimals and thousands separators; 0 keeps
// whatever decimals the value has.
QByteArray numberFormat(int dots)
{
    // Up to ten decimals are shown and trailing zeros are dropped, so 1.5 shows as "1.5" and 2 as
    // "2.".
    if (dots <= 0)
        return QByteArrayLiteral("#,##0.##########");
    // For example, 3 decimals give "#,##0.000".
    return QByteArrayLiteral("#,##0.") + QByteArray(dots, '0');
}

// Null, invalid, non-numeric text, NaN and infinity all count as no number; number() writes such
// cells blank, and writeValue writes them as empty text.
bool isNumber(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d);
}

// The workbook being written; closes (and removes) a half-written file
// whatever happens.
class Book {
public:
    // The options are zeroed, so libxlsxwriter uses its defaults. The path is passed in the local
    // 8-bit file name encoding. When creation fails, the constructor throws, so no destructor runs
    // for a Book that has no workbook.
    explicit Book(const QString &path) : m_path(path)
    {
        lxw_workbook_options opts{};
        m_book = workbook_new_opt(QFile::encodeName(path).constData(), &opts);
        if (!m_book)
            throw DbError(QStringLiteral("无法创建文件：%1").arg(QDir::toNativeSeparators(path)));
    }
    // m_book is still set only when close() was never reached, for example when writing threw.
    // Closing is still needed to free the workbook, and the half-written file is then removed.
    ~Book()
    {
        if (m_book) {
            workbook_close(m_book);
            QFile::remove(m_path);
        }
    }
    lxw_workbook *get() const { return m_book; }
    // m_book is cleared before the error check so the destructor does not close the workbook a
    // second time; on failure the file is removed here instead.
    void close()
    {
        const lxw_error e = workbook_close(m_book);
        m_book = nullptr;
        if (e != LXW_NO_ERROR) {
            QFile::remove(m_path);
            throw DbError(QStringLiteral("无法写入文件：%1（%2）").arg(QDir::toNativeSeparators(m_path), QString::fromUtf8(lxw_strerror(e))));
        }
    }

private:
    QString m_path;
    lxw_workbook *m_book = nullptr;
};

// Every format belongs to the workbook through workbook_add_format and is valid until it closes.
// The three hashes are keyed by the line fields QuosNumber, QuosPrice, QuosMoney and QuosTax, one
// format each for item rows, component rows and total rows.
struct Formats {
    lxw_format *company = nullptr, *letterhead = nullptr, *title = nullptr;
    lxw_format *label = nullptr, *value = nullptr, *date = nullptr, *percent = nullptr, *headerNumber = nullptr;
    lxw_format *heading = nullptr, *text = nullptr, *whole = nullptr, *componentNo = nullptr, *componentText = nullptr;
    lxw_format *totalLabel = nullptr, *totalText = nullptr, *capitals = nullptr, *memo = nullptr;
    QHash<QString, lxw_format *> numbers, componentNumbers, totals;
};

// The base of every table cell format (thin border, 10 pt, vertically centred); callers add
// alignment, colours or a number format on top.
lxw_format *bordered(lxw_workbook *b)
{
    lxw_format *f = workbook_add_format(b);
    format_set_border(f, LXW_BORDER_THIN);
    format_set_font_size(f, 10);
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    return f;
}

// Holds references to the kind and the document, which must outlive the Writer; write() keeps both
// as locals around it.
class Writer {
public:
    // The sheet is named after the kind's flag. readGrid() must run before makeFormats(), because
    // the number formats take their decimals from m_dots.
    Writer(lxw_workbook *book, const DocumentKind &kind, const DocumentData &d, const QVariantMap &company, const QSqlDatabase &db)
        : m_book(book), m_kind(kind), m_d(d), m_company(company), m_db(db)
    {
        m_sheet = workbook_add_worksheet(m_book, utf8(kind.flag).constData());
        readGrid();
        makeFormats();
    }

    // Printing fits one page wide and any number of pages tall. The sections must run in this
    // order, since each one continues at the row the previous one left.
    void run()
    {
        worksheet_set_paper(m_sheet, 9);   // A4
        worksheet_set_margins(m_sheet, 0.5, 0.5, 0.6, 0.6);
        worksheet_fit_to_pages(m_sheet, 1, 0);
        worksheet_set_column(m_sheet, ColNo, ColNo, 6, nullptr);
        worksheet_set_column(m_sheet, ColCode, ColCode, 14, nullptr);
        worksheet_set_column(m_sheet, ColName, ColName, 30, nullptr);
        worksheet_set_column(m_sheet, ColQty, ColQty, 10, nullptr);
        worksheet_set_column(m_sheet, ColPrice, ColPrice, 13, nullptr);
        worksheet_set_column(m_sheet, ColMoney, ColMoney, 15, nullptr);
        worksheet_set_column(m_sheet, ColTax, ColTax, 13, nullptr);
        worksheet_set_column(m_sheet, ColMemo, ColMemo, 26, nullptr);
        letterhead();
        header();
        lines();
        closing();
    }

private:
    // Keys are lowercased, so dots() and caption() match field names whatever their case. Blank
    // captions are not stored, so caption() falls back for them.
    void readGrid()
    {
        for (const GridColumn &c : GridDefinitions::readColumns(m_kind.lineGrid, true)) {
            m_dots.insert(c.field.toLower(), c.dotSize);
            if (!c.caption.trimmed().isEmpty())
                m_captions.insert(c.field.toLower(), c.caption.trimmed());
        }
    }

    // A field missing from the line grid gets 2 decimals.
    int dots(const QString &field) const { return m_dots.value(field.toLower(), 2); }
    QString caption(const QString &field, const QString &fallback) const { return m_captions.value(field.toLower(), fallback); }

    // Header values sit on a hairline bottom border. Table cells build on bordered(); component
    // rows are grey and 9 pt, and total rows have a light grey background.
    void makeFormats()
    {
        Formats &f = m_f;
        f.company = workbook_add_format(m_book);
        format_set_bold(f.company);
        format_set_font_size(f.company, 16);
        format_set_align(f.company, LXW_ALIGN_CENTER);
        format_set_align(f.company, LXW_ALIGN_VERTICAL_CENTER);
        f.letterhead = workbook_add_format(m_book);
        format_set_font_size(f.letterhead, 9);
        format_set_align(f.letterhead, LXW_ALIGN_CENTER);
        format_set_font_color(f.letterhead, 0x404040);
        f.title = workbook_add_format(m_book);
        format_set_bold(f.title);
        format_set_font_size(f.title, 14);
        format_set_align(f.title, LXW_ALIGN_CENTER);
        format_set_align(f.title, LXW_ALIGN_VERTICAL_CENTER);
        format_set_bottom(f.title, LXW_BORDER_DOUBLE);
        f.label = workbook_add_format(m_book);
        format_set_bold(f.label);
        format_set_font_size(f.label, 10);
        format_set_align(f.label, LXW_ALIGN_RIGHT);
        f.value = workbook_add_format(m_book);
        format_set_font_size(f.value, 10);
        format_set_align(f.value, LXW_ALIGN_LEFT);
        format_set_bottom(f.value, LXW_BORDER_HAIR);
        f.date = workbook_add_format(m_book);
        format_set_font_size(f.date, 10);
        format_set_align(f.date, LXW_ALIGN_LEFT);
        format_set_bottom(f.date, LXW_BORDER_HAIR);
        format_set_num_format(f.date, "yyyy-mm-dd");
        f.percent = workbook_add_format(m_book);
        format_set_font_size(f.percent, 10);
        format_set_align(f.percent, LXW_ALIGN_LEFT);
        format_set_bottom(f.percent, LXW_BORDER_HAIR);
        format_set_num_format(f.percent, "0.##%");
        f.headerNumber = workbook_add_format(m_book);
        format_set_font_size(f.headerNumber, 10);
        format_set_align(f.headerNumber, LXW_ALIGN_LEFT);
        format_set_bottom(f.headerNumber, LXW_BORDER_HAIR);
        format_set_num_format(f.headerNumber, "#,##0.00");

        f.heading = bordered(m_book);
        format_set_bold(f.heading);
        format_set_align(f.heading, LXW_ALIGN_CENTER);
        format_set_bg_color(f.heading, 0xDCE6F1);
        format_set_text_wrap(f.heading);
        f.text = bordered(m_book);
        format_set_text_wrap(f.text);
        f.whole = bordered(m_book);
        format_set_align(f.whole, LXW_ALIGN_CENTER);
        f.componentNo = bordered(m_book);
        format_set_align(f.componentNo, LXW_ALIGN_CENTER);
        format_set_font_color(f.componentNo, 0x595959);
        format_set_font_size(f.componentNo, 9);
        f.componentText = bordered(m_book);
        format_set_indent(f.componentText, 2);
        format_set_font_color(f.componentText, 0x595959);
        format_set_font_size(f.componentText, 9);
        format_set_text_wrap(f.componentText);
        f.totalLabel = bordered(m_book);
        format_set_bold(f.totalLabel);
        format_set_align(f.totalLabel, LXW_ALIGN_CENTER);
        format_set_bg_color(f.totalLabel, 0xF2F2F2);
        f.totalText = bordered(m_book);
        format_set_bg_color(f.totalText, 0xF2F2F2);
        f.capitals = bordered(m_book);
        format_set_bold(f.capitals);
        f.memo = workbook_add_format(m_book);
        format_set_font_size(f.memo, 10);
        format_set_text_wrap(f.memo);
        format_set_align(f.memo, LXW_ALIGN_VERTICAL_TOP);
        // The three formats of a field share one number format, so an item, its components and its
        // total show the same decimals. Only the Money and Tax totals are used.
        for (const QString &field : {QStringLiteral("QuosNumber"), QStringLiteral("QuosPrice"), QStringLiteral("QuosMoney"), QStringLiteral("QuosTax")}) {
            const QByteArray nf = numberFormat(dots(field));
            lxw_format *n = bordered(m_book);
            format_set_num_format(n, nf.constData());
            f.numbers.insert(field, n);
            lxw_format *c = bordered(m_book);
            format_set_num_format(c, nf.constData());
            format_set_font_color(c, 0x595959);
            format_set_font_size(c, 9);
            f.componentNumbers.insert(field, c);
            lxw_format *t = bordered(m_book);
            format_set_num_format(t, nf.constData());
            format_set_bold(t);
            format_set_bg_color(t, 0xF2F2F2);
            f.totals.insert(field, t);
        }
    }

    // Writes on the current row m_row; a span of one column is a plain string cell, because a
    // merge needs at least two cells.
    void mergedText(int first, int last, const QString &text, lxw_format *format)
    {
        if (first == last)
            worksheet_write_string(m_sheet, m_row, lxw_col_t(first), utf8(text).constData(), format);
        else
            worksheet_merge_range(m_sheet, m_row, lxw_col_t(first), m_row, lxw_col_t(last), utf8(text).constData(), format);
    }

    QString co(const char *column) const { return RowValue(m_company, QLatin1String(column)).toString().trimmed(); }

    // Parts that are not empty, joined with two spaces.
    static QString joined(const QList<QPair<QString, QString>> &parts)
    {
        QStringList out;
        for (const auto &p : parts)
            if (!p.second.isEmpty())
                out << p.first + p.second;
        return out.join(QStringLiteral("  "));
    }

    // The company name row appears only when the name is set, and each non-empty contact line is
    // merged across all eight columns. Then a blank row, the title (the kind's flag) with a double
    // bottom border, and one more blank row before the header.
    void letterhead()
    {
        const QString name = co("CoCnName");
        if (!name.isEmpty()) {
            worksheet_set_row(m_sheet, m_row, 26, nullptr);
            mergedText(0, ColCount - 1, name, m_f.company);
            ++m_row;
        }
        const QStringList lines = {
            co("CoEnName"),
            joined({{QStringLiteral("地址："), co("CoCnAddress")}, {QStringLiteral("邮编："), co("CoZip")}}),
            joined({{QStringLiteral("电话："), co("CoTel")}, {QStringLiteral("传真："), co("CoFax")}, {QStringLiteral("电子邮箱："), co("CoEmail")},
                    {QStringLiteral("网址："), co("CoHomePage")}}),
            joined({{QStringLiteral("开户银行："), co("CoBankName")}, {QStringLiteral("账号："), co("CoBankAccount")}, {QStringLiteral("税号："), co("CoTax")}}),
        };
        for (const QString &l : lines) {
            if (l.isEmpty())
                continue;
            mergedText(0, ColCount - 1, l, m_f.letterhead);
            ++m_row;
        }
        ++m_row;
        worksheet_set_row(m_sheet, m_row, 24, nullptr);
        mergedText(0, ColCount - 1, m_kind.flag, m_f.title);
        m_row += 2;
    }

    // Takes the caption from the kind's caption grid and falls back when it is blank.
    QString captionOf(const QString &field, const QString &fallback) const
    {
        const QString c = GridDefinitions::caption(m_kind.captionGrid, field).trimmed();
        return c.isEmpty() ? fallback : c;
    }

    // Kind chooses how writeValue() stores the header value; a Field without one is text.
    enum class Kind { Text, Date, Percent, Number };
    struct Field {
        QString caption;
        QString column;
        Kind kind = Kind::Text;
    };

    // The value comes from the document header. For a merged range, the cells are merged with an
    // empty string first, and the first cell is then overwritten with a typed date or number,
    // because a merge can only write a string. An invalid date or a non-numeric Number or Percent
    // value falls through to an empty text cell, not its raw text.
    void writeValue(int firstCol, int lastCol, const Field &f)
    {
        const QVariant v = RowValue(m_d.header, f.column);
        if (f.kind == Kind::Date) {
            const QDate d = VariantToDate(v);
            if (d.isValid()) {
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                if (firstCol != lastCol)
                    worksheet_merge_range(m_sheet, m_row, lxw_col_t(firstCol), m_row, lxw_col_t(lastCol), "", m_f.date);
                worksheet_write_datetime(m_sheet, m_row, lxw_col_t(firstCol), &dt, m_f.date);
                return;
            }
        } else if (f.kind != Kind::Text && isNumber(v)) {
            lxw_format *fmt = f.kind == Kind::Percent ? m_f.percent : m_f.headerNumber;
            if (firstCol != lastCol)
                worksheet_merge_range(m_sheet, m_row, lxw_col_t(firstCol), m_row, lxw_col_t(lastCol), "", fmt);
            worksheet_write_number(m_sheet, m_row, lxw_col_t(firstCol), v.toDouble(), fmt);
            return;
        }
        mergedText(firstCol, lastCol, f.kind == Kind::Text ? v.toString() : QString(), m_f.value);
    }

    // Fields go two to a row: caption in A:B with its value in C, and caption in D:E with its
    // value merged over F:H. The 20 fields fill 10 rows, followed by one blank row.
    void header()
    {
        const QString w = m_kind.word;
        const QList<Field> fields = {
            {QStringLiteral("系统编号："), QStringLiteral("QuoACode")},
            {QStringLiteral("原始编号："), QStringLiteral("QuoSCode")},
            {w + QStringLiteral("主题："), QStringLiteral("QuoTitle")},
            {m_kind.typeDictionary + QStringLiteral("："), QStringLiteral("QuoType")},
            {QStringLiteral("对方单位："), QStringLiteral("ClientName")},
            {QStringLiteral("对方联系人："), QStringLiteral("QuoClientContact")},
            {QStringLiteral("联系电话："), QStringLiteral("QuoClientContactMP")},
            {QStringLiteral("企业电话："), QStringLiteral("QuoClientTel")},
            {QStringLiteral("企业传真："), QStringLiteral("QuoClientFax")},
            {QStringLiteral("制单日期："), QStringLiteral("QuoDate"), Kind::Date},
            {QStringLiteral("有效日期："), QStringLiteral("QuoVDate"), Kind::Date},
            {QStringLiteral("交易货币："), QStringLiteral("QuoCoin")},
            {captionOf(QStringLiteral("QuoDeliverMode"), QStringLiteral("交货方式")) + QStringLiteral("："), QStringLiteral("QuoDeliverMode")},
            {captionOf(QStringLiteral("QuoDeliverPlace"), QStringLiteral("交货地点")) + QStringLiteral("："), QStringLiteral("QuoDeliverPlace")},
            {captionOf(QStringLiteral("QuoPayMode"), QStringLiteral("付款方式")) + QStringLiteral("："), QStringLiteral("QuoPayMode")},
            {captionOf(QStringLiteral("QuoPayPlace"), QStringLiteral("付款地点")) + QStringLiteral("："), QStringLiteral("QuoPayPlace")},
            {QStringLiteral("业务税率："), QStringLiteral("QuoTaxRate"), Kind::Percent},
            {QStringLiteral("业务员："), QStringLiteral("QuoOperation")},
            {m_kind.quoterCaption, QStringLiteral("Quoter")},
            {QStringLiteral("制单员："), QStringLiteral("QuoMaker")},
        };
        // With an odd count, the last row would get only its left half.
        for (int i = 0; i < fields.size(); i += 2) {
            mergedText(ColNo, ColCode, fields.at(i).caption, m_f.label);
            writeValue(ColName, ColName, fields.at(i));
            if (i + 1 < fields.size()) {
                mergedText(ColQty, ColPrice, fields.at(i + 1).caption, m_f.label);
                writeValue(ColMoney, ColMemo, fields.at(i + 1));
            }
            ++m_row;
        }
        ++m_row;
    }

    // A blank cell still carries the format, so the table borders stay unbroken.
    void number(int col, const QVariant &v, lxw_format *fmt)
    {
        if (isNumber(v))
            worksheet_write_number(m_sheet, m_row, lxw_col_t(col), v.toDouble(), fmt);
        else
            worksheet_write_blank(m_sheet, m_row, lxw_col_t(col), fmt);
    }

    void text(int col, const QString &s, lxw_format *fmt)
    {
        if (s.isEmpty())
            worksheet_write_blank(m_sheet, m_row, lxw_col_t(col), fmt);
        else
            worksheet_write_string(m_sheet, m_row, lxw_col_t(col), utf8(s).constData(), fmt);
    }

    // The line's own name QuosGoodsName wins when it is not empty; otherwise the goods' name is
    // used.
    static QString lineName(const QVariantMap &l)
    {
        const QString alias = RowValue(l, QStringLiteral("QuosGoodsName")).toString();
        return alias.isEmpty() ? RowValue(l, QStringLiteral("GoodsName")).toString() : alias;
    }

    // The heading row is repeated at the top of every printed page.
    void lines()
    {
        m_tableTop = m_row;
        const QStringList headings = {DocumentWorkbook::tableHeading(),
                                      caption(QStringLiteral("BillGoodsCode"), QStringLiteral("商品编号")),
                                      caption(QStringLiteral("QuosGoodsName"), QStringLiteral("项目名称")),
                                      caption(QStringLiteral("QuosNumber"), QStringLiteral("数量")),
                                      caption(QStringLiteral("QuosPrice"), QStringLiteral("单价")),
                                      caption(QStringLiteral("QuosMoney"), QStringLiteral("金额")),
                                      caption(QStringLiteral("QuosTax"), QStringLiteral("税金")),
                                      caption(QStringLiteral("QuosMemo"), QStringLiteral("备注"))};
        worksheet_set_row(m_sheet, m_row, 20, nullptr);
        for (int c = 0; c < ColCount; ++c)
            worksheet_write_string(m_sheet, m_row, lxw_col_t(c), utf8(headings.at(c)).constData(), m_f.heading);
        worksheet_repeat_rows(m_sheet, m_row, m_row);
        ++m_row;

        // Components by the line item they belong to, in their order.
        QHash<QString, QList<const QVariantMap *>> parts;
        // The pointers point into m_d.components, which is const and stays unchanged while the
        // Writer runs. Both this key and the QuosItemID lookup below are converted to strings, so
        // they compare alike.
        for (const QVariantMap &c : m_d.components)
            parts[RowValue(c, QStringLiteral("ItemID")).toString()] << &c;

        // Line items are numbered 1..n; a component is numbered "n.k" after the item it belongs
        // to.
        int no = 0;
        for (const QVariantMap &l : m_d.lineItems) {
            ++no;
            // The item's number is a number (the totals add the rows whose
            // 序号 is a number); a component's is a text "1.2".
            worksheet_write_number(m_sheet, m_row, ColNo, no, m_f.whole);
            text(ColCode, RowValue(l, QStringLiteral("BillGoodsCode")).toString(), m_f.text);
            text(ColName, lineName(l), m_f.text);
            number(ColQty, RowValue(l, QStringLiteral("QuosNumber")), m_f.numbers.value(QStringLiteral("QuosNumber")));
            number(ColPrice, RowValue(l, QStringLiteral("QuosPrice")), m_f.numbers.value(QStringLiteral("QuosPrice")));
            number(ColMoney, RowValue(l, QStringLiteral("QuosMoney")), m_f.numbers.value(QStringLiteral("QuosMoney")));
            number(ColTax, RowValue(l, QStringLiteral("QuosTax")), m_f.numbers.value(QStringLiteral("QuosTax")));
            text(ColMemo, RowValue(l, QStringLiteral("QuosMemo")).toString(), m_f.text);
            // Only line items are summed, never components; a missing or non-numeric value adds 0.
            m_money += RowValue(l, QStringLiteral("QuosMoney")).toDouble();
            m_tax += RowValue(l, QStringLiteral("QuosTax")).toDouble();
            ++m_row;
            int sub = 0;
            for (const QVariantMap *c : parts.value(RowValue(l, QStringLiteral("QuosItemID")).toString())) {
                ++sub;
                text(ColNo, QStringLiteral("%1.%2").arg(no).arg(sub), m_f.componentNo);
                text(ColCode, RowValue(*c, QStringLiteral("BillGoodsCode")).toString(), m_f.componentText);
                text(ColName, lineName(*c), m_f.componentText);
                number(ColQty, RowValue(*c, QStringLiteral("QuosNumber")), m_f.componentNumbers.value(QStringLiteral("QuosNumber")));
                number(ColPrice, RowValue(*c, QStringLiteral("QuosPrice")), m_f.componentNumbers.value(QStringLiteral("QuosPrice")));
                number(ColMoney, RowValue(*c, QStringLiteral("QuosMoney")), m_f.componentNumbers.value(QStringLiteral("QuosMoney")));
                number(ColTax, RowValue(*c, QStringLiteral("QuosTax")), m_f.componentNumbers.value(QStringLiteral("QuosTax")));
                text(ColMemo, RowValue(*c, QStringLiteral("QuosMemo")).toString(), m_f.componentText);
                ++m_row;
            }
        }
        // With no line items, last is the heading row, so the SUMIF ranges hold only the heading
        // text and the totals come to 0.
        const int last = m_row - 1;

        // 合计: the line items only (rows whose 序号 is a number).
        auto sumIf = [&](int col) {
            // Only rows whose A cell is a number greater than 0 are added, which leaves out the
            // heading and the "1.2" component texts. With the heading on row 16 and the last row
            // 25, the money total is =SUMIF(A16:A25,">0",F16:F25).
            return QStringLiteral("=SUMIF(%1:%2,\">0\",%3:%4)")
                .arg(cellName(m_tableTop, ColNo), cellName(last, ColNo), cellName(m_tableTop, col), cellName(last, col));
        };
        // The values stored with the formulas are the sums in the sheet's
        // order, as Excel adds them.
        mergedText(ColNo, ColPrice, DocumentWorkbook::totalCaption(), m_f.totalLabel);
        // The value stored with the formula is shown by readers that do not recalculate.
        worksheet_write_formula_num(m_sheet, m_row, ColMoney, utf8(sumIf(ColMoney)).constData(), m_f.totals.value(QStringLiteral("QuosMoney")),
                                    m_money);
        worksheet_write_formula_num(m_sheet, m_row, ColTax, utf8(sumIf(ColTax)).constData(), m_f.totals.value(QStringLiteral("QuosTax")), m_tax);
        worksheet_write_blank(m_sheet, m_row, ColMemo, m_f.totalText);
        ++m_row;
        mergedText(ColNo, ColCode, DocumentWorkbook::capitalsCaption(), m_f.totalLabel);
        // The amount in capitals is FloatToCnMoney of the summed money, merged over C:H; adding 2
        // to m_row leaves a blank row before the memos.
        worksheet_merge_range(m_sheet, m_row, ColName, m_row, ColMemo, utf8(FloatToCnMoney(m_money)).constData(), m_f.capitals);
        m_row += 2;
    }

    // A memo is written only when it is not empty after trimming. The row is 15 points per text
    // line, capped at 400: three lines give 45.
    void closing()
    {
        const QList<QPair<QString, QString>> memos = {{QStringLiteral("简要说明："), QStringLiteral("QuoBriefNote")},
                                                      {QStringLiteral("备注："), QStringLiteral("QuoMemo")}};
        for (const auto &m : memos) {
            const QString t = RowValue(m_d.header, m.second).toString().trimmed();
            if (t.isEmpty())
                continue;
            mergedText(ColNo, ColCode, m.first, m_f.label);
            const int lineCount = int(t.count(QLatin1Char('\n'))) + 1;
            worksheet_set_row(m_sheet, m_row, qMin(400, 15 * lineCount), nullptr);
            mergedText(ColName, ColMemo, t, m_f.memo);
            ++m_row;
        }
    }

    lxw_workbook *m_book;
    lxw_worksheet *m_sheet = nullptr;
    const DocumentKind &m_kind;
    const DocumentData &m_d;
    QVariantMap m_company;
    QSqlDatabase m_db;
    Formats m_f;
    QHash<QString, int> m_dots;
    QHash<QString, QString> m_captions;
    lxw_row_t m_row = 0;
    int m_tableTop = 0;
    double m_money = 0;
    double m_tax = 0;
};
}

// The caption of column A, the first entry of the heading row; the totals rely on this column
// holding numbers for the items.
QString DocumentWorkbook::tableHeading()
{
    return QStringLiteral("序号");
}

QString DocumentWorkbook::totalCaption()
{
    return QStringLiteral("合计");
}

QString DocumentWorkbook::capitalsCaption()
{
    return QStringLiteral("金额大写：");
}

// Backslash, slash, colon, *, ?, double quote, <, >, | and control characters each become "_":
// flag "报价单" and code "Q/01" give "报价单 Q_01.xlsx".
QString DocumentWorkbook::fileNameFor(const QString &flag, const QString &code)
{
    QString name = flag + QLatin1Char(' ') + code;
    // Whatever a number holds, the name stays a plain file name.
    static const QRegularExpression bad(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    name.replace(bad, QStringLiteral("_"));
    return name + QStringLiteral(".xlsx");
}

void DocumentWorkbook::write(const QSqlDatabase &db, const QString &code, const QString &fileName)
{
    // A code whose flag names no kind, and a code that loads nothing, both get the same not-found
    // error.
    const QString flag = Db::scalar(db, QStringLiteral("select QuoFlag from TQuo where QuoACode=?"), {code}).toString();
    const DocumentKind *kind = DocumentKind::byFlag(flag);
    if (!kind)
        throw DbError(QStringLiteral("没有编号为“%1”的报价单或合同。").arg(code));
    const DocumentData d = Documents::load(db, *kind, code);
    if (!d.found())
        throw DbError(QStringLiteral("没有编号为“%1”的报价单或合同。").arg(code));
    // The letterhead uses the first company row in CompID order.
    const QVariantMap company = Db::firstRow(db, QStringLiteral("select * from DicComp order by CompID"));

    // Written beside its name, renamed when whole: an old file of that name
    // stays until the new one is complete.
    const QString part = fileName + QStringLiteral(".part");
    // Clears a ".part" file left from an earlier attempt before the workbook is created over it.
    QFile::remove(part);
    {
        Book book(part);
        Writer w(book.get(), *kind, d, company, db);
        w.run();
        book.close();
    }
    // QFile::rename does not replace an existing file, so the old file is removed first. That
    // fails while another program holds it open, and the new part file is then discarded.
    if (QFileInfo::exists(fileName) && !QFile::remove(fileName)) {
        QFile::remove(part);
        throw DbError(QStringLiteral("无法覆盖文件：%1（文件可能正被其他程序打开）").arg(QDir::toNativeSeparators(fileName)));
    }
    if (!QFile::rename(part, fileName)) {
        QFile::remove(part);
        throw DbError(QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(fileName)));
    }
}

// The same export, run on the shared database connection.
void DocumentWorkbook::write(const QString &code, const QString &fileName)
{
    write(Db::shared(), code, fileName);
}
