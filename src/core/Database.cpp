#include "Database.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QRegularExpression>

#include <sqlite3.h>

namespace {
// vt_seq(code): the integer behind the last "-" of a document number, 0 when
// that part is not an integer of at most 2147483647. Registered on every
// SQLite connection so that the numbering scan stays inside the engine.
void vtSeq(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const unsigned char *s = sqlite3_value_text(argv[0]);
    if (!s) {
        sqlite3_result_int64(ctx, 0);
        return;
    }
    const int n = sqlite3_value_bytes(argv[0]);
    int start = 0;
    for (int i = n - 1; i >= 0; --i) {
        if (s[i] == '-') {
            start = i + 1;
            break;
        }
    }
    const int len = n - start;
    if (len < 1 || len > 10) {
        sqlite3_result_int64(ctx, 0);
        return;
    }
    sqlite3_int64 v = 0;
    for (int i = start; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9') {
            sqlite3_result_int64(ctx, 0);
            return;
        }
        v = v * 10 + (s[i] - '0');
    }
    sqlite3_result_int64(ctx, v > 2147483647 ? 0 : v);
}

void registerFunctions(const QSqlDatabase &db)
{
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return;
    sqlite3 *handle = *static_cast<sqlite3 *const *>(h.constData());
    if (handle)
        sqlite3_create_function_v2(handle, "vt_seq", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, vtSeq, nullptr, nullptr, nullptr);
}

QString driverText(const QSqlError &e)
{
    QString t = e.text().trimmed();
    if (t.isEmpty())
        t = e.databaseText().trimmed();
    return t;
}
}

QSqlDatabase Db::open(const DbTarget &target, const QString &connectionName)
{
    close(connectionName);
    if (target.kind == DbKindSQLite) {
        if (target.file.isEmpty())
            throw DbError(QStringLiteral("未指定数据库文件。"));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(target.file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            const QString reason = driverText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName);
            throw DbError(reason);
        }
        // WAL lets readers on other workstations go on while one writes;
        // NORMAL keeps the file consistent and avoids a sync per statement.
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        registerFunctions(db);
        return db;
    }
    if (target.kind == DbKindPostgres) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        QString host = target.server.trimmed();
        int port = -1;
        const int colon = host.lastIndexOf(QLatin1Char(':'));
        if (colon > 0) {
            bool ok = false;
            const int p = host.mid(colon + 1).toInt(&ok);
            if (ok) {
                port = p;
                host = host.left(colon);
            }
        }
        if (!host.isEmpty())
            db.setHostName(host);
        if (port > 0)
            db.setPort(port);
        db.setDatabaseName(target.database);
        if (!target.user.isEmpty())
            db.setUserName(target.user);
        if (!target.password.isEmpty())
            db.setPassword(target.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        if (!db.open()) {
            const QString reason = driverText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName);
            throw DbError(reason);
        }
        QSqlQuery q(db);
        q.exec(QStringLiteral("SET client_min_messages TO WARNING"));
        return db;
    }
    throw DbError(QStringLiteral("未知的数据库类型：%1").arg(target.kind));
}

void Db::close(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

QSqlDatabase Db::shared()
{
    return QSqlDatabase::database(QString::fromLatin1(SharedName), false);
}

void Db::openShared(const DbTarget &target)
{
    open(target, QString::fromLatin1(SharedName));
}

void Db::closeShared()
{
    close(QString::fromLatin1(SharedName));
}

bool Db::sharedIsOpen()
{
    return QSqlDatabase::contains(QString::fromLatin1(SharedName)) && shared().isOpen();
}

int Db::kind(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QPSQL") ? DbKindPostgres : DbKindSQLite;
}

QVariant Db::normalise(const QVariant &value, int kind)
{
    Q_UNUSED(kind);
    switch (value.typeId()) {
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(QMetaType(QMetaType::QString));
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                            : QVariant(QMetaType(QMetaType::QString));
    }
    default:
        return value;
    }
}

QSqlQuery Db::exec(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("数据库连接尚未打开。"));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const int k = kind(db);
    if (binds.isEmpty()) {
        if (!q.exec(sql))
            throw DbError(driverText(q.lastError()));
        return q;
    }
    if (!q.prepare(sql))
        throw DbError(driverText(q.lastError()));
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, normalise(binds.at(i), k));
    if (!q.exec())
        throw DbError(driverText(q.lastError()));
    return q;
}

QVariant Db::scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = exec(db, sql, binds);
    if (q.next())
        return q.value(0);
    return {};
}

QList<QVariantMap> Db::rows(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = exec(db, sql, binds);
    QList<QVariantMap> out;
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    while (q.next()) {
        QVariantMap m;
        for (int i = 0; i < n; ++i)
            m.insert(rec.fieldName(i), q.value(i));
        out.append(m);
    }
    return out;
}

QVariantMap Db::firstRow(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = exec(db, sql, binds);
    QVariantMap m;
    if (q.next()) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            m.insert(rec.fieldName(i), q.value(i));
    }
    return m;
}

bool Db::isPlainIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

QString Db::ident(const QString &name)
{
    if (!isPlainIdentifier(name))
        throw DbError(QStringLiteral("名称“%1”不是合法的表名或字段名。").arg(name));
    return name;
}

bool Db::tableExists(const QSqlDatabase &db, const QString &table)
{
    const QStringList tables = db.tables(QSql::Tables);
    for (const QString &t : tables)
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QVariant Db::value(const QVariantMap &row, const QString &column)
{
    auto it = row.constFind(column);
    if (it != row.constEnd())
        return it.value();
    for (auto i = row.constBegin(); i != row.constEnd(); ++i)
        if (i.key().compare(column, Qt::CaseInsensitive) == 0)
            return i.value();
    return {};
}

QDate Db::toDate(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    if (s.isEmpty())
        return {};
    QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    return d;
}

QDateTime Db::toDateTime(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    QString s = v.toString().trimmed();
    if (s.isEmpty())
        return {};
    s.replace(QLatin1Char('T'), QLatin1Char(' '));
    QDateTime dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

Transaction::Transaction(const QSqlDatabase &db) : m_db(db)
{
    if (!m_db.transaction())
        throw DbError(driverText(m_db.lastError()));
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_db.commit())
        throw DbError(driverText(m_db.lastError()));
    m_done = true;
}

PreparedStatement::PreparedStatement(const QSqlDatabase &db, const QString &sql)
    : m_query(db), m_kind(Db::kind(db))
{
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw DbError(driverText(m_query.lastError()));
}

void PreparedStatement::exec(const QVariantList &binds)
{
    for (int i = 0; i < binds.size(); ++i)
        m_query.bindValue(i, Db::normalise(binds.at(i), m_kind));
    if (!m_query.exec())
        throw DbError(driverText(m_query.lastError()));
}
