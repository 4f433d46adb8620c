#pragma once
// Running vantorctl as a user or a script does, several at once when asked,
// and looking into the database it worked on.

#include "core/Database.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct Run {
    int code = -1;
    QString out, err;
};

// The operator's password comes from `password` when given, else from
// nowhere (the empty password: no terminal, no VANTOR_PASSWORD).
inline QProcess *start(const QStringList &args, const QString &password = QString(), bool withPassword = false)
{
    auto *p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("VANTOR_PASSWORD"));
    if (withPassword)
        env.insert(QStringLiteral("VANTOR_PASSWORD"), password);
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(VANTORCTL_PATH), args);
    return p;
}

// Waits for the process, collects what it said and frees it.
inline Run finish(QProcess *p)
{
    Run r;
    if (p->waitForFinished(300000)) {
        r.code = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
        r.out = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
        r.err = QString::fromUtf8(p->readAllStandardError());
    }
    delete p;
    return r;
}

// Opens the database for one look and closes it again (the command line must
// find it closed on SQLite).
inline QVariant lookScalar(const DbTarget &target, const QString &sql)
{
    QVariant v;
    {
        QSqlDatabase d = Db::open(target, QStringLiteral("look"));
        v = Db::scalar(d, sql);
    }
    Db::close(QStringLiteral("look"));
    return v;
}
