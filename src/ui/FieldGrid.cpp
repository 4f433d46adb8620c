#include "FieldGrid.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

FieldGrid::FieldGrid(QBoxLayout *into, int pairsPerRow) : m_grid(new QGridLayout), m_pairs(qMax(1, pairsPerRow))
{
    into->addLayout(m_grid);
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
    span = qBound(1, span, m_pairs);
    if (m_pair + span > m_pairs)
        newRow();
    QWidget *parent = m_grid->parentWidget();
    auto *label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (w)
        label->setBuddy(w);
    m_grid->addWidget(label, m_row, 2 * m_pair);
    const int columns = 2 * span - 1;
    if (w)
        m_grid->addWidget(w, m_row, 2 * m_pair + 1, 1, columns);
    else
        m_grid->addLayout(l, m_row, 2 * m_pair + 1, 1, columns);
    m_pair += span;
    if (m_pair >= m_pairs)
        newRow();
    return label;
}

void FieldGrid::newRow()
{
    if (m_pair == 0)
        return;
    ++m_row;
    m_pair = 0;
}
