/*
 * Writes rows of a ConfiguredGrid as xlsx, CSV, HTML, RTF or tab-separated text. describe captures
 * the visible columns with their titles, decimals, widths and footer texts in a Sheet.
 * WriteGridExport then drives one Writer through begin, one row per source row, the footer when
 * there is one, and end, or abort when cancelled. Each row carries both the display texts and the
 * RawRole values, which lets the writers keep numbers as numbers. ExportGrid adds the save dialog,
 * the choice of rows and the error message around it.
 */
#include "GridExport.h"
#include "ConfiguredGrid.h"
#include "FileDialogs.h"
#include "GridTableView.h"
#include "Messages.h"
#include "core/RecordSet.h"
#include "RecordSetModel.h"

#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <xlsxwriter.h>

#include <memory>

namespace {
struct Sheet {
    QList<int> columns;      // model columns, display order
    QStringList titles;
    // dots and widths run parallel to columns and share their indexes; the widths are the view's
    // pixel widths.
    QList<int> dots;
    QList<int> widths;
    QStringList footer;      // empty when the grid has none
};

Sheet describe(ConfiguredGrid *grid)
{
    Sheet s;
    s.columns = grid->visibleColumns();
    bool anyFooter = false;
    for (int c : s.columns) {
        const GridColumn *col = grid->columnAt(c);
        // Newlines in a title become spaces, so each title fits one header cell or field.
        s.titles << grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
        s.dots << (col ? col->dotSize : 0);
        s.widths << grid->view()->columnWidth(c);
        const QString f = grid->footerText(c);
        s.footer << f;
        anyFooter = anyFooter || !f.isEmpty();
    }
    // When every footer text is empty the list is cleared, and WriteGridExport then writes no
    // footer row.
    if (!anyFooter)
        s.footer.clear();
    return s;
}

bool isNumber(const QVariant &v)
{
    // Only numeric variant types count, and a null one does not, so a null double is exported
    // through its text; a string holding digits is never a number here.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return !v.isNull();
    default:
        return false;
    }
}

// A plain decimal number as the grid shows it ("-12.50", "1,234.5").
bool looksNumeric(const QString &s)
{
    // The pattern takes an optional sign, then either plain digits or digits grouped by commas in
    // threes, then an optional fraction. "1,234.5" and "-12.50" match; "12,34", "1234,5" and ".5"
    // do not.
    static const QRegularExpression plain(QStringLiteral("^[-+]?(?:[0-9]+|[0-9]{1,3}(?:,[0-9]{3})+)(?:\\.[0-9]+)?$"));
    return plain.match(s).hasMatch();
}

// One CSV field. A text that a spreadsheet would take for a formula (it
// begins with =, +, -, @, a tab or a carriage return: a goods name
// "=cmd|' /C calc'!A0" came in through an import) gets a leading single
// quote and is quoted, so that it is shown as text and never run. Numbers
// stay numbers.
QString csvField(const QString &s, bool number)
{
    QString q = s;
    // Quoting is needed for a comma, a double quote or a line break.
    bool quote = q.contains(QLatin1Char(',')) || q.contains(QLatin1Char('"')) || q.contains(QLatin1Char('\n'))
                 || q.contains(QLatin1Char('\r'));
    // The formula check is skipped for real numbers and for text that looks numeric, so "-12.50"
    // keeps its sign unprefixed. For example, "@sum" becomes "'@sum" and is then written as
    // "\"'@sum\"".
    if (!q.isEmpty() && !number && !looksNumeric(q)) {
        const QChar first = q.at(0);
        if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') || first == QLatin1Char('@')
            || first == QLatin1Char('\t') || first == QLatin1Char('\r')) {
            q.prepend(QLatin1Char('\''));
            quote = true;
        }
    }
    if (!quote)
        return q;
    // Inner quotes are doubled inside the quoted field, so a"b becomes "a""b".
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString rtfText(const QString &s)
{
    QString out;
    for (const QChar ch : s) {
        const ushort u = ch.unicode();
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}'))
            out += QLatin1Char('\\') + QString(ch);
        else if (ch == QLatin1Char('\n'))
            out += QStringLiteral("\\line ");
        else if (u >= 0x80)
            out += QStringLiteral("\\u%1?").arg(qint16(u));   // RTF wants signed 16-bit values
        else if (u >= 0x20)
            out += ch;
    }
    return out;
}

// Row-by-row writer so that large exports never hold the whole sheet twice.
class Writer {
public:
    // The calls come in the order begin, row for each record, footer at most once, then either end
    // or abort.
    virtual ~Writer() = default;
    virtual bool begin(const Sheet &s, QString *error) = 0;
    virtual void row(const QStringList &texts, const QVariantList &raw) = 0;
    // By default the footer is written as an ordinary row with no raw values, so its texts go
    // through the text rules; in CSV a numeric sum passes looksNumeric unchanged.
    virtual void footer(const QStringList &texts) { row(texts, QVariantList()); }
    virtual bool end(QString *error) = 0;
    virtual void abort() = 0;
};

class TextWriter : public Writer {
public:
    // m_file is a QSaveFile, so the target file is replaced only when end commits.
    TextWriter(const QString &file, GridExportFormat f) : m_file(file), m_format(f) {}
    bool begin(const Sheet &s, QString *error) override
    {
        if (!m_file.open(QIODevice::WriteOnly)) {
            *error = m_file.errorString();
            return false;
        }
        m_out.setDevice(&m_file);
        m_out.setEncoding(QStringConverter::Utf8);
        m_sheet = s;
        switch (m_format) {
        case GridExportFormat::Csv:
            // CSV gets a byte order mark, which lets spreadsheet programs recognise the UTF-8.
            m_out.setGenerateByteOrderMark(true);
            line(s.titles);
            break;
        case GridExportFormat::Text:
            line(s.titles);
            break;
        case GridExportFormat::Html:
            // The page title is all the column titles joined by spaces.
            m_out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << s.titles.join(QLatin1Char(' ')).toHtmlEscaped()
                  << "</title></head>\n<body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse:collapse\">\n<tr>";
            for (const QString &t : s.titles)
                m_out << "<th>" << t.toHtmlEscaped() << "</th>";
            m_out << "</tr>\n";
            break;
        case GridExportFormat::Rtf:
            // The RTF header declares one font, and the titles follow as the first, bold row.
            m_out << "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 Noto Sans CJK SC;}}\\uc1\\f0\\fs20\n";
            rtfRow(s.titles, true);
            break;
        // Xlsx is never passed to a TextWriter.
        default:
            break;
        }
        return true;
    }
    void row(const QStringList &texts, const QVariantList &raw) override
    {
        switch (m_format) {
        case GridExportFormat::Csv:
        case GridExportFormat::Text:
            line(texts, raw);
            break;
        case GridExportFormat::Html:
            m_out << "<tr>";
            for (int i = 0; i < texts.size(); ++i) {
                const bool num = i < raw.size() && isNumber(raw.at(i));
                // Escaping comes before the newline replacement, so the inserted <br> is not
                // escaped; raw numeric cells are right-aligned.
                m_out << (num ? "<td align=\"right\">" : "<td>") << texts.at(i).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) << "</td>";
            }
            m_out << "</tr>\n";
            break;
        case GridExportFormat::Rtf:
            rtfRow(texts, false);
            break;
        default:
            break;
        }
    }
    bool end(QString *error) override
    {
        if (m_format == GridExportFormat::Html)
            m_out << "</table>\n</body></html>\n";
        else if (m_format == GridExportFormat::Rtf)
            m_out << "}\n";
        // Stream errors are checked before commit. An early return leaves the QSaveFile
        // uncommitted, so the old file stays untouched.
        m_out.flush();
        if (m_file.error() != QFileDevice::NoError) {
            *error = m_file.errorString();
            return false;
        }
        if (!m_file.commit()) {
            *error = m_file.errorString();
            return false;
        }
        return true;
    }
    void abort() override { m_file.cancelWriting(); }

private:
    // The header line passes no raw values, so all titles are treated as text. In plain text, tabs
    // and newlines inside a field become spaces, so each record stays one line with its fields
    // split only by tabs.
    void line(const QStringList &texts, const QVariantList &raw = QVariantList())
    {
        if (m_format == GridExportFormat::Csv) {
            QStringList f;
            for (int i = 0; i < texts.size(); ++i)
                f << csvField(texts.at(i), i < raw.size() && isNumber(raw.at(i)));
            m_out << f.join(QLatin1Char(',')) << "\r\n";
        } else {
            QStringList f;
            for (QString t : texts)
                f << t.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            m_out << f.join(QLatin1Char('\t')) << "\r\n";
        }
    }
    void rtfRow(const QStringList &texts, bool bold)
    {
        m_out << "\\trowd\\trgaph60";
        int x = 0;
        for (int i = 0; i < texts.size(); ++i) {
            // Cell right edges add up in twips, each column at least 300 wide and 80 pixels when
            // its width is missing. Widths 80 and 100 give edges at 1200 and 2700.
            x += qMax(300, m_sheet.widths.value(i, 80) * 15);   // pixels to twips
            m_out << "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" << x;
        }
        m_out << "\n";
        for (const QString &t : texts)
            m_out << "\\pard\\intbl" << (bold ? "\\b " : " ") << rtfText(t) << (bold ? "\\b0" : "") << "\\cell\n";
        m_out << "\\row\n";
    }
    QSaveFile m_file;
    QTextStream m_out;
    GridExportFormat m_format;
    Sheet m_sheet;
};

class XlsxWriter : public Writer {
public:
    explicit XlsxWriter(const QString &file) : m_name(file) {}
    // A writer destroyed while its workbook is still open closes it and removes the part file.
    ~XlsxWriter() override
    {
        if (m_book)
            abort();
    }
    bool begin(const Sheet &s, QString *error) override
    {
        // The workbook is written to name + ".part", and end renames it over the target only after
        // a successful close.
        m_tmp = m_name + QStringLiteral(".part");
        lxw_workbook_options opts{};
        // In this mode libxlsxwriter needs rows written from top to bottom; m_row only ever grows.
        opts.constant_memory = LXW_TRUE;   // rows go to disk as they are written
        m_book = workbook_new_opt(m_tmp.toUtf8().constData(), &opts);
        if (!m_book) {
            *error = QStringLiteral("无法创建文件：") + m_name;
            return false;
        }
        m_sheet = workbook_add_worksheet(m_book, "Sheet1");
        lxw_format *bold = workbook_add_format(m_book);
        format_set_bold(bold);
        format_set_align(bold, LXW_ALIGN_CENTER);
        m_sumFormat = workbook_add_format(m_book);
        format_set_bold(m_sumFormat);
        for (int i = 0; i < s.columns.size(); ++i) {
            lxw_format *f = nullptr;
            if (s.dots.at(i) > 0) {
                f = workbook_add_format(m_book);
                // Decimals build the format "0." plus that many zeros, so 2 gives "0.00"; a column
                // with 0 decimals gets no format and keeps Excel's default.
                const QByteArray fmt = (QStringLiteral("0.") + QString(s.dots.at(i), QLatin1Char('0'))).toLatin1();
                format_set_num_format(f, fmt.constData());
            }
            m_formats << f;
            // Pixel widths become character widths at 7 pixels each, at least 6: 80 pixels gives
            // about 11.4.
            worksheet_set_column(m_sheet, lxw_col_t(i), lxw_col_t(i), qMax(6.0, s.widths.at(i) / 7.0), nullptr);
            worksheet_write_string(m_sheet, 0, lxw_col_t(i), s.titles.at(i).toUtf8().constData(), bold);
        }
        m_row = 1;
        return true;
    }
    void row(const QStringList &texts, const QVariantList &raw) override
    {
        for (int i = 0; i < texts.size(); ++i) {
            const QVariant v = raw.value(i);
            // raw.value gives an invalid variant past the end of raw, so such a cell falls back to
            // its text. Empty texts leave the cell unwritten.
            if (isNumber(v))
                worksheet_write_number(m_sheet, m_row, lxw_col_t(i), v.toDouble(), m_formats.value(i));
            else if (!texts.at(i).isEmpty())
                worksheet_write_string(m_sheet, m_row, lxw_col_t(i), texts.at(i).toUtf8().constData(), nullptr);
        }
        ++m_row;
    }
    void footer(const QStringList &texts) override
    {
        for (int i = 0; i < texts.size(); ++i) {
            bool ok = false;
            const double d = texts.at(i).toDouble(&ok);
            if (ok)
                worksheet_write_number(m_sheet, m_row, lxw_col_t(i), d, m_formats.value(i) ? m_formats.value(i) : m_sumFormat);
            else if (!texts.at(i).isEmpty())
                worksheet_write_string(m_sheet, m_row, lxw_col_t(i), texts.at(i).toUtf8().constData(), m_sumFormat);
        }
        ++m_row;
    }
    bool end(QString *error) override
    {
        // workbook_close is where the file is actually written, so its error decides success;
        // m_book is cleared first so abort and the destructor do not close it again.
        const lxw_error e = workbook_close(m_book);
        m_book = nullptr;
        if (e != LXW_NO_ERROR) {
            *error = QString::fromUtf8(lxw_strerror(e));
            QFile::remove(m_tmp);
            return false;
        }
        // QFile::rename does not overwrite, so any old target is removed before the part file
        // takes its name.
        QFile::remove(m_name);
        if (!QFile::rename(m_tmp, m_name)) {
            *error = QStringLiteral("无法写入文件：") + m_name;
            QFile::remove(m_tmp);
            return false;
        }
        return true;
    }
    void abort() override
    {
        if (m_book) {
            workbook_close(m_book);
            m_book = nullptr;
        }
        QFile::remove(m_tmp);
    }

private:
    QString m_name, m_tmp;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_sumFormat = nullptr;
    QList<lxw_format *> m_formats;
    lxw_row_t m_row = 0;
};
} // namespace

QStringList GridExportFilters()
{
    // The order matches GridExportFormat, so a dialog filter index converts directly to the enum.
    return {QStringLiteral("Excel 工作簿 (*.xlsx)"), QStringLiteral("CSV 逗号分隔文件 (*.csv)"), QStringLiteral("HTML 网页文件 (*.htm)"),
            QStringLiteral("RTF 富文本文件 (*.rtf)"), QStringLiteral("文本文件 (*.txt)")};
}

QString GridExportExtension(GridExportFormat format)
{
    switch (format) {
    case GridExportFormat::Xlsx: return QStringLiteral("xlsx");
    case GridExportFormat::Csv: return QStringLiteral("csv");
    case GridExportFormat::Html: return QStringLiteral("htm");
    case GridExportFormat::Rtf: return QStringLiteral("rtf");
    case GridExportFormat::Text: return QStringLiteral("txt");
    }
    return QString();
}

QString GridExportFileName(const QString &fileName, GridExportFormat format)
{
    const QString ext = GridExportExtension(format);
    // Only the tail is compared, ignoring case: "a.XLSX" is kept, "a" becomes "a.xlsx".
    if (fileName.right(ext.size()).compare(ext, Qt::CaseInsensitive) != 0)
        return fileName + QLatin1Char('.') + ext;
    return fileName;
}

bool WriteGridExport(ConfiguredGrid *grid, const QString &fileName, GridExportFormat format, const QList<int> &sourceRows,
                     QString *error, bool showProgress)
{
    const Sheet sheet = describe(grid);
    // Xlsx gets the workbook writer; every other format shares TextWriter.
    std::unique_ptr<Writer> w;
    if (format == GridExportFormat::Xlsx)
        w = std::make_unique<XlsxWriter>(fileName);
    else
        w = std::make_unique<TextWriter>(fileName, format);
    // If begin fails the error is already set and the loop never runs.
    if (!w->begin(sheet, error))
        return false;
    std::unique_ptr<QProgressDialog> progress;
    // A progress dialog appears only for more than 5000 rows, after 300 ms, modal to the grid's
    // window.
    if (showProgress && sourceRows.size() > 5000) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("正在导出数据..."), QStringLiteral("取消"), 0, int(sourceRows.size()), grid);
        progress->setWindowTitle(QStringLiteral("导出"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(300);
    }
    RecordSetModel *m = grid->model();
    QStringList texts;
    QVariantList raw;
    for (int i = 0; i < sourceRows.size(); ++i) {
        texts.clear();
        raw.clear();
        // The Sheet columns index the grid's model directly, with source rows, so proxy sorting or
        // filtering does not change which data is read.
        for (int c : sheet.columns) {
            const QModelIndex idx = m->index(sourceRows.at(i), c);
            texts << idx.data(Qt::DisplayRole).toString();
            raw << idx.data(RecordSetModel::RawRole);
        }
        w->row(texts, raw);
        // Progress is updated and cancellation checked only every 500 rows. On cancel the writer
        // discards its output, and the error text is the one ExportGrid recognises in order to
        // stay silent.
        if (progress && (i % 500) == 0) {
            progress->setValue(i);
            if (progress->wasCanceled()) {
                w->abort();
                *error = QStringLiteral("导出已取消。");
                return false;
            }
        }
    }
    if (!sheet.footer.isEmpty())
        w->footer(sheet.footer);
    if (progress)
        progress->setValue(int(sourceRows.size()));
    // The result of end is the result of the whole export.
    return w->end(error);
}

bool ExportGrid(ConfiguredGrid *grid, const QString &defaultName, bool allRows)
{
    RecordSet *rs = grid->recordSet();
    // Without an open record set nothing is asked or written.
    if (!rs || !rs->isOpen()) {
        Messages::error(QStringLiteral("请先查询资料！"), QStringLiteral("错误"));
        return false;
    }
    const FileDialogs::Choice c = FileDialogs::save(grid, QStringLiteral("请选择保存数据的位置及文件格式..."), QStringLiteral("."),
                                                    GridExportFilters(), defaultName);
    if (!c.accepted)
        return false;
    // The filter index is clamped to 0..4, so an unknown index of -1 falls back to Xlsx.
    const auto format = GridExportFormat(qBound(0, c.filterIndex, 4));
    const QString file = GridExportFileName(c.fileName, format);
    QList<int> rows;
    if (allRows) {
        // fetchAll comes before shownSourceRows, so records not yet loaded are exported too.
        rs->fetchAll();
        rows = grid->shownSourceRows();
    } else {
        rows = grid->selectedSourceRows();
    }
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = WriteGridExport(grid, file, format, rows, &error);
    QApplication::restoreOverrideCursor();
    // The selection is cleared whether or not the export succeeded.
    grid->view()->selectionModel()->clearSelection();
    // A cancellation is not reported as a failure.
    if (!ok && error != QStringLiteral("导出已取消。"))
        Messages::error(QStringLiteral("导出失败：") + error);
    return ok;
}
