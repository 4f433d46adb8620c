/*
 * Draws the stored image centred in the contents area, inside a 2-pixel margin, over the frame.
 * clicked() is emitted on a left-button release inside the box.
 */
#include "PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(120, 90);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void PictureBox::setImage(const QImage &image)
{
    m_image = image;
    update();
}

QRect PictureBox::pictureRect() const
{
    if (m_image.isNull())
        return {};
    const QRect area = contentsRect().adjusted(2, 2, -2, -2);
    QSize s = m_image.size();
    // Large pictures shrink to the box; small ones keep their own size.
    if (s.width() > area.width() || s.height() > area.height())
        s.scale(area.size(), Qt::KeepAspectRatio);
    // Example: a 400×100 image in a 200×100 area scales to 200×50 and is centred with 25 pixels
    // above and below. A 100×50 image keeps its size.
    QRect r(QPoint(0, 0), s);
    r.moveCenter(area.center());
    return r;
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(pictureRect(), m_image);
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Because the release point is checked, pressing inside and releasing outside emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}
