#pragma once
// Pictures as the program takes them in: read only from the file the user
// chose (a regular file of sensible size), accepted only when the bytes
// really are a JPEG, PNG or BMP picture, whatever the file is called.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace PictureFiles {
// The picture in `bytes`; a null image when they are not a JPEG, PNG or BMP.
QImage decode(const QByteArray &bytes);
// Reads the picture file `path`; false with the reason, in the user's words.
bool read(const QString &path, QByteArray *bytes, QString *reason);
// The picture as JPEG bytes (JPEG stays as it is; PNG and BMP are converted,
// transparent parts on white).
QByteArray asJpeg(const QByteArray &bytes);
// Open-dialog filters: `first` as the first choice, then JPEG, PNG and BMP.
QStringList filters(const QString &first = QString());
}
