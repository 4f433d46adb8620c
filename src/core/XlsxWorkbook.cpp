// Excel 2007 and later workbooks (.xlsx): a ZIP archive of XML parts. Read
// here: the sheet list of the workbook, the shared strings, which cell styles
// are dates, and one sheet's cells at a time, streamed through
// QXmlStreamReader.

#include "SheetFormats.h"
#include "ZipArchive.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace {

// Formats Excel numbers as dates out of the box: the common ones (14-22,
// 45-47) and those of East Asian versions (27-36, 50-58).
bool builtInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// A custom format is a date or time format when, outside quoted text,
// escapes and [colour] or [$-locale] parts, it has day, month, year, hour or
// second codes.
bool customDateFormat(const QString &code)
{
    static const QRegularExpression noise(QStringLiteral("\"[^\"]*\"|\\\\.|\\[[^\\]]*\\]|_.|\\*."));
    QString s = code;
    s.remove(noise);
    // Only the first section (positive numbers) decides.
    s = s.section(QLatin1Char(';'), 0, 0).toLower();
    if (s == QLatin1String("general"))
        return false;
    for (const QChar c : std::as_const(s))
        if (c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y') || c == QLatin1Char('h') || c == QLatin1Char('s'))
            return true;
    return false;
}

// "AB12": one to three letters, then a row number and nothing else.
bool wellFormedReference(QStringView ref)
{
    qsizetype i = 0;
    while (i < ref.size() && ((ref[i] >= u'A' && ref[i] <= u'Z') || (ref[i] >= u'a' && ref[i] <= u'z')))
        ++i;
    if (i < 1 || i > 3 || i == ref.size())
        return false;
    for (qsizetype j = i; j < ref.size(); ++j)
        if (ref[j] < u'0' || ref[j] > u'9')
            return false;
    return true;
}

// "AB12" -> 27 (0-based column), -1 when there are no letters.
int columnOf(QStringView ref)
{
    int col = 0;
    int letters = 0;
    for (const QChar c : ref) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            col = col * 26 + (u - u'A' + 1);
        else if (u >= u'a' && u <= u'z')
            col = col * 26 + (u - u'a' + 1);
        else
            break;
        if (++letters > 3)
            return -1;
    }
    return letters ? col - 1 : -1;
}

// The parts read whole (relationships, the workbook, the styles) are lists
// of a few kilobytes; one that unpacks to more than this is no workbook's.
constexpr qint64 SmallPart = 16LL * 1024 * 1024;

// A relationship target is relative to the folder of the part that names it.
QString resolvePart(const QString &base, const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    const QString folder = base.contains(QLatin1Char('/')) ? base.left(base.lastIndexOf(QLatin1Char('/')) + 1) : QString();
    return QDir::cleanPath(folder + target);
}

class XlsxReader : public SheetReader {
public:
    explicit XlsxReader(const QString &fileName);
    QStringList sheetNames() const override { return m_names; }
    void scan(int index, const SheetColumns &columns, const RowSink &sink) override;

private:
    [[noreturn]] void fail() const;
    QXmlStreamReader &checked(QXmlStreamReader &xml) const;
    QHash<QString, QString> relationships(const QString &part) const;
    void readSharedStrings(const QString &part);
    void readStyles(const QString &part);

    ZipArchive m_zip;
    QStringList m_names;
    QStringList m_parts;
    // The shared strings, one after another in one text, and where each starts.
    int sharedCount() const { return int(m_sharedAt.size()) - 1; }
    QStringView shared(int i) const { return QStringView(m_sharedText).mid(m_sharedAt.at(i), m_sharedAt.at(i + 1) - m_sharedAt.at(i)); }
    QString m_sharedText;
    QList<qsizetype> m_sharedAt{0};
    QList<bool> m_dateStyle;   // by cell style index (cellXfs)
    bool m_1904 = false;
};

XlsxReader::XlsxReader(const QString &fileName) : m_zip(fileName)
{
    m_fileName = fileName;
    QString workbook = QStringLiteral("xl/workbook.xml");
    const QHash<QString, QString> top = relationships(QStringLiteral("_rels/.rels"));
    for (auto it = top.cbegin(); it != top.cend(); ++it)
        if (it.key().endsWith(QLatin1String("/officeDocument")))
            workbook = resolvePart(QString(), it.value());
    if (!m_zip.contains(workbook))
        fail();

    // Relationships by id (the sheets) and by type (shared strings, styles).
    const QString relsPart = resolvePart(workbook, QStringLiteral("_rels/") + workbook.section(QLatin1Char('/'), -1) + QStringLiteral(".rels"));
    QHash<QString, QString> byId;
    QString sharedPart, stylesPart;
    if (m_zip.contains(relsPart)) {
        QXmlStreamReader xml(m_zip.read(relsPart, SmallPart));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
                const auto a = xml.attributes();
                const QString target = resolvePart(workbook, a.value(QLatin1String("Target")).toString());
                const QStringView type = a.value(QLatin1String("Type"));
                byId.insert(a.value(QLatin1String("Id")).toString(), target);
                if (type.endsWith(QLatin1String("/sharedStrings")))
                    sharedPart = target;
                else if (type.endsWith(QLatin1String("/styles")))
                    stylesPart = target;
            }
        }
        checked(xml);
    }

    QXmlStreamReader xml(m_zip.read(workbook, SmallPart));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("workbookPr")) {
            const QStringView v = xml.attributes().value(QLatin1String("date1904"));
            m_1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (xml.name() == QLatin1String("sheet")) {
            const auto a = xml.attributes();
            QString rid;
            for (const QXmlStreamAttribute &attr : a)
                if (attr.name() == QLatin1String("id"))
                    rid = attr.value().toString();
            m_names << a.value(QLatin1String("name")).toString();
            m_parts << byId.value(rid, QStringLiteral("xl/worksheets/sheet%1.xml").arg(m_names.size()));
        }
    }
    checked(xml);
    if (m_names.isEmpty())
        fail();
    readSharedStrings(sharedPart.isEmpty() ? QStringLiteral("xl/sharedStrings.xml") : sharedPart);
    readStyles(stylesPart.isEmpty() ? QStringLiteral("xl/styles.xml") : stylesPart);
}

void XlsxReader::fail() const
{
    throw DbError(QStringLiteral("文件“%1”不是有效的 Excel 工作簿（.xlsx），或者已经损坏。").arg(QDir::toNativeSeparators(m_fileName)));
}

QXmlStreamReader &XlsxReader::checked(QXmlStreamReader &xml) const
{
    if (xml.hasError())
        fail();
    return xml;
}

QHash<QString, QString> XlsxReader::relationships(const QString &part) const
{
    QHash<QString, QString> byType;
    if (!m_zip.contains(part))
        return byType;
    QXmlStreamReader xml(m_zip.read(part, SmallPart));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship"))
            byType.insert(xml.attributes().value(QLatin1String("Type")).toString(), xml.attributes().value(QLatin1String("Target")).toString());
    }
    checked(xml);
    return byType;
}

void XlsxReader::readSharedStrings(const QString &part)
{
    if (!m_zip.contains(part))
        return;
    // Each string as much as a cell holds (one character more marks a longer
    // one); all of them together within a bound, so that no table of strings
    // takes all the memory.
    constexpr qsizetype MostText = 64LL * 1024 * 1024;
    constexpr qsizetype MostStrings = 8 * 1024 * 1024;
    QXmlStreamReader xml;
    qsizetype start = 0;
    int phonetic = 0;   // inside <rPh>: the reading aid of East Asian text, not the text
    bool inText = false;
    bool finished = false;
    auto parse = [&] {
        while (!finished) {
            switch (xml.readNext()) {
            case QXmlStreamReader::Invalid:
                if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
                    return;
                fail();
            case QXmlStreamReader::EndDocument:
                finished = true;
                break;
            case QXmlStreamReader::StartElement:
                if (xml.name() == QLatin1String("si"))
                    start = m_sharedText.size();
                else if (xml.name() == QLatin1String("rPh"))
                    ++phonetic;
                else if (xml.name() == QLatin1String("t") && !phonetic)
                    inText = true;
                break;
            case QXmlStreamReader::Characters:
                if (inText) {
                    const qsizetype room = qsizetype(SheetReader::MaxCellText) + 1 - (m_sharedText.size() - start);
                    if (room > 0)
                        m_sharedText += xml.text().left(room);
                }
                break;
            case QXmlStreamReader::EndElement:
                if (xml.name() == QLatin1String("si")) {
                    m_sharedAt << m_sharedText.size();
                    if (m_sharedText.size() > MostText || m_sharedAt.size() > MostStrings)
                        throw DbError(QStringLiteral("文件“%1”中的文字太多，超出了导入能处理的大小；请把它分成几个较小的工作簿后再导入。")
                                          .arg(QDir::toNativeSeparators(m_fileName)));
                } else if (xml.name() == QLatin1String("rPh")) {
                    --phonetic;
                } else if (xml.name() == QLatin1String("t")) {
                    inText = false;
                }
                break;
            default:
                break;
            }
        }
    };
    m_zip.readInPieces(part, [&](const QByteArray &piece) {
        xml.addData(piece);
        parse();
    });
    if (!finished)
        fail();
    m_sharedText.squeeze();
}

void XlsxReader::readStyles(const QString &part)
{
    if (!m_zip.contains(part))
        return;
    QXmlStreamReader xml(m_zip.read(part, SmallPart));
    QSet<int> customDates;
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("numFmt")) {
                const auto a = xml.attributes();
                if (customDateFormat(a.value(QLatin1String("formatCode")).toString()))
                    customDates.insert(a.value(QLatin1String("numFmtId")).toInt());
            } else if (xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                m_dateStyle << (customDates.contains(id) || (builtInDateFormat(id) && id >= 0));
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    checked(xml);
}

void XlsxReader::scan(int index, const SheetColumns &columns, const RowSink &sink)
{
    if (index < 0 || index >= m_names.size())
        return;
    if (!m_zip.contains(m_parts.at(index)))
        fail();
    int row = -1;
    int lastRow = -1;       // rows come in order; one that goes back is damage
    bool inRow = false;
    int column = -1;
    // The cell's type attribute: shared string, yes/no, number (also no
    // attribute), inline string, or any other text (a formula's, a date, an error).
    enum class Type { Shared, Bool, Number, Inline, Other } type = Type::Number;
    int style = 0;
    QString value;
    int textCap = 0;        // characters of the cell's text kept
    int valueCap = 0;       // characters of the value read
    bool sawVisible = false;   // the value has a character that is not a space
    bool keep = false;      // the cell's column is asked for
    bool inCell = false;
    bool inValue = false;   // inside <v>, or the <t> of an inline string
    int phonetic = 0;       // inside <rPh>
    bool finished = false;
    SheetRow cells;
    struct Stop {};

    auto visible = [](QStringView text) {
        for (const QChar c : text)
            if (!c.isSpace())
                return true;
        return false;
    };
    auto endCell = [&] {
        if (type == Type::Shared) {
            bool ok = false;
            const int i = value.size() < 16 ? value.toInt(&ok) : -1;
            if (!ok || i < 0 || i >= sharedCount())
                fail();
            const QStringView text = shared(i);
            if (keep)
                cells.add(column, text.left(textCap).toString(), true);
            else if (visible(text))
                cells.add(column, QStringLiteral("x"), false);
            return;
        }
        QString text;
        if (type == Type::Bool) {
            text = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (type == Type::Number) {
            if (!value.isEmpty()) {
                bool ok = false;
                const double v = value.toDouble(&ok);
                if (!ok)
                    text = value;
                else if (style >= 0 && style < m_dateStyle.size() && m_dateStyle.at(style) && v >= 0)
                    text = SheetText::dateSerial(m_1904 ? v + 1462 : v);
                else
                    text = SheetText::number(v);
            }
        } else {
            // inlineStr, str (a formula's text), d (ISO date), e (an error such as #N/A);
            // of a column not asked for only whether it shows anything.
            text = keep || !sawVisible ? value : QStringLiteral("x");
        }
        cells.add(column, text, keep);
    };
    auto endRow = [&] {
        inRow = false;
        if (cells.lastText() >= 0 || !cells.cells().isEmpty()) {
            if (!sink(row, cells))
                throw Stop();
        }
        cells.clear();
    };

    // The sheet arrives in pieces (a large one is never held whole, neither
    // packed nor as text); each piece is parsed as far as it goes.
    QXmlStreamReader xml;
    auto parse = [&] {
        while (!finished) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            switch (token) {
            case QXmlStreamReader::Invalid:
                if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
                    return;
                fail();
            case QXmlStreamReader::EndDocument:
                finished = true;
                break;
            case QXmlStreamReader::StartElement: {
                const QStringView name = xml.name();
                if (name == QLatin1String("c")) {
                    if (!inRow)
                        fail();
                    const auto a = xml.attributes();
                    const QStringView ref = a.value(QLatin1String("r"));
                    const int c = ref.isEmpty() ? -1 : columnOf(ref);
                    // A reference that is not letters then a row number
                    // ("AAAAA2", "2B") is damage, never a cell moved elsewhere.
                    if (!ref.isEmpty() && (c < 0 || !wellFormedReference(ref)))
                        fail();
                    column = c >= 0 ? c : column + 1;
                    if (column >= MaxColumns)
                        fail();
                    const QStringView t = a.value(QLatin1String("t"));
                    type = t.isEmpty() || t == QLatin1String("n") ? Type::Number
                        : t == QLatin1String("s")                 ? Type::Shared
                        : t == QLatin1String("inlineStr")         ? Type::Inline
                        : t == QLatin1String("b")                 ? Type::Bool
                                                                  : Type::Other;
                    style = a.value(QLatin1String("s")).toInt();
                    value.clear();
                    sawVisible = false;
                    keep = row == 0 || columns.keeps(column);
                    // Only what the cell needs: its text when kept, a
                    // shared-string number, or a number's digits.
                    textCap = row == 0 ? MaxHeadingText : MaxCellText + 1;
                    valueCap = type == Type::Shared ? 16 : keep ? textCap : 64;
                    inCell = true;
                } else if (name == QLatin1String("row")) {
                    if (inRow)
                        fail();
                    const QStringView r = xml.attributes().value(QLatin1String("r"));
                    bool ok = true;
                    row = r.isEmpty() ? row + 1 : r.toInt(&ok) - 1;
                    if (!ok || row < 0 || row >= MaxRows || row <= lastRow)
                        fail();
                    lastRow = row;
                    inRow = true;
                    column = -1;
                } else if (inCell && name == QLatin1String("rPh")) {
                    ++phonetic;
                } else if (inCell && !phonetic && (name == QLatin1String("v") || (name == QLatin1String("t") && type == Type::Inline))) {
                    inValue = true;
                }
                break;
            }
            case QXmlStreamReader::Characters:
                if (inValue) {
                    const QStringView t = xml.text();
                    if (value.size() < valueCap)
                        value += t.left(valueCap - value.size());
                    if (!sawVisible)
                        sawVisible = !xml.isWhitespace();
                }
                break;
            case QXmlStreamReader::EndElement: {
                const QStringView name = xml.name();
                if (name == QLatin1String("v") || name == QLatin1String("t")) {
                    inValue = false;
                } else if (name == QLatin1String("rPh")) {
                    --phonetic;
                } else if (inCell && name == QLatin1String("c")) {
                    inCell = false;
                    endCell();
                } else if (inRow && name == QLatin1String("row")) {
                    endRow();
                }
                break;
            }
            default:
                break;
            }
        }
    };
    try {
        m_zip.readInPieces(m_parts.at(index), [&](const QByteArray &piece) {
            xml.addData(piece);
            parse();
        });
    } catch (const Stop &) {
        return;
    }
    if (!finished)
        fail();
}

} // namespace

std::shared_ptr<SheetReader> OpenXlsxWorkbook(const QString &fileName)
{
    return std::make_shared<XlsxReader>(fileName);
}
