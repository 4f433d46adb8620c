#pragma once
// Icons of the desktop's icon theme in one look: the theme's single-colour
// (symbolic) form, drawn in the text colour of the application palette so
// that it stays visible on dark styles, and greyed when disabled. Names
// without a symbolic form keep the theme's coloured icon.

#include <QColor>
#include <QIcon>
#include <functional>

class QPainter;

namespace ThemeIcon {
QIcon get(const QString &name);
// An icon the theme lacks, drawn by `draw` on a 24 × 24 grid in one colour
// and then shown like the symbolic ones; `name` keys its cache.
QIcon drawn(const QString &name, const std::function<void(QPainter &)> &draw);
// The colour an icon is drawn in for a mode, from the application palette.
QColor colour(QIcon::Mode mode);
}
