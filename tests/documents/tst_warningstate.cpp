// 合同预警 on both engines: a finished warning reads as finished, never as
// overdue in red, whatever its dates; and each empty grid of the screen says
// what it would hold.

#include "DocumentFixtures.h"
#include "core/ContractRecords.h"
#include "core/DemoData.h"
#include "core/RecordSet.h"
#include "core/Session.h"
#include "documents/DocumentScreens.h"
#include "documents/PactWarningFrm.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

namespace {
// Types `text` key by key as the keyboard does (any characters).
void typeKeys(QWidget *w, const QString &text)
{
    // Sends each character as its own key click with Key_unknown and the character as the event
    // text, so digits and non-ASCII characters reach the field as typed input would.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Every warning date below is an offset from this one day, which is also handed to
// startWithSampleFirm, so the expected states do not depend on when the suite runs.
const QDate kToday(2024, 6, 18);

// Inserts one warning under `contract` and returns its number. The begin date is today plus
// fromDays and the end date is today plus toDays; for example, -20 and -2 give 2024-05-29 to
// 2024-06-16.
QString addWarning(const QString &contract, const QString &title, int fromDays, int toDays, bool finished)
{
    return ContractRecords::insert(ContractRecordKind::warnings(), contract,
                                   {{QStringLiteral("PwDate"), kToday}, {QStringLiteral("PwMaker"), QStringLiteral("Admin")},
                                    {QStringLiteral("PwTitle"), title}, {QStringLiteral("PwBDate"), kToday.addDays(fromDays)},
                                    {QStringLiteral("PwEDate"), kToday.addDays(toDays)}, {QStringLiteral("PwFinish"), finished}})
        .number;
}

// Calls fetchAll first so the scan covers every row and not just the rows already loaded. Then it
// scans linearly on PwACode, because each data row adds another warning to the same contract.
int rowOf(RecordSet *rs, const QString &number)
{
    rs->fetchAll();
    for (int r = 0; r < rs->rowCount(); ++r)
        if (rs->value(r, QStringLiteral("PwACode")).toString() == number)
            return r;
    // A result of -1 means the warning is not listed. The queue check relies on this to confirm
    // that a finished warning was left out.
    return -1;
}
} // namespace

class TestWarningState : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void finishedIsNotOverdue_data();
    void finishedIsNotOverdue();
    void emptyGridsSayWhatTheyHold();

private:
    QString m_contract;
};

void TestWarningState::initTestCase()
{
    VANTOR_DB_INIT();
    startWithSampleFirm(kToday);
    m_contract = storeDocument(DocumentKind::contract(), kToday, QStringLiteral("Admin"), QStringLiteral("预警状态的合同"));
}

void TestWarningState::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestWarningState::finishedIsNotOverdue_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("red");
    // All three finished rows expect 已完成 with no colour, even the one that ended two days ago.
    // Only an open warning past its end date turns 已逾期 and red.
    QTest::newRow("finished, ended long ago") << -20 << -2 << true << "已完成" << false;
    QTest::newRow("finished, running") << -2 << 5 << true << "已完成" << false;
    QTest::newRow("finished, not begun") << 3 << 9 << true << "已完成" << false;
    QTest::newRow("open, ended") << -20 << -2 << false << "已逾期" << true;
    QTest::newRow("open, running") << -2 << 5 << false << "进行中" << false;
}

void TestWarningState::finishedIsNotOverdue()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, finished);
    QFETCH(QString, state);
    QFETCH(bool, red);
    // The data tag becomes the title, so each row's warning can be told apart in the shared
    // contract.
    const QString number = addWarning(m_contract, QString::fromUtf8(QTest::currentDataTag()), from, to, finished);
    TfrmPactWarning w;
    w.show();
    // Found on the page "查询" by its number, typed and searched with Enter.
    w.pages()->setCurrentIndex(2);
    auto *code = child<QLineEdit>(&w, "edtSeachPwACode");
    typeKeys(code, number);
    QTest::keyClick(code, Qt::Key_Return);
    const int row = rowOf(w.found(), number);
    QVERIFY(row >= 0);
    QCOMPARE(w.found()->value(row, QStringLiteral("PwStateText")).toString(), state);
    // The `red` column is checked as "the grid returns any valid row text colour at all", so a
    // finished row must return none.
    QCOMPARE(w.foundGrid()->rowTextColour(row).isValid(), red);
    // The same on the queue, where only unfinished warnings wait.
    const int queued = rowOf(w.queue(), number);
    // A finished warning must be absent from the queue, and an open one must be present.
    QCOMPARE(queued >= 0, !finished);
    if (queued >= 0) {
        QCOMPARE(w.queue()->value(queued, QStringLiteral("PwStateText")).toString(), state);
        QCOMPARE(w.queueGrid()->rowTextColour(queued).isValid(), red);
    }
}

void TestWarningState::emptyGridsSayWhatTheyHold()
{
    TfrmPactWarning w;
    // Both empty texts are checked before the window is shown and before any search runs.
    QCOMPARE(w.queueGrid()->emptyText(), QStringLiteral("当前没有需要处理的合同预警。"));
    QCOMPARE(w.foundGrid()->emptyText(), QStringLiteral("请输入条件后按“查询”。"));
    w.show();
    w.pages()->setCurrentIndex(2);
    auto *title = child<QLineEdit>(&w, "edtSeachPwTitle");
    typeKeys(title, QStringLiteral("没有这个主题"));
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(w.found()->rowCount(), 0);
    // After a search that matches nothing, the found grid's empty text changes from the prompt to
    // the no-match message.
    QCOMPARE(w.foundGrid()->emptyText(), QStringLiteral("没有符合条件的合同预警。"));
}

QTEST_MAIN(TestWarningState)
#include "tst_warningstate.moc"
