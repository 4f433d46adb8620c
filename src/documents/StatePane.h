#pragma once
// A page of a document editor with its own tool bar and browse/edit states
// (components, charge sheet, contract records). The editor follows
// editingChanged to lock its other parts while the page is edited.

#include "ui/ScreenFrame.h"

#include <QWidget>

class StatePane : public QWidget {
    Q_OBJECT
public:
    explicit StatePane(QWidget *parent);

    ScreenFrame *frame() const { return m_frame; }
    bool editing() const { return m_frame->editing(); }

    virtual void SetDefault() = 0;
    virtual void SetEdit() = 0;

signals:
    void editingChanged(bool editing);

protected:
    // Enters the state; tells the editor only when it changed.
    void setEditing(bool on);

    ScreenFrame *m_frame;
};
