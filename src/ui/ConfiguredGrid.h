#pragma once
// The grid of every list: a table view over a RecordSet whose columns and
// options come from the grid definition tables (see GridStyle.h). It adds
// the footer row with sums of the loaded rows, value-list title filters,
// sorting by one or several titles, frozen columns, a find dialog, the
// record-number column and the text shown while the grid is empty.

#include "core/GridDefinition.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QAction;

class GridDelegate;
class GridFilterBar;
class GridFooter;
class GridProxyModel;
class GridTableView;
class QLineEdit;
class RecordSet;
class RecordSetModel;

class ConfiguredGrid : public QWidget {
    Q_OBJECT
public:
    explicit ConfiguredGrid(QWidget *parent = nullptr);

    GridTableView *view() const { return m_view; }
    RecordSetModel *model() const { return m_model; }
    GridProxyModel *proxy() const { return m_proxy; }
    void setRecordSet(RecordSet *rs);
    RecordSet *recordSet() const;

    // Columns (one per DicGrids row). Without columns every field is shown.
    void clearColumns();
    void addColumn(const GridColumn &column);
    void setColumns(const QList<GridColumn> &columns);
    // Columns a screen shows beside its configured ones (fields of joined
    // tables), read-only, placed after `afterField` (first when it is not
    // shown); one whose field the layout already shows is left out.
    void insertColumnsAfter(const QString &afterField, const QList<GridColumn> &columns);
    static GridColumn shownColumn(const QString &field, const QString &caption, int width, int dotSize = 0);
    QList<GridColumn> columns() const;
    const GridColumn *columnAt(int column) const;
    int columnCount() const;
    int columnOfField(const QString &field) const;
    bool isColumnVisible(int column) const;
    // Visible columns in display order.
    QList<int> visibleColumns() const;

    // Options of a DicGrid row (flat look, editing, whole-row selection ...).
    void applyOptions(const TDicGrid &def);
    TDicGrid options() const { return m_def; }
    bool rowHighlight() const { return m_def.EhRowHighlight == 1; }
    void setEditing(bool on);
    // Writes a cell editor that is still open into the record set.
    void commitEdits();
    // Puts the cursor on the first editable cell of the current row and the
    // focus in the grid, so what the user types next lands in that row (a
    // line just added). Cells of `skipFields` (a line's link to its
    // document) are passed over.
    void enterCurrentRow(const QStringList &skipFields = {});
    void setFrozenColumns(int n);
    void setShowRecNo(bool on);

    // Footer: `labelColumn` shows `label` (none when out of range or empty).
    void setFooter(bool on, int labelColumn = -1, const QString &label = QString(), const QColor &colour = QColor());
    bool footerVisible() const { return m_footerOn; }
    QString footerText(int column) const;
    // A footer cell that shows the number of rows shown (-1: none).
    void setFooterCountColumn(int column);
    void refreshFooter();

    // Title filters (value lists of each column over the loaded rows).
    void setTitleFilters(bool on);
    bool titleFiltersVisible() const { return m_filtersOn; }
    QStringList columnValues(int column) const;
    void setColumnFilter(int column, const QString &value);

    // Title click sorting: `add` keeps the earlier keys (multi-column sort).
    void sortByColumn(int column, bool add = false);
    void clearSort();

    // Widens the visible columns to what they show (their set widths and
    // titles are the minimum), none wider than `widest`.
    void fitColumnsToContents(int widest = 400);

    // A "查找：" field over the grid (objectName edtGridSearch) that keeps
    // the loaded rows containing its text in a visible column.
    void setSearchPanel(bool on);
    QLineEdit *searchField() const { return m_search; }

    // Columns of these fields show check boxes (switches), toggled by a
    // click or the space bar while the grid is editable.
    void setCheckColumns(const QStringList &fields);

    void setEmptyText(const QString &text);
    QString emptyText() const;

    // A fixed choice list for the cells of `field` (a drop-down whose list
    // shows `visibleRows` rows; the user may still type); an empty list
    // removes it.
    void setPickList(const QString &field, const QStringList &items, int visibleRows = 10);
    bool hasPickList(int column) const;
    QStringList pickList(int column) const;
    int pickListRows(int column) const;

    // Commands of the screen shown first in the grid's popup menu.
    void addContextAction(QAction *action);

    // Packet size of the grid's record set (0 or less: 60).
    void setPacketRec(int rows);
    int packetRec() const { return m_packet; }

    // Rows as shown (after filters and sorting), mapped to record-set rows.
    int rowCount() const;
    int sourceRow(int viewRow) const;
    int currentSourceRow() const;
    QList<int> selectedSourceRows() const;
    QList<int> shownSourceRows() const;
    // The text a cell shows (display format applied).
    QString cellText(int sourceRow, int column) const;

    // Find: the next shown row at or after `fromRow` whose cell in `column`
    // (any visible column when -1) contains `text`; it becomes current. -1 when none.
    int findNext(const QString &text, int column, int fromRow);
    void showFindDialog();

    // Button styles 1, 2 and 18: the hook that a screen attaches (the goods
    // picker for 18) gets the record-set row and the column.
    using PickerHook = std::function<void(ConfiguredGrid *grid, int sourceRow, const GridColumn &column)>;
    void setPickerHook(PickerHook hook) { m_picker = std::move(hook); }
    void pressEditButton(int sourceRow, int column);

    // The text colour of a record-set row (invalid: the striped default),
    // for rows a screen marks (overdue warnings).
    using RowColour = std::function<QColor(int sourceRow)>;
    void setRowTextColour(RowColour colour) { m_rowColour = std::move(colour); }
    QColor rowTextColour(int sourceRow) const { return m_rowColour ? m_rowColour(sourceRow) : QColor(); }

signals:
    void editButtonClicked(int sourceRow, const QString &field);

private:
    void rebuildColumns();
    void followCurrentRow();
    void widenForFilters();
    void widenForFooter();
    void refreshHeaderMode();
    void footerRowsInserted(int first, int last);
    void addToSums(int first, int last);
    GridTableView *m_view;
    RecordSetModel *m_model;
    GridProxyModel *m_proxy;
    GridDelegate *m_delegate;
    GridFooter *m_footer;
    GridFilterBar *m_filterBar;
    QList<GridColumn> m_columns;
    TDicGrid m_def;
    bool m_footerOn = false;
    int m_footerLabel = -1;
    QString m_footerText;
    int m_countColumn = -1;
    QList<int> m_sumCols;
    QVector<double> m_sums;
    bool m_filtersOn = false;
    bool m_titleSortAll = false;
    int m_packet = 60;
    bool m_packetSet = false;
    PickerHook m_picker;
    struct PickList {
        QStringList items;
        int rows = 10;
    };
    QHash<QString, PickList> m_pickLists;   // by lower-cased field
    QList<QAction *> m_contextActions;
    RowColour m_rowColour;
    QWidget *m_searchBar = nullptr;
    QLineEdit *m_search = nullptr;
    QMetaObject::Connection m_rsLink;
};
