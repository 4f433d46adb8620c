// 帐套属性, 单据设置 and 程序设置 driven through their widgets, and the
// maintenance of an account set from the default database: synchronising
// adds what is missing and keeps every existing value, also with several
// programs at once; duplicate old clients are merged into one.

#include "support/TestDb.h"
#include "WidgetLookup.h"
#include "admin/AccountFrm.h"
#include "admin/AdminScreens.h"
#include "admin/AppSetFrm.h"
#include "admin/BillSetFrm.h"
#include "core/AccountMaintenance.h"
#include "core/AppHome.h"
#include "core/Config.h"
#include "core/Numbering.h"
#include "core/RecordSet.h"
#include "core/Session.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

namespace {

// Runs inside a child process that synchronisingFromSeveralProgramsAtOnce starts. main strips the
// program path and "--sync-worker", then this opens the shared database named by the remaining
// arguments. It runs both synchronisations three times so that the four workers overlap again and
// again. A DbError is printed to stderr, which the parent forwards, and gives exit code 1; the
// parent's exitCode check turns that into a failure. Other exceptions are not caught here.
int runSyncWorker(const QStringList &a)
{
    try {
        Db::openShared(TestDb::targetFromArguments(a));
        for (int i = 0; i < 3; ++i) {
            AccountMaintenance::syncConfigFromDefault();
            AccountMaintenance::syncAuthorityFromDefault();
        }
    } catch (const DbError &e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
    return 0;
}

// Inserts one TClient row with a fixed legal-person name and a null string-typed fax. The flag
// defaults to "客户"; passing "供应商" makes a row that differs from the others only by its flag.
void addClient(const QString &code, const QString &name, const QString &tel, const QString &flag = QStringLiteral("客户"))
{
    Db::exec(QStringLiteral("insert into TClient (ClientFlag, ClientCode, ClientName, ClientLegal, ClientTel, ClientFax) values (?, ?, ?, ?, ?, ?)"),
             {flag, code, name, QStringLiteral("张三"), tel, QVariant(QMetaType(QMetaType::QString))});
}
} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void registered();
    void accountShowsAndStoresEveryOption();
    void goodsCodeLengthBelowFiveBecomesFive();
    void accountClosedOtherwiseStoresNothing();
    void billSettingsShowTheNextNumberAsNumberingGivesIt();
    void billSettingsSaveAndReportAFailure();
    void programSettingsRetitleTheMainWindowAtOnce();
    void programSettingsRefuseABadDate();
    void programPictureFromAFile();
    void synchronisingKeepsWhatTheDefaultLacks();
    void synchronisingFromSeveralProgramsAtOnce();
    void duplicateOldClientsKeepOne();

private:
    // Captured in initTestCase. programSettingsRetitleTheMainWindowAtOnce reopens the shared
    // connection on it, and the worker processes receive it as command-line arguments.
    DbTarget m_target;
};

void TestSettings::initTestCase()
{
    VANTOR_DB_INIT();
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"));
    // Fixes the session's business date so that code reading it sees the same day on every run.
    Session::current().businessDate = QDate(2024, 3, 5);
    // The screens must be registered before registered() and the tab lookups can find them.
    RegisterAdminScreens();
    m_target = TestDb::target();
}

void TestSettings::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestSettings::registered()
{
    // QVERIFY2 reports the kind that is missing, not just a false result.
    for (const char *kind : {"TfrmAccount", "TfrmBillSet", "TfrmAppSet", "TfrmBackupDataBase", "CompactDatabase", "TfrmClearData"})
        QVERIFY2(ScreenRegistry::hasDialog(QLatin1String(kind)), kind);
}

void TestSettings::accountShowsAndStoresEveryOption()
{
    // These values are stored before the dialog is built; the checks that follow show the dialog
    // reads them when it is constructed.
    QVERIFY(SetConfigValue(QStringLiteral("C01QP002"), true));
    QVERIFY(SetConfigValue(QStringLiteral("S01QP001"), true));
    QVERIFY(SetConfigText(QStringLiteral("Y02QP003"), QStringLiteral("QuosPrice*1.17")));
    QVERIFY(SetConfigInt(QStringLiteral("G01QP004"), 7));
    TfrmAccount w;
    QVERIFY(child<QCheckBox>(&w, "chkC01QP002")->isChecked());
    QVERIFY(!child<QCheckBox>(&w, "chkS01QP002")->isChecked());
    QCOMPARE(child<QPlainTextEdit>(&w, "mmoY02QP003")->toPlainText(), QStringLiteral("QuosPrice*1.17"));
    QCOMPARE(child<QSpinBox>(&w, "edtG01QP004")->value(), 7);
    // The two hidden options are there, hidden, with their stored values.
    QVERIFY(child<QCheckBox>(&w, "chkS01QP001")->isHidden());
    QVERIFY(child<QCheckBox>(&w, "chkS01QP001")->isChecked());

    child<QCheckBox>(&w, "chkS01QP002")->setChecked(true);
    child<QCheckBox>(&w, "chkC01QP002")->setChecked(false);
    child<QCheckBox>(&w, "chkY01QP002")->setChecked(true);
    // Single quotes inside the text check that the value is stored exactly as typed.
    child<QPlainTextEdit>(&w, "mmoY01QP005")->setPlainText(QStringLiteral("it's 'quoted'"));
    child<QSpinBox>(&w, "edtG01QP004")->setValue(8);
    Messages::Recorder rec;
    child<QPushButton>(&w, "btnOK")->click();
    // A valid save shows no message at all.
    QVERIFY(rec.records.isEmpty());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(GetConfigValue(QStringLiteral("S01QP002")));
    QVERIFY(!GetConfigValue(QStringLiteral("C01QP002")));
    QVERIFY(GetConfigValue(QStringLiteral("Y01QP002")));
    // S01QP001 is hidden and was never touched, yet after saving it still holds true.
    QVERIFY(GetConfigValue(QStringLiteral("S01QP001")));
    QCOMPARE(GetConfigText(QStringLiteral("Y01QP005")), QStringLiteral("it's 'quoted'"));
    // An option left alone in the dialog keeps its earlier stored text.
    QCOMPARE(GetConfigText(QStringLiteral("Y02QP003")), QStringLiteral("QuosPrice*1.17"));
    QCOMPARE(GetConfigInt(QStringLiteral("G01QP004")), 8);
}

void TestSettings::goodsCodeLengthBelowFiveBecomesFive()
{
    TfrmAccount w;
    // The value 3 is below the minimum of 5. save() still succeeds: it raises the value to 5,
    // shows one message, and both the spin box and the stored value end at 5.
    child<QSpinBox>(&w, "edtG01QP004")->setValue(3);
    Messages::Recorder rec;
    QVERIFY(w.save());
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("商品编号的长度不能低于5，系统将自动设置长度为5。")});
    QCOMPARE(child<QSpinBox>(&w, "edtG01QP004")->value(), 5);
    QCOMPARE(GetConfigInt(QStringLiteral("G01QP004")), 5);
}

void TestSettings::accountClosedOtherwiseStoresNothing()
{
    // This is stored as false first, so a true value afterwards could only have come from the
    // cancelled dialog.
    QVERIFY(SetConfigValue(QStringLiteral("G01QP001"), false));
    TfrmAccount w;
    child<QCheckBox>(&w, "chkG01QP001")->setChecked(true);
    // Escape rejects the dialog, so the ticked box must not be written.
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(!GetConfigValue(QStringLiteral("G01QP001")));
}

void TestSettings::billSettingsShowTheNextNumberAsNumberingGivesIt()
{
    // Clearing TQuo leaves only the two rows below to decide the next numbers.
    Db::exec(QStringLiteral("delete from TQuo"));
    // The quote row ends in 0012 and the contract row in 0040. The expected next quote number,
    // 0013, follows 0012 even though that row's date is different, and it is not taken from 0040.
    Db::exec(QStringLiteral("insert into TQuo (QuoFlag, QuoACode) values ('报价单', 'BJ-20240101-0012')"));
    Db::exec(QStringLiteral("insert into TQuo (QuoFlag, QuoACode) values ('合同', 'HT-20240101-0040')"));
    TfrmBillSet w;
    RecordSet *rules = w.rules();
    // The rules grid holds one row per DicBill row.
    QCOMPARE(rules->rowCount(), Db::scalar(QStringLiteral("select count(*) from DicBill")).toInt());
    int quote = -1;
    // This picks the row whose BillID is 2; quote stays -1 if there is none.
    for (int r = 0; r < rules->rowCount(); ++r)
        if (rules->value(r, QStringLiteral("BillID")).toInt() == 2)
            quote = r;
    rules->setCurrentRow(quote);
    // The rule has only its date set. NextBillNoByID for BillID 2 gives the 2024-03-05 date part
    // followed by 0012 + 1, padded to four digits.
    ThlRecNo rule;
    rule.BillDate = QDate(2024, 3, 5);
    const QString next = NextBillNoByID(rule, 2);
    QCOMPARE(next, QStringLiteral("BJ-20240305-0013"));
    QVERIFY2(w.sampleText().contains(next), qPrintable(w.sampleText()));

    // An edit not yet saved shows at once, as numbering will give it after the save.
    QVERIFY(child<QAction>(&w, "btnEdit")->isEnabled());
    // Edit mode must be on before the grid values are changed.
    child<QAction>(&w, "btnEdit")->trigger();
    // With date length 6 the date part becomes 202403. With number length 6 the count 13 becomes
    // 000013, as the check below expects.
    rules->setValue(quote, QStringLiteral("BillDateLenght"), 6);
    rules->setValue(quote, QStringLiteral("BillNumLenght"), 6);
    QVERIFY2(w.sampleText().contains(QStringLiteral("BJ-202403-000013")), qPrintable(w.sampleText()));
    // A record-number field that does not exist makes the sample show the failure text instead of
    // a number.
    rules->setValue(quote, QStringLiteral("BillRecNoField"), QStringLiteral("No Such"));
    QVERIFY2(w.sampleText().contains(QStringLiteral("无法生成单据编号")), qPrintable(w.sampleText()));
    // The field is restored before saving, so the saved rule can still produce numbers.
    rules->setValue(quote, QStringLiteral("BillRecNoField"), QStringLiteral("QuoACode"));
    Messages::Recorder rec;
    QVERIFY(w.saveRules());
    QVERIFY(rec.records.isEmpty());
    rule = ThlRecNo();
    rule.BillDate = QDate(2024, 3, 5);
    // After the save, numbering reads the new 6/6 lengths from DicBill.
    QCOMPARE(NextBillNoByID(rule, 2), QStringLiteral("BJ-202403-000013"));
    // The lengths for BillID 2 are reset directly in the table, so later tests do not start from
    // the 6/6 rule.
    Db::exec(QStringLiteral("update DicBill set BillDateLenght = 2, BillNumLenght = 4 where BillID = 2"));
}

void TestSettings::billSettingsSaveAndReportAFailure()
{
    TfrmBillSet w;
    RecordSet *rules = w.rules();
    child<QAction>(&w, "btnEdit")->trigger();
    QVERIFY(w.editing());
    // Two rules with one number: the unique index refuses the second.
    rules->setValue(0, QStringLiteral("BillCaption"), QStringLiteral("货物寄送单"));
    // Row 1 takes row 0's BillID. Per the comment above, the unique index refuses the second row,
    // while row 0's caption change is written.
    rules->setValue(1, QStringLiteral("BillID"), rules->value(0, QStringLiteral("BillID")));
    Messages::Recorder rec;
    QVERIFY(!w.saveRules());
    // Exactly one message is shown, it is of kind Error, and its text starts with the save-failure
    // words.
    QCOMPARE(rec.records.size(), 1);
    QCOMPARE(rec.records.first().kind, Messages::Kind::Error);
    QVERIFY2(rec.last().startsWith(QStringLiteral("单据设置保存失败")), qPrintable(rec.last()));
    // The failing row keeps its change on screen; the good one was written.
    QVERIFY(w.editing());
    QCOMPARE(rules->rowStatus(1), RecordSet::RowStatus::Modified);
    QCOMPARE(Db::scalar(QStringLiteral("select BillCaption from DicBill where BillID = 1")).toString(), QStringLiteral("货物寄送单"));
    // A count of 1 shows that the duplicate BillID never reached the table.
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicBill where BillID = 1")).toInt(), 1);
    // This restores the caption that was changed above.
    Db::exec(QStringLiteral("update DicBill set BillCaption = '货物寄送' where BillID = 1"));
}

void TestSettings::programSettingsRetitleTheMainWindowAtOnce()
{
    // After relinking the home to the test database, the shared connection is opened again on the
    // saved target.
    TestDb::homeLinkedToTestDatabase(QStringLiteral("5"));
    Db::openShared(m_target);
    QMainWindow main;
    // The dialog's parent gets this object name plus the two named actions. The final checks show
    // that both actions are hidden after the save.
    main.setObjectName(QStringLiteral("TfrmMain"));
    main.setWindowTitle(QStringLiteral("旧标题"));
    auto *appSet = new QAction(QStringLiteral("程序设置"), &main);
    appSet->setObjectName(QStringLiteral("mniAppSet"));
    auto *sep = new QAction(&main);
    sep->setSeparator(true);
    sep->setObjectName(QStringLiteral("N_AppSet"));
    TfrmAppSet w(&main);
    QCOMPARE(child<QLineEdit>(&w, "edtSoftName")->text(), QStringLiteral("万拓报价合同一体化软件"));
    // This button replaces the name shown in the constructor with the contract-software name.
    child<QPushButton>(&w, "btnNamePact")->click();
    QCOMPARE(child<QLineEdit>(&w, "edtSoftName")->text(), QStringLiteral("万拓合同管理软件"));
    child<QLineEdit>(&w, "edtVersion")->setText(QStringLiteral("2.1"));
    // This button fills the date field with today's date as yyyyMMdd.
    child<QToolButton>(&w, "btnEmitDate")->click();
    QCOMPARE(child<QLineEdit>(&w, "edtEmitDate")->text(), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    child<QLineEdit>(&w, "edtEmitDate")->setText(QStringLiteral("20240305"));
    child<QSpinBox>(&w, "edtDBVersion")->setValue(12);
    child<QPushButton>(&w, "btnOK2")->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // The title is built as name + "(通用版) v" + version + "(" + date + ")". Here that is 万拓合同管理软件,
    // then 2.1, then 20240305.
    const QString title = QStringLiteral("万拓合同管理软件(通用版) v2.1(20240305)");
    QCOMPARE(main.windowTitle(), title);
    QCOMPARE(LinksStore::applicationTitle(), title);
    // The database version from the spin box is stored among the apps values.
    QCOMPARE(LinksStore::apps().value(QStringLiteral("DBVersion")).toInt(), 12);
    QVERIFY(!appSet->isVisible());
    QVERIFY(!sep->isVisible());
}

void TestSettings::programSettingsRefuseABadDate()
{
    TfrmAppSet w;
    const QString before = LinksStore::applicationTitle();
    // Three bad inputs are tried: seven digits, dashes, and month 13. Each one is refused with a
    // message that mentions 8位数字.
    for (const char *bad : {"2024035", "2024-03-05", "20241340"}) {
        child<QLineEdit>(&w, "edtEmitDate")->setText(QLatin1String(bad));
        Messages::Recorder rec;
        QVERIFY(!w.save());
        QVERIFY2(rec.last().contains(QStringLiteral("8位数字")), qPrintable(rec.last()));
    }
    // None of the refused saves changed the stored title.
    QCOMPARE(LinksStore::applicationTitle(), before);
}

void TestSettings::programPictureFromAFile()
{
    TfrmAppSet w;
    const QString png = QDir(TestDb::tempPath()).filePath(QStringLiteral("logo.png"));
    // This makes a real 40×20 picture. The file below has a .bmp name but contains text that
    // cannot be shown as a picture.
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(png));
    const QString text = QDir(TestDb::tempPath()).filePath(QStringLiteral("logo.bmp"));
    {
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    const QByteArray before = LinksStore::imgsColumn(QStringLiteral("ImgsLogin"));
    FileDialogs::Recorder files;
    // The answers are queued in order. The first choosePicture call receives the text file and the
    // second receives the PNG.
    files.answer(text);
    files.answer(png);
    Messages::Recorder rec;
    // What is no picture never replaces the stored one.
    w.choosePicture(QStringLiteral("ImgsLogin"));
    QVERIFY(rec.last().contains(QStringLiteral("不是可以显示的图片")));
    QCOMPARE(LinksStore::imgsColumn(QStringLiteral("ImgsLogin")), before);
    // The first file dialog's first filter is the bitmap filter.
    QCOMPARE(files.calls.first().filters.first(), QStringLiteral("图片 (*.bmp)"));
    w.choosePicture(QStringLiteral("ImgsLogin"));
    // The stored bytes decode back to the 40×20 picture, and the label shows it.
    QCOMPARE(QImage::fromData(LinksStore::imgsColumn(QStringLiteral("ImgsLogin"))).size(), QSize(40, 20));
    QVERIFY(!child<QLabel>(&w, "imgLogin")->pixmap().isNull());
}

void TestSettings::synchronisingKeepsWhatTheDefaultLacks()
{
    // A code the default lacks, a changed value, a missing code, a missing right.
    Db::exec(QStringLiteral("insert into SysConfig (ConfigID, ConfigType, ConfigCode, ConfigName, ConfigInt) values (900, '自定义', 'Z99QP001', '本地选项', 42)"));
    QVERIFY(SetConfigInt(QStringLiteral("G01QP004"), 9));
    Db::exec(QStringLiteral("delete from SysConfig where ConfigCode = 'Y01QP001'"));
    Db::exec(QStringLiteral("delete from DicAuthority where AuthorityID = '0101'"));
    Db::exec(QStringLiteral("insert into DicAuthority (AuthorityID, AuthorityCode, AuthorityName, Authoritied) values ('99', 'Z99', '本地权限', 1)"));
    Db::exec(QStringLiteral("update DicAuthority set AuthorityName = '改过的名称' where AuthorityID = '01'"));
    // These counts are taken before syncing. Afterwards each table should have exactly one more
    // row, the deleted default entry added back, with the extra local rows kept.
    const int configRows = Db::scalar(QStringLiteral("select count(*) from SysConfig")).toInt();
    const int rights = Db::scalar(QStringLiteral("select count(*) from DicAuthority")).toInt();

    TfrmAppSet w;
    Messages::Recorder rec;
    // Answering no to the confirmation leaves SysConfig unchanged, and the first message is titled
    // 提示.
    rec.answer = false;
    w.syncConfig();
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from SysConfig")).toInt(), configRows);
    QCOMPARE(rec.records.first().title, QStringLiteral("提示"));
    rec.answer = true;
    w.syncConfig();
    QVERIFY2(rec.last().startsWith(QStringLiteral("恭喜您，账套属性同步完成！")), qPrintable(rec.last()));
    w.syncAuthority();
    QVERIFY2(rec.last().startsWith(QStringLiteral("恭喜您，权限同步完成！")), qPrintable(rec.last()));

    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from SysConfig")).toInt(), configRows + 1);
    QCOMPARE(Db::scalar(QStringLiteral("select ConfigInt from SysConfig where ConfigCode = 'Z99QP001'")).toInt(), 42);
    QCOMPARE(GetConfigInt(QStringLiteral("G01QP004")), 9);
    // The deleted code comes back with the default's name and a true value.
    QCOMPARE(Db::scalar(QStringLiteral("select ConfigName from SysConfig where ConfigCode = 'Y01QP001'")).toString(), QStringLiteral("开启项目参数功能"));
    QVERIFY(GetConfigValue(QStringLiteral("Y01QP001")));
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicAuthority")).toInt(), rights + 1);
    QCOMPARE(Db::scalar(QStringLiteral("select AuthorityCode from DicAuthority where AuthorityID = '0101'")).toString(), QStringLiteral("S01M01"));
    QCOMPARE(Db::scalar(QStringLiteral("select AuthorityName from DicAuthority where AuthorityID = '01'")).toString(), QStringLiteral("改过的名称"));
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicAuthority where AuthorityID = '99'")).toInt(), 1);
    // Once is enough: again adds nothing.
    QCOMPARE(AccountMaintenance::syncConfigFromDefault(), 0);
    QCOMPARE(AccountMaintenance::syncAuthorityFromDefault(), 0);

    // The other maintenance commands are still to come.
    rec.clear();
    // Each of the three buttons shows only "开发中...".
    for (const char *name : {"btnDicGrid", "btnDicGrids", "btnTips"})
        child<QPushButton>(&w, name)->click();
    QCOMPARE(rec.texts(), (QStringList{"开发中...", "开发中...", "开发中..."}));
}

void TestSettings::synchronisingFromSeveralProgramsAtOnce()
{
    // Three config codes and every right starting with 01 are removed, so the workers have
    // something to add at the same time.
    Db::exec(QStringLiteral("delete from SysConfig where ConfigCode in ('S01QP002', 'C01QP001', 'G01QP003')"));
    Db::exec(QStringLiteral("delete from DicAuthority where AuthorityID like '01%'"));
    QList<QProcess *> workers;
    // Four copies of this same test binary are started in worker mode against m_target. Each one
    // syncs three times, so additions race.
    for (int k = 0; k < 4; ++k) {
        auto *p = new QProcess(this);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--sync-worker")} + TestDb::targetArguments(m_target));
        workers << p;
    }
    for (QProcess *p : std::as_const(workers)) {
        // Each worker gets up to 120000 ms to finish, and each must exit with 0.
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitCode(), 0);
        delete p;
    }
    // Every code and right once, none twice.
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from SysConfig where ConfigCode in ('S01QP002', 'C01QP001', 'G01QP003')")).toInt(), 3);
    // No config code appears more than once after the concurrent runs.
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from (select ConfigCode from SysConfig group by ConfigCode having count(*) > 1) d")).toInt(), 0);
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from (select AuthorityID from DicAuthority group by AuthorityID having count(*) > 1) d")).toInt(), 0);
    // More than five rights starting with 01 were added back.
    QVERIFY(Db::scalar(QStringLiteral("select count(*) from DicAuthority where AuthorityID like '01%'")).toInt() > 5);
}

void TestSettings::duplicateOldClientsKeepOne()
{
    // An empty TClient means only the rows below take part in the merge.
    Db::exec(QStringLiteral("delete from TClient"));
    // These three rows share name, telephone, flag and the LS-OLD- code form. The result keeps
    // LS-OLD-001 and drops 002 and 003.
    addClient(QStringLiteral("LS-OLD-001"), QStringLiteral("老客户"), QStringLiteral("010-1"));
    addClient(QStringLiteral("LS-OLD-002"), QStringLiteral("老客户"), QStringLiteral("010-1"));
    addClient(QStringLiteral("LS-OLD-003"), QStringLiteral("老客户"), QStringLiteral("010-1"));
    // Others are never touched: another telephone, a new code, a supplier.
    addClient(QStringLiteral("LS-OLD-004"), QStringLiteral("老客户"), QStringLiteral("010-2"));
    addClient(QStringLiteral("C0001"), QStringLiteral("老客户"), QStringLiteral("010-1"));
    addClient(QStringLiteral("LS-OLD-005"), QStringLiteral("老客户"), QStringLiteral("010-1"), QStringLiteral("供应商"));
    TfrmAppSet w;
    Messages::Recorder rec;
    child<QPushButton>(&w, "btnRepairClient")->click();
    QCOMPARE(rec.last(), QStringLiteral("完成！"));
    QStringList codes;
    for (const QVariantMap &r : Db::rows(QStringLiteral("select ClientCode from TClient order by ClientCode")))
        codes << Db::value(r, QStringLiteral("ClientCode")).toString();
    // Rows that differ by telephone, code form or flag stay, so only 002 and 003 are gone.
    QCOMPARE(codes, (QStringList{"C0001", "LS-OLD-001", "LS-OLD-004", "LS-OLD-005"}));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // In worker mode no tests run. mid(2) drops the program path and the flag before the database
    // arguments are parsed.
    if (argc > 1 && qstrcmp(argv[1], "--sync-worker") == 0)
        return runSyncWorker(app.arguments().mid(2));
    TestSettings t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_settings.moc"
