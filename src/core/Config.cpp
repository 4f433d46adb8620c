#include "Config.h"
#include "Database.h"

QString GetConfigText(const QString &code)
{
    const QVariant v = Db::scalar(QStringLiteral("select ConfigText from SysConfig where ConfigCode=?"), {code});
    return v.isNull() ? QString() : v.toString();
}

bool SetConfigText(const QString &code, const QString &text)
{
    try {
        Db::exec(QStringLiteral("update SysConfig set ConfigText=? where ConfigCode=?"), {text, code});
        return true;
    } catch (const DbError &) {
        return false;
    }
}

int GetConfigInt(const QString &code)
{
    const QVariant v = Db::scalar(QStringLiteral("select ConfigInt from SysConfig where ConfigCode=?"), {code});
    return v.isNull() ? 0 : v.toInt();
}

bool SetConfigInt(const QString &code, int number)
{
    try {
        Db::exec(QStringLiteral("update SysConfig set ConfigInt=? where ConfigCode=?"), {number, code});
        return true;
    } catch (const DbError &) {
        return false;
    }
}

bool GetConfigValue(const QString &code)
{
    const QVariant v = Db::scalar(QStringLiteral("select ConfigValue from SysConfig where ConfigCode=?"), {code});
    return v.isNull() ? false : v.toBool();
}

bool SetConfigValue(const QString &code, bool checked)
{
    try {
        Db::exec(QStringLiteral("update SysConfig set ConfigValue=? where ConfigCode=?"), {checked, code});
        return true;
    } catch (const DbError &) {
        return false;
    }
}
