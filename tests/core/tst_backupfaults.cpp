// Backups as a careless user or a failing disk leaves them, on both engines:
// a file cut short or with damaged pages, and a file that holds only some of
// the tables, are refused before anything is replaced; the database keeps
// its tables, rows, indexes, column defaults and sequences. Temporary files
// of a run that was killed are removed by the next backup or compaction.

#include "support/TestDb.h"
#include "core/DatabaseBackup.h"
#include "core/DemoData.h"
#include "core/Migrator.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <QtTest>

#include <algorithm>
#include <unistd.h>

namespace {
bool postgres()
{
    // Any engine other than postgres takes the SQLite branches.
    return TestDb::engine() == QLatin1String("postgres");
}

// Everything a restore could change: the tables with their rows, the
// indexes, the columns with their defaults, the sequences.
QStringList snapshot()
{
    // Each line names what it describes. Each table becomes its row count plus a SHA-256 of its
    // sorted row texts, so comparing two snapshots line by line finds any change. A table with
    // three rows gives "table TClient 3 <hex>".
    QStringList out;
    QStringList tables;
    // QVariantMap iterates in key order, so the fields of a row always join in the same order;
    // names are lowercased before joining.
    const auto text = [](const QVariantMap &r) {
        QStringList f;
        for (auto it = r.cbegin(); it != r.cend(); ++it)
            f << it.key().toLower() + QLatin1Char('=') + it.value().toString();
        return f.join(QLatin1Char('|'));
    };
    if (postgres()) {
        for (const QVariantMap &r : Db::rows(QStringLiteral("select tablename from pg_tables where schemaname = current_schema() order by 1")))
            tables << r.first().toString();
        for (const QVariantMap &r :
             Db::rows(QStringLiteral("select indexname, indexdef from pg_indexes where schemaname = current_schema() order by 1")))
            out << QStringLiteral("index ") + text(r);
        for (const QVariantMap &r : Db::rows(QStringLiteral(
                 "select table_name, column_name, coalesce(column_default, '') as def, is_identity, data_type "
                 "from information_schema.columns where table_schema = current_schema() order by 1, 2")))
            out << QStringLiteral("column ") + text(r);
        for (const QVariantMap &r : Db::rows(QStringLiteral(
                 "select sequencename, coalesce(last_value, 0) as v from pg_sequences where schemaname = current_schema() order by 1")))
            out << QStringLiteral("sequence ") + text(r);
    } else {
        // On SQLite, sqlite_master holds every table, index and trigger with its SQL, which covers
        // the columns and their defaults in one list.
        for (const QVariantMap &r : Db::rows(QStringLiteral("select type, name, coalesce(sql, '') as sql from sqlite_master order by type, name"))) {
            out << QStringLiteral("object ") + text(r);
            if (Db::value(r, QStringLiteral("type")).toString() == QLatin1String("table"))
                tables << Db::value(r, QStringLiteral("name")).toString();
        }
    }
    for (const QString &t : std::as_const(tables)) {
        QStringList rows;
        for (const QVariantMap &r : Db::rows(QStringLiteral("select * from %1").arg(t)))
            rows << text(r);
        // The rows are sorted before hashing, so the order a query returns them in cannot change
        // the hash.
        rows.sort();
        out << QStringLiteral("table %1 %2 %3")
                   .arg(t)
                   .arg(rows.size())
                   .arg(QString::fromLatin1(QCryptographicHash::hash(rows.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256).toHex()));
    }
    return out;
}

// The host part of the temporary names (letters and digits of the host name).
QString hostTag()
{
    QString h = QSysInfo::machineHostName();
    // Everything but ASCII letters and digits is removed, so "my-pc.local" becomes "mypclocal"; a
    // name with none of them left becomes "host".
    h.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
    return h.isEmpty() ? QStringLiteral("host") : h;
}

// The id of a process that has ended.
qint64 deadPid()
{
    QProcess p;
    // The id is read while the process runs and returned after it has ended.
    p.start(QStringLiteral("true"), QStringList());
    p.waitForStarted();
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

void plant(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Any content does; only the name matters to the cleanup being tested.
    f.write(QByteArray(4096, 'x'));
}
} // namespace

class TestBackupFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void damagedBackupChangesNothing_data();
    void damagedBackupChangesNothing();
    void backupWithoutTheWholeSchemaIsRefused_data();
    void backupWithoutTheWholeSchemaIsRefused();
    void staleTemporaryFilesAreRemoved();
    void stoppedBackupLeavesNoFileAtAll();
    void stopDuringTheCheckChangesNothing();

private:
    QString backupFolder() const { return QDir(TestDb::tempPath()).filePath(QStringLiteral("faults")); }
    // Hidden files are listed too, so dot-named temporaries count; sorting by name keeps two
    // listings comparable with QCOMPARE.
    QStringList backups() const { return QDir(backupFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    DbTarget m_target;
    // Taken before initTestCase changes the data, so restoring it would show in snapshot().
    QString m_good;   // a whole backup of the fixture
};

void TestBackupFaults::initTestCase()
{
    VANTOR_DB_INIT();
    if (postgres()) {
        QString missing;
        // On postgres, missing server tools fail the whole run and name what is missing.
        if (!DatabaseBackup::serverToolsAvailable(&missing))
            QFAIL(qPrintable(missing));
    }
    m_target = TestDb::target();
    DemoData::addSampleFirm(Db::shared(), QDate(2024, 6, 18));
    DemoData::Sizes sz;
    // These sizes make the backup large enough for the page checks in damagedBackupChangesNothing,
    // which needs more than 40 pages.
    sz.clients = 80;
    sz.goods = 150;
    sz.quotes = 200;
    sz.linesPerQuote = 8;
    DemoData::generate(Db::shared(), sz, QDate(2024, 6, 18));
    m_good = DatabaseBackup::backupTo(m_target, QDir(TestDb::tempPath()).filePath(QStringLiteral("good")));
    // The database moves on after the backup: a restore would show.
    Db::exec(QStringLiteral("insert into TStatement (SmTitle) values ('after the backup')"));
    Db::exec(QStringLiteral("update TClient set ClientName = ClientName || ' (new)'"));
}

void TestBackupFaults::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestBackupFaults::init()
{
    // A restore or compaction can close the shared connection; each test starts with it open.
    if (!Db::sharedIsOpen())
        Db::openShared(m_target);
}

void TestBackupFaults::damagedBackupChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("at");
    // A fraction cuts the file to that share of its size, truncated, so 0.40 of 10,000 bytes
    // leaves 4,000.
    QTest::newRow("cut at 40%") << "cut" << 0.40;
    QTest::newRow("cut at 60%") << "cut" << 0.60;
    QTest::newRow("cut at 85%") << "cut" << 0.85;
    // A negative value counts back from the end: -300 leaves the size minus 300 bytes.
    QTest::newRow("cut in the middle of the last block") << "cut" << -300.0;
    QTest::newRow("20 pages of random bytes") << "pages" << 0.0;
}

void TestBackupFaults::damagedBackupChangesNothing()
{
    QFETCH(QString, kind);
    QFETCH(double, at);
    const QString file = QDir(TestDb::tempPath()).filePath(QStringLiteral("damaged"));
    QFile::remove(file);
    QVERIFY(QFile::copy(m_good, file));
    const qint64 size = QFileInfo(file).size();
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (kind == QLatin1String("cut")) {
            // resize() only shortens here, since both forms give less than the copied size.
            QVERIFY(f.resize(at < 0 ? size + qint64(at) : qint64(size * at)));
        } else {
            // SQLite: 20 whole pages after the first; a server archive: 20
            // blocks of the same size in its data (the second half).
            QRandomGenerator random(20241213);
            qint64 page = 4096;
            if (!postgres()) {
                // A SQLite file stores its page size as two big-endian bytes at offset 16, and the
                // value 1 means 65536; bytes 0x10 0x00 give 4096.
                f.seek(16);
                const QByteArray b = f.read(2);
                page = (uchar(b.at(0)) << 8) | uchar(b.at(1));
                if (page == 1)
                    page = 65536;
            }
            const qint64 pages = size / page;
            // More than 40 pages leaves room for 20 distinct choices in either range.
            QVERIFY(pages > 40);
            QList<qint64> chosen;
            while (chosen.size() < 20) {
                // bounded(x) returns 0 to x-1. With 100 pages, postgres picks from 50 to 98 and
                // SQLite from 1 to 99, so page 0 with the SQLite header is never touched.
                const qint64 n = postgres() ? pages / 2 + random.bounded(pages / 2 - 1) : 1 + random.bounded(pages - 1);
                // Duplicates are skipped, so exactly 20 different pages are overwritten.
                if (!chosen.contains(n))
                    chosen << n;
            }
            for (qint64 n : std::as_const(chosen)) {
                QByteArray noise(int(page), '\0');
                for (char &c : noise)
                    c = char(random.bounded(256));
                // Whole pages are overwritten in place; the file keeps its size.
                f.seek(n * page);
                f.write(noise);
            }
        }
    }
    const QStringList before = snapshot();
    const QStringList kept = backups();
    QString message;
    try {
        DatabaseBackup::restoreShared(file, backupFolder());
        QFAIL("a damaged backup was restored");
    } catch (const DbError &e) {
        message = e.message();
    }
    // The connection is still open on the same database, no copy was made.
    if (!Db::sharedIsOpen())
        Db::openShared(m_target);
    const QStringList after = snapshot();
    // The loop runs to the longer length so the first differing line is reported; value() past the
    // end gives an empty string.
    for (int i = 0; i < qMax(before.size(), after.size()); ++i)
        QCOMPARE(after.value(i), before.value(i));
    QCOMPARE(backups(), kept);
    // The refusal must carry both expected phrases; the message is printed if it does not.
    QVERIFY2(message.contains(QStringLiteral("恢复数据库失败")) && message.contains(QStringLiteral("没有恢复")), qPrintable(message));
}

void TestBackupFaults::backupWithoutTheWholeSchemaIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("named");
    // Many tables are missing: the message names the first ones and the count.
    QTest::newRow("only the five tables asked first") << "five" << " 项";
    QTest::newRow("one column dropped") << "column" << "TGoods.GoodsModel";
}

void TestBackupFaults::backupWithoutTheWholeSchemaIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, named);
    // Each row gets a new database of its own, migrated in full and then cut down.
    const DbTarget other = TestDb::createExtraDatabase(QStringLiteral("partial_") + kind);
    {
        QSqlDatabase d = Db::open(other, QStringLiteral("partial"));
        Migrator::migrate(d);
        if (kind == QLatin1String("five")) {
            // Names are compared in lower case, as the engines report them in different cases.
            const QStringList keep{QStringLiteral("sysschemaversion"), QStringLiteral("sysconfig"), QStringLiteral("dicoperator"),
                                   QStringLiteral("dicauthority"), QStringLiteral("dicgrid")};
            const QString list = postgres()
                                     ? QStringLiteral("select tablename from pg_tables where schemaname = current_schema()")
                                     // Ordinary tables: a full-text table's own go with it.
                                     : QStringLiteral("select name from pragma_table_list where schema = 'main' and type in ('table', 'virtual')"
                                                      " and name not like 'sqlite%'");
            for (const QVariantMap &r : Db::rows(d, list))
                if (!keep.contains(r.first().toString().toLower()))
                    Db::exec(d, QStringLiteral("drop table %1%2").arg(Db::ident(r.first().toString()), postgres() ? QStringLiteral(" cascade") : QString()));
        } else {
            // The triggers keeping the search index name the column.
            if (!postgres())
                for (const char *t : {"TGoodsText_ai", "TGoodsText_au"})
                    Db::exec(d, QStringLiteral("drop trigger %1").arg(QLatin1String(t)));
            Db::exec(d, QStringLiteral("alter table TGoods drop column GoodsModel"));
        }
    }
    Db::close(QStringLiteral("partial"));
    // The backup of the partial database is made by the same call as a real one, so only the
    // restore check can refuse it.
    const QString file = DatabaseBackup::backupTo(other, QDir(TestDb::tempPath()).filePath(QStringLiteral("partial")));

    const QStringList before = snapshot();
    const QStringList kept = backups();
    try {
        DatabaseBackup::restoreShared(file, backupFolder());
        QFAIL("a backup without the whole schema was restored");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("缺少本程序数据库")) && e.message().contains(named)
                     && e.message().contains(QStringLiteral("没有恢复")),
                 qPrintable(e.message()));
    }
    // checkBackup() alone refuses the same file.
    QVERIFY_THROWS_EXCEPTION(DbError, DatabaseBackup::checkBackup(m_target, file));
    QVERIFY(Db::sharedIsOpen());
    QCOMPARE(snapshot(), before);
    QCOMPARE(backups(), kept);
}

void TestBackupFaults::staleTemporaryFilesAreRemoved()
{
    QDir(backupFolder()).mkpath(QStringLiteral("."));
    const QString host = hostTag();
    const qint64 dead = deadPid();
    // The parent of this test process is still running, so a name with its id counts as live.
    const QString live = QString::number(::getppid());
    // The stem uses the naming of the real backups with a fixed timestamp, so the planted names
    // look like their temporaries.
    const QString stem = DatabaseBackup::baseName(m_target) + QStringLiteral("-20240101000000");
    const QDir folder(backupFolder());
    // Left by killed runs of this host: removed.
    const QStringList stale{folder.filePath(QStringLiteral(".%1.part-%2-%3").arg(stem, host).arg(dead)),
                            folder.filePath(QStringLiteral(".%1.part-%2-%3-journal").arg(stem, host).arg(dead)),
                            folder.filePath(QStringLiteral(".%1.restore-%2-%3").arg(DatabaseBackup::baseName(m_target), host).arg(dead))};
    // Work in progress of a running program, another host's, or a user's file: kept.
    const QStringList others{folder.filePath(QStringLiteral(".%1.part-%2-%3").arg(stem, host, live)),
                             folder.filePath(QStringLiteral(".%1.part-otherhost-%2").arg(stem).arg(dead)),
                             folder.filePath(QStringLiteral(".notes.part-%1").arg(dead))};
    for (const QString &p : stale + others)
        plant(p);

    // Making a backup is what runs the cleanup checked below.
    const QString made = DatabaseBackup::backupTo(m_target, backupFolder());
    QVERIFY(QFileInfo(made).isFile());
    for (const QString &p : stale)
        QVERIFY2(!QFileInfo::exists(p), qPrintable(p));
    for (const QString &p : others)
        QVERIFY2(QFileInfo::exists(p), qPrintable(p));
    // The kept files and the new backup are removed, so backups() in later tests is not changed by
    // them.
    for (const QString &p : others)
        QFile::remove(p);
    QFile::remove(made);

    if (postgres())
        return;   // the server compacts in place, without files
    const QFileInfo db(m_target.file);
    // The temporaries of a compaction sit beside the database file, named after it, this host and
    // the dead process.
    const QString compactTemp = db.dir().filePath(QStringLiteral(".%1.compact-%2-%3").arg(db.fileName(), host).arg(dead));
    plant(compactTemp);
    plant(compactTemp + QStringLiteral("-journal"));
    const QStringList before = snapshot();
    DatabaseBackup::compactShared();
    if (!Db::sharedIsOpen())
        Db::openShared(m_target);
    QVERIFY(!QFileInfo::exists(compactTemp));
    QVERIFY(!QFileInfo::exists(compactTemp + QStringLiteral("-journal")));
    // Here only the number of snapshot lines is compared, not their content.
    QCOMPARE(snapshot().size(), before.size());
}

void TestBackupFaults::stoppedBackupLeavesNoFileAtAll()
{
    QDir(backupFolder()).mkpath(QStringLiteral("."));
    // Enough pages that copying them takes several steps.
    {
        Transaction tx;
        // 4000 rows of 2000 characters, about 8 MB of text, in one transaction.
        for (int i = 0; i < 4000; ++i)
            Db::exec(QStringLiteral("insert into TStatement (SmTitle, SmContent) values (?, ?)"), {QStringLiteral("bulk"), QString(2000, QLatin1Char('y'))});
        tx.commit();
    }
    const QStringList kept = backups();
    // A progress callback that returns false stops the backup with Cancelled, and no file, not
    // even a hidden one, may remain.
    QVERIFY_THROWS_EXCEPTION(DatabaseBackup::Cancelled, DatabaseBackup::backupTo(m_target, backupFolder(), [](int) { return false; }));
    QCOMPARE(backups(), kept);
    // The bulk rows are deleted, so later tests start without them.
    Db::exec(QStringLiteral("delete from TStatement where SmTitle = 'bulk'"));
}

void TestBackupFaults::stopDuringTheCheckChangesNothing()
{
    // The whole file is read before anything else: a stop there is heard.
    const QStringList before = snapshot();
    const QStringList kept = backups();
    // The callback refuses at its first call, and the restore must stop with the database
    // untouched and the connection open.
    QVERIFY_THROWS_EXCEPTION(DatabaseBackup::Cancelled, DatabaseBackup::restoreShared(m_good, backupFolder(), [](int) { return false; }));
    QVERIFY(Db::sharedIsOpen());
    QCOMPARE(snapshot(), before);
    QCOMPARE(backups(), kept);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestBackupFaults t;
    // QTest::qExec runs each private slot in declaration order, with init() before each one.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_backupfaults.moc"
