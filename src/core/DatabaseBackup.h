#pragma once
// Backup, restore and compaction of a whole business database, for the
// maintenance windows and for vantorctl alike.
//
// SQLite: a backup is SQLite's online backup of the file (consistent while
// programs keep it open and write to it); a restore copies a checked backup
// into the database in one write transaction, so that a failure or a stop
// leaves it as it was; compaction writes a compact copy (VACUUM INTO) beside
// the file and puts it in the file's place, only when no other program has
// the database open.
// PostgreSQL: pg_dump / pg_restore (with psql) when installed; a restore
// first reads the whole backup into a script (a cut or damaged backup is
// refused there), then replaces every table by it in one transaction;
// compaction is VACUUM (ANALYZE).
//
// Backups and restored databases are the owner's alone (0600).

#include "Database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace DatabaseBackup {
// Told how far the work is (0..100, or -1 while that cannot be said);
// answers false to stop it.
using Progress = std::function<bool(int percent)>;

// The work was stopped on request; nothing was left half-written.
class Cancelled : public DbError {
public:
    Cancelled();
};

// The database of the shared connection (the account set in use).
DbTarget sharedTarget();

// The stem of a database's backup names: the SQLite file name ("Vantor.db")
// or the server database's name.
QString baseName(const DbTarget &t);
// Reserves a new backup file in `folder` (created empty, owner-only): the
// stem, "-" and the date and time to the second ("Vantor.db-20240305141516"),
// ".dump" for a server database; a name already there gets "-2", "-3" ...
QString newBackupPath(const QString &folder, const DbTarget &t, const QDateTime &stamp = QDateTime::currentDateTime());
// Name filters of the backups of an engine's databases (for file lists).
QStringList nameFilters(const DbTarget &t);

// Whether the PostgreSQL programs are installed; `missing` gets the message
// that says which are not and what to install.
bool serverToolsAvailable(QString *missing = nullptr);

// Writes a copy of the database into `file` (absent, or empty as reserved
// by newBackupPath). Throws DbError (Cancelled when stopped); a failed or
// stopped backup leaves no file.
void backup(const DbTarget &t, const QString &file, const Progress &progress = {});

// Writes a new backup into `folder` and returns its path, named as
// newBackupPath names it. The copy is written under a hidden temporary name
// and takes its name only when whole, so a run that is killed leaves no file
// that looks like a backup; its temporary file is removed by the next
// backup, restore or compaction.
QString backupTo(const DbTarget &t, const QString &folder, const Progress &progress = {},
                 const QDateTime &stamp = QDateTime::currentDateTime());

// Checks that `file` is a backup of a database of this program that this
// program can open: read whole without damage, schema version known and not
// newer, every table and column of that version present; returns its
// version. Throws DbError saying why not.
int checkBackup(const DbTarget &t, const QString &file);

// Replaces the database by the backup `file`: checks it, backs the current
// database up into `safetyFolder` (the path is returned), runs `beforeReplace`
// (the caller lets go of its connection) and replaces the contents in one
// step. Throws DbError; on any failure or stop the database is unchanged.
QString restore(const DbTarget &t, const QString &file, const QString &safetyFolder, const Progress &progress = {},
                const std::function<void()> &beforeReplace = {});

// Compacts the database. An SQLite file that another program (or another
// connection) has open is refused with a message, and nothing changes.
void compact(const DbTarget &t, const Progress &progress = {});

// The same on the shared connection of the logged-in program: it is closed
// for the work on an SQLite file and opened again when the work fails (after
// a successful restore or compaction the program starts anew).
void backupShared(const QString &file, const Progress &progress = {});
QString backupSharedTo(const QString &folder, const Progress &progress = {});
QString restoreShared(const QString &file, const QString &safetyFolder, const Progress &progress = {});
void compactShared(const Progress &progress = {});
}
