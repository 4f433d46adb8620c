#include "ModuleScreen.h"

ModuleScreen::ModuleScreen(const char *className, const QString &caption, QWidget *parent) : QWidget(parent)
{
    setObjectName(QLatin1String(className));
    setWindowTitle(caption);
    m_frame = new ScreenFrame(this);
}

void ModuleScreen::SetDefault()
{
    m_frame->applyState(EditState::Browse);
}

void ModuleScreen::SetEdit()
{
    m_frame->applyState(EditState::Edit);
}

bool ModuleScreen::closeScreen()
{
    if (!ScreenFrame::confirmCloseAll(this))
        return false;
    // The main window watches for the screen's deletion and drops its tab.
    deleteLater();
    return true;
}
