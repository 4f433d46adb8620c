#include "LinkDatabase.h"
#include "AppHome.h"
#include "Database.h"
#include "Migrator.h"

DbTarget LinkDatabase::target(const QString &code)
{
    const auto link = LinksStore::link(code);
    if (!link)
        throw DbError(QStringLiteral("链接“%1”不存在。").arg(code));
    const DbTarget target = LinksStore::targetFor(*link, AppHome::current());
    LinksStore::requireExisting(target);
    return target;
}

void LinkDatabase::openShared(const QString &code)
{
    Db::openShared(target(code));
}

void LinkDatabase::tryTarget(const DbTarget &target)
{
    static const QString name = QStringLiteral("vantor_check");
    LinksStore::requireExisting(target);
    try {
        Db::open(target, name);
    } catch (...) {
        Db::close(name);
        throw;
    }
    Db::close(name);
}

QString LinkDatabase::migrate()
{
    return Migrator::backupAndMigrate(Db::shared(), AppHome::backupFolder());
}

int LinkDatabase::schemaVersion()
{
    return Migrator::currentVersion(Db::shared());
}

void LinkDatabase::addSampleFirm(const QDate &today)
{
    DemoData::addSampleFirm(Db::shared(), today);
}

void LinkDatabase::generateDemo(const DemoData::Sizes &sizes, const QDate &today, const std::function<void(int percent)> &progress)
{
    DemoData::generate(Db::shared(), sizes, today, progress);
}
