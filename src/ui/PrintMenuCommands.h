#pragma once
// Commands listed in a screen's print menu below its templates (导出Excel
// 工作簿, 发送邮件). The frame's print menu keeps them whenever it is built
// again from the stored templates, and the print command then drops its
// menu down even when there are no templates.

#include "ScreenFrame.h"

#include <functional>

class QAction;

// Creates the command through `frame` (its right and guard as any command)
// and puts it in the print menu; addPrintCommand comes first.
QAction *AddPrintMenuCommand(ScreenFrame *frame, const ScreenFrame::Command &c, std::function<void()> handler);
// True for a command put there by AddPrintMenuCommand (not a template).
bool IsPrintMenuCommand(const QAction *action);
