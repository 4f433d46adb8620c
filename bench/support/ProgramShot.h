// The start of the screenshot helpers that run the whole program: a new home
// in `dir` whose database `seed` fills (the sample firm is always there), the
// login window passed as Admin, the main window at 1360 x 860 and, when
// argv[2] names one, that style (after the login applied the selected one).
// argv[1] is the output folder (made; "." without it).
#pragma once

#include "shell/ShellStart.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

class QTemporaryDir;

namespace ProgramShot {
ShellWindows start(const QTemporaryDir &dir, int argc, char **argv, QString *out,
                   const std::function<void(QSqlDatabase &)> &seed = {});
}
