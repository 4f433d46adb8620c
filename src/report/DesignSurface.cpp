/*
 * Draws the report template as a grey canvas with a white page on which the bands are stacked top
 * to bottom, each as a caption strip above an area whose height is the band's height in
 * millimetres times scale(). The user edits it here: placing objects with a tool, selecting,
 * moving and resizing them with mouse or keys, resizing bands, and dropping dataset fields.
 * layoutBands() turns band heights into pixel tops, and the geometry helpers convert between
 * widget pixels and millimetres inside a band. A press picks a drag mode, moves only record the
 * pointer and repaint a preview, and the release commits one DesignDocument::change() with an undo
 * caption, an edit of the template and the new selection. The document's changed signal triggers a
 * relayout and repaint. Positions snap first to a visible guide, then to the grid, and are always
 * rounded to 0.1 mm.
 */
#include "DesignSurface.h"
#include "ReportDocument.h"

#include <QApplication>
#include <algorithm>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

// MIME format of a field dragged onto the surface; dropEvent expects its data as UTF-8
// "dataset<TAB>field".
const char *DesignSurface::FieldMime = "application/x-vantor-report-field";

namespace {
// These constants are pixels and do not change with zoom; only millimetre sizes are multiplied by
// scale().
constexpr double kPad = 24;       // grey room around the page
constexpr double kCaption = 18;   // a band's caption strip
constexpr double kGap = 6;        // between bands
// Side in pixels of the square resize handle centred on an object's far corner.
constexpr double kHandle = 7;
// Used for selection outlines, handles and every drag preview.
const QColor kSelect(0x1f, 0x6f, 0xd0);

// Size in mm given to an object placed by a plain click or by Enter; the line's 40 x 0 makes it
// horizontal.
QSizeF defaultSize(DesignSurface::Tool tool)
{
    switch (tool) {
    case DesignSurface::TextTool: return {30, 6};
    case DesignSurface::LineTool: return {40, 0};
    case DesignSurface::RectTool: return {30, 15};
    case DesignSurface::PictureTool: return {20, 20};
    case DesignSurface::BarcodeTool: return {40, 12};
    case DesignSurface::RichTextTool: return {60, 20};
    case DesignSurface::Select: break;
    }
    return {0, 0};
}

// Select and TextTool both fall through to Text.
ReportObject::Type typeOf(DesignSurface::Tool tool)
{
    switch (tool) {
    case DesignSurface::LineTool: return ReportObject::Line;
    case DesignSurface::RectTool: return ReportObject::Rect;
    case DesignSurface::PictureTool: return ReportObject::Picture;
    case DesignSurface::BarcodeTool: return ReportObject::Barcode;
    case DesignSurface::RichTextTool: return ReportObject::RichText;
    default: return ReportObject::Text;
    }
}

// Rounds to 0.1 mm, e.g. 12.345 -> 123.45 -> 123 -> 12.3, so stored coordinates stay on a
// tenth-millimetre step.
double tenth(double mm)
{
    return std::round(mm * 10.0) / 10.0;
}
} // namespace

DesignSurface::DesignSurface(DesignDocument *doc, QWidget *parent) : QWidget(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("pnlDesignSurface"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setMouseTracking(true);
    // paintEvent fills the whole rect itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Any change may alter band heights or paper width, so the bands are laid out again before the
    // repaint.
    connect(doc, &DesignDocument::changed, this, [this] {
        layoutBands();
        update();
    });
    // A selection change only needs a repaint; qOverload picks the no-argument update().
    connect(doc, &DesignDocument::selectionChanged, this, qOverload<>(&QWidget::update));
    // Sets m_height and the widget size before the first paint.
    layoutBands();
}

void DesignSurface::setTool(Tool tool)
{
    // Returns early so toolChanged is emitted only for a real change.
    if (m_tool == tool)
        return;
    m_tool = tool;
    setCursor(tool == Select ? Qt::ArrowCursor : Qt::CrossCursor);
    emit toolChanged(tool);
}

void DesignSurface::setZoom(double zoom)
{
    // Clamped to 25%–400%; an equal zoom skips the relayout and the signal.
    zoom = qBound(0.25, zoom, 4.0);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    layoutBands();
    update();
    emit zoomChanged(zoom);
}

double DesignSurface::scale() const
{
    // Pixels per mm: 96 dpi divided by 25.4 mm per inch, times zoom; at zoom 1 that is about 3.78,
    // so a 210 mm page is about 794 px wide.
    return 96.0 / 25.4 * m_zoom;
}

void DesignSurface::setGridSize(double mm)
{
    // Clamped to 0.1–20 mm, so the grid never becomes zero through this setter.
    m_grid = qBound(0.1, mm, 20.0);
    update();
}

void DesignSurface::setShowGrid(bool on)
{
    m_showGrid = on;
    update();
}

void DesignSurface::setSnapToGrid(bool on)
{
    // Affects only later snapping, and nothing is drawn for it, so no repaint.
    m_snap = on;
}

void DesignSurface::addVerticalGuide(double mm)
{
    // Guides are kept rounded to 0.1 mm; vertical ones are measured from the left margin,
    // horizontal ones from the top of each band, as paintEvent draws them.
    m_vGuides << tenth(mm);
    update();
    emit guidesChanged();
}

void DesignSurface::addHorizontalGuide(double mm)
{
    m_hGuides << tenth(mm);
    update();
    emit guidesChanged();
}

void DesignSurface::removeGuideNear(Qt::Orientation o, double mm)
{
    // Removes only the first guide in list order within 1.5 mm, e.g. guides 10 and 11 with mm 10.8
    // removes 10.
    QList<double> &list = o == Qt::Vertical ? m_vGuides : m_hGuides;
    for (int i = 0; i < list.size(); ++i)
        if (std::fabs(list.at(i) - mm) <= 1.5) {
            list.removeAt(i);
            update();
            emit guidesChanged();
            return;
        }
}

void DesignSurface::clearGuides()
{
    m_vGuides.clear();
    m_hGuides.clear();
    update();
    emit guidesChanged();
}

void DesignSurface::setShowGuides(bool on)
{
    m_showGuides = on;
    update();
}

// ---------------------------------------------------------------- geometry

void DesignSurface::layoutBands()
{
    // Worked example at zoom 1 with two 20 mm bands: the tops are 24 and 24 + 18 + 75.6 + 6 =
    // 123.6, y ends near 223.2, and the height becomes ceil(223.2 + 24) = 248.
    const ReportTemplate &t = m_doc->reportTemplate();
    m_bandTops.clear();
    double y = kPad;
    for (const ReportBand &b : t.bands) {
        m_bandTops << y;
        y += kCaption + b.height * scale() + kGap;
    }
    // Keeps at least 80 px of paper below the padding, so a template without bands still shows a
    // page.
    const int h = int(std::ceil(qMax(y, kPad + 80) + kPad));
    // updateGeometry tells layouts that the size hint changed, and resize gives the widget the new
    // size itself.
    if (h != m_height) {
        m_height = h;
        updateGeometry();
        resize(sizeHint());
    } else if (size() != sizeHint()) {
        resize(sizeHint());
    }
    // Emitted after every layout, even when nothing moved.
    emit geometryChanged();
}

QSize DesignSurface::sizeHint() const
{
    // Width is the full paper width plus padding on both sides; the height comes from layoutBands.
    return QSize(int(std::ceil(2 * kPad + m_doc->reportTemplate().paperWidth() * scale())), m_height);
}

double DesignSurface::pageLeft() const
{
    // Pixel x of the left margin; an object's left in mm is measured from here.
    return kPad + m_doc->reportTemplate().marginLeft * scale();
}

QRectF DesignSurface::bandArea(int band) const
{
    const ReportTemplate &t = m_doc->reportTemplate();
    // An index outside m_bandTops gives a null rect, which bandCaption tests and toPixels treats
    // as origin (0, 0).
    if (band < 0 || band >= m_bandTops.size())
        return {};
    // The band area spans only the printable width between the margins.
    const double w = (t.paperWidth() - t.marginLeft - t.marginRight) * scale();
    return QRectF(pageLeft(), m_bandTops.at(band) + kCaption, w, t.bands.at(band).height * scale());
}

QRectF DesignSurface::bandCaption(int band) const
{
    const QRectF a = bandArea(band);
    // The caption strip sits directly above the area, with the same width.
    return a.isNull() ? QRectF() : QRectF(a.left(), a.top() - kCaption, a.width(), kCaption);
}

// Converts mm relative to the band area's top-left corner into widget pixels; toMm is its inverse.
QPointF DesignSurface::toPixels(int band, const QPointF &mm) const
{
    const QRectF a = bandArea(band);
    return QPointF(a.left() + mm.x() * scale(), a.top() + mm.y() * scale());
}

QPointF DesignSurface::toMm(int band, const QPointF &px) const
{
    const QRectF a = bandArea(band);
    return QPointF((px.x() - a.left()) / scale(), (px.y() - a.top()) / scale());
}

QRectF DesignSurface::objectRect(const DesignRef &ref) const
{
    const ReportObject *o = m_doc->object(ref);
    if (!o)
        return {};
    const QPointF tl = toPixels(ref.band, QPointF(o->left, o->top));
    // Normalized because a line may have a negative width or height when it was drawn leftwards or
    // upwards.
    return QRectF(tl, QSizeF(o->width * scale(), o->height * scale())).normalized();
}

int DesignSurface::bandAt(const QPointF &px, bool *onCaption) const
{
    // Horizontally any point on the paper counts, not only points between the margins.
    for (int b = 0; b < m_bandTops.size(); ++b) {
        const QRectF cap = bandCaption(b);
        const QRectF area = bandArea(b);
        const double left = kPad, right = width() - kPad;
        if (px.x() < left || px.x() > right)
            continue;
        // Caption rows are half-open; the area also takes the upper half of the gap below it, so a
        // point in the lower 3 px of a gap belongs to no band. onCaption is written only when a
        // band is found, so callers initialise it.
        if (px.y() >= cap.top() && px.y() < cap.bottom()) {
            if (onCaption)
                *onCaption = true;
            return b;
        }
        if (px.y() >= area.top() && px.y() <= area.bottom() + kGap / 2) {
            if (onCaption)
                *onCaption = false;
            return b;
        }
    }
    return -1;
}

// Searches from the last band and last object back, the reverse of paint order; the 3 px slop lets
// zero-thickness lines be hit.
DesignRef DesignSurface::objectAt(const QPointF &px) const
{
    const ReportTemplate &t = m_doc->reportTemplate();
    // The topmost (last drawn) object wins.
    for (int b = int(t.bands.size()) - 1; b >= 0; --b)
        for (int i = int(t.bands.at(b).objects.size()) - 1; i >= 0; --i) {
            const DesignRef ref{b, i};
            if (objectRect(ref).adjusted(-3, -3, 3, 3).contains(px))
                return ref;
        }
    // No hit gives a default DesignRef, which callers test with isObject().
    return {};
}

QRectF DesignSurface::handleRect(const DesignRef &ref) const
{
    const ReportObject *o = m_doc->object(ref);
    if (!o)
        return {};
    // The handle is centred on (left + width, top + height), so for a line drawn leftwards it sits
    // at the line's end, not at the corner of the normalized rect.
    const QPointF end = toPixels(ref.band, QPointF(o->left + o->width, o->top + o->height));
    return QRectF(end.x() - kHandle / 2, end.y() - kHandle / 2, kHandle, kHandle);
}

// With a 2.5 mm grid, 6.3 -> round(2.52) = 3 -> 7.5; without snapping only the 0.1 mm rounding
// applies.
double DesignSurface::snap(double mm) const
{
    if (m_snap && m_grid > 0)
        return tenth(std::round(mm / m_grid) * m_grid);
    return tenth(mm);
}

// Guides attract only while shown; the first guide in list order within 1 mm wins, e.g. guide 50
// turns 50.8 into 50, otherwise the grid applies.
double DesignSurface::snapTo(const QList<double> &guides, double mm) const
{
    if (m_showGuides)
        for (double g : guides)
            if (std::fabs(g - mm) <= 1.0)
                return g;
    return snap(mm);
}

double DesignSurface::snapX(double mm) const
{
    // Vertical guides constrain x positions, horizontal guides y positions.
    return snapTo(m_vGuides, mm);
}

double DesignSurface::snapY(double mm) const
{
    return snapTo(m_hGuides, mm);
}

// ---------------------------------------------------------------- editing

bool DesignSurface::insertObject(Tool tool, int band, const QRectF &mm)
{
    // Select and a band index outside the template are refused before anything changes.
    if (tool == Select || band < 0 || band >= m_doc->reportTemplate().bands.size())
        return false;
    ReportObject o;
    o.type = typeOf(tool);
    // freeName returns a name not yet used, based on the type's display name.
    o.name = m_doc->freeName(DesignNames::object(o.type));
    QRectF r = mm;
    const QSizeF def = defaultSize(tool);
    // A click or the keyboard's empty rect (both sides under 0.5 mm) gets the default size and
    // keeps its top-left corner.
    if (r.width() < 0.5 && r.height() < 0.5)
        r.setSize(def);
    if (o.type == ReportObject::Line) {
        // A line runs along its longer side.
        if (std::fabs(r.width()) >= std::fabs(r.height()))
            r.setHeight(0);
        else
            r.setWidth(0);
    }
    // The position snaps to guides and grid, but the size only to the grid, so the far edge may
    // miss a guide.
    o.left = snapX(r.left());
    o.top = snapY(r.top());
    // Non-line objects are at least 1 mm each way; a line keeps 0, or a negative length, on one
    // axis.
    o.width = o.type == ReportObject::Line ? snap(r.width()) : qMax(1.0, snap(r.width()));
    o.height = o.type == ReportObject::Line ? snap(r.height()) : qMax(1.0, snap(r.height()));
    // Per-type defaults; the barcode gets sample text so it has something to show.
    switch (o.type) {
    case ReportObject::Line: o.frameWidth = 0.3; o.padding = 0; break;
    case ReportObject::Rect: o.frameWidth = 0.3; o.padding = 0; break;
    case ReportObject::Barcode: o.text = QStringLiteral("0123456789"); o.padding = 0; break;
    case ReportObject::Picture: o.padding = 0; break;
    case ReportObject::RichText: o.padding = 0; break;
    case ReportObject::Text: break;
    }
    // The object is appended, so its index is the current count; that ref becomes the new
    // selection.
    const int index = int(m_doc->reportTemplate().bands.at(band).objects.size());
    const bool ok = m_doc->change(QStringLiteral("插入%1").arg(DesignNames::object(o.type)),
                                  [&](ReportTemplate &t) { t.bands[band].objects.append(o); }, {DesignRef{band, index}});
    // The tool reverts to Select after every attempt, even when the change was refused.
    setTool(Select);
    return ok;
}

bool DesignSurface::dropField(const QString &dataset, const QString &field, const QPointF &px)
{
    bool caption = false;
    const int band = bandAt(px, &caption);
    if (band < 0)
        return false;
    // Dropped on a caption, the field lands at the top of that band.
    const QPointF mm = caption ? QPointF(toMm(band, px).x(), 0) : toMm(band, px);
    ReportObject o;
    o.type = ReportObject::Text;
    o.name = m_doc->freeName(DesignNames::object(o.type));
    // The new text object holds a bracketed dataset.field expression.
    o.text = QStringLiteral("[%1.%2]").arg(dataset, field);
    // Both coordinates are kept at or above 0 after snapping.
    o.left = qMax(0.0, snapX(mm.x()));
    o.top = qMax(0.0, snapY(mm.y()));
    o.width = 30;
    o.height = 6;
    o.valign = QStringLiteral("middle");
    const int index = int(m_doc->reportTemplate().bands.at(band).objects.size());
    return m_doc->change(QStringLiteral("插入字段"), [&](ReportTemplate &t) { t.bands[band].objects.append(o); }, {DesignRef{band, index}});
}

void DesignSurface::nudge(double dx, double dy, bool resize)
{
    const QList<DesignRef> refs = m_doc->selectedObjects();
    if (refs.isEmpty())
        return;
    // Moves are limited by limitShift so the objects stop at the page's edges; resizing has no
    // such limit.
    if (!resize) {
        const QPointF allowed = m_doc->limitShift(refs, dx, dy);
        dx = allowed.x();
        dy = allowed.y();
    }
    // The change's last argument differs between resize (2) and move (1).
    m_doc->change(resize ? QStringLiteral("改变大小") : QStringLiteral("移动"), [&](ReportTemplate &t) {
        for (const DesignRef &r : refs) {
            ReportObject &o = t.bands[r.band].objects[r.object];
            if (resize) {
                o.width = tenth(o.width + dx);
                o.height = tenth(o.height + dy);
                if (o.type != ReportObject::Line) {
                    o.width = qMax(1.0, o.width);
                    o.height = qMax(1.0, o.height);
                }
            } else {
                o.left = tenth(o.left + dx);
                // Only top is clamped at 0 here; left relies on limitShift.
                o.top = qMax(0.0, tenth(o.top + dy));
            }
        }
    }, {}, resize ? 2 : 1);
}

// ---------------------------------------------------------------- painting

void DesignSurface::paintObjects(QPainter &p)
{
    // Builds a one-page ReportDocument holding one item per object, so the report's own paintPage
    // draws them.
    const ReportTemplate &t = m_doc->reportTemplate();
    // The objects are painted by the report's own painter, so fonts, frames
    // and fills look as they will print.
    ReportDocument doc;
    // The items' style pointers point into this copy, which doc keeps alive through paintPage.
    auto copy = QSharedPointer<ReportTemplate>::create(t);
    doc.reportTemplate = copy;
    doc.pages.append(ReportPage());
    const double s = scale();
    for (int b = 0; b < copy->bands.size(); ++b) {
        // The band's top in mm from the paper's top edge; kPad is removed because the painter is
        // translated by it below.
        const double top = (bandArea(b).top() - kPad) / s;
        for (const ReportObject &o : copy->bands.at(b).objects) {
            ReportItem it;
            it.style = &o;
            // Page x adds the left margin, since object left is measured from the margin.
            it.rect = QRectF(t.marginLeft + o.left, top + o.top, o.width, o.height);
            switch (o.type) {
            case ReportObject::Text: it.kind = ReportItem::Text; it.text = o.text; break;
            case ReportObject::Line: it.kind = ReportItem::Line; break;
            case ReportObject::Rect: it.kind = ReportItem::Rect; break;
            case ReportObject::Picture: it.kind = ReportItem::Image; break;
            case ReportObject::Barcode: it.kind = ReportItem::Barcode; break;
            case ReportObject::RichText: it.kind = ReportItem::RichText; it.text = o.text; break;
            }
            doc.pages.first().items.append(it);
        }
    }
    p.save();
    // Moves the origin to the paper's top-left corner, where page mm 0,0 is.
    p.translate(kPad, kPad);
    doc.paintPage(p, 0, s);
    p.restore();

    // Outlines of what prints no frame, and what pictures and barcodes will show.
    QFont small = font();
    small.setPixelSize(11);
    p.setFont(small);
    for (int b = 0; b < t.bands.size(); ++b)
        for (int i = 0; i < t.bands.at(b).objects.size(); ++i) {
            const ReportObject &o = t.bands.at(b).objects.at(i);
            const QRectF r = objectRect({b, i});
            if (o.type == ReportObject::Line)
                continue;
            if (o.type == ReportObject::Picture || o.type == ReportObject::Barcode) {
                p.fillRect(r, QColor(0xee, 0xf2, 0xf7));
                p.setPen(QColor(0x5a, 0x65, 0x70));
                const QString what = o.type == ReportObject::Picture
                    ? (o.source == QLatin1String("logo") ? QStringLiteral("企业标志")
                       : o.source == QLatin1String("field") ? QStringLiteral("图片：") + o.field : QStringLiteral("图片：") + o.file)
                    : QStringLiteral("条码(%1)：%2").arg(o.symbology, o.text);
                p.drawText(r.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap, what);
            }
            // Frameless objects, pictures and barcodes get a dotted outline so they can be found
            // on the page.
            if (o.frame.isEmpty() || o.type == ReportObject::Picture || o.type == ReportObject::Barcode) {
                p.setPen(QPen(QColor(0xa0, 0xa8, 0xb0), 1, Qt::DotLine));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
        }
}

void DesignSurface::paintSelection(QPainter &p)
{
    // During a move the outlines follow the mouse; x is limited as the release would limit it,
    // while y uses the raw pointer delta.
    QPointF delta = m_drag == MoveDrag ? m_now - m_press : QPointF();
    if (m_drag == MoveDrag) {
        // The outline stops at the page's edges where the objects will.
        const double s = scale();
        const double dx = m_doc->limitShift(m_doc->selectedObjects(), delta.x() / s, 0).x();
        delta.setX(dx * s);
    }
    for (const DesignRef &ref : m_doc->selection()) {
        if (ref.isBand()) {
            p.setPen(QPen(kSelect, 2));
            p.setBrush(Qt::NoBrush);
            // A selected band is outlined around both its caption and its area.
            p.drawRect(bandCaption(ref.band).united(bandArea(ref.band)).adjusted(-1, -1, 1, 1));
            continue;
        }
        QRectF r = objectRect(ref).translated(delta);
        // The resize preview grows the dragged object from its top-left by the mouse delta.
        if (m_drag == ResizeDrag && ref == m_dragRef)
            r = QRectF(r.topLeft(), r.size() + QSizeF(m_now.x() - m_press.x(), m_now.y() - m_press.y())).normalized();
        p.setPen(QPen(kSelect, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(-1, -1, 1, 1));
        p.setPen(Qt::NoPen);
        p.setBrush(kSelect);
        // Filled squares mark three corners; the fourth is the white resize handle.
        const QList<QPointF> corners = {r.topLeft(), r.topRight(), r.bottomLeft()};
        for (const QPointF &c : corners)
            p.drawRect(QRectF(c.x() - 2.5, c.y() - 2.5, 5, 5));
        const QRectF h = handleRect(ref).translated(delta);
        p.setBrush(Qt::white);
        p.setPen(QPen(kSelect, 1));
        p.drawRect(h);
    }
}

void DesignSurface::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const ReportTemplate &t = m_doc->reportTemplate();
    const double s = scale();
    // Fills the whole widget, which WA_OpaquePaintEvent relies on.
    p.fillRect(rect(), palette().color(QPalette::Mid));
    // The paper: white whatever the style, as it prints.
    const QRectF paper(kPad, kPad, t.paperWidth() * s, m_height - 2 * kPad);
    // A translucent copy offset by 3 px gives the paper a shadow.
    p.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 60));
    p.fillRect(paper, Qt::white);
    p.setPen(QPen(QColor(0xc8, 0xcc, 0xd0), 1, Qt::DashLine));
    // Dashed vertical lines mark the left and right margins.
    const double right = kPad + (t.paperWidth() - t.marginRight) * s;
    p.drawLine(QPointF(pageLeft(), paper.top()), QPointF(pageLeft(), paper.bottom()));
    p.drawLine(QPointF(right, paper.top()), QPointF(right, paper.bottom()));

    QFont capFont = font();
    capFont.setPixelSize(12);
    for (int b = 0; b < t.bands.size(); ++b) {
        const QRectF cap = bandCaption(b);
        const QRectF area = bandArea(b);
        // A band counts as selected when {b, -1} is in the selection.
        const bool selected = m_doc->selection().contains(DesignRef{b, -1});
        p.fillRect(cap, selected ? QColor(0xc6, 0xdb, 0xf5) : QColor(0xe3, 0xe8, 0xee));
        p.setPen(QColor(0x30, 0x3a, 0x45));
        p.setFont(capFont);
        // The caption text is elided to the strip width minus 12 px of side padding.
        p.drawText(cap.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(capFont).elidedText(DesignNames::bandCaption(t.bands.at(b)), Qt::ElideRight, int(cap.width()) - 12));
        if (m_showGrid && m_grid > 0) {
            // The dot step is multiplied by 5 until it is at least 6 px, e.g. a 1 mm grid at zoom
            // 0.5 is 1.89 px and becomes 9.45 px, one dot per 5 mm.
            double step = m_grid * s;
            while (step < 6)
                step *= 5;
            p.setPen(QColor(0xc0, 0xc6, 0xcc));
            // The 0.01 px tolerance keeps the last row and column on the edge despite rounding.
            for (double y = area.top(); y <= area.bottom() + 0.01; y += step)
                for (double x = area.left(); x <= area.right() + 0.01; x += step)
                    p.drawPoint(QPointF(x, y));
        }
        p.setPen(QPen(QColor(0xb0, 0xb8, 0xc0), 1));
        p.drawLine(area.bottomLeft(), area.bottomRight());
    }
    // Objects are drawn over bands and grid, and under guides and selection.
    paintObjects(p);

    if (m_showGuides) {
        p.setPen(QPen(QColor(0x00, 0xa0, 0x70), 1, Qt::DashDotLine));
        for (double g : m_vGuides) {
            const double x = pageLeft() + g * s;
            p.drawLine(QPointF(x, paper.top()), QPointF(x, paper.bottom()));
        }
        for (int b = 0; b < t.bands.size(); ++b)
            for (double g : m_hGuides)
                if (g <= t.bands.at(b).height) {
                    const QRectF area = bandArea(b);
                    p.drawLine(QPointF(area.left(), area.top() + g * s), QPointF(area.right(), area.top() + g * s));
                }
    }
    paintSelection(p);

    p.setBrush(Qt::NoBrush);
    if (m_drag == BandDrag) {
        const QRectF area = bandArea(m_dragBand);
        p.setPen(QPen(kSelect, 1, Qt::DashLine));
        // Previews the new band bottom, never above the band's top.
        const double y = qMax(area.top(), area.bottom() + (m_now.y() - m_press.y()));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    } else if (m_drag == CreateDrag || m_drag == RubberDrag) {
        p.setPen(QPen(kSelect, 1, Qt::DashLine));
        p.drawRect(QRectF(m_press, m_now).normalized());
    }
}

// ---------------------------------------------------------------- mouse and keys

void DesignSurface::mousePressEvent(QMouseEvent *event)
{
    // Taking focus lets the arrow keys, Tab and Enter reach this widget.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    m_press = m_now = event->position();
    m_drag = NoDrag;
    // Shift or Ctrl adds to the selection instead of replacing it.
    const bool add = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    // With a placing tool only a press inside a band's area starts a creation drag; a press on a
    // caption or outside does nothing.
    if (m_tool != Select) {
        bool caption = false;
        const int band = bandAt(m_press, &caption);
        if (band >= 0 && !caption) {
            m_drag = CreateDrag;
            m_dragBand = band;
        }
        return;
    }
    // Handles of selected objects come first, so resizing wins even where a handle overlaps
    // another object.
    for (const DesignRef &ref : m_doc->selectedObjects())
        if (handleRect(ref).adjusted(-2, -2, 2, 2).contains(m_press)) {
            m_drag = ResizeDrag;
            m_dragRef = ref;
            return;
        }
    // A band edge grabs within 3 px of its bottom, but only where no object is hit.
    for (int b = 0; b < m_doc->reportTemplate().bands.size(); ++b) {
        const QRectF area = bandArea(b);
        if (std::fabs(m_press.y() - area.bottom()) <= 3 && m_press.x() >= area.left() && m_press.x() <= area.right()
            && !objectAt(m_press).isObject()) {
            m_drag = BandDrag;
            m_dragBand = b;
            return;
        }
    }
    const DesignRef hit = objectAt(m_press);
    if (hit.isObject()) {
        // Clicking one member of a group acts on the whole group.
        const QList<DesignRef> group = m_doc->groupOf(hit);
        QList<DesignRef> sel = m_doc->selection();
        // With a modifier the whole group is toggled by whether the clicked object was already
        // selected, and no drag starts.
        if (add) {
            const bool had = sel.contains(hit);
            for (const DesignRef &r : group) {
                sel.removeAll(r);
                if (!had)
                    sel << r;
            }
            m_doc->setSelection(sel);
            return;
        }
        // Pressing an already selected object keeps the whole selection, so all of it moves
        // together.
        if (!sel.contains(hit))
            m_doc->setSelection(group);
        m_drag = MoveDrag;
        m_dragRef = hit;
        return;
    }
    bool caption = false;
    const int band = bandAt(m_press, &caption);
    if (band >= 0 && caption) {
        m_doc->select({band, -1});
        return;
    }
    // Empty space clears the selection unless a modifier is held, then starts a rubber band.
    if (!add)
        m_doc->setSelection({});
    m_drag = RubberDrag;
}

void DesignSurface::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    // During a drag only the pointer is recorded; paintEvent draws the preview from m_press and
    // m_now.
    if (m_drag != NoDrag) {
        m_now = pos;
        update();
        return;
    }
    if (m_tool != Select)
        return;
    // The hover cursor follows the same priority as the press: handle, band edge, object.
    for (const DesignRef &ref : m_doc->selectedObjects())
        if (handleRect(ref).adjusted(-2, -2, 2, 2).contains(pos)) {
            setCursor(Qt::SizeFDiagCursor);
            return;
        }
    for (int b = 0; b < m_doc->reportTemplate().bands.size(); ++b) {
        const QRectF area = bandArea(b);
        if (std::fabs(pos.y() - area.bottom()) <= 3 && pos.x() >= area.left() && pos.x() <= area.right() && !objectAt(pos).isObject()) {
            setCursor(Qt::SizeVerCursor);
            return;
        }
    }
    setCursor(objectAt(pos).isObject() ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void DesignSurface::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag == NoDrag)
        return;
    m_now = event->position();
    const Drag drag = m_drag;
    // The drag mode is cleared before committing, so nothing later in this call sees an active
    // drag.
    m_drag = NoDrag;
    const double s = scale();
    // The pointer delta in mm; moves under 3 px in Manhattan length count as a click.
    const QPointF d = (m_now - m_press) / s;
    const bool moved = (m_now - m_press).manhattanLength() >= 3;
    switch (drag) {
    case MoveDrag: {
        const QList<DesignRef> refs = m_doc->selectedObjects();
        const ReportObject *lead = m_doc->object(m_dragRef);
        // A click without movement keeps the selection made on press.
        if (!moved || refs.isEmpty() || !lead)
            break;
        bool caption = false;
        const int target = bandAt(m_now, &caption);
        // A move into another band is allowed only when every selected object sits in the lead
        // object's band.
        bool oneBand = true;
        for (const DesignRef &r : refs)
            oneBand = oneBand && r.band == m_dragRef.band;
        if (target >= 0 && target != m_dragRef.band && oneBand) {
            // Dropped on another band: the objects move there.
            const QPointF from = toMm(m_dragRef.band, m_press);
            const QPointF to = toMm(target, m_now);
            // The lead's new left snaps and is limited to the page; the resulting dx and dy apply
            // to all moving objects.
            const double dx = m_doc->limitShift(refs, snapX(lead->left + to.x() - from.x()) - lead->left, 0).x();
            const double dy = snapY(lead->top + to.y() - from.y()) - lead->top;
            QList<int> indexes;
            for (const DesignRef &r : refs)
                indexes << r.object;
            // Sorted so removing from the back keeps the earlier indexes valid, e.g. {4, 1} -> {1,
            // 4}, remove 4 then 1; the objects are appended in that order as base, base + 1, and
            // so on.
            std::sort(indexes.begin(), indexes.end());
            const int base = int(m_doc->reportTemplate().bands.at(target).objects.size());
            QList<DesignRef> after;
            for (int i = 0; i < indexes.size(); ++i)
                after << DesignRef{target, base + i};
            m_doc->change(QStringLiteral("移动到%1").arg(DesignNames::band(m_doc->reportTemplate().bands.at(target).type)),
                          [&](ReportTemplate &t) {
                              QList<ReportObject> moving;
                              for (int i : indexes)
                                  moving << t.bands[m_dragRef.band].objects.at(i);
                              for (int i = int(indexes.size()) - 1; i >= 0; --i)
                                  t.bands[m_dragRef.band].objects.removeAt(indexes.at(i));
                              for (ReportObject o : moving) {
                                  o.left = tenth(o.left + dx);
                                  o.top = qMax(0.0, tenth(o.top + dy));
                                  t.bands[target].objects.append(o);
                              }
                          }, after);
            break;
        }
        // The objects stop at the page's edges.
        const QPointF allowed = m_doc->limitShift(refs, snapX(lead->left + d.x()) - lead->left, snapY(lead->top + d.y()) - lead->top);
        const double dx = allowed.x();
        const double dy = allowed.y();
        m_doc->change(QStringLiteral("移动"), [&](ReportTemplate &t) {
            for (const DesignRef &r : refs) {
                ReportObject &o = t.bands[r.band].objects[r.object];
                o.left = tenth(o.left + dx);
                o.top = qMax(0.0, tenth(o.top + dy));
            }
        });
        break;
    }
    case ResizeDrag: {
        const ReportObject *o = m_doc->object(m_dragRef);
        if (!moved || !o)
            break;
        const DesignRef ref = m_dragRef;
        // The far edge snaps, then the size follows, e.g. left 10, width 30, drag 4.2 mm on a 5 mm
        // grid: snapX(44.2) = 45, so width 35.
        const double w = snapX(o->left + o->width + d.x()) - o->left;
        const double h = snapY(o->top + o->height + d.y()) - o->top;
        m_doc->change(QStringLiteral("改变大小"), [&](ReportTemplate &t) {
            ReportObject &x = t.bands[ref.band].objects[ref.object];
            x.width = x.type == ReportObject::Line ? tenth(w) : qMax(1.0, tenth(w));
            x.height = x.type == ReportObject::Line ? tenth(h) : qMax(1.0, tenth(h));
        });
        break;
    }
    case BandDrag: {
        if (!moved)
            break;
        const int b = m_dragBand;
        // The new band height is snapped to the grid, is never negative, and leaves the band
        // selected.
        const double h = qMax(0.0, snap(m_doc->reportTemplate().bands.at(b).height + d.y()));
        m_doc->change(QStringLiteral("改变数据带高度"), [&](ReportTemplate &t) { t.bands[b].height = h; }, {DesignRef{b, -1}});
        break;
    }
    case CreateDrag: {
        const QPointF a = toMm(m_dragBand, m_press);
        // An unmoved press gives a zero-size rect, which insertObject replaces by the default
        // size.
        QRectF mm(a, moved ? QSizeF(d.x(), d.y()) : QSizeF(0, 0));
        // A line is not normalized, so a negative size keeps its drawn direction.
        if (typeOf(m_tool) != ReportObject::Line)
            mm = mm.normalized();
        insertObject(m_tool, m_dragBand, mm);
        break;
    }
    case RubberDrag: {
        const QRectF box = QRectF(m_press, m_now).normalized();
        // The modifiers at release decide whether the box adds to the selection.
        QList<DesignRef> sel = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) ? m_doc->selection() : QList<DesignRef>();
        const ReportTemplate &t = m_doc->reportTemplate();
        for (int b = 0; b < t.bands.size(); ++b)
            for (int i = 0; i < t.bands.at(b).objects.size(); ++i)
                if (box.intersects(objectRect({b, i}).adjusted(-1, -1, 1, 1)))
                    for (const DesignRef &r : m_doc->groupOf({b, i}))
                        if (!sel.contains(r))
                            sel << r;
        m_doc->setSelection(sel);
        break;
    }
    case NoDrag:
        break;
    }
    // Clears any remaining preview, including after a refused change.
    update();
}

void DesignSurface::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Double-clicking an object, or else anywhere on a band, selects it and asks for its editor.
    const DesignRef hit = objectAt(event->position());
    if (hit.isObject()) {
        m_doc->select(hit);
        emit editRequested();
        return;
    }
    bool caption = false;
    const int band = bandAt(event->position(), &caption);
    if (band >= 0) {
        m_doc->select({band, -1});
        emit editRequested();
    }
}

void DesignSurface::keyPressEvent(QKeyEvent *event)
{
    const bool fine = event->modifiers() & Qt::ControlModifier;
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    // Ctrl steps 0.1 mm; otherwise the step is the grid size while snapping, else 1 mm. Shift
    // turns the move into a resize.
    const double step = fine ? 0.1 : (m_snap ? m_grid : 1.0);
    switch (event->key()) {
    case Qt::Key_Left: nudge(-step, 0, resize); return;
    case Qt::Key_Right: nudge(step, 0, resize); return;
    case Qt::Key_Up: nudge(0, -step, resize); return;
    case Qt::Key_Down: nudge(0, step, resize); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_tool != Select) {
            // The keyboard's way of placing: the chosen object at the top
            // left of the current band; the arrow keys take it from there.
            const int band = m_doc->currentBand() >= 0 ? m_doc->currentBand() : (m_doc->reportTemplate().bands.isEmpty() ? -1 : 0);
            insertObject(m_tool, band, QRectF());
        } else if (m_doc->current().band >= 0) {
            emit editRequested();
        }
        return;
    case Qt::Key_Escape:
        // Escape first drops a placing tool, and only then clears the selection.
        if (m_tool != Select)
            setTool(Select);
        else
            m_doc->setSelection({});
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Steps through the bands and their objects in order.
        QList<DesignRef> all;
        const ReportTemplate &t = m_doc->reportTemplate();
        for (int b = 0; b < t.bands.size(); ++b) {
            all << DesignRef{b, -1};
            for (int i = 0; i < t.bands.at(b).objects.size(); ++i)
                all << DesignRef{b, i};
        }
        if (all.isEmpty())
            return;
        // A current ref missing from the list (-1) makes Tab go to the first entry and Backtab to
        // the last; both wrap around.
        int i = int(all.indexOf(m_doc->current()));
        i = event->key() == Qt::Key_Tab ? (i + 1) % all.size() : (i <= 0 ? int(all.size()) - 1 : i - 1);
        m_doc->select(all.at(i));
        return;
    }
    default:
        QWidget::keyPressEvent(event);
    }
}

// Returning false keeps Tab and Backtab for keyPressEvent instead of moving focus.
bool DesignSurface::focusNextPrevChild(bool)
{
    return false;
}

void DesignSurface::dragEnterEvent(QDragEnterEvent *event)
{
    // Entry is accepted for the field format anywhere; dragMoveEvent then accepts only over a
    // band.
    if (event->mimeData()->hasFormat(QLatin1String(FieldMime)))
        event->acceptProposedAction();
}

void DesignSurface::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(FieldMime)) && bandAt(event->position()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignSurface::dropEvent(QDropEvent *event)
{
    // The payload must split into exactly two parts; the drop is accepted only when dropField made
    // the change.
    const QStringList parts = QString::fromUtf8(event->mimeData()->data(QLatin1String(FieldMime))).split(QLatin1Char('\t'));
    if (parts.size() != 2)
        return;
    if (dropField(parts.at(0), parts.at(1), event->position()))
        event->acceptProposedAction();
}
