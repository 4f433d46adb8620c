#include "SheetReader.h"
#include "SheetFormats.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>
#include <iconv.h>

QString Sheet::cell(int row, int column) const
{
    if (row < 0 || row >= rows.size())
        return QString();
    const QStringList &r = rows.at(row);
    return column >= 0 && column < r.size() ? r.at(column) : QString();
}

QStringList Sheet::headings() const
{
    QStringList out;
    out.reserve(m_columns);
    for (int c = 0; c < m_columns; ++c)
        out << cell(0, c);
    return out;
}

void Sheet::trim()
{
    m_columns = 0;
    int lastRow = -1;
    for (int r = 0; r < rows.size(); ++r) {
        QStringList &cells = rows[r];
        int n = cells.size();
        while (n > 0 && cells.at(n - 1).trimmed().isEmpty())
            --n;
        if (n < cells.size())
            cells.erase(cells.begin() + n, cells.end());
        if (n > 0) {
            lastRow = r;
            m_columns = std::max(m_columns, n);
        }
    }
    rows.resize(lastRow + 1);
}

QStringList SheetReader::patterns()
{
    return {QStringLiteral("*.xls"), QStringLiteral("*.xlsx"), QStringLiteral("*.csv")};
}

std::unique_ptr<SheetReader> SheetReader::open(const QString &fileName)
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
// system's code page (GB18030 on Chinese systems) or as UTF-8 with a BOM.
namespace {

QString gb18030(const QByteArray &bytes, bool *ok)
{
    *ok = false;
    iconv_t cd = iconv_open("UTF-8", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString();
    QByteArray out(bytes.size() * 2 + 16, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = bytes.size();
    char *o = out.data();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1) || inLeft != 0)
        return QString();
    *ok = true;
    return QString::fromUtf8(out.constData(), out.size() - static_cast<qsizetype>(outLeft));
}

class CsvReader : public SheetReader {
public:
    explicit CsvReader(const QString &fileName) { m_fileName = fileName; }
    QStringList sheetNames() const override { return {QFileInfo(m_fileName).completeBaseName()}; }
    Sheet read(int index) override;

private:
    QString decodedText() const;
};

QString CsvReader::decodedText() const
{
    const QString shown = QDir::toNativeSeparators(m_fileName);
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("无法打开文件“%1”：%2").arg(shown, f.errorString()));
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return utf16.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // UTF-16 without its byte-order mark: zero bytes, which text in UTF-8 or
    // GB18030 never has, in every other place (the high bytes of digits,
    // commas and line ends). Read as UTF-8 it
    // would pass as one column of odd text and fail later with no reason given.
    {
        const qsizetype n = qMin<qsizetype>(bytes.size(), 4096) & ~qsizetype(1);
        qsizetype evenZeros = 0, oddZeros = 0;
        for (qsizetype i = 0; i < n; i += 2) {
            evenZeros += bytes.at(i) == '\0';
            oddZeros += bytes.at(i + 1) == '\0';
        }
        if (n >= 4 && qMax(evenZeros, oddZeros) * 10 >= n / 2 && qMin(evenZeros, oddZeros) * 10 <= qMax(evenZeros, oddZeros))
            throw DbError(QStringLiteral("文件“%1”是没有字节顺序标记（BOM）的 UTF-16 文本，无法确定其读法；请把它另存为 UTF-8 编码，"
                                         "或带 BOM 的 Unicode 文本，再导入。").arg(shown));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    bool ok = false;
    text = gb18030(bytes, &ok);
    if (!ok)
        throw DbError(QStringLiteral("无法识别文件“%1”的文字编码，请把它另存为 UTF-8 编码的 CSV 文件后再试。").arg(shown));
    return text;
}

Sheet CsvReader::read(int index)
{
    Sheet sheet;
    if (index != 0)
        return sheet;
    sheet.name = sheetNames().first();
    const QString text = decodedText();
    // Tab-separated text (Excel's "Unicode text") has no commas in its first line.
    const int firstEnd = text.indexOf(QLatin1Char('\n'));
    const QStringView firstLine = QStringView(text).left(firstEnd < 0 ? text.size() : firstEnd);
    const QChar sep = !firstLine.contains(QLatin1Char(',')) && firstLine.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(',');

    QStringList row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    const int n = text.size();
    auto endField = [&] {
        row << field;
        field.clear();
        fieldStarted = false;
    };
    auto endRow = [&] {
        endField();
        sheet.rows << row;
        row.clear();
    };
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == sep) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRow();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (fieldStarted || !field.isEmpty() || !row.isEmpty())
        endRow();
    sheet.trim();
    return sheet;
}

} // namespace

std::unique_ptr<SheetReader> OpenCsvFile(const QString &fileName)
{
    return std::make_unique<CsvReader>(fileName);
}
