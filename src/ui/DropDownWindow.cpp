#include "DropDownWindow.h"
#include "DropDown.h"

#include <QPainter>

DropDownWindow::DropDownWindow(const char *className, const QString &caption, QWidget *parent)
    : RecordWindow(className, caption, parent)
{
    setWindowFlags(Qt::Popup);
}

bool DropDownWindow::dropDown(QWidget *anchor, const QRect &cell)
{
    setResult(QDialog::Rejected);
    return DropDown::exec(this, anchor, cell) == QDialog::Accepted;
}

void DropDownWindow::paintEvent(QPaintEvent *event)
{
    RecordWindow::paintEvent(event);
    // A popup has no window frame: its edge is drawn, so that it stands out
    // from the screen under it in every style.
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
