#pragma once
// The document gateway: quotations and contracts (TQuo) with their line
// items and components (TQuos), and what hangs off them (charge sheets,
// payment records, warnings). Both editors, the report datasets
// (ReportData), `vantorctl report` and the demo data go through here.
//
// Every write runs in one transaction: a document's header, its lines and
// the configured line formula land together or not at all; a new document
// takes its number inside that transaction (NumberedSave) and is renumbered
// when another writer stored the same number first. The configured formulas
// (DicGrid.Formula, the roll-up expression) are administrators' SQL and run
// as written, inside the transaction; every value is bound.

#include "Database.h"
#include "DocumentKind.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

class RecordSet;

// One line (line item or component) as a save writes it.
struct DocumentLine {
    QVariant id;              // QuosItemID of a stored line; null for a new one
    QVariantList values;      // in the order of Documents::lineColumns()
    // A stored line whose values are as read: only a new position is written.
    bool changed = true;
    int storedPosition = 0;   // QuosShowID as read
};

struct DocumentSave {
    const DocumentKind *kind = nullptr;
    bool isNew = false;
    QString code;             // an existing document's QuoACode (a new one gets its number here)
    int version = -1;         // QuoRowVersion as read (Documents::versionOf); the save is refused when it moved on
    QDate date;               // the document date, for the number of a new document
    QVariantMap header;       // TQuo columns by name (any letter case)
    QList<DocumentLine> lines;        // line items in display order
    QList<QVariant> deletedLines;     // QuosItemID of line items removed since the last save
    QString lineFormula;      // assignment list run over the line items after writing them
};

struct DocumentSaved {
    QString code;             // the number stored
    int attempts = 1;         // more than 1: the number shown was taken meanwhile
    QList<QVariant> lineIds;  // QuosItemID of the line items, in position order
    int version = 0;          // QuoRowVersion stored
};

// A whole document as the report datasets show it.
struct DocumentData {
    QVariantMap header;                 // TQuo joined with its counterpart
    QList<QVariantMap> lineItems;       // with their goods (and category for quotations)
    QList<QVariantMap> components;      // of every line item, with their goods
    QList<QVariantMap> charges;         // TPlusCharge rows with their names (quotations; ChargeSheets::reportRows)
    QList<QVariantMap> payments;        // TPactPAndRs rows (contracts)
    QList<QVariantMap> warnings;        // TPactWarning rows (contracts)
    bool found() const { return !header.isEmpty(); }
};

namespace Documents {
// TQuo columns a header save writes, in statement order (QuoFlag first).
const QStringList &headerColumns();
// TQuos columns a line save writes after QuosACode, ItemID and QuosShowID.
const QStringList &lineColumns();

// Numbers of the kind's documents in the editor's order (newest first);
// only those made by `onlyMaker` unless it is empty. A kind with a list
// limit gives its newest documents, with every document that shares the
// date of the last one.
QStringList listCodes(const DocumentKind &kind, const QString &onlyMaker = QString());
// The header of `code` joined with its counterpart; no row for an unknown
// code (the record set is open, so a new header can be inserted).
void openHeader(RecordSet *rs, const DocumentKind &kind, const QString &code);
bool exists(const QString &code);
// The stored header (TQuo only); empty when there is none.
QVariantMap readHeader(const QString &code);

// Line items of `code` in position order, every row read.
void openLineItems(RecordSet *rs, const DocumentKind &kind, const QString &code);
// Components of line item `itemId`, every row read (none for a null id).
void openComponents(RecordSet *rs, const QString &code, const QVariant &itemId);
// The whole document; not found() when there is no such document of the kind.
DocumentData load(const QSqlDatabase &db, const DocumentKind &kind, const QString &code);
DocumentData load(const DocumentKind &kind, const QString &code);

// The TQuo values of the record set's current row, and its lines in row
// order (TQuos values in the order of lineColumns()).
QVariantMap headerOf(const RecordSet *rs);
QList<DocumentLine> linesOf(const RecordSet *rs);
// The version of the record set's current header row as read (-1 for none).
int versionOf(const RecordSet *rs);
// The TQuo column holding it.
const QString &versionColumn();
// A new line from TQuos values by name (any letter case).
DocumentLine newLine(const QVariantMap &values);

// Writes a header with its line items, removes the deleted ones (with their
// components and charge sheets), numbers the lines 1..n and runs the line
// formula, as one transaction. A new document is numbered by the kind's
// rule. An existing one is written only while it is stored at `version`:
// changed or deleted meanwhile, StaleRecord is thrown. Throws DbError and
// leaves everything as it was on failure.
DocumentSaved save(const DocumentSave &s, const QSqlDatabase &db = Db::shared());
// Writes the components of line item `itemId` (positions 1..n), removes the
// deleted ones and runs `formula` over the components of every line item of
// the document, as one transaction.
// Components save under the version of their document: with a `version`
// (>= 0) they are written only while the document is stored so (StaleRecord
// otherwise), and the document's version is raised; returns the version
// stored (-1 when none was given).
int saveComponents(const QString &code, const QVariant &itemId, const QList<DocumentLine> &components,
                   const QList<QVariant> &deleted, const QString &formula, int version = -1, const QSqlDatabase &db = Db::shared());
// Deletes one component at once.
void deleteComponent(const QVariant &id);
// Writes the positions (QuosShowID) of lines, by QuosItemID, in one transaction.
void writePositions(const QList<QPair<QVariant, int>> &positions);
// The price of line item `itemId` from its components by the configured
// expression, rounded to two decimals and stored, and the line formula run
// on that line item so its amount follows the price, as one transaction;
// returns the price.
// With a `version` (>= 0), under the version of the document as for
// components; `newVersion` gets the version stored.
double rollUpItemPrice(const QString &code, const QVariant &itemId, const QString &expression, const QString &lineFormula,
                       int version = -1, int *newVersion = nullptr, const QSqlDatabase &db = Db::shared());
// Sets (or, with an empty auditor and a null date, clears) the audit mark;
// false when the document is not stored (any more). With a `version` (>= 0)
// the mark is set only on the document as read (StaleRecord otherwise);
// `newVersion` gets the version stored.
bool setAudit(const QString &code, const QString &auditor, const QDate &date, int version = -1, int *newVersion = nullptr,
              const QSqlDatabase &db = Db::shared());
// 审核 / 反审: marks the stored document as audited by the session's
// operator on the business day, or clears a mark it carries, under the
// version read (StaleRecord when it moved on). The stamp stored (Auditer,
// AuditDate as the editor shows it, the new version); nothing when the
// document is not stored (any more).
std::optional<QVariantMap> toggleAudit(const QString &code, int version = -1, const QSqlDatabase &db = Db::shared());
// Deletes the document with its lines and what hangs off it, in one transaction.
void remove(const DocumentKind &kind, const QString &code);
// Copies the stored document `sourceCode` as a new, unaudited document of
// `target` made by `maker` on `date`, with its line items (no components,
// charge sheets, payment records or warnings). Returns the new number;
// empty when the source is not stored.
QString copy(const DocumentKind &target, const QString &sourceCode, const QString &maker, const QDate &date);

// The pickers' searches. Goods whose name, specification or model contains
// `text`, with their category; counterparts (clients and suppliers alike)
// whose name, legal person or contact contains it. The text is matched
// literally; an empty text matches every row. Rows are read in packets.
void searchGoods(RecordSet *rs, const QString &text);
void searchCounterparts(RecordSet *rs, const QString &text);
// Whether a counterpart of either kind has this name.
bool counterpartNameExists(const QString &name);
}
