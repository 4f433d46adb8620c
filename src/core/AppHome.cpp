#include "AppHome.h"
#include "PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString &currentHome()
{
    static QString h;
    return h;
}
}

QString AppHome::resolve(const QString &fromCommandLine)
{
    if (!fromCommandLine.isEmpty())
        return QDir(fromCommandLine).absolutePath();
    const QString env = qEnvironmentVariable("VANTOR_HOME");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir(base).filePath(QStringLiteral("vantor"));
}

void AppHome::setCurrent(const QString &path) { currentHome() = QDir(path).absolutePath(); }
QString AppHome::current() { return currentHome(); }
QString AppHome::linksPath(const QString &home) { return QDir(home).filePath(QStringLiteral("Links.db")); }
QString AppHome::databaseFolder(const QString &home) { return QDir(home).filePath(QStringLiteral("Database")); }
QString AppHome::imagesFolder(const QString &home) { return QDir(home).filePath(QStringLiteral("Images")); }
QString AppHome::backupFolder(const QString &home) { return QDir(home).filePath(QStringLiteral("Backup")); }
bool AppHome::exists(const QString &home) { return QFileInfo::exists(linksPath(home)); }

void AppHome::ensureFolders(const QString &home)
{
    PrivateFiles::makeDir(home);
    PrivateFiles::makeDir(databaseFolder(home));
    PrivateFiles::makeDir(imagesFolder(home));
    PrivateFiles::makeDir(backupFolder(home));
}
