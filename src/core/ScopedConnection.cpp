#include "ScopedConnection.h"

ScopedConnection::ScopedConnection(const DbTarget &target, const QString &connectionName) : m_name(connectionName)
{
    m_db = Db::open(target, connectionName);
}

ScopedConnection::~ScopedConnection()
{
    // The last handle goes before the connection is removed.
    m_db = QSqlDatabase();
    Db::close(m_name);
}
