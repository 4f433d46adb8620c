#include "DatabaseBackup.h"
#include "Migrator.h"
#include "PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sqlite3.h>
#include <algorithm>
#include <cstdio>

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
    // First column of the first row as text (null: empty).
    QString scalar(const QString &sql, const QString &bind = QString())
    {
        sqlite3_stmt *st = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
            throw DbError(error(), QString::number(errorCode()));
        const QByteArray b = bind.toUtf8();
        if (!bind.isNull())
            sqlite3_bind_text(st, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        QString out;
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char *v = sqlite3_column_text(st, 0);
            out = v ? QString::fromUtf8(reinterpret_cast<const char *>(v)) : QString();
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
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

int sqliteCheck(const QString &file)
{
    const QString shown = QDir::toNativeSeparators(file);
    if (!QFileInfo(file).isFile())
        throw DbError(QStringLiteral("备份文件“%1”不存在。").arg(shown));
    const QString notOurs = QStringLiteral("所选文件“%1”不是本程序的数据库备份，没有恢复。").arg(shown);
    try {
        Lite c(file, SQLITE_OPEN_READONLY);
        for (const char *table : OwnTables)
            if (c.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ? collate nocase"),
                         QLatin1String(table)).toInt() == 0)
                throw DbError(notOurs);
        bool ok = false;
        const int version = c.scalar(QStringLiteral("select max(Version) from SysSchemaVersion")).toInt(&ok);
        if (!ok || version < 1)
            throw DbError(notOurs);
        if (version > Migrator::latestVersion())
            throw DbError(Migrator::tooNewMessage(version) + QStringLiteral("没有恢复。"));
        return version;
    } catch (const DbError &e) {
        // SQLite's own words for a file that is no database.
        if (e.nativeCode() == QString::number(SQLITE_NOTADB) || e.nativeCode() == QString::number(SQLITE_CORRUPT))
            throw DbError(notOurs);
        throw;
    }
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
    const QString temp = fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".compact-")
                         + QString::number(QCoreApplication::applicationPid());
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

int pgCheck(const QString &file)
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
    // The versions recorded in the backup, read from the archive itself.
    QProcess data;
    data.start(restoreTool, {QStringLiteral("--data-only"), QStringLiteral("--table=sysschemaversion"), QStringLiteral("--file=-"), file});
    if (!data.waitForFinished(60000) || data.exitCode() != 0)
        throw DbError(notOurs);
    int version = 0;
    bool inCopy = false;
    for (const QString &line : QString::fromUtf8(data.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("COPY ")))
            inCopy = true;
        else if (line == QLatin1String("\\."))
            inCopy = false;
        else if (inCopy)
            version = qMax(version, line.section(QLatin1Char('\t'), 0, 0).toInt());
    }
    if (version < 1)
        throw DbError(notOurs);
    if (version > Migrator::latestVersion())
        throw DbError(Migrator::tooNewMessage(version) + QStringLiteral("没有恢复。"));
    return version;
}

void pgReplace(const DbTarget &t, const QString &file, const Progress &progress)
{
    const QString restoreTool = requireTool(QStringLiteral("pg_restore"));
    const QString psql = requireTool(QStringLiteral("psql"));
    // Every table goes first, so that the database holds exactly what the
    // backup holds; psql runs it all in one transaction and stops at the
    // first error, which rolls everything back.
    const QString dropAll = QStringLiteral(
        "do $$declare r record; begin for r in select tablename from pg_tables where schemaname = current_schema() loop "
        "execute 'drop table if exists ' || quote_ident(r.tablename) || ' cascade'; end loop; end$$");
    QProcess source, sink;
    source.setProcessEnvironment(pgEnvironment(t));
    sink.setProcessEnvironment(pgEnvironment(t));
    source.setStandardOutputProcess(&sink);
    sink.setStandardOutputFile(QProcess::nullDevice());
    source.start(restoreTool, {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("--file=-"), file});
    sink.start(psql, {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--single-transaction"),
                      QStringLiteral("--set=ON_ERROR_STOP=1"), QStringLiteral("--command=") + dropAll, QStringLiteral("--file=-")});
    waitFor({&source, &sink}, progress, QStringLiteral("恢复数据库"));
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

void DatabaseBackup::backup(const DbTarget &t, const QString &file, const Progress &progress)
{
    if (QFileInfo(file).exists() && QFileInfo(file).size() > 0)
        throw DbError(QStringLiteral("文件“%1”已经存在，备份不会覆盖它。").arg(QDir::toNativeSeparators(file)));
    if (t.kind == DbKindPostgres)
        pgBackup(t, file, progress);
    else
        sqliteBackup(t.file, file, progress);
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
    checkBackup(t, chosen);
    // The database about to be replaced is kept first: a wrong choice can be undone.
    const QString safety = newBackupPath(safetyFolder, t);
    backup(t, safety, part(progress, 0, 50));
    if (beforeReplace)
        beforeReplace();
    if (t.kind == DbKindPostgres)
        pgReplace(t, chosen, part(progress, 50, 100));
    else
        sqliteReplace(t.file, chosen, part(progress, 50, 100));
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
