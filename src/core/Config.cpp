/*
 * Stores the account-set options of SysConfig, one row per code with a text, an integer and a
 * boolean column. Every write goes through RecordVersion::update, keyed by ConfigCode, which
 * raises the row's version. The single setters write whatever is stored and turn any DbError into
 * false. SetConfigs writes many options inside one Transaction, each checked against the version
 * the caller got from ConfigVersions. Any failure leaves the transaction uncommitted. The getters
 * read one column and map a missing row or a null to an empty text, 0 or false.
 */
#include "Config.h"
#include "Database.h"
#include "RecordVersion.h"

#include <QStringList>

namespace {
// One option written, its version raised so that a window holding it as
// read does not write over it; `expected` >= 0 writes only that version.
void writeOption(const QSqlDatabase &db, const QString &code, const QString &column, const QVariant &value, int expected)
{
    RecordVersion::Update u;
    u.table = QStringLiteral("SysConfig");
    u.idColumn = QStringLiteral("ConfigID");
    u.keyColumn = QStringLiteral("ConfigCode");
    u.key = code;
    u.expected = expected;
    try {
        RecordVersion::update(db, u, {column + QStringLiteral("=?")}, {value});
    } catch (const StaleRecord &e) {
        // An option that has no row is not stored, as before versions.
        if (!(e.deleted() && expected < 0))
            throw;
    }
}
} // namespace

QString GetConfigText(const QString &code)
{
    const QVariant v = Db::scalar(QStringLiteral("select ConfigText from SysConfig where ConfigCode=?"), {code});
    // Both a missing row (an invalid variant) and a null column give an empty text.
    return v.isNull() ? QString() : v.toString();
}

bool SetConfigText(const QString &code, const QString &text)
{
    try {
        // -1 means no version check: the value overwrites whatever is stored.
        writeOption(Db::shared(), code, QStringLiteral("ConfigText"), text, -1);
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
        writeOption(Db::shared(), code, QStringLiteral("ConfigInt"), number, -1);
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
        writeOption(Db::shared(), code, QStringLiteral("ConfigValue"), checked, -1);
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
        // A code without a version read gets -1 and is written unchecked.
        const auto version = [&](const QString &code) { return changes.versions.value(code, -1); };
        // Switches are written first, then texts, then numbers, each one an update of its own
        // within the same transaction.
        for (auto it = changes.values.cbegin(); it != changes.values.cend(); ++it)
            writeOption(db, it.key(), QStringLiteral("ConfigValue"), it.value(), version(it.key()));
        for (auto it = changes.texts.cbegin(); it != changes.texts.cend(); ++it)
            writeOption(db, it.key(), QStringLiteral("ConfigText"), it.value(), version(it.key()));
        for (auto it = changes.ints.cbegin(); it != changes.ints.cend(); ++it)
            writeOption(db, it.key(), QStringLiteral("ConfigInt"), it.value(), version(it.key()));
        // The commit comes only after every write; a throw before it leaves nothing stored.
        tx.commit();
    } catch (const StaleRecord &) {
        // Its own words say who changed an option and when.
        throw;
    } catch (const DbError &e) {
        // Any other database error is rethrown with a message saying nothing was saved, keeping
        // the native error code.
        throw DbError(QStringLiteral("帐套属性没有保存，全部设置保持原样。原因：%1").arg(e.message()), e.nativeCode());
    }
}

QMap<QString, int> ConfigVersions(const QStringList &codes)
{
    QMap<QString, int> out;
    const QString column = RecordVersion::forIdentity(QStringLiteral("ConfigID")).version;
    for (const QString &code : codes) {
        // Codes whose version comes back negative are left out of the map, so SetConfigs would
        // write them without a check.
        const int v = RecordVersion::of(Db::scalar(QStringLiteral("select %1 from SysConfig where ConfigCode=?").arg(column), {code}));
        if (v >= 0)
            out.insert(code, v);
    }
    return out;
}
