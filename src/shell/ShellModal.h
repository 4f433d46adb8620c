#pragma once
// Modal windows of the shell are run through here so that tests can answer
// them in place of a user (the dialog is given to the test's runner instead
// of entering its own event loop).

#include <QDialog>
#include <functional>

namespace ShellModal {
using Runner = std::function<int(QDialog *)>;
// Runs `dialog` modally (QDialog::exec unless a runner is installed).
int exec(QDialog *dialog);
// Installs a runner; an empty one restores exec().
void setRunner(Runner runner);
}
