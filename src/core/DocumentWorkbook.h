#pragma once
// A quotation or contract as an Excel workbook, for the customer who wants
// to work on the figures: the letterhead of the company profile, the header
// fields, the line items with their components indented under them, numbers
// as numbers in the decimals of the kind's line grid, the totals as
// formulas Excel recomputes (with their values stored for readers that do
// not compute), and the total in Chinese capitals. Written from the
// database, so the editors, the e-mail and `vantorctl export-document` give
// the same file. Cost and profit columns stay out: the file goes to the
// counterpart.

#include <QSqlDatabase>
#include <QString>

namespace DocumentWorkbook {
// Writes document `code` to `fileName` (an .xlsx), whole or not at all: it
// is written beside its name and takes it only when complete. Throws DbError
// with the system's words when the document is missing or the file cannot
// be written.
void write(const QSqlDatabase &db, const QString &code, const QString &fileName);
void write(const QString &code, const QString &fileName);
// "报价单 BJ-20240618-00001.xlsx": what a save dialog offers and an e-mail attaches.
QString fileNameFor(const QString &flag, const QString &code);

// The captions the sheet writes, so that readers (and tests) find their way.
QString tableHeading();            // "序号": first cell of the line table's heading row
QString totalCaption();            // "合计"
QString capitalsCaption();         // "金额大写："
}
