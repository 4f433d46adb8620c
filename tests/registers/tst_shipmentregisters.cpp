// What shipments and samples add to the engine: a new shipment sent by the
// firm (company profile, 中国), "交换 &O" twice on the edit and the search
// screen, a copy that keeps the copied sender, the company criteria that
// fill and clear the contact criteria, and samples searched newest first.

#include "RegisterTesting.h"
#include "support/TestDb.h"
#include "core/RecordSet.h"
#include "core/Session.h"
#include "registers/RegisterEditScreen.h"
#include "registers/RegisterScreens.h"
#include "registers/RegisterSearchScreen.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

#include <QLineEdit>
#include <QToolBar>
#include <QtTest>
#include <memory>

namespace {
using namespace RegisterTesting;

QString field(RegisterEditScreen *s, const QString &column)
{
    return s->header()->fieldValue(column).toString();
}

// Types into a search criterion the way a user would: setText alone does not emit textEdited, so
// the signal is emitted by hand to run whatever the screen does on user edits, such as the company
// lookup tested below. A failed QVERIFY2 here returns only from this helper, so the calling test
// goes on.
void typeCriterion(RegisterSearchScreen *s, const char *name, const QString &text)
{
    auto *e = qobject_cast<QLineEdit *>(s->criterion(QLatin1String(name)));
    QVERIFY2(e, name);
    e->setText(text);
    emit e->textEdited(text);
}

// Inserts one TClient row whose code and name are both `name`. `flag` sets ClientFlag, and the
// contact columns get fixed values that the company-criterion test expects back in its contact
// criteria.
void insertClient(const char *name, const char *flag, const char *contact)
{
    insertRow(QStringLiteral("TClient"), {{QStringLiteral("ClientCode"), QString::fromUtf8(name)}, {QStringLiteral("ClientName"), QString::fromUtf8(name)},
                                          {QStringLiteral("ClientFlag"), QString::fromUtf8(flag)}, {QStringLiteral("ClientContact"), QString::fromUtf8(contact)},
                                          {QStringLiteral("ClientContactMP"), QStringLiteral("139 0000 1111")}, {QStringLiteral("ClientTel"), QStringLiteral("0512-6688")},
                                          {QStringLiteral("ClientAddress"), QStringLiteral("苏州工业园区星湖街")}, {QStringLiteral("ClientZip"), QStringLiteral("215000")}});
}
} // namespace

// Each private slot is one QtTest case. init runs before every case, so each case starts with
// empty shipment, sample and client tables and a fresh login.
class TestShipmentRegisters : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void newShipmentIsSentByTheFirm();
    void exchangeTwice();
    void copyKeepsTheCopiedSender();
    void companyCriterionFillsAndClears();
    void sampleSearchNewestFirst();

private:
    // Creates the screen registered under `kind` with no parent and owns it through unique_ptr, so
    // it is destroyed when the test ends. qobject_cast gives null if the created tab is not an S.
    template <class S>
    std::unique_ptr<S> open(const char *kind)
    {
        return std::unique_ptr<S>(qobject_cast<S *>(ScreenRegistry::createTab(QLatin1String(kind), nullptr)));
    }
};

// Runs once per case run: sets up the database, the message hook and the register screens, then
// leaves exactly one DicComp row, which the tests read as the firm's own company profile.
void TestShipmentRegisters::initTestCase()
{
    VANTOR_DB_INIT();
    Messages::installCoreHook();
    RegisterRegisterScreens();
    // Clearing first makes the inserted row the only company profile, whatever the database held
    // before.
    Db::exec(QStringLiteral("delete from DicComp"));
    insertRow(QStringLiteral("DicComp"), {{QStringLiteral("CoCnName"), QStringLiteral("万拓电气有限公司")}, {QStringLiteral("CoCnContact"), QStringLiteral("周敏")},
                                          {QStringLiteral("CoCnPhone"), QStringLiteral("138 1234 5678")}, {QStringLiteral("CoTel"), QStringLiteral("0512-8888 1234")},
                                          {QStringLiteral("CoCnAddress"), QStringLiteral("苏州市吴中区东吴北路 18 号")}, {QStringLiteral("CoZip"), QStringLiteral("215128")}});
}

void TestShipmentRegisters::cleanupTestCase()
{
    TestDb::tearDown();
}

// Clears the three tables the cases fill and logs in again as operator 0100 of the sales
// department, so rows or session changes from one case do not reach the next.
void TestShipmentRegisters::init()
{
    for (const char *t : {"TSend", "TSample", "TClient"})
        Db::exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    TestDb::loginAs(QStringLiteral("0100"), kMe, QStringLiteral("R001"), QStringLiteral("销售部"));
}

void TestShipmentRegisters::newShipmentIsSentByTheFirm()
{
    // At New the Jj columns are filled from the DicComp row inserted in initTestCase, while the Sj
    // side stays empty.
    auto s = open<RegisterEditScreen>("TfrmSend");
    QVERIFY(trigger(s.get(), "btnNew"));
    QVERIFY(s->currentCode().contains(QLatin1String("JS")));
    QCOMPARE(field(s.get(), QStringLiteral("SendJjComp")), QStringLiteral("万拓电气有限公司"));
    QCOMPARE(field(s.get(), QStringLiteral("SendJjPerson")), QStringLiteral("周敏"));
    QCOMPARE(field(s.get(), QStringLiteral("SendJjMobile")), QStringLiteral("138 1234 5678"));
    QCOMPARE(field(s.get(), QStringLiteral("SendJjTel")), QStringLiteral("0512-8888 1234"));
    QCOMPARE(field(s.get(), QStringLiteral("SendJjAddress")), QStringLiteral("苏州市吴中区东吴北路 18 号"));
    QCOMPARE(field(s.get(), QStringLiteral("SendJjZip")), QStringLiteral("215128"));
    // DicComp holds no country, so the value "中国" comes from the screen itself; the next check
    // confirms that the widget shows it too, not only the header value.
    QCOMPARE(field(s.get(), QStringLiteral("SendJjCountry")), QStringLiteral("中国"));
    QCOMPARE(qobject_cast<QLineEdit *>(s->fieldWidget(QStringLiteral("SendJjCountry")))->text(), QStringLiteral("中国"));
    QVERIFY(field(s.get(), QStringLiteral("SendSjComp")).isEmpty());
}

void TestShipmentRegisters::exchangeTwice()
{
    auto s = open<RegisterEditScreen>("TfrmSend");
    // It stands before "关闭 &C", which stays last.
    const QList<QAction *> tools = s->frame()->toolBar()->actions();
    // btnExchange must be second to last among the toolbar actions.
    QCOMPARE(tools.at(tools.size() - 2)->objectName(), QStringLiteral("btnExchange"));
    // With no document being edited, trigger returns false.
    QVERIFY(!trigger(s.get(), "btnExchange"));   // browsing: nothing to swap
    QVERIFY(trigger(s.get(), "btnNew"));
    // Two recipient values give the swap a non-empty side to move, and the city shows that fields
    // beyond the company move as well.
    s->header()->setFieldValue(QStringLiteral("SendSjComp"), QStringLiteral("恒通机电"));
    s->header()->setFieldValue(QStringLiteral("SendSjCity"), QStringLiteral("无锡"));
    // Both sides of every party field are taken before the first swap, so the second swap can be
    // checked to restore each value exactly.
    QVariantMap before;
    for (const QString &part : RegisterDefs::sendPartyFields())
        for (const char *side : {"Sj", "Jj"})
            before.insert(QStringLiteral("Send") + QLatin1String(side) + part, s->header()->fieldValue(QStringLiteral("Send") + QLatin1String(side) + part));
    QVERIFY(trigger(s.get(), "btnExchange"));
    QCOMPARE(field(s.get(), QStringLiteral("SendSjComp")), QStringLiteral("万拓电气有限公司"));
    QCOMPARE(field(s.get(), QStringLiteral("SendJjComp")), QStringLiteral("恒通机电"));
    QCOMPARE(field(s.get(), QStringLiteral("SendJjCity")), QStringLiteral("无锡"));
    // The country moves with the firm's data to the Sj side; the Jj country becomes empty because
    // the recipient had none.
    QCOMPARE(field(s.get(), QStringLiteral("SendSjCountry")), QStringLiteral("中国"));
    QVERIFY(field(s.get(), QStringLiteral("SendJjCountry")).isEmpty());
    QVERIFY(trigger(s.get(), "btnExchange"));
    // Two swaps must give back every value taken before the first one.
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        QCOMPARE(s->header()->fieldValue(it.key()).toString(), it.value().toString());

    // The search screen swaps criterion text rather than header values, and its toolbar ends with
    // btnClose.
    auto search = open<RegisterSearchScreen>("TfrmSearchSend");
    QCOMPARE(search->frame()->toolBar()->actions().last()->objectName(), QStringLiteral("btnClose"));
    search->setCriterionText(QStringLiteral("edtSendSjPerson"), QStringLiteral("李雷"));
    search->setCriterionText(QStringLiteral("edtSendJjCity"), QStringLiteral("上海"));
    QVERIFY(trigger(search.get(), "btnExchange"));
    QCOMPARE(search->criterionText(QStringLiteral("edtSendJjPerson")), QStringLiteral("李雷"));
    QCOMPARE(search->criterionText(QStringLiteral("edtSendSjCity")), QStringLiteral("上海"));
    // A criterion swapped with an empty counterpart becomes empty.
    QVERIFY(search->criterionText(QStringLiteral("edtSendSjPerson")).isEmpty());
    QVERIFY(trigger(search.get(), "btnExchange"));
    QCOMPARE(search->criterionText(QStringLiteral("edtSendSjPerson")), QStringLiteral("李雷"));
    QCOMPARE(search->criterionText(QStringLiteral("edtSendJjCity")), QStringLiteral("上海"));
}

void TestShipmentRegisters::copyKeepsTheCopiedSender()
{
    // Seeds one stored shipment whose copy columns hold recognisable values, "旧" followed by the
    // column name, plus a tracking number and goods that the copy is expected not to carry.
    const RegisterDef *d = RegisterDefs::byTable(QStringLiteral("TSend"));
    QVariantMap v{{QStringLiteral("SendCode"), QStringLiteral("JS-1")}, {QStringLiteral("SendMaker"), kMe}, {QStringLiteral("SendDate"), QDate::currentDate()},
                  {QStringLiteral("SendNo"), QStringLiteral("SF1234")}, {QStringLiteral("SendGoods"), QStringLiteral("样品")}};
    for (const QString &c : d->copyColumns)
        v.insert(c, QStringLiteral("旧") + c);
    insertRow(QStringLiteral("TSend"), v);
    auto s = open<RegisterEditScreen>("TfrmSend");
    // Copy must leave a new document with each copy column's value, while SendNo and SendGoods
    // come back empty.
    QVERIFY(trigger(s.get(), "btnCopy"));
    QVERIFY(s->isNewDocument());
    for (const QString &c : d->copyColumns)
        QCOMPARE(field(s.get(), c), QStringLiteral("旧") + c);
    QVERIFY(field(s.get(), QStringLiteral("SendNo")).isEmpty());
    QVERIFY(field(s.get(), QStringLiteral("SendGoods")).isEmpty());
}

void TestShipmentRegisters::companyCriterionFillsAndClears()
{
    // Only one client matches "恒通", so typing that fragment completes the company criterion to the
    // full name and fills every Jj contact criterion from the client row, country included; the Sj
    // criteria stay empty.
    insertClient("苏州恒通机电", "客户", "王工");
    auto s = open<RegisterSearchScreen>("TfrmSearchSend");
    typeCriterion(s.get(), "edtSendJjComp", QStringLiteral("恒通"));
    QCOMPARE(s->criterionText(QStringLiteral("edtSendJjComp")), QStringLiteral("苏州恒通机电"));
    QCOMPARE(s->criterionText(QStringLiteral("edtSendJjPerson")), QStringLiteral("王工"));
    QCOMPARE(s->criterionText(QStringLiteral("edtSendJjMobile")), QStringLiteral("139 0000 1111"));
    QCOMPARE(s->criterionText(QStringLiteral("edtSendJjTel")), QStringLiteral("0512-6688"));
    QCOMPARE(s->criterionText(QStringLiteral("edtSendJjAddress")), QStringLiteral("苏州工业园区星湖街"));
    QCOMPARE(s->criterionText(QStringLiteral("edtSendJjZip")), QStringLiteral("215000"));
    QCOMPARE(s->criterionText(QStringLiteral("edtSendJjCountry")), QStringLiteral("中国"));
    QVERIFY(s->criterionText(QStringLiteral("edtSendSjPerson")).isEmpty());
    // A second match (a supplier of a like name) empties the contact criteria.
    insertClient("恒通物流", "供应商", "陈工");
    // With two clients now matching, the fragment stays as typed and no client is chosen.
    typeCriterion(s.get(), "edtSendJjComp", QStringLiteral("恒通"));
    QCOMPARE(s->criterionText(QStringLiteral("edtSendJjComp")), QStringLiteral("恒通"));
    for (const char *part : {"Person", "Mobile", "Tel", "Address", "Zip", "Country"})
        QVERIFY2(s->criterionText(QStringLiteral("edtSendJj") + QLatin1String(part)).isEmpty(), part);
    // The recipient side fills its own criteria.
    typeCriterion(s.get(), "edtSendSjComp", QStringLiteral("物流"));
    // "物流" matches only the supplier, so its contact fills the Sj criteria, while the Jj person
    // stays as the previous step left it, empty.
    QCOMPARE(s->criterionText(QStringLiteral("edtSendSjPerson")), QStringLiteral("陈工"));
    QVERIFY(s->criterionText(QStringLiteral("edtSendJjPerson")).isEmpty());
}

void TestShipmentRegisters::sampleSearchNewestFirst()
{
    const QDate today = QDate::currentDate();
    // Ages in days: YP-B is from today, YP-D one day old, YP-A two and YP-C nine. Inserting them
    // in the order A, B, C, D makes the insertion order differ from the date order, so the
    // expected B, D, A, C can only come from sorting by SpDate, newest first.
    for (const auto &[code, age] : {std::pair{"YP-A", 2}, {"YP-B", 0}, {"YP-C", 9}, {"YP-D", 1}})
        insertRow(QStringLiteral("TSample"), {{QStringLiteral("SpCode"), QLatin1String(code)}, {QStringLiteral("SpMaker"), kMe},
                                              {QStringLiteral("SpDate"), today.addDays(-age)}});
    auto s = open<RegisterSearchScreen>("TfrmSeachSample");
    // The registry key and the screen's objectName must be the same string.
    QCOMPARE(s->objectName(), QStringLiteral("TfrmSeachSample"));
    // No criteria are typed; all four rows have the logged-in operator as maker.
    QVERIFY(s->runSearch());
    QStringList codes;
    for (int r = 0; r < s->results()->rowCount(); ++r)
        codes << s->results()->value(r, QStringLiteral("SpCode")).toString();
    QCOMPARE(codes, (QStringList{QStringLiteral("YP-B"), QStringLiteral("YP-D"), QStringLiteral("YP-A"), QStringLiteral("YP-C")}));
}

// QTEST_MAIN builds the application and runs each private slot in turn. The moc include is needed
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestShipmentRegisters)
#include "tst_shipmentregisters.moc"
