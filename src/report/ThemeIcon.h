#pragma once
// Icons of the desktop's icon theme in one look: the theme's single-colour
// (symbolic) form, drawn in the text colour of the application palette so
// that it stays visible on dark styles, and greyed when disabled. Names
// without a symbolic form keep the theme's coloured icon.

#include <QColor>
#include <QIcon>

namespace ThemeIcon {
QIcon get(const QString &name);
// The colour an icon is drawn in for a mode, from the application palette.
QColor colour(QIcon::Mode mode);
}
