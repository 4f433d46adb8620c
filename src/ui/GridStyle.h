#pragma once
// Building grids from their definitions (DicGrid / DicGrids) and the small
// helpers around them: packet sizes, formulas, captions for edit forms,
// display formats and the common striped colouring.

#include "core/GridDefinition.h"
#include <QColor>
#include <QString>

class ConfiguredGrid;
class QPainter;
class QRect;

// Builds `grid` for GridID `gridId`: common colouring (every id, also -1),
// then columns in ShowID order (hidden ones only with def.showHiddenColumns)
// and the options and footer of the DicGrid row, which is read into `def`.
void ApplyGridStyle(TDicGrid &def, ConfiguredGrid *grid, int gridId);
// Reads the DicGrid row into `def` (nothing for a negative id or no row).
void LoadDicGrid(TDicGrid &def, int gridId);
// Rows per packet of the grid; 60 when 0 or empty.
int GetPacketRec(int gridId);
void SetPacketRec(int gridId, int rows);
QString GetGridFormula(int gridId);
// The caption of `field` in the system default layout ("" when none).
QString GetGridCaption(int gridId, const QString &field);
// "0." and n zeros for n >= 1, else "".
QString DecimalFormat(int n);
// Colours of a cell of record number `recordNumber` (1-based): the delivered
// stripes, or under a dark colour scheme the scheme's own field colours.
void StripedRowColors(int recordNumber, bool selected, QColor *background, QColor *text);
// Fills `rect` with the cell background and sets the pen to the text colour.
void PaintStripedRow(QPainter *painter, const QRect &rect, int recordNumber, bool selected);
// Background of every styled grid.
QColor GridBackground();
// True while the program's colour scheme has dark fields: grid cells then
// follow the scheme instead of the delivered light colours.
bool GridFollowsDarkScheme();
// A cell colour (a configured column colour, the current-row highlight) as
// shown: itself, or under a dark scheme a tint of the scheme's field colour.
QColor GridCellTint(const QColor &colour);
// The lines between cells.
QColor GridLineColour();
