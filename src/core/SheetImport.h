#pragma once
// Importing a sheet into the table behind a grid layout: DicGrid.TableName
// is the target, the layout's DicGrids rows are the fields offered, and the
// heading chosen for each is kept in DicGrids.XLSField. An import is one
// transaction: every row lands or none. Each cell is converted to its
// column's kind (text, number, date, yes/no); a cell that does not fit stops
// the import naming its sheet, row and column. Codes already stored are found
// before anything is written, so that the caller can offer to skip them.

#include "DbError.h"
#include "SchemaColumns.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Sheet;

namespace SheetImport {

// One program field of a layout.
struct Field {
    int gridsId = 0;
    QString fieldName;   // the target column
    QString caption;     // 程序字段
    QString xlsField;    // Excel字段: the heading chosen for it; empty: not imported
};

// What the program offers to import: the grid layouts of its import commands
// (main menu, work-card and label registers) and the right each command asks
// ("" when it asks none). No other layout is ever imported into: operators,
// numbering or the layouts themselves are not data a sheet may add to.
struct Offer {
    int gridId = 0;
    QString command;   // the command that imports into it
    QString right;
};
const QList<Offer> &offers();
// The offer of layout `gridId`, or nullptr when the program offers none.
const Offer *offerFor(int gridId);
// Throws DbError naming the layouts offered when `gridId` is none of them.
void requireOffered(int gridId);

// The checked target table of layout `gridId`; throws DbError when the layout
// is not offered for import or has no table.
QString targetTable(int gridId);
// The layout's rows in ShowID order, hidden ones too. The table's own key is
// left out: the database numbers new rows itself.
QList<Field> fields(int gridId);
// Writes every row's XLSField back, in one transaction.
void storeMapping(const QList<Field> &fields);
// Fields without a stored heading take the heading equal to their caption
// (what the command line offers a sheet whose headings are the captions).
QList<Field> withCaptionHeadings(QList<Field> fields);

struct Plan {
    QString table;
    QString sheetName;
    struct Column {
        QString field;
        QString caption;
        SchemaColumns::Kind kind = SchemaColumns::Kind::Text;
        // 0-based sheet columns whose heading is the chosen one; with several,
        // the first of them that is not empty gives the value.
        QList<int> sheetColumns;
        // The most characters the column holds (0: as many as a cell).
        int maxLength = 0;
    };
    QList<Column> columns;
    // Fields whose chosen heading the sheet does not have: "商品规格（规格）".
    QStringList missing;
    // Data rows whose code is already stored: the sheet row (1-based, the
    // heading is row 1) and the code as shown.
    struct Existing {
        int row = 0;
        QString code;
    };
    // The first ExistingListed of them, and how many there are.
    static constexpr int ExistingListed = 100;
    QList<Existing> existing;
    int existingCount = 0;
    int dataRows = 0;   // rows below the heading
};

// The import of `sheet` with `fields` into the table of layout `gridId`: the
// map from this sheet's headings, the chosen headings it lacks, the codes it
// holds that are already stored. Throws DbError when it cannot work: a
// field that is no column of the table, no field whose heading the sheet
// has, a code cell left empty or a code given twice in the sheet, a client
// or supplier name given twice or stored under another code.
Plan prepare(int gridId, const QList<Field> &fields, const Sheet &sheet);

// Told how many rows are written of how many; answers false to stop.
using Progress = std::function<bool(int done, int total)>;

// The import was stopped on request; nothing was written.
class Cancelled : public DbError {
public:
    Cancelled();
};

struct Result {
    int imported = 0;
    int skipped = 0;   // rows whose code was already stored
};

// Appends one row per data row of the sheet, in one transaction. Stored
// codes are looked up again inside it: with `skipExisting` their rows are
// left out, otherwise the import is refused naming them. Throws DbError
// (nothing written) for a cell that does not fit its column or any database
// error, Cancelled when `progress` answers false.
Result run(const Plan &plan, const Sheet &sheet, bool skipExisting, const Progress &progress = {});

// The value a cell's text gives a column of `kind`: a number, a date, a
// yes/no or the text; a null value for an empty cell of a number or date.
// False (with `why` saying what was expected) when the text does not fit.
// A text longer than `maxLength` characters (when it is above 0), or than a
// worksheet cell holds, does not fit.
bool convert(const QString &text, SchemaColumns::Kind kind, QVariant *value, QString *why, int maxLength = 0);
}
