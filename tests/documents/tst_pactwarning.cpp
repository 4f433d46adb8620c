// 合同预警 on both engines: the queue's order against the business date
// (overdue, current, coming), what it leaves out (finished warnings, other
// operators' contracts without the rights) and keeps (global warnings),
// finishing, editing and deleting a warning, the search page, opening the
// contract on its page "预警", and closing by a double-click on a page.

#include "DocumentFixtures.h"
#include "core/ContractRecords.h"
#include "core/DemoData.h"
#include "core/RecordSet.h"
#include "core/Session.h"
#include "documents/ContractRecordPane.h"
#include "documents/DocumentScreens.h"
#include "documents/PactFrm.h"
#include "documents/PactWarningFrm.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QtTest>

namespace {
// The business date every warning period is measured from. The tests put it into the session, so
// the split into overdue, current and coming warnings stays fixed. For example, addWarning(...,
// -20, -1) spans 2024-05-29 to 2024-06-17, which ends the day before it.
const QDate kToday(2024, 6, 18);

// Stores one warning under `contract`, made by Admin on kToday, and returns the number the insert
// hands back. fromDays and toDays are offsets from kToday for PwBDate and PwEDate, so their signs
// choose the state. Two negative offsets give a period already over. A start of zero or less with
// an end of zero or more covers today. A positive start lies ahead.
QString addWarning(const QString &contract, const QString &title, int fromDays, int toDays, bool finished = false, bool global = false)
{
    const ContractRecordKind &k = ContractRecordKind::warnings();
    return ContractRecords::insert(k, contract,
                                   {{QStringLiteral("PwDate"), kToday}, {QStringLiteral("PwMaker"), QStringLiteral("Admin")},
                                    {QStringLiteral("PwTitle"), title}, {QStringLiteral("PwBDate"), kToday.addDays(fromDays)},
                                    {QStringLiteral("PwEDate"), kToday.addDays(toDays)}, {QStringLiteral("PwFinish"), finished},
                                    {QStringLiteral("PwOverAll"), global}})
        .number;
}

// Collects one field of each row the record set holds at the moment, as text and in row order.
// Rows a paged set has not fetched yet are not counted in rowCount, so tests call fetchAll first
// where paging matters.
QStringList column(RecordSet *rs, const QString &field)
{
    QStringList out;
    for (int r = 0; r < rs->rowCount(); ++r)
        out << rs->value(r, field).toString();
    return out;
}

// Reads the stored row straight from TPactWarning by its number. An empty map is taken to mean the
// warning is gone.
QVariantMap warning(const QString &number)
{
    return Db::firstRow(QStringLiteral("select * from TPactWarning where PwACode=?"), {number});
}
} // namespace

// Qt runs these slots in the order they are declared. queueInOrderOfUrgency therefore counts the
// queue before finishingStampsWhoAndWhen and editInDetails add warnings of their own. Those tests
// find their rows by number, not by position.
class TestPactWarning : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void queueInOrderOfUrgency();
    void finishingStampsWhoAndWhen();
    void editInDetails();
    void searchFindsFinishedToo();
    void enterOpensTheContract();
    void doubleClickOnPageCloses();

private:
    // m_own is made by Admin, the operator the tests log in as. m_other is made by a different
    // operator, so its warnings only show with the right to see all, or when they are global.
    QString m_own, m_other;
    // Warning numbers returned by addWarning in initTestCase, kept so that queue and search
    // results can be matched against them.
    QString m_overdue, m_current, m_coming, m_finished, m_othersPlain, m_othersGlobal;
};

void TestPactWarning::initTestCase()
{
    VANTOR_DB_INIT();
    // Loads the sample firm, demo contracts included. Their warnings also appear in Admin's queue
    // and account for the "+ 2" in the queue count.
    startWithSampleFirm(kToday);
    m_own = storeDocument(DocumentKind::contract(), kToday, QStringLiteral("Admin"), QStringLiteral("自己的合同"));
    m_other = storeDocument(DocumentKind::contract(), kToday, QStringLiteral("王晓云"), QStringLiteral("别人的合同"));
    // Six fixtures: one ended yesterday, one ends today, one starts tomorrow, one already
    // finished, and two under the other operator's contract, of which only the last is global.
    m_overdue = addWarning(m_own, QStringLiteral("逾期的"), -20, -1);
    m_current = addWarning(m_own, QStringLiteral("今天到期"), -3, 0);
    m_coming = addWarning(m_own, QStringLiteral("将到的"), 1, 9);
    m_finished = addWarning(m_own, QStringLiteral("已完成的"), -20, -2, true);
    m_othersPlain = addWarning(m_other, QStringLiteral("别人的"), -1, 3);
    m_othersGlobal = addWarning(m_other, QStringLiteral("全局的"), -1, 4, false, true);
}

void TestPactWarning::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestPactWarning::init()
{
    // Admin's role without the contract search's department and all rights: own contracts only.
    grantRights(QStringLiteral("R012"), {QStringLiteral("Y02Y02A1")});
    // Every test starts logged in as Admin under R012, whatever an earlier test changed.
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R012"));
    // The queue's state split and the finishing stamp both read the session's business date.
    // finishingStampsWhoAndWhen moves it on by a day, and this line resets it.
    Session::current().businessDate = kToday;
}

void TestPactWarning::queueInOrderOfUrgency()
{
    // The screen is reached as a registered dialog by its class name.
    QVERIFY(ScreenRegistry::hasDialog(QStringLiteral("TfrmPactWarning")));
    TfrmPactWarning w;
    QCOMPARE(w.windowTitle(), QStringLiteral("合同预警"));
    // The queue page is the one shown when the screen opens.
    QCOMPARE(w.pages()->tabText(w.pages()->currentIndex()), QStringLiteral("队列"));
    RecordSet *q = w.queue();
    const QStringList numbers = column(q, QStringLiteral("PwACode"));
    // The overdue warning ended yesterday, so it leads. The coming one starts tomorrow, so it
    // closes the list.
    QCOMPARE(numbers.first(), m_overdue);
    QCOMPARE(numbers.last(), m_coming);
    QVERIFY(numbers.contains(m_current));
    // A global warning on the other operator's contract stays in the queue, while the plain one on
    // the same contract is left out.
    QVERIFY(numbers.contains(m_othersGlobal));
    QVERIFY(!numbers.contains(m_finished));
    QVERIFY(!numbers.contains(m_othersPlain));
    // The demo contracts' warnings (Admin's) are current.
    QCOMPARE(numbers.size(), 3 + 1 + 2);
    QStringList states = column(q, QStringLiteral("PwStateText"));
    QCOMPARE(states.first(), QStringLiteral("已逾期"));
    QCOMPARE(states.last(), QStringLiteral("未开始"));
    // Six rows: one overdue and one not started, which leaves four current ones. These are
    // m_current, m_othersGlobal and the two demo warnings.
    QCOMPARE(states.count(QStringLiteral("进行中")), 4);
    // Among the current ones, the one that ends first comes first.
    QCOMPARE(numbers.at(1), m_current);
    // Overdue rows are marked.
    QVERIFY(w.queueGrid()->rowTextColour(0).isValid());
    // An invalid colour means the row keeps the grid's default text colour. Row 1 is m_current,
    // which ends today and so is not overdue.
    QVERIFY(!w.queueGrid()->rowTextColour(1).isValid());

    // Read two at a time, the queue is the same.
    WarningQuery query;
    query.scope = DocumentScope::Own;
    query.operatorName = QStringLiteral("Admin");
    query.today = kToday;
    RecordSet paged;
    ContractRecords::openWarnings(&paged, query, 2);
    // Only the first page has been loaded so far.
    QCOMPARE(paged.rowCount(), 2);
    paged.fetchAll();
    QCOMPARE(column(&paged, QStringLiteral("PwACode")), numbers);

    // With the right to see all, the other operator's warning is there too.
    grantRights(QStringLiteral("R012"), {QStringLiteral("Y02Y02A4B05")});
    // A new screen is opened so the queue is read again under the widened rights. The first screen
    // is not reused.
    TfrmPactWarning all;
    QVERIFY(column(all.queue(), QStringLiteral("PwACode")).contains(m_othersPlain));
}

void TestPactWarning::finishingStampsWhoAndWhen()
{
    // The period runs from today to 30 days on, so the warning is current and in the queue.
    const QString number = addWarning(m_own, QStringLiteral("待完成"), 0, 30);
    // The business date is moved to tomorrow, so the stored PwUpDate can only have come from the
    // session's date, not from kToday.
    Session::current().businessDate = kToday.addDays(1);
    TfrmPactWarning w;
    const int row = int(column(w.queue(), QStringLiteral("PwACode")).indexOf(number));
    QVERIFY(row >= 0);
    // Making the row current fills the detail fields, which the next line reads back.
    w.queue()->setCurrentRow(row);
    QCOMPARE(child<QLineEdit>(&w, "edtPwACode")->text(), number);
    // trigger returns false when the action is missing or disabled, so this also checks that
    // finishing is allowed here.
    QVERIFY(trigger(&w, "btnFinish"));
    const QVariantMap stored = warning(number);
    QVERIFY(RowValue(stored, QStringLiteral("PwFinish")).toBool());
    QCOMPARE(RowValue(stored, QStringLiteral("PwUpDateMen")).toString(), QStringLiteral("Admin"));
    QCOMPARE(VariantToDate(RowValue(stored, QStringLiteral("PwUpDate"))), kToday.addDays(1));
    // The finished warning leaves the open screen's queue straight away.
    QVERIFY(!column(w.queue(), QStringLiteral("PwACode")).contains(number));
}

void TestPactWarning::editInDetails()
{
    const QString number = addWarning(m_own, QStringLiteral("待修改"), 0, 30);
    TfrmPactWarning w;
    w.queue()->setCurrentRow(int(column(w.queue(), QStringLiteral("PwACode")).indexOf(number)));
    // Saving is only offered while editing.
    QVERIFY(!act(&w, "btnSave")->isEnabled());
    QVERIFY(trigger(&w, "btnEdit"));
    // Starting an edit keeps the first page shown.
    QCOMPARE(w.pages()->currentIndex(), 0);
    QVERIFY(!act(&w, "btnEdit")->isEnabled());
    // The queue grid is locked while editing, so the current row cannot change under the edit.
    QVERIFY(!w.queueGrid()->isEnabled());
    child<QLineEdit>(&w, "edtPwTitle")->setText(QStringLiteral("已修改"));
    child<QCheckBox>(&w, "ckbPwOverAll")->setChecked(true);
    QVERIFY(trigger(&w, "btnSave"));
    QVariantMap stored = warning(number);
    QCOMPARE(RowValue(stored, QStringLiteral("PwTitle")).toString(), QStringLiteral("已修改"));
    QVERIFY(RowValue(stored, QStringLiteral("PwOverAll")).toBool());
    QCOMPARE(RowValue(stored, QStringLiteral("PwUpDateMen")).toString(), QStringLiteral("Admin"));
    // After the save the edited warning is still the current row.
    QCOMPARE(w.queue()->fieldValue(QStringLiteral("PwACode")).toString(), number);
    // Cancel leaves it as stored; delete asks first.
    QVERIFY(trigger(&w, "btnEdit"));
    child<QLineEdit>(&w, "edtPwTitle")->setText(QStringLiteral("不要的"));
    QVERIFY(trigger(&w, "btnCancel"));
    QCOMPARE(RowValue(warning(number), QStringLiteral("PwTitle")).toString(), QStringLiteral("已修改"));
    {
        // The recorder answers "no" to the confirmation. Its scope ends before the second
        // recorder, which answers "yes".
        Messages::Recorder no(false);
        QVERIFY(trigger(&w, "btnDelete"));
        QCOMPARE(no.last(), QStringLiteral("删除操作不可恢复，您确定要删除当前记录吗？"));
        QVERIFY(!warning(number).isEmpty());
    }
    Messages::Recorder yes(true);
    QVERIFY(trigger(&w, "btnDelete"));
    QVERIFY(warning(number).isEmpty());
}

void TestPactWarning::searchFindsFinishedToo()
{
    TfrmPactWarning w;
    // Searches by the own contract's number.
    child<QLineEdit>(&w, "edtSeachQuoACode")->setText(m_own);
    QVERIFY(trigger(&w, "btnSeachFind"));
    // The search result may be paged, so it is fetched completely before counting.
    w.found()->fetchAll();
    const QStringList either = column(w.found(), QStringLiteral("PwACode"));
    // With the finish filter unset, finished and open warnings are both found.
    QVERIFY(either.contains(m_finished));
    QVERIFY(either.contains(m_overdue));
    // Checked narrows the search to finished warnings only.
    child<QCheckBox>(&w, "ckbSeachPwFinish")->setCheckState(Qt::Checked);
    QVERIFY(trigger(&w, "btnSeachFind"));
    QVERIFY(column(w.found(), QStringLiteral("PwACode")).contains(m_finished));
    QVERIFY(!column(w.found(), QStringLiteral("PwACode")).contains(m_overdue));
    // The period overlaps the dates asked for.
    child<QCheckBox>(&w, "ckbSeachPwFinish")->setCheckState(Qt::PartiallyChecked);
    QVERIFY(trigger(&w, "btnSeachClear"));
    child<QLineEdit>(&w, "edtSeachPwTitle")->setText(QStringLiteral("将到"));
    QVERIFY(trigger(&w, "btnSeachFind"));
    // A title fragment alone finds just the warning whose title contains it.
    QCOMPARE(column(w.found(), QStringLiteral("PwACode")), QStringList{m_coming});
    // Another operator's contract stays out of reach without the rights.
    child<QLineEdit>(&w, "edtSeachPwTitle")->setText(QStringLiteral("别人的"));
    QVERIFY(trigger(&w, "btnSeachFind"));
    // The other operator's plain warning matches the title but stays outside Admin's scope.
    QCOMPARE(w.found()->rowCount(), 0);
}

void TestPactWarning::enterOpensTheContract()
{
    // Catches the tabs the screen opens, so the contract page can be looked up by class name.
    TabStandIn tabs;
    TfrmPactWarning w;
    w.show();
    const int row = int(column(w.queue(), QStringLiteral("PwACode")).indexOf(m_coming));
    // Sets the current index through the view, the way a user's click would, and not through the
    // record set.
    w.queueGrid()->view()->setCurrentIndex(w.queueGrid()->view()->model()->index(row, 1));
    // The view row maps back to the same record row.
    QCOMPARE(w.queueGrid()->currentSourceRow(), row);
    // Records any message. An empty record after Enter shows that opening the contract raised
    // none.
    Messages::Recorder rec;
    QTest::keyClick(w.queueGrid()->view(), Qt::Key_Return);
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    auto *pact = qobject_cast<TfrmPact *>(tabs.tabs.value(QStringLiteral("TfrmPact")).data());
    QVERIFY(pact);
    QCOMPARE(pact->currentCode(), m_own);
    // The contract opens on its warnings page, with the chosen warning as the current record
    // there.
    QCOMPARE(pact->headerPages()->currentWidget(), static_cast<QWidget *>(pact->warnings()));
    QCOMPARE(pact->warnings()->records()->fieldValue(QStringLiteral("PwACode")).toString(), m_coming);
    // Opening the contract closes the warning screen as accepted.
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

void TestPactWarning::doubleClickOnPageCloses()
{
    TfrmPactWarning w;
    w.show();
    QWidget *page = w.pages()->widget(0);
    // The double-click lands 5 pixels in from the page's lower right corner. The point is given
    // both in page and in global coordinates.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(page->width() - 5, page->height() - 5), page->mapToGlobal(QPointF(page->width() - 5, page->height() - 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &dbl);
    // The page's double-click closes the dialog as rejected, not accepted.
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

int main(int argc, char **argv)
{
    // A QApplication is needed because the tests build widgets and send them events.
    QApplication app(argc, argv);
    TestPactWarning t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_pactwarning.moc"
