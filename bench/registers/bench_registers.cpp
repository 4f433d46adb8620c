// The income and expense search on 100 000 registrations with 3 lines each
// (a year and a half of them): a counterpart fragment over a year, common and
// rare, and a year without other criteria, each up to the first rows shown;
// then the edit screen opening on its own list and on one found document.
// Medians of repeated runs, in milliseconds. Runs on SQLite, and on
// PostgreSQL too when VANTOR_TEST_PGHOST is set:
//   bench_registers [documents]
#include "BenchKit.h"
#include "core/RecordSet.h"
#include "core/RegisterStore.h"
#include "registers/RegisterEditScreen.h"
#include "registers/RegisterScreens.h"
#include "registers/RegisterSearchScreen.h"
#include "support/TestDb.h"
#include "ui/NullableDateEdit.h"
#include "ui/ScreenRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <memory>

namespace {
// The shared output stream; report flushes it after every line so each figure appears as soon as
// it is measured, even if a later step hangs.
QTextStream out(stdout);

using BenchKit::medianMs;

void report(const QString &engine, const QString &what, double ms, const QString &extra = QString())
{
    out << engine << ": " << what << ": " << QString::number(ms, 'f', 2) << " ms" << extra << "\n";
    out.flush();
}

// Forty name fragments; a counterpart is one of them plus a trade plus a suffix, so searching one
// fragment matches about one counterpart in 40.
const char *const kWords[] = {"华通", "恒信", "中天", "宏达", "金桥", "瑞丰", "永盛", "东方", "长城", "星河", "远航", "博远", "诚信", "鼎盛",
                              "汇丰", "嘉禾", "锦程", "凯旋", "蓝天", "联创", "茂源", "铭泰", "南华", "鹏程", "启明", "荣发", "盛世", "泰和",
                              "天成", "万方", "伟业", "祥瑞", "鑫源", "亚泰", "裕隆", "正大", "致远", "中联", "卓越", "海川"};
const char *const kTrades[] = {"电力工程", "机电设备", "建筑工程", "智能科技", "能源科技", "水务", "环保科技", "自动化", "电气", "物业管理"};
const char *const kSummaries[] = {"办公用品", "交通费", "住宿费", "餐费", "通讯费", "快递费", "货款", "手续费"};
const char *const kDepts[] = {"销售部", "财务部", "采购部", "生产部", "技术部"};

// Registrations spread over the last 540 days, numbered as the rule numbers them.
void generate(int documents)
{
    // A fixed seed, so every run and both engines get the same counterparts, departments and
    // amounts, and their figures stay comparable.
    auto rnd = QRandomGenerator(20240601);
    const QDate today = QDate::currentDate();
    Transaction tx;
    PreparedStatement head(Db::shared(), QStringLiteral(
        "insert into TPayAndRec (PrCode, POrR, PrType, PrComp, PrResponsiDept, PrDate, PrMaker, PrResponsible, PrReason, PrCoin, PrRemark)"
        " values (?,?,?,?,?,?,?,?,?,?,?)"));
    PreparedStatement line(Db::shared(), QStringLiteral("insert into TPayAndRecs (PrCode, PrsSummary, PrsDate, PrsMoney) values (?,?,?,?)"));
    for (int i = 0; i < documents; ++i) {
        // Spreads the dates evenly back from 540 days ago: with 100 000 documents, i=0 gives 540
        // days back, i=50 000 gives (50 000*540)/100 000 = 270, and the last gives 0, today; the
        // product is taken in 64 bits so large counts do not overflow int.
        const QDate date = today.addDays(-int((qint64(documents - i) * 540) / documents));
        // The date and the one-based index padded to six digits keep each code unique, e.g. the
        // first document dated 20230101 would be SZ-20230101-000001.
        const QString code = QStringLiteral("SZ-%1-%2").arg(date.toString(QStringLiteral("yyyyMMdd"))).arg(i + 1, 6, 10, QLatin1Char('0'));
        const QString comp = QString::fromUtf8(kWords[rnd.bounded(int(std::size(kWords)))]) + QString::fromUtf8(kTrades[rnd.bounded(int(std::size(kTrades)))])
                             + QStringLiteral("有限公司");
        // The direction is chosen at random between the two values, about half each.
        head.exec({code, rnd.bounded(2) ? QStringLiteral("付款") : QStringLiteral("收款"), QStringLiteral("日常费用"), comp,
                   QString::fromUtf8(kDepts[rnd.bounded(int(std::size(kDepts)))]), date, QStringLiteral("Admin"), QStringLiteral("张伟"),
                   QStringLiteral("费用报销"), QStringLiteral("人民币"), QString()});
        for (int l = 0; l < 3; ++l)
            line.exec({code, QString::fromUtf8(kSummaries[rnd.bounded(int(std::size(kSummaries)))]), date, double(rnd.bounded(100000)) / 10.0});
    }
    // One counterpart that is rare.
    head.exec({QStringLiteral("SZ-RARE-1"), QStringLiteral("付款"), QStringLiteral("日常费用"), QStringLiteral("极光稀有测试公司"), QStringLiteral("销售部"),
               today.addDays(-200), QStringLiteral("Admin"), QString(), QString(), QString(), QString()});
    // Every insert runs in one transaction, committed once at the end.
    tx.commit();
}

void run(const QString &engine, int documents)
{
    // The engine is chosen through the environment variable, which is set before the test database
    // is set up.
    qputenv("VANTOR_TEST_ENGINE", engine.toLatin1());
    QString why;
    // If set-up fails, the engine is reported as skipped with its reason and nothing is measured.
    if (!TestDb::setUp(&why)) {
        out << engine << ": skipped (" << why << ")\n";
        out.flush();
        return;
    }
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"), QStringLiteral("销售部"));
    QElapsedTimer t;
    t.start();
    generate(documents);
    // The generation time is a single elapsed time, not a median.
    report(engine, QStringLiteral("generated %1 registrations with %2 lines").arg(documents).arg(documents * 3), t.elapsed());
    // Statistics are refreshed after the bulk load so the query planner sees the new row counts
    // before any search is timed.
    if (engine == QLatin1String("postgres"))
        Db::exec(QStringLiteral("vacuum analyze"));
    else
        Db::exec(QStringLiteral("analyze"));

    const QDate today = QDate::currentDate();
    std::unique_ptr<RegisterSearchScreen> s(qobject_cast<RegisterSearchScreen *>(ScreenRegistry::createTab(QStringLiteral("TfrmSeachPayAndRec"), nullptr)));
    s->fromDate(0)->setNullableDate(today.addDays(-365));
    s->toDate(0)->setNullableDate(today);
    // The rows the grid shows after the search (the figure first, then the count).
    const auto timed = [&](const QString &what) {
        const double ms = medianMs([&] { s->runSearch(); });
        report(engine, what, ms, QStringLiteral(" (%1 rows shown)").arg(s->results()->rowCount()));
    };
    s->setCriterionText(QStringLiteral("edtPrComp"), QStringLiteral("华通"));
    timed(QStringLiteral("search '华通' (one counterpart in 40) over a year, first rows shown"));
    s->setCriterionText(QStringLiteral("edtPrComp"), QStringLiteral("稀有"));
    timed(QStringLiteral("search '稀有' (one registration) over a year, first rows shown"));
    // An empty criterion clears the counterpart filter, leaving only the date range.
    s->setCriterionText(QStringLiteral("edtPrComp"), QString());
    timed(QStringLiteral("search a whole year without other criteria, first rows shown"));
    // Without the right to see every department: the department scope.
    TestDb::loginAs(QStringLiteral("0009"), QStringLiteral("Admin"), QString(), QStringLiteral("财务部"));
    s->setCriterionText(QStringLiteral("edtPrComp"), QStringLiteral("华通"));
    timed(QStringLiteral("search '华通' over a year, own department only, first rows shown"));
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"), QStringLiteral("销售部"));

    // Each timed run creates and destroys a whole edit screen, median of 5; the count adds one for
    // the rare registration.
    report(engine, QStringLiteral("edit screen opening on the operator's list (all %1 registrations)").arg(documents + 1), medianMs([&] {
               std::unique_ptr<QWidget> e(ScreenRegistry::createTab(QStringLiteral("TfrmPayAndRec"), nullptr));
           }, 5));
    // A separate screen is kept open, so only showDocument is timed.
    std::unique_ptr<RegisterEditScreen> edit(qobject_cast<RegisterEditScreen *>(ScreenRegistry::createTab(QStringLiteral("TfrmPayAndRec"), nullptr)));
    report(engine, QStringLiteral("one found registration shown in the edit screen"), medianMs([&] { edit->showDocument(QStringLiteral("SZ-RARE-1")); }));
    // Torn down after each engine, so the PostgreSQL run starts on a fresh database.
    TestDb::tearDown();
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Defaults to 100 000; an argument that is not a number converts to 0.
    const int documents = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    // The screens are registered before any createTab looks them up.
    RegisterRegisterScreens();
    run(QStringLiteral("sqlite"), documents);
    if (TestDb::postgresConfigured())
        run(QStringLiteral("postgres"), documents);
    return 0;
}
