#pragma once
// A box that shows one picture scaled to fit, never distorted, centred, and
// nothing when it has none. A click and the context menu are the screen's.

#include <QFrame>
#include <QImage>

class PictureBox : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);
    void setImage(const QImage &image);
    void clear() { setImage(QImage()); }
    QImage image() const { return m_image; }
    bool hasImage() const { return !m_image.isNull(); }
    // Where the picture is drawn (empty without one).
    QRect pictureRect() const;
    QSize sizeHint() const override { return QSize(240, 180); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_image;
};
