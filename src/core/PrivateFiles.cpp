/*
 * Creates folders and files with owner-only modes from the first system call, using POSIX mkdir
 * and open, and turns a failure's errno into a short cause for the DbError message. makeDir()
 * creates missing parents first. createUnique() tries numbered names through createEmpty() until
 * one is new. lastCause() reads errno, so it must run straight after the failing call.
 */
#include "PrivateFiles.h"
#include "Database.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString PrivateFiles::lastCause()
{
    switch (errno) {
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间不足");
    case EROFS:
        return QStringLiteral("文件系统为只读");
    case EEXIST:
        return QStringLiteral("已经存在");
    case ENOTDIR:
        return QStringLiteral("路径中有一部分是文件而不是目录");
    case ENOENT:
        return QStringLiteral("上级目录不存在");
    default:
        return QString::fromLocal8Bit(std::strerror(errno));
    }
}

void PrivateFiles::makeDir(const QString &path)
{
    // The path is made absolute so the walk up the parents ends: at the root, path() returns the
    // path itself and the recursion stops.
    const QString abs = QDir(path).absolutePath();
    if (QFileInfo(abs).isDir())
        return;
    const QString parent = QFileInfo(abs).path();
    if (parent != abs && !QFileInfo(parent).isDir())
        makeDir(parent);
    // EEXIST is accepted only when a folder now stands there, as when another process created it
    // between the check and mkdir.
    if (::mkdir(QFile::encodeName(abs).constData(), 0700) != 0 && !(errno == EEXIST && QFileInfo(abs).isDir()))
        throw DbError(QStringLiteral("无法创建目录“%1”：%2。").arg(QDir::toNativeSeparators(abs), lastCause()));
}

void PrivateFiles::createEmpty(const QString &path)
{
    // O_EXCL makes the call fail on an existing name instead of opening it, so the file is always
    // new and has mode 0600 from the start.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw DbError(QStringLiteral("无法创建文件“%1”：%2。").arg(QDir::toNativeSeparators(path), lastCause()));
    ::close(fd);
}

QString PrivateFiles::createUnique(const QString &stem, const QString &suffix)
{
    for (int n = 1;; ++n) {
        // n = 1 gives stem + suffix; n = 3 with stem "backup" and suffix ".db" gives
        // "backup-3.db".
        const QString candidate = (n == 1 ? stem : QStringLiteral("%1-%2").arg(stem).arg(n)) + suffix;
        if (QFileInfo::exists(candidate))
            continue;
        try {
            createEmpty(candidate);
            return candidate;
        } catch (const DbError &) {
            // Retries only when the name was taken meanwhile; any other cause, or more than 1000
            // tries, is passed to the caller.
            if (!QFileInfo::exists(candidate) || n > 1000)
                throw;
        }
    }
}

void PrivateFiles::restrict(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return;
    ::chmod(QFile::encodeName(path).constData(), fi.isDir() ? 0700 : 0600);
}
