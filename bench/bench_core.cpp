// Core figures on generated data: the 100 000-quotation demo, the next number
// with 100 000 documents in the table, and a logged rights check.
// Runs on SQLite, and on PostgreSQL too when VANTOR_TEST_PGHOST is set.

#include "core/DemoData.h"
#include "core/Numbering.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "BenchKit.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>

namespace {
QTextStream out(stdout);

// Nanosecond samples as the median in milliseconds.
double medianMs(const QList<qint64> &ns)
{
    QList<double> ms;
    for (qint64 n : ns)
        ms << n / 1e6;
    return BenchKit::median(ms);
}

void run(const QString &engine, int quotes)
{
    qputenv("VANTOR_TEST_ENGINE", engine.toLatin1());
    QString why;
    if (!TestDb::setUp(&why)) {
        out << engine << ": skipped (" << why << ")\n";
        out.flush();
        return;
    }
    QElapsedTimer t;
    DemoData::Sizes sz;
    sz.clients = 500;
    sz.goods = 2000;
    sz.quotes = quotes;
    sz.linesPerQuote = 10;
    t.start();
    DemoData::generate(Db::shared(), sz, QDate::currentDate());
    const double genS = t.elapsed() / 1000.0;
    out << engine << ": demo " << quotes << " quotations x 10 lines: " << QString::number(genS, 'f', 1) << " s\n";
    out.flush();
    if (engine == QLatin1String("postgres")) {
        // A server vacuums a freshly loaded table on its own shortly after;
        // measure that steady state rather than the first minutes.
        Db::exec(QStringLiteral("vacuum analyze TQuo"));
    }

    QList<qint64> samples;
    QString last;
    for (int i = 0; i < 21; ++i) {
        ThlRecNo rule;
        rule.BillDate = QDate::currentDate();
        t.start();
        last = NextBillNoByID(rule, 2);
        samples << t.nsecsElapsed();
    }
    out << engine << ": NextBillNoByID over " << quotes << " documents: median " << QString::number(medianMs(samples), 'f', 2)
        << " ms (" << last << ")\n";

    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"), QStringLiteral("销售部"));
    samples.clear();
    for (int i = 0; i < 2001; ++i) {
        t.start();
        NoAuthority(QStringLiteral("Y01Y01A1B01"), true);
        samples << t.nsecsElapsed();
    }
    out << engine << ": logged NoAuthority: median " << QString::number(medianMs(samples), 'f', 3) << " ms\n";
    out.flush();
    TestDb::tearDown();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int quotes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    run(QStringLiteral("sqlite"), quotes);
    run(QStringLiteral("postgres"), quotes);
    return 0;
}
