// 工作台 follows the business date of the status line: a person changes the
// date there and the page computes its figures for the new day once the date
// has settled; a page out of sight catches up when its tab is chosen again.
#include "support/TestDb.h"
#include "app/Program.h"
#include "core/Config.h"
#include "core/DemoData.h"
#include "core/RecordSet.h"
#include "core/Session.h"
#include "core/Workbench.h"
#include "shell/MainFrm.h"
#include "shell/ShellStart.h"
#include "shell/WorkbenchFrm.h"
#include "ui/ConfiguredGrid.h"
#include "ui/Messages.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace {
const QDate kToday(2026, 12, 14);

// A part of the status line's date stepped, as a person does it: a click
// into the field (its year), Tab to the month or End to the day, the arrow
// keys.
enum class Part { Month, Day };
void step(QDateEdit *date, Part part, Qt::Key key, int times = 1)
{
    QLineEdit *text = date->findChild<QLineEdit *>();
    QVERIFY(text);
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(6, text->height() / 2));
    QTest::keyClick(date, part == Part::Month ? Qt::Key_Tab : Qt::Key_End);
    for (int i = 0; i < times; ++i)
        QTest::keyClick(date, key);
}

QString lastMonth(TfrmWorkbench *page)
{
    return page->findChild<ConfiguredGrid *>(QStringLiteral("grdMonths"))->recordSet()->value(11, QStringLiteral("Month")).toString();
}
} // namespace

class TestWorkbenchDate : public QObject {
    Q_OBJECT
    Messages::Recorder m_messages;

private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
        DemoData::addSampleFirm(Db::shared(), kToday);
        ShellStart::prepareApplication();
        Program::registerScreens();
        Program::installServices();
        SetConfigValue(QString::fromLatin1(Workbench::OpenAfterLoginOption), true);
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    void pageFollowsTheStatusLineDate()
    {
        TfrmMain main;
        main.showAfterLogin(QDate(2026, 11, 30), false);
        auto *page = qobject_cast<TfrmWorkbench *>(main.screen(QStringLiteral("TfrmWorkbench")));
        QVERIFY(page);
        QCOMPARE(page->today(), QDate(2026, 11, 30));
        QCOMPARE(lastMonth(page), QStringLiteral("2026-11"));
        auto *date = main.findChild<QDateEdit *>(QStringLiteral("dtpBusinessDate"));
        QVERIFY(date);
        // Into the next month: the months end with December now.
        step(date, Part::Month, Qt::Key_Up);
        QCOMPARE(Session::current().businessDate, QDate(2026, 12, 30));
        QCOMPARE(page->today(), QDate(2026, 11, 30));   // not before the date has settled
        QTRY_COMPARE(page->today(), QDate(2026, 12, 30));
        QCOMPARE(lastMonth(page), QStringLiteral("2026-12"));
        QVERIFY(page->findChild<QLabel *>(QStringLiteral("lblWorkbenchDate"))->text().contains(QStringLiteral("2026-12-30")));
        const WorkbenchFigures f = Workbench::compute(Workbench::sessionAccess(), QDate(2026, 12, 30));
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("lblOverdueWarnings"))->text(), QString::number(f.overdueWarnings));
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("lblDueWarnings"))->text(), QString::number(f.dueWarnings));

        // Several steps in a row: the page follows the last.
        step(date, Part::Day, Qt::Key_Down, 3);
        QTRY_COMPARE(page->today(), QDate(2026, 12, 27));
    }

    void pageOutOfSightCatchesUpWhenChosen()
    {
        TfrmMain main;
        main.showAfterLogin(kToday, false);
        auto *page = qobject_cast<TfrmWorkbench *>(main.screen(QStringLiteral("TfrmWorkbench")));
        QVERIFY(page);
        // Another tab in front of the page.
        main.action(QStringLiteral("tbtnClient"))->trigger();
        QTabWidget *tabs = main.pgcMain();
        QCOMPARE(tabs->count(), 2);
        QVERIFY(!page->isVisible());
        step(main.findChild<QDateEdit *>(QStringLiteral("dtpBusinessDate")), Part::Day, Qt::Key_Up);
        QTest::qWait(TfrmWorkbench::DateSettleMs * 2);
        QCOMPARE(page->today(), kToday);   // nothing computed out of sight
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        QVERIFY(page->isVisible());
        QCOMPARE(page->today(), kToday.addDays(1));
    }
};

QTEST_MAIN(TestWorkbenchDate)
#include "tst_workbench_date.moc"
