#pragma once
// The program's visual styles belong to the shell; screens of other
// subsystems switch them through this hook, which the program's start-up
// installs (tests may install their own).

#include <QString>
#include <functional>

namespace AppStyle {
using Applier = std::function<QString(const QString &styleName)>;
void setApplier(Applier applier);
// Applies a style to the whole program at once; returns the style applied
// ("" when no applier is installed).
QString apply(const QString &styleName);
}
