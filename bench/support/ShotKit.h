// The start of every screenshot helper: `shot_x OUTDIR [STYLE]` renders screens
// as the program shows them (icon theme, locale, font, the style by its name)
// over the test database with the administrator logged in.
#pragma once

#include <QString>

class QWidget;

namespace ShotKit {

// After QApplication: makes OUTDIR (argv[1], "." without it), prepares the
// program's look and opens the database. An empty result: no database.
QString start(int argc, char **argv);

// Shows w, lets it settle and saves it as OUTDIR/name.png.
void shoot(QWidget &w, const QString &out, const QString &name, int settleMs = 250);

} // namespace ShotKit
