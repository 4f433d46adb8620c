// Figures of 工作台 on the demo of 100 000 quotations with 10 lines each,
// a fifth of them copied into contracts (with their lines, payment records
// and a warning each) and 20 000 income and expense entries:
//   - every figure of the page computed by core, as the administrator (all
//     scope) and as an operator who sees only his own documents;
//   - the page itself: built, computed and drawn, as after a login.
// Runs on SQLite, or on PostgreSQL with VANTOR_TEST_ENGINE=postgres and the
// cluster variables of the tests. Prints medians (on SQLite also the
// program's processor time); asserts nothing. The demo takes minutes to
// make: BENCH_KEEP=FILE keeps it (an SQLite copy in FILE; on PostgreSQL the
// database stays and its name is printed), and BENCH_SQLITE_FILE=FILE or
// BENCH_PG_DATABASE=NAME measures a kept one again.
#include "BenchKit.h"
#include "core/DemoData.h"
#include "core/Session.h"
#include "core/Workbench.h"
#include "shell/WorkbenchFrm.h"
#include "support/TestDb.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QFile>
#include <ctime>
#include <QTextStream>

namespace {
using BenchKit::timed;

// Contracts copied from every fifth quotation, written set-wise.
void addContracts(const QDate &today)
{
    Transaction tx;
    Db::exec(QStringLiteral("insert into TQuo (QuoFlag, QuoACode, QuoType, QuoTitle, BillClientCode, QuoDate, QuoMaker, QuoFromACode)"
                            " select ?, 'BT' || substr(QuoACode, 3), QuoType, QuoTitle, BillClientCode, QuoDate, QuoMaker, QuoACode"
                            " from TQuo where QuoFlag=? and QuoID % 5 = 0"),
             {QStringLiteral("合同"), QStringLiteral("报价单")});
    Db::exec(QStringLiteral("insert into TQuos (QuosACode, ItemID, QuosShowID, BillGoodsCode, QuosNumber, QuosMoney)"
                            " select 'BT' || substr(l.QuosACode, 3), 0, l.QuosShowID, l.BillGoodsCode, l.QuosNumber, l.QuosMoney"
                            " from TQuos l join TQuo c on c.QuoFromACode=l.QuosACode where l.ItemID=0"));
    // A deposit on every contract, a second payment on half, a purchase paid out on a tenth.
    Db::exec(QStringLiteral("insert into TPactPAndRs (QuoACode, PprACode, PprDate, PprType, PprSJMoney)"
                            " select QuoACode, 'BF' || substr(QuoACode, 3), QuoDate, ?, QuoMoney*0.3 from TQuo where QuoFlag=?"),
             {QStringLiteral("预付款"), QStringLiteral("合同")});
    Db::exec(QStringLiteral("insert into TPactPAndRs (QuoACode, PprACode, PprDate, PprType, PprSJMoney)"
                            " select QuoACode, 'BG' || substr(QuoACode, 3), QuoDate, ?, QuoMoney*0.6 from TQuo where QuoFlag=? and QuoID % 2 = 0"),
             {QStringLiteral("进度款"), QStringLiteral("合同")});
    Db::exec(QStringLiteral("insert into TPactPAndRs (QuoACode, PprACode, PprDate, PprType, PprSJMoney)"
                            " select QuoACode, 'BH' || substr(QuoACode, 3), QuoDate, ?, QuoMoney*0.2 from TQuo where QuoFlag=? and QuoID % 10 = 0"),
             {QStringLiteral("采购付款"), QStringLiteral("合同")});
    // A warning ending on the contract's date; the older ones are done.
    Db::exec(QStringLiteral("insert into TPactWarning (QuoACode, PwACode, PwType, PwBDate, PwEDate, PwTitle, PwOverAll, PwFinish)"
                            " select QuoACode, 'BY' || substr(QuoACode, 3), ?, QuoDate, QuoDate, ?, false,"
                            " case when QuoDate<? then true else false end from TQuo where QuoFlag=?"),
             {QStringLiteral("交货预警"), QStringLiteral("按期交货提醒"), today.addDays(-20), QStringLiteral("合同")});
    tx.commit();
}

void addEntries(const QDate &today, int count)
{
    Transaction tx;
    PreparedStatement head(Db::shared(), QStringLiteral("insert into TPayAndRec (PrCode, POrR, PrDate, PrResponsiDept, PrMaker, PrComp, PrType)"
                                                         " values (?,?,?,?,?,?,?)"));
    PreparedStatement line(Db::shared(), QStringLiteral("insert into TPayAndRecs (PrCode, PrsSummary, PrsMoney) values (?,?,?)"));
    const QStringList depts{QStringLiteral("销售部"), QStringLiteral("工程部"), QStringLiteral("财务部")};
    for (int i = 0; i < count; ++i) {
        const QString code = QStringLiteral("SZ-BENCH-%1").arg(i, 6, 10, QLatin1Char('0'));
        head.exec({code, i % 3 == 0 ? QStringLiteral("收款") : QStringLiteral("付款"), today.addDays(-(i % 700)), depts.at(i % 3),
                   QStringLiteral("Admin"), QStringLiteral("示例单位"), QStringLiteral("日常")});
        line.exec({code, QStringLiteral("摘要"), 100.0 + i % 997});
        line.exec({code, QStringLiteral("摘要"), 10.0 + i % 89});
    }
    tx.commit();
}

void generateDemo(QTextStream &out, const QDate &today);
void measure(QTextStream &out, const QDate &today);

double median(const std::function<void()> &work)
{
    return BenchKit::medianMs(work, 7);
}

// The program's own processor time for `work`, median of 7: on SQLite the
// work of the database, less disturbed than the clock by other programs
// sharing the processors.
double cpuMedian(const std::function<void()> &work)
{
    auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
    };
    work();
    QList<double> runs;
    for (int i = 0; i < 7; ++i) {
        const double before = cpuMs();
        work();
        runs << cpuMs() - before;
    }
    return BenchKit::median(runs);
}
} // namespace

int main(int argc, char **argv)
{
    BenchKit::preferOffscreen();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // BENCH_SQLITE_FILE / BENCH_PG_DATABASE: a database made by an earlier
    // run (kept with BENCH_KEEP, which prints where), measured again without
    // generating anything; BENCH_PG_DATABASE is a database of the test cluster.
    const QString kept = qEnvironmentVariable("BENCH_SQLITE_FILE");
    const QString keptPg = qEnvironmentVariable("BENCH_PG_DATABASE");
    if (!kept.isEmpty() || !keptPg.isEmpty()) {
        DbTarget t;
        if (!kept.isEmpty()) {
            t.file = kept;
        } else {
            t.kind = DbKindPostgres;
            const QString port = qEnvironmentVariable("VANTOR_TEST_PGPORT");
            t.server = qEnvironmentVariable("VANTOR_TEST_PGHOST") + (port.isEmpty() ? QString() : QLatin1Char(':') + port);
            t.user = qEnvironmentVariable("VANTOR_TEST_PGUSER", QStringLiteral("postgres"));
            t.database = keptPg;
        }
        Db::openShared(t);
        TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
    } else if (!BenchKit::openDatabase(out)) {
        return 1;
    }
    const QDate today = QDate::currentDate();
    Session::current().businessDate = today;
    Messages::Recorder quiet;
    const bool reused = !kept.isEmpty() || !keptPg.isEmpty();
    out << "engine: "
        << (!kept.isEmpty() ? QStringLiteral("sqlite (") + kept + QLatin1Char(')')
                            : !keptPg.isEmpty() ? QStringLiteral("postgres (") + keptPg + QLatin1Char(')') : TestDb::engine())
        << "\n";
    if (!reused) {
        generateDemo(out, today);
        if (!qEnvironmentVariableIsEmpty("BENCH_KEEP")) {
            // The temporary folder goes with the program: an SQLite demo is copied out.
            const DbTarget t = TestDb::target();
            if (t.kind == DbKindPostgres) {
                out << "kept: BENCH_PG_DATABASE=" << t.database << "\n";
            } else {
                const QString copy = qEnvironmentVariable("BENCH_KEEP");
                QFile::remove(copy);
                Db::exec(QStringLiteral("vacuum into ?"), {copy});
                out << "kept: BENCH_SQLITE_FILE=" << copy << "\n";
            }
        }
    }
    measure(out, today);
    if (!reused && qEnvironmentVariableIsEmpty("BENCH_KEEP"))
        TestDb::tearDown();
    return 0;
}

namespace {
void generateDemo(QTextStream &out, const QDate &today)
{
    DemoData::addSampleFirm(Db::shared(), today);
    DemoData::Sizes sz;
    sz.clients = 5000;
    sz.goods = 100000;
    sz.quotes = qEnvironmentVariableIntValue("BENCH_QUOTES") > 0 ? qEnvironmentVariableIntValue("BENCH_QUOTES") : 100000;
    sz.linesPerQuote = 10;
    const double made = timed([&] {
        DemoData::generate(Db::shared(), sz, today);
        addContracts(today);
        addEntries(today, 20000);
    });
    if (TestDb::engine() == QLatin1String("postgres"))
        Db::exec(QStringLiteral("vacuum analyze"));
    else
        Db::exec(QStringLiteral("analyze"));
    out << QStringLiteral("demo: %1 quotations, %2 contracts, %3 lines, %4 payment records, %5 warnings, %6 income/expense entries (%7 s)\n")
               .arg(Db::scalar(QStringLiteral("select count(*) from TQuo where QuoFlag=?"), {QStringLiteral("报价单")}).toInt())
               .arg(Db::scalar(QStringLiteral("select count(*) from TQuo where QuoFlag=?"), {QStringLiteral("合同")}).toInt())
               .arg(Db::scalar(QStringLiteral("select count(*) from TQuos")).toInt())
               .arg(Db::scalar(QStringLiteral("select count(*) from TPactPAndRs")).toInt())
               .arg(Db::scalar(QStringLiteral("select count(*) from TPactWarning")).toInt())
               .arg(Db::scalar(QStringLiteral("select count(*) from TPayAndRec")).toInt())
               .arg(made / 1000, 0, 'f', 1);
    out.flush();
}

void measure(QTextStream &out, const QDate &today)
{
    // The administrator sees every part over every document.
    const WorkbenchAccess admin = Workbench::sessionAccess();
    WorkbenchFigures f;
    out << QStringLiteral("whole page figures, all scope: %1 ms").arg(median([&] { f = Workbench::compute(admin, today); }), 0, 'f', 1);
    if (Db::sharedKind() == DbKindSQLite)
        out << QStringLiteral(" (processor %1 ms)").arg(cpuMedian([&] { Workbench::compute(admin, today); }), 0, 'f', 1);
    out << "\n";
    out << QStringLiteral("  open %1 on %2 contracts, %3 quotations in twelve months, %4 converted, %5 overdue warnings\n")
               .arg(f.open, 0, 'f', 2)
               .arg(f.openContracts)
               .arg(f.quotationTotal)
               .arg(f.convertedTotal)
               .arg(f.overdueWarnings);
    struct Part {
        const char *name;
        std::function<Workbench::Statement()> statement;
    };
    const QList<Part> parts = {
        {"warning counts", [&] { return Workbench::warningCounts(admin, today); }},
        {"warning rows", [&] { return Workbench::warningRows(admin, today); }},
        {"ageing", [&] { return Workbench::ageing(admin, today); }},
        {"top clients", [&] { return Workbench::topClients(admin, today); }},
        {"months", [&] { return Workbench::months(admin, today); }},
        {"top goods", [&] { return Workbench::topGoods(admin, today); }},
    };
    for (const Part &p : parts) {
        const Workbench::Statement s = p.statement();
        if (!qEnvironmentVariableIsEmpty("BENCH_PRINT_SQL")) {
            out << s.sql << "\n";
            for (const QVariant &b : s.binds)
                out << "  bind: " << b.toString() << "\n";
        }
        out << QStringLiteral("  %1: %2 ms").arg(QString::fromLatin1(p.name)).arg(median([&] { Db::rows(s.sql, s.binds); }), 0, 'f', 1);
        if (Db::sharedKind() == DbKindSQLite)
            out << QStringLiteral(" (processor %1 ms)").arg(cpuMedian([&] { Db::rows(s.sql, s.binds); }), 0, 'f', 1);
        out << "\n";
    }
    // An operator who sees only the documents he made (the demo's are all
    // Admin's; this one made none): the scope narrows every statement.
    WorkbenchAccess own = Workbench::accessFor(QStringLiteral("王晓云"), QStringLiteral("销售部"), [](const QString &) { return false; });
    own.receivables = own.finance = true;
    out << QStringLiteral("whole page figures, own scope: %1 ms\n").arg(median([&] { Workbench::compute(own, today); }), 0, 'f', 1);

    // The page as a login opens it: built, computed and drawn.
    QList<double> page;
    for (int i = 0; i < 5; ++i) {
        page << timed([&] {
            TfrmWorkbench w;
            w.resize(1360, 800);
            w.show();
            w.repaint();
        });
    }
    out << QStringLiteral("start page built, computed and drawn: %1 ms\n").arg(BenchKit::median(page), 0, 'f', 1);
    out.flush();
}
} // namespace
