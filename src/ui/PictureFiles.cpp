/*
 * Loads, checks and converts picture bytes. Every path goes through decode(), which refuses data
 * over 32 MB, or in a format PictureView::imageFormat does not name, before QImage parses it.
 */
#include "PictureFiles.h"
#include "PictureView.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace {
constexpr qint64 MaxBytes = 32 * 1024 * 1024;

} // namespace

QImage PictureFiles::decode(const QByteArray &bytes)
{
    if (bytes.size() > MaxBytes || PictureView::imageFormat(bytes).isEmpty())
        return {};
    return QImage::fromData(bytes);
}

bool PictureFiles::read(const QString &path, QByteArray *bytes, QString *reason)
{
    const QFileInfo info(path);
    // Only an ordinary file: a device or pipe would never end.
    if (!info.exists() || !info.isFile()) {
        *reason = QStringLiteral("图片文件“%1”不存在。").arg(path);
        return false;
    }
    if (info.size() > MaxBytes) {
        *reason = QStringLiteral("图片文件“%1”太大（不能超过32MB）。").arg(info.fileName());
        return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *reason = QStringLiteral("无法读取图片文件“%1”：%2").arg(info.fileName(), f.errorString());
        return false;
    }
    // Reading one byte past the limit means a file that grew after the size check exceeds
    // MaxBytes. decode() then refuses it instead of keeping a cut-off image.
    const QByteArray data = f.read(MaxBytes + 1);
    if (decode(data).isNull()) {
        *reason = QStringLiteral("文件“%1”不是可用的图片（只接受JPG、PNG、BMP格式）。").arg(info.fileName());
        return false;
    }
    *bytes = data;
    return true;
}

QByteArray PictureFiles::asJpeg(const QByteArray &bytes)
{
    // Bytes already recognised as JPEG are returned untouched, with no lossy re-encoding.
    if (PictureView::imageFormat(bytes, {"jpeg"}) == "jpeg")
        return bytes;
    const QImage image = decode(bytes);
    if (image.isNull())
        return {};
    // Painting onto a white RGB32 canvas turns transparent areas white, because JPEG keeps no
    // alpha channel.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // Saves at quality 90. Input that could not be decoded has already returned an empty array.
    flat.save(&buffer, "JPEG", 90);
    return out;
}

QStringList PictureFiles::filters(const QString &first)
{
    QStringList f;
    // An optional caller filter is placed ahead of the picture filters.
    if (!first.isEmpty())
        f << first;
    f << QStringLiteral("图片 (*.jpg *.jpeg *.png *.bmp)") << QStringLiteral("JPEG 图片 (*.jpg *.jpeg)") << QStringLiteral("PNG 图片 (*.png)")
      << QStringLiteral("BMP 图片 (*.bmp)");
    return f;
}
