// A workstation saving new articles with automatic codes, for the tests that
// run several of them at once: `goods_writer <tag> <count>` saves articles,
// `goods_writer demo <count>` generates that many sample clients and goods.
// The database from WRITER_KIND / WRITER_FILE / WRITER_SERVER /
// WRITER_DATABASE / WRITER_USER.
#include "core/Database.h"
#include "core/DemoData.h"
#include "core/GoodsCatalogue.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString tag = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("0");
    const int count = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10;
    DbTarget t;
    t.kind = qEnvironmentVariableIntValue("WRITER_KIND");
    t.file = qEnvironmentVariable("WRITER_FILE");
    t.server = qEnvironmentVariable("WRITER_SERVER");
    t.database = qEnvironmentVariable("WRITER_DATABASE");
    t.user = qEnvironmentVariable("WRITER_USER");
    QTextStream err(stderr);
    try {
        Db::openShared(t);
        if (tag == QLatin1String("demo")) {
            DemoData::Sizes sz;
            sz.clients = count;
            sz.goods = count;
            DemoData::generate(Db::shared(), sz, QDate::currentDate());
            return 0;
        }
        for (int i = 0; i < count; ++i) {
            const QString type = QStringLiteral("0101");
            // The code proposed when the window opened, saved a moment later.
            QVariantMap values{{QStringLiteral("GoodsCode"), GoodsCatalogue::nextCode(type)},
                               {QStringLiteral("GoodsName"), QStringLiteral("并发%1-%2").arg(tag).arg(i)},
                               {QStringLiteral("GoodsType"), type}};
            if (GoodsCatalogue::insert(values, true, type, nullptr).isEmpty()) {
                err << "not saved\n";
                return 1;
            }
        }
    } catch (const DbError &e) {
        err << e.message() << "\n";
        return 1;
    }
    return 0;
}
