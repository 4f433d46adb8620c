#pragma once
// The base of every screen that lives in a module tab of the main window
// (lists, documents, registers, searches, administration tabs). It carries
// the window class name as objectName, its caption, and a ScreenFrame; a
// screen overrides SetDefault()/SetEdit() only to add what its state table
// cannot say. Registered with ScreenRegistry::registerTabScreen.

#include "ScreenFrame.h"

#include <QWidget>

class ModuleScreen : public QWidget {
    Q_OBJECT
public:
    ModuleScreen(const char *className, const QString &caption, QWidget *parent);

    ScreenFrame *frame() const { return m_frame; }
    // Browse and edit states of the state table.
    virtual void SetDefault();
    virtual void SetEdit();
    bool editing() const { return m_frame->editing(); }
    // Closes the screen with its tab. An edit with changes asks
    // "保存 / 放弃 / 取消" first; false when it stays open.
    bool closeScreen();

private:
    ScreenFrame *m_frame;
};
