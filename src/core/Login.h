#pragma once
// The non-visual part of logging in: read the link, remember the last user,
// open the business database on the shared connection (migrating an older one
// after a backup copy), test the password and fill the session values.

#include <QDate>
#include <QString>
#include <QStringList>

struct LoginOutcome {
    enum Status { Ok, EmptyOperator, NoLink, ConnectFailed, WrongPassword };
    Status status = Ok;
    QString detail;   // the driver's reason for ConnectFailed
    bool ok() const { return status == Ok; }
};

// A matching old-form password is replaced by its hash; when that hash cannot
// be computed the login is refused with PasswordHashError and nothing changes.
LoginOutcome CoreLogin(const QString &linkCode, const QString &operatorName, const QString &password,
                       const QDate &loginDate);

// The login's own check for work done without a session (the command line),
// on the shared connection: an enabled operator of that name whose password
// matches (an empty stored value is no password) and who holds every right
// of `rights` (own grant or role grant). Nothing is written: an old-form
// password that matches stays as it is until the next login.
enum class OperatorCheck { Ok, WrongPassword, NoRight };
OperatorCheck CheckOperator(const QString &operatorName, const QString &password, const QStringList &rights,
                            QString *missingRight = nullptr);

// Reads the enabled operator names of a link's database on a connection of its
// own (the shared one is not touched) and stores them in Links.LinksOperator.
// Returns false when the database cannot be read.
bool RefreshLinkOperators(const QString &linkCode);

// Stores a new password for the logged-in operator after checking the old one.
// Returns false when the old password does not match; throws DbError
// (PasswordHashError) when the new one cannot be hashed: nothing is stored.
bool ChangeOwnPassword(const QString &oldPassword, const QString &newPassword);

// The DES key of stored old-form passwords (a setting; "QWNTRH" by default).
QString LegacyPasswordKey();
