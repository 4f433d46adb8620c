#pragma once
// Print menus as data: DicPrint (one row per menu, by PrintID) and DicPrints
// (one row per item, a stored report template). The print menus of screens,
// the template manager and the command-line report read them here.

#include <QByteArray>
#include <QList>
#include <QString>

class RecordSet;

struct PrintMenuItem {
    int printsId = 0;
    int printId = 0;
    int mniId = 0;          // position in its menu, 1..n
    QString caption;        // mniCaption
    QString hotKey;         // mniHotKey: empty or one character
};

struct PrintMenuRows {
    QList<PrintMenuItem> items;   // in mniID order
    bool autoKeys = false;        // the menu's HotKey: free letters for items without one
};

namespace PrintMenus {
// The items of menu `printId` (none when the menu has no row or no items).
PrintMenuRows menu(int printId);
// The stored template of one item; false when the item does not exist.
bool templateBytes(int printId, int mniId, QByteArray *bytes);

// The menus listed in the template manager (PmShow = 1), by PrintID.
void openManagedMenus(RecordSet *rs);
// The items of one menu as editable rows, by mniID.
void openItems(RecordSet *rs, int printId);
// Writes the pending item rows; returns the number of rows that failed.
int applyItems(RecordSet *rs);
// The newest document (QuoFlag "报价单" or "合同"), for trying a template
// without opening a document; empty when there is none.
QString latestDocumentCode(const QString &quoFlag);
}
