#pragma once
// The templates of the print menus, prepared without any window: what the
// print menus of the screens and `vantorctl report` both print.

#include "ReportDocument.h"
#include "core/ReportDataset.h"

#include <QByteArray>
#include <QList>

// The stored template bytes of one item; throws ReportError when there is none.
QByteArray LoadMenuTemplate(int printID, int mniID);
// Loads an item's template and prepares it with the datasets plus "企业资料"
// and "操作员资料" of the shared connection. Throws ReportError / DbError.
ReportDocument PrepareMenuTemplate(int printID, int mniID, const QList<ReportDataset> &datasets, bool withFunctions,
                                   const QList<ReportDataset> &common);
