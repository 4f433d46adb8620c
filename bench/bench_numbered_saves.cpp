// Four processes save 300 numbered quotations each at the same time (a header
// and three lines per save), on SQLite and on PostgreSQL when
// VANTOR_TEST_PGHOST is set. Reports saves per second, failed saves,
// renumbered saves, duplicates and gaps in the sequence.
//
//   bench_numbered_saves [saves-per-process] [--naive]
//
// --naive saves the way screens did before NumberedSave (NextBillNoByID,
// then the inserts in a deferred transaction), for comparison.

#include "core/Migrator.h"
#include "core/NumberedSave.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QTextStream>

namespace {
QTextStream out(stdout);
constexpr int Writers = 4;

// Rebuilds the target from five positional strings (kind, file, server, database, user), the order
// argsOf writes them. A missing field comes back empty, and a missing kind becomes 0.
DbTarget targetFromArgs(const QStringList &a)
{
    DbTarget t;
    t.kind = a.value(0).toInt();
    t.file = a.value(1);
    t.server = a.value(2);
    t.database = a.value(3);
    t.user = a.value(4);
    return t;
}

// Must keep the same field order as targetFromArgs, because each child reads these strings after
// its own three arguments.
QStringList argsOf(const DbTarget &t)
{
    return {QString::number(t.kind), t.file, t.server, t.database, t.user};
}

// Writes one header and three lines, all keyed by the same number. It opens no transaction of its
// own, so in the naive path a failed insert is undone together with the rest of the document.
void writeDocument(const QSqlDatabase &db, const QString &number, int writer, int i)
{
    Db::exec(db, QStringLiteral("insert into TQuo (QuoFlag, QuoACode, QuoTitle, QuoDate, QuoMoney) values (?,?,?,?,?)"),
             {QStringLiteral("报价单"), number, QStringLiteral("进程%1-%2").arg(writer).arg(i), QDate::currentDate(), 300.0});
    for (int l = 1; l <= 3; ++l)
        Db::exec(db, QStringLiteral("insert into TQuos (QuosACode, ItemID, QuosShowID, QuosGoodsName, QuosPrice, QuosNumber, QuosMoney)"
                                    " values (?,?,?,?,?,?,?)"),
                 {number, 0, l, QStringLiteral("行%1").arg(l), 100.0, 1.0, 100.0});
}

// One writer process: prints "saved failed renumbered".
int child(const QStringList &a)
{
    // Arguments: writer index, saves for this process, mode, then the five target fields from
    // position 3. Any mode other than "naive" takes the NumberedSave path.
    const int writer = a.at(0).toInt();
    const int saves = a.at(1).toInt();
    const bool naive = a.at(2) == QLatin1String("naive");
    QSqlDatabase db = Db::open(targetFromArgs(a.mid(3)), QStringLiteral("writer"));
    int saved = 0, failed = 0, renumbered = 0;
    QStringList reasons;
    for (int i = 0; i < saves; ++i) {
        try {
            // Here the number is read before the transaction opens, so the commit does not cover
            // that read.
            if (naive) {
                ThlRecNo rule;
                rule.BillDate = QDate::currentDate();
                const QString number = NextBillNoByID(db, rule, 2);
                if (!db.transaction())
                    throw DbError(db.lastError().text());
                try {
                    writeDocument(db, number, writer, i);
                    if (!db.commit())
                        throw DbError(db.lastError().text());
                } catch (...) {
                    // Rolls back before rethrowing, so the connection is not left inside an open
                    // transaction for the next save.
                    db.rollback();
                    throw;
                }
            } else {
                NumberedSave save = NumberedSave::byId(2, db);
                save.save(QDate::currentDate(), [&](const QString &number) { writeDocument(db, number, writer, i); });
                // More than one attempt means the save had to take another number before it
                // succeeded.
                if (save.attempts() > 1)
                    ++renumbered;
            }
            ++saved;
        } catch (const DbError &e) {
            ++failed;
            // Keeps at most three messages, each flattened and cut to 80 characters, so the whole
            // report still fits on one output line.
            if (reasons.size() < 3)
                reasons << e.message().simplified().left(80);
        }
    }
    // Output is one line, "saved failed renumbered reasons...". The parent splits it on spaces and
    // joins everything from the fourth field on back into the reasons.
    QTextStream(stdout) << saved << ' ' << failed << ' ' << renumbered << ' ' << reasons.join(QLatin1String(" | ")).simplified() << '\n';
    return 0;
}

void run(const QString &engine, int saves, bool naive, const QString &self)
{
    qputenv("VANTOR_TEST_ENGINE", engine.toLatin1());
    QString why;
    if (!TestDb::setUp(&why)) {
        out << engine << ": skipped (" << why << ")\n";
        out.flush();
        return;
    }
    const DbTarget target = TestDb::target();
    Db::closeShared();   // the writers are the only users

    QList<QProcess *> procs;
    QElapsedTimer t;
    t.start();
    for (int w = 0; w < Writers; ++w) {
        auto *p = new QProcess;
        // Each writer is this same executable started with --child. All four start before any is
        // awaited, so they run at the same time. The timer therefore includes process start-up and
        // connection opening.
        p->start(self, QStringList{QStringLiteral("--child"), QString::number(w), QString::number(saves),
                                   naive ? QStringLiteral("naive") : QStringLiteral("helper")} + argsOf(target));
        procs << p;
    }
    int saved = 0, failed = 0, renumbered = 0;
    QStringList reasons;
    for (QProcess *p : procs) {
        // Waits with no timeout. Reading the processes in order is enough, since only the sums are
        // kept.
        p->waitForFinished(-1);
        // Empty or short output counts as zeros, because value() gives an empty string and toInt
        // gives 0.
        const QStringList f = QString::fromUtf8(p->readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        saved += f.value(0).toInt();
        failed += f.value(1).toInt();
        renumbered += f.value(2).toInt();
        const QString r = f.mid(3).join(QLatin1Char(' ')).trimmed();
        if (!r.isEmpty())
            reasons << r;
        delete p;
    }
    const double secs = t.nsecsElapsed() / 1e9;

    QSqlDatabase db = Db::open(target, QStringLiteral("check"));
    const int rows = Db::scalar(db, QStringLiteral("select count(*) from TQuo")).toInt();
    const int distinct = Db::scalar(db, QStringLiteral("select count(distinct QuoACode) from TQuo")).toInt();
    const int lines = Db::scalar(db, QStringLiteral("select count(*) from TQuos")).toInt();
    QList<int> seqs;
    QSqlQuery q = Db::exec(db, QStringLiteral("select QuoACode from TQuo"));
    // Takes the text after the last "-" as the sequence; text that is not a number becomes 0.
    while (q.next())
        seqs << TextAfterLast(QStringLiteral("-"), q.value(0).toString()).toInt();
    std::sort(seqs.begin(), seqs.end());
    // Counts sorted positions that differ from 1..n. For 1,2,4,5, positions 3 and 4 differ, giving
    // 2: one missing number counts every row after it.
    int gaps = 0;
    for (int i = 0; i < seqs.size(); ++i)
        if (seqs.at(i) != i + 1)
            ++gaps;
    out << engine << (naive ? " (naive)" : "") << ": " << Writers << " writers x " << saves << " saves in "
        << QString::number(secs, 'f', 2) << " s = " << QString::number(saved / secs, 'f', 0) << " saves/s; saved " << saved
        << ", failed " << failed << ", renumbered " << renumbered << "; stored " << rows << " documents (" << lines
        << " lines), duplicates " << (rows - distinct) << ", numbers out of sequence " << gaps << "\n";
    if (!reasons.isEmpty())
        out << "  failures: " << reasons.join(QLatin1String(" || ")) << "\n";
    out.flush();
    // Releases the query and the handle first, so nothing still refers to the "check" connection
    // when it is closed.
    q = QSqlQuery();
    db = QSqlDatabase();
    Db::close(QStringLiteral("check"));
    TestDb::tearDown();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList a = app.arguments().mid(1);
    // Child mode is checked first; everything after --child goes to the writer.
    if (a.value(0) == QLatin1String("--child"))
        return child(a.mid(1));
    // --naive may stand anywhere. Removing it leaves the save count as the first argument, or 300
    // when there is none.
    const bool naive = a.removeAll(QStringLiteral("--naive")) > 0;
    const int saves = a.isEmpty() ? 300 : a.first().toInt();
    Migrator::latestVersion();
    run(QStringLiteral("sqlite"), saves, naive, app.applicationFilePath());
    run(QStringLiteral("postgres"), saves, naive, app.applicationFilePath());
    return 0;
}
