#pragma once
// Choice lists that are always current: the drop-down's list is filled again
// each time the user enters it or opens it, keeping what it shows.

#include <functional>

class QComboBox;

void RefillOnEnter(QComboBox *combo, std::function<void(QComboBox *)> fill);
