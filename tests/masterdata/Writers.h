#pragma once
// Several workstations at once: starts goods_writer processes on this
// suite's database and waits for all of them.
#include "support/TestDb.h"

#include <QProcess>
#include <QtTest>
#include <memory>

// Runs one writer per argument list; false (with its error output in `why`)
// when one did not end well.
inline bool runWriters(const QList<QStringList> &argumentLists, QString *why)
{
    const DbTarget t = TestDb::target();
    std::vector<std::unique_ptr<QProcess>> procs;
    for (const QStringList &args : argumentLists) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WRITER_KIND"), QString::number(t.kind));
        env.insert(QStringLiteral("WRITER_FILE"), t.file);
        env.insert(QStringLiteral("WRITER_SERVER"), t.server);
        env.insert(QStringLiteral("WRITER_DATABASE"), t.database);
        env.insert(QStringLiteral("WRITER_USER"), t.user);
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(GOODS_WRITER), args);
        procs.push_back(std::move(p));
    }
    for (auto &p : procs) {
        if (!p->waitForFinished(180000) || p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
            *why = QString::fromLocal8Bit(p->readAllStandardError());
            return false;
        }
    }
    return true;
}
