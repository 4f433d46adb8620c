#include "Database.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QRegularExpression>

#include <QHash>

namespace {
QString driverText(const QSqlError &e)
{
    QString t = e.text().trimmed();
    if (t.isEmpty())
        t = e.databaseText().trimmed();
    return t;
}

// Where the shared connection leads, kept so that a connection the server
// dropped (a restart, a network cut) can be opened again by the next action.
struct SharedLink {
    DbTarget target;
    bool known = false;
    bool broken = false;
};
SharedLink &sharedLink()
{
    static SharedLink link;
    return link;
}

bool isShared(const QSqlDatabase &db)
{
    return db.connectionName() == QLatin1String(Db::SharedName);
}

// True when the error says the server is gone rather than the statement wrong:
// SQLSTATE class 08 and the server's shutdown codes, or no code at all with
// the client library's own words for a closed connection.
bool connectionLost(const QSqlDatabase &db, const QSqlError &e)
{
    if (Db::kind(db) != DbKindPostgres)
        return false;
    if (!db.isOpen() || e.type() == QSqlError::ConnectionError)
        return true;
    const QString code = e.nativeErrorCode();
    if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") || code == QLatin1String("57P02")
        || code == QLatin1String("57P03"))
        return true;
    static const QRegularExpression words(QStringLiteral("server closed the connection|terminating connection|no connection to the server|"
                                                         "could not (send|receive) data|connection to server .* failed|SSL SYSCALL"),
                                          QRegularExpression::CaseInsensitiveOption);
    return code.isEmpty() && words.match(e.text() + QLatin1Char(' ') + e.databaseText()).hasMatch();
}

// The error of a statement or a transaction step as thrown: a lost
// connection is said as such (the engine's text beneath) and the shared one
// is marked to be opened again before the next action.
DbError errorOf(const QSqlDatabase &db, const QSqlError &e)
{
    if (connectionLost(db, e)) {
        if (isShared(db))
            sharedLink().broken = true;
        return DbError(QStringLiteral("与数据库服务器的连接已断开，请重试。\n") + driverText(e), e.nativeErrorCode());
    }
    return DbError::fromEngine(driverText(e), e.nativeErrorCode());
}

// Throws the statement's error. Inside a transaction the statement outlives
// it (see Transaction::keepUntilEnd).
[[noreturn]] void fail(const QSqlDatabase &db, const QSqlQuery &q)
{
    const QSqlError e = q.lastError();
    if (Transaction *tx = Transaction::active(db))
        tx->keepUntilEnd(q);
    throw errorOf(db, e);
}

// The connection to run the next statement on: the shared one, when the
// server dropped it and no transaction is open on it, is opened again with
// the same link first.
QSqlDatabase usable(const QSqlDatabase &db)
{
    if (!isShared(db))
        return db;
    SharedLink &link = sharedLink();
    // Open when its transaction began and closed now: the server went away
    // in the middle; the transaction is lost, and the next action opens the
    // connection again.
    if (link.known && !db.isOpen() && Transaction::active(db)) {
        link.broken = true;
        throw DbError(QStringLiteral("与数据库服务器的连接已断开，请重试。\n") + driverText(db.lastError()), db.lastError().nativeErrorCode());
    }
    if (!link.known || !(link.broken || !db.isOpen()) || Transaction::active(db))
        return db;
    // Opened again in place, not removed and added anew: every handle a
    // caller took before (a save holds one from its start) stays the same
    // connection and goes on working.
    QSqlDatabase again = QSqlDatabase::database(QString::fromLatin1(Db::SharedName), false);
    again.close();
    if (!again.open()) {
        link.broken = true;
        throw DbError(QStringLiteral("与数据库服务器的连接已断开，请重试。\n") + driverText(again.lastError()),
                      again.lastError().nativeErrorCode());
    }
    if (Db::kind(again) == DbKindPostgres)
        QSqlQuery(again).exec(QStringLiteral("SET client_min_messages TO WARNING"));
    link.broken = false;
    return again;
}

// Open transactions by connection name (connections are used by one thread).
QHash<QString, Transaction *> &openTransactions()
{
    thread_local QHash<QString, Transaction *> open;
    return open;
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
            const QString code = db.lastError().nativeErrorCode();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName);
            throw DbError::fromEngine(reason, code);
        }
        // WAL lets readers on other workstations go on while one writes;
        // NORMAL keeps the file consistent and avoids a sync per statement.
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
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
            const QString code = db.lastError().nativeErrorCode();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName);
            throw DbError::fromEngine(reason, code);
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
    SharedLink &link = sharedLink();
    link.known = false;
    open(target, QString::fromLatin1(SharedName));
    link.target = target;
    link.known = true;
    link.broken = false;
}

void Db::closeShared()
{
    sharedLink().known = false;
    sharedLink().broken = false;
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

QSqlQuery Db::exec(const QSqlDatabase &given, const QString &sql, const QVariantList &binds)
{
    const QSqlDatabase db = usable(given);
    if (!db.isOpen())
        throw DbError(QStringLiteral("数据库连接尚未打开。"));
    QSqlQuery q(db);
    // On PostgreSQL a forward-only query streams its rows, and the next
    // statement on the connection silently drops the ones not read yet; the
    // whole result is taken at once there, so callers may interleave statements.
    q.setForwardOnly(kind(db) != DbKindPostgres);
    const int k = kind(db);
    if (binds.isEmpty()) {
        if (!q.exec(sql))
            fail(db, q);
        return q;
    }
    if (!q.prepare(sql))
        fail(db, q);
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, normalise(binds.at(i), k));
    if (!q.exec())
        fail(db, q);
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

QString Db::placeholders(int n)
{
    QString out;
    out.reserve(2 * n);
    for (int i = 0; i < n; ++i)
        out += i ? QStringLiteral(",?") : QStringLiteral("?");
    return out;
}

QString Db::matchSql(const QString &expr)
{
    return expr + (sharedKind() == DbKindPostgres ? QStringLiteral(" ilike ? escape '\\'") : QStringLiteral(" like ? escape '\\'"));
}

QString Db::likeEscape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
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

Transaction::Transaction(const QSqlDatabase &db) : m_db(usable(db)), m_name(db.connectionName())
{
    if (!m_db.isOpen())
        throw DbError(QStringLiteral("数据库连接尚未打开。"));
    if (Db::kind(m_db) == DbKindSQLite) {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw DbError::fromEngine(driverText(q.lastError()), q.lastError().nativeErrorCode());
    } else if (!m_db.transaction()) {
        throw errorOf(m_db, m_db.lastError());
    }
    openTransactions().insert(m_name, this);
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollback();
    finish();
}

void Transaction::commit()
{
    if (!m_db.commit()) {
        const QSqlError e = m_db.lastError();
        throw errorOf(m_db, e);
    }
    m_done = true;
    finish();
}

void Transaction::rollback()
{
    if (!m_done)
        m_db.rollback();
    m_done = true;
    finish();
}

void Transaction::finish()
{
    auto &open = openTransactions();
    auto it = open.find(m_name);
    if (it != open.end() && it.value() == this)
        open.erase(it);
    // Now that the transaction is over, their release succeeds.
    m_kept.clear();
}

Transaction *Transaction::active(const QSqlDatabase &db)
{
    return openTransactions().value(db.connectionName(), nullptr);
}

void Transaction::keepUntilEnd(const QSqlQuery &query)
{
    if (Db::kind(m_db) == DbKindPostgres)
        m_kept.append(query);
}

PreparedStatement::PreparedStatement(const QSqlDatabase &db, const QString &sql)
    : m_query(usable(db)), m_kind(Db::kind(usable(db)))
{
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        fail(db, m_query);
    // Released after the transaction, however this object goes away.
    if (Transaction *tx = Transaction::active(db))
        tx->keepUntilEnd(m_query);
}

void PreparedStatement::exec(const QVariantList &binds)
{
    for (int i = 0; i < binds.size(); ++i)
        m_query.bindValue(i, Db::normalise(binds.at(i), m_kind));
    if (!m_query.exec()) {
        const QSqlError e = m_query.lastError();
        throw DbError::fromEngine(driverText(e), e.nativeErrorCode());
    }
}
