#pragma once
// A grid definition as data: the options of one DicGrid row (TDicGrid) and
// its columns (one GridColumn per DicGrids row), read by GridID. Screens lay
// out their grids from these through ApplyGridStyle; the style editor edits
// the same rows.

#include <QColor>
#include <QList>
#include <QString>

class RecordSet;

// The options of one grid (one DicGrid row) held while a screen builds it,
// plus the caller's "show hidden columns" flag (on only in the style editor).
struct TDicGrid {
    int GridID = -1;
    QString ShowText, FormName, GridName, TableName;
    int ShowFlag = 0;
    int FlatFlag = 0;
    int Editing = 0;
    int RowSelect = 0;
    int MultiTitle = 0;
    int AutoFitColWidths = 0;
    int EhAutoSortMarking = 0;
    int EhMultiSortMarking = 0;
    int EhShowRecNo = 0;
    int EhSortLocal = 0;
    int EhDrawMemoText = 0;
    int EhRowHighlight = 0;
    int EhDialogFind = 0;
    int EhSumList = -1;
    QString EhFootText;
    QString EhSumListCol;
    int EhColumnMove = 0;
    int FrozenCols = 0;
    int STFilter = 0;
    int EhFixed3D = 0;
    int OneStyle = 0;
    int PacketRec = 0;
    QString Formula;

    bool showHiddenColumns = false;
    bool loaded = false;   // a DicGrid row was read
};

// One column of a configured grid, as a DicGrids row describes it.
struct GridColumn {
    QString field;
    QString caption;
    int width = 80;
    bool visible = true;
    bool sum = false;
    int dotSize = 0;            // decimals of the display format; 0 keeps the field's own
    bool titleButton = false;
    int buttonStyle = 0;        // 0 none, 1 ellipsis, 2 drop-down, 18 drop-down picker form
    QString ddPassFieldNames;
    QString ddAssignBackFieldNames;
    bool readOnly = false;
    QColor color;               // invalid: the striped default
};

namespace GridDefinitions {
// Reads the DicGrid row of `gridId` into `def` (keeping its showHiddenColumns
// flag); false, with `def` untouched, for a negative id or no row.
bool readOptions(int gridId, TDicGrid &def);
// The DicGrids rows of `gridId` in ShowID order; hidden ones only when asked.
// A title-button column is 10 pixels wider than stored.
QList<GridColumn> readColumns(int gridId, bool withHidden);
// Rows per packet of the grid; 60 when 0 or empty.
int packetRec(int gridId);
void setPacketRec(int gridId, int rows);
QString formula(int gridId);
// The caption of `field` in the system default layout ("" when none).
QString caption(int gridId, const QString &field);

// The style editor's writes. Layouts and column rows are the shared rows
// every operator sees.

// Layouts offered in the style editor: ShowFlag = 1, or all of them; rows
// whose GridID, ShowText, FormName, GridName or TableName contain `filter`.
void openLayouts(RecordSet *rs, bool all, const QString &filter = QString());
// The DicGrids rows of one layout as editable rows, in ShowID order.
void openColumns(RecordSet *rs, int gridId);
// Writes the pending column rows; returns the number of rows that failed.
int applyColumns(RecordSet *rs);
// Renumbers the column rows of a layout 1, 2, 3 ... in their ShowID order
// (ties in the order they were added), in one transaction.
void renumberColumns(int gridId);
// Writes the editable options and the formula of `def` into its DicGrid row;
// false when the row is gone.
bool writeOptions(const TDicGrid &def);
// Gives every listed layout the footer colour `colour`, in one transaction.
void setFooterColour(const QList<int> &gridIds, const QString &colour);

// One column row as the visibility and sum dialogs list it.
struct ColumnEntry {
    int gridsId = 0;
    int showId = 0;
    QString fieldName;
    QString caption;
};
enum class ColumnFlag { Show, SumField };
// The column rows of a layout whose flag is on (or off), in ShowID order.
QList<ColumnEntry> columnsByFlag(int gridId, ColumnFlag flag, bool on);
void setColumnFlag(int gridsId, ColumnFlag flag, bool on);
void setAllColumnsFlag(int gridId, ColumnFlag flag, bool on);
// Exchanges the ShowID of two column rows, in one transaction.
void swapShowIds(int gridsIdA, int gridsIdB);
}

// The visual styles offered by the style chooser (DicStyle): StyleName, StyleCaption.
struct StyleEntry {
    QString name;
    QString caption;
};
QList<StyleEntry> VisualStyles();
