/*
 * Shows one decoded picture scaled into the widget, or a wrapped placeholder text while it holds
 * none, and reports left-button clicks and double-clicks as signals. setImageData is the only way
 * a picture gets in. It checks the bytes through imageFormat, which reads the format from the
 * content and decodes once to prove it, and only then decodes them again into m_image. paintEvent
 * draws into the rectangle that imageRect computes.
 */
#include "PictureView.h"

#include <QBuffer>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

PictureView::PictureView(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(80, 60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QByteArray PictureView::imageFormat(const QByteArray &bytes, const QList<QByteArray> &accepted)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // The format comes from the bytes alone and is lower-cased so that it compares with the
    // accepted names.
    const QByteArray format = reader.format().toLower();
    if (!accepted.contains(format))
        return {};
    // A header alone is not a picture: it must decode.
    return reader.read().isNull() ? QByteArray() : format;
}

bool PictureView::setImageData(const QByteArray &bytes)
{
    m_image = QImage();
    // Every format this Qt can read is accepted here, not only the three defaults. m_image was
    // cleared first, so refused bytes leave the placeholder showing.
    if (!bytes.isEmpty() && !imageFormat(bytes, QImageReader::supportedImageFormats()).isEmpty())
        m_image = QImage::fromData(bytes);
    update();
    return !m_image.isNull();
}

void PictureView::clear()
{
    m_image = QImage();
    update();
}

void PictureView::setPlaceholderText(const QString &text)
{
    m_placeholder = text;
    update();
}

QRect PictureView::imageRect() const
{
    if (m_image.isNull())
        return {};
    const QRect box = rect().adjusted(4, 4, -4, -4);
    QSize size = m_image.size();
    // The picture only shrinks, inside a 4-pixel margin, and is then centred. A 400×300 picture in
    // a 200×100 box becomes 133×100; a 50×40 one stays 50×40.
    if (size.width() > box.width() || size.height() > box.height())
        size.scale(box.size(), Qt::KeepAspectRatio);
    return QRect(box.center() - QPoint(size.width() / 2, size.height() / 2), size);
}

void PictureView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_image.isNull()) {
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, m_placeholder);
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(imageRect(), m_image);
}

void PictureView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}

void PictureView::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the widget emits nothing, so pressing and then dragging off cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}
