// 备份与恢复数据库, 压缩和修复数据库 and 数据初始化 driven as a user does: a
// backup lands in the chosen folder under a name of its own and is listed; a
// restore asks, keeps the replaced database and ends the program; a file
// that is not our database is refused with nothing changed; compaction asks
// and starts the program anew; data initialisation runs the ticked actions
// together or not at all.

#include "support/TestDb.h"
#include "WidgetLookup.h"
#include "admin/AdminScreens.h"
#include "admin/BackupDataBaseFrm.h"
#include "admin/ClearDataFrm.h"
#include "core/AppHome.h"
#include "ui/AppLifecycle.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"
#include "ui/WorkProgress.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// Counts the rows of TStatement on the shared connection. The restore, refusal and compaction
// cases use it to see whether the database content changed.
int statements()
{
    return Db::scalar(QStringLiteral("select count(*) from TStatement")).toInt();
}
}

// Each private slot runs as a Qt Test case in the order declared, with init() before each one. All
// cases share one linked database, one chosen folder and one record of requested program ends.
class TestMaintenance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void backupGoesToTheChosenFolderAndIsListed();
    void restoreAsksKeepsTheOldDatabaseAndEnds();
    void restoreRefusesAFileThatIsNotOurs();
    void stoppedBackupLeavesNoFile();
    void compactionAsksAndStartsAnew();
    void clearDataRunsTickedActionsTogether();
    void clearDataWithAFailingStatementChangesNothing();
    void clearDataWithNothingTickedSaysSo();

private:
    // Starts as the database of link "3" once the home is linked. Each case that expects the
    // program to end reopens the shared connection on it.
    DbTarget m_target;
    // Holds one entry per program end asked for through AppLifecycle, carrying the restart flag. A
    // restore records false and an SQLite compaction records true. init() empties it before every
    // case.
    QList<bool> m_ends;
    // The folder picked through the recorded folder dialog and used as the backup destination. The
    // home's Backup folder stays separate, so its safety copies can be counted on their own.
    QString m_folder;
};

void TestMaintenance::initTestCase()
{
    VANTOR_DB_INIT();
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"));
    RegisterAdminScreens();
    m_target = TestDb::target();
    // Links the home to the test database under link code "3". The next step resolves that link's
    // target against the current home.
    TestDb::homeLinkedToTestDatabase(QStringLiteral("3"));
    // The program works on the home's copy from now on (SQLite) or on the same server database.
    m_target = LinksStore::targetFor(*LinksStore::link(QStringLiteral("3")), AppHome::current());
    Db::openShared(m_target);
    m_folder = QDir(TestDb::tempPath()).filePath(QStringLiteral("chosen"));
    QDir().mkpath(m_folder);
    // Replaces the program's end handler so a restore or compaction records the request instead of
    // quitting the test executable.
    AppLifecycle::setHandler([this](bool restart) { m_ends << restart; });
}

void TestMaintenance::cleanupTestCase()
{
    // Clears the handler before teardown so nothing can call back into this object once the cases
    // are done.
    AppLifecycle::setHandler({});
    TestDb::tearDown();
}

void TestMaintenance::init()
{
    m_ends.clear();
    // A case that stopped before reopening the connection would leave it closed. Reopening here
    // gives every later case a working connection.
    if (!Db::sharedIsOpen())
        Db::openShared(m_target);
}

void TestMaintenance::backupGoesToTheChosenFolderAndIsListed()
{
    TfrmBackupDataBase w;
    // The home's Backup folder to begin with, then the one chosen.
    QCOMPARE(QDir::fromNativeSeparators(w.folder()), QDir(AppHome::backupFolder()).absolutePath());
    // The first tab's caption depends on the database kind: the network edition for Postgres and
    // the standalone edition for anything else.
    QCOMPARE(child<QTabWidget>(&w, "pgcBackup")->tabText(0),
             m_target.kind == DbKindPostgres ? QStringLiteral("网络版") : QStringLiteral("单机版"));
    QVERIFY(child<QLabel>(&w, "lblTools")->isHidden());
    // The recorder answers the next folder dialog with m_folder, so clicking btnFolder picks that
    // folder without a real dialog.
    FileDialogs::Recorder files;
    files.answer(m_folder);
    child<QPushButton>(&w, "btnFolder")->click();
    QCOMPARE(QDir::fromNativeSeparators(w.folder()), m_folder);
    Messages::Recorder rec;
    // Two backups in a row must give two different existing files, so a second backup never
    // overwrites the first.
    const QString first = w.backupNow();
    const QString second = w.backupNow();
    QVERIFY(QFileInfo(first).isFile() && QFileInfo(second).isFile());
    QVERIFY(first != second);
    QCOMPARE(QFileInfo(first).path(), m_folder);
    // The success message ends with the native-separator path of the latest backup file.
    QCOMPARE(rec.last(), QStringLiteral("备份成功！文件备份在") + QDir::toNativeSeparators(second));
    QVERIFY(w.listedFiles().contains(first) && w.listedFiles().contains(second));
}

void TestMaintenance::restoreAsksKeepsTheOldDatabaseAndEnds()
{
    // Leaves exactly one row before the backup. The restored count is then known: 1 after the
    // restore, against 2 after the extra insert.
    Db::exec(QStringLiteral("delete from TStatement"));
    Db::exec(QStringLiteral("insert into TStatement (SmTitle) values ('backed up')"));
    TfrmBackupDataBase w;
    w.setFolder(m_folder);
    Messages::Recorder rec;
    const QString file = w.backupNow();
    Db::exec(QStringLiteral("insert into TStatement (SmTitle) values ('after')"));
    // Counts the files in the home's Backup folder. A restore must add exactly one safety copy of
    // the database it replaces.
    const int safetyBefore = QDir(AppHome::backupFolder()).entryList(QDir::Files).size();

    // Nothing chosen; then Cancel at the question: nothing happens.
    w.selectFile(QString());
    // With no file selected, restoreSelected returns false and the only message asks the user to
    // pick a file first.
    rec.clear();
    QVERIFY(!w.restoreSelected());
    QCOMPARE(rec.last(), QStringLiteral("请先在文件列表中选择要恢复的备份文件。"));
    w.selectFile(file);
    // Answering No at the question stops the restore: the count stays at 2 and no end is
    // requested.
    rec.answer = false;
    QVERIFY(!w.restoreSelected());
    QCOMPARE(rec.records.last().title, QStringLiteral("询问"));
    QVERIFY(rec.last().startsWith(QStringLiteral("注意：\n    1、请确保源数据库及当前数据库版本一致；")));
    QVERIFY(rec.last().endsWith(QStringLiteral("\n\n        您确定要恢复数据库吗？")));
    QCOMPARE(statements(), 2);
    QVERIFY(m_ends.isEmpty());

    rec.answer = true;
    // Answering Yes restores the backup, tells the user to restart, asks for one end without
    // restart and hides the form.
    QVERIFY(w.restoreSelected());
    QVERIFY(rec.last().startsWith(QStringLiteral("数据库已经成功恢复，请自行重启程序。")));
    QCOMPARE(m_ends, QList<bool>{false});
    QVERIFY(w.isHidden());
    // The program would end here; look at what it left.
    Db::openShared(m_target);
    QCOMPARE(statements(), 1);
    QCOMPARE(QDir(AppHome::backupFolder()).entryList(QDir::Files).size(), safetyBefore + 1);
}

void TestMaintenance::restoreRefusesAFileThatIsNotOurs()
{
    // The extension follows the database kind (.dump for Postgres, .db otherwise). This is what
    // makes the fake file appear in the list.
    const QString fake = QDir(m_folder).filePath(m_target.kind == DbKindPostgres ? QStringLiteral("fake.dump") : QStringLiteral("fake.db"));
    {
        QFile f(fake);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Plain text, so the file holds neither a database nor a dump.
        f.write("this is a shopping list\n");
    }
    const int before = statements();
    const int safetyBefore = QDir(AppHome::backupFolder()).entryList(QDir::Files).size();
    TfrmBackupDataBase w;
    w.setFolder(m_folder);
    QVERIFY(w.listedFiles().contains(fake));
    w.selectFile(fake);
    Messages::Recorder rec;
    // The refusal must come out as an error message that names the file as not being a backup of
    // this program. No end is requested, the connection stays open, and neither the row count nor
    // the safety copies change.
    QVERIFY(!TryDb([&] { w.restoreSelected(); }));
    QCOMPARE(rec.records.last().kind, Messages::Kind::Error);
    QVERIFY2(rec.last().contains(QStringLiteral("不是本程序的数据库备份")), qPrintable(rec.last()));
    QVERIFY(m_ends.isEmpty());
    QVERIFY(Db::sharedIsOpen());
    QCOMPARE(statements(), before);
    QCOMPARE(QDir(AppHome::backupFolder()).entryList(QDir::Files).size(), safetyBefore);
    QFile::remove(fake);
}

void TestMaintenance::stoppedBackupLeavesNoFile()
{
    // Enough pages that the copy takes several steps.
    for (int i = 0; i < 4000; ++i)
        Db::exec(QStringLiteral("insert into TStatement (SmTitle, SmContent) values ('bulk', ?)"), {QString(2000, QLatin1Char('z'))});
    TfrmBackupDataBase w;
    w.setFolder(m_folder);
    const QStringList before = w.listedFiles();
    // Stopping the progress at step 0 cancels the backup, so backupNow returns an empty path. It
    // is set back to -1 right after, so backups in later cases run through.
    WorkProgress::setStopAt(0);
    Messages::Recorder rec;
    QCOMPARE(w.backupNow(), QString());
    WorkProgress::setStopAt(-1);
    QCOMPARE(rec.last(), QStringLiteral("备份已取消，没有留下备份文件。"));
    w.refreshFiles();
    // After a refresh the list matches the one taken before, so the cancelled backup left no
    // partial file.
    QCOMPARE(w.listedFiles(), before);
    // Removes the bulk rows so later counts and backups are not weighed down by them.
    Db::exec(QStringLiteral("delete from TStatement where SmTitle = 'bulk'"));
}

void TestMaintenance::compactionAsksAndStartsAnew()
{
    Messages::Recorder rec;
    rec.answer = false;
    // Runs the dialog registered as "CompactDatabase". Answering No leaves exactly one message, a
    // question, and no end.
    ScreenRegistry::runDialog(QStringLiteral("CompactDatabase"), nullptr);
    QCOMPARE(rec.records.size(), 1);
    QCOMPARE(rec.records.first().title, QStringLiteral("提示"));
    QVERIFY(rec.last().endsWith(QStringLiteral("\n\n  确实要压缩数据库吗？")));
    QVERIFY(m_ends.isEmpty());
    const int before = statements();
    rec.answer = true;
    ScreenRegistry::runDialog(QStringLiteral("CompactDatabase"), nullptr);
    // On Postgres, compaction reports success and the program keeps running. On any other kind,
    // the message announces a close and restart and one end with restart is requested, so the
    // connection is reopened.
    if (m_target.kind == DbKindPostgres) {
        QCOMPARE(rec.last(), QStringLiteral("数据库压缩成功！"));
        QVERIFY(m_ends.isEmpty());
    } else {
        QCOMPARE(rec.last(), QStringLiteral("数据库压缩成功！系统即将关闭并重启。"));
        QCOMPARE(m_ends, QList<bool>{true});
        Db::openShared(m_target);
    }
    // Compaction must keep every row.
    QCOMPARE(statements(), before);
}

void TestMaintenance::clearDataRunsTickedActionsTogether()
{
    // Seeds one row in each table that the ticked actions clear.
    Db::exec(QStringLiteral("insert into TLeave (LCode) values ('QJ-1')"));
    Db::exec(QStringLiteral("insert into SysLog (LogOCode) values ('0001')"));
    TfrmClearData w;
    QListWidget *list = w.actionList();
    // The list shows one item per DicClearData row.
    QCOMPARE(list->count(), Db::scalar(QStringLiteral("select count(*) from DicClearData")).toInt());
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->item(i)->text();
        // Ticks exactly two actions, clearing the leave register and the operation log, and
        // unticks every other one.
        list->item(i)->setCheckState(text == QStringLiteral("清空请假登记") || text == QStringLiteral("清空操作日志") ? Qt::Checked : Qt::Unchecked);
    }
    Messages::Recorder rec;
    rec.answer = false;
    child<QPushButton>(&w, "btnClear")->click();
    // With No, the confirmation is the only message and TLeave keeps its row.
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("程序将清空您选定的数据，您确定需要继续吗？")});
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TLeave")).toInt(), 1);
    rec.clear();
    rec.answer = true;
    child<QPushButton>(&w, "btnClear")->click();
    // With Yes, the messages are the confirmation, one line per ticked action in this order, and a
    // request to restart.
    QCOMPARE(rec.texts(), (QStringList{QStringLiteral("程序将清空您选定的数据，您确定需要继续吗？"), QStringLiteral("已经清空请假登记"),
                                       QStringLiteral("已经清空操作日志"), QStringLiteral("您选择的数据已经被清除，请重新启动系统。")}));
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TLeave")).toInt(), 0);
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from SysLog")).toInt(), 0);
}

void TestMaintenance::clearDataWithAFailingStatementChangesNothing()
{
    Db::exec(QStringLiteral("insert into TLeave (LCode) values ('QJ-2')"));
    // Adds an action whose SQL names a table that does not exist. Its CdF_Flag is true, which the
    // form shows as ticked.
    Db::exec(QStringLiteral("insert into DicClearData (CdAction, CdSQL, CdF_Flag) values ('清空不存在的表', 'delete from NoSuchTable', true)"));
    TfrmClearData w;
    QListWidget *list = w.actionList();
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->item(i)->text();
        // Ticked as stored: only the new action; the leave register is ticked by hand before it.
        if (text == QStringLiteral("清空请假登记"))
            list->item(i)->setCheckState(Qt::Checked);
        if (text == QStringLiteral("清空不存在的表"))
            QCOMPARE(list->item(i)->checkState(), Qt::Checked);
    }
    Messages::Recorder rec;
    child<QPushButton>(&w, "btnClear")->click();
    // One failing statement gives an error naming that action and no success line for the leave
    // register. TLeave keeps its row, so the ticked statements succeed or fail as one.
    QCOMPARE(rec.records.last().kind, Messages::Kind::Error);
    QVERIFY2(rec.last().contains(QStringLiteral("“清空不存在的表”执行失败")), qPrintable(rec.last()));
    QVERIFY(!rec.texts().contains(QStringLiteral("已经清空请假登记")));
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TLeave")).toInt(), 1);
    // Removes the broken action so later lists match DicClearData as seeded.
    Db::exec(QStringLiteral("delete from DicClearData where CdAction = '清空不存在的表'"));
}

void TestMaintenance::clearDataWithNothingTickedSaysSo()
{
    const int leave = Db::scalar(QStringLiteral("select count(*) from TLeave")).toInt();
    TfrmClearData w;
    for (int i = 0; i < w.actionList()->count(); ++i)
        w.actionList()->item(i)->setCheckState(Qt::Unchecked);
    Messages::Recorder rec;
    child<QPushButton>(&w, "btnClear")->click();
    // With nothing ticked, no confirmation is asked. The single message says nothing was cleared,
    // and TLeave is unchanged.
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("您没有勾选任何要清除的数据，没有清除任何数据。")});
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TLeave")).toInt(), leave);
}

int main(int argc, char **argv)
{
    // A QApplication is needed because the cases create widgets.
    QApplication app(argc, argv);
    TestMaintenance t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_maintenance.moc"
