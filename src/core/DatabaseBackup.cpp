#include "DatabaseBackup.h"
#include "Migrator.h"
#include "PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QSysInfo>

#include <sqlite3.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

using DatabaseBackup::Progress;

DatabaseBackup::Cancelled::Cancelled() : DbError(QStringLiteral("操作已取消，数据库没有任何改动。")) {}

namespace {

// Tables every database of this program has; a file without them is not one.
const char *const OwnTables[] = {"SysSchemaVersion", "SysConfig", "DicOperator", "DicAuthority", "DicGrid"};

// Calls the progress sink at most every 100 ms (and always for 100).
class Throttle {
public:
    explicit Throttle(const Progress &p) : m_p(p) { m_t.start(); }
    void report(int percent)
    {
        if (!m_p)
            return;
        if (m_sent && m_t.elapsed() < 100)
            return;
        m_sent = true;
        m_t.restart();
        if (!m_p(percent))
            throw DatabaseBackup::Cancelled();
    }
    // The end: told, whatever the answer (the work is done).
    void done()
    {
        if (m_p)
            m_p(100);
    }
    bool stopRequested(int percent)
    {
        try {
            report(percent);
        } catch (const DatabaseBackup::Cancelled &) {
            return true;
        }
        return false;
    }

private:
    Progress m_p;
    QElapsedTimer m_t;
    bool m_sent = false;
};

// A progress sink that maps 0..100 onto part of a larger piece of work.
Progress part(const Progress &whole, int from, int to)
{
    if (!whole)
        return {};
    return [whole, from, to](int percent) { return whole(percent < 0 ? -1 : from + (to - from) * percent / 100); };
}

void removeFileSet(const QString &file)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
}

// ------------------------------------------------- temporary files

// Work in progress is written under a hidden name that carries the host and
// the process writing it; only a whole result takes a real name. A run that
// was killed leaves its temporary file behind, and the next backup, restore
// or compaction removes it once its process is gone.
QString hostTag()
{
    static const QString tag = [] {
        QString h = QSysInfo::machineHostName();
        h.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
        return h.isEmpty() ? QStringLiteral("host") : h;
    }();
    return tag;
}

// ".<name>.<kind>-<host>-<pid>" in `folder`; `kind` is part, compact or restore.
QString temporaryPath(const QString &folder, const QString &name, const char *kind)
{
    return QDir(folder).filePath(QStringLiteral(".%1.%2-%3-%4")
                                     .arg(name, QLatin1String(kind), hostTag())
                                     .arg(QCoreApplication::applicationPid()));
}

bool processAlive(qint64 pid)
{
    if (pid <= 0 || pid > 0x3fffffff)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// Removes the temporary files of earlier runs on this host whose process has
// ended (another program's work in progress is left alone).
void removeStaleTemporaries(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    static const QRegularExpression pattern(
        QStringLiteral("^\\..+\\.(?:part|compact|restore)-([A-Za-z0-9]+)-([0-9]{1,10})(?:-journal|-wal|-shm)?$"));
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch() || m.captured(1) != hostTag())
            continue;
        const qint64 pid = m.captured(2).toLongLong();
        if (pid == QCoreApplication::applicationPid() || processAlive(pid))
            continue;
        QFile::remove(dir.filePath(name));
    }
}

// Gives the finished file `temp` the first free name of `stem` + suffix,
// `stem` + "-2" + suffix ... without ever replacing a file (a hard link is
// made or fails at once); returns that name.
QString publish(const QString &temp, const QString &stem, const QString &suffix)
{
    const QByteArray from = QFile::encodeName(temp);
    for (int n = 1; n < 10000; ++n) {
        const QString candidate = stem + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + suffix;
        if (::link(from.constData(), QFile::encodeName(candidate).constData()) == 0) {
            ::unlink(from.constData());
            return candidate;
        }
        if (errno != EEXIST)
            break;
    }
    // A file system without hard links: reserve a name, then move onto it.
    const QString reserved = PrivateFiles::createUnique(stem, suffix);
    if (::rename(from.constData(), QFile::encodeName(reserved).constData()) != 0) {
        const QString why = PrivateFiles::lastCause();
        QFile::remove(reserved);
        throw DbError(QStringLiteral("无法保存备份文件“%1”：%2").arg(QDir::toNativeSeparators(reserved), why));
    }
    return reserved;
}

// Removes a file when it goes out of scope (a temporary file on every path).
class RemoveOnExit {
public:
    explicit RemoveOnExit(QString path) : m_path(std::move(path)) {}
    ~RemoveOnExit() { removeFileSet(m_path); }
    RemoveOnExit(const RemoveOnExit &) = delete;
    RemoveOnExit &operator=(const RemoveOnExit &) = delete;

private:
    QString m_path;
};

// The refusal of a backup that cannot be read whole.
QString damagedMessage(const QString &file, const QString &why)
{
    return QStringLiteral("恢复数据库失败：备份文件“%1”已损坏或不完整，没有恢复（%2）。")
        .arg(QDir::toNativeSeparators(file), why.trimmed());
}

// The tables of a database of schema `version` and their columns, keyed by
// lower-case names (the values keep the names as written): what a backup of
// that version must hold. Built once per version by applying the migrations
// to a database in memory.
using Schema = QMap<QString, QPair<QString, QMap<QString, QString>>>;

Schema expectedSchema(int version)
{
    static QMutex guard;
    const QMutexLocker lock(&guard);
    static QHash<int, Schema> cache;
    const auto found = cache.constFind(version);
    if (found != cache.cend())
        return *found;
    static const QString name = QStringLiteral("vantor_schema_probe");
    Schema schema;
    try {
        DbTarget memory;
        memory.kind = DbKindSQLite;
        memory.file = QStringLiteral(":memory:");
        QSqlDatabase d = Db::open(memory, name);
        Migrator::migrate(d, version);
        // Ordinary tables only: the full-text tables of the searches (and the
        // tables they keep their index in) are SQLite's own, a PostgreSQL
        // backup has none of them.
        for (const QVariantMap &t : Db::rows(d, QStringLiteral("select name from pragma_table_list where schema = 'main' and type = 'table'"
                                                               " and name not like 'sqlite\\_%' escape '\\'"))) {
            const QString table = t.first().toString();
            QMap<QString, QString> columns;
            for (const QVariantMap &c : Db::rows(d, QStringLiteral("select name from pragma_table_info(?)"), {table}))
                columns.insert(c.first().toString().toLower(), c.first().toString());
            schema.insert(table.toLower(), {table, columns});
        }
    } catch (...) {
        Db::close(name);
        throw;
    }
    Db::close(name);
    cache.insert(version, schema);
    return schema;
}

// What of `expected` the backup lacks ("TQuo", "TQuo.QuoACode"); empty when nothing.
QStringList missingFrom(const Schema &expected, const QHash<QString, QSet<QString>> &found)
{
    QStringList missing;
    for (auto t = expected.cbegin(); t != expected.cend(); ++t) {
        const auto have = found.constFind(t.key());
        if (have == found.cend()) {
            missing << t->first;
            continue;
        }
        for (auto c = t->second.cbegin(); c != t->second.cend(); ++c)
            if (!have->contains(c.key()))
                missing << t->first + QLatin1Char('.') + c.value();
    }
    return missing;
}

void requireSchema(const QString &file, int version, const QHash<QString, QSet<QString>> &found)
{
    const QStringList missing = missingFrom(expectedSchema(version), found);
    if (missing.isEmpty())
        return;
    throw DbError(QStringLiteral("所选文件“%1”缺少本程序数据库（版本 %2）的表或字段：%3%4，没有恢复。")
                      .arg(QDir::toNativeSeparators(file))
                      .arg(version)
                      .arg(missing.mid(0, 10).join(QStringLiteral("、")),
                           missing.size() > 10 ? QStringLiteral(" 等 %1 项").arg(missing.size()) : QString()));
}

// ---------------------------------------------------------------- SQLite

// One connection of SQLite's own API (the online backup and the progress
// handler are not reachable through Qt).
class Lite {
public:
    Lite(const QString &path, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) {
            const QString why = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            throw DbError(QStringLiteral("无法打开数据库文件“%1”：%2").arg(QDir::toNativeSeparators(path), why), QString::number(rc));
        }
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~Lite() { sqlite3_close_v2(m_db); }
    Lite(const Lite &) = delete;
    Lite &operator=(const Lite &) = delete;

    sqlite3 *handle() const { return m_db; }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }
    int errorCode() const { return sqlite3_errcode(m_db); }

    void exec(const char *sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DbError(error(), QString::number(errorCode()));
    }
    // First column of the first row as text (null: empty); for statements
    // that give one row.
    QString scalar(const QString &sql, const QString &bind = QString()) { return column(sql, bind).value(0); }

    // First column of every row as text.
    QStringList column(const QString &sql, const QString &bind = QString())
    {
        sqlite3_stmt *st = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
            throw DbError(error(), QString::number(errorCode()));
        const QByteArray b = bind.toUtf8();
        if (!bind.isNull())
            sqlite3_bind_text(st, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        QStringList out;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const unsigned char *v = sqlite3_column_text(st, 0);
            out << (v ? QString::fromUtf8(reinterpret_cast<const char *>(v)) : QString());
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw DbError(error(), QString::number(errorCode()));
        return out;
    }

private:
    sqlite3 *m_db = nullptr;
};

// Opens a read transaction on `c` and reads in it: the connection then sees
// one state of the database until it commits, whatever others write.
void pinSnapshot(Lite &c)
{
    c.exec("BEGIN");
    c.scalar(QStringLiteral("select count(*) from sqlite_master"));
}

// Copies every page of `src` into `dst` with the online backup, in steps.
// The destination's write transaction only commits at the last step: a stop
// or a failure before it leaves the destination as it was.
void copyPages(Lite &src, Lite &dst, const Progress &progress)
{
    sqlite3_backup *b = sqlite3_backup_init(dst.handle(), "main", src.handle(), "main");
    if (!b)
        throw DbError(dst.error(), QString::number(dst.errorCode()));
    Throttle tick(progress);
    int rc = SQLITE_OK;
    int busy = 0;
    bool stopped = false;
    do {
        rc = sqlite3_backup_step(b, 1024);
        const int total = sqlite3_backup_pagecount(b);
        const int left = sqlite3_backup_remaining(b);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            // Another program is writing; wait for it a while.
            if (++busy > 200)
                break;
            sqlite3_sleep(50);
            rc = SQLITE_OK;
        } else {
            busy = 0;
        }
        if (rc != SQLITE_DONE && tick.stopRequested(total > 0 ? int(qint64(total - left) * 99 / total) : -1)) {
            stopped = true;
            break;
        }
    } while (rc == SQLITE_OK);
    const int finish = sqlite3_backup_finish(b);
    if (stopped)
        throw DatabaseBackup::Cancelled();
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw DbError(QStringLiteral("数据库正被其他程序占用，请稍后再试。"), QString::number(rc));
    if (rc != SQLITE_DONE || finish != SQLITE_OK) {
        QString why = dst.error();
        if (rc == SQLITE_READONLY)
            why = QStringLiteral("备份文件的页大小与当前数据库不同，无法在线恢复。");
        throw DbError(why, QString::number(rc));
    }
    tick.done();
}

// Writes the backup into `file` (absent, or empty as reserved); a failure
// removes it.
void sqliteBackup(const QString &source, const QString &file, const Progress &progress)
{
    if (!QFileInfo::exists(source))
        throw DbError(QStringLiteral("数据库文件“%1”不存在。").arg(QDir::toNativeSeparators(source)));
    if (!QFileInfo::exists(file))
        PrivateFiles::createEmpty(file);
    try {
        Lite src(source, SQLITE_OPEN_READWRITE);
        // One state of the database for the whole copy, while other programs go on writing.
        pinSnapshot(src);
        {
            Lite dst(file, SQLITE_OPEN_READWRITE);
            copyPages(src, dst, progress);
            // A backup stands alone: no write-ahead log beside it.
            dst.exec("PRAGMA journal_mode=DELETE");
        }
        src.exec("COMMIT");
    } catch (...) {
        removeFileSet(file);
        throw;
    }
    PrivateFiles::restrict(file);
}

// Asked by SQLite while it reads the whole file: the user may stop the check.
int checkProgress(void *data)
{
    auto *tick = static_cast<Throttle *>(data);
    return tick->stopRequested(-1) ? 1 : 0;
}

int sqliteCheck(const QString &file, const Progress &progress = {})
{
    const QString shown = QDir::toNativeSeparators(file);
    if (!QFileInfo(file).isFile())
        throw DbError(QStringLiteral("备份文件“%1”不存在。").arg(shown));
    const QString notOurs = QStringLiteral("所选文件“%1”不是本程序的数据库备份，没有恢复。").arg(shown);
    const auto damaged = [](const DbError &e) {
        const QString code = e.nativeCode();
        return code == QString::number(SQLITE_NOTADB) || code == QString::number(SQLITE_CORRUPT)
               || code.toInt() % 256 == SQLITE_IOERR;
    };
    // The header says how many pages the file has: a file cut short is
    // damaged, whatever else is read from it.
    bool sqliteFile = false;
    {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray h = f.read(100);
            sqliteFile = h.size() == 100 && h.startsWith(QByteArrayLiteral("SQLite format 3\0"));
            if (sqliteFile) {
                const auto be32 = [&h](int at) {
                    return (quint32(uchar(h.at(at))) << 24) | (quint32(uchar(h.at(at + 1))) << 16) | (quint32(uchar(h.at(at + 2))) << 8)
                           | quint32(uchar(h.at(at + 3)));
                };
                qint64 pageSize = (uchar(h.at(16)) << 8) | uchar(h.at(17));
                if (pageSize == 1)
                    pageSize = 65536;
                // The page count is valid when written by the same change as the counter.
                const qint64 pages = be32(92) == be32(24) ? qint64(be32(28)) : 0;
                const qint64 length = f.size();
                if (pageSize >= 512 && !QFileInfo::exists(file + QStringLiteral("-wal"))
                    && (length % pageSize != 0 || length < pages * pageSize))
                    throw DbError(damagedMessage(file, QStringLiteral("文件长度 %1 字节，不足其 %2 页").arg(length).arg(pages)));
            }
        }
    }
    std::unique_ptr<Lite> open;
    int version = 0;
    try {
        open = std::make_unique<Lite>(file, SQLITE_OPEN_READONLY);
        Lite &c = *open;
        for (const char *table : OwnTables)
            if (c.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ? collate nocase"),
                         QLatin1String(table)).toInt() == 0)
                throw DbError(notOurs);
    } catch (const DbError &e) {
        // SQLite's own words for a file that is no database, or for one
        // whose pages are damaged.
        if (damaged(e))
            throw DbError(sqliteFile && e.nativeCode() != QString::number(SQLITE_NOTADB) ? damagedMessage(file, e.message()) : notOurs);
        throw;
    }
    try {
        bool ok = false;
        version = open->scalar(QStringLiteral("select max(Version) from SysSchemaVersion")).toInt(&ok);
        if (!ok || version < 1)
            throw DbError(notOurs);
    } catch (const DbError &e) {
        // Our tables are there: what cannot be read is damage.
        if (damaged(e))
            throw DbError(damagedMessage(file, e.message()));
        throw;
    }
    if (version > Migrator::latestVersion())
        throw DbError(Migrator::tooNewMessage(version) + QStringLiteral("没有恢复。"));
    Lite &c = *open;
    try {
        // Every page is read: a damaged file is found now, not after it has
        // replaced the database.
        Throttle tick(progress);
        sqlite3_progress_handler(c.handle(), 20000, checkProgress, &tick);
        QStringList problems;
        try {
            problems = c.column(QStringLiteral("PRAGMA integrity_check(5)"));
        } catch (const DbError &e) {
            sqlite3_progress_handler(c.handle(), 0, nullptr, nullptr);
            if (e.nativeCode() == QString::number(SQLITE_INTERRUPT))
                throw DatabaseBackup::Cancelled();
            throw;
        }
        sqlite3_progress_handler(c.handle(), 0, nullptr, nullptr);
        if (problems != QStringList{QStringLiteral("ok")})
            throw DbError(damagedMessage(file, problems.join(QStringLiteral("；"))));
    } catch (const DbError &e) {
        if (damaged(e))
            throw DbError(damagedMessage(file, e.message()));
        throw;
    }
    // All the tables and columns of its version, not only the few asked above.
    QHash<QString, QSet<QString>> found;
    for (const QString &table : c.column(QStringLiteral("select name from sqlite_master where type = 'table'"))) {
        QSet<QString> columns;
        for (const QString &col : c.column(QStringLiteral("select name from pragma_table_info(?)"), table))
            columns.insert(col.toLower());
        found.insert(table.toLower(), columns);
    }
    requireSchema(file, version, found);
    return version;
}

void sqliteReplace(const QString &database, const QString &file, const Progress &progress)
{
    Lite src(file, SQLITE_OPEN_READONLY);
    pinSnapshot(src);
    Lite dst(database, SQLITE_OPEN_READWRITE);
    copyPages(src, dst, progress);
    src.exec("COMMIT");
    PrivateFiles::restrict(database);
}

struct VacuumWatch {
    Throttle *tick;
    QString target;
    qint64 expected;
    bool stopped = false;
};

int vacuumProgress(void *data)
{
    auto *w = static_cast<VacuumWatch *>(data);
    const qint64 size = QFileInfo(w->target).size();
    const int percent = w->expected > 0 ? int(qMin<qint64>(99, size * 99 / w->expected)) : -1;
    w->stopped = w->tick->stopRequested(percent);
    return w->stopped ? 1 : 0;
}

void sqliteCompact(const QString &database, const Progress &progress)
{
    const QFileInfo fi(database);
    if (!fi.isFile())
        throw DbError(QStringLiteral("数据库文件“%1”不存在。").arg(QDir::toNativeSeparators(database)));
    Lite c(database, SQLITE_OPEN_READWRITE);
    // Leaving the write-ahead log needs every other connection gone: that is
    // the test that nobody else has the database open. The exclusive lock
    // taken next keeps newcomers out until the compact file is in place.
    sqlite3_busy_timeout(c.handle(), 1000);
    QString mode;
    try {
        mode = c.scalar(QStringLiteral("PRAGMA journal_mode=DELETE"));
        c.exec("PRAGMA locking_mode=EXCLUSIVE");
        c.exec("BEGIN EXCLUSIVE");
        c.exec("COMMIT");
    } catch (const DbError &) {
        mode.clear();
    }
    if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("数据库正被其他程序或其他用户使用，请让他们退出后再压缩。"));

    const qint64 pageSize = c.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    const qint64 pages = c.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    const qint64 freePages = c.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong();
    removeStaleTemporaries(fi.absolutePath());
    const QString temp = temporaryPath(fi.absolutePath(), fi.fileName(), "compact");
    removeFileSet(temp);
    PrivateFiles::createEmpty(temp);
    Throttle tick(progress);
    VacuumWatch watch{&tick, temp, (pages - freePages) * pageSize};
    sqlite3_progress_handler(c.handle(), 20000, vacuumProgress, &watch);
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(c.handle(), "VACUUM INTO ?1", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray path = QFile::encodeName(temp);
        sqlite3_bind_text(st, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        sqlite3_finalize(st);
    }
    sqlite3_progress_handler(c.handle(), 0, nullptr, nullptr);
    if (rc != SQLITE_DONE) {
        const QString why = c.error();
        removeFileSet(temp);
        if (watch.stopped)
            throw DatabaseBackup::Cancelled();
        throw DbError(why, QString::number(rc));
    }
    // The compact file takes the database's place in one step; the old one
    // goes with this connection.
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(database).constData()) != 0) {
        const QString why = PrivateFiles::lastCause();
        removeFileSet(temp);
        throw DbError(QStringLiteral("无法替换数据库文件：%1").arg(why));
    }
    tick.done();
}

// ------------------------------------------------------------ PostgreSQL

QString toolPath(const QString &name)
{
    QString p = QStandardPaths::findExecutable(name);
    if (!p.isEmpty())
        return p;
    // Debian keeps every version's programs here too.
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &v : versions) {
        const QString candidate = lib.filePath(v + QStringLiteral("/bin/") + name);
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    }
    return {};
}

QString requireTool(const QString &name)
{
    const QString p = toolPath(name);
    if (p.isEmpty()) {
        QString missing;
        DatabaseBackup::serverToolsAvailable(&missing);
        throw DbError(missing);
    }
    return p;
}

// The connection of a link for libpq's programs; the password travels in
// the environment, never on a command line.
QProcessEnvironment pgEnvironment(const DbTarget &t)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString host = t.server.trimmed();
    const int colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        bool ok = false;
        const int port = host.mid(colon + 1).toInt(&ok);
        if (ok) {
            env.insert(QStringLiteral("PGPORT"), QString::number(port));
            host = host.left(colon);
        }
    }
    if (!host.isEmpty())
        env.insert(QStringLiteral("PGHOST"), host);
    env.insert(QStringLiteral("PGDATABASE"), t.database);
    if (!t.user.isEmpty())
        env.insert(QStringLiteral("PGUSER"), t.user);
    if (!t.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), t.password);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    env.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("vantor"));
    // A restore waits a while for other workstations' open transactions, not for ever.
    env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c lock_timeout=15000"));
    return env;
}

QString errorText(QProcess &p)
{
    const QString text = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return text.isEmpty() ? p.errorString() : text;
}

// Waits for the processes (the last one is the end of the pipe), telling the
// progress sink; a stop kills them all.
void waitFor(const QList<QProcess *> &procs, const Progress &progress, const QString &what)
{
    for (QProcess *p : procs)
        if (!p->waitForStarted(10000))
            throw DbError(QStringLiteral("无法启动 %1：%2").arg(p->program(), p->errorString()));
    Throttle tick(progress);
    for (QProcess *p : procs) {
        // Asked before each wait: a stop is heard even when the work is quick.
        while (p->state() != QProcess::NotRunning) {
            if (!tick.stopRequested(-1)) {
                p->waitForFinished(100);
                continue;
            }
            for (QProcess *k : procs) {
                k->kill();
                k->waitForFinished(5000);
            }
            throw DatabaseBackup::Cancelled();
        }
    }
    // The end of a pipe says why it stopped; the start then only sees a broken pipe.
    for (auto it = procs.crbegin(); it != procs.crend(); ++it)
        if ((*it)->exitStatus() != QProcess::NormalExit || (*it)->exitCode() != 0)
            throw DbError(QStringLiteral("%1失败：%2").arg(what, errorText(**it)));
}

// Writes the backup into `file` (absent, or empty as reserved); a failure
// removes it.
void pgBackup(const DbTarget &t, const QString &file, const Progress &progress)
{
    const QString dump = requireTool(QStringLiteral("pg_dump"));
    if (!QFileInfo::exists(file))
        PrivateFiles::createEmpty(file);
    try {
        QProcess p;
        p.setProcessEnvironment(pgEnvironment(t));
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(dump, {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                       QStringLiteral("--file=") + file});
        waitFor({&p}, progress, QStringLiteral("备份数据库"));
    } catch (...) {
        QFile::remove(file);
        throw;
    }
    PrivateFiles::restrict(file);
    if (progress)
        progress(100);
}

// What the script of a whole archive says about the database in it.
struct ArchiveContents {
    int version = 0;
    QHash<QString, QSet<QString>> columns;   // lower-case table -> its lower-case columns
    bool complete = false;                  // the script's closing line was read
};

// Lower-case name of an identifier as written by pg_dump ("public.tquo",
// "\"order\"", "quoid").
QString unqualified(QByteArray name)
{
    const int dot = name.lastIndexOf('.');
    if (dot >= 0 && !name.endsWith('"'))
        name = name.mid(dot + 1);
    else if (name.endsWith('"') && name.lastIndexOf(".\"") >= 0)
        name = name.mid(name.lastIndexOf(".\"") + 1);
    if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
        name = name.mid(1, name.size() - 2).replace("\"\"", "\"");
    return QString::fromUtf8(name).toLower();
}

class ScriptReader {
public:
    ArchiveContents contents;

    void feed(const QByteArray &chunk)
    {
        m_pending += chunk;
        int start = 0;
        for (int nl = m_pending.indexOf('\n'); nl >= 0; nl = m_pending.indexOf('\n', start)) {
            line(QByteArray::fromRawData(m_pending.constData() + start, nl - start));
            start = nl + 1;
        }
        m_pending.remove(0, start);
    }

private:
    void line(const QByteArray &l)
    {
        if (m_copy) {
            if (l == "\\.")
                m_copy = false;
            else if (m_versionField >= 0)
                versionRow(l);
            return;
        }
        if (m_create) {
            if (l.startsWith(')')) {
                m_create = false;
                return;
            }
            QByteArray first = l.trimmed();
            first = first.left(first.indexOf(' '));
            if (!first.isEmpty() && first != "CONSTRAINT")
                contents.columns[m_table].insert(unqualified(first));
            return;
        }
        if (l.startsWith("COPY ")) {
            // COPY public.sysschemaversion (version, name, appliedat) FROM stdin;
            const int open = l.indexOf(" (");
            const int close = l.indexOf(") FROM stdin;");
            m_copy = close > open && open > 0 && l.endsWith(" FROM stdin;");
            m_versionField = -1;
            if (m_copy && unqualified(l.mid(5, open - 5)) == QLatin1String("sysschemaversion")) {
                const QList<QByteArray> fields = l.mid(open + 2, close - open - 2).split(',');
                for (int i = 0; i < fields.size(); ++i)
                    if (unqualified(fields.at(i).trimmed()) == QLatin1String("version"))
                        m_versionField = i;
            }
            return;
        }
        if (l.startsWith("CREATE TABLE ") && l.endsWith(" (")) {
            m_table = unqualified(l.mid(13, l.size() - 15));
            contents.columns[m_table];
            m_create = true;
            return;
        }
        if (l.startsWith("-- PostgreSQL database dump complete"))
            contents.complete = true;
    }
    void versionRow(const QByteArray &row)
    {
        const QList<QByteArray> fields = row.split('\t');
        if (m_versionField < fields.size())
            contents.version = qMax(contents.version, fields.at(m_versionField).toInt());
    }

    QByteArray m_pending;
    bool m_copy = false;
    bool m_create = false;
    int m_versionField = -1;
    QString m_table;
};

// Reads the whole archive as pg_restore turns it into a script, writing the
// script into `script` when given. Throws the damaged-backup refusal when
// the archive cannot be read to its end.
ArchiveContents readArchive(const QString &file, QIODevice *script, const Progress &progress)
{
    QProcess p;
    p.start(requireTool(QStringLiteral("pg_restore")),
            {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("--no-comments"), QStringLiteral("--file=-"), file});
    if (!p.waitForStarted(10000))
        throw DbError(QStringLiteral("无法启动 %1：%2").arg(p.program(), p.errorString()));
    Throttle tick(progress);
    ScriptReader reader;
    const qint64 size = qMax<qint64>(1, QFileInfo(file).size());
    qint64 read = 0;
    for (;;) {
        const bool finished = p.state() == QProcess::NotRunning;
        if (!finished)
            p.waitForReadyRead(100);
        const QByteArray chunk = p.readAllStandardOutput();
        if (!chunk.isEmpty()) {
            reader.feed(chunk);
            read += chunk.size();
            if (script && script->write(chunk) != chunk.size()) {
                p.kill();
                p.waitForFinished(5000);
                throw DbError(QStringLiteral("恢复数据库失败：无法写入临时文件（%1），没有恢复。").arg(script->errorString()));
            }
        } else if (finished) {
            break;
        }
        // The script is larger than the compressed archive: a rough share.
        if (tick.stopRequested(int(qMin<qint64>(99, read / 4 * 100 / size)))) {
            p.kill();
            p.waitForFinished(5000);
            throw DatabaseBackup::Cancelled();
        }
    }
    reader.feed("\n");
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw DbError(damagedMessage(file, errorText(p)));
    if (!reader.contents.complete)
        throw DbError(damagedMessage(file, QStringLiteral("备份文件没有结尾")));
    return reader.contents;
}

// Checks the archive as a whole: a backup of this program (its table of
// contents), readable to its end, of a known version, with every table and
// column of that version. The script of the archive goes into `script`
// when given.
int pgCheck(const QString &file, QIODevice *script = nullptr, const Progress &progress = {})
{
    const QString shown = QDir::toNativeSeparators(file);
    if (!QFileInfo(file).isFile())
        throw DbError(QStringLiteral("备份文件“%1”不存在。").arg(shown));
    const QString notOurs = QStringLiteral("所选文件“%1”不是本程序的数据库备份，没有恢复。").arg(shown);
    const QString restoreTool = requireTool(QStringLiteral("pg_restore"));
    QProcess list;
    list.start(restoreTool, {QStringLiteral("--list"), file});
    if (!list.waitForFinished(60000) || list.exitStatus() != QProcess::NormalExit || list.exitCode() != 0)
        throw DbError(notOurs);
    const QString toc = QString::fromUtf8(list.readAllStandardOutput()).toLower();
    for (const char *table : OwnTables) {
        const QRegularExpression entry(QStringLiteral("\\btable data public %1\\b").arg(QString::fromLatin1(table).toLower()));
        if (!entry.match(toc).hasMatch())
            throw DbError(notOurs);
    }
    const ArchiveContents contents = readArchive(file, script, progress);
    if (contents.version < 1)
        throw DbError(notOurs);
    if (contents.version > Migrator::latestVersion())
        throw DbError(Migrator::tooNewMessage(contents.version) + QStringLiteral("没有恢复。"));
    requireSchema(file, contents.version, contents.columns);
    return contents.version;
}

// Replaces the database by a script read whole from a checked backup.
void pgApply(const DbTarget &t, const QString &script, const Progress &progress)
{
    const QString psql = requireTool(QStringLiteral("psql"));
    // Every table (with its triggers) and every function of the schema go
    // first, so that the database holds exactly what the backup holds and
    // the backup's own trigger functions can be created again (an
    // extension's functions, such as the trigram search's, stay with it: the
    // backup creates the extension only where it is missing); psql runs it
    // all in one transaction and stops at the first error, which rolls
    // everything back. The script is complete (read to its end before), so
    // the transaction's end is the script's.
    const QString dropAll = QStringLiteral(
        "do $$declare r record; begin for r in select tablename from pg_tables where schemaname = current_schema() loop "
        "execute 'drop table if exists ' || quote_ident(r.tablename) || ' cascade'; end loop; "
        "for r in select p.oid::regprocedure as f from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
        "where n.nspname = current_schema() and not exists (select 1 from pg_depend e where e.classid = 'pg_proc'::regclass and e.objid = p.oid"
        " and e.deptype = 'e') loop execute 'drop function if exists ' || r.f || ' cascade'; end loop; end$$");
    QProcess sink;
    sink.setProcessEnvironment(pgEnvironment(t));
    sink.setStandardOutputFile(QProcess::nullDevice());
    sink.start(psql, {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--single-transaction"),
                      QStringLiteral("--set=ON_ERROR_STOP=1"), QStringLiteral("--command=") + dropAll,
                      QStringLiteral("--file=") + script});
    waitFor({&sink}, progress, QStringLiteral("恢复数据库"));
    if (progress)
        progress(100);
}

void pgCompact(const DbTarget &t, const Progress &progress)
{
    if (progress && !progress(-1))
        throw DatabaseBackup::Cancelled();
    static const QString name = QStringLiteral("vantor_compact");
    try {
        QSqlDatabase d = Db::open(t, name);
        Db::exec(d, QStringLiteral("VACUUM (ANALYZE)"));
    } catch (...) {
        Db::close(name);
        throw;
    }
    Db::close(name);
    if (progress)
        progress(100);
}

} // namespace

DbTarget DatabaseBackup::sharedTarget()
{
    const QSqlDatabase db = Db::shared();
    if (!db.isOpen())
        throw DbError(QStringLiteral("数据库连接尚未打开。"));
    DbTarget t;
    t.kind = Db::kind(db);
    if (t.kind == DbKindSQLite) {
        t.file = db.databaseName();
        return t;
    }
    t.server = db.hostName();
    if (db.port() > 0)
        t.server += QLatin1Char(':') + QString::number(db.port());
    t.database = db.databaseName();
    t.user = db.userName();
    t.password = db.password();
    return t;
}

QString DatabaseBackup::baseName(const DbTarget &t)
{
    return t.kind == DbKindPostgres ? t.database : QFileInfo(t.file).fileName();
}

QString DatabaseBackup::newBackupPath(const QString &folder, const DbTarget &t, const QDateTime &stamp)
{
    PrivateFiles::makeDir(folder);
    const QString stem = QDir(folder).filePath(baseName(t) + QLatin1Char('-') + stamp.toString(QStringLiteral("yyyyMMddHHmmss")));
    return PrivateFiles::createUnique(stem, t.kind == DbKindPostgres ? QStringLiteral(".dump") : QString());
}

QStringList DatabaseBackup::nameFilters(const DbTarget &t)
{
    if (t.kind == DbKindPostgres)
        return {QStringLiteral("*.dump")};
    return {QStringLiteral("*.db"), QStringLiteral("*.db-*")};
}

bool DatabaseBackup::serverToolsAvailable(QString *missing)
{
    QStringList absent;
    for (const char *name : {"pg_dump", "pg_restore", "psql"})
        if (toolPath(QLatin1String(name)).isEmpty())
            absent << QLatin1String(name);
    if (missing)
        *missing = absent.isEmpty() ? QString()
                                    : QStringLiteral("没有找到 PostgreSQL 客户端程序 %1，无法备份或恢复服务器数据库。"
                                                     "请安装 postgresql-client 软件包后再试。")
                                          .arg(absent.join(QStringLiteral("、")));
    return absent.isEmpty();
}

namespace {
// Writes a backup of the database into `temp` (absent); a failure removes it.
void writeBackup(const DbTarget &t, const QString &temp, const Progress &progress)
{
    PrivateFiles::createEmpty(temp);
    try {
        if (t.kind == DbKindPostgres)
            pgBackup(t, temp, progress);
        else
            sqliteBackup(t.file, temp, progress);
    } catch (...) {
        removeFileSet(temp);
        throw;
    }
}

void removeStaleNear(const DbTarget &t, const QString &folder)
{
    removeStaleTemporaries(folder);
    if (t.kind == DbKindSQLite)
        removeStaleTemporaries(QFileInfo(t.file).absolutePath());
}
} // namespace

void DatabaseBackup::backup(const DbTarget &t, const QString &file, const Progress &progress)
{
    const QFileInfo fi(file);
    if (fi.exists() && fi.size() > 0)
        throw DbError(QStringLiteral("文件“%1”已经存在，备份不会覆盖它。").arg(QDir::toNativeSeparators(file)));
    removeStaleNear(t, fi.absolutePath());
    // Written aside, then moved onto the reserved name in one step: the name
    // never holds half a backup.
    const QString temp = temporaryPath(fi.absolutePath(), fi.fileName(), "part");
    removeFileSet(temp);
    try {
        writeBackup(t, temp, progress);
    } catch (...) {
        QFile::remove(file);
        throw;
    }
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(file).constData()) != 0) {
        const QString why = PrivateFiles::lastCause();
        removeFileSet(temp);
        QFile::remove(file);
        throw DbError(QStringLiteral("无法保存备份文件“%1”：%2").arg(QDir::toNativeSeparators(file), why));
    }
}

QString DatabaseBackup::backupTo(const DbTarget &t, const QString &folder, const Progress &progress, const QDateTime &stamp)
{
    PrivateFiles::makeDir(folder);
    removeStaleNear(t, folder);
    const QString name = baseName(t) + QLatin1Char('-') + stamp.toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString temp = temporaryPath(folder, name, "part");
    removeFileSet(temp);
    writeBackup(t, temp, progress);
    try {
        return publish(temp, QDir(folder).filePath(name), t.kind == DbKindPostgres ? QStringLiteral(".dump") : QString());
    } catch (...) {
        removeFileSet(temp);
        throw;
    }
}

int DatabaseBackup::checkBackup(const DbTarget &t, const QString &file)
{
    return t.kind == DbKindPostgres ? pgCheck(file) : sqliteCheck(file);
}

QString DatabaseBackup::restore(const DbTarget &t, const QString &file, const QString &safetyFolder, const Progress &progress,
                                const std::function<void()> &beforeReplace)
{
    const QString chosen = QFileInfo(file).absoluteFilePath();
    if (t.kind == DbKindSQLite && QFileInfo(chosen) == QFileInfo(t.file))
        throw DbError(QStringLiteral("所选文件就是当前数据库，没有恢复。"));
    if (t.kind == DbKindSQLite) {
        sqliteCheck(chosen, progress);
        // The database about to be replaced is kept first: a wrong choice can be undone.
        const QString safety = backupTo(t, safetyFolder, part(progress, 0, 50));
        if (beforeReplace)
            beforeReplace();
        sqliteReplace(t.file, chosen, part(progress, 50, 100));
        return safety;
    }
    // A server database is replaced only by a backup read whole: the archive
    // becomes a script first (a damaged or cut archive stops here), and that
    // script is then applied in one transaction.
    PrivateFiles::makeDir(safetyFolder);
    removeStaleTemporaries(safetyFolder);
    const QString script = temporaryPath(safetyFolder, baseName(t), "restore");
    removeFileSet(script);
    PrivateFiles::createEmpty(script);
    const RemoveOnExit dropScript(script);
    {
        QFile out(script);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw DbError(QStringLiteral("恢复数据库失败：无法写入临时文件（%1），没有恢复。").arg(out.errorString()));
        pgCheck(chosen, &out, part(progress, 0, 20));
        if (!out.flush() || out.error() != QFileDevice::NoError)
            throw DbError(QStringLiteral("恢复数据库失败：无法写入临时文件（%1），没有恢复。").arg(out.errorString()));
    }
    const QString safety = backupTo(t, safetyFolder, part(progress, 20, 50));
    if (beforeReplace)
        beforeReplace();
    pgApply(t, script, part(progress, 50, 100));
    return safety;
}

void DatabaseBackup::compact(const DbTarget &t, const Progress &progress)
{
    if (t.kind == DbKindPostgres)
        pgCompact(t, progress);
    else
        sqliteCompact(t.file, progress);
}

void DatabaseBackup::backupShared(const QString &file, const Progress &progress)
{
    backup(sharedTarget(), file, progress);
}

QString DatabaseBackup::backupSharedTo(const QString &folder, const Progress &progress)
{
    return backupTo(sharedTarget(), folder, progress);
}

QString DatabaseBackup::restoreShared(const QString &file, const QString &safetyFolder, const Progress &progress)
{
    const DbTarget t = sharedTarget();
    bool closed = false;
    try {
        return restore(t, file, safetyFolder, progress, [&] {
            Db::closeShared();
            closed = true;
        });
    } catch (...) {
        if (closed)
            Db::openShared(t);
        throw;
    }
}

void DatabaseBackup::compactShared(const Progress &progress)
{
    const DbTarget t = sharedTarget();
    if (t.kind == DbKindPostgres) {
        compact(t, progress);
        return;
    }
    Db::closeShared();
    try {
        compact(t, progress);
    } catch (...) {
        Db::openShared(t);
        throw;
    }
}
