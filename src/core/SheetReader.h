#pragma once
// Reading spreadsheets for the import: Excel workbooks (.xlsx, and .xls
// through libfreexl) and comma-separated text (.csv, UTF-8 or GB18030), all
// behind one interface. A sheet is read whole as the texts of its cells;
// numbers come as the text Excel shows for them in general format, cells
// formatted as dates as "yyyy-MM-dd" (with " HH:mm:ss" when they carry a time).
// Failures throw DbError with the system's words, naming the file.

#include "DbError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// The used part of one sheet: rows up to the last one with any text, each row
// as many cells as it has up to its last text (fewer than columnCount() is
// fine: missing cells are empty).
class Sheet {
public:
    QString name;
    QList<QStringList> rows;

    int rowCount() const { return rows.size(); }
    int columnCount() const { return m_columns; }
    // 0-based row and column; "" outside the used part.
    QString cell(int row, int column) const;
    // Row 0 up to the last used column.
    QStringList headings() const;

    // Drops trailing empty cells and rows and works out the used columns
    // (readers call it when they are done).
    void trim();

private:
    int m_columns = 0;
};

class SheetReader {
public:
    virtual ~SheetReader() = default;

    // Opens a workbook by its file name's extension (.xlsx, .xls, .csv; any
    // other is refused). Throws DbError when the file cannot be read.
    static std::unique_ptr<SheetReader> open(const QString &fileName);
    // Extensions open() takes, for file dialogs ("*.xls *.xlsx *.csv").
    static QStringList patterns();

    QString fileName() const { return m_fileName; }
    virtual QStringList sheetNames() const = 0;
    // Reads sheet `index` (0-based) whole.
    virtual Sheet read(int index) = 0;

protected:
    QString m_fileName;
};

// Texts of numbers and dates as the readers give them (shared by the formats).
namespace SheetText {
// A number as Excel shows it in general format: up to 15 significant digits,
// no exponent for ordinary sizes, no trailing zeros ("0.3", "6901234567890").
QString number(double value);
// A date serial number of the 1900 date system as "yyyy-MM-dd", with
// " HH:mm:ss" when it has a time part.
QString dateSerial(double serial);
}
