#pragma once
// Rights checks of the logged-in operator and the operation log.

#include <QString>

// True when the operator does NOT hold `code` (own grant or role grant with a
// state above 1). With `log` a granted check writes one SysLog row and a
// refused one shows "您没有该操作权限，请联系管理员！"; silent checks do neither.
bool NoAuthority(const QString &code, bool log = true);

class QSqlDatabase;
// True when operator `operatorCode` (of role `roleCode`, "" for none) holds
// `code` on `db`: the check of NoAuthority, without a session.
bool HoldsAuthority(const QSqlDatabase &db, const QString &code, const QString &operatorCode, const QString &roleCode);
