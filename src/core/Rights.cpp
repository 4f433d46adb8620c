/*
 * Checks an operator's grants in DicAuthoritys and, for the logged-in operator, records granted
 * checks or reports refused ones. HoldsAuthority runs the single query. NoAuthority feeds it the
 * current Session and then writes a SysLog row or shows a notice.
 */
#include "Rights.h"
#include "CoreNotice.h"
#include "Database.h"
#include "Session.h"

#include <QDateTime>

bool HoldsAuthority(const QSqlDatabase &db, const QString &code, const QString &operatorCode, const QString &roleCode)
{
    // A grant counts only when its state is above 1. With an empty role code, the operator code is
    // bound twice, so only the operator's own grant can match. Any returned row makes the scalar
    // valid.
    return Db::scalar(db, QStringLiteral("select 1 from DicAuthoritys where AuthorityCode = ? and Authoritied > 1 and (UserCode = ? or UserCode = ?)"),
                      {code, operatorCode, roleCode.isEmpty() ? operatorCode : roleCode})
        .isValid();
}

bool NoAuthority(const QString &code, bool log)
{
    const Session &s = Session::current();
    if (HoldsAuthority(Db::shared(), code, s.operatorCode, s.roleCode)) {
        if (log) {
            // A granted check with logging writes the log row before reporting the right as held.
            Db::exec(QStringLiteral("insert into SysLog (LogDate, LogOCode, LogOName, LogODept, LogACode) values (?, ?, ?, ?, ?)"),
                     {QDateTime::currentDateTime(), s.operatorCode, s.operatorName, s.department, code});
        }
        // False here means the right is held; the name's negative sense inverts the result of
        // HoldsAuthority.
        return false;
    }
    if (log)
        CoreNotice::info(QStringLiteral("您没有该操作权限，请联系管理员！"));
    return true;
}
