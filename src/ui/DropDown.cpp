/*
 * Places a popup just under an anchor widget or a cell of it, or above when there is no room
 * below, and keeps it on screen. It runs the popup through one program-wide runner, which replaces
 * QDialog::exec when set.
 */
#include "DropDown.h"

#include <QDialog>
#include <QScreen>
#include <QWidget>

namespace {
DropDown::Runner &runner()
{
    static DropDown::Runner r;
    return r;
}
}

void DropDown::placeUnder(QWidget *popup, QWidget *anchor, const QRect &cell)
{
    if (!popup || !anchor)
        return;
    // An invalid cell means the whole anchor.
    const QRect r = cell.isValid() ? cell : anchor->rect();
    const QPoint below = anchor->mapToGlobal(r.bottomLeft() + QPoint(0, 1));
    const QPoint above = anchor->mapToGlobal(r.topLeft());
    QPoint at = below;
    if (QScreen *s = anchor->screen()) {
        const QRect avail = s->availableGeometry();
        // Flips above only when the popup fits there too.
        if (at.y() + popup->height() > avail.bottom() && above.y() - popup->height() >= avail.top())
            at.setY(above.y() - popup->height());
        // qMax keeps the bounds ordered when the popup is wider than the screen.
        at.setX(qBound(avail.left(), at.x(), qMax(avail.left(), avail.right() - popup->width())));
    }
    popup->move(at);
}

int DropDown::exec(QDialog *popup, QWidget *anchor, const QRect &cell)
{
    placeUnder(popup, anchor, cell);
    if (runner())
        return runner()(popup);
    return popup->exec();
}

void DropDown::setRunner(Runner r)
{
    runner() = std::move(r);
}
