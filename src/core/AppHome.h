#pragma once
// The application home: Links.db, Database/, Images/, Backup/.

#include <QString>

namespace AppHome {
// --home wins, then VANTOR_HOME, then the platform's application-data folder.
QString resolve(const QString &fromCommandLine = QString());
void setCurrent(const QString &path);
QString current();
QString linksPath(const QString &home = current());
QString databaseFolder(const QString &home = current());
QString imagesFolder(const QString &home = current());
QString backupFolder(const QString &home = current());
bool exists(const QString &home);
// The path this user is not allowed to read when the home or its Links.db
// exists but cannot be opened for lack of permission (another user's home);
// "" otherwise.
QString deniedPath(const QString &home);
// Creates the folders (not the databases), for the owner only; throws DbError.
void ensureFolders(const QString &home);
// Called before the application object. A run without XDG_RUNTIME_DIR (cron,
// sudo, su) is given the per-user folder Qt falls back to, so that Qt does not
// warn on every run about what the user cannot change; Qt still checks that
// folder (its owner and mode) and says so when something is wrong with it.
void settleRuntimeFolder();
}
