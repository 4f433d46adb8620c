#pragma once
// The business database behind a link, for the parts of the program that are
// not screens on a logged-in session: the command-line tool opens a link as
// the shared connection and works on it; the link editor tries a link before
// storing it. Everything here runs on the shared connection once it is open.

#include "DemoData.h"
#include "LinksStore.h"

#include <QDate>
#include <QString>
#include <functional>

namespace LinkDatabase {
// Opens link `code` of the current home as the shared connection. A missing
// link or a missing SQLite file is refused (nothing is created). Throws DbError.
void openShared(const QString &code);
// Where link `code` of the current home leads (refused as openShared refuses).
DbTarget target(const QString &code);
// Opens `target` on a private connection and closes it again: throws DbError
// with the reason when the link does not lead to a database.
void tryTarget(const DbTarget &target);

// Lets operator `name` with `password` work on link `code` only when the
// login would accept them and the operator holds every right of `rights` (""
// entries ask none). The link is opened as the shared connection for the check
// and left open with `keepOpen`, else closed again so that a backup, restore or
// compaction finds it closed. Throws DbError with the reason otherwise.
void requireOperator(const QString &code, const QString &name, const QString &password, const QStringList &rights,
                     bool keepOpen = false);

// Upgrades the shared database after a backup copy in the home's Backup
// folder; returns the copy's path ("" when it was current). A database newer
// than the program is refused.
QString migrate();
int schemaVersion();

// Sample data on the shared database, whatever its engine. The sample firm
// is refused (DbError) on a database that already holds it.
void addSampleFirm(const QDate &today);
void generateDemo(const DemoData::Sizes &sizes, const QDate &today, const std::function<void(int percent)> &progress);
}
