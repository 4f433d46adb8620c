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

void SetConfigs(const ConfigChanges &changes)
{
    const QSqlDatabase db = Db::shared();
    try {
        Transaction tx(db);
        for (auto it = changes.values.cbegin(); it != changes.values.cend(); ++it)
            Db::exec(db, QStringLiteral("update SysConfig set ConfigValue=? where ConfigCode=?"), {it.value(), it.key()});
        for (auto it = changes.texts.cbegin(); it != changes.texts.cend(); ++it)
            Db::exec(db, QStringLiteral("update SysConfig set ConfigText=? where ConfigCode=?"), {it.value(), it.key()});
        for (auto it = changes.ints.cbegin(); it != changes.ints.cend(); ++it)
            Db::exec(db, QStringLiteral("update SysConfig set ConfigInt=? where ConfigCode=?"), {it.value(), it.key()});
        tx.commit();
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("帐套属性没有保存，全部设置保持原样。原因：%1").arg(e.message()), e.nativeCode());
    }
}
