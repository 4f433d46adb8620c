#pragma once
// The base of windows that drop down under a field or grid cell (the
// document pickers): a modal record window without a title bar, framed,
// closed by a click elsewhere or Escape, placed by DropDown.

#include "RecordWindow.h"

#include <QRect>

class DropDownWindow : public RecordWindow {
    Q_OBJECT
public:
    DropDownWindow(const char *className, const QString &caption, QWidget *parent);
    // Shows the window under `cell` of `anchor` (all of it when no cell) and
    // waits; true when it was closed with a choice (accept()).
    bool dropDown(QWidget *anchor, const QRect &cell = QRect());

protected:
    void paintEvent(QPaintEvent *event) override;
};
