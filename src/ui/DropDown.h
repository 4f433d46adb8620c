#pragma once
// Windows that drop down under the field or grid cell that called them (the
// document pickers): placed below the anchor (above it when the screen ends
// first), shown modally, closed by a click elsewhere. Tests install a runner
// in place of the modal loop.

#include <QRect>
#include <functional>

class QDialog;
class QWidget;

namespace DropDown {
// Moves `popup` under `anchor`, or under `cell` (in the anchor's coordinates)
// when given, keeping it on the anchor's screen.
void placeUnder(QWidget *popup, QWidget *anchor, const QRect &cell = QRect());
// Places and runs `popup` modally; returns its result code.
int exec(QDialog *popup, QWidget *anchor, const QRect &cell = QRect());
// Runs instead of the modal loop while set (tests); empty restores it.
using Runner = std::function<int(QDialog *popup)>;
void setRunner(Runner runner);
}
