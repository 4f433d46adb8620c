/*
 * Paints a footer strip under a table view with one cell per visible column, whose position and
 * width come from the view's horizontal header, so the cells follow scrolling, moves and resizes.
 * setTexts and setColour only store state and schedule a repaint. neededWidth and shownText
 * measure with the same bold font that paintEvent uses, so a width worked out for fitting matches
 * what gets drawn. When the view is a GridTableView, its frozen-column layout decides each cell's
 * position and clipping.
 */
#include "GridFooter.h"
#include "GridTableView.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

GridFooter::GridFooter(QTableView *view) : QWidget(view), m_view(view), m_colour(QColor(0xFD, 0xE9, 0xD9))
{
    setObjectName(QStringLiteral("gridFooter"));
    setAutoFillBackground(false);
}

void GridFooter::setTexts(const QHash<int, QString> &texts, int labelColumn)
{
    m_texts = texts;
    m_label = labelColumn;
    update();
}

void GridFooter::setColour(const QColor &c)
{
    // An invalid colour falls back to the default shade, so passing QColor() resets it.
    m_colour = c.isValid() ? c : QColor(0xFD, 0xE9, 0xD9);
    update();
}

namespace {
// Room left and right of a cell's text.
constexpr int LeftPad = 3, RightPad = 4;
}

QFont GridFooter::cellFont() const
{
    QFont f = font();
    f.setBold(true);
    return f;
}

int GridFooter::neededWidth(int column) const
{
    const QString t = m_texts.value(column);
    if (t.isEmpty())
        return 0;
    // One pixel for the cell's separator line, one to spare for rounding.
    return QFontMetrics(cellFont()).horizontalAdvance(t) + LeftPad + RightPad + 2;
}

QString GridFooter::shownText(int column) const
{
    const QString t = m_texts.value(column);
    // Room is the section width minus both paddings and the one-pixel separator, so a 60 px column
    // leaves 52 px for text; narrower columns clamp to zero instead of going negative.
    const int room = m_view->horizontalHeader()->sectionSize(column) - LeftPad - RightPad - 1;
    return QFontMetrics(cellFont()).elidedText(t, Qt::ElideRight, qMax(0, room));
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_colour);
    const QHeaderView *h = m_view->horizontalHeader();
    // Header positions are relative to the viewport, while the footer starts at the view's frame,
    // so x0 adds the offset between them (the row-number column).
    const int x0 = m_view->viewport()->geometry().left() - m_view->frameWidth();
    p.setFont(cellFont());
    p.setPen(QColor(0xB0, 0xB0, 0xB0));
    p.drawLine(0, 0, width(), 0);
    for (int logical = 0; logical < h->count(); ++logical) {
        if (h->isSectionHidden(logical))
            continue;
        int clip = 0;
        auto *gv = qobject_cast<GridTableView *>(m_view);
        const int x = gv ? gv->columnX(logical, &clip) : h->sectionViewportPosition(logical);
        const QRect cell(x0 + x, 0, h->sectionSize(logical), height());
        // Scrolled cells never paint over the frozen ones.
        p.setClipRect(QRect(x0 + clip, 0, width(), height()));
        p.setPen(QColor(0xC8, 0xC8, 0xC8));
        p.drawLine(cell.right(), 0, cell.right(), height());
        const QString t = shownText(logical);
        if (t.isEmpty())
            continue;
        p.setPen(Qt::black);
        // The label column is centred; sums and other texts right-align so their digits line up.
        const Qt::Alignment a = logical == m_label ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter);
        p.drawText(cell.adjusted(LeftPad, 0, -RightPad, 0), a, t);
    }
}
