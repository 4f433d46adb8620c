/*
 * Maps picture names from templates to files inside one images folder and refuses every other
 * path. confined resolves "..", absolute paths and links before it compares the path with the
 * folder. ConfinedTextDocument sends the image loads of rich text through confined and keeps each
 * refused name.
 */
#include "ReportImages.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

QString ReportImages::confined(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || name.isEmpty())
        return {};
    // The folder is made canonical so that links in its own path match the canonical file path. A
    // folder that does not exist gives an empty base, and the name is refused.
    const QString base = QFileInfo(folder).canonicalFilePath();
    if (base.isEmpty())
        return {};
    const QString full = QDir::cleanPath(QDir::isAbsolutePath(name) ? name : QDir(base).filePath(name));
    // Links are followed before the check; a missing file is judged by its path.
    const QString canonical = QFileInfo(full).canonicalFilePath();
    const QString real = canonical.isEmpty() ? full : canonical;
    // Adding the '/' keeps a sibling such as "Images2/x.png" from passing as inside "Images".
    if (!real.startsWith(base + QLatin1Char('/')))
        return {};
    return real;
}

QVariant ConfinedTextDocument::loadResource(int type, const QUrl &name)
{
    // Pictures embedded in the text itself reach no file.
    if (name.scheme() == QLatin1String("data"))
        return QTextDocument::loadResource(type, name);
    QString path;
    if (name.isLocalFile())
        path = name.toLocalFile();
    else if (name.scheme().isEmpty())
        path = name.path();
    // Resources that are not images, and URLs with another scheme, get an empty file and are
    // refused.
    const QString file = type == QTextDocument::ImageResource && !path.isEmpty() ? ReportImages::confined(m_folder, path) : QString();
    if (file.isEmpty()) {
        m_refused << name.toString();
        return {};
    }
    const QImage img(file);
    // A file inside the folder that cannot be read as an image gives an invalid value but is not
    // added to m_refused.
    return img.isNull() ? QVariant() : QVariant(img);
}
