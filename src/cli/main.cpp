// vantorctl: set up an application home, add sample data, migrate databases.

#include "core/AppHome.h"
#include "core/Database.h"
#include "core/DemoData.h"
#include "core/HomeSetup.h"
#include "core/LinksStore.h"
#include "core/Migrator.h"
#include "core/ReportData.h"
#include "report/PrintMenu.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

int usage()
{
    err() << "用法：vantorctl <命令> [选项]\n"
             "  init    [--home DIR] [--demo]                     创建新的程序目录及数据库\n"
             "  demo    [--home DIR] [--link CODE] --clients N --goods N --quotes N [--lines N]\n"
             "                                                    生成批量示例数据\n"
             "  migrate [--home DIR] [--link CODE]                备份后升级数据库\n"
             "  report  [--home DIR] [--link CODE] --print-id N --item M --code 单据编号 --out 文件.pdf [--operator 操作员]\n"
             "                                                    用数据库中的报表模板把一张报价单或合同输出为 PDF\n";
    err().flush();
    return 2;
}

// Opens the business database of a link of the current home.
QSqlDatabase openLinkDatabase(const QString &code)
{
    const auto link = LinksStore::link(code);
    if (!link)
        throw DbError(QStringLiteral("链接“%1”不存在。").arg(code));
    const DbTarget target = LinksStore::targetFor(*link, AppHome::current());
    LinksStore::requireExisting(target);
    return Db::open(target, QStringLiteral("vantorctl"));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantor"));

    QStringList args = app.arguments();
    if (args.size() < 2)
        return usage();
    const QString command = args.at(1);
    args.removeAt(1);

    QCommandLineParser p;
    p.addHelpOption();
    p.addOption({QStringLiteral("home"), QStringLiteral("程序目录"), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("demo"), QStringLiteral("加入示例企业数据")});
    p.addOption({QStringLiteral("link"), QStringLiteral("链接编号"), QStringLiteral("CODE"), QStringLiteral("1")});
    p.addOption({QStringLiteral("clients"), QStringLiteral("客户数量"), QStringLiteral("N"), QStringLiteral("0")});
    p.addOption({QStringLiteral("goods"), QStringLiteral("商品数量"), QStringLiteral("N"), QStringLiteral("0")});
    p.addOption({QStringLiteral("quotes"), QStringLiteral("报价单数量"), QStringLiteral("N"), QStringLiteral("0")});
    p.addOption({QStringLiteral("lines"), QStringLiteral("每张报价单的明细行数"), QStringLiteral("N"), QStringLiteral("10")});
    p.addOption({QStringLiteral("print-id"), QStringLiteral("打印菜单编号"), QStringLiteral("N")});
    p.addOption({QStringLiteral("item"), QStringLiteral("菜单项序号"), QStringLiteral("M"), QStringLiteral("1")});
    p.addOption({QStringLiteral("code"), QStringLiteral("单据编号"), QStringLiteral("DOCUMENT")});
    p.addOption({QStringLiteral("out"), QStringLiteral("输出的 PDF 文件"), QStringLiteral("FILE")});
    p.addOption({QStringLiteral("operator"), QStringLiteral("操作员（默认 Admin）"), QStringLiteral("NAME"), QStringLiteral("Admin")});
    if (!p.parse(args)) {
        err() << p.errorText() << "\n";
        return usage();
    }
    const QString home = AppHome::resolve(p.value(QStringLiteral("home")));
    AppHome::setCurrent(home);

    try {
        if (command == QLatin1String("init")) {
            HomeSetup::create(home);
            if (p.isSet(QStringLiteral("demo"))) {
                QSqlDatabase db = openLinkDatabase(QStringLiteral("1"));
                DemoData::addSampleFirm(db, QDate::currentDate());
            }
            out() << "已创建程序目录：" << QDir::toNativeSeparators(home) << "\n";
            return 0;
        }
        if (command == QLatin1String("demo")) {
            DemoData::Sizes sz;
            sz.clients = p.value(QStringLiteral("clients")).toInt();
            sz.goods = p.value(QStringLiteral("goods")).toInt();
            sz.quotes = p.value(QStringLiteral("quotes")).toInt();
            sz.linesPerQuote = p.value(QStringLiteral("lines")).toInt();
            if (sz.clients < 0 || sz.goods < 0 || sz.quotes < 0 || sz.linesPerQuote < 0) {
                err() << "数量不能为负数。\n";
                return 2;
            }
            QSqlDatabase db = openLinkDatabase(p.value(QStringLiteral("link")));
            Migrator::backupAndMigrate(db, AppHome::backupFolder());
            QElapsedTimer t;
            t.start();
            DemoData::generate(db, sz, QDate::currentDate(), [](int pct) { err() << "\r" << pct << "%"; err().flush(); });
            err() << "\n";
            out() << "已生成示例数据：客户 " << sz.clients << "，商品 " << sz.goods << "，报价单 " << sz.quotes << "（每张 "
                  << sz.linesPerQuote << " 行），用时 " << QString::number(t.elapsed() / 1000.0, 'f', 1) << " 秒\n";
            return 0;
        }
        if (command == QLatin1String("migrate")) {
            QSqlDatabase db = openLinkDatabase(p.value(QStringLiteral("link")));
            const int before = Migrator::currentVersion(db);
            const QString backup = Migrator::backupAndMigrate(db, AppHome::backupFolder());
            const int after = Migrator::currentVersion(db);
            if (!backup.isEmpty())
                out() << "已备份到：" << QDir::toNativeSeparators(backup) << "\n";
            out() << "数据库版本：" << before << " -> " << after << "\n";
            return 0;
        }
        if (command == QLatin1String("report")) {
            bool okId = false, okItem = false;
            const int printId = p.value(QStringLiteral("print-id")).toInt(&okId);
            const int item = p.value(QStringLiteral("item")).toInt(&okItem);
            const QString code = p.value(QStringLiteral("code"));
            const QString outFile = p.value(QStringLiteral("out"));
            if (!okId || !okItem || code.isEmpty() || outFile.isEmpty()) {
                err() << "report 需要 --print-id、--item、--code 和 --out。\n";
                return usage();
            }
            QSqlDatabase db = openLinkDatabase(p.value(QStringLiteral("link")));
            if (Migrator::currentVersion(db) < Migrator::latestVersion())
                Migrator::backupAndMigrate(db, AppHome::backupFolder());
            Db::openShared(LinksStore::targetFor(*LinksStore::link(p.value(QStringLiteral("link"))), AppHome::current()));
            const QList<ReportDataset> common = {ReportData::company(Db::shared()),
                                                 ReportData::operatorData(Db::shared(), p.value(QStringLiteral("operator")))};
            QElapsedTimer t;
            t.start();
            const ReportDocument doc = PrepareMenuTemplate(printId, item, ReportData::document(Db::shared(), code), true, common);
            doc.exportPdf(outFile);
            out() << "已输出 " << doc.pageCount() << " 页到：" << QDir::toNativeSeparators(outFile) << "（用时 "
                  << QString::number(t.elapsed() / 1000.0, 'f', 2) << " 秒）\n";
            return 0;
        }
    } catch (const DbError &e) {
        err() << "错误：" << e.message() << "\n";
        return 1;
    } catch (const ReportError &e) {
        err() << "错误：" << e.message() << "\n";
        return 1;
    }
    return usage();
}
