#pragma once
// The register gateway: reading and writing every register by its
// definition (RegisterDefinition.h). Table and column names come from the
// definition and are checked; every value is bound.
//
// - A save writes the header with its lines in one transaction. A new
//   document takes its number inside that transaction (NumberedSave): the
//   number shown at New is taken again, and a number another workstation
//   stored meanwhile is never reused (a register that keeps a free number
//   keeps the one shown unless it is taken).
// - A delete removes the document's lines with it, in one transaction.
// - The search binds its dates as dates (both ends included), matches typed
//   "%" and "_" literally, and applies the data scope from the operator's
//   rights, never from text the user can change.

#include "RegisterDefinition.h"
#include "ReportDataset.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class RecordSet;

namespace RegisterStore {
// The edit screen's list: the register's own list (the operator's documents
// or all, in its order), or only the document `onlyCode` when given.
void openList(RecordSet *rs, const RegisterDef &def, const QString &onlyCode = QString());
// How many documents that list holds.
qint64 countList(const RegisterDef &def, const QString &onlyCode = QString());
// The lines of `code` in their order (none for an empty code).
void openLines(RecordSet *rs, const RegisterDef &def, const QString &code);
// The number a new document dated `date` shows at New ("" when the register
// is not numbered). Throws DbError when the numbering rule is missing.
QString nextNumber(const RegisterDef &def, const QDate &date);
bool exists(const RegisterDef &def, const QString &code);
// The stored header row of `code` (empty when there is none).
QVariantMap read(const RegisterDef &def, const QString &code);

struct Saved {
    QString code;           // the number stored
    QVariant id;            // the header's identity
    bool renumbered = false;   // the number shown at New had been taken
    int version = 0;        // the header's version stored
};
// Writes the current row of `header` and, for a line register, every row of
// `lines` (new ones inserted, changed ones updated, the document's stored
// lines no longer among them deleted), in one transaction. A new document
// (`isNew`) is inserted with every value it holds and numbered for `date`;
// an existing one is updated in the columns its fields edit, only while it
// is stored at the version the header row holds (StaleRecord otherwise, with
// who changed it and when, or that it was deleted). Nothing is written and
// DbError is thrown when any statement fails.
Saved save(const RegisterDef &def, const RecordSet *header, const RecordSet *lines, bool isNew, const QDate &date);
// Deletes the document and its lines in one transaction.
void remove(const RegisterDef &def, const QVariant &id, const QString &code);
// Audit mark: `on` stamps the operator's name and the business date, off
// clears both. Closing: the current date and time (and the operator in the
// close-man column), or nulls. False when the document is not stored (any
// more). The stamped values are put into `stamped` by column, the new
// version among them. With a `version` (>= 0) the mark is set only on the
// document as read: StaleRecord when another workstation changed it.
bool setAudit(const RegisterDef &def, const QVariant &id, bool on, QVariantMap *stamped = nullptr, int version = -1);
bool setClosed(const RegisterDef &def, const QVariant &id, bool on, QVariantMap *stamped = nullptr, int version = -1);
// The version of the header's current row as read (-1 for none), and its column.
int versionOf(const RegisterDef &def, const RecordSet *header);
QString versionColumn(const RegisterDef &def);

// What the search screen's criteria hold.
struct SearchInput {
    QHash<QString, QString> values;     // by criterion name; empty or missing: not given
    QHash<QString, int> radios;         // by radio group name: the chosen choice
    QList<QPair<QDate, QDate>> dates;   // one per date pair; invalid: not given
};
// The statement of a search with its values (for tests), and the search itself.
QString searchSql(const RegisterDef &def, const SearchInput &in, QVariantList *binds);
void search(RecordSet *rs, const RegisterDef &def, const SearchInput &in);

// Clients and suppliers whose name contains `partial`, with bank, account,
// contact, phones, address and zip (at most `limit`); an operator restricted
// to his own clients or suppliers sees only those.
QList<QVariantMap> counterpartsNamed(const QString &partial, int limit = 2);

// The datasets a template of `printId` sees for document `code` (the
// register whose edit or search screen prints with that PrintID), as the
// screens hand them over; false in `handled` when no register prints there.
// A list kept for printing (work cards, labels) hands over all its rows,
// standing on the first whose first field is `code`.
QList<ReportDataset> printDatasets(int printId, const QString &code, bool *handled);
}
