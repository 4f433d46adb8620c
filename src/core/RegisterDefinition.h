#pragma once
// A register as data. Every office and finance register (income and expense,
// bill write-off, invoice sign-off, cheques, shipments, samples, leave,
// travel, vehicle use, contact letters, purchase requisitions, work cards,
// labels) is one RegisterDef: its tables and columns, numbering, grids,
// print menus, rights, required fields, copy fields, audit and closing,
// edit fields, side-bar dictionaries and search. The register gateway
// (RegisterStore) reads and writes by it, the register engine (src/registers)
// builds an edit screen and a search screen from it, and the report datasets
// of `vantorctl report` come from it too. What a register does beyond the
// data (a drop-down of its own, a computed field) is a small hook in
// src/registers.
//
// Adding a register is writing one definition function (see
// FinanceRegisters.cpp for four of them) and listing it in
// RegisterDefs::all(); then registering its screens with its hooks in
// RegisterRegisterScreens(). Every table and column name here is checked as
// a plain identifier before it reaches SQL; every value is bound.
//
// The pieces, in the order a definition fills them:
//
//   names       caption ("收支登记"), editClass / editTab ("TfrmPayAndRec",
//               "TsPayAndRec"), searchClass / searchCaption / searchTab
//               ("TfrmSeachPayAndRec", "查询收支", "TsSeachPayAndRec");
//               no searchClass: no search screen (work cards, labels)
//   table       table, idColumn (identity, orders search results and keys
//               every write), codeColumn, makerColumn, dateColumn; a list
//               kept for printing (work cards, labels) has no maker or date
//               column, and its code column is its first field, which
//               Delete tests for an empty screen
//   lines       lines.table / idColumn / codeColumn; empty table: a single-
//               table register (no 增行/删行, no line grid)
//   numbering   ByBillId (billId, NextBillNoByID) or ByTable (NextBillNo on
//               `table`) or None; keepFreeNumber: a new document keeps the
//               number shown at New unless it was taken meanwhile (cheques)
//   audit       auditorColumn / auditDateColumn (empty: no audit toggle),
//               captions and messages (bill write-off calls it 核销/反销)
//   closing     closeDateColumn (+ closeManColumn); closeNeedsAudit with its
//               message (a write-off must be written off before it closes)
//   locks       editLockColumns: a non-empty one refuses 编辑 with
//               editLockMessage; deleteLockColumns likewise for 删除
//   list        listOwnOnly (the operator's own documents) and the order of
//               the edit screen's list
//   grids       gridList, gridLines (edit), gridSearch, gridSearchLines
//   printing    printEdit / printSearch (PrintIDs, -1 none) and the dataset
//               names the templates see (printCurrentOnly, searchPrintsAsEdit);
//               export file names
//   rights      one Rights row of the register table
//   saving      required (columns, a minimum for numbers) and
//               requiredMessage; newDefaults (business date, a text, now)
//   copy        copyMode and copyColumns (the copy buffer)
//   fields      the edit page(s): one RegisterField per field, in order;
//               pairsPerRow caption/field pairs per row; captionsFromGrid:
//               the list grid's caption of each column + "：" instead
//   tool bar    findWithoutSearch ("查找 &F" without a search screen, doing
//               nothing); rights.importList: "导入 &I" opens the import of
//               the list grid's table ("TfrmImport|<gridList>")
//   side bar    sideBar: the "基础资料" items (dictionary type, right, caption)
//   search      searchBase, criteria (in the order their conditions are
//               appended), radios, datePairs, scope, searchOrder*, and what
//               the search screen offers (dropping rows, double-click,
//               the current result's lines)

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct RegisterField {
    enum Kind {
        Text,         // a line edit
        Choice,       // drop-down of the DicOther list `source`, refilled on entering; typing allowed
        Distinct,     // drop-down of the values already stored in the column
        ClientNames,  // drop-down completing client and supplier names as typed
        Picker,       // a line edit with a button that drops down the registry picker `source`;
                      // its hand-back values go to the columns of `pickBack`
        Number,       // a line edit taking numbers; `decimals` fixed, or -1 for "0.##"
        Date,         // a date that may be empty
        DateTime,     // a date and time that may be empty; `nowButton` sets it to now
        Memo,         // several lines
        Check,        // a check box captioned `caption`
        Radio,        // one radio button per `choices` entry (caption, stored value)
    };
    QString column;
    QString caption;            // as shown: "登记类别⊕", "制单日期："
    Kind kind = Text;
    QString source;             // Choice: DicOther type; Picker: picker kind
    QList<QPair<QString, QString>> pickBack;   // Picker: hand-back name -> column
    QList<QPair<QString, QString>> choices;    // Radio: caption -> stored value
    int decimals = -1;          // Number
    int span = 1;               // caption/field pairs the field takes
    QString page;               // edit page; empty: the first page "基本信息"
    bool readOnly = false;      // never editable (code, date, maker, audit and close stamps)
    bool nowButton = false;     // DateTime
    bool newRow = false;        // starts a new row of the page before it
};

// One item of the side bar "基础资料": opens the choice list `otherType`
// under `right` in a window captioned `windowCaption`.
struct RegisterSideItem {
    QString name;               // objectName of the command
    QString caption;
    QString right;
    QString otherType;
    QString windowCaption;
    bool separatorBefore = false;
};

struct RegisterCriterion {
    enum Match {
        Contains,               // column like '%value%' (the value matched literally)
        Like,                   // column like 'value' (literally: the value itself)
        NumberEquals,           // column = value (a number)
        NumberTextContains,     // the column's text like '%value%'
    };
    enum Widget {
        TextField,
        ChoiceField,            // DicOther list `source`
        OperatorField,          // the operators' names
        CounterpartField,       // a text with the counterpart picker button
        NumberField,
    };
    QString name;               // objectName of the field
    QString caption;
    QString column;
    Match match = Contains;
    Widget widget = TextField;
    QString source;
    bool enterRuns = false;     // Enter in the field runs the search
};

// A radio group of the search: each choice adds its condition (or none).
struct RegisterRadio {
    struct Choice {
        enum Op { Nothing, Equals, IsNull, IsNotNull };
        QString caption;
        Op op = Nothing;
        QString value;          // Equals
    };
    QString name;               // objectName of the group
    QString column;
    QList<Choice> choices;
    int defaultChoice = 0;
};

// A from/to pair of date fields searching one date column; both ends are
// included, from = to finds that day, an empty field means no bound.
struct RegisterDatePair {
    QString column;
    QString fromCaption;        // "日期始于："
    QString toCaption;          // "日期止于："
    bool startFilled = true;    // from today − 30 days to today; else both empty
};

struct RegisterDef {
    enum class Numbering { None, ByBillId, ByTable };
    enum class CopyMode {
        None,                   // no 复制 command
        RightOnly,              // the command only asks its right
        RightAndFlag,           // ... and marks the next save as new (nothing copied)
        Buffer,                 // New, then the copy columns of the current document
        Inert,                  // the command stands on the tool bar and does nothing
    };
    enum class SearchBase {
        Plain,                  // the header table alone
        Operators,              // the header table; the department scope asks the makers' departments
        Lines,                  // the header left-joined with its lines: one result row per line
    };
    enum class Scope {
        None,                   // every document
        OwnDepartmentColumn,    // without `scopeAll`: the department column equals the operator's department
        OwnOrAll,               // without `scopeAll`: the operator's own documents
        OwnDepartmentOrAll,     // without `scopeAll`: with `scopeDepartment` the department's, else the own documents
    };
    enum class DefaultValue { BusinessDate, Now, Text };
    struct Default {
        QString column;
        DefaultValue value = DefaultValue::Text;
        QString text;
    };
    struct Requirement {
        QString column;
        double minimum = 0;     // numbers: at least this (0: only "not empty")
    };
    struct Lines {
        QString table;          // empty: no lines
        QString idColumn;
        QString codeColumn;
    };
    struct Rights {
        QString module, create, edit, copy, remove, audit, unaudit, close, reopen, exportList, print;
        QString importList;     // not empty: "导入 &I" under this right
        QString searchView, searchExport, searchPrint;
        QString scopeDepartment, scopeAll;
    };

    // Names.
    QString caption;            // edit tab caption "收支登记"
    QString windowCaption;      // screen caption when it differs ("票据管理")
    QString editClass, editTab;
    QString searchClass, searchCaption, searchTab;

    // Tables.
    QString table, idColumn, codeColumn, makerColumn, dateColumn;
    Lines lines;

    // Numbering.
    Numbering numbering = Numbering::None;
    int billId = 0;
    bool keepFreeNumber = false;

    // Audit.
    QString auditorColumn, auditDateColumn;
    QString auditCaption = QStringLiteral("审核 &A");
    QString unauditCaption = QStringLiteral("反审 &A");
    QString closedAuditMessage = QStringLiteral("已经结案的单据不允许审核或反审核的操作！");

    // Closing.
    QString closeDateColumn, closeManColumn;
    QString closeNeedsAuditMessage;     // not empty: closing asks for the audit mark first

    // Locks.
    QStringList editLockColumns;        // empty: the auditor column
    QString editLockMessage = QStringLiteral("单据已经被审核，不能进行编辑！");
    QStringList deleteLockColumns;
    QString deleteLockMessage;

    // The edit screen's list.
    bool listOwnOnly = true;
    QString listOrderColumn;            // empty: the date column
    bool listDescending = true;

    // Grids, print menus, datasets, export names.
    int gridList = -1, gridLines = -1, gridSearch = -1, gridSearchLines = -1;
    int printEdit = -1, printSearch = -1;
    QString editListDataset, editLinesDataset, searchDataset, searchLinesDataset;
    // The edit screen prints the current document only (a cheque goes to
    // the printer alone, not with the whole list).
    bool printCurrentOnly = false;
    // The search hands its results over under the edit screen's dataset
    // name too, so that one template serves both screens.
    bool searchPrintsAsEdit = false;
    QString exportEdit, exportSearch;

    Rights rights;

    // Saving.
    QList<Requirement> required;
    QString requiredMessage;
    QList<Default> newDefaults;

    // Copy.
    CopyMode copyMode = CopyMode::None;
    QStringList copyColumns;

    // Edit fields and side bar.
    QList<RegisterField> fields;
    int pairsPerRow = 4;
    bool captionsFromGrid = false;
    QList<RegisterSideItem> sideBar;
    bool findWithoutSearch = false;

    // Search.
    SearchBase searchBase = SearchBase::Operators;
    QList<RegisterCriterion> criteria;
    QList<RegisterRadio> radios;
    QList<RegisterDatePair> datePairs;
    Scope scope = Scope::None;
    QString scopeDepartmentColumn;      // OwnDepartmentColumn
    QString searchOrderColumn;          // empty: the identity column
    bool searchDescending = false;
    bool searchDropsRows = false;       // 删行 and the row navigation on the search screen
    bool searchOpensOnDoubleClick = true;
    bool searchShowsLines = false;      // the current result's lines in a second grid

    bool hasLines() const { return !lines.table.isEmpty(); }
    bool hasAudit() const { return !auditorColumn.isEmpty(); }
    bool hasClosing() const { return !closeDateColumn.isEmpty(); }
    bool hasSearch() const { return !searchClass.isEmpty(); }
    bool isNumbered() const { return numbering != Numbering::None; }
    QString listOrder() const { return listOrderColumn.isEmpty() ? dateColumn : listOrderColumn; }
    QString searchOrder() const { return searchOrderColumn.isEmpty() ? idColumn : searchOrderColumn; }
    QStringList editLocks() const { return editLockColumns.isEmpty() && hasAudit() ? QStringList{auditorColumn} : editLockColumns; }
    const RegisterField *field(const QString &column) const;
    // Columns the user edits (every field that is not read-only); a save of
    // an existing document writes these and nothing else.
    QStringList editableColumns() const;
    // Plain identifiers only; throws DbError naming the first that is not.
    void check() const;
};

namespace RegisterDefs {
// Every register defined, in the order of the register table.
const QList<RegisterDef> &all();
// By header table ("TPayAndRec"), edit or search class, or PrintID of
// either screen; nullptr when there is none.
const RegisterDef *byTable(const QString &table);
const RegisterDef *byClass(const QString &className);
const RegisterDef *byPrintId(int printId);

// The finance registers.
RegisterDef payAndRec();
RegisterDef writeOffsBill();
RegisterDef signInvoice();
RegisterDef cheque();

// The staff registers.
RegisterDef leave();
RegisterDef travel();
RegisterDef privateCar();
RegisterDef contactLetter();

// Shipments and samples.
RegisterDef send();
RegisterDef sample();
// The parts of a shipment's sender (SendJj...) and recipient (SendSj...),
// in the order "交换 &O" swaps them and the copy buffer keeps them.
const QStringList &sendPartyFields();

// Purchase requisitions.
RegisterDef stockList();

// Work cards and labels.
RegisterDef workCard();
RegisterDef label();
}
