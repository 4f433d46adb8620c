#include "Rights.h"
#include "CoreNotice.h"
#include "Database.h"
#include "Session.h"

#include <QDateTime>

bool NoAuthority(const QString &code, bool log)
{
    const Session &s = Session::current();
    const QVariant held = Db::scalar(
        QStringLiteral("select 1 from DicAuthoritys where AuthorityCode = ? and Authoritied > 1 and (UserCode = ? or UserCode = ?)"),
        {code, s.operatorCode, s.roleCode.isEmpty() ? s.operatorCode : s.roleCode});
    if (held.isValid()) {
        if (log) {
            Db::exec(QStringLiteral("insert into SysLog (LogDate, LogOCode, LogOName, LogODept, LogACode) values (?, ?, ?, ?, ?)"),
                     {QDateTime::currentDateTime(), s.operatorCode, s.operatorName, s.department, code});
        }
        return false;
    }
    if (log)
        CoreNotice::info(QStringLiteral("您没有该操作权限，请联系管理员！"));
    return true;
}
