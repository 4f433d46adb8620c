// 工作台 as a person uses it: it opens after login when 程序设置 says so,
// shows core's figures, 刷新 takes the status line's business date, a chart
// is saved as PNG or PDF and a table exported from their buttons, and a
// client's row opens the contract search on that client.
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
#include "ui/FileDialogs.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {
// The business date every test starts from. The sample firm is built around it, and init puts the
// session back on it before each test.
const QDate kToday(2026, 12, 14);

// Looks a child up by object name at any depth. When none matches, it logs that name and returns
// null, so the log shows which widget was missing.
template <class W>
W *child(QWidget *parent, const char *name)
{
    W *w = parent->findChild<W *>(QLatin1String(name));
    if (!w)
        qWarning("no child %s", name);
    return w;
}

// The tool button of a command, clicked as a person clicks it.
void clickCommand(QWidget *screen, const char *name)
{
    // Searches every tool bar of the screen for an action with this object name. It clicks the
    // button the bar made for it, so the click travels the same path as a person's, and stops at
    // the first match.
    for (QToolBar *bar : screen->findChildren<QToolBar *>())
        for (QAction *a : bar->actions())
            if (a->objectName() == QLatin1String(name)) {
                QWidget *button = bar->widgetForAction(a);
                QVERIFY(button);
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
    // Reached only when no tool bar holds the action; the test fails with the command's name as
    // its message.
    QFAIL(name);
}
} // namespace

class TestWorkbenchPage : public QObject {
    Q_OBJECT
    Messages::Recorder m_messages;

private slots:
    // Builds the database, logs in and adds the sample firm before any page exists, because every
    // page computes its figures from that data when built.
    void initTestCase()
    {
        VANTOR_DB_INIT();
        TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
        DemoData::addSampleFirm(Db::shared(), kToday);
        ShellStart::prepareApplication();
        Program::registerScreens();
        Program::installServices();
    }
    void cleanupTestCase() { TestDb::tearDown(); }
    // Runs before each test. refreshTakesTheBusinessDate moves the session to 2027-03-02, and this
    // puts the later tests back on kToday.
    void init() { Session::current().businessDate = kToday; }

    void showsCoreFigures()
    {
        TfrmWorkbench page;
        page.show();
        // The expected figures come straight from core for the same date, so the labels must show
        // exactly what compute returns.
        const WorkbenchFigures f = Workbench::compute(Workbench::sessionAccess(), kToday);
        QCOMPARE(child<QLabel>(&page, "lblOverdueWarnings")->text(), QString::number(f.overdueWarnings));
        QCOMPARE(child<QLabel>(&page, "lblDueWarnings")->text(), QString::number(f.dueWarnings));
        QCOMPARE(child<QLabel>(&page, "lblOpenReceivables")->text(), QLocale().toString(f.open, 'f', 2));
        QVERIFY(f.open > 0);
        ConfiguredGrid *clients = child<ConfiguredGrid>(&page, "grdClients");
        QCOMPARE(clients->rowCount(), f.topClients.size());
        QCOMPARE(clients->recordSet()->value(0, QStringLiteral("ClientName")).toString(), f.topClients.first().name);
        // Twelve month rows and four age bands, whatever the data holds.
        QCOMPARE(child<ConfiguredGrid>(&page, "grdMonths")->rowCount(), 12);
        QCOMPARE(child<ConfiguredGrid>(&page, "grdAgeing")->rowCount(), 4);
        // Every chart has its series, one bar per age band.
        for (const char *name : {"chtAgeing", "chtClients", "chtMonths", "chtFinance", "chtGoods"})
            QVERIFY2(!page.chartView(QString::fromLatin1(name))->chart()->series().isEmpty(), name);
        // The ageing chart's first series is a bar series; its first bar set holds one value per
        // band, and band 0 must equal core's first amount.
        auto *bands = qobject_cast<QAbstractBarSeries *>(page.chartView(QStringLiteral("chtAgeing"))->chart()->series().first());
        QCOMPARE(bands->barSets().first()->count(), 4);
        QCOMPARE(bands->barSets().first()->at(0), f.ageAmount[0]);
    }

    // 刷新 computes again on the business date the status line holds.
    void refreshTakesTheBusinessDate()
    {
        TfrmWorkbench page;
        page.show();
        // The page took its date from the session when it was built; changing the session alone
        // does not move it, only 刷新 does.
        QCOMPARE(page.today(), kToday);
        Session::current().businessDate = QDate(2027, 3, 2);
        clickCommand(&page, "btnRefresh");
        QCOMPARE(page.today(), QDate(2027, 3, 2));
        QVERIFY(child<QLabel>(&page, "lblWorkbenchDate")->text().contains(QStringLiteral("2027-03-02")));
        RecordSet *months = child<ConfiguredGrid>(&page, "grdMonths")->recordSet();
        // Row 11, the last of the twelve, is the month of the business date: 2027-03 for
        // 2027-03-02.
        QCOMPARE(months->value(11, QStringLiteral("Month")).toString(), QStringLiteral("2027-03"));
    }

    // Each row gives the file name the dialog answers, the filter index picked in it, and the
    // bytes the written file must start with.
    void chartsSaveAsPngAndPdf_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QByteArray>("head");
        QTest::newRow("png") << "ageing.png" << 0 << QByteArray("\x89PNG");
        QTest::newRow("pdf") << "ageing.pdf" << 1 << QByteArray("%PDF");
        QTest::newRow("pdf without suffix") << "months" << 1 << QByteArray("%PDF");
    }
    void chartsSaveAsPngAndPdf()
    {
        QFETCH(QString, file);
        QFETCH(int, filter);
        QFETCH(QByteArray, head);
        TfrmWorkbench page;
        // Sized so the rendered PNG has real width; the check below wants more than 200 pixels.
        page.resize(1200, 900);
        page.show();
        const QString path = TestDb::tempPath() + QLatin1Char('/') + file;
        // The recorder answers the next file dialog with this path and filter instead of showing
        // one, and keeps each request in calls.
        FileDialogs::Recorder dialogs;
        dialogs.answer(path, filter);
        QTest::mouseClick(child<QToolButton>(&page, "btnSaveChartAgeing"), Qt::LeftButton);
        QCOMPARE(dialogs.calls.size(), 1);
        QCOMPARE(dialogs.calls.first().filters.size(), 2);
        // A name already ending in .png or .pdf is kept; any other gets .pdf appended, so "months"
        // with filter 1 must appear as months.pdf.
        const QString written = path.endsWith(QStringLiteral(".png")) || path.endsWith(QStringLiteral(".pdf")) ? path : path + QStringLiteral(".pdf");
        QFile f(written);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(written));
        QCOMPARE(f.read(head.size()), head);
        if (head.startsWith("\x89PNG"))
            QVERIFY(QImage(written).width() > 200);
    }

    // An unwritable place says so and writes nothing.
    void chartToUnwritableFileSaysSo()
    {
        TfrmWorkbench page;
        page.show();
        Messages::Recorder rec;
        // Called directly, with no dialog: a path in a missing folder makes it return false and
        // report exactly one message.
        QVERIFY(!page.saveChart(QStringLiteral("chtGoods"), QStringLiteral("/nonexistent-folder/goods.png")));
        QCOMPARE(rec.records.size(), 1);
        QVERIFY(rec.records.first().text.contains(QStringLiteral("图表没有保存")));
    }

    void tableExportsToXlsx()
    {
        TfrmWorkbench page;
        page.show();
        const QString path = TestDb::tempPath() + QStringLiteral("/clients.xlsx");
        FileDialogs::Recorder dialogs;
        dialogs.answer(path, 0);
        QTest::mouseClick(child<QToolButton>(&page, "btnExportClients"), Qt::LeftButton);
        QCOMPARE(dialogs.calls.size(), 1);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // An xlsx file is a zip archive, so its first two bytes are "PK".
        QCOMPARE(f.read(2), QByteArray("PK"));
    }

    // After login, by the option; a client's row opens the contract search on it.
    void opensAfterLoginAndLeadsToTheSearch()
    {
        {
            // Inside its own block, so this window is destroyed before the next one is made.
            SetConfigValue(QString::fromLatin1(Workbench::OpenAfterLoginOption), false);
            TfrmMain main;
            main.showAfterLogin(kToday, false);
            QVERIFY(!main.screen(QStringLiteral("TfrmWorkbench")));
        }
        SetConfigValue(QString::fromLatin1(Workbench::OpenAfterLoginOption), true);
        TfrmMain main;
        main.showAfterLogin(kToday, false);
        QTabWidget *tabs = main.pgcMain();
        QVERIFY(tabs);
        // With the option on, the workbench is the only tab after login.
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QStringLiteral("工作台"));
        auto *page = qobject_cast<TfrmWorkbench *>(main.screen(QStringLiteral("TfrmWorkbench")));
        QVERIFY(page);
        ConfiguredGrid *clients = child<ConfiguredGrid>(page, "grdClients");
        const QString name = clients->recordSet()->value(0, QStringLiteral("ClientName")).toString();
        QWidget *viewport = clients->view()->viewport();
        const QRect cell = clients->view()->visualRect(clients->view()->model()->index(0, 0));
        // A click to select the first row's first cell, then a double-click on it, which opens the
        // contract search.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell.center());
        QWidget *search = main.screen(QStringLiteral("TfrmSeachPact"));
        QVERIFY(search);
        // The search arrives filled with the clicked client's name, and its tab is brought to the
        // front.
        QCOMPARE(child<QComboBox>(search, "cbbClientName")->currentText(), name);
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("TsSeachPact"));
        // Reachable from the menu as well.
        main.OnTabClose(0);
        main.action(QStringLiteral("mniWorkbench"))->trigger();
        QVERIFY(main.screen(QStringLiteral("TfrmWorkbench")));
    }
};

// Creates the application and runs each private slot in order; the .moc include supplies the
// meta-object code for the class declared in this file.
QTEST_MAIN(TestWorkbenchPage)
#include "tst_workbench_page.moc"
