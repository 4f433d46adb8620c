/*
 * Marks each command made through the frame with a dynamic property. The print menu is rebuilt
 * right after marking, and the rebuild can then tell these commands from templates.
 */
#include "PrintMenuCommands.h"

#include <QAction>

namespace {
const char *const kMark = "vantorPrintMenuCommand";
}

QAction *AddPrintMenuCommand(ScreenFrame *frame, const ScreenFrame::Command &c, std::function<void()> handler)
{
    Q_ASSERT_X(frame->printMenu(), "AddPrintMenuCommand", "the print command comes first");
    QAction *a = frame->makeCommand(c, std::move(handler));
    a->setProperty(kMark, true);
    frame->rebuildPrintMenu();
    return a;
}

bool IsPrintMenuCommand(const QAction *action)
{
    return action && action->property(kMark).toBool();
}
