/*
 * Thin modal dialog around one ScreenFrame: SetDefault and SetEdit switch the frame's browse/edit
 * state, and reject closes only after every frame inside agrees.
 */
#include "RecordWindow.h"

RecordWindow::RecordWindow(const char *className, const QString &caption, QWidget *parent) : QDialog(parent)
{
    setObjectName(QLatin1String(className));
    setWindowTitle(caption);
    // The dialog is kept alive after closing, so its owner decides when it is deleted.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_frame = new ScreenFrame(this);
}

void RecordWindow::SetDefault()
{
    m_frame->applyState(EditState::Browse);
}

void RecordWindow::SetEdit()
{
    m_frame->applyState(EditState::Edit);
}

void RecordWindow::reject()
{
    if (!ScreenFrame::confirmCloseAll(this))
        return;
    QDialog::reject();
}
