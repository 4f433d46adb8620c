// Backup, restore check and compaction of the 100 000-quotation demo
// database (figures only):
//   bench_backup [QUOTES]
// Runs on SQLite, and on PostgreSQL too when VANTOR_TEST_PGHOST is set.

#include "core/DatabaseBackup.h"
#include "core/DemoData.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

namespace {
QTextStream out(stdout);

QString mb(qint64 bytes)
{
    return QString::number(bytes / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

void run(const QString &engine, int quotes)
{
    // The engine for this run is passed through VANTOR_TEST_ENGINE, set just before TestDb::setUp
    // is called.
    qputenv("VANTOR_TEST_ENGINE", engine.toLatin1());
    QString why;
    // When setup fails, the engine is reported as skipped with its reason and none of the timings
    // run; there is nothing to tear down.
    if (!TestDb::setUp(&why)) {
        out << engine << ": skipped (" << why << ")\n";
        out.flush();
        return;
    }
    const DbTarget t = TestDb::target();
    QString missing;
    // A PostgreSQL target also needs the server tools for backup; if any are missing they are
    // named and the database is torn down.
    if (t.kind == DbKindPostgres && !DatabaseBackup::serverToolsAvailable(&missing)) {
        out << engine << ": skipped (" << missing << ")\n";
        TestDb::tearDown();
        return;
    }
    DemoData::Sizes sz;
    sz.clients = 500;
    sz.goods = 2000;
    sz.quotes = quotes;
    sz.linesPerQuote = 10;
    QElapsedTimer timer;
    timer.start();
    // With the sizes above, the default of 100 000 quotations gives 1 000 000 quotation lines over
    // 500 clients and 2 000 goods.
    DemoData::generate(Db::shared(), sz, QDate::currentDate());
    out << engine << ": demo " << quotes << " quotations x 10 lines: " << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s";
    // Only an SQLite target has a file whose size can be shown.
    if (t.kind == DbKindSQLite)
        out << ", file " << mb(QFileInfo(t.file).size());
    out << "\n";
    out.flush();

    const QString folder = QDir(TestDb::tempPath()).filePath(QStringLiteral("bench-backups"));
    // The program keeps the database open meanwhile, as the window does.
    const QString file = DatabaseBackup::newBackupPath(folder, t);
    timer.start();
    DatabaseBackup::backupShared(file);
    out << engine << ": backup: " << QString::number(timer.elapsed() / 1000.0, 'f', 2) << " s (" << mb(QFileInfo(file).size()) << ")\n";
    out.flush();

    timer.start();
    // The result of the check is not looked at; only its time is printed.
    DatabaseBackup::checkBackup(t, file);
    out << engine << ": check of the backup before a restore: " << QString::number(timer.elapsed() / 1000.0, 'f', 2) << " s\n";

    // Compaction as it comes, then after deleting half of the lines.
    for (const bool afterDeletes : {false, true}) {
        if (afterDeletes)
            Db::exec(QStringLiteral("delete from TQuos where QuosItemID % 2 = 0"));
        // For PostgreSQL the size stays 0 and is never printed.
        const qint64 before = t.kind == DbKindSQLite ? QFileInfo(t.file).size() : 0;
        timer.start();
        DatabaseBackup::compactShared();
        const double s = timer.elapsed() / 1000.0;
        // Compaction can leave the shared connection closed; it is reopened so the delete of the
        // next pass and the teardown have a database.
        if (!Db::sharedIsOpen())
            Db::openShared(t);
        out << engine << ": compaction" << (afterDeletes ? " after deleting half of the lines" : "") << ": " << QString::number(s, 'f', 2)
            << " s";
        if (t.kind == DbKindSQLite)
            out << " (" << mb(before) << " -> " << mb(QFileInfo(t.file).size()) << ")";
        out << "\n";
        out.flush();
    }
    TestDb::tearDown();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Without an argument 100 000 quotations are made; a non-numeric argument gives 0.
    const int quotes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    run(QStringLiteral("sqlite"), quotes);
    if (TestDb::postgresConfigured())
        run(QStringLiteral("postgres"), quotes);
    return 0;
}
