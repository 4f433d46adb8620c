#pragma once
// The base of every modal window of the program (record windows,
// dictionaries, settings, tools): a dialog carrying the window class name as
// objectName, its caption and a ScreenFrame. Escape closes it, as "关闭 &C"
// and the window's close box do; all three go through reject(), which asks
// "保存 / 放弃 / 取消" first while an edit has changes. Registered with
// ScreenRegistry::registerModal.

#include "ScreenFrame.h"

#include <QDialog>

class RecordWindow : public QDialog {
    Q_OBJECT
public:
    RecordWindow(const char *className, const QString &caption, QWidget *parent);

    ScreenFrame *frame() const { return m_frame; }
    virtual void SetDefault();
    virtual void SetEdit();
    bool editing() const { return m_frame->editing(); }
    // Closes the window unless an edit with changes is kept open by the
    // question (取消, or a save that failed).
    void reject() override;

private:
    ScreenFrame *m_frame;
};
