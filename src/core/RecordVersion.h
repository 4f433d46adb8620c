#pragma once
// Versions of the records that windows edit, so that two workstations
// editing the same record cannot overwrite each other unseen.
//
// Every such table (documents, the register documents, goods, clients and
// suppliers, operators and roles, settings) has three columns named after
// its identity column `<P>ID`: `<P>RowVersion` (an integer, 0 for a row
// never saved through a window, raised by one on every save), `<P>RowEditor`
// and `<P>RowEdited` (who made that save, and when).
//
// A window keeps the version it read and hands it to its save. The save's
// update is a compare-and-set (`... where key=? and <P>RowVersion=?`) in the
// transaction of the whole save; when no row matches, the save throws
// StaleRecord: the transaction rolls back (lines and all), and the message
// says who changed the record and when, or that it was deleted.

#include "DbError.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class QSqlDatabase;

// A save refused because the stored record is no longer the one read.
// Nothing was written. Its message is the program's own and is shown as is.
class StaleRecord : public DbError {
public:
    StaleRecord(bool deleted, const QString &editor, const QDateTime &edited);
    bool deleted() const { return m_deleted; }
    QString editor() const { return m_editor; }
    QDateTime edited() const { return m_edited; }
    static QString changedMessage(const QString &editor, const QDateTime &edited);
    static QString deletedMessage();

private:
    bool m_deleted;
    QString m_editor;
    QDateTime m_edited;
};

namespace RecordVersion {
struct Columns {
    QString version;   // <P>RowVersion
    QString editor;    // <P>RowEditor
    QString edited;    // <P>RowEdited
    bool isValid() const { return !version.isEmpty(); }
};
// The version columns of the table whose identity column is `idColumn`
// ("QuoID" gives QuoRowVersion...); invalid for a name not ending in "ID".
Columns forIdentity(const QString &idColumn);

// A version as a window holds it: the stored number, or -1 when unknown
// (a record set read before the column existed, a row not yet stored).
int of(const QVariant &value);
// The version column's value in a row (any letter case); -1 when absent.
int in(const QVariantMap &row, const Columns &columns);

// What a compare-and-set update writes beside the row's own columns.
struct Update {
    QString table;        // checked as a plain identifier
    QString idColumn;     // names the version columns
    QString keyColumn;    // the record's key in the where clause
    QVariant key;
    QString extraWhere;   // " and OperatorType = ?" (its binds follow the key)
    QVariantList extraBinds;
    int expected = -1;    // the version read; -1 updates without comparing
    QString editor;       // empty: the session's operator
    // Stamps to read for the message when the table's own columns tell
    // more than the version's (none by default).
    QString fallbackEditor;
    QString fallbackEdited;
};
// Runs `update <table> set <sets>, version+1, editor, now where key [and
// version=expected]` on `db` with `binds` for the sets. Returns the new
// version. Throws StaleRecord when no row matched (call it inside the
// save's transaction: the throw rolls that back).
int update(const QSqlDatabase &db, const Update &u, const QStringList &sets, const QVariantList &binds);
// Raises the version of a record written by a statement of its own (an
// audit mark) the same way; `sets` may be empty.
inline int touch(const QSqlDatabase &db, const Update &u) { return update(db, u, {}, {}); }
// Why `u`'s record is not at version u.expected: StaleRecord with the
// stored editor and time, or deleted.
[[noreturn]] void throwStale(const QSqlDatabase &db, const Update &u);
}
