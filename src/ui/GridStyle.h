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
// Colours of a cell of record number `recordNumber` (1-based).
void StripedRowColors(int recordNumber, bool selected, QColor *background, QColor *text);
// Fills `rect` with the cell background and sets the pen to the text colour.
void PaintStripedRow(QPainter *painter, const QRect &rect, int recordNumber, bool selected);
// Background of every styled grid.
QColor GridBackground();
