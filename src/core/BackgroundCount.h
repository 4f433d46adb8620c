#pragma once
// A count that may take longer than a window may wait (a count of every
// match after the first rows are shown): it runs on a connection of its own
// in a thread of its own, and its result arrives later as a signal. A new
// count, cancel() or the end of its owner stops the one running: SQLite is
// interrupted, the server is asked to cancel the statement.

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>

// One "select count(*) …" with its values; the counts of a list are summed.
struct CountStatement {
    QString sql;
    QVariantList binds;
};

class BackgroundCount : public QObject {
    Q_OBJECT
public:
    explicit BackgroundCount(QObject *parent = nullptr);
    ~BackgroundCount() override;

    // Counts on a copy of the shared connection; the statements run in order
    // and stop once the sum passes `atMost` (0: no cap). Replaces a count
    // still running, whose result is then never delivered.
    void start(const QList<CountStatement> &statements, int atMost = 0);
    void cancel();
    bool running() const;

signals:
    // The sum (at most atMost + 1 when capped).
    void counted(int n);
    // The database's reason when the count failed (not when cancelled).
    void failed(const QString &message);

public:
    struct Job;

private:
    void finished(quint64 generation, int n, const QString &error);
    std::shared_ptr<Job> m_job;
    quint64 m_generation = 0;
    bool m_pending = false;
};
