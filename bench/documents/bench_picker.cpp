// A picker keystroke over a large catalogue, against its engine's floors:
//   - the goods picker (one search per typed text, to the first rows in its
//     grid) for a one-character name ("断", thousands of matches), a name of
//     three characters and a text that matches nothing;
//   - the same searches through the gateway alone, the goods list's search
//     and the counterpart picker;
//   - the floors measured in the same run: the first 60 rows of the plain
//     statement (through a cursor on PostgreSQL) and a full scan of the three
//     columns (what a text matching nothing costs without an index).
// Goods: 100 000, or BENCH_GOODS. Runs on SQLite, or on PostgreSQL with
// VANTOR_TEST_ENGINE=postgres and the cluster variables of the tests.
// Prints medians; asserts nothing.
#include "BenchKit.h"
#include "core/DemoData.h"
#include "core/Documents.h"
#include "core/GoodsCatalogue.h"
#include "core/PagedTable.h"
#include "core/RecordSet.h"
#include "core/Session.h"
#include "documents/ChooseGoodsForBillFrm.h"
#include "support/TestDb.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QLineEdit>
#include <QTextStream>

namespace {
constexpr int Runs = 9;
using BenchKit::median;
using BenchKit::timed;

const QString kPlain = QStringLiteral("select GoodsID, GoodsCode, GoodsName from TGoods where %1 order by GoodsID");

QString anyColumn()
{
    QStringList parts;
    for (const char *c : {"GoodsName", "GoodsSpec", "GoodsModel"})
        parts << Db::matchSql(QString::fromLatin1(c));
    return QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QVariantList likes(const QString &text)
{
    const QString p = QLatin1Char('%') + Db::likeEscape(text) + QLatin1Char('%');
    return {p, p, p};
}

// The first 60 rows of the plain statement: through a cursor on the server,
// a stepped statement on SQLite.
double firstRowsFloor(const QString &text)
{
    const QString sql = kPlain.arg(anyColumn());
    QList<double> ms;
    for (int run = 0; run < Runs; ++run)
        ms << timed([&] {
            if (Db::sharedKind() == DbKindPostgres) {
                // A cursor takes no parameters: the pattern goes through a
                // setting of the transaction.
                Transaction tx;
                Db::exec(QStringLiteral("select set_config('bench.pattern', ?, true)"), {likes(text).first()});
                Db::exec(QStringLiteral("declare bench_c no scroll cursor for ")
                         + kPlain.arg(QStringLiteral("(GoodsName ilike current_setting('bench.pattern') or GoodsSpec ilike current_setting('bench.pattern')"
                                                     " or GoodsModel ilike current_setting('bench.pattern'))")));
                Db::exec(QStringLiteral("fetch 60 from bench_c"));
                tx.rollback();
            } else {
                QSqlQuery q = Db::exec(sql + QStringLiteral(" limit 60"), likes(text));
                while (q.next()) {
                }
            }
        });
    return median(ms);
}

// Every row read and compared: what matching nothing costs without an index.
double fullScan(const QString &text)
{
    QList<double> ms;
    for (int run = 0; run < Runs; ++run)
        ms << timed([&] { Db::scalar(QStringLiteral("select count(*) from TGoods where ") + anyColumn(), likes(text)); });
    return median(ms);
}

double gatewayMs(const std::function<void(RecordSet *)> &open)
{
    QList<double> ms;
    for (int run = 0; run < Runs; ++run) {
        RecordSet rs;
        ms << timed([&] { open(&rs); });
    }
    return median(ms);
}
} // namespace

int main(int argc, char **argv)
{
    BenchKit::preferOffscreen();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (!BenchKit::openDatabase(out))
        return 1;
    Messages::Recorder quiet;
    const QDate today = QDate::currentDate();
    DemoData::addSampleFirm(Db::shared(), today);
    DemoData::Sizes sz;
    sz.clients = 5000;
    sz.goods = qEnvironmentVariableIntValue("BENCH_GOODS") > 0 ? qEnvironmentVariableIntValue("BENCH_GOODS") : 100000;
    sz.quotes = 0;
    const double made = timed([&] { DemoData::generate(Db::shared(), sz, today); });
    if (Db::sharedKind() == DbKindPostgres)
        Db::exec(QStringLiteral("analyze"));
    const int catalogue = Db::scalar(QStringLiteral("select count(*) from TGoods")).toInt();
    out << "engine: " << TestDb::engine() << "\n"
        << QStringLiteral("demo: %1 goods, %2 counterparts (%3 s)\n")
               .arg(catalogue)
               .arg(Db::scalar(QStringLiteral("select count(*) from TClient")).toInt())
               .arg(made / 1000, 0, 'f', 1);
    out.flush();

    TfrmChooseGoodsForBill *picker = TfrmChooseGoodsForBill::instance();
    auto *key = picker->findChild<QLineEdit *>(QStringLiteral("edtGoodsKey"));
    const QStringList texts{QStringLiteral("断"), QStringLiteral("断路器"), QStringLiteral("NM1"), QStringLiteral("不存在的商品"), QStringLiteral("zq")};
    for (const QString &t : texts) {
        QList<double> ms;
        int rows = 0;
        for (int run = 0; run < Runs; ++run) {
            key->setText(QStringLiteral("zz"));
            picker->search();
            key->setText(t);
            ms << timed([&] {
                picker->search();
                QApplication::processEvents();
            });
            rows = picker->goods()->rowCount();
        }
        const int matching = Db::scalar(QStringLiteral("select count(*) from TGoods where ") + anyColumn(), likes(t)).toInt();
        out << QStringLiteral("goods picker \"%1\" over %2 goods (%3 match): keystroke %4 ms, gateway %5 ms, first %6 rows;"
                              " floors: first 60 rows %7 ms, full scan %8 ms\n")
                   .arg(t)
                   .arg(catalogue)
                   .arg(matching)
                   .arg(median(ms), 0, 'f', 1)
                   .arg(gatewayMs([&](RecordSet *rs) {
                            rs->setPacketRec(60);
                            Documents::searchGoods(rs, t);
                        }),
                        0, 'f', 1)
                   .arg(rows)
                   .arg(firstRowsFloor(t), 0, 'f', 1)
                   .arg(fullScan(t), 0, 'f', 1);
        out.flush();
    }
    delete picker;

    for (const QString &t : {QStringLiteral("断"), QStringLiteral("断路器"), QStringLiteral("不存在的商品")}) {
        out << QStringLiteral("goods list search \"%1\": %2 ms; counterpart picker \"%1\": %3 ms\n")
                   .arg(t)
                   .arg(gatewayMs([&](RecordSet *rs) { PagedTable::openSearch(rs, GoodsCatalogue::source(), t, 60); }), 0, 'f', 1)
                   .arg(gatewayMs([&](RecordSet *rs) {
                            rs->setPacketRec(60);
                            Documents::searchCounterparts(rs, t);
                        }),
                        0, 'f', 1);
        out.flush();
    }
    TestDb::tearDown();
    return 0;
}
