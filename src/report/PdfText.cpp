#include "PdfText.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>

namespace {
// Radicals (U+2E80...) of the families that share a glyph with an ideograph.
QHash<ushort, ushort> radicalMap(const QStringList &families)
{
    static QHash<QString, QHash<ushort, ushort>> cache;
    QHash<ushort, ushort> out;
    for (const QString &family : families) {
        auto found = cache.constFind(family);
        if (found == cache.constEnd()) {
            QHash<ushort, ushort> map;
            // The face that draws the family's Chinese: the family itself, or
            // the one the system falls back to when it is not installed (old
            // templates name faces of another system) or has no ideographs.
            const QRawFont raw = QRawFont::fromFont(QFont(family), QFontDatabase::SimplifiedChinese);
            if (raw.isValid()) {
                QString unified;
                for (ushort uc = 0x4E00; uc <= 0x9FFF; ++uc)
                    unified += QChar(uc);
                QList<quint32> glyphs(unified.size());
                int n = int(glyphs.size());
                raw.glyphIndexesForChars(unified.constData(), int(unified.size()), glyphs.data(), &n);
                QHash<quint32, ushort> byGlyph;
                for (int i = 0; i < n; ++i)
                    if (glyphs.at(i) && !byGlyph.contains(glyphs.at(i)))
                        byGlyph.insert(glyphs.at(i), ushort(0x4E00 + i));
                for (ushort r = 0x2E80; r <= 0x2FDF; ++r) {
                    const QChar c(r);
                    quint32 g = 0;
                    int one = 1;
                    raw.glyphIndexesForChars(&c, 1, &g, &one);
                    if (g && byGlyph.contains(g))
                        map.insert(r, byGlyph.value(g));
                }
            }
            found = cache.insert(family, map);
        }
        for (auto it = found->constBegin(); it != found->constEnd(); ++it)
            if (!out.contains(it.key()))
                out.insert(it.key(), it.value());
    }
    return out;
}

// Rewrites the radical code points of the ToUnicode maps in place; the
// tokens keep their length, so the file's offsets stay right.
void mendToUnicode(QByteArray &pdf, const QHash<ushort, ushort> &map, PdfTextMend &result)
{
    static const QRegularExpression ref(QStringLiteral("/ToUnicode (\\d+) 0 R"));
    static const QRegularExpression token(QStringLiteral("<(2[EF][0-9A-F]{2})>"));
    const QString latin = QString::fromLatin1(pdf);
    auto it = ref.globalMatch(latin);
    QSet<QString> done;
    while (it.hasNext()) {
        const QString obj = it.next().captured(1);
        if (done.contains(obj))
            continue;
        done.insert(obj);
        const qsizetype start = pdf.indexOf(QByteArray("\n") + obj.toLatin1() + " 0 obj");
        const qsizetype from = start < 0 ? -1 : pdf.indexOf("stream", start);
        const qsizetype to = from < 0 ? -1 : pdf.indexOf("endstream", from);
        // A map is read when it is a plain stream of a CMap; a compressed or
        // otherwise changed one is counted, so that a test can say so.
        if (to < 0 || pdf.mid(start, from - start).contains("/Filter") || !pdf.mid(from, to - from).contains("begincmap")) {
            ++result.unreadable;
            continue;
        }
        ++result.maps;
        if (map.isEmpty())
            continue;
        // Only destinations: inside "[...]" arrays and the second code of a bfchar line.
        bool inArray = false;
        bool inChars = false;
        qsizetype lineStart = from;
        for (qsizetype i = from; i < to; ++i) {
            const char c = pdf.at(i);
            if (c == '\n') {
                lineStart = i + 1;
                if (pdf.mid(lineStart, 11) == "beginbfchar" || (pdf.mid(lineStart, 20).contains("beginbfchar")))
                    inChars = true;
                if (pdf.mid(lineStart, 9) == "endbfchar")
                    inChars = false;
            } else if (c == '[') {
                inArray = true;
            } else if (c == ']') {
                inArray = false;
            } else if (c == '<' && i + 5 < to && pdf.at(i + 5) == '>') {
                const bool secondOnLine = inChars && i > lineStart;
                if (inArray || secondOnLine) {
                    bool ok = false;
                    const ushort code = pdf.mid(i + 1, 4).toUShort(&ok, 16);
                    if (ok && map.contains(code)) {
                        pdf.replace(i + 1, 4, QByteArray::number(map.value(code), 16).toUpper().rightJustified(4, '0'));
                        ++result.mended;
                    }
                }
                i += 5;
            }
        }
    }
}
} // namespace

PdfTextMend MendPdfText(QByteArray &pdf, const QStringList &families)
{
    PdfTextMend result;
    mendToUnicode(pdf, radicalMap(families), result);
    return result;
}
