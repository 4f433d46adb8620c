#include "SheetReader.h"
#include "SheetFormats.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <iconv.h>

QString SheetRow::cell(int column) const
{
    auto it = std::lower_bound(m_cells.cbegin(), m_cells.cend(), column, [](const std::pair<int, QString> &c, int col) { return c.first < col; });
    return it != m_cells.cend() && it->first == column ? it->second : QString();
}

void SheetRow::add(int column, const QString &text, bool keep)
{
    if (text.isEmpty())
        return;
    bool visible = false;
    for (const QChar c : text) {
        if (!c.isSpace()) {
            visible = true;
            break;
        }
    }
    if (visible && column > m_lastText)
        m_lastText = column;
    if (!keep)
        return;
    // Cells come in column order; a file that repeats or reorders them is
    // still read, the later text of a column winning.
    if (m_cells.isEmpty() || m_cells.constLast().first < column) {
        m_cells.append({column, text});
        return;
    }
    auto it = std::lower_bound(m_cells.begin(), m_cells.end(), column, [](const std::pair<int, QString> &c, int col) { return c.first < col; });
    if (it != m_cells.end() && it->first == column)
        it->second = text;
    else
        m_cells.insert(it, {column, text});
}

SheetColumns SheetColumns::all()
{
    SheetColumns c;
    c.m_all = true;
    return c;
}

SheetColumns SheetColumns::only(const QList<int> &columns)
{
    SheetColumns c;
    int most = -1;
    for (int col : columns)
        most = std::max(most, col);
    c.m_bits.resize(most + 1);
    for (int col : columns)
        if (col >= 0)
            c.m_bits.setBit(col);
    return c;
}

QString Sheet::cell(int row, int column) const
{
    if (row < 0 || row >= m_rowCount || row >= m_rows.size())
        return QString();
    return m_rows.at(row).cell(column);
}

QStringList Sheet::headings() const
{
    QStringList out;
    out.reserve(m_columns);
    for (int c = 0; c < m_columns; ++c)
        out << cell(0, c);
    return out;
}

QList<QStringList> Sheet::table() const
{
    QList<QStringList> out;
    for (int r = 0; r < m_rowCount && r < m_rows.size(); ++r) {
        const SheetRow &row = m_rows.at(r);
        QStringList texts(row.lastText() + 1);
        for (const auto &c : row.cells())
            if (c.first <= row.lastText())
                texts[c.first] = c.second;
        out << texts;
    }
    return out;
}

void Sheet::forEachRow(const SheetColumns &columns, const RowSink &sink) const
{
    if (!m_reader) {
        const SheetRow empty;
        for (int r = 1; r < m_rowCount; ++r)
            if (!sink(r, r < m_rows.size() ? m_rows.at(r) : empty))
                return;
        return;
    }
    // Read again from the file: the rows below the heading, with empty ones
    // where the file has none, up to the last row counted before.
    const SheetRow empty;
    int next = 1;
    bool stopped = false;
    const QString shown = QDir::toNativeSeparators(m_reader->fileName());
    m_reader->scan(m_index, columns, [&](int row, const SheetRow &cells) {
        if (row == 0) {
            // The heading the import was planned on must still be there.
            const SheetRow &before = m_rows.isEmpty() ? empty : m_rows.first();
            if (cells.cells() != before.cells())
                throw DbError(QStringLiteral("文件“%1”在选择之后已经改变，请重新选择文件后再导入。").arg(shown));
            return true;
        }
        for (; next < row && next < m_rowCount; ++next)
            if (!sink(next, empty)) {
                stopped = true;
                return false;
            }
        if (row >= m_rowCount)
            return false;
        next = row + 1;
        if (!sink(row, cells)) {
            stopped = true;
            return false;
        }
        return true;
    });
    for (; !stopped && next < m_rowCount; ++next)
        if (!sink(next, empty))
            return;
}

namespace {
std::atomic<qint64> g_heldBytes{128LL * 1024 * 1024};
}

qint64 Sheet::heldBytes()
{
    return g_heldBytes.load();
}

void Sheet::setHeldBytes(qint64 bytes)
{
    g_heldBytes.store(bytes);
}

Sheet SheetReader::read(int index)
{
    Sheet sheet;
    const QStringList names = sheetNames();
    if (index < 0 || index >= names.size())
        return sheet;
    sheet.name = names.at(index);
    // Every cell is kept while the texts fit in HeldBytes; past that only
    // the heading row stays, and the sheet is read again when it is imported.
    const qint64 most = Sheet::heldBytes();
    qint64 held = 0;
    bool holding = true;
    int lastRow = -1;
    scan(index, SheetColumns::all(), [&](int row, const SheetRow &cells) {
        if (cells.lastText() >= 0) {
            lastRow = row;
            sheet.m_columns = std::max(sheet.m_columns, cells.lastText() + 1);
        }
        if (row == 0) {
            sheet.m_rows << cells;
            return true;
        }
        if (!holding)
            return true;
        // What the row costs: a list entry and a string header per cell
        // besides its characters, a list per row.
        for (const auto &c : cells.cells())
            held += 64 + 2 * c.second.size();
        held += 48;
        if (held > most) {
            holding = false;
            sheet.m_rows.resize(std::min<qsizetype>(sheet.m_rows.size(), 1));
            sheet.m_rows.squeeze();
            return true;
        }
        if (row > sheet.m_rows.size())
            sheet.m_rows.resize(row);
        sheet.m_rows << cells;
        return true;
    });
    sheet.m_rowCount = lastRow + 1;
    if (sheet.m_rows.size() > sheet.m_rowCount)
        sheet.m_rows.resize(sheet.m_rowCount);
    if (!holding) {
        sheet.m_reader = shared_from_this();
        sheet.m_index = index;
    }
    return sheet;
}

QStringList SheetReader::patterns()
{
    return {QStringLiteral("*.xls"), QStringLiteral("*.xlsx"), QStringLiteral("*.csv")};
}

std::shared_ptr<SheetReader> SheetReader::open(const QString &fileName)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    const QFileInfo fi(fileName);
    if (!fi.exists() || !fi.isFile())
        throw DbError(QStringLiteral("文件“%1”不存在。").arg(shown));
    if (!fi.isReadable())
        throw DbError(QStringLiteral("无法读取文件“%1”：没有读取权限。").arg(shown));
    const QString suffix = fi.suffix().toLower();
    if (suffix == QLatin1String("xlsx"))
        return OpenXlsxWorkbook(fileName);
    if (suffix == QLatin1String("xls"))
        return OpenXlsWorkbook(fileName);
    if (suffix == QLatin1String("csv"))
        return OpenCsvFile(fileName);
    throw DbError(QStringLiteral("不支持文件“%1”的格式，请选择 Excel 工作簿（.xls、.xlsx）或 CSV 文件（.csv）。").arg(shown));
}

QString SheetText::number(double value)
{
    if (!std::isfinite(value))
        return QString();
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

QString SheetText::dateSerial(double serial)
{
    // Day 60 of the 1900 system is the 29th of February 1900, which never was;
    // days before it count from one day later.
    qint64 days = static_cast<qint64>(std::floor(serial));
    qint64 seconds = std::llround((serial - std::floor(serial)) * 86400.0);
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    if (days < 60)
        ++days;
    const QDate d = QDate(1899, 12, 30).addDays(days);
    if (seconds == 0)
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    return QDateTime(d, QTime(0, 0).addSecs(static_cast<int>(seconds))).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Comma-separated text: one sheet named after the file. Excel saves it in the
// system's code page (GB18030 on Chinese systems) or as UTF-8 with a BOM. The
// file is decoded and split a piece at a time; nothing holds it whole.
namespace {

constexpr qint64 PieceBytes = 1 << 20;

class CsvReader : public SheetReader {
public:
    explicit CsvReader(const QString &fileName) { m_fileName = fileName; }
    QStringList sheetNames() const override { return {QFileInfo(m_fileName).completeBaseName()}; }
    void scan(int index, const SheetColumns &columns, const RowSink &sink) override;

private:
    enum class Encoding { Unknown, Utf8, Gb18030, Utf16LE, Utf16BE };
    QString shown() const { return QDir::toNativeSeparators(m_fileName); }
    void openFile(QFile &f) const;
    // Reads the start of the file for its byte-order mark, then the whole
    // file once to tell UTF-8 from GB18030.
    Encoding encoding(qint64 *skip);
    // Hands the decoded text to `sink` a piece at a time.
    void decode(const std::function<void(QStringView)> &sink);

    Encoding m_encoding = Encoding::Unknown;
    qint64 m_skip = 0;
};

void CsvReader::openFile(QFile &f) const
{
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("无法打开文件“%1”：%2").arg(shown(), f.errorString()));
}

CsvReader::Encoding CsvReader::encoding(qint64 *skip)
{
    if (m_encoding != Encoding::Unknown) {
        *skip = m_skip;
        return m_encoding;
    }
    QFile f(m_fileName);
    openFile(f);
    const QByteArray head = f.read(4096);
    m_skip = 0;
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        m_skip = 2;
        m_encoding = head.startsWith("\xFF\xFE") ? Encoding::Utf16LE : Encoding::Utf16BE;
        *skip = m_skip;
        return m_encoding;
    }
    if (head.startsWith("\xEF\xBB\xBF"))
        m_skip = 3;
    // UTF-16 without its byte-order mark: zero bytes, which text in UTF-8 or
    // GB18030 never has, in every other place (the high bytes of digits,
    // commas and line ends). Read as UTF-8 it
    // would pass as one column of odd text and fail later with no reason given.
    {
        const QByteArray bytes = head.mid(m_skip);
        const qsizetype n = qMin<qsizetype>(bytes.size(), 4096) & ~qsizetype(1);
        qsizetype evenZeros = 0, oddZeros = 0;
        for (qsizetype i = 0; i < n; i += 2) {
            evenZeros += bytes.at(i) == '\0';
            oddZeros += bytes.at(i + 1) == '\0';
        }
        if (n >= 4 && qMax(evenZeros, oddZeros) * 10 >= n / 2 && qMin(evenZeros, oddZeros) * 10 <= qMax(evenZeros, oddZeros))
            throw DbError(QStringLiteral("文件“%1”是没有字节顺序标记（BOM）的 UTF-16 文本，无法确定其读法；请把它另存为 UTF-8 编码，"
                                         "或带 BOM 的 Unicode 文本，再导入。").arg(shown()));
    }
    // UTF-8 when every byte of it is; else the Chinese code page.
    f.seek(m_skip);
    QStringDecoder utf8(QStringDecoder::Utf8);
    bool valid = true;
    while (valid && !f.atEnd()) {
        const QByteArray piece = f.read(PieceBytes);
        if (piece.isEmpty())
            break;
        const QString text = utf8.decode(piece);   // decoding happens on conversion
        valid = !utf8.hasError();
    }
    if (valid) {
        const QString rest = utf8.decode(QByteArray());
        valid = !utf8.hasError();
    }
    m_encoding = valid ? Encoding::Utf8 : Encoding::Gb18030;
    *skip = m_skip;
    return m_encoding;
}

void CsvReader::decode(const std::function<void(QStringView)> &sink)
{
    qint64 skip = 0;
    const Encoding enc = encoding(&skip);
    QFile f(m_fileName);
    openFile(f);
    f.seek(skip);
    const auto badText = [this] {
        return DbError(QStringLiteral("无法识别文件“%1”的文字编码，请把它另存为 UTF-8 编码的 CSV 文件后再试。").arg(shown()));
    };
    if (enc != Encoding::Gb18030) {
        QStringDecoder decoder(enc == Encoding::Utf8 ? QStringDecoder::Utf8 : enc == Encoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        while (!f.atEnd()) {
            const QByteArray piece = f.read(PieceBytes);
            if (piece.isEmpty())
                break;
            const QString text = decoder.decode(piece);
            sink(text);
        }
        const QString rest = decoder.decode(QByteArray());
        if (!rest.isEmpty())
            sink(rest);
        return;
    }
    iconv_t cd = iconv_open("UTF-8", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw badText();
    struct Closer {
        iconv_t cd;
        ~Closer() { iconv_close(cd); }
    } closer{cd};
    QByteArray carried;   // the start of a character cut by the end of a piece
    QByteArray out(PieceBytes * 2 + 64, Qt::Uninitialized);
    while (true) {
        const QByteArray read = f.read(PieceBytes);
        if (read.isEmpty() && carried.isEmpty())
            break;
        if (read.isEmpty())
            throw badText();
        QByteArray bytes = carried + read;
        char *in = bytes.data();
        size_t inLeft = bytes.size();
        char *o = out.data();
        size_t outLeft = out.size();
        const size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
        if (rc == static_cast<size_t>(-1) && errno != EINVAL)
            throw badText();
        carried = QByteArray(in, static_cast<qsizetype>(inLeft));
        sink(QString::fromUtf8(out.constData(), out.size() - static_cast<qsizetype>(outLeft)));
    }
}

void CsvReader::scan(int index, const SheetColumns &columns, const RowSink &sink)
{
    if (index != 0)
        return;
    QChar sep;
    SheetRow row;
    int rowIndex = 0;
    int column = 0;
    QString field;
    bool fieldVisible = false;   // the field has a character that is not a space
    bool quoted = false;
    bool fieldStarted = false;
    bool quoteInQuoted = false;  // a quote inside quotes: the end, or the first of two
    bool afterCr = false;        // a carriage return, whose line feed may follow in the next piece
    bool lineHasAny = false;
    bool stop = false;
    // Whether the field being read is kept, and how much of it: set when a field starts.
    bool keep = true;
    int cap = MaxHeadingText;
    auto startField = [&] {
        keep = rowIndex == 0 || columns.keeps(column);
        cap = rowIndex == 0 ? MaxHeadingText : MaxCellText + 1;
    };
    auto endField = [&] {
        if (fieldVisible && column >= MaxColumns)
            throw DbError(QStringLiteral("文件“%1”第%2行在第 %3 列之后还有内容，超出了工作表的列数。").arg(shown()).arg(rowIndex + 1).arg(MaxColumns));
        if (!field.isEmpty())
            row.add(column, field, keep);
        else if (fieldVisible)
            row.add(column, QStringLiteral("x"), false);
        field.clear();
        fieldVisible = false;
        fieldStarted = false;
        ++column;
        startField();
    };
    auto endRow = [&] {
        endField();
        if (row.lastText() >= 0 || !row.cells().isEmpty())
            stop = !sink(rowIndex, row);
        row.clear();
        column = 0;
        lineHasAny = false;
        ++rowIndex;
        startField();
        if (rowIndex > MaxRows && !stop)
            throw DbError(QStringLiteral("文件“%1”超过了 %2 行，超出了工作表的行数。").arg(shown()).arg(MaxRows));
    };
    auto addChar = [&](QChar c) {
        if (keep) {
            if (field.size() < cap)
                field += c;
        }
        if (!fieldVisible && !c.isSpace())
            fieldVisible = true;
    };
    decode([&](QStringView text) {
        if (stop)
            return;
        if (sep.isNull()) {
            // Tab-separated text (Excel's "Unicode text") has no commas in its first line.
            const qsizetype firstEnd = text.indexOf(QLatin1Char('\n'));
            const QStringView firstLine = text.left(firstEnd < 0 ? text.size() : firstEnd);
            sep = !firstLine.contains(QLatin1Char(',')) && firstLine.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(',');
        }
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n && !stop; ++i) {
            const QChar c = text[i];
            if (afterCr) {
                afterCr = false;
                if (c == QLatin1Char('\n'))
                    continue;
            }
            if (quoted) {
                if (quoteInQuoted) {
                    quoteInQuoted = false;
                    if (c == QLatin1Char('"')) {
                        addChar(c);
                        continue;
                    }
                    quoted = false;   // the closing quote; c is read as outside
                } else if (c == QLatin1Char('"')) {
                    quoteInQuoted = true;
                    continue;
                } else {
                    addChar(c);
                    continue;
                }
            }
            lineHasAny = true;
            if (c == QLatin1Char('"') && !fieldStarted) {
                quoted = true;
                fieldStarted = true;
            } else if (c == sep) {
                endField();
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                afterCr = c == QLatin1Char('\r');
                endRow();
            } else {
                addChar(c);
                fieldStarted = true;
            }
        }
    });
    if (stop)
        return;
    if (quoteInQuoted)
        quoted = false;
    if (fieldStarted || !field.isEmpty() || column > 0 || lineHasAny)
        endRow();
}

} // namespace

std::shared_ptr<SheetReader> OpenCsvFile(const QString &fileName)
{
    return std::make_shared<CsvReader>(fileName);
}
