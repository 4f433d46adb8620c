#pragma once
// Choice lists that are always current: the drop-down's list is filled again
// each time the user enters it or opens it, keeping what it shows. The focus
// a closing list hands back to its box is not an entry: refilling then would
// reset the list under the choice just made in it, so that choice would be
// lost. A refill keeps the chosen entry and the typed text.

#include <functional>

class QComboBox;

void RefillOnEnter(QComboBox *combo, std::function<void(QComboBox *)> fill);
