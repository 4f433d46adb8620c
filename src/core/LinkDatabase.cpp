/*
 * Resolves, checks and opens the business database behind a link of the current home, and runs
 * upgrades and sample data on it. target() resolves and checks the link. openShared() and
 * requireOperator() make it the shared connection. migrate(), schemaVersion(), addSampleFirm() and
 * generateDemo() work on that shared connection, which must already be open.
 */
#include "LinkDatabase.h"
#include "ScopedConnection.h"
#include "AppHome.h"
#include "Database.h"
#include "Login.h"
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
    LinksStore::requireExisting(target);
    // Only constructing the connection matters here. Opening throws when the target is not a
    // database, and the connection ends with the scope.
    ScopedConnection check(target, QStringLiteral("vantor_check"));
}

void LinkDatabase::requireOperator(const QString &code, const QString &name, const QString &password, const QStringList &rights,
                                   bool keepOpen)
{
    QString missing;
    OperatorCheck check = OperatorCheck::WrongPassword;
    try {
        openShared(code);
        check = CheckOperator(name, password, rights, &missing);
    } catch (...) {
        Db::closeShared();
        throw;
    }
    // A failed check always closes the connection; a passed one stays open only with keepOpen.
    if (check != OperatorCheck::Ok || !keepOpen)
        Db::closeShared();
    switch (check) {
    case OperatorCheck::Ok:
        return;
    case OperatorCheck::WrongPassword:
        throw DbError(QStringLiteral("操作员“%1”不存在、已停用或口令不对，没有执行任何操作。").arg(name));
    case OperatorCheck::NoRight:
        throw DbError(QStringLiteral("操作员“%1”没有该操作权限（%2），请联系管理员！").arg(name, missing));
    }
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
    // Twice would double its documents and stop half-way on its codes.
    if (DemoData::hasSampleFirm(Db::shared()))
        throw DbError(QStringLiteral("数据库中已有示例企业的数据（客户 %1），没有再次加入。").arg(QLatin1String(DemoData::SampleClientCode)));
    DemoData::addSampleFirm(Db::shared(), today);
}

void LinkDatabase::generateDemo(const DemoData::Sizes &sizes, const QDate &today, const std::function<void(int percent)> &progress)
{
    DemoData::generate(Db::shared(), sizes, today, progress);
}
