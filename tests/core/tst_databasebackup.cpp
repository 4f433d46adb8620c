// Backup, restore and compaction of a whole database, on both engines: a
// backup taken while the program holds the database open (and another
// program writes to it) restores to the same data; what is not a database
// of this program is refused with nothing changed; compaction keeps every
// row and shrinks the file; a stop leaves nothing half-written.

#include "support/TestDb.h"
#include "core/AppHome.h"
#include "core/DatabaseBackup.h"
#include "core/DemoData.h"
#include "core/Migrator.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

namespace {
// These are the tables that digest() covers. Their order is part of the digest.
const QStringList Tables = {QStringLiteral("TClient"), QStringLiteral("TGoods"), QStringLiteral("TQuo"), QStringLiteral("TQuos"),
                            QStringLiteral("SysConfig"), QStringLiteral("DicGrids"), QStringLiteral("TStatement")};

// Every value of the listed tables, in key order: equal digests, equal data.
QByteArray digest()
{
    // For each table, the name and row count go in first. Then every row follows in first-column
    // order as lower-cased "key=value|" pairs. QVariantMap iterates its keys in sorted order, so
    // column order does not matter, and lowering the keys evens out letter case between engines.
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString &t : Tables) {
        const QList<QVariantMap> rows = Db::rows(QStringLiteral("select * from %1 order by 1").arg(t));
        h.addData(QStringLiteral("%1:%2;").arg(t).arg(rows.size()).toUtf8());
        for (const QVariantMap &r : rows)
            for (auto it = r.cbegin(); it != r.cend(); ++it)
                h.addData((it.key().toLower() + QLatin1Char('=') + it.value().toString() + QLatin1Char('|')).toUtf8());
    }
    return h.result();
}

// The function returns the permission bits, for example 0600, or -1 when stat fails, such as for a
// missing file.
int modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

bool postgres()
{
    // Any other engine is handled as a file database reached through `m_target.file`.
    return TestDb::engine() == QLatin1String("postgres");
}

// A worker process that stores pairs of statements in one transaction each,
// until it is killed: a consistent copy always holds an even number.
int runPairWriter(const QStringList &a)
{
    // The writer opens its own connection from the command-line target. Its loop ends only when
    // the process is killed or a DbError occurs. On error the message goes to stderr and the exit
    // code is 1, and the parent shows that text if nothing was written.
    const DbTarget t = TestDb::targetFromArguments(a);
    try {
        QSqlDatabase db = Db::open(t, QStringLiteral("writer"));
        for (int i = 0;; ++i) {
            Transaction tx(db);
            for (int k = 0; k < 2; ++k)
                Db::exec(db, QStringLiteral("insert into TStatement (SmTitle, SmContent) values (?, ?)"),
                         {QStringLiteral("pair"), QString(200, QLatin1Char('x'))});
            tx.commit();
            // "started" is printed only after the first commit and then flushed. The parent's
            // waitForReadyRead therefore returns only once at least one whole pair is stored.
            if (i == 0) {
                QTextStream(stdout) << "started\n";
                fflush(stdout);
            }
        }
    } catch (const DbError &e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
}
} // namespace

class TestDatabaseBackup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void backupWhileOpenRestoresIdenticalData();
    void backupIsConsistentWhileAnotherProgramWrites();
    void backupNamesNeverReplaceEachOther();
    void restoreRefusesWhatIsNotOurDatabase_data();
    void restoreRefusesWhatIsNotOurDatabase();
    void compactionKeepsRowsAndShrinks();
    void compactionRefusedWhileAnotherConnectionIsOpen();
    void stoppingLeavesNothingHalfWritten();

private:
    // Backups go into a folder under the test's temp path. The listing is sorted by name so it can
    // be compared before and after.
    QString backupFolder() const { return QDir(TestDb::tempPath()).filePath(QStringLiteral("backups")); }
    QStringList backups() const { return QDir(backupFolder()).entryList(QDir::Files, QDir::Name); }
    // The target saved here is used to reopen the shared connection after a restore or compaction
    // closes it.
    DbTarget m_target;
};

void TestDatabaseBackup::initTestCase()
{
    VANTOR_DB_INIT();
    // On the server engine, the backup tools must be present. If they are not, the test fails with
    // the names the check reports as missing.
    if (postgres()) {
        QString missing;
        if (!DatabaseBackup::serverToolsAvailable(&missing))
            QFAIL(qPrintable(missing));
    }
    m_target = TestDb::target();
    DemoData::addSampleFirm(Db::shared(), QDate(2024, 6, 18));
    DemoData::Sizes sz;
    sz.clients = 200;
    sz.goods = 300;
    sz.quotes = 500;
    sz.linesPerQuote = 10;
    // This creates 200 clients, 300 goods and 500 quotes of 10 lines each (5000 lines). The later
    // deletes then free enough pages for compaction to show.
    DemoData::generate(Db::shared(), sz, QDate(2024, 6, 18));
}

void TestDatabaseBackup::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestDatabaseBackup::init()
{
    // A restore or compaction in an earlier test may have left the shared connection closed.
    if (!Db::sharedIsOpen())
        Db::openShared(m_target);
}

void TestDatabaseBackup::backupWhileOpenRestoresIdenticalData()
{
    const QByteArray before = digest();
    const QString file = DatabaseBackup::newBackupPath(backupFolder(), m_target);
    QVERIFY(QFileInfo(file).fileName().startsWith(DatabaseBackup::baseName(m_target) + QLatin1Char('-')));
    int calls = 0;
    // The progress callback returns true to let the work go on, and it must be called at least
    // once.
    DatabaseBackup::backupShared(file, [&](int) { ++calls; return true; });
    QVERIFY(calls > 0);
    QVERIFY(QFileInfo(file).size() > 0);
    // The backup file must be readable by its owner only (0600), and the folder must be 0700.
    // checkBackup reports the schema version found in the backup.
    QCOMPARE(modeOf(file), 0600);
    QCOMPARE(modeOf(backupFolder()), 0700);
    QCOMPARE(DatabaseBackup::checkBackup(m_target, file), Migrator::latestVersion());

    // The data changes after the backup ...
    Db::exec(QStringLiteral("delete from TQuos where QuosItemID % 3 = 0"));
    Db::exec(QStringLiteral("update TClient set ClientName = 'changed'"));
    Db::exec(QStringLiteral("insert into TStatement (SmTitle) values ('after the backup')"));
    const QByteArray changed = digest();
    QVERIFY(changed != before);

    // ... and the restore brings back exactly what was backed up, keeping
    // the replaced data in a backup of its own.
    const QString safety = DatabaseBackup::restoreShared(file, backupFolder());
    Db::closeShared();
    Db::openShared(m_target);
    QCOMPARE(digest(), before);
    // Only the file engine has a database file whose permission bits can be checked.
    if (!postgres())
        QCOMPARE(modeOf(m_target.file), 0600);
    QCOMPARE(modeOf(safety), 0600);

    // The safety copy is a backup like any other: restoring it undoes the restore.
    DatabaseBackup::restoreShared(safety, backupFolder());
    Db::closeShared();
    Db::openShared(m_target);
    QCOMPARE(digest(), changed);
    DatabaseBackup::restoreShared(file, backupFolder());
    Db::closeShared();
    Db::openShared(m_target);
    QCOMPARE(digest(), before);
}

void TestDatabaseBackup::backupIsConsistentWhileAnotherProgramWrites()
{
    Db::exec(QStringLiteral("delete from TStatement"));
    QProcess writer;
    writer.setProcessChannelMode(QProcess::SeparateChannels);
    // The same test binary is started as the writer, with the target passed as arguments. It gets
    // up to 30 s to report its first commit.
    writer.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--pair-writer")} + TestDb::targetArguments(m_target));
    QVERIFY(writer.waitForReadyRead(30000));
    const QString file = DatabaseBackup::newBackupPath(backupFolder(), m_target);
    // The backup goes through the target rather than the shared connection while the writer is
    // committing. The writer keeps going for 200 ms afterwards.
    DatabaseBackup::backup(m_target, file);
    QTest::qWait(200);
    writer.kill();
    writer.waitForFinished();
    // If the writer stored nothing, its stderr becomes the failure text.
    QVERIFY2(Db::scalar(QStringLiteral("select count(*) from TStatement")).toInt() > 0, writer.readAllStandardError().constData());

    // The copy holds whole transactions only (an even count), and some of them.
    DatabaseBackup::restoreShared(file, backupFolder());
    Db::closeShared();
    Db::openShared(m_target);
    const int copied = Db::scalar(QStringLiteral("select count(*) from TStatement")).toInt();
    QVERIFY(copied > 0);
    // At least the pair committed before "started" is in the copy. An odd count would mean half a
    // transaction was copied.
    QCOMPARE(copied % 2, 0);
    Db::exec(QStringLiteral("delete from TStatement"));
}

void TestDatabaseBackup::backupNamesNeverReplaceEachOther()
{
    // With a fixed stamp, the name is the base name, a dash and yyyyMMddhhmmss, with ".dump" added
    // on the server engine. A second request for the same stamp gets "-2".
    const QDateTime stamp(QDate(2024, 3, 5), QTime(14, 15, 16));
    const QString a = DatabaseBackup::newBackupPath(backupFolder(), m_target, stamp);
    const QString b = DatabaseBackup::newBackupPath(backupFolder(), m_target, stamp);
    const QString ext = postgres() ? QStringLiteral(".dump") : QString();
    QCOMPARE(QFileInfo(a).fileName(), DatabaseBackup::baseName(m_target) + QStringLiteral("-20240305141516") + ext);
    QCOMPARE(QFileInfo(b).fileName(), DatabaseBackup::baseName(m_target) + QStringLiteral("-20240305141516-2") + ext);
    // A reserved name is written, never a file that holds something.
    DatabaseBackup::backup(m_target, a);
    // Writing the same path again must throw, because the file now holds a backup. The first
    // backup must still check as valid.
    QVERIFY_THROWS_EXCEPTION(DbError, DatabaseBackup::backup(m_target, a));
    QVERIFY(DatabaseBackup::checkBackup(m_target, a) > 0);
    QFile::remove(a);
    QFile::remove(b);
}

void TestDatabaseBackup::restoreRefusesWhatIsNotOurDatabase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // Each row names how the candidate file is built, and a fragment that the refusal message must
    // contain.
    QTest::newRow("text file") << "text" << "不是本程序的数据库备份";
    QTest::newRow("empty file") << "empty" << "不是本程序的数据库备份";
    QTest::newRow("another program's database") << "foreign" << "不是本程序的数据库备份";
    QTest::newRow("a newer version") << "newer" << "高于本程序支持的版本";
    QTest::newRow("missing file") << "missing" << "不存在";
}

void TestDatabaseBackup::restoreRefusesWhatIsNotOurDatabase()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString file = QDir(TestDb::tempPath()).filePath(QStringLiteral("candidate-") + kind);
    // For "missing" the file is only removed and never recreated.
    QFile::remove(file);
    if (kind == QLatin1String("text") || kind == QLatin1String("empty")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("text"))
            f.write("Vantor.db but not really\n");
    } else if (kind == QLatin1String("foreign") || kind == QLatin1String("newer")) {
        // A database of the same engine: another program's tables, or ours
        // with a version this program does not know.
        DbTarget other = TestDb::createExtraDatabase(kind);
        {
            QSqlDatabase d = Db::open(other, QStringLiteral("candidate"));
            if (kind == QLatin1String("foreign")) {
                Db::exec(d, QStringLiteral("create table Orders (Id integer, Name text)"));
                Db::exec(d, QStringLiteral("insert into Orders values (1, 'x')"));
            } else {
                Migrator::migrate(d);
                // An extra version row that the migrator does not know makes the database newer
                // than this program supports.
                Db::exec(d, QStringLiteral("insert into SysSchemaVersion (Version, Name) values (9999, 'future')"));
            }
        }
        Db::close(QStringLiteral("candidate"));
        // The foreign and newer candidates are real backups made by the same backup code, so only
        // their content can cause the refusal.
        DatabaseBackup::backup(other, file);
    }
    const QByteArray before = digest();
    const QStringList kept = backups();
    try {
        DatabaseBackup::restoreShared(file, backupFolder());
        QFAIL("the restore was not refused");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    // Nothing changed: same data, the connection still open, no safety copy made.
    QVERIFY(Db::sharedIsOpen());
    QCOMPARE(digest(), before);
    QCOMPARE(backups(), kept);
}

void TestDatabaseBackup::compactionKeepsRowsAndShrinks()
{
    // Large deletes leave free pages behind.
    Db::exec(QStringLiteral("delete from TQuos where QuosItemID % 10 <> 0"));
    const QByteArray before = digest();
    const qint64 sizeBefore = postgres() ? 0 : QFileInfo(m_target.file).size();
    int calls = 0;
    DatabaseBackup::compactShared([&](int) { ++calls; return true; });
    QVERIFY(calls > 0);
    // Compaction may leave the shared connection closed.
    if (!Db::sharedIsOpen())
        Db::openShared(m_target);
    QCOMPARE(digest(), before);
    if (!postgres()) {
        const qint64 sizeAfter = QFileInfo(m_target.file).size();
        // The file must shrink below three quarters of its size, for example from 40 MB to under
        // 30 MB, and must keep its 0600 bits.
        QVERIFY2(sizeAfter < sizeBefore * 3 / 4, qPrintable(QStringLiteral("%1 -> %2").arg(sizeBefore).arg(sizeAfter)));
        QCOMPARE(modeOf(m_target.file), 0600);
        // No temporary file is left beside the database.
        const QStringList left = QDir(QFileInfo(m_target.file).path()).entryList({QStringLiteral("*compact*")}, QDir::Files | QDir::Hidden);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    }
}

void TestDatabaseBackup::compactionRefusedWhileAnotherConnectionIsOpen()
{
    if (postgres())
        QSKIP("the server vacuums beside open connections");
    const QByteArray before = digest();
    const qint64 size = QFileInfo(m_target.file).size();
    {
        // A query on the second connection makes it actually read the database before compaction
        // is attempted.
        QSqlDatabase other = Db::open(m_target, QStringLiteral("another program"));
        Db::scalar(other, QStringLiteral("select count(*) from TQuo"));
        try {
            DatabaseBackup::compactShared();
            QFAIL("compaction went on beside another connection");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("正被其他程序或其他用户使用")), qPrintable(e.message()));
        }
    }
    // The second connection is closed by name only after its handle has left scope.
    Db::close(QStringLiteral("another program"));
    QVERIFY(Db::sharedIsOpen());
    QCOMPARE(digest(), before);
    // The refused compaction must leave the data and the file size exactly as they were.
    QCOMPARE(QFileInfo(m_target.file).size(), size);
}

void TestDatabaseBackup::stoppingLeavesNothingHalfWritten()
{
    // Enough pages that copying them takes several steps.
    {
        Transaction tx;
        // 4000 rows of 2000 characters give about 8 MB of text, enough for the copy to report
        // several progress steps.
        for (int i = 0; i < 4000; ++i)
            Db::exec(QStringLiteral("insert into TStatement (SmTitle, SmContent) values (?, ?)"), {QStringLiteral("bulk"), QString(2000, QLatin1Char('y'))});
        tx.commit();
    }
    const QByteArray before = digest();
    // A callback that returns false stops the work at its first progress report.
    const auto stop = [](int) { return false; };

    // A stopped backup leaves no file.
    const QString file = DatabaseBackup::newBackupPath(backupFolder(), m_target);
    QVERIFY_THROWS_EXCEPTION(DatabaseBackup::Cancelled, DatabaseBackup::backupShared(file, stop));
    // Not even the reserved name may remain after the stopped backup.
    QVERIFY(!QFileInfo::exists(file));

    // A restore stopped while it replaces the data leaves the database as it was.
    const QString good = DatabaseBackup::newBackupPath(backupFolder(), m_target);
    DatabaseBackup::backupShared(good);
    // The extra row makes the current data differ from the backup, so a partial restore would show
    // in the digest.
    Db::exec(QStringLiteral("insert into TStatement (SmTitle) values ('kept')"));
    const QByteArray current = digest();
    // The safety copy ends at 50; the first word after it stops the work.
    bool replacing = false;
    // The callback lets the safety copy finish (progress reaching 50) and then refuses the next
    // report, so the stop falls inside the replacement.
    QVERIFY_THROWS_EXCEPTION(DatabaseBackup::Cancelled, DatabaseBackup::restoreShared(good, backupFolder(), [&](int p) {
                                 if (replacing)
                                     return false;
                                 replacing = p >= 50;
                                 return true;
                             }));
    QVERIFY(Db::sharedIsOpen());
    QCOMPARE(digest(), current);
    Db::exec(QStringLiteral("delete from TStatement where SmTitle = 'kept'"));
    QCOMPARE(digest(), before);

    // A stopped compaction leaves the file and no temporary copy.
    if (!postgres()) {
        const qint64 size = QFileInfo(m_target.file).size();
        QVERIFY_THROWS_EXCEPTION(DatabaseBackup::Cancelled, DatabaseBackup::compactShared(stop));
        QVERIFY(Db::sharedIsOpen());
        QCOMPARE(QFileInfo(m_target.file).size(), size);
        QCOMPARE(digest(), before);
        QVERIFY(QDir(QFileInfo(m_target.file).path()).entryList({QStringLiteral("*compact*")}, QDir::Files | QDir::Hidden).isEmpty());
    }
    // The bulk rows are removed so that later tests see the data they started with.
    Db::exec(QStringLiteral("delete from TStatement where SmTitle = 'bulk'"));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The same binary runs as the pair writer when its first argument is "--pair-writer". `mid(2)`
    // drops the program name and the flag, leaving the target arguments.
    if (argc > 1 && qstrcmp(argv[1], "--pair-writer") == 0)
        return runPairWriter(app.arguments().mid(2));
    TestDatabaseBackup t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_databasebackup.moc"
