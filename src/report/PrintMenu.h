#pragma once
// Print menus: a screen's PrintID names a menu whose items are templates
// stored in DicPrints.

#include "MenuTemplate.h"
#include "TMPonChick.h"
#include "core/PrintMenus.h"

#include <functional>

class QMenu;

// Fills `menu` with one entry per item: named "mni" + mniID, captioned
// mniCaption + " &" + mniHotKey; with `autoKeys` an item without a hotkey
// gets a free letter. Choosing an entry calls `onChoose` with its mniID.
void FillPrintMenu(QMenu *menu, const QList<PrintMenuItem> &items, bool autoKeys, const std::function<void(int mniID)> &onChoose);
// Fills `menu` with one item per DicPrints row of the PrintID, in mniID order.
// Items are named "mni" + mniID, captioned mniCaption + " &" + mniHotKey; when
// the menu's HotKey is not 0, items without a hotkey get a free letter.
void BuildPrintMenu(TMPonChick *param, QMenu *menu);
// What a print command without templates says instead of opening an empty
// menu: where the templates are set up.
QString EmptyPrintMenuMessage();
// The click action of an item: loads and previews its template. Failures are
// shown as the engine's message; returns false then.
bool PrintTemplate(TMPonChick *param, int mniID);

