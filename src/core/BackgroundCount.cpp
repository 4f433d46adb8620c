#include "BackgroundCount.h"
#include "Database.h"

#include <QMutex>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <sqlite3.h>

#include <atomic>

// What the thread and the owner share: the owner may be gone before the
// thread ends, the thread only ever touches this.
struct BackgroundCount::Job {
    QMutex mutex;
    std::atomic_bool cancelled{false};
    sqlite3 *lite = nullptr;      // the SQLite connection while it counts
    int serverPid = 0;            // the PostgreSQL backend while it counts
    QPointer<QThread> thread;     // touched by the owner's thread only
};

namespace {

std::atomic<quint64> s_connections{0};

// One value on the thread's own connection. Plain Qt calls: the shared
// helpers keep state of the window's thread (its transaction, its link).
QVariant scalarOn(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    for (int i = 0; ok && i < binds.size(); ++i)
        q.bindValue(i, Db::normalise(binds.at(i), Db::kind(db)));
    ok = ok && q.exec();
    if (!ok)
        throw DbError(q.lastError().text());
    return q.next() ? q.value(0) : QVariant();
}

// The thread's own copy of the shared connection, closed when it ends.
int countOn(const QString &name, BackgroundCount::Job *job, const QList<CountStatement> &statements, int atMost)
{
    // A clone of the shared connection's settings, opened here: a
    // connection belongs to the thread that opened it.
    QSqlDatabase db = QSqlDatabase::cloneDatabase(QString::fromLatin1(Db::SharedName), name);
    if (!db.open())
        throw DbError(QStringLiteral("无法连接数据库：%1").arg(db.lastError().text()));
    {
        QMutexLocker lock(&job->mutex);
        if (db.driverName() == QLatin1String("QSQLITE")) {
            const QVariant h = db.driver()->handle();
            if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
                job->lite = *static_cast<sqlite3 *const *>(h.constData());
        } else {
            job->serverPid = scalarOn(db, QStringLiteral("select pg_backend_pid()"), {}).toInt();
        }
    }
    int n = 0;
    for (const CountStatement &s : statements) {
        if (job->cancelled || (atMost > 0 && n > atMost))
            break;
        n += scalarOn(db, s.sql, s.binds).toInt();
    }
    {
        QMutexLocker lock(&job->mutex);
        job->lite = nullptr;
        job->serverPid = 0;
    }
    return atMost > 0 ? qMin(n, atMost + 1) : n;
}

class CountThread : public QThread {
    Q_OBJECT
public:
    CountThread(std::shared_ptr<BackgroundCount::Job> job, QList<CountStatement> statements, int atMost, quint64 generation)
        : m_job(std::move(job)), m_statements(std::move(statements)), m_atMost(atMost), m_generation(generation)
    {
    }
signals:
    void done(quint64 generation, int n, const QString &error);

protected:
    void run() override
    {
        const QString name = QStringLiteral("vantor_count_%1").arg(++s_connections);
        int n = 0;
        QString error;
        try {
            n = countOn(name, m_job.get(), m_statements, m_atMost);
        } catch (const DbError &e) {
            error = e.message();
        }
        QSqlDatabase::removeDatabase(name);   // the connection's handle went out of scope in countOn
        if (!m_job->cancelled)
            emit done(m_generation, n, error);
    }

private:
    std::shared_ptr<BackgroundCount::Job> m_job;
    QList<CountStatement> m_statements;
    int m_atMost;
    quint64 m_generation;
};

} // namespace

BackgroundCount::BackgroundCount(QObject *parent) : QObject(parent)
{
}

BackgroundCount::~BackgroundCount()
{
    // Interrupted, the statement ends at once; the thread's end is waited
    // for so that no connection outlives the program's.
    const std::shared_ptr<Job> job = m_job;
    cancel();
    if (job && job->thread)
        job->thread->wait();
}

void BackgroundCount::start(const QList<CountStatement> &statements, int atMost)
{
    cancel();
    // A database in memory is this connection's alone: a copy would open
    // another, empty one. It is counted here, the figure arriving all the same.
    const QString file = Db::shared().databaseName();
    if (Db::sharedKind() == DbKindSQLite && (file.isEmpty() || file == QLatin1String(":memory:") || file.contains(QLatin1String("mode=memory")))) {
        int n = 0;
        QString error;
        try {
            for (const CountStatement &s : statements) {
                if (atMost > 0 && n > atMost)
                    break;
                n += Db::scalar(s.sql, s.binds).toInt();
            }
        } catch (const DbError &e) {
            error = e.message();
        }
        const quint64 generation = ++m_generation;
        m_pending = true;
        QMetaObject::invokeMethod(this, [this, generation, n, error, atMost] { finished(generation, atMost > 0 ? qMin(n, atMost + 1) : n, error); },
                                  Qt::QueuedConnection);
        return;
    }
    auto job = std::make_shared<Job>();
    auto *thread = new CountThread(job, statements, atMost, ++m_generation);
    job->thread = thread;
    connect(thread, &CountThread::done, this, &BackgroundCount::finished, Qt::QueuedConnection);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_job = job;
    m_pending = true;
    thread->start(QThread::LowPriority);
}

void BackgroundCount::cancel()
{
    // Whatever arrives from before is not delivered.
    ++m_generation;
    m_pending = false;
    if (!m_job)
        return;
    const std::shared_ptr<Job> job = std::move(m_job);
    m_job.reset();
    job->cancelled = true;
    QMutexLocker lock(&job->mutex);
    if (job->lite)
        sqlite3_interrupt(job->lite);
    if (job->serverPid > 0) {
        try {
            Db::scalar(QStringLiteral("select pg_cancel_backend(?)"), {job->serverPid});
        } catch (const DbError &) {
            // The statement ends by itself; its result is not delivered.
        }
    }
}

bool BackgroundCount::running() const
{
    return m_pending;
}

void BackgroundCount::finished(quint64 generation, int n, const QString &error)
{
    if (generation != m_generation)
        return;
    m_job.reset();
    m_pending = false;
    if (error.isEmpty())
        emit counted(n);
    else
        emit failed(error);
}

#include "BackgroundCount.moc"
