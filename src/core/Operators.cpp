/*
 * Keeps operators and roles in DicOperator with their grant rows in DicAuthoritys. save trims and
 * checks the record, hashes any new password before opening a transaction, then takes the write
 * lock through serialise, checks codes, names and role, inserts the row or updates it against its
 * read version, rewrites its grants and confirms an enabled operator still holds the manager
 * right. remove follows the same order of lock, checks, writes and final manager check. Every
 * refusal inside a transaction returns before t.commit() is reached.
 */
#include "Operators.h"
#include "RecordVersion.h"
#include "Database.h"
#include "PasswordHash.h"
#include "RecordSet.h"
#include "Session.h"

namespace {
QSqlDatabase connectionOf(const QString &name)
{
    // An empty name gives the shared connection; any other name looks up that existing connection
    // without opening it (the second argument is false).
    return name.isEmpty() ? Db::shared() : QSqlDatabase::database(name, false);
}

// Stored texts are never null: an empty field is ''.
QVariant text(const QString &s)
{
    // A null QString becomes the literal empty string; any other string, empty ones included,
    // passes unchanged.
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// Writes of operators and grants run one at a time: the first statement of
// the transaction takes the lock that every such write asks for, and it is
// held until commit, so what the checks read cannot change before then.
void serialise(const QSqlDatabase &db)
{
    if (Db::kind(db) == DbKindPostgres)
        Db::exec(db, QStringLiteral("lock table DicOperator in share row exclusive mode"));
    else   // a write as the first statement takes SQLite's one write lock
        Db::exec(db, QStringLiteral("update DicOperator set OperatorCode = OperatorCode where 1 = 0"));
}

// True when at least one enabled operator holds the operator manager's right,
// by his own grant or his role's, as the rights check reads them.
bool managerLeft(const QSqlDatabase &db)
{
    // A grant counts when Authoritied is above 1, i.e. 2 (granted) or 3 (partly granted) as
    // writeGrants stores them; a role's grants are found through the role row whose name equals
    // the operator's OperatorRole.
    const QVariant any = Db::scalar(db, QStringLiteral(
        "select 1 from DicOperator o where o.OperatorType = ? and o.OperatorEnabled = ? and exists ("
        " select 1 from DicAuthoritys g where g.AuthorityCode = ? and g.Authoritied > 1 and (g.UserCode = o.OperatorCode"
        " or g.UserCode in (select r.OperatorCode from DicOperator r where r.OperatorType = ? and r.OperatorName = o.OperatorRole)))"),
        {Operators::TypeOperator, true, Operators::ManagerRight, Operators::TypeRole});
    // The statement yields a row only when some operator qualifies, so an invalid value means none
    // does.
    return any.isValid();
}

bool exists(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    return Db::scalar(db, sql, binds).isValid();
}

OperatorOutcome refused(OperatorOutcome::Status status, const QString &text = QString())
{
    OperatorOutcome o;
    o.status = status;
    o.text = text;
    return o;
}

// Replaces every grant row of `userCode` with one row per DicAuthority row, copying the
// catalogue's code, name and remark.
void writeGrants(const QSqlDatabase &db, const QString &userCode, const QHash<QString, int> &states)
{
    Db::exec(db, QStringLiteral("delete from DicAuthoritys where UserCode = ?"), {userCode});
    // One row per catalogue row, unchecked rights included.
    const QList<QVariantMap> catalogue = Db::rows(
        db, QStringLiteral("select AuthorityID, AuthorityCode, AuthorityName, AuthorityRemark from DicAuthority order by AuthorityID"));
    PreparedStatement insert(db, QStringLiteral("insert into DicAuthoritys (UserCode, AuthorityID, Authoritied, AuthorityCode, AuthorityName,"
                                                " AuthorityRemark) values (?, ?, ?, ?, ?, ?)"));
    for (const QVariantMap &r : catalogue) {
        const QString id = Db::value(r, QStringLiteral("AuthorityID")).toString();
        // `states` is keyed by AuthorityID as text, while grantStates reads back keyed by
        // AuthorityCode.
        const int state = states.value(id, 1);
        // Only 2 and 3 are kept; anything else, absent ids included, is stored as 1. Example:
        // states {"7": 2, "9": 5} gives id 7 the value 2, id 9 and every other id the value 1.
        insert.exec({userCode, id, (state == 2 || state == 3) ? state : 1, Db::value(r, QStringLiteral("AuthorityCode")),
                     text(Db::value(r, QStringLiteral("AuthorityName")).toString()),
                     text(Db::value(r, QStringLiteral("AuthorityRemark")).toString())});
    }
}
} // namespace

QString Operators::versionColumn()
{
    return RecordVersion::forIdentity(QStringLiteral("OperatorID")).version;
}

void Operators::openList(RecordSet *rs, const QString &type, const QString &connection)
{
    rs->setDatabase(connectionOf(connection));
    // Every column but OperatorPassWord, plus the version column callers hand back as
    // OperatorSave::version.
    rs->setQuery(QStringLiteral("select OperatorID, OperatorCode, OperatorName, OperatorType, OperatorEnabled, OperatorRole, OperatorDept,"
                                " OperatorTel, OperatorFax, OperatorMail, OperatorIM, OperatorMP, OperatorRemark, %1"
                                " from DicOperator where OperatorType = ? order by OperatorCode")
                     .arg(versionColumn()),
                 {type});
    rs->open();
    // The whole list is read at once.
    rs->fetchAll();
}

QStringList Operators::enabledRoleNames(const QString &connection)
{
    QStringList out;
    QSqlQuery q = Db::exec(connectionOf(connection),
                           QStringLiteral("select OperatorName from DicOperator where OperatorType = ? and OperatorEnabled = ? order by OperatorCode"),
                           {TypeRole, true});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QHash<QString, int> Operators::grantStates(const QString &userCode, const QString &connection)
{
    QHash<QString, int> out;
    QSqlQuery q = Db::exec(connectionOf(connection), QStringLiteral("select AuthorityCode, Authoritied from DicAuthoritys where UserCode = ?"),
                           {userCode});
    while (q.next())
        out.insert(q.value(0).toString(), q.value(1).toInt());
    return out;
}

QString Operators::usage(const QString &operatorName, const QString &connection)
{
    const QSqlDatabase db = connectionOf(connection);
    // The first table in COperatorID order with a matching row decides the message. Example:
    // CShowText "used in #RecordCount bills" with 3 rows gives "used in 3 bills".
    for (const QVariantMap &r : Db::rows(db, QStringLiteral("select CTableName, COperatorField, CShowText from DicCOperator order by COperatorID"))) {
        // Table and column come from data: only plain names reach the statement.
        const QString table = Db::ident(Db::value(r, QStringLiteral("CTableName")).toString().trimmed());
        const QString field = Db::ident(Db::value(r, QStringLiteral("COperatorField")).toString().trimmed());
        const int count = Db::scalar(db, QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, field), {operatorName}).toInt();
        if (count > 0)
            return Db::value(r, QStringLiteral("CShowText")).toString().replace(QStringLiteral("#RecordCount"), QString::number(count));
    }
    return QString();
}

OperatorOutcome Operators::save(const OperatorSave &s, const QString &connection)
{
    OperatorRecord rec = s.record;
    // Trimmed before every check, so " A01 " is checked and stored as "A01".
    rec.code = rec.code.trimmed();
    rec.name = rec.name.trimmed();
    const bool isOperator = rec.type == TypeOperator;
    if (rec.code.isEmpty())
        return refused(OperatorOutcome::EmptyCode);
    if (rec.name.isEmpty())
        return refused(OperatorOutcome::EmptyName);
    // Compared with the trimmed code, so padding cannot get round the self-disable check.
    if (isOperator && !rec.enabled && rec.code == Session::current().operatorCode)
        return refused(OperatorOutcome::SelfDisabled);

    // Hashing is slow: done before the transaction, and a failure stores nothing.
    QString passwordHash;
    // Set with an empty text hashes nothing: an existing operator then keeps the stored password,
    // a new one is stored with ''.
    const bool setPassword = isOperator && s.password == OperatorSave::Password::Set && !s.plainPassword.isEmpty();
    if (setPassword) {
        try {
            passwordHash = Passwords::hash(s.plainPassword);
        } catch (const DbError &e) {
            return refused(OperatorOutcome::HashFailed, e.message());
        }
        // An empty hash is refused like a thrown failure.
        if (passwordHash.isEmpty())
            return refused(OperatorOutcome::HashFailed);
    }

    const QSqlDatabase db = connectionOf(connection);
    Transaction t(db);
    // Taken before the checks, so another workstation's save or delete cannot change what they
    // read until this transaction ends.
    serialise(db);
    // No type filter: a code held by a role blocks a new operator and the reverse. Existing rows
    // skip this; their code selects the row to update.
    if (s.isNew && exists(db, QStringLiteral("select 1 from DicOperator where OperatorCode = ?"), {rec.code}))
        return refused(OperatorOutcome::CodeTaken);
    // Names are unique within one type; the row's own code is excluded so saving it unchanged
    // passes.
    if (exists(db, QStringLiteral("select 1 from DicOperator where OperatorName = ? and OperatorType = ? and OperatorCode <> ?"),
               {rec.name, rec.type, rec.code}))
        return refused(OperatorOutcome::NameTaken);
    // Any role of that name counts, enabled or disabled.
    if (isOperator && !rec.role.isEmpty()
        && !exists(db, QStringLiteral("select 1 from DicOperator where OperatorName = ? and OperatorType = ?"), {rec.role, TypeRole}))
        return refused(OperatorOutcome::UnknownRole);

    int version = 0;
    // Roles always store an empty OperatorRole. The order matches the insert columns after
    // OperatorPassWord and the first ten entries of `sets`.
    const QVariantList values{text(rec.name), text(isOperator ? rec.role : QString()), text(rec.dept), text(rec.tel), text(rec.fax),
                              text(rec.mail), text(rec.im), text(rec.mp), text(rec.remark), rec.enabled};
    // A new row reports version 0.
    if (s.isNew) {
        // A new operator saved without a password has none.
        QVariantList binds{rec.code, rec.type, text(passwordHash)};
        binds << values;
        Db::exec(db, QStringLiteral("insert into DicOperator (OperatorCode, OperatorType, OperatorPassWord, OperatorName, OperatorRole,"
                                    " OperatorDept, OperatorTel, OperatorFax, OperatorMail, OperatorIM, OperatorMP, OperatorRemark,"
                                    " OperatorEnabled) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 binds);
    } else {
        QStringList sets{QStringLiteral("OperatorName = ?"), QStringLiteral("OperatorRole = ?"), QStringLiteral("OperatorDept = ?"),
                         QStringLiteral("OperatorTel = ?"), QStringLiteral("OperatorFax = ?"), QStringLiteral("OperatorMail = ?"),
                         QStringLiteral("OperatorIM = ?"), QStringLiteral("OperatorMP = ?"), QStringLiteral("OperatorRemark = ?"),
                         QStringLiteral("OperatorEnabled = ?")};
        QVariantList binds = values;
        // Left empty, the password field keeps the stored password.
        if (isOperator && (setPassword || s.password == OperatorSave::Password::Clear)) {
            sets << QStringLiteral("OperatorPassWord = ?");
            binds << text(passwordHash);
        }
        // The row and its grants are written only as they were read.
        RecordVersion::Update u;
        u.table = QStringLiteral("DicOperator");
        u.idColumn = QStringLiteral("OperatorID");
        u.keyColumn = QStringLiteral("OperatorCode");
        u.key = rec.code;
        u.extraWhere = QStringLiteral(" and OperatorType = ?");
        u.extraBinds = {rec.type};
        u.expected = s.version;
        try {
            version = RecordVersion::update(db, u, sets, binds);
        } catch (const StaleRecord &e) {
            // A vanished row becomes Missing; any other mismatch becomes Changed carrying the
            // exception's text.
            return e.deleted() ? refused(OperatorOutcome::Missing) : refused(OperatorOutcome::Changed, e.message());
        }
    }
    // Grants are rewritten on both insert and update, after the row exists.
    writeGrants(db, rec.code, s.states);
    // Checked after the writes, inside the same transaction, so the count reflects this save.
    if (!managerLeft(db))
        return refused(OperatorOutcome::NoManagerLeft);
    t.commit();
    OperatorOutcome done;
    done.version = version;
    return done;
}

OperatorOutcome Operators::remove(const QString &type, const QString &code, const QString &connection)
{
    // Checked against the logged-in operator before any lock is taken.
    if (type == TypeOperator && code == Session::current().operatorCode)
        return refused(OperatorOutcome::SelfDeleted);
    const QSqlDatabase db = connectionOf(connection);
    Transaction t(db);
    serialise(db);
    const QVariantMap row = Db::firstRow(db, QStringLiteral("select OperatorName from DicOperator where OperatorCode = ? and OperatorType = ?"),
                                         {code, type});
    if (row.isEmpty())
        return refused(OperatorOutcome::Missing);
    const QString name = Db::value(row, QStringLiteral("OperatorName")).toString();
    if (type == TypeOperator) {
        // Same connection name, so the usage counts run on the connection holding the lock.
        const QString used = usage(name, connection);
        if (!used.isEmpty())
            return refused(OperatorOutcome::InUse, used);
    } else if (exists(db, QStringLiteral("select 1 from DicOperator where OperatorRole = ?"), {name})) {
        // Disabled operators count too: enabling one again would bring the role back.
        return refused(OperatorOutcome::RoleInUse);
    }
    // Grant rows go first, then the operator or role row.
    Db::exec(db, QStringLiteral("delete from DicAuthoritys where UserCode = ?"), {code});
    Db::exec(db, QStringLiteral("delete from DicOperator where OperatorCode = ? and OperatorType = ?"), {code, type});
    // Deleting the last enabled manager, or the role that gave him the right, is refused here.
    if (!managerLeft(db))
        return refused(OperatorOutcome::NoManagerLeft);
    t.commit();
    return {};
}
