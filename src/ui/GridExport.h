#pragma once
// Exporting a grid as the user sees it: visible columns in display order,
// their titles, the display formats, the footer row when the grid has one.

#include <QList>
#include <QString>
#include <QStringList>

class ConfiguredGrid;

enum class GridExportFormat { Xlsx = 0, Csv = 1, Html = 2, Rtf = 3, Text = 4 };

// Asks for a file (FileDialogs), writes all rows (fetching the rest of the
// record set) or the selected ones, then clears the selection. "请先查询资料！"
// when nothing was queried. True when a file was written.
bool ExportGrid(ConfiguredGrid *grid, const QString &defaultName, bool allRows);

// The save dialog's filters, in the order of GridExportFormat.
QStringList GridExportFilters();
QString GridExportExtension(GridExportFormat format);
// Appends "." + extension unless the name already ends with it (ignoring case).
QString GridExportFileName(const QString &fileName, GridExportFormat format);
// Writes the given record-set rows; false with a reason on failure or when
// the progress dialog was cancelled (the partial file is removed).
bool WriteGridExport(ConfiguredGrid *grid, const QString &fileName, GridExportFormat format, const QList<int> &sourceRows,
                     QString *error, bool showProgress = true);
