#pragma once
// Printing a grid as a table: the title line, the column titles repeated on
// every page, the rows as shown and the footer sums, with page numbers.

#include <QPageLayout>
#include <QString>

class ConfiguredGrid;
class QPagedPaintDevice;
class QPainter;

// Opens the print preview (print, page setup, export to PDF).
void PrintGrid(ConfiguredGrid *grid, const QString &title);
// Paints every page on `device` (a printer or a PDF writer); returns the page count.
int PaintGridPages(ConfiguredGrid *grid, const QString &title, QPagedPaintDevice *device);
// Landscape for grids wider than a portrait page.
QPageLayout::Orientation GridPrintOrientation(ConfiguredGrid *grid);
// Writes the same pages to a PDF file.
bool ExportGridPdf(ConfiguredGrid *grid, const QString &title, const QString &fileName);
