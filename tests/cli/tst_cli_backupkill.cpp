// vantorctl backup killed (kill -9) in the middle of its work, on both
// engines: no file with a backup's name is left, only a hidden temporary
// file, and the next backup removes it.

#include "CliRun.h"
#include "support/TestDb.h"
#include "core/AppHome.h"
#include "core/DatabaseBackup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

class TestCliBackupKill : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void killedBackupLeavesNoBackupName();

private:
    QStringList entries(QDir::Filters hidden) const
    {
        return QDir(AppHome::backupFolder(m_home)).entryList(QDir::Files | hidden, QDir::Name);
    }
    QString m_home;
    DbTarget m_target;
};

void TestCliBackupKill::initTestCase()
{
    VANTOR_DB_INIT();
    Db::exec(QStringLiteral("insert into TStatement (SmTitle) values ('one')"));
    TestDb::homeLinkedToTestDatabase(QStringLiteral("7"));
    m_home = AppHome::current();
    Db::closeShared();
    m_target = LinksStore::targetFor(*LinksStore::link(QStringLiteral("7")), m_home);
    LinksStore::closeDb();
    QDir().mkpath(AppHome::backupFolder(m_home));
}

void TestCliBackupKill::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestCliBackupKill::killedBackupLeavesNoBackupName()
{
    const QStringList args{QStringLiteral("backup"), QStringLiteral("--home"), m_home, QStringLiteral("--link"), QStringLiteral("7"),
                           QStringLiteral("--operator"), QStringLiteral("Admin")};
    const QStringList named = entries(QDir::Filters());
    const QStringList all = entries(QDir::Hidden);

    // Another program holds the database so that the backup waits in the
    // middle of its work; there it is killed.
    const QString blocker = QStringLiteral("blocker");
    {
        QSqlDatabase d = Db::open(m_target, blocker);
        if (m_target.kind == DbKindPostgres) {
            Db::exec(d, QStringLiteral("begin"));
            Db::exec(d, QStringLiteral("lock table TStatement in access exclusive mode"));
        } else {
            Db::exec(d, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
            Db::exec(d, QStringLiteral("begin exclusive"));
            Db::exec(d, QStringLiteral("insert into TStatement (SmTitle) values ('held')"));
        }
        QProcess *p = start(args);
        QVERIFY(p->waitForStarted());
        QElapsedTimer t;
        t.start();
        while (entries(QDir::Hidden) == all && t.elapsed() < 20000)
            QTest::qWait(20);
        QTest::qWait(300);
        QVERIFY2(p->state() == QProcess::Running, "the backup ended before it could be killed");
        p->kill();
        p->waitForFinished();
        delete p;
        Db::exec(d, QStringLiteral("rollback"));
    }
    Db::close(blocker);

    // No file with a backup's name; the work in progress was hidden.
    QCOMPARE(entries(QDir::Filters()), named);
    const QStringList left = entries(QDir::Hidden);
    QVERIFY2(left.size() > all.size(), qPrintable(left.join(QLatin1Char(' '))));

    // The next backup runs whole and clears what the killed one left.
    QTest::qWait(500);
    const Run r = finish(start(args));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(QFileInfo(r.out).isFile());
    QVERIFY(DatabaseBackup::checkBackup(m_target, r.out) > 0);
    QCOMPARE(entries(QDir::Hidden), entries(QDir::Filters()));
    QStringList expected = named + QStringList{QFileInfo(r.out).fileName()};
    expected.sort();
    QStringList now = entries(QDir::Filters());
    now.sort();
    QCOMPARE(now, expected);
}

QTEST_MAIN(TestCliBackupKill)
#include "tst_cli_backupkill.moc"
