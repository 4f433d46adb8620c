/*
 * Logs an operator into a link's business database and runs the password checks used without a
 * session. CoreLogin looks up the link, writes its connection values and the last user, reopens
 * the shared connection on that link, migrates it after a backup, then tests the password and
 * fills Session::current(). CheckOperator works on whatever shared connection is already open and
 * writes nothing. RefreshLinkOperators reads through a separately named connection, and
 * ChangeOwnPassword depends on a session that CoreLogin has already filled. All of them find the
 * operator through loginRow and passwordMatches, so the enabled-operator filter is the same
 * everywhere.
 */
#include "Login.h"
#include "ScopedConnection.h"
#include "AppHome.h"
#include "Config.h"
#include "Database.h"
#include "LinksStore.h"
#include "Migrator.h"
#include "PasswordHash.h"
#include "Rights.h"
#include "Session.h"

#include <QFileInfo>

QString LegacyPasswordKey()
{
    // A configured key takes precedence, and the built-in key is used only when the setting is
    // empty.
    const QString k = GetConfigText(QStringLiteral("S01QP101"));
    return k.isEmpty() ? QStringLiteral("QWNTRH") : k;
}

namespace {
// The operator row that may log in: an enabled operator (not a role) by name.
QVariantMap loginRow(const QString &name)
{
    // The row must match the name, carry the operator type value rather than the role type, and be
    // enabled. A disabled operator therefore looks the same as an unknown one.
    return Db::firstRow(QStringLiteral("select * from DicOperator where OperatorName = ? and OperatorType = ? and OperatorEnabled = ?"),
                        {name, QStringLiteral("操作员"), true});
}

// The password test of every login: false for no such operator or a wrong password.
bool passwordMatches(const QVariantMap &row, const QString &password, bool *rehash)
{
    // An empty row fails before verify is called. The rehash pointer is passed on unchanged, so
    // only CoreLogin, which supplies one, learns that an old-form value matched.
    return !row.isEmpty()
        && Passwords::verify(Db::value(row, QStringLiteral("OperatorPassWord")).toString(), password, LegacyPasswordKey(), rehash);
}
}

OperatorCheck CheckOperator(const QString &operatorName, const QString &password, const QStringList &rights, QString *missingRight)
{
    // A blank name is reported as a wrong password here. CoreLogin has its own EmptyOperator
    // status for the same case.
    if (operatorName.trimmed().isEmpty())
        return OperatorCheck::WrongPassword;
    const QVariantMap row = loginRow(operatorName);
    if (!passwordMatches(row, password, nullptr))
        return OperatorCheck::WrongPassword;
    const QString code = Db::value(row, QStringLiteral("OperatorCode")).toString();
    const QString role = Db::value(row, QStringLiteral("OperatorRole")).toString();
    // The role is stored by name, so it is resolved to the role row's own code. No role gives an
    // empty roleCode, and then only the operator's own grants count.
    const QString roleCode = role.isEmpty() ? QString()
                                            : Db::scalar(QStringLiteral("select OperatorCode from DicOperator where OperatorName = ? and OperatorType = ?"),
                                                         {role, QStringLiteral("角色")}).toString();
    for (const QString &right : rights) {
        // Empty entries are skipped, and an empty rights list gives Ok. The first right that is
        // not held ends the loop and is the only one reported.
        if (!right.isEmpty() && !HoldsAuthority(Db::shared(), right, code, roleCode)) {
            if (missingRight)
                *missingRight = right;
            return OperatorCheck::NoRight;
        }
    }
    return OperatorCheck::Ok;
}

LoginOutcome CoreLogin(const QString &linkCode, const QString &operatorName, const QString &password, const QDate &loginDate)
{
    LoginOutcome out;
    if (operatorName.trimmed().isEmpty()) {
        out.status = LoginOutcome::EmptyOperator;
        return out;
    }
    const auto link = LinksStore::link(linkCode);
    if (!link) {
        out.status = LoginOutcome::NoLink;
        return out;
    }
    Session &s = Session::current();
    // The link values are written into the session before connecting. A failed connection
    // therefore still leaves the session pointing at this link.
    s.linkCode = link->code;
    s.linkDatabase = link->database;
    s.linkServer = link->server;
    s.linkUser = link->user;
    s.linkPassword = link->password;
    const int kind = LinksStore::kindOfMode(link->mode);
    // An unknown mode text returns 0 and leaves the previous dbKind unchanged.
    if (kind != 0)
        s.dbKind = kind;
    // The last user is stored before the connection and password tests, so a refused login still
    // records the name.
    LinksStore::setLastUser(operatorName);

    // The old shared connection is closed first. After any failure below it stays closed, so no
    // earlier database remains in use.
    Db::closeShared();
    try {
        const DbTarget target = LinksStore::targetFor(*link, AppHome::current());
        // This runs before openShared so that a missing SQLite file is reported instead of being
        // created empty.
        LinksStore::requireExisting(target);
        Db::openShared(target);
        // Migration sits inside the try block, so a DbError thrown while migrating also becomes
        // ConnectFailed with its message.
        Migrator::backupAndMigrate(Db::shared(), AppHome::backupFolder());
    } catch (const DbError &e) {
        Db::closeShared();
        out.status = LoginOutcome::ConnectFailed;
        out.detail = e.message();
        return out;
    }
    s.databaseDisplay = LinksStore::displayText(*link, AppHome::current());

    // The password is checked against the newly opened and migrated database, not the one used
    // before.
    const QVariantMap row = loginRow(operatorName);
    bool rehash = false;
    // On a wrong password the connection stays open and the session link values stay set. The
    // operator fields keep their previous values.
    if (!passwordMatches(row, password, &rehash)) {
        out.status = LoginOutcome::WrongPassword;
        return out;
    }
    if (rehash) {
        // Hashed first: when that fails the login is refused and the old
        // value stays (PasswordHashError reaches the caller).
        const QString hashed = Passwords::hash(password);
        // The update is keyed by OperatorCode from the row that matched, so only that operator's
        // password changes.
        Db::exec(QStringLiteral("update DicOperator set OperatorPassWord = ? where OperatorCode = ?"),
                 {hashed, Db::value(row, QStringLiteral("OperatorCode"))});
    }

    s.operatorName = operatorName;
    // An explicit column list keeps OperatorPassWord out of the session.
    s.operatorRow = Db::firstRow(
        QStringLiteral("select OperatorCode, OperatorName, OperatorRole, OperatorDept, OperatorTel, OperatorFax, OperatorMail,"
                       " OperatorIM, OperatorMP, OperatorRemark from DicOperator where OperatorName = ? and OperatorType = ?"),
        {operatorName, QStringLiteral("操作员")});
    s.operatorCode = Db::value(s.operatorRow, QStringLiteral("OperatorCode")).toString();
    s.department = Db::value(s.operatorRow, QStringLiteral("OperatorDept")).toString();
    const QString role = Db::value(s.operatorRow, QStringLiteral("OperatorRole")).toString();
    s.roleCode = role.isEmpty() ? QString()
                                : Db::scalar(QStringLiteral("select OperatorCode from DicOperator where OperatorName = ? and OperatorType = ?"),
                                             {role, QStringLiteral("角色")}).toString();
    // The first DicComp row by CompID is taken as the company.
    s.companyRow = Db::firstRow(QStringLiteral("select * from DicComp order by CompID"));
    s.businessDate = loginDate;
    return out;
}

bool RefreshLinkOperators(const QString &linkCode)
{
    const auto link = LinksStore::link(linkCode);
    if (!link)
        return false;
    // The connection has its own name, so the shared connection and any open session are left
    // untouched.
    const QString name = QStringLiteral("vantor_refresh_users");
    QStringList names;
    try {
        const DbTarget t = LinksStore::targetFor(*link, AppHome::current());
        LinksStore::requireExisting(t);
        ScopedConnection c(t, name);
        QSqlQuery q = Db::exec(c.db(), QStringLiteral("select OperatorName from DicOperator where OperatorType = ? and OperatorEnabled = ? order by OperatorCode"),
                               {QStringLiteral("操作员"), true});
        while (q.next())
            names << q.value(0).toString();
    } catch (const DbError &) {
        // Any DbError from the lookup, the existence check or the query returns false, and
        // LinksOperator keeps its old value.
        return false;
    }
    LinksStore::setLinkOperators(linkCode, names.join(QLatin1Char(',')));
    return true;
}

bool ChangeOwnPassword(const QString &oldPassword, const QString &newPassword)
{
    const Session &s = Session::current();
    const QVariantMap row = loginRow(s.operatorName);
    // No rehash flag is passed because the stored value is replaced by a new hash in any case.
    if (row.isEmpty() || !Passwords::verify(Db::value(row, QStringLiteral("OperatorPassWord")).toString(), oldPassword, LegacyPasswordKey()))
        return false;
    const QString hashed = Passwords::hash(newPassword);   // throws before anything is stored
    Db::exec(QStringLiteral("update DicOperator set OperatorPassWord = ? where OperatorName = ? and OperatorType = ? and OperatorEnabled = ?"),
             {hashed, s.operatorName, QStringLiteral("操作员"), true});
    return true;
}
