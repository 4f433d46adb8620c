/*
 * Shows a RecordSet in a GridTableView through a RecordSetModel and a GridProxyModel that sorts,
 * filters and searches, so any view row must be mapped to a source row before the record set is
 * read. The column list m_columns and the TDicGrid options in m_def decide what is shown, and
 * every change to either goes through rebuildColumns(). That method passes the columns to the
 * model, widths and hiding to the view, and then rebuilds the filter bar, the frozen part and the
 * footer. The footer's sums are computed again on a reset, a removal, a data change or a layout
 * change of the proxy, and are only extended for inserted rows. The current row is kept in step
 * both ways: the view's current row moves the record set, and the record set's currentChanged
 * moves the view.
 */
#include "ConfiguredGrid.h"
#include "GridDelegate.h"
#include "GridFilterBar.h"
#include "GridFindDialog.h"
#include "GridFooter.h"
#include "GridProxyModel.h"
#include "GridStyle.h"
#include "GridTableView.h"
#include "core/RecordSet.h"
#include "RecordSetModel.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTabWidget>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QVBoxLayout>

ConfiguredGrid::ConfiguredGrid(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_view = new GridTableView(this);
    m_view->setObjectName(QStringLiteral("gridView"));
    lay->addWidget(m_view);
    m_model = new RecordSetModel(this);
    m_proxy = new GridProxyModel(this);
    m_proxy->setSourceModel(m_model);
    // The view takes the proxy before the connect to selectionModel() below, because setModel
    // gives the view a new selection model.
    m_view->setModel(m_proxy);
    m_delegate = new GridDelegate(this);
    m_view->setItemDelegate(m_delegate);
    // The frozen columns get a delegate of their own instead of sharing m_delegate.
    m_view->setFrozenDelegate(new GridDelegate(this));
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setShowGrid(false);
    // Rows are the font height plus 8 pixels, so a 14-pixel font gives 22-pixel rows; the footer
    // has the same height and the filter bar is 2 pixels taller.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setSectionsClickable(true);

    m_footer = new GridFooter(m_view);
    m_view->setBottomBar(m_footer, m_view->fontMetrics().height() + 8);
    m_filterBar = new GridFilterBar(m_view);
    m_view->setTopBar(m_filterBar, m_view->fontMetrics().height() + 10);
    connect(m_filterBar, &GridFilterBar::filterChosen, this, &ConfiguredGrid::setColumnFilter);

    // A title click sorts only when m_titleSortAll is set (from EhMultiSortMarking) or the
    // column's titleButton is set. Ctrl adds a sort key only under multi-sort marking; any other
    // click replaces all keys.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        const GridColumn *c = columnAt(logical);
        if (!m_titleSortAll && !(c && c->titleButton))
            return;
        const bool add = m_def.EhMultiSortMarking == 1 && (QApplication::keyboardModifiers() & Qt::ControlModifier);
        sortByColumn(logical, add);
    });
    // Moving a column resyncs the frozen part and repaints the footer so that both match the new
    // column order.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { m_view->syncFrozen(); m_footer->update(); });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, m_footer, qOverload<>(&QWidget::update));

    // The footer follows every change of the shown rows.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &ConfiguredGrid::refreshFooter);
    // Inserted rows only extend the running sums, while every other change to the shown rows
    // rebuilds the footer from nothing.
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) { footerRowsInserted(first, last); });
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &ConfiguredGrid::refreshFooter);
    connect(m_proxy, &QAbstractItemModel::dataChanged, this, &ConfiguredGrid::refreshFooter);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &ConfiguredGrid::refreshFooter);

    // Current row of the view drives the record set's current row.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &cur) {
        // The proxy row is mapped to its source row because sorting and filtering reorder rows. An
        // invalid current index leaves the record set where it is.
        if (RecordSet *rs = recordSet(); rs && cur.isValid())
            rs->setCurrentRow(m_proxy->mapToSource(cur).row());
        if (rowHighlight())
            m_view->viewport()->update();
    });

    // Ctrl+F opens the find dialog only when EhDialogFind is 1. The widget-with-children context
    // limits the shortcut to this grid's view and its children.
    auto *find = new QShortcut(QKeySequence::Find, m_view, [this] {
        if (m_def.EhDialogFind == 1)
            showFindDialog();
    });
    find->setContext(Qt::WidgetWithChildrenShortcut);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // No menu at all when there is nothing to offer: no added actions, no find, no sort keys
        // and no value filter.
        if (m_contextActions.isEmpty() && m_def.EhDialogFind != 1 && m_proxy->sortKeys().isEmpty() && !m_proxy->hasValueFilters())
            return;
        QMenu menu(this);
        for (QAction *a : std::as_const(m_contextActions))
            menu.addAction(a);
        if (!m_contextActions.isEmpty())
            menu.addSeparator();
        if (m_def.EhDialogFind == 1)
            menu.addAction(QStringLiteral("查找...\tCtrl+F"), this, &ConfiguredGrid::showFindDialog);
        if (!m_proxy->sortKeys().isEmpty())
            menu.addAction(QStringLiteral("取消排序"), this, &ConfiguredGrid::clearSort);
        if (m_proxy->hasValueFilters())
            menu.addAction(QStringLiteral("取消过滤"), this, [this] {
                // Clearing the filters also puts every filter combo back on its first entry, so
                // the bar matches the proxy.
                m_proxy->clearValueFilters();
                for (int c = 0; c < columnCount(); ++c)
                    if (auto *cb = m_filterBar->combo(c))
                        cb->setCurrentIndex(0);
            });
        menu.exec(m_view->viewport()->mapToGlobal(pos));
    });

    QPalette pal = m_view->palette();
    pal.setColor(QPalette::Base, QColor(247, 251, 255));
    m_view->setPalette(pal);
}

// The link to the previous record set is cut first; otherwise that record set's currentChanged
// would keep moving this grid.
void ConfiguredGrid::setRecordSet(RecordSet *rs)
{
    if (m_rsLink)
        disconnect(m_rsLink);
    m_model->setRecordSet(rs);
    // A packet size given before a record set existed is applied now.
    if (rs && m_packetSet)
        rs->setPacketRec(m_packet);
    // The view follows the record set's current row too, so that a screen
    // moving the record set never leaves the grid showing another row.
    if (rs)
        m_rsLink = connect(rs, &RecordSet::currentChanged, this, &ConfiguredGrid::followCurrentRow);
    rebuildColumns();
    // Columns are built before the view is put on the record set's current row, so the index it
    // moves to exists.
    followCurrentRow();
}

// Ends the loop with the currentRowChanged handler: a view move sets the record set's row,
// currentChanged comes back here, finds the view already on that row and returns.
void ConfiguredGrid::followCurrentRow()
{
    RecordSet *rs = recordSet();
    if (!rs || rs->currentRow() < 0)
        return;
    const QModelIndex src = m_model->index(rs->currentRow(), 0);
    const QModelIndex idx = m_proxy->mapFromSource(src);
    // A row hidden by a filter maps to an invalid index and leaves the view as it is.
    if (!idx.isValid() || m_view->currentIndex().row() == idx.row())
        return;
    // The current column is kept. For example, with the view at (5,3) and the record set moving to
    // source row 9 shown as view row 2, the current cell becomes (2,3).
    const int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : 0;
    m_view->setCurrentIndex(idx.sibling(idx.row(), qMax(0, column)));
}

RecordSet *ConfiguredGrid::recordSet() const
{
    return m_model->recordSet();
}

void ConfiguredGrid::clearColumns()
{
    m_columns.clear();
    rebuildColumns();
}

void ConfiguredGrid::addColumn(const GridColumn &column)
{
    m_columns.append(column);
    rebuildColumns();
}

void ConfiguredGrid::setColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    rebuildColumns();
}

void ConfiguredGrid::insertColumnsAfter(const QString &afterField, const QList<GridColumn> &columns)
{
    // A field that is not found gives -1, so the new columns go to the front. Columns whose field
    // is already present are skipped, and the rest keep their order.
    int at = columnOfField(afterField) + 1;
    for (const GridColumn &c : columns)
        if (columnOfField(c.field) < 0)
            m_columns.insert(at++, c);
    rebuildColumns();
}

// Makes a read-only column; every other member keeps its default value.
GridColumn ConfiguredGrid::shownColumn(const QString &field, const QString &caption, int width, int dotSize)
{
    GridColumn c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    c.dotSize = dotSize;
    c.readOnly = true;
    return c;
}

QList<GridColumn> ConfiguredGrid::columns() const
{
    return m_columns;
}

const GridColumn *ConfiguredGrid::columnAt(int column) const
{
    return column >= 0 && column < m_columns.size() ? &m_columns.at(column) : nullptr;
}

int ConfiguredGrid::columnCount() const
{
    return m_proxy->columnCount();
}

// Fields match case-insensitively, and the first match wins. With no configured columns, the
// record set's own field index is returned.
int ConfiguredGrid::columnOfField(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    if (m_columns.isEmpty() && recordSet())
        return recordSet()->fieldIndex(field);
    return -1;
}

bool ConfiguredGrid::isColumnVisible(int column) const
{
    return column >= 0 && column < columnCount() && !m_view->isColumnHidden(column);
}

// Returns logical indices in visual order. For example, with column 2 dragged to the front and
// column 1 hidden, the result is [2, 0].
QList<int> ConfiguredGrid::visibleColumns() const
{
    QList<int> out;
    const QHeaderView *h = m_view->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (!m_view->isColumnHidden(logical))
            out << logical;
    }
    return out;
}

// Under MultiTitle, '|' in a caption becomes a line break only in the copy given to the model;
// m_columns keeps the '|'.
void ConfiguredGrid::rebuildColumns()
{
    QList<GridColumn> cols = m_columns;
    if (m_def.MultiTitle == 1)
        for (GridColumn &c : cols)
            c.caption.replace(QLatin1Char('|'), QLatin1Char('\n'));
    m_model->setColumns(cols);
    // Hiding and widths are set by position, so m_columns' order must match the model's columns.
    for (int i = 0; i < m_columns.size(); ++i) {
        m_view->setColumnHidden(i, !m_columns.at(i).visible);
        m_view->setColumnWidth(i, m_columns.at(i).width);
    }
    // The filter bar takes its value lists through columnValues, and widenForFilters must run
    // after the configured widths above or they would shrink its columns back.
    m_filterBar->rebuild(columnCount(), [this](int c) { return columnValues(c); });
    widenForFilters();
    m_view->syncFrozen();
    refreshHeaderMode();
    refreshFooter();
}

void ConfiguredGrid::widenForFilters()
{
    // A value list narrower than "(全部)" and its arrow shows only a cut word.
    if (!m_filtersOn)
        return;
    // A throwaway combo holding only the "all" entry measures the least width a filter box needs;
    // only visible columns narrower than that are widened.
    QComboBox probe;
    probe.addItem(GridFilterBar::allText());
    const int least = probe.minimumSizeHint().width();
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).visible && m_view->columnWidth(i) < least)
            m_view->setColumnWidth(i, least);
}

void ConfiguredGrid::refreshHeaderMode()
{
    // Auto-fit stretches every section to the view's width; otherwise the user sizes columns by
    // hand.
    m_view->horizontalHeader()->setSectionResizeMode(m_def.AutoFitColWidths == 1 ? QHeaderView::Stretch : QHeaderView::Interactive);
}

void ConfiguredGrid::setEditing(bool on)
{
    // The flag is stored in m_def so a later applyOptions or any reader of m_def sees it.
    m_def.Editing = on ? 1 : 0;
    m_model->setEditable(on);
    m_view->setEditTriggers(on ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed)
                               : QAbstractItemView::NoEditTriggers);
    m_view->syncFrozen();
}

void ConfiguredGrid::commitEdits()
{
    m_view->commitOpenEditor();
}

// Returns without moving when there is no record set, no current row, or the current row is
// filtered out.
void ConfiguredGrid::enterCurrentRow(const QStringList &skipFields)
{
    RecordSet *rs = recordSet();
    if (!rs || rs->currentRow() < 0)
        return;
    const QModelIndex row = m_proxy->mapFromSource(m_model->index(rs->currentRow(), 0));
    if (!row.isValid())
        return;
    const QList<int> shown = visibleColumns();
    // The target is the first visible column in visual order that is editable and not in
    // skipFields. When none qualifies, it is the first visible column, or column 0 when no column
    // is visible.
    QModelIndex target = shown.isEmpty() ? row : row.sibling(row.row(), shown.first());
    for (int c : shown) {
        const QModelIndex cell = row.sibling(row.row(), c);
        const GridColumn *column = columnAt(c);
        if (column && skipFields.contains(column->field, Qt::CaseInsensitive))
            continue;
        if (cell.flags() & Qt::ItemIsEditable) {
            target = cell;
            break;
        }
    }
    // A grid on a page behind another (a document's lines beside its
    // charges) is brought forward first: a hidden grid cannot take the focus.
    for (QWidget *w = this; w && w->parentWidget(); w = w->parentWidget()) {
        // A tab page's parent is the tab widget's inner stack, so the tab widget is two levels up;
        // indexOf confirms that w is really one of its pages.
        if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget()); tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
        // The walk stops at the window so that tab widgets in an owning window are not switched.
        if (w->isWindow())
            break;
    }
    // Setting the current index goes through the currentRowChanged handler, which sets the record
    // set to the row it is already on.
    m_view->setCurrentIndex(target);
    m_view->scrollTo(target);
    m_view->setFocus(Qt::OtherFocusReason);
}

void ConfiguredGrid::setFrozenColumns(int n)
{
    m_def.FrozenCols = n;
    m_view->setFrozenColumns(n);
}

void ConfiguredGrid::setShowRecNo(bool on)
{
    m_def.EhShowRecNo = on ? 1 : 0;
    m_view->verticalHeader()->setVisible(on);
    m_view->syncFrozen();
}

void ConfiguredGrid::applyOptions(const TDicGrid &def)
{
    // The whole option set is replaced, and every view setting below is derived from it again,
    // ending with rebuildColumns.
    m_def = def;
    QHeaderView *h = m_view->horizontalHeader();
    // Flat look and raised fixed cells change the frame and the titles; their
    // light title backgrounds keep dark text under a dark style too.
    QString headerCss;
    if (def.FlatFlag == 1) {
        m_view->setFrameShape(QFrame::NoFrame);
        // The titles keep dark text on their own light colour whatever the
        // program's style.
        headerCss = QStringLiteral("QHeaderView::section { background: #DCE6F1; color: #1F2933; border: none; border-right: 1px solid #B8CCE4;"
                                   " border-bottom: 1px solid #B8CCE4; padding: 2px; }");
    } else {
        m_view->setFrameShape(QFrame::StyledPanel);
        if (def.EhFixed3D == 1)
            headerCss = QStringLiteral("QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #D6DFEA);"
                                       " color: #1F2933; border: 1px outset #9FB6CD; padding: 2px; }");
    }
    // When neither the flat nor the raised look is chosen the style sheet is empty, so both
    // headers return to the program's style.
    h->setStyleSheet(headerCss);
    m_view->verticalHeader()->setStyleSheet(headerCss.replace(QStringLiteral("QHeaderView"), QStringLiteral("QHeaderView")));
    // Multi-line titles get word wrap and room for two lines of text plus 10 pixels.
    if (def.MultiTitle == 1) {
        h->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
        h->setMinimumHeight(2 * m_view->fontMetrics().height() + 10);
    } else {
        h->setDefaultAlignment(Qt::AlignCenter);
        h->setMinimumHeight(0);
    }
    m_model->setDrawMemoText(def.EhDrawMemoText == 1);
    // setEditing writes def.Editing back into m_def with the same value.
    setEditing(def.Editing == 1);
    m_view->setSelectionBehavior(def.RowSelect == 1 ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // Sort marks: a title click sorts when multi-sort marking is on (every
    // title) or on the columns whose title is a button.
    m_titleSortAll = def.EhMultiSortMarking == 1;
    // Sort marks are a proxy property turned on by either auto or multi-sort marking, so the
    // header's own sort indicator is switched off.
    m_proxy->setProperty("sortMarks", def.EhAutoSortMarking == 1 || def.EhMultiSortMarking == 1);
    h->setSortIndicatorShown(false);
    m_view->verticalHeader()->setVisible(def.EhShowRecNo == 1);
    h->setSectionsMovable(def.EhColumnMove == 1);
    m_view->setFrozenColumns(def.FrozenCols);
    rebuildColumns();
}

// labelColumn and label put fixed text in one footer cell; refreshFooter fills the rest.
void ConfiguredGrid::setFooter(bool on, int labelColumn, const QString &label, const QColor &colour)
{
    m_footerOn = on;
    m_footerLabel = labelColumn;
    m_footerText = label;
    m_footer->setColour(colour);
    m_view->setBottomBarVisible(on);
    refreshFooter();
}

QString ConfiguredGrid::footerText(int column) const
{
    // Returns an empty string while the footer is off, whatever the footer widget still holds.
    return m_footerOn ? m_footer->text(column) : QString();
}

void ConfiguredGrid::setFooterCountColumn(int column)
{
    m_countColumn = column;
    refreshFooter();
}

// Rebuilds the list of sum columns (only those configured with sum and present in the proxy), sets
// each sum to zero, and adds every shown row. Rows hidden by a filter therefore never count.
void ConfiguredGrid::refreshFooter()
{
    m_sumCols.clear();
    m_sums.clear();
    // With the footer off, the sums are dropped but the footer's texts are not touched.
    if (!m_footerOn)
        return;
    for (int c = 0; c < m_columns.size() && c < columnCount(); ++c)
        if (m_columns.at(c).sum)
            m_sumCols << c;
    m_sums.fill(0.0, m_sumCols.size());
    addToSums(0, m_proxy->rowCount() - 1);
}

void ConfiguredGrid::footerRowsInserted(int first, int last)
{
    // Sums do not depend on order: rows appended by a packet are just added.
    if (!m_footerOn || m_sums.size() != m_sumCols.size()) {
        refreshFooter();
        return;
    }
    // For example, a packet appending view rows 60 to 119 adds only those 60 rows to the sums
    // already held.
    addToSums(first, last);
}

// Adds rows first to last inclusive, so an empty proxy (0 to -1) adds nothing. It then rewrites
// every footer text, not only the ones that changed.
void ConfiguredGrid::addToSums(int first, int last)
{
    RecordSet *rs = recordSet();
    if (rs && !m_sumCols.isEmpty()) {
        QList<int> fields;
        for (int c : std::as_const(m_sumCols))
            fields << m_model->fieldOf(c);
        for (int r = first; r <= last; ++r) {
            // Each proxy row is mapped to its source row, because the record set is read by source
            // row.
            const int src = m_proxy->mapToSource(m_proxy->index(r, 0)).row();
            for (int i = 0; i < fields.size(); ++i)
                if (fields.at(i) >= 0)
                    m_sums[i] += rs->value(src, fields.at(i)).toDouble();
        }
    }
    QHash<int, QString> texts;
    const int cols = columnCount();
    for (int i = 0; i < m_sumCols.size(); ++i)
        texts.insert(m_sumCols.at(i), RecordSetModel::formatValue(QVariant(m_sums.at(i)), m_columns.at(m_sumCols.at(i)).dotSize));
    if (m_countColumn >= 0 && m_countColumn < cols)
        texts.insert(m_countColumn, QStringLiteral("%1 条").arg(m_proxy->rowCount()));
    int label = -1;
    // The label goes in last, so it replaces a sum or count in the same column; an empty label
    // text is not written.
    if (m_footerLabel >= 0 && m_footerLabel < cols && !m_footerText.isEmpty()) {
        texts.insert(m_footerLabel, m_footerText);
        label = m_footerLabel;
    }
    m_footer->setTexts(texts, label);
    widenForFooter();
}

// Columns only grow here; a column whose footer needs less width keeps its width.
void ConfiguredGrid::widenForFooter()
{
    // A sum wider than its column would lose its leading digits: the column
    // grows to show it whole (columns sized to the view are left alone).
    if (!m_footerOn || m_def.AutoFitColWidths == 1)
        return;
    for (int c = 0; c < m_columns.size() && c < columnCount(); ++c) {
        const int need = m_footer->neededWidth(c);
        if (need > 0 && m_columns.at(c).visible && m_view->columnWidth(c) < need)
            m_view->setColumnWidth(c, need);
    }
}

// Reads the source model, so the list covers every row whatever the filters. Each distinct display
// text (an empty one included) is kept once, and collecting stops at 2000 distinct values.
QStringList ConfiguredGrid::columnValues(int column) const
{
    QStringList out;
    QSet<QString> seen;
    const int rows = m_model->rowCount();
    for (int r = 0; r < rows && seen.size() < 2000; ++r) {
        const QString t = m_model->index(r, column).data(Qt::DisplayRole).toString();
        if (!seen.contains(t)) {
            seen.insert(t);
            out << t;
        }
    }
    // The list is sorted by locale-aware comparison, not by the rows' order.
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    return out;
}

void ConfiguredGrid::setColumnFilter(int column, const QString &value)
{
    // A null value clears the column's filter and shows the combo's first entry.
    m_proxy->setValueFilter(column, value);
    if (auto *cb = m_filterBar->combo(column)) {
        // The combo's signals are blocked while it is set, so this change is not reported back as
        // a new choice.
        QSignalBlocker block(cb);
        if (value.isNull()) {
            cb->setCurrentIndex(0);
        } else {
            // A value the combo does not list is added first, so a filter set from code can still
            // be shown.
            if (cb->findText(value) < 0)
                cb->addItem(value);
            cb->setCurrentIndex(cb->findText(value));
        }
    }
    refreshFooter();
}

void ConfiguredGrid::setTitleFilters(bool on)
{
    m_filtersOn = on;
    m_view->setTopBarVisible(on);
    // Turning title filters off drops every value filter too, so no hidden filter is left with no
    // bar to undo it.
    if (!on)
        m_proxy->clearValueFilters();
    widenForFilters();
}

// For example, keys [(2 asc)] and a plain click on 2 give [(2 desc)]. A Ctrl click on 4 then gives
// [(2 desc),(4 asc)], and a Ctrl click on 2 flips it to ascending in its place.
void ConfiguredGrid::sortByColumn(int column, bool add)
{
    QList<GridProxyModel::SortKey> keys = add ? m_proxy->sortKeys() : QList<GridProxyModel::SortKey>();
    // A column not already sorted starts ascending; a sorted one flips its order.
    Qt::SortOrder order = Qt::AscendingOrder;
    const auto old = m_proxy->sortKeys();
    for (const auto &k : old)
        if (k.column == column)
            order = k.order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    bool replaced = false;
    for (auto &k : keys)
        if (k.column == column) {
            k.order = order;
            replaced = true;
        }
    if (!replaced)
        keys.append({column, order});
    m_proxy->setSortKeys(keys);
}

void ConfiguredGrid::clearSort()
{
    m_proxy->setSortKeys({});
}

void ConfiguredGrid::fitColumnsToContents(int widest)
{
    QHeaderView *header = m_view->horizontalHeader();
    for (int c = 0; c < m_columns.size(); ++c) {
        if (!isColumnVisible(c))
            continue;
        // least = min(widest, max(current width, caption width + 16)). With widest 300, width 80
        // and caption 50, least is 80; contents of 40 give 46, raised to 80, and contents of 400
        // give 406, cut to 300.
        const int least = qMin(widest, qMax(m_view->columnWidth(c), header->fontMetrics().horizontalAdvance(m_columns.at(c).caption) + 16));
        m_view->resizeColumnToContents(c);
        m_view->setColumnWidth(c, qBound(least, m_view->columnWidth(c) + 6, widest));
    }
}

void ConfiguredGrid::setSearchPanel(bool on)
{
    // The search bar is built once, on first use, at the top of the grid's layout; later calls
    // only show or hide it.
    if (on && !m_searchBar) {
        m_searchBar = new QWidget(this);
        m_searchBar->setObjectName(QStringLiteral("pnlGridSearch"));
        auto *row = new QHBoxLayout(m_searchBar);
        row->setContentsMargins(2, 2, 2, 2);
        row->addWidget(new QLabel(QStringLiteral("查找："), m_searchBar));
        m_search = new QLineEdit(m_searchBar);
        m_search->setObjectName(QStringLiteral("edtGridSearch"));
        m_search->setClearButtonEnabled(true);
        row->addWidget(m_search, 1);
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_searchBar);
        // The search covers the columns visible at each keystroke, so a column hidden later stays
        // searched until the text changes.
        connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_proxy->setSearchText(text, visibleColumns()); });
    }
    if (m_searchBar)
        m_searchBar->setVisible(on);
}

void ConfiguredGrid::setPickList(const QString &field, const QStringList &items, int visibleRows)
{
    // Lists are keyed by the lower-cased field, so field case does not matter. An empty list
    // removes the entry, and the row count is at least 1.
    if (items.isEmpty())
        m_pickLists.remove(field.toLower());
    else
        m_pickLists.insert(field.toLower(), PickList{items, qMax(1, visibleRows)});
    m_view->viewport()->update();
}

bool ConfiguredGrid::hasPickList(int column) const
{
    const GridColumn *c = columnAt(column);
    return c && m_pickLists.contains(c->field.toLower());
}

QStringList ConfiguredGrid::pickList(int column) const
{
    const GridColumn *c = columnAt(column);
    return c ? m_pickLists.value(c->field.toLower()).items : QStringList();
}

int ConfiguredGrid::pickListRows(int column) const
{
    const GridColumn *c = columnAt(column);
    // An index with no column gives 10 rows.
    return c ? m_pickLists.value(c->field.toLower()).rows : 10;
}

void ConfiguredGrid::addContextAction(QAction *action)
{
    m_contextActions << action;
}

void ConfiguredGrid::setEmptyText(const QString &text)
{
    m_view->setEmptyText(text);
}

QString ConfiguredGrid::emptyText() const
{
    return m_view->emptyText();
}

void ConfiguredGrid::setPacketRec(int rows)
{
    // A count of 0 or below means 60. The value is remembered so a later setRecordSet applies it.
    m_packet = rows > 0 ? rows : 60;
    m_packetSet = true;
    if (RecordSet *rs = recordSet())
        rs->setPacketRec(m_packet);
}

int ConfiguredGrid::rowCount() const
{
    return m_proxy->rowCount();
}

int ConfiguredGrid::sourceRow(int viewRow) const
{
    return m_proxy->mapToSource(m_proxy->index(viewRow, 0)).row();
}

int ConfiguredGrid::currentSourceRow() const
{
    const QModelIndex cur = m_view->currentIndex();
    return cur.isValid() ? m_proxy->mapToSource(cur).row() : -1;
}

QList<int> ConfiguredGrid::selectedSourceRows() const
{
    // Cells of one row are counted once, and the rows are returned in view order, each mapped to
    // its source row.
    QSet<int> viewRows;
    for (const QModelIndex &i : m_view->selectionModel()->selectedIndexes())
        viewRows.insert(i.row());
    QList<int> rows(viewRows.begin(), viewRows.end());
    std::sort(rows.begin(), rows.end());
    QList<int> out;
    for (int r : rows)
        out << sourceRow(r);
    return out;
}

QList<int> ConfiguredGrid::shownSourceRows() const
{
    QList<int> out;
    const int n = m_proxy->rowCount();
    out.reserve(n);
    for (int r = 0; r < n; ++r)
        out << sourceRow(r);
    return out;
}

void ConfiguredGrid::setCheckColumns(const QStringList &fields)
{
    m_model->setCheckFields(fields);
}

// Takes a source row and reads the model without the proxy, so sorting and filtering do not change
// which row is read.
QString ConfiguredGrid::cellText(int sourceRow, int column) const
{
    return m_model->index(sourceRow, column).data(Qt::DisplayRole).toString();
}

// Matches a case-insensitive substring, row by row from fromRow (0 when negative) in view order,
// within one column or every visible column. It moves the current cell to the hit and returns its
// view row, or -1 for empty text or no hit.
int ConfiguredGrid::findNext(const QString &text, int column, int fromRow)
{
    if (text.isEmpty())
        return -1;
    const QList<int> cols = column >= 0 ? QList<int>{column} : visibleColumns();
    for (int r = qMax(0, fromRow); r < m_proxy->rowCount(); ++r) {
        for (int c : cols) {
            if (m_proxy->index(r, c).data(Qt::DisplayRole).toString().contains(text, Qt::CaseInsensitive)) {
                m_view->setCurrentIndex(m_proxy->index(r, c));
                m_view->scrollTo(m_proxy->index(r, c));
                return r;
            }
        }
    }
    return -1;
}

void ConfiguredGrid::showFindDialog()
{
    // The dialog is not modal and deletes itself when closed.
    auto *dlg = new GridFindDialog(this);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->show();
}

void ConfiguredGrid::pressEditButton(int sourceRow, int column)
{
    const GridColumn *c = columnAt(column);
    if (!c)
        return;
    // The signal carries the field, not the column index. The picker, when one is set, runs after
    // it with the whole column.
    emit editButtonClicked(sourceRow, c->field);
    if (m_picker)
        m_picker(this, sourceRow, *c);
}
