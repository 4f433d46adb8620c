// vantorctl backup, restore and compact on a link of a home, on both engines:
// the same work as the windows; every refusal exits non-zero and changes
// nothing; several backups at once never share a file.

#include "CliRun.h"
#include "support/TestDb.h"
#include "core/AppHome.h"
#include "core/DatabaseBackup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// Starts vantorctl without VANTOR_PASSWORD in its environment, waits up to five minutes and
// returns what it printed; the code stays -1 if it times out or does not exit normally.
Run run(const QStringList &args)
{
    return finish(start(args));
}
} // namespace

// Every check compares against what it reads just before it runs, so the backups that earlier
// slots leave in the folder do not upset later slots.
class TestCliBackup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void backupRestoreAndCompact();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void severalBackupsAtOnce();

private:
    // Opens the linked database for a look and closes it again.
    QVariant scalar(const QString &sql) { return lookScalar(m_target, sql); }
    // Builds the command line most runs share. For example, args("restore", {"--file", f}) gives
    // restore --home <home> --link 7 --operator Admin --file f.
    QStringList args(const QString &command, const QStringList &more = {}) const
    {
        return QStringList{command, QStringLiteral("--home"), m_home, QStringLiteral("--link"), QStringLiteral("7"), QStringLiteral("--operator"),
                           QStringLiteral("Admin")} + more;
    }
    // Lists only plain file names, sorted by name, so that two snapshots compare equal when
    // nothing was added; a folder that does not exist yet gives an empty list.
    QStringList backups() const { return QDir(AppHome::backupFolder(m_home)).entryList(QDir::Files, QDir::Name); }
    QString m_home;
    DbTarget m_target;
};

void TestCliBackup::initTestCase()
{
    VANTOR_DB_INIT();
    // Writes the one row whose title later shows whether a restore put the old content back.
    Db::exec(QStringLiteral("insert into TStatement (SmTitle) values ('one')"));
    TestDb::homeLinkedToTestDatabase(QStringLiteral("7"));
    m_home = AppHome::current();
    // Both connections are closed so that this process holds the database by no connection while
    // the command line runs.
    Db::closeShared();
    // The target is resolved from link 7 before the links store is closed, and every later look
    // uses it.
    m_target = LinksStore::targetFor(*LinksStore::link(QStringLiteral("7")), m_home);
    LinksStore::closeDb();
}

void TestCliBackup::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestCliBackup::backupRestoreAndCompact()
{
    const Run b = run(args(QStringLiteral("backup")));
    QVERIFY2(b.code == 0, qPrintable(b.err));
    // The path printed is a new file in the home's Backup folder.
    QVERIFY2(QFileInfo(b.out).isFile(), qPrintable(b.out));
    QCOMPARE(QFileInfo(b.out).absolutePath(), QFileInfo(AppHome::backupFolder(m_home)).absoluteFilePath());
    // Masks the group and other read and write bits, which must all be clear. For example, mode
    // 0600 gives an empty set and passes, while 0640 leaves ReadGroup and fails.
    QCOMPARE(QFileInfo(b.out).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFileDevice::Permissions());
    // The test takes any result above zero as a backup that checks out against this database.
    QVERIFY(DatabaseBackup::checkBackup(m_target, b.out) > 0);

    // Changes the title to 'two' so that the restore has something to undo.
    scalar(QStringLiteral("update TStatement set SmTitle = 'two'"));
    const Run r = run(args(QStringLiteral("restore"), {QStringLiteral("--file"), b.out}));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("数据库已经成功恢复")), qPrintable(r.out));
    QCOMPARE(scalar(QStringLiteral("select SmTitle from TStatement")).toString(), QStringLiteral("one"));
    // The database it replaced was kept first.
    const QString safety = r.out.section(QStringLiteral("恢复前的数据库已备份到："), 1).section(QLatin1Char('\n'), 0, 0).trimmed();
    // The safety path is the text after the marker up to the end of its line; with no marker the
    // section is empty and isFile fails.
    QVERIFY2(QFileInfo(safety).isFile(), qPrintable(r.out));

    const Run c = run(args(QStringLiteral("compact")));
    QVERIFY2(c.code == 0, qPrintable(c.err));
    QVERIFY(c.out.contains(QStringLiteral("数据库压缩成功")));
    // Compacting must leave the restored content as it was.
    QCOMPARE(scalar(QStringLiteral("select SmTitle from TStatement")).toString(), QStringLiteral("one"));
}

void TestCliBackup::refusalsChangeNothing_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // The table expects exit code 2 when the command line itself is wrong (a missing or foreign
    // option) and 1 when the command is refused for what it finds.
    QTest::newRow("restore without a file") << QStringList{} << "restore" << 2 << "restore 需要 --file";
    // TEXT stands in the row for the path of the text file written in the test function.
    QTest::newRow("restore of a text file") << QStringList{"--file", "TEXT"} << "restore" << 1 << "不是本程序的数据库备份";
    QTest::newRow("restore of a missing file") << QStringList{"--file", "/nowhere/Vantor.db-1"} << "restore" << 1 << "不存在";
    // This row brings its own --link, so the test function does not add --link 7.
    QTest::newRow("unknown link") << QStringList{"--link", "99"} << "backup" << 1 << "链接“99”不存在";
    QTest::newRow("option of another command") << QStringList{"--file", "x"} << "compact" << 2 << "不接受选项 --file";
}

void TestCliBackup::refusalsChangeNothing()
{
    QFETCH(QStringList, extra);
    QFETCH(QString, command);
    QFETCH(int, code);
    QFETCH(QString, message);
    const QString text = QDir(TestDb::tempPath()).filePath(QStringLiteral("notes.txt"));
    {
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // WriteOnly truncates, so each row finds the same one-line file.
        f.write("not a database\n");
    }
    extra.replaceInStrings(QStringLiteral("TEXT"), text);
    const QStringList kept = backups();
    const QString before = scalar(QStringLiteral("select SmTitle from TStatement")).toString();
    QStringList a{command, QStringLiteral("--home"), m_home, QStringLiteral("--operator"), QStringLiteral("Admin")};
    // Adding the default link only when the row has none keeps a single --link on the line for the
    // unknown-link row.
    if (!extra.contains(QStringLiteral("--link")))
        a << QStringLiteral("--link") << QStringLiteral("7");
    const Run r = run(a + extra);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // A refusal may neither add a backup file nor change the data.
    QCOMPARE(backups(), kept);
    QCOMPARE(scalar(QStringLiteral("select SmTitle from TStatement")).toString(), before);
}

void TestCliBackup::severalBackupsAtOnce()
{
    const QStringList kept = backups();
    // All four processes are started before any is waited on, so they run at the same time.
    QList<QProcess *> runs;
    for (int i = 0; i < 4; ++i)
        runs << start(args(QStringLiteral("backup")));
    QStringList paths;
    for (QProcess *p : std::as_const(runs)) {
        const Run r = finish(p);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        paths << r.out;
    }
    // Four files of their own, each a whole backup.
    paths.removeDuplicates();
    // After duplicates are removed, four paths remain only if no two runs printed the same file;
    // the folder count then shows that each run made a new file.
    QCOMPARE(paths.size(), 4);
    QCOMPARE(backups().size(), kept.size() + 4);
    // Each of the four files must check out as a backup on its own.
    for (const QString &p : std::as_const(paths))
        QVERIFY(DatabaseBackup::checkBackup(m_target, p) > 0);
}

QTEST_MAIN(TestCliBackup)
#include "tst_cli_backup.moc"
