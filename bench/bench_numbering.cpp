// The next document number with many documents in the table: 90 % quotations
// and 10 % contracts (two rules over TQuo), dates spread over two years, on
// SQLite and on PostgreSQL when VANTOR_TEST_PGHOST is set.
//
//   bench_numbering [documents] [sqlite|postgres]    (default 1 000 000, both)
//
// Prints the median of NextBillNoByID for each rule, of NextBillNo, of a
// second prefix ending in a digit (read through the index from the heads
// ending in its stem) and of the exact scan that reads every number.

#include "core/Database.h"
#include "core/NumberedSave.h"
#include "core/Numbering.h"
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

void fill(int documents)
{
    const QDate today = QDate::currentDate();
    PreparedStatement head(Db::shared(), QStringLiteral("insert into TQuo (QuoFlag, QuoACode, QuoDate, QuoMoney) values (?,?,?,?)"));
    for (int from = 0; from < documents; from += 10000) {
        const int n = qMin(10000, documents - from);
        // Every tenth batch is contracts.
        const bool contracts = (from / 10000) % 10 == 9;
        NumberedSave::byId(contracts ? 3 : 2).saveMany([&](const NumberedSave::NumberSource &next) {
            for (int i = 0; i < n; ++i) {
                const QDate d = today.addDays(-((from + i) % 730));
                head.exec({contracts ? QStringLiteral("合同") : QStringLiteral("报价单"), next(d), d, 100.0});
            }
        });
    }
}

template <class F>
double timeIt(int runs, F f, QString *last)
{
    QList<qint64> samples;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        t.start();
        *last = f();
        samples << t.nsecsElapsed();
    }
    return medianMs(samples);
}

void run(const QString &engine, int documents)
{
    qputenv("VANTOR_TEST_ENGINE", engine.toLatin1());
    QString why;
    if (!TestDb::setUp(&why)) {
        out << engine << ": skipped (" << why << ")\n";
        out.flush();
        return;
    }
    QElapsedTimer t;
    t.start();
    fill(documents);
    out << engine << ": " << documents << " documents stored in " << QString::number(t.elapsed() / 1000.0, 'f', 1) << " s\n";
    out.flush();
    if (engine == QLatin1String("postgres"))
        Db::exec(QStringLiteral("vacuum analyze TQuo"));

    QString last;
    ThlRecNo rule;
    rule.BillDate = QDate::currentDate();
    double ms = timeIt(51, [&] { return NextBillNoByID(rule, 2); }, &last);
    out << engine << ": NextBillNoByID (quotations) median " << QString::number(ms, 'f', 3) << " ms (" << last << ")\n";
    ms = timeIt(51, [&] { return NextBillNoByID(rule, 3); }, &last);
    out << engine << ": NextBillNoByID (contracts)  median " << QString::number(ms, 'f', 3) << " ms (" << last << ")\n";
    ms = timeIt(51, [&] { return NextBillNo(rule, QStringLiteral("TQuo")); }, &last);
    out << engine << ": NextBillNo (whole table)    median " << QString::number(ms, 'f', 3) << " ms (" << last << ")\n";
    // A second prefix ending in a digit may straddle prefix and date.
    ThlRecNo odd = rule;
    BillNumbers::readRuleById(Db::shared(), odd, 2);
    odd.BillPrefix2 = QStringLiteral("J-2");
    ms = timeIt(21, [&] { return QString::number(BillNumbers::highestSequence(Db::shared(), odd, true)); }, &last);
    out << engine << ": prefix \"J-2\" (ends in a digit) median " << QString::number(ms, 'f', 3) << " ms (highest " << last << ")\n";
    // The floor it replaced: every number read.
    const QString seq = BillNumbers::seqSql(QStringLiteral("QuoACode"), Db::sharedKind());
    ms = timeIt(5, [&] {
        return Db::scalar(QStringLiteral("select max(%1) from TQuo where QuoACode like ?").arg(seq), {QStringLiteral("%J-2%")}).toString();
    }, &last);
    out << engine << ": exact scan (prefix \"J-2\")   median " << QString::number(ms, 'f', 1) << " ms (highest " << last << ")\n";
    out.flush();
    TestDb::tearDown();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int documents = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgres")})
        if (only.isEmpty() || only == engine)
            run(engine, documents);
    return 0;
}
