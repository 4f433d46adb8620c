/*
 * Find dialog for a ConfiguredGrid: a search text, a range choice and a status line. The range is
 * all columns, carried as -1, or one visible column, carried as its column number. findNext hands
 * the text and range to the grid's own findNext, starting after the current row and wrapping once
 * to the top, and reports a miss in the status label.
 */
#include "GridFindDialog.h"
#include "ConfiguredGrid.h"
#include "GridTableView.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

GridFindDialog::GridFindDialog(ConfiguredGrid *grid) : QDialog(grid), m_grid(grid)
{
    setObjectName(QStringLiteral("GridFindDialog"));
    setWindowTitle(QStringLiteral("查找"));
    auto *form = new QFormLayout(this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edtFindText"));
    m_column = new QComboBox(this);
    m_column->setObjectName(QStringLiteral("cbbFindColumn"));
    m_column->addItem(QStringLiteral("全部列"), -1);
    for (int c : grid->visibleColumns())
        m_column->addItem(grid->columnAt(c) ? grid->columnAt(c)->caption : QString::number(c), c);
    form->addRow(QStringLiteral("查找内容："), m_text);
    form->addRow(QStringLiteral("查找范围："), m_column);
    m_status = new QLabel(this);
    form->addRow(m_status);
    auto *buttons = new QHBoxLayout;
    auto *next = new QPushButton(QStringLiteral("查找下一个 &N"), this);
    next->setObjectName(QStringLiteral("btnFindNext"));
    next->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("关闭 &C"), this);
    close->setObjectName(QStringLiteral("btnFindClose"));
    buttons->addStretch();
    buttons->addWidget(next);
    buttons->addWidget(close);
    form->addRow(buttons);
    connect(next, &QPushButton::clicked, this, [this] { findNext(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

bool GridFindDialog::findNext()
{
    const QModelIndex cur = m_grid->view()->currentIndex();
    // The search starts one row after the current one, or at row 0 when there is no current index.
    const int from = cur.isValid() ? cur.row() + 1 : 0;
    int row = m_grid->findNext(m_text->text(), m_column->currentData().toInt(), from);
    // The wrap search runs only when the first one did not start at row 0: with row 7 current and
    // no match from row 8, the search repeats from row 0.
    if (row < 0 && from > 0)
        row = m_grid->findNext(m_text->text(), m_column->currentData().toInt(), 0);
    // A hit clears any earlier not-found message.
    m_status->setText(row < 0 ? QStringLiteral("没有找到“%1”。").arg(m_text->text()) : QString());
    return row >= 0;
}
