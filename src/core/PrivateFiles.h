#pragma once
// Files of the application home are the owner's alone: Links.db holds server
// passwords, the databases and backups hold the firm's data. Folders are
// created 0700 and files 0600 from the start (no moment of wider access).

#include <QString>

namespace PrivateFiles {
// Creates the folder (and missing parents) for the owner only; an existing
// folder is left as it is. Throws DbError naming the folder and the cause.
void makeDir(const QString &path);
// Creates an empty file for the owner only; fails when it already exists.
// SQLite accepts an empty file as a new database (and as a VACUUM INTO
// target) and gives its journal files the mode of the database file.
void createEmpty(const QString &path);
// Creates a new empty owner-only file named `stem` + `suffix`, or, when that
// is taken (by an earlier file or another program a moment ago), `stem` +
// "-2" + `suffix`, "-3" ...; returns its path. Throws DbError.
QString createUnique(const QString &stem, const QString &suffix = QString());
// Narrows an existing file or folder to the owner (0600 / 0700).
void restrict(const QString &path);
// Why the last system call failed, in the user's words.
QString lastCause();
}
