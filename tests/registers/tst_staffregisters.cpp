// What the staff registers add to the engine: the begin time at New and the
// "现在" buttons (only while editing), the leave search's one scope right,
// a contact letter without subject, vehicle use copied and searched newest
// first, and Copy that only asks its right (leave) or marks the next save
// as new (travel).

#include "RegisterTesting.h"
#include "support/TestDb.h"
#include "core/RecordSet.h"
#include "core/RowValues.h"
#include "core/Session.h"
#include "registers/RegisterEditScreen.h"
#include "registers/RegisterScreens.h"
#include "registers/RegisterSearchScreen.h"
#include "ui/Messages.h"
#include "ui/NullableDateTimeEdit.h"
#include "ui/ScreenRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
using namespace RegisterTesting;

// Puts text into the editable combo box found by object name. If the combo is missing, a failed
// QVERIFY2 returns only from this helper.
void choose(QWidget *w, const char *name, const QString &text)
{
    auto *c = w->findChild<QComboBox *>(QLatin1String(name));
    QVERIFY2(c, name);
    c->setEditText(text);
}

// Writes into a line edit of that name and emits textEdited by hand as a user edit would. If there
// is no such line edit, it writes into a plain-text editor of that name, and a missing widget
// fails the test.
void write(QWidget *w, const char *name, const QString &text)
{
    if (auto *e = w->findChild<QLineEdit *>(QLatin1String(name))) {
        e->setText(text);
        emit e->textEdited(text);
        return;
    }
    auto *m = w->findChild<QPlainTextEdit *>(QLatin1String(name));
    QVERIFY2(m, name);
    m->setPlainText(text);
}
} // namespace

// init clears the four staff tables and logs in before each case. cleanup deletes operator 0100's
// DicAuthoritys rows after each case, so rights granted in one case do not carry into another.
class TestStaffRegisters : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void beginTimeAndNowButtons_data();
    void beginTimeAndNowButtons();
    void leaveScopeHasOneRight();
    void contactLetterNeedsSubject();
    void privateCarCopy();
    void privateCarSearchNewestFirst();
    void copyWithoutBuffer();

private:
    // Takes the class name as a QString because several cases get it from test data or from a
    // register definition.
    template <class S>
    std::unique_ptr<S> open(const QString &kind)
    {
        return std::unique_ptr<S>(qobject_cast<S *>(ScreenRegistry::createTab(kind, nullptr)));
    }
};

// Adds two enabled operators of the same department: 0100, who is logged in, and colleague 0101.
// The leave-scope case needs both to tell the operator's own requests from a colleague's.
void TestStaffRegisters::initTestCase()
{
    VANTOR_DB_INIT();
    Messages::installCoreHook();
    RegisterRegisterScreens();
    Db::exec(QStringLiteral("insert into DicOperator (OperatorCode, OperatorName, OperatorDept, OperatorEnabled) values ('0100', ?, '销售部', ?)"),
             {kMe, true});
    Db::exec(QStringLiteral("insert into DicOperator (OperatorCode, OperatorName, OperatorDept, OperatorEnabled) values ('0101', '李四', '销售部', ?)"), {true});
}

void TestStaffRegisters::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestStaffRegisters::init()
{
    for (const char *t : {"TLeave", "TTravel", "TPrivateCar", "TContactLetter"})
        Db::exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    TestDb::loginAs(QStringLiteral("0100"), kMe, QStringLiteral("R001"), QStringLiteral("销售部"));
}

void TestStaffRegisters::cleanup()
{
    Db::exec(QStringLiteral("delete from DicAuthoritys where UserCode = '0100'"));
}

// Each row names a screen, one of its date-time columns and whether New fills that column. Only
// the leave and travel begin times and the actual vehicle out time do; end times and planned
// vehicle times do not.
void TestStaffRegisters::beginTimeAndNowButtons_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("beginsAtNew");
    QTest::newRow("leave begin") << "TfrmLeave" << "LBeginTime" << true;
    QTest::newRow("leave end") << "TfrmLeave" << "LEndTime" << false;
    QTest::newRow("travel begin") << "TfrmTravel" << "TBeginTime" << true;
    QTest::newRow("travel end") << "TfrmTravel" << "TEndTime" << false;
    QTest::newRow("vehicle planned out") << "TfrmPrivateCar" << "PCarBeginFTime" << false;
    QTest::newRow("vehicle planned back") << "TfrmPrivateCar" << "PCarEndFTime" << false;
    QTest::newRow("vehicle out") << "TfrmPrivateCar" << "PCarBeginTime" << true;
    QTest::newRow("vehicle back") << "TfrmPrivateCar" << "PCarEndTime" << false;
}

void TestStaffRegisters::beginTimeAndNowButtons()
{
    QFETCH(QString, screen);
    QFETCH(QString, column);
    QFETCH(bool, beginsAtNew);
    // One stored row with no value in `column`, so while browsing the field is empty and stays
    // empty after a click.
    const RegisterDef *d = RegisterDefs::byClass(screen);
    insertRow(d->table, {{d->codeColumn, QStringLiteral("N-1")}, {d->makerColumn, kMe}, {d->dateColumn, QDate::currentDate()}});
    // A fixed business date: the begin time set at New takes this date, while the "现在" button
    // reads the clock.
    Session::current().businessDate = QDate(2024, 3, 8);
    auto s = open<RegisterEditScreen>(screen);
    auto *field = qobject_cast<NullableDateTimeEdit *>(s->fieldWidget(column));
    QVERIFY(field);
    auto *now = s->findChild<QToolButton *>(QStringLiteral("btnNow") + column);
    QVERIFY(now);
    QCOMPARE(now->text(), QStringLiteral("现在"));
    // Browsing: the button changes nothing.
    QVERIFY(field->isEmpty());
    now->click();
    QVERIFY(field->isEmpty());
    QVERIFY(s->header()->fieldValue(column).isNull());

    QVERIFY(trigger(s.get(), "btnNew"));
    if (beginsAtNew)
        QCOMPARE(VariantToDate(s->header()->fieldValue(column)), QDate(2024, 3, 8));
    else
        QVERIFY(field->isEmpty());
    // One second of slack on each side lets the clock reading fall between the two checks.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    now->click();
    const QDateTime set = field->value().toDateTime();
    QVERIFY(set >= before && set <= QDateTime::currentDateTime().addSecs(1));
    QVERIFY(s->header()->fieldValue(column).isValid());
    // Cancel leaves editing, so the case saves nothing.
    QVERIFY(trigger(s.get(), "btnCancel"));
}

// Without O02Y02A3B11B4 only the operator's own requests are found, even
// those of a colleague of the same department stay hidden.
void TestStaffRegisters::leaveScopeHasOneRight()
{
    const QDate today = QDate::currentDate();
    insertRow(QStringLiteral("TLeave"), {{QStringLiteral("LCode"), QStringLiteral("QJ-1")}, {QStringLiteral("LMaker"), kMe}, {QStringLiteral("LDate"), today}});
    insertRow(QStringLiteral("TLeave"), {{QStringLiteral("LCode"), QStringLiteral("QJ-2")}, {QStringLiteral("LMaker"), QStringLiteral("李四")}, {QStringLiteral("LDate"), today}});
    // Two rounds: with the B1 and B5 rights but not B4, only the operator's own request is found;
    // with B4 alone, both requests are found.
    for (const auto &[rights, expected] : {std::pair{QStringList{QStringLiteral("O02Y02A3B11B1"), QStringLiteral("O02Y02A3B11B5")}, 1},
                                           {QStringList{QStringLiteral("O02Y02A3B11B4")}, 2}}) {
        grantOnly(rights);
        auto s = open<RegisterSearchScreen>(QStringLiteral("TfrmSearchLeave"));
        QVERIFY(s->runSearch());
        QCOMPARE(s->results()->rowCount(), expected);
        // With a single result, the current row must be the operator's own request, QJ-1.
        if (expected == 1)
            QCOMPARE(s->results()->fieldValue(QStringLiteral("LCode")).toString(), QStringLiteral("QJ-1"));
    }
}

void TestStaffRegisters::contactLetterNeedsSubject()
{
    // Contact letters offer no Copy action, and New gives a code starting with "LL". Save is
    // refused while mmoCLTheme is empty even though type and subject are set: the message is
    // recorded, the screen stays in editing and nothing is stored. Filling the theme lets the save
    // through.
    Messages::Recorder rec;
    auto s = open<RegisterEditScreen>(QStringLiteral("TfrmContactLetter"));
    QVERIFY(s->findChild<QAction *>(QStringLiteral("btnCopy")) == nullptr);
    QVERIFY(trigger(s.get(), "btnNew"));
    QVERIFY(s->currentCode().startsWith(QLatin1String("LL")));
    choose(s.get(), "cbbCLType", QStringLiteral("通知"));
    write(s.get(), "mmoCLSubject", QStringLiteral("设备检修"));
    QVERIFY(trigger(s.get(), "btnSave"));
    QCOMPARE(rec.last(), QStringLiteral("联络类型、主题、事由为必填项目！"));
    QVERIFY(s->editing());
    QCOMPARE(count(QStringLiteral("select count(*) from TContactLetter")), 0);
    write(s.get(), "mmoCLTheme", QStringLiteral("三楼停电"));
    QVERIFY(trigger(s.get(), "btnSave"));
    QVERIFY(!s->editing());
    QCOMPARE(stored(QStringLiteral("TContactLetter"), QStringLiteral("CLCode"), s->currentCode(), QStringLiteral("CLTheme")).toString(),
             QStringLiteral("三楼停电"));
}

void TestStaffRegisters::privateCarCopy()
{
    // Seeds a stored vehicle use whose copy columns hold recognisable values, along with a fuel
    // cost, an auditor and an end time that the copy must not carry.
    const RegisterDef *d = RegisterDefs::byTable(QStringLiteral("TPrivateCar"));
    QVariantMap v{{QStringLiteral("PCarCode"), QStringLiteral("YC-1")}, {QStringLiteral("PCarMaker"), kMe}, {QStringLiteral("PCarDate"), QDate(2024, 1, 2)},
                  {QStringLiteral("PCarFuelCosts"), 120.5}, {QStringLiteral("PCarAuditor"), QStringLiteral("赵六")},
                  {QStringLiteral("PCarEndTime"), QDateTime(QDate(2024, 1, 2), QTime(18, 0))}};
    for (const QString &c : d->copyColumns)
        v.insert(c, QStringLiteral("旧") + c);
    insertRow(QStringLiteral("TPrivateCar"), v);
    // The copied document's PCarBeginTime takes this business date, as it does at New.
    Session::current().businessDate = QDate(2024, 3, 8);
    auto s = open<RegisterEditScreen>(QStringLiteral("TfrmPrivateCar"));
    QVERIFY(trigger(s.get(), "btnCopy"));
    QVERIFY(s->isNewDocument());
    // The copy must get a new code rather than reuse YC-1.
    QVERIFY(s->currentCode() != QLatin1String("YC-1"));
    for (const QString &c : d->copyColumns)
        QCOMPARE(s->header()->fieldValue(c).toString(), QStringLiteral("旧") + c);
    QVERIFY(s->header()->fieldValue(QStringLiteral("PCarFuelCosts")).isNull());
    QVERIFY(s->header()->fieldValue(QStringLiteral("PCarEndTime")).isNull());
    QVERIFY(s->header()->fieldValue(QStringLiteral("PCarAuditor")).toString().isEmpty());
    QCOMPARE(VariantToDate(s->header()->fieldValue(QStringLiteral("PCarBeginTime"))), QDate(2024, 3, 8));
    QVERIFY(trigger(s.get(), "btnSave"));
    // The seed set PCarStroke only through copyColumns. Two rows with that value show that the
    // save stored the copy as a second row beside the original.
    QCOMPARE(count(QStringLiteral("select count(*) from TPrivateCar where PCarStroke = ?"), {QStringLiteral("旧PCarStroke")}), 2);
}

void TestStaffRegisters::privateCarSearchNewestFirst()
{
    const QDate today = QDate::currentDate();
    // Stored oldest last, so that the identity order differs from the date order.
    for (const auto &[code, age] : {std::pair{"YC-A", 1}, {"YC-B", 5}, {"YC-C", 0}, {"YC-D", 3}})
        insertRow(QStringLiteral("TPrivateCar"), {{QStringLiteral("PCarCode"), QLatin1String(code)}, {QStringLiteral("PCarMaker"), kMe},
                                                  {QStringLiteral("PCarDate"), today.addDays(-age)}});
    auto s = open<RegisterSearchScreen>(QStringLiteral("TfrmSearchPrivateCar"));
    QVERIFY(s->runSearch());
    QStringList codes;
    for (int r = 0; r < s->results()->rowCount(); ++r)
        codes << s->results()->value(r, QStringLiteral("PCarCode")).toString();
    // Newest first by PCarDate: YC-C is from today, YC-A one day old, YC-D three and YC-B five.
    QCOMPARE(codes, (QStringList{QStringLiteral("YC-C"), QStringLiteral("YC-A"), QStringLiteral("YC-D"), QStringLiteral("YC-B")}));
}

// Leave: Copy asks its right and does nothing else. Travel: it also marks
// the next save as a new document.
void TestStaffRegisters::copyWithoutBuffer()
{
    // Each screen gets one stored row. With no rights, Copy records the rights message and starts
    // no new document. With only the definition's copy right, Copy records no message and does not
    // enter editing, and isNewDocument holds only when copyMode is RightAndFlag.
    for (const char *screen : {"TfrmLeave", "TfrmTravel"}) {
        const RegisterDef *d = RegisterDefs::byClass(QLatin1String(screen));
        insertRow(d->table, {{d->codeColumn, QStringLiteral("K-1")}, {d->makerColumn, kMe}, {d->dateColumn, QDate::currentDate()}});
        auto s = open<RegisterEditScreen>(QLatin1String(screen));
        // Rights are set after the screen opens, so Copy checks them when it is triggered.
        grantOnly({});
        Messages::Recorder rec;
        QVERIFY(trigger(s.get(), "btnCopy"));
        QCOMPARE(rec.last(), QStringLiteral("您没有该操作权限，请联系管理员！"));
        QVERIFY(!s->isNewDocument());
        grantOnly({d->rights.copy});
        rec.clear();
        QVERIFY(trigger(s.get(), "btnCopy"));
        QVERIFY(rec.records.isEmpty());
        QVERIFY(!s->editing());
        QCOMPARE(s->isNewDocument(), d->copyMode == RegisterDef::CopyMode::RightAndFlag);
        // The count stays at the single seeded row because Copy itself saves nothing.
        QCOMPARE(count(QStringLiteral("select count(*) from %1").arg(d->table)), 1);
    }
}

// QTEST_MAIN runs each private slot, and the data-driven case runs once for each row of its _data
// function.
QTEST_MAIN(TestStaffRegisters)
#include "tst_staffregisters.moc"
