#pragma once
// A stored picture shown scaled into its box without distortion (never
// enlarged past its own size), with a text in its place while there is none.
// Bytes are checked to be a picture before they are shown or stored.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget *parent = nullptr);
    // Shows the picture held by `bytes`; false (and the placeholder) when
    // they are empty or not a picture.
    bool setImageData(const QByteArray &bytes);
    void clear();
    bool hasImage() const { return !m_image.isNull(); }
    QImage image() const { return m_image; }
    // The rectangle the picture is drawn into (empty without a picture).
    QRect imageRect() const;
    void setPlaceholderText(const QString &text);
    QString placeholderText() const { return m_placeholder; }

    // The format ("jpeg", "png", "bmp") of a picture among `accepted`, read
    // from its bytes (not from a file name); empty when the bytes are not
    // such a picture or cannot be decoded.
    static QByteArray imageFormat(const QByteArray &bytes, const QList<QByteArray> &accepted = {"jpeg", "png", "bmp"});

signals:
    void doubleClicked();
    // A press and release of the left button on the box.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    QString m_placeholder;
};
