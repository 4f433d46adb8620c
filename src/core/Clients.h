#pragma once
// Clients and suppliers (TClient): one table, one code space and one name
// space for both kinds ("客户", "供应商"). Rows are written with every column
// of the record window, texts as "" and numbers as 0 when left empty.

#include "PagedTable.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class RecordSet;

namespace Clients {
// The paged list of one kind ("客户" or "供应商").
PagedSource source(const QString &kind);
// The columns the record window writes, in insert order, after ClientFlag.
const QStringList &columns();
bool isNumberColumn(const QString &column);

// Any row of either kind with this code / name.
bool codeExists(const QString &code);
bool nameExists(const QString &name);
// The row of `code` (empty when there is none).
QVariantMap read(const QString &code);
// A new row of `kind`; false (nothing written) when the code is taken, also
// when another workstation took it a moment before. `newId` gets ClientID.
bool insert(const QString &kind, const QVariantMap &values, QVariant *newId = nullptr);
// Rewrites every column but the code of the row of values' ClientCode, only
// while it is stored at `version` (as read; -1: whatever is stored).
// Changed or deleted by another workstation meanwhile, nothing is written
// and StaleRecord says so. Returns the version stored.
int update(const QString &kind, const QVariantMap &values, int version = -1);
// The TClient column of the row's version.
QString versionColumn();
// A quotation or contract names the code as its counterpart.
bool usedByDocuments(const QString &code);
// Deletes the row of `code` unless a document names it; false when
// nothing was deleted.
bool remove(const QString &code);
// Rows of `kind` whose name contains `text` (the duplicate search), with
// their category names, read `packet` at a time.
void openByName(RecordSet *rs, const QString &kind, const QString &text, int packet);
}
