/*
 * A popup list of grid layouts that opens under a given widget, filters as its search line
 * changes, and hands the picked row's GridID and ShowText to whatever is connected to chosen().
 * dropDown() stores the all-or-filtered choice in m_all, clears the search without triggering a
 * reload, reloads once, then places the popup and focuses the search line. Every later keystroke
 * in the search line goes through the same reload(). Enter in the search line or the grid, or a
 * double-click, reaches acceptCurrent(), which hides the popup before emitting. Up and Down in the
 * search line move the current record, so the list can be walked without leaving the typing field.
 */
#include "ChooseGridIDFrm.h"

#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FixedColumns.h"
#include "ui/GridStyle.h"
#include "ui/GridTableView.h"
#include "ui/ScreenFrame.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

// Qt::Popup makes the frame a top-level popup, and Qt closes it when a click lands outside it.
TfrmChooseGridID::TfrmChooseGridID(QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("TfrmChooseGridID"));
    setFrameShape(QFrame::StyledPanel);
    resize(640, 360);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("查找："), this));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("edtSearch"));
    m_search->setPlaceholderText(QStringLiteral("输入编号、名称、窗体或表名筛选"));
    m_search->setClearButtonEnabled(true);
    searchRow->addWidget(m_search, 1);
    l->addLayout(searchRow);
    m_rs = new RecordSet(this);
    m_rs->setObjectName(QStringLiteral("cdsChoose"));
    m_grid = new ConfiguredGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgrdhChoose"));
    // The grid is styled from an empty definition with -1 as its layout id, then given the fixed
    // column list below rather than stored columns.
    TDicGrid none;
    ApplyGridStyle(none, m_grid, -1);
    m_grid->setColumns(FixedColumns({{"GridID", "表格ID", 60},
                                     {"ShowText", "功能或模块", 150},
                                     {"FormName", "窗体名称", 130},
                                     {"GridName", "网格名称", 120},
                                     {"TableName", "表格名称", 120}}));
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    l->addWidget(m_grid, 1);

    // Each change of the search text reruns the query with that text as the filter.
    connect(m_search, &QLineEdit::textChanged, this, [this] { TryDb([this] { reload(); }); });
    connect(m_grid->view(), &QAbstractItemView::doubleClicked, this, [this] { acceptCurrent(); });
    // Both filters route key presses to eventFilter(), which handles Enter in either widget and
    // the arrow keys in the search line.
    m_search->installEventFilter(this);
    m_grid->view()->installEventFilter(this);
}

void TfrmChooseGridID::reload()
{
    GridDefinitions::openLayouts(m_rs, m_all, m_search->text());
    m_grid->setRecordSet(m_rs);
}

void TfrmChooseGridID::dropDown(QWidget *anchor, bool all)
{
    m_all = all;
    {
        // The blocker stops clearing the text from firing textChanged and running an extra reload
        // before the explicit one below.
        QSignalBlocker block(m_search);
        m_search->clear();
    }
    // If loading fails, the popup is not shown at all.
    if (!TryDb([this] { reload(); }))
        return;
    // The popup starts just below the anchor's bottom-left corner, in global coordinates.
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    if (const QScreen *s = anchor->screen()) {
        const QRect r = s->availableGeometry();
        // This keeps the popup's right edge on screen, and qMax pins a popup wider than the screen
        // to the left edge. Example: on a screen spanning 0..1919, a popup 640 wide under an
        // anchor at x 1500 is moved to x 1279.
        at.setX(qBound(r.left(), at.x(), qMax(r.left(), r.right() - width())));
        // When the popup would run below the available area, it opens above the anchor instead,
        // with its bottom at the anchor's top.
        if (at.y() + height() > r.bottom())
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height());
    }
    move(at);
    show();
    m_search->setFocus();
}

void TfrmChooseGridID::acceptCurrent()
{
    // With no current row, as on an empty list, nothing is taken and the popup stays open.
    const int row = m_rs->currentRow();
    if (row < 0)
        return;
    const int id = m_rs->value(row, QStringLiteral("GridID")).toInt();
    const QString text = m_rs->value(row, QStringLiteral("ShowText")).toString();
    hide();
    emit chosen(id, text);
}

bool TfrmChooseGridID::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Enter is consumed in both the search line and the grid, so the grid does not also act on
        // it.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            acceptCurrent();
            return true;
        }
        // Arrows in the search line move through the list.
        if (watched == m_search && (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) && m_rs->rowCount() > 0) {
            // The new row is clamped to the list: Up on row 0 stays at 0, and Down on the last row
            // stays there. From no current row (-1), both Down and Up go to 0.
            const int next = qBound(0, m_rs->currentRow() + (k->key() == Qt::Key_Down ? 1 : -1), m_rs->rowCount() - 1);
            m_rs->setCurrentRow(next);
            return true;
        }
    }
    // All other events continue to the normal handling.
    return QFrame::eventFilter(watched, event);
}
