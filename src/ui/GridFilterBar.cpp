/*
 * Lays a row of combo boxes over a QTableView, one per column, each kept over its header section.
 * rebuild creates the boxes, each starting with the all entry. A box's list is refilled from the
 * values callback whenever the user presses a mouse button or key on it. Choosing an entry emits
 * filterChosen, with a null value for the all entry. place repositions the boxes on header
 * resizes, moves and geometry changes, on horizontal scrolling and on the bar's own resize.
 */
#include "GridFilterBar.h"
#include "GridTableView.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

GridFilterBar::GridFilterBar(QTableView *view) : QWidget(view), m_view(view)
{
    setObjectName(QStringLiteral("gridFilterBar"));
    setAutoFillBackground(true);
    QHeaderView *h = view->horizontalHeader();
    connect(h, &QHeaderView::sectionResized, this, &GridFilterBar::place);
    connect(h, &QHeaderView::sectionMoved, this, &GridFilterBar::place);
    connect(h, &QHeaderView::geometriesChanged, this, &GridFilterBar::place);
    connect(view->horizontalScrollBar(), &QAbstractSlider::valueChanged, this, &GridFilterBar::place);
}

void GridFilterBar::rebuild(int columns, std::function<QStringList(int)> values)
{
    // The old boxes are deleted before new ones are made; the values callback is kept for refill.
    qDeleteAll(m_combos);
    m_combos.clear();
    m_values = std::move(values);
    for (int c = 0; c < columns; ++c) {
        auto *cb = new QComboBox(this);
        cb->setObjectName(QStringLiteral("filter%1").arg(c));
        cb->addItem(allText());
        cb->installEventFilter(this);
        connect(cb, &QComboBox::activated, this, [this, c, cb](int i) {
            // Index 0, the all entry, and -1 both send a null value.
            emit filterChosen(c, i <= 0 ? QString() : cb->itemText(i));
        });
        m_combos << cb;
    }
    place();
}

void GridFilterBar::refill(int column)
{
    QComboBox *cb = m_combos.value(column);
    if (!cb || !m_values)
        return;
    // The chosen value is remembered unless the all entry is current. The blocker keeps the clear
    // and refill from emitting signals.
    const QString current = cb->currentIndex() > 0 ? cb->currentText() : QString();
    QSignalBlocker block(cb);
    cb->clear();
    cb->addItem(allText());
    QStringList vals = m_values(column);
    cb->addItems(vals);
    const int at = current.isNull() ? 0 : cb->findText(current);
    // A remembered value no longer among the values gives findText -1, and qMax turns that into 0,
    // the all entry.
    cb->setCurrentIndex(qMax(0, at));
}

bool GridFilterBar::eventFilter(QObject *watched, QEvent *event)
{
    // The refill happens before the box handles the press, so an opening list shows fresh values;
    // the base result lets the box still receive the event.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
        const int c = m_combos.indexOf(static_cast<QComboBox *>(watched));
        if (c >= 0)
            refill(c);
    }
    return QWidget::eventFilter(watched, event);
}

void GridFilterBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void GridFilterBar::place()
{
    QHeaderView *h = m_view->horizontalHeader();
    // x0 is the viewport's left edge less the frame width, added to each viewport-relative column
    // position.
    const int x0 = m_view->viewport()->geometry().left() - m_view->frameWidth();
    for (int c = 0; c < m_combos.size(); ++c) {
        QComboBox *cb = m_combos.at(c);
        if (c >= h->count() || h->isSectionHidden(c)) {
            cb->hide();
            continue;
        }
        int clip = 0;
        auto *gv = qobject_cast<GridTableView *>(m_view);
        // A GridTableView reports both the column position and the clip edge of its frozen
        // columns; a plain view uses the section position with a clip of 0.
        const int x = gv ? gv->columnX(c, &clip) : h->sectionViewportPosition(c);
        // A scrolled column whose list would slide under the frozen ones is hidden.
        if (x < clip) {
            cb->hide();
            continue;
        }
        // Each box spans its section's width and the bar's full height.
        cb->setGeometry(x0 + x, 0, h->sectionSize(c), height());
        cb->show();
    }
}
