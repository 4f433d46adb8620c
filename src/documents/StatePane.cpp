/*
 * Switches a page between browse and edit states and signals only when the editing flag really
 * changes.
 */
#include "StatePane.h"

StatePane::StatePane(QWidget *parent) : QWidget(parent), m_frame(new ScreenFrame(this)) {}

void StatePane::setEditing(bool on)
{
    const bool was = editing();
    if (on)
        SetEdit();
    else
        SetDefault();
    if (was != on)
        emit editingChanged(on);
}
