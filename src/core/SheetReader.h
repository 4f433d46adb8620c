#pragma once
// Reading spreadsheets for the import: Excel workbooks (.xlsx, and .xls
// through libfreexl) and comma-separated text (.csv, UTF-8 or GB18030), all
// behind one interface. Numbers come as the text Excel shows for them in
// general format, cells formatted as dates as "yyyy-MM-dd" (with " HH:mm:ss"
// when they carry a time). Failures throw DbError with the system's words,
// naming the file.
//
// Memory is bounded whatever the file holds: a sheet is read a row at a
// time, a row keeps only its non-empty cells of the columns asked for, and a
// whole sheet is held only while it is small; a larger one is read again from
// the file when its rows are wanted.

#include "DbError.h"

#include <QBitArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

// One row of a sheet: its non-empty cells, by 0-based column, in column order.
class SheetRow {
public:
    // "" for a column without text (or not asked for).
    QString cell(int column) const;
    const QList<std::pair<int, QString>> &cells() const { return m_cells; }
    // The last column with visible text in the row as the file has it (kept
    // or not), -1 when the row has none.
    int lastText() const { return m_lastText; }

    // For the readers: start a row, note one cell of it.
    void clear()
    {
        m_cells.clear();
        m_lastText = -1;
    }
    void add(int column, const QString &text, bool keep);

private:
    QList<std::pair<int, QString>> m_cells;
    int m_lastText = -1;
};

// The columns a read keeps (0-based); the heading row always comes whole.
class SheetColumns {
public:
    static SheetColumns all();
    static SheetColumns only(const QList<int> &columns);
    bool keeps(int column) const { return m_all || (column >= 0 && column < m_bits.size() && m_bits.testBit(column)); }

private:
    bool m_all = false;
    QBitArray m_bits;
};

class SheetReader;

// The used part of one sheet: rows up to the last one with any text, columns
// up to the last with any text in some row.
class Sheet {
public:
    QString name;

    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columns; }
    // 0-based row and column; "" outside the used part. Every row of a held
    // sheet, only the heading row of one that is read again when needed.
    QString cell(int row, int column) const;
    // Row 0 up to the last used column.
    QStringList headings() const;
    // The rows as lists of texts, up to each row's last text (held sheets).
    QList<QStringList> table() const;
    // True when every row is in memory.
    bool isHeld() const { return !m_reader; }

    // Hands `sink` every row below the heading (1-based data rows in order,
    // empty ones too) with the cells of `columns`; `sink` answers false to stop.
    using RowSink = std::function<bool(int row, const SheetRow &cells)>;
    void forEachRow(const SheetColumns &columns, const RowSink &sink) const;

    // Memory a held sheet may take before it is left in its file (2 bytes a
    // character, 64 a cell, 48 a row): 128 MB unless set otherwise (tests set
    // less to read small sheets again from their files).
    static qint64 heldBytes();
    static void setHeldBytes(qint64 bytes);

private:
    friend class SheetReader;
    QList<SheetRow> m_rows;   // all rows when held; only the heading row otherwise
    int m_rowCount = 0;
    int m_columns = 0;
    std::shared_ptr<SheetReader> m_reader;
    int m_index = 0;
};

class SheetReader : public std::enable_shared_from_this<SheetReader> {
public:
    virtual ~SheetReader() = default;

    // Opens a workbook by its file name's extension (.xlsx, .xls, .csv; any
    // other is refused). Throws DbError when the file cannot be read.
    static std::shared_ptr<SheetReader> open(const QString &fileName);
    // Extensions open() takes, for file dialogs ("*.xls *.xlsx *.csv").
    static QStringList patterns();

    QString fileName() const { return m_fileName; }
    virtual QStringList sheetNames() const = 0;
    // Sheet `index` (0-based): held in memory when it is small, else its
    // heading and size, its rows read again from the file when wanted.
    Sheet read(int index);

    // Reads sheet `index` a row at a time: `sink` gets the 0-based index of
    // every row that has any text, in order, with the cells of `columns` (the
    // heading row whole); it answers false to stop the reading.
    using RowSink = std::function<bool(int row, const SheetRow &cells)>;
    virtual void scan(int index, const SheetColumns &columns, const RowSink &sink) = 0;

    // Excel's own limits: a sheet has at most this many rows and columns, a
    // cell at most this many characters. Readers keep one character more of
    // a longer cell, so that the import refuses it as too long.
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;
    static constexpr int MaxCellText = 32767;
    // A heading is a caption: the heading row keeps this much of each cell.
    static constexpr int MaxHeadingText = 255;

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
