#include "AccountMaintenance.h"
#include "ScopedConnection.h"
#include "Database.h"
#include "Migrator.h"

#include <memory>
#include <QDir>
#include <QTemporaryDir>

namespace {

// The delivered database, made from the built-in migrations in a folder of
// its own that goes away with it.
class DefaultDatabase {
public:
    DefaultDatabase()
    {
        if (!m_dir.isValid())
            throw DbError(QStringLiteral("无法创建临时目录以生成默认数据库：%1").arg(m_dir.errorString()));
        DbTarget t;
        t.kind = DbKindSQLite;
        t.file = QDir(m_dir.path()).filePath(QStringLiteral("Vantor.db"));
        m_connection = std::make_unique<ScopedConnection>(t, QStringLiteral("vantor_default_database"));
        Migrator::migrate(m_connection->db());
    }
    QList<QVariantMap> rows(const QString &sql) const { return Db::rows(m_connection->db(), sql); }

private:
    QTemporaryDir m_dir;
    // Goes before the folder that holds its file.
    std::unique_ptr<ScopedConnection> m_connection;
};

// Values of a default row typed as the account set's columns want them: the
// SQLite file gives 0/1 for flags and text for dates.
QVariant typed(const QVariant &v, QMetaType::Type type)
{
    if (v.isNull())
        return QVariant(QMetaType(type));
    switch (type) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
        return v.toInt();
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::QDate:
        return Db::toDate(v);
    default:
        return v.toString();
    }
}

struct Column {
    const char *name;
    QMetaType::Type type;
};

// Inserts the default rows whose key the account set lacks. A row another
// program added meanwhile is skipped by the unique index of the key.
int addMissing(const QString &table, const QString &key, const QList<Column> &columns)
{
    const DefaultDatabase source;
    const QList<QVariantMap> rows = source.rows(QStringLiteral("select * from %1").arg(Db::ident(table)));
    QStringList names, marks;
    for (const Column &c : columns) {
        names << QLatin1String(c.name);
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("insert into %1 (%2) values (%3) on conflict do nothing")
                            .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    int added = 0;
    Transaction tx;
    for (const QVariantMap &r : rows) {
        if (Db::value(r, key).toString().isEmpty())
            continue;
        QVariantList binds;
        for (const Column &c : columns)
            binds << typed(Db::value(r, QLatin1String(c.name)), c.type);
        added += Db::exec(sql, binds).numRowsAffected() > 0 ? 1 : 0;
    }
    tx.commit();
    return added;
}

} // namespace

int AccountMaintenance::syncConfigFromDefault()
{
    return addMissing(QStringLiteral("SysConfig"), QStringLiteral("ConfigCode"),
                      {{"ConfigID", QMetaType::Int}, {"ConfigType", QMetaType::QString}, {"ConfigCode", QMetaType::QString},
                       {"ConfigName", QMetaType::QString}, {"ConfigInt", QMetaType::Int}, {"ConfigValue", QMetaType::Bool},
                       {"ConfigText", QMetaType::QString}, {"ConfigFloat", QMetaType::Double}, {"ConfigDate", QMetaType::QDate},
                       {"ConfigRemark", QMetaType::QString}});
}

int AccountMaintenance::syncAuthorityFromDefault()
{
    return addMissing(QStringLiteral("DicAuthority"), QStringLiteral("AuthorityID"),
                      {{"AuthorityID", QMetaType::QString}, {"AuthorityCode", QMetaType::QString}, {"AuthorityName", QMetaType::QString},
                       {"AuthorityRemark", QMetaType::QString}, {"Authoritied", QMetaType::Int}});
}

int AccountMaintenance::repairDuplicateClients()
{
    const QString client = QStringLiteral("客户");
    const QString old = QStringLiteral("LS-OLD-%");
    // Empty and missing values count as the same value.
    const QString same = QStringLiteral("ClientFlag = ? and ClientCode like ? and coalesce(ClientName,'') = ? and coalesce(ClientLegal,'') = ?"
                                        " and coalesce(ClientTel,'') = ? and coalesce(ClientFax,'') = ?");
    int deleted = 0;
    Transaction tx;
    const QList<QVariantMap> rows = Db::rows(QStringLiteral("select ClientID, ClientCode, ClientName, ClientLegal, ClientTel, ClientFax"
                                                            " from TClient where ClientFlag = ? and ClientCode like ? order by ClientID"),
                                             {client, old});
    for (const QVariantMap &r : rows) {
        const QString code = Db::value(r, QStringLiteral("ClientCode")).toString();
        // A row deleted earlier in this scan is skipped.
        if (!Db::scalar(QStringLiteral("select 1 from TClient where ClientID = ?"), {Db::value(r, QStringLiteral("ClientID"))}).isValid())
            continue;
        // Bound as text, never as null: a missing value compares as ''.
        const auto text = [&](const char *column) {
            const QString s = Db::value(r, QLatin1String(column)).toString();
            return s.isNull() ? QStringLiteral("") : s;
        };
        const QVariantList key = {client, old, text("ClientName"), text("ClientLegal"), text("ClientTel"), text("ClientFax")};
        if (Db::scalar(QStringLiteral("select count(*) from TClient where ") + same, key).toInt() <= 1)
            continue;
        deleted += Db::exec(QStringLiteral("delete from TClient where ") + same + QStringLiteral(" and ClientCode <> ?"), key + QVariantList{code})
                       .numRowsAffected();
    }
    tx.commit();
    return deleted;
}
