#pragma once
// Operators and roles (DicOperator) with their grants (DicAuthoritys), as the
// operator manager keeps them. A save writes the row and one grant row per
// catalogue row in one transaction, a delete removes the row with its grants;
// every write of this kind runs one at a time across workstations, so the
// checks made inside it (taken codes and names, the one operator who must
// keep the operator manager) hold when it commits.
//
// `connection` names the database connection to use; empty means the shared
// one (a second connection stands for another workstation in tests).

#include <QHash>
#include <QString>
#include <QStringList>

class RecordSet;

struct OperatorRecord {
    QString code;       // OperatorCode, also the UserCode of its grants
    QString name;       // OperatorName: login name, or role name
    QString type;       // OperatorType: Operators::TypeOperator or Operators::TypeRole
    QString role;       // OperatorRole: the role's name (operators only)
    QString dept;
    QString tel;
    QString fax;
    QString mail;
    QString im;
    QString mp;
    QString remark;
    bool enabled = true;
};

struct OperatorSave {
    enum class Password {
        Keep,    // an existing operator keeps the stored one (a new one gets none)
        Clear,   // no password
        Set,     // `plainPassword`, stored as a hash
    };
    OperatorRecord record;
    bool isNew = false;
    // OperatorRowVersion as read: an existing row is written only while it
    // is stored so (-1: whatever is stored).
    int version = -1;
    Password password = Password::Keep;
    QString plainPassword;
    // Check state of each right by AuthorityID: 1 not granted, 2 granted,
    // 3 some rights below it granted. Rights not listed are stored as 1.
    QHash<QString, int> states;
};

struct OperatorOutcome {
    enum Status {
        Ok,
        EmptyCode,
        EmptyName,
        CodeTaken,       // the code belongs to another operator or role
        NameTaken,       // another operator (or role) has the name
        UnknownRole,     // the operator's role does not exist
        Missing,         // the row was deleted meanwhile
        Changed,         // another workstation saved the row meanwhile (`text`: who and when)
        SelfDisabled,    // the logged-in operator may not disable himself
        SelfDeleted,     // nor delete himself
        NoManagerLeft,   // no enabled operator would keep the operator manager
        InUse,           // the operator's name is stored in a register or document (`text`)
        RoleInUse,       // an operator (enabled or not) has the role
        HashFailed,      // the password could not be hashed (`text`: the reason)
    };
    Status status = Ok;
    QString text;
    int version = 0;     // the row's version stored by a save
    bool ok() const { return status == Ok; }
};

namespace Operators {
// The DicOperator column of a row's version (read by openList).
QString versionColumn();
inline const QString TypeOperator = QStringLiteral("操作员");
inline const QString TypeRole = QStringLiteral("角色");
// The right that opens the operator manager.
inline const QString ManagerRight = QStringLiteral("S01M03");

// The operators or roles (`type`) by code, with their version; the stored
// password is not read.
void openList(RecordSet *rs, const QString &type, const QString &connection = QString());
// Names of the enabled roles, by code.
QStringList enabledRoleNames(const QString &connection = QString());
// The stored grant states of an operator or role, by AuthorityCode.
QHash<QString, int> grantStates(const QString &userCode, const QString &connection = QString());
// The usage message of the first DicCOperator table that stores `operatorName`
// ("#RecordCount" replaced by its number of rows); empty when none does.
QString usage(const QString &operatorName, const QString &connection = QString());

OperatorOutcome save(const OperatorSave &save, const QString &connection = QString());
// Deletes the operator or role (`type`) with its grants.
OperatorOutcome remove(const QString &type, const QString &code, const QString &connection = QString());
}
