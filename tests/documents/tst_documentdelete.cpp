// "删除 &D" on an editor with no document to delete, on both engines: the
// contract editor asks the right first (the rights check logs the attempt,
// or refuses it alone), then says there is nothing to delete; the quote
// editor looks for a document first and asks no right without one.

#include "DocumentFixtures.h"
#include "core/DemoData.h"
#include "core/Session.h"
#include "documents/ChooseClientOrSupplierFrm.h"
#include "documents/ChooseGoodsForBillFrm.h"
#include "documents/DocumentScreens.h"
#include "documents/PactFrm.h"
#include "documents/QuoteFrm.h"
#include "ui/Messages.h"

#include <QtTest>

namespace {
const QDate kToday(2024, 6, 18);
const QString kNothing = QStringLiteral("没有可删除的数据！");
const QString kNoRight = QStringLiteral("您没有该操作权限，请联系管理员！");

int logRows(const QString &right)
{
    return Db::scalar(QStringLiteral("select count(*) from SysLog where LogACode=? and LogOCode=?"), {right, QStringLiteral("0200")}).toInt();
}

// Logs in as someone who made no document and sees only their own, with `rights`.
void loginWith(const QStringList &rights)
{
    grantRights(QStringLiteral("R020"), rights);
    TestDb::loginAs(QStringLiteral("0200"), QStringLiteral("无单据"), QStringLiteral("R020"));
    Session::current().businessDate = kToday;
}

} // namespace

class TestDocumentDelete : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void contractAsksTheRightFirst_data();
    void contractAsksTheRightFirst();
    void quotationLooksFirst_data();
    void quotationLooksFirst();
};

void TestDocumentDelete::initTestCase()
{
    VANTOR_DB_INIT();
    startWithSampleFirm(kToday);
}

void TestDocumentDelete::cleanupTestCase()
{
    TfrmChooseGoodsForBill::release();
    TfrmChooseClientOrSupplier::release();
    TestDb::tearDown();
}

void TestDocumentDelete::contractAsksTheRightFirst_data()
{
    QTest::addColumn<bool>("granted");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("logged");
    QTest::newRow("with the right") << true << QStringList{kNothing} << 1;
    QTest::newRow("without it") << false << QStringList{kNoRight} << 0;
}

void TestDocumentDelete::contractAsksTheRightFirst()
{
    QFETCH(bool, granted);
    QFETCH(QStringList, messages);
    QFETCH(int, logged);
    QStringList rights{QStringLiteral("Y02Y02A1")};
    if (granted)
        rights << QStringLiteral("Y02Y02A1B04");
    loginWith(rights);
    const int contracts = Db::scalar(QStringLiteral("select count(*) from TQuo")).toInt();
    TfrmPact w;
    QVERIFY(w.currentCode().isEmpty());
    const int before = logRows(QStringLiteral("Y02Y02A1B04"));
    Messages::Recorder rec;
    QVERIFY(trigger(&w, "btnDelete"));
    QCOMPARE(rec.texts(), messages);
    QCOMPARE(logRows(QStringLiteral("Y02Y02A1B04")) - before, logged);
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TQuo")).toInt(), contracts);
}

void TestDocumentDelete::quotationLooksFirst_data()
{
    QTest::addColumn<bool>("granted");
    QTest::newRow("with the right") << true;
    QTest::newRow("without it") << false;
}

void TestDocumentDelete::quotationLooksFirst()
{
    QFETCH(bool, granted);
    QStringList rights{QStringLiteral("Y01Y01A1")};
    if (granted)
        rights << QStringLiteral("Y01Y01A1B04");
    loginWith(rights);
    TfrmQuote w;
    QVERIFY(w.currentCode().isEmpty());
    const int before = logRows(QStringLiteral("Y01Y01A1B04"));
    Messages::Recorder rec;
    QVERIFY(trigger(&w, "btnDelete"));
    QCOMPARE(rec.texts(), QStringList{kNothing});
    QCOMPARE(logRows(QStringLiteral("Y01Y01A1B04")), before);
}

QTEST_MAIN(TestDocumentDelete)
#include "tst_documentdelete.moc"
