/*
 * Extends QTableView with frozen columns, a bar above the rows and a bar below them, and a message
 * for an empty model. The frozen columns are a second table view (FrozenView), a child that shares
 * the model and the selection model and shows only the first n visible columns, in the main view's
 * visual order. Scroll bars and section sizes are linked so its rows stay level with the main
 * view's. updateGeometries reserves viewport margins for the header and the bars, then placeBars
 * and placeFrozen lay the child widgets over them. syncFrozen must run again after the model, the
 * frozen count, the delegate or the column setup changes.
 */
#include "GridTableView.h"

#include <QApplication>

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

namespace {
// The overlay of frozen columns; like the main view it keeps room for the
// filter bar between its titles and its rows.
class FrozenView : public QTableView {
public:
    using QTableView::QTableView;
    // The overlay gets the same top-bar gap and header height as the main view, so its titles sit
    // at the same height and leave the same space for the filter bar.
    void setTopGap(int gap, int headerHeight)
    {
        m_gap = gap;
        m_headerH = headerHeight;
        updateGeometries();
    }

protected:
    void updateGeometries() override
    {
        // Until the main view passes a height, the header's own size hint is used.
        const int hh = m_headerH > 0 ? m_headerH : horizontalHeader()->sizeHint().height();
        setViewportMargins(0, hh + m_gap, 0, 0);
        QTableView::updateGeometries();
        const QRect vg = viewport()->geometry();
        // The header goes above the viewport and above the gap, the same arrangement
        // updateGeometries gives the main view.
        horizontalHeader()->setGeometry(vg.left(), vg.top() - m_gap - hh, vg.width(), hh);
    }

private:
    int m_gap = 0;
    int m_headerH = 0;
};
} // namespace

GridTableView::GridTableView(QWidget *parent) : QTableView(parent)
{
    // As a child the overlay paints over the left part of the main view; it never takes the focus,
    // so keyboard handling stays with the main view.
    m_frozen = new FrozenView(this);
    m_frozen->setObjectName(QStringLiteral("frozenView"));
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->verticalHeader()->hide();
    // Frozen widths are never dragged here; they are copied from the main header through
    // sectionResized.
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollMode(ScrollPerPixel);
    m_frozen->setStyleSheet(QStringLiteral("QTableView { border: none; border-right: 2px solid #8DB4E2; }"));
    m_frozen->hide();
    // The vertical scroll bars are linked both ways; setValue with the value already set emits
    // nothing, so the two connections do not loop.
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // Only columns within the model's range are copied, then placeFrozen resizes the overlay
        // to the new total width.
        if (logical < m_frozen->model()->columnCount())
            m_frozen->setColumnWidth(logical, size);
        placeFrozen();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        m_frozen->setRowHeight(logical, size);
    });
    // Both bars are repainted on horizontal scrolling because their contents follow the column
    // positions.
    connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, this, [this] {
        if (m_top)
            m_top->update();
        if (m_bottom)
            m_bottom->update();
        placeBars();
    });
}

void GridTableView::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    m_frozen->setModel(model);
    // Sharing the selection model makes a click in either view select the same cells.
    m_frozen->setSelectionModel(selectionModel());
    syncFrozen();
}

void GridTableView::setTopBar(QWidget *bar, int height)
{
    m_top = bar;
    m_topH = height;
    bar->setParent(this);
    // The bar's visibility follows the last setTopBarVisible call, which may come before the bar
    // is set.
    bar->setVisible(m_topOn);
    updateGeometries();
}

void GridTableView::setTopBarVisible(bool on)
{
    m_topOn = on;
    if (m_top)
        m_top->setVisible(on);
    updateGeometries();
}

void GridTableView::setBottomBar(QWidget *bar, int height)
{
    m_bottom = bar;
    m_bottomH = height;
    bar->setParent(this);
    bar->setVisible(m_bottomOn);
    updateGeometries();
}

void GridTableView::setBottomBarVisible(bool on)
{
    m_bottomOn = on;
    if (m_bottom)
        m_bottom->setVisible(on);
    updateGeometries();
}

void GridTableView::setEmptyText(const QString &text)
{
    m_emptyText = text;
    viewport()->update();
}

void GridTableView::setFrozenColumns(int n)
{
    // Negative counts mean no frozen columns.
    m_frozenCount = qMax(0, n);
    syncFrozen();
}

void GridTableView::setFrozenDelegate(QAbstractItemDelegate *delegate)
{
    m_frozenDelegate = delegate;
    syncFrozen();
}

void GridTableView::syncFrozen()
{
    if (!model())
        return;
    if (m_frozenDelegate)
        m_frozen->setItemDelegate(m_frozenDelegate);
    m_frozen->setSelectionBehavior(selectionBehavior());
    m_frozen->setSelectionMode(selectionMode());
    m_frozen->setEditTriggers(editTriggers());
    m_frozen->horizontalHeader()->setDefaultAlignment(horizontalHeader()->defaultAlignment());
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    m_frozen->setPalette(palette());
    // Same row heights and scrolling, so frozen rows stay level with the others.
    m_frozen->verticalHeader()->setMinimumSectionSize(verticalHeader()->minimumSectionSize());
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    setVerticalScrollMode(ScrollPerPixel);
    const int cols = model()->columnCount();
    int shown = 0;
    for (int v = 0; v < cols; ++v) {
        const int logical = horizontalHeader()->logicalIndex(v);
        // Frozen columns are counted from the left in visual order, skipping hidden ones. With n =
        // 2 and the visual columns A, hidden B, C and D, the frozen columns are A and C.
        const bool frozenCol = shown < m_frozenCount && !isColumnHidden(logical);
        if (frozenCol)
            ++shown;
        m_frozen->setColumnHidden(logical, !frozenCol);
        m_frozen->setColumnWidth(logical, columnWidth(logical));
    }
    // Frozen columns appear in the same visual order.
    for (int v = 0; v < cols; ++v) {
        const int logical = horizontalHeader()->logicalIndex(v);
        const int from = m_frozen->horizontalHeader()->visualIndex(logical);
        if (from != v)
            m_frozen->horizontalHeader()->moveSection(from, v);
    }
    // When n is 0 or every column is hidden, the overlay hides and frozenWidth returns 0.
    m_frozen->setVisible(m_frozenCount > 0 && shown > 0);
    placeFrozen();
}

void GridTableView::placeFrozen()
{
    if (!m_frozen->isVisible() || !model())
        return;
    int w = 0;
    for (int c = 0; c < model()->columnCount(); ++c)
        if (!m_frozen->isColumnHidden(c))
            w += columnWidth(c);
    const int left = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    // The overlay spans the header, the top bar and the rows; the 2 extra pixels hold the right
    // border from its style sheet.
    m_frozen->setGeometry(frameWidth() + left, frameWidth(), w + 2,
                          viewport()->height() + headerHeight() + (m_topOn ? m_topH : 0));
    static_cast<FrozenView *>(m_frozen)->setTopGap(m_topOn ? m_topH : 0, headerHeight());
    if (m_top && m_topOn)
        m_top->raise();
}

int GridTableView::headerHeight() const
{
    const QHeaderView *h = horizontalHeader();
    // Multi-line titles make the size hint taller; a hidden header takes no room.
    return h->isVisible() ? qMax(h->sizeHint().height(), h->minimumHeight()) : 0;
}

int GridTableView::frozenWidth() const
{
    if (!m_frozen->isVisible() || !model())
        return 0;
    int w = 0;
    for (int c = 0; c < model()->columnCount(); ++c)
        if (!m_frozen->isColumnHidden(c))
            w += columnWidth(c);
    return w;
}

bool GridTableView::isFrozenColumn(int logical) const
{
    return m_frozen->isVisible() && !m_frozen->isColumnHidden(logical);
}

int GridTableView::columnX(int logical, int *clipLeft) const
{
    const int fw = frozenWidth();
    // Frozen columns are not clipped; other columns are clipped at the frozen width, so nothing
    // painted for them shows under the overlay.
    if (clipLeft)
        *clipLeft = isFrozenColumn(logical) ? 0 : fw;
    // The overlay never scrolls sideways, so frozen columns use their unscrolled position; other
    // columns use the scrolled one, which can be negative.
    if (isFrozenColumn(logical))
        return horizontalHeader()->sectionPosition(logical);
    return horizontalHeader()->sectionViewportPosition(logical);
}

void GridTableView::updateGeometries()
{
    // The left margin holds the row numbers, the top one the header plus the top bar when shown,
    // and the bottom one the bottom bar when shown.
    setViewportMargins(verticalHeader()->isVisible() ? verticalHeader()->sizeHint().width() : 0,
                       headerHeight() + (m_topOn ? m_topH : 0), 0, m_bottomOn ? m_bottomH : 0);
    QTableView::updateGeometries();
    // The header sits right above the viewport; keep it above the filter bar
    // and as tall as multi-line titles need.
    if (horizontalHeader()->isVisible()) {
        const QRect vg = viewport()->geometry();
        const int hh = headerHeight();
        horizontalHeader()->setGeometry(vg.left(), vg.top() - (m_topOn ? m_topH : 0) - hh, vg.width(), hh);
    }
    placeBars();
    placeFrozen();
}

void GridTableView::placeBars()
{
    const QRect vg = viewport()->geometry();
    const int left = frameWidth();
    // The bars reach from the frame's edge to the viewport's right edge, so they also cover the
    // row-number column.
    const int width = vg.right() - left + 1;
    if (m_top && m_topOn)
        m_top->setGeometry(left, vg.top() - m_topH, width, m_topH);
    if (m_bottom && m_bottomOn)
        m_bottom->setGeometry(left, vg.bottom() + 1, width, m_bottomH);
}

void GridTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    placeBars();
    placeFrozen();
}

void GridTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // The message shows only when the model has no rows at all.
    if (!m_emptyText.isEmpty() && model() && model()->rowCount() == 0) {
        QPainter p(viewport());
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
    }
}

QModelIndex GridTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    QModelIndex current = QTableView::moveCursor(action, modifiers);
    // Moving left onto a cell hidden under the overlay scrolls back until the cell's left edge
    // meets the overlay's edge: a cell at x = 40 under a 120 px overlay scrolls back by 80.
    if (m_frozen->isVisible() && action == MoveLeft && current.column() > 0) {
        const int fw = m_frozen->width() - (verticalHeader()->isVisible() ? 0 : 0);
        if (visualRect(current).topLeft().x() < fw) {
            const int newValue = horizontalScrollBar()->value() + visualRect(current).topLeft().x() - fw;
            horizontalScrollBar()->setValue(newValue);
        }
    }
    return current;
}


void GridTableView::commitOpenEditor()
{
    // Only a focused widget inside this view counts; the loop then climbs to its ancestor placed
    // directly in the viewport or in the view.
    QWidget *editor = QApplication::focusWidget();
    if (!editor || !isAncestorOf(editor))
        return;
    while (editor->parentWidget() && editor->parentWidget() != viewport() && editor->parentWidget() != this)
        editor = editor->parentWidget();
    // An editor in the main viewport is committed and closed here.
    if (editor->parentWidget() == viewport() && state() == QAbstractItemView::EditingState) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        return;
    }
    // An editor of the frozen columns: losing the focus makes its delegate
    // write the value and close it.
    QApplication::focusWidget()->clearFocus();
}
