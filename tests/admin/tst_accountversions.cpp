// 帐套属性 against another workstation's save of an option, on both engines:
// 确定 is refused with who changed the option and when, stores none of the
// options, and keeps the window open with what was ticked; a window opened
// after that change stores them. The other workstation is a second
// connection writing the option as a save does.

#include "support/TestDb.h"
#include "WidgetLookup.h"
#include "admin/AccountFrm.h"
#include "core/Config.h"
#include "core/Session.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

class TestAccountVersions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void okOverAnotherChangeRefused();
};

void TestAccountVersions::initTestCase()
{
    VANTOR_DB_INIT();
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"));
    Messages::installCoreHook();
    Db::open(TestDb::target(), QStringLiteral("ws2"));
}

void TestAccountVersions::cleanupTestCase()
{
    Db::close(QStringLiteral("ws2"));
    TestDb::tearDown();
}

void TestAccountVersions::okOverAnotherChangeRefused()
{
    QVERIFY(SetConfigValue(QStringLiteral("S01QP002"), false));
    auto w = std::make_unique<TfrmAccount>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCheckBox *box = child<QCheckBox>(w.get(), "chkS01QP002");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QVERIFY(box->isChecked());

    // Meanwhile another workstation changes the price formula.
    Db::exec(QSqlDatabase::database(QStringLiteral("ws2"), false),
             QStringLiteral("update SysConfig set ConfigText = ?, ConfigRowVersion = ConfigRowVersion + 1, ConfigRowEditor = ?, ConfigRowEdited = ?"
                            " where ConfigCode = ?"),
             {QStringLiteral("sum(QuosMoney)"), QStringLiteral("王晓云"), QDateTime(QDate(2024, 6, 18), QTime(9, 30, 5)), QStringLiteral("Y01QP003")});

    Messages::Recorder rec;
    QTest::mouseClick(child<QPushButton>(w.get(), "btnOK"), Qt::LeftButton);
    QCOMPARE(rec.last(), QStringLiteral("该记录已被“王晓云”于 2024-06-18 09:30:05 修改，本次保存没有写入。您的修改仍在屏幕上，可复制后取消，再刷新查看。"));
    // Nothing stored: neither the ticked box nor the other's formula overwritten.
    QVERIFY(!GetConfigValue(QStringLiteral("S01QP002")));
    QCOMPARE(GetConfigText(QStringLiteral("Y01QP003")), QStringLiteral("sum(QuosMoney)"));
    QVERIFY(w->isVisible());
    QVERIFY(box->isChecked());
    w.reset();

    // Opened again, the window shows the other's formula and stores.
    w = std::make_unique<TfrmAccount>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(child<QPlainTextEdit>(w.get(), "mmoY01QP003")->toPlainText(), QStringLiteral("sum(QuosMoney)"));
    box = child<QCheckBox>(w.get(), "chkS01QP002");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    rec.clear();
    QTest::mouseClick(child<QPushButton>(w.get(), "btnOK"), Qt::LeftButton);
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    QVERIFY(GetConfigValue(QStringLiteral("S01QP002")));
    QCOMPARE(GetConfigText(QStringLiteral("Y01QP003")), QStringLiteral("sum(QuosMoney)"));
}

QTEST_MAIN(TestAccountVersions)
#include "tst_accountversions.moc"
