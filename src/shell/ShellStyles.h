#pragma once
// The visual styles of the program: six colour schemes of our own, written as
// Qt style sheets, plus "SYSTEM", the plain look of the desktop. The Skins rows
// of the links database name one of them as the selected style.

#include <QPalette>
#include <QString>
#include <QStringList>

namespace ShellStyles {
// "CYANNIGHT", "ICEBERGCLASSICO", "LUNA", "SAPPHIREKAMRI", "SILVER", "TURQUOISEGRAY", "SYSTEM".
QStringList names();
bool known(const QString &name);
// The style sheet of a style; empty for "SYSTEM" and for unknown names.
QString styleSheet(const QString &name);
// The colours of a style for what style sheets do not reach; for "SYSTEM" and
// unknown names the colours the program started with (the desktop's).
QPalette palette(const QString &name);
// Applies a style to the whole application at once; unknown names fall back
// to the plain look. Returns the name that was applied.
QString apply(const QString &name);
// Applies the style selected in the links database (GetSkinName).
QString applySelected();
QString current();
}

#include <QIcon>
namespace ShellStyles {
// An icon of the desktop's icon theme ("document-new") in its single-colour
// form, drawn in the style's text colour and greyed when disabled.
QIcon icon(const QString &name);
}
