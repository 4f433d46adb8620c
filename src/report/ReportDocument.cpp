/*
 * Paints a prepared report's pages with a QPainter and collects their texts. paintPage scales the
 * painter so that one unit is a hundredth of a millimetre, then walks a page's items in placing
 * order and draws each by kind: laid-out text, lines, filled or framed rectangles, images, barcode
 * bars with captions, and rich text through a ConfinedTextDocument. fontFor builds the font text
 * items use, sized in those same units. fontFamilies lists the faces the template names, and
 * pageTexts and allText gather the strings that were placed. Painter state is saved and restored
 * around each page, each clipped text and each rich text, so pens and clips do not carry over
 * between items.
 */
#include "ReportDocument.h"
#include "ReportImages.h"

#include <QFont>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>
#include <QAbstractTextDocumentLayout>

namespace {
// Example: a 10 mm wide rectangle becomes 1000 units; paintPage scales by dotsPerMm / U, so at 12
// dots per mm those 1000 units become 120 dots.
constexpr double U = 100.0;   // painting units per millimetre

// Any other word, including "left" or an empty string, gives left alignment.
Qt::Alignment hAlign(const QString &a)
{
    if (a == QLatin1String("center")) return Qt::AlignHCenter;
    if (a == QLatin1String("right")) return Qt::AlignRight;
    if (a == QLatin1String("justify")) return Qt::AlignJustify;
    return Qt::AlignLeft;
}

// Each side whose letter L, T, R or B appears in the frame string is drawn as its own line. Square
// caps make neighbouring sides meet at the corners. Nothing is drawn for an empty frame or a width
// of zero or less.
void drawFrame(QPainter &p, const QRectF &r, const ReportObject &o)
{
    if (o.frame.isEmpty() || o.frameWidth <= 0)
        return;
    QPen pen(o.frameColor, o.frameWidth * U);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (o.frame.contains(QLatin1Char('L'))) p.drawLine(r.topLeft(), r.bottomLeft());
    if (o.frame.contains(QLatin1Char('T'))) p.drawLine(r.topLeft(), r.topRight());
    if (o.frame.contains(QLatin1Char('R'))) p.drawLine(r.topRight(), r.bottomRight());
    if (o.frame.contains(QLatin1Char('B'))) p.drawLine(r.bottomLeft(), r.bottomRight());
}

// Example: x 10, y 20, 30 × 5 mm becomes 1000, 2000, 3000 × 500 units.
QRectF units(const QRectF &mm)
{
    return QRectF(mm.x() * U, mm.y() * U, mm.width() * U, mm.height() * U);
}
} // namespace

QFont ReportDocument::fontFor(const ReportObject &obj, const ReportTemplate &t)
{
    // The object's own family wins; an empty one falls back to the template's.
    const QString family = obj.font.family.isEmpty() ? t.fontFamily : obj.font.family;
    QFont f(family);
    // Latin letters and digits come from a Latin face first: the CJK faces
    // shape them into glyphs that the PDF cannot map back to text, and the
    // PDF must stay searchable. Chinese falls through to the named face.
    if (family.contains(QLatin1String("CJK")))
        f.setFamilies({family.contains(QLatin1String("Serif")) ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"), family});
    // Example: 10 pt is 10 × 25.4 / 72 ≈ 3.528 mm, or 352.8 units, rounded to a pixel size of 353.
    // qMax keeps tiny sizes at 1 or more. A size of zero or less uses the template's size.
    const double pt = obj.font.size > 0 ? obj.font.size : t.fontSize;
    f.setPixelSize(qMax(1, qRound(pt * 25.4 / 72.0 * U)));
    f.setBold(obj.font.bold);
    f.setItalic(obj.font.italic);
    f.setUnderline(obj.font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: "fi" must stay two letters in the PDF text.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferNoShaping));
    return f;
}

void ReportDocument::paintPage(QPainter &p, int index, double dotsPerMm) const
{
    // An out-of-range page or a missing template paints nothing and leaves the painter untouched.
    if (index < 0 || index >= pages.size() || !reportTemplate)
        return;
    const ReportTemplate &t = *reportTemplate;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Example: at 300 dpi, dotsPerMm ≈ 11.81, so the scale is ≈ 0.1181 device dots per unit.
    p.scale(dotsPerMm / U, dotsPerMm / U);
    for (const ReportItem &it : pages.at(index).items) {
        const QRectF r = units(it.rect);
        switch (it.kind) {
        case ReportItem::Text: {
            const ReportObject &o = *it.style;
            // The item's own fill overrides the object's; with neither valid, no background is
            // drawn.
            if (it.fill.isValid() || o.fill.isValid())
                p.fillRect(r, it.fill.isValid() ? it.fill : o.fill);
            if (!it.text.isEmpty()) {
                const QFont font = fontFor(o, t);
                const double pad = o.padding * U;
                // Padding is taken off both sides; the clamp keeps the width positive when the
                // padding is wider than the rectangle.
                const double w = qMax(1.0, r.width() - 2 * pad);
                QTextLayout layout(it.text, font);
                // A line that does not wrap is placed by hand below, so it is laid out from the left.
                QTextOption opt(o.wordWrap ? hAlign(o.align) : Qt::AlignLeft);
                opt.setWrapMode(o.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
                layout.setTextOption(opt);
                layout.setCacheEnabled(true);
                layout.beginLayout();
                double h = 0;
                // Lines are stacked until the text runs out; h ends as the block's total height,
                // which vertical alignment needs.
                for (;;) {
                    QTextLine line = layout.createLine();
                    if (!line.isValid())
                        break;
                    line.setLineWidth(w);
                    line.setPosition(QPointF(0, h));
                    h += line.height();
                }
                layout.endLayout();
                // Example: top 0, height 1000, h 400 gives y = 300 for "middle", which ignores
                // padding; "bottom" places the block pad above the bottom edge.
                double y = r.top() + pad;
                if (o.valign == QLatin1String("middle"))
                    y = r.top() + (r.height() - h) / 2;
                else if (o.valign == QLatin1String("bottom"))
                    y = r.bottom() - pad - h;
                p.save();
                // The clip reaches 1 mm past each side and 0.2 mm above and below, so glyphs
                // overhanging the edges survive while longer overflow is cut.
                p.setClipRect(r.adjusted(-U, -U * 0.2, U, U * 0.2));
                p.setPen(o.font.color);
                // Example: left 0, width 3000, text width 1000 centres at x = 1000, ignoring
                // padding; "right" puts the text pad before the right edge.
                if (!o.wordWrap && o.align != QLatin1String("left")) {
                    // Single lines are aligned by hand: a no-wrap line is as wide as its text.
                    const double tw = layout.lineAt(0).naturalTextWidth();
                    double x = r.left() + pad;
                    if (o.align == QLatin1String("center")) x = r.left() + (r.width() - tw) / 2;
                    else if (o.align == QLatin1String("right")) x = r.right() - pad - tw;
                    layout.draw(&p, QPointF(x, y));
                } else {
                    layout.draw(&p, QPointF(r.left() + pad, y));
                }
                p.restore();
            }
            drawFrame(p, r, o);
            break;
        }
        case ReportItem::Line: {
            const ReportObject &o = *it.style;
            QPen pen(o.frameColor, o.frameWidth * U);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            // The line runs from the rectangle's top-left by its width and height, so a zero
            // height gives a horizontal line. Flat caps end it exactly at both points.
            p.drawLine(r.topLeft(), r.topLeft() + QPointF(it.rect.width() * U, it.rect.height() * U));
            break;
        }
        case ReportItem::Rect: {
            // The item's fill wins over the style's. A border is drawn only with a style of
            // positive frame width and no fill of the item's own.
            const QColor fill = it.fill.isValid() ? it.fill : (it.style ? it.style->fill : QColor());
            if (fill.isValid())
                p.fillRect(r, fill);
            if (it.style && it.style->frameWidth > 0 && !it.fill.isValid()) {
                p.setPen(QPen(it.style->frameColor, it.style->frameWidth * U));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
            if (!it.text.isEmpty()) {
                QFont f(t.fontFamily);
                // The caption is bold white, centred, at 42% of the rectangle's height.
                f.setPixelSize(qMax(1, qRound(r.height() * 0.42)));
                f.setBold(true);
                p.setFont(f);
                p.setPen(Qt::white);
                p.drawText(r, Qt::AlignCenter, it.text);
            }
            break;
        }
        case ReportItem::Image:
            if (!it.image.isNull()) {
                QRectF target = r;
                // Example: a 200 × 100 image in a 1000 × 1000 box is drawn 1000 × 500 at the
                // top-left. An image whose style turns keepAspect off is stretched to fill the
                // box.
                if (!it.style || it.style->keepAspect) {
                    QSizeF s = QSizeF(it.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                    target = QRectF(r.topLeft(), s);
                }
                p.drawImage(target, it.image);
            }
            if (it.style)
                drawFrame(p, r, *it.style);
            break;
        case ReportItem::Barcode: {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            for (const QRectF &b : it.bars)
                p.drawRect(QRectF(r.left() + b.x() * U, r.top() + b.y() * U, b.width() * U, b.height() * U));
            for (const ReportItem::BarText &bt : it.barTexts) {
                QFont f(t.fontFamily);
                f.setFamilies({QStringLiteral("DejaVu Sans"), t.fontFamily});
                f.setPixelSize(qMax(1, qRound(bt.size * U)));
                p.setFont(f);
                p.setPen(Qt::black);
                const double tw = QFontMetricsF(f).horizontalAdvance(bt.text);
                // Each caption is centred on pos.x by moving back half its advance; pos.y is its
                // baseline.
                p.drawText(QPointF(r.left() + bt.pos.x() * U - tw / 2, r.top() + bt.pos.y() * U), bt.text);
            }
            break;
        }
        case ReportItem::RichText: {
            // Rich text lays out at 96 pixels per inch, as HTML sizes expect.
            const double pxPerMm = 96.0 / 25.4;
            ConfinedTextDocument doc(imagesFolder);
            QFont f = fontFor(*it.style, t);
            // This replaces fontFor's pixel size with a point size, so the default font is
            // measured at the document's 96 pixels per inch, like the HTML.
            f.setPointSizeF(it.style->font.size > 0 ? it.style->font.size : t.fontSize);
            doc.setDefaultFont(f);
            doc.setDocumentMargin(it.style->padding * pxPerMm);
            doc.setHtml(it.text);
            doc.setTextWidth(it.rect.width() * pxPerMm);
            p.save();
            p.translate(r.topLeft());
            p.scale(U / pxPerMm, U / pxPerMm);
            doc.drawContents(&p, QRectF(0, 0, it.rect.width() * pxPerMm, it.rect.height() * pxPerMm));
            p.restore();
            drawFrame(p, r, *it.style);
            break;
        }
        }
    }
    p.restore();
}

QStringList ReportDocument::fontFamilies() const
{
    QStringList families;
    if (!reportTemplate)
        return families;
    // The template's face comes first even when empty; object faces follow once each, in band
    // order.
    families << reportTemplate->fontFamily;
    for (const ReportBand &b : reportTemplate->bands)
        for (const ReportObject &o : b.objects)
            if (!o.font.family.isEmpty() && !families.contains(o.font.family))
                families << o.font.family;
    return families;
}

QStringList ReportDocument::pageTexts(int index) const
{
    QStringList out;
    if (index < 0 || index >= pages.size())
        return out;
    // Text and rich text items give their raw strings (HTML for rich text) when non-empty, and
    // barcodes give each caption. Lines, rectangle captions and images give nothing.
    for (const ReportItem &it : pages.at(index).items)
        if ((it.kind == ReportItem::Text || it.kind == ReportItem::RichText) && !it.text.isEmpty())
            out << it.text;
        else if (it.kind == ReportItem::Barcode)
            for (const auto &bt : it.barTexts)
                out << bt.text;
    return out;
}

QString ReportDocument::allText() const
{
    QStringList all;
    for (int i = 0; i < pages.size(); ++i)
        all << pageTexts(i);
    // Every string becomes its own line, and nothing marks where one page ends and the next
    // begins.
    return all.join(QLatin1Char('\n'));
}
