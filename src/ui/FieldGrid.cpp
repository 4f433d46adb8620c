/*
 * Places caption/field pairs into a QGridLayout where pair p takes caption column 2p and field
 * column 2p+1. put() keeps a cursor (row, pair) and wraps to a new row when a field would run past
 * the row's pairs. Every entry is also kept so that a Reflow, once started by reflowWithin(), can
 * place them all again with a smaller pair count when the room narrows and restore the full count
 * when it widens.
 */
#include "FieldGrid.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>

FieldGrid::FieldGrid(QBoxLayout *into, int pairsPerRow) : m_grid(new QGridLayout), m_pairs(qMax(1, pairsPerRow))
{
    into->addLayout(m_grid);
    // Only field columns stretch; caption columns keep their labels' width.
    for (int p = 0; p < m_pairs; ++p)
        m_grid->setColumnStretch(2 * p + 1, 1);
}

QLabel *FieldGrid::add(const QString &caption, QWidget *field, int span)
{
    return place(caption, span, field, nullptr);
}

QLabel *FieldGrid::add(const QString &caption, QLayout *field, int span)
{
    return place(caption, span, nullptr, field);
}

QLabel *FieldGrid::place(const QString &caption, int span, QWidget *w, QLayout *l)
{
    auto *label = new QLabel(caption, m_grid->parentWidget());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (w)
        label->setBuddy(w);
    // A pending newRow() is stored with this entry and then cleared, so only the next field
    // carries it.
    Entry e{label, w, l, span, m_rowPending};
    m_rowPending = false;
    m_entries << e;
    put(e);
    return label;
}

void FieldGrid::put(const Entry &e)
{
    if (e.rowBefore && m_pair != 0) {
        ++m_row;
        m_pair = 0;
    }
    // A span wider than the row is cut to the full row, and one below 1 raised to 1.
    const int span = qBound(1, e.span, m_pairs);
    if (m_pair + span > m_pairs) {
        ++m_row;
        m_pair = 0;
    }
    m_grid->addWidget(e.label, m_row, 2 * m_pair);
    // A field spanning n pairs covers its own column plus the n-1 caption and field pairs after
    // it: span 2 covers 3 columns.
    const int columns = 2 * span - 1;
    if (e.widget)
        m_grid->addWidget(e.widget, m_row, 2 * m_pair + 1, 1, columns);
    else
        m_grid->addLayout(e.layout, m_row, 2 * m_pair + 1, 1, columns);
    m_pair += span;
    // A full row moves the cursor on, so the next field starts at the left.
    if (m_pair >= m_pairs) {
        ++m_row;
        m_pair = 0;
    }
}

void FieldGrid::newRow()
{
    // Kept with the next field, so that a reflow breaks the row there too.
    m_rowPending = true;
    // At the start of a row there is nothing to close, so no empty row is left.
    if (m_pair == 0)
        return;
    ++m_row;
    m_pair = 0;
}

namespace {
// Lays the entries out again with as many pairs per row as the room takes.
class Reflow : public QObject {
public:
    // Holds its own copy of the entries, so fields added after reflowWithin() take no part; it is
    // parented to the page and deleted with it.
    Reflow(QGridLayout *grid, const QList<FieldGrid::Entry> &entries, int pairs, QWidget *room, QWidget *content)
        : QObject(grid->parentWidget()), m_grid(grid), m_entries(entries), m_most(pairs), m_pairs(pairs), m_room(room), m_content(content)
    {
        room->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only a change of width lays out again; height changes are ignored.
        if (watched == m_room && event->type() == QEvent::Resize && m_room->width() != m_width) {
            m_width = m_room->width();
            fit();
        }
        return false;
    }

private:
    void fit()
    {
        QWidget *page = m_grid->parentWidget();
        if (!page || !m_content)
            return;
        // What the content puts around the page (a tab frame), from the
        // size hints: the geometry may not be laid out yet.
        const int around = qMax(0, m_content->minimumSizeHint().width() - page->minimumSizeHint().width());
        // Starts from the full count each time, so a widened room gets its pairs back, then drops
        // one pair at a time while the page's minimum width plus the frame exceeds the room: from
        // 3 pairs in a room too narrow for 3 but wide enough for 2, layOut runs with 3 and then 2.
        int pairs = m_most;
        layOut(pairs);
        while (pairs > 1 && page->minimumSizeHint().width() + around > m_width)
            layOut(--pairs);
    }

    void layOut(int pairs)
    {
        // Nothing changes when the count is already in use; otherwise every item is taken out
        // before all are put back.
        if (pairs == m_pairs)
            return;
        for (const FieldGrid::Entry &e : std::as_const(m_entries)) {
            m_grid->removeWidget(e.label);
            if (e.widget)
                m_grid->removeWidget(e.widget);
            else
                m_grid->removeItem(e.layout);
        }
        // Stretch is cleared on field columns no longer used, up to the larger of the old and new
        // counts.
        for (int p = 0; p < qMax(pairs, m_pairs); ++p)
            m_grid->setColumnStretch(2 * p + 1, p < pairs ? 1 : 0);
        m_pairs = pairs;
        int row = 0, at = 0;
        for (const FieldGrid::Entry &e : std::as_const(m_entries)) {
            if (e.rowBefore && at != 0) {
                ++row;
                at = 0;
            }
            const int span = qBound(1, e.span, pairs);
            if (at + span > pairs) {
                ++row;
                at = 0;
            }
            m_grid->addWidget(e.label, row, 2 * at);
            if (e.widget)
                m_grid->addWidget(e.widget, row, 2 * at + 1, 1, 2 * span - 1);
            else
                m_grid->addLayout(e.layout, row, 2 * at + 1, 1, 2 * span - 1);
            at += span;
            if (at >= pairs) {
                ++row;
                at = 0;
            }
        }
        // Activating at once updates the minimum size hint that fit() reads right after to test
        // the count.
        m_grid->activate();
    }

    QGridLayout *m_grid;
    QList<FieldGrid::Entry> m_entries;
    int m_most;
    int m_pairs;
    QPointer<QWidget> m_room;
    QPointer<QWidget> m_content;
    int m_width = -1;
};
} // namespace

void FieldGrid::reflowWithin(QWidget *room, QWidget *content)
{
    if (m_grid->parentWidget() && room)
        new Reflow(m_grid, m_entries, m_pairs, room, content);
}
