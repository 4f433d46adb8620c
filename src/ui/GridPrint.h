#pragma once
// Printing a grid as a table: the title line, the column titles repeated on
// every page, the rows as shown and the footer sums, with page numbers. The
// pages show in the same preview window as reports.

#include <QString>
#include <memory>

class ConfiguredGrid;
class PreviewPages;

// The grid's pages as they stand now (rows as shown, footer sums); A4, turned
// landscape when the grid is wider than a portrait page.
std::shared_ptr<PreviewPages> GridPreviewPages(ConfiguredGrid *grid, const QString &title);
// Opens the preview (print, export to PDF and pictures).
void PrintGrid(ConfiguredGrid *grid, const QString &title);
// Writes the same pages to a PDF file.
bool ExportGridPdf(ConfiguredGrid *grid, const QString &title, const QString &fileName);
