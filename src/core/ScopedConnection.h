#pragma once

#include "Database.h"

// A connection of its own for one piece of work (a setup step, a look into
// another database): opened by the constructor, closed and removed when the
// scope ends, a throw included.
class ScopedConnection {
public:
    ScopedConnection(const DbTarget &target, const QString &connectionName);
    ~ScopedConnection();
    ScopedConnection(const ScopedConnection &) = delete;
    ScopedConnection &operator=(const ScopedConnection &) = delete;
    const QSqlDatabase &db() const { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};
