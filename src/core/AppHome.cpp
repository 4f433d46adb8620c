/*
 * Works out where the application home lies and builds the paths inside it. resolve chooses the
 * folder; setCurrent stores it in one static string that current returns and that the path helpers
 * take as their default, so those defaults are empty until setCurrent has run. deniedPath and
 * ensureFolders check and create that layout, and settleRuntimeFolder only touches the
 * environment.
 */
#include "AppHome.h"
#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace {
QString &currentHome()
{
    // Built on the first call; it stays empty until setCurrent stores a path.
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

QString AppHome::deniedPath(const QString &home)
{
    const QByteArray dir = QFile::encodeName(home);
    // A home that exists but cannot be listed and entered is reported; a missing home or Links.db
    // gives "" rather than a denied path.
    if (::access(dir.constData(), F_OK) == 0 && ::access(dir.constData(), R_OK | X_OK) != 0)
        return home;
    const QByteArray links = QFile::encodeName(linksPath(home));
    if (::access(links.constData(), F_OK) == 0 && ::access(links.constData(), R_OK) != 0)
        return linksPath(home);
    return QString();
}

void AppHome::ensureFolders(const QString &home)
{
    PrivateFiles::makeDir(home);
    PrivateFiles::makeDir(databaseFolder(home));
    PrivateFiles::makeDir(imagesFolder(home));
    PrivateFiles::makeDir(backupFolder(home));
}

void AppHome::settleRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const uid_t uid = ::geteuid();
    const passwd *pw = ::getpwuid(uid);
    // Without a passwd entry the numeric id names the folder: uid 1000 gives runtime-1000 under
    // the temp folder.
    const QString user = pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString::number(uid);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(QDir::tempPath() + QStringLiteral("/runtime-") + user));
}
