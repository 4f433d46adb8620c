// The template manager 报表配置 driven through its widgets and actions.

#include "support/TestDb.h"
#include "admin/AdminScreens.h"
#include "admin/Fr3MngFrm.h"
#include "ui/ReportHooks.h"
#include "core/DemoData.h"
#include "report/ReportServices.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "core/RecordSet.h"
#include "ui/ScreenRegistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
// A one-band template whose only text object calls datetocnyear, so previewing it needs the
// program's report functions; it serves as item 3's template and as the good file that "+" loads.
QByteArray yearTemplate()
{
    return QStringLiteral(R"({"format":"vantor-report","version":1,"bands":[{"type":"reportTitle","height":10,"objects":[
        {"type":"text","left":0,"top":0,"width":80,"height":8,"text":"[datetocnyear('2024-01-01')]"}]}]})").toUtf8();
}
}

// Every slot works on PrintID 5, which init resets to three items, so no test depends on another's
// moves, deletions or saves.
class TestFr3Mng : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void registeredAsTab();
    void states();
    void newItemAfterThreeGetsFour();
    void moveFirstUpShowsMessage();
    void moveSecondUpSwaps();
    void moveWithF8();
    void moveLastDownShowsMessage();
    void deleteStaysInEditState();
    void plusLoadsTemplateFile();
    void testMenuPreviewsWithFunctions();
    void saveRefusesItemWithoutNameOrTemplate();

private:
    std::unique_ptr<TfrmFr3Mng> openOnMenu5();
    QList<QVariantMap> items() const;
    QAction *action(TfrmFr3Mng *w, const char *name) const { return w->findChild<QAction *>(QLatin1String(name)); }
    // The template delivered with item 1 of menu 5, read once before init rewrites the rows; init
    // gives it to items 1 and 2, and plusLoadsTemplateFile checks that a refused load leaves it in
    // place.
    QByteArray m_delivered;
    // Counted by the preview runner installed in initTestCase and reset by init, so each test
    // counts its own previews.
    int m_previews = 0;
};

void TestFr3Mng::initTestCase()
{
    VANTOR_DB_INIT();
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"));
    RegisterAdminScreens();
    InstallReportServices();
    // Previews only increase the counter instead of opening a window; cleanupTestCase removes the
    // runner again.
    ReportServices::setPreviewRunner([this](const ReportDocument &, QWidget *) { ++m_previews; });
    DemoData::addSampleFirm(Db::shared(), QDate(2024, 6, 18));
    // Read after the sample firm is added and required to be non-empty, since init copies it into
    // two items.
    m_delivered = Db::value(Db::firstRow(QStringLiteral("select * from DicPrints where PrintID=5 and mniID=1")), QStringLiteral("mniFr3file")).toByteArray();
    QVERIFY(!m_delivered.isEmpty());
}

void TestFr3Mng::cleanupTestCase()
{
    ReportServices::setPreviewRunner({});
    TestDb::tearDown();
}

void TestFr3Mng::init()
{
    m_previews = 0;
    // All of menu 5 is deleted and reinserted: mniID 1, 2 and 3 with hotkeys A, E and none, and
    // memos in the same order.
    Db::exec(QStringLiteral("delete from DicPrints where PrintID=5"));
    const QString sql = QStringLiteral("insert into DicPrints (PrintID,mniID,mniCaption,mniHotKey,mniFr3Name,mniFr3file,mniFr3Memo) values (5,?,?,?,?,?,?)");
    Db::exec(sql, {1, QStringLiteral("报价单"), QStringLiteral("A"), QStringLiteral("quotation.vrp"), m_delivered, QStringLiteral("一")});
    Db::exec(sql, {2, QStringLiteral("报价单（英文）"), QStringLiteral("E"), QStringLiteral("en.vrp"), m_delivered, QStringLiteral("二")});
    Db::exec(sql, {3, QStringLiteral("年份"), QString(), QStringLiteral("year.vrp"), yearTemplate(), QStringLiteral("三")});
}

// Builds the manager and makes menu 5 the current menu by scanning its menu record set; if no row
// has PrintID 5, the current row stays wherever the window put it.
std::unique_ptr<TfrmFr3Mng> TestFr3Mng::openOnMenu5()
{
    auto w = std::make_unique<TfrmFr3Mng>();
    RecordSet *menus = w->menus();
    for (int r = 0; r < menus->rowCount(); ++r)
        if (menus->value(r, QStringLiteral("PrintID")).toInt() == 5)
            menus->setCurrentRow(r);
    return w;
}

QList<QVariantMap> TestFr3Mng::items() const
{
    return Db::rows(QStringLiteral("select mniID, mniCaption from DicPrints where PrintID=5 order by mniID"));
}

void TestFr3Mng::registeredAsTab()
{
    QVERIFY(ScreenRegistry::hasTab(QStringLiteral("TfrmFr3Mng")));
    // Created with a null parent, so the unique_ptr owns the tab and deletes it.
    std::unique_ptr<QWidget> w(ScreenRegistry::createTab(QStringLiteral("TfrmFr3Mng"), nullptr));
    QCOMPARE(w->objectName(), QStringLiteral("TfrmFr3Mng"));
    QCOMPARE(w->windowTitle(), QStringLiteral("报表配置"));
    // Only menus with PmShow=1 are listed.
    Db::exec(QStringLiteral("update DicPrint set PmShow=0 where PrintID=0"));
    auto m = openOnMenu5();
    for (int r = 0; r < m->menus()->rowCount(); ++r)
        QVERIFY(m->menus()->value(r, QStringLiteral("PrintID")).toInt() != 0);
    Db::exec(QStringLiteral("update DicPrint set PmShow=1 where PrintID=0"));
}

void TestFr3Mng::states()
{
    auto w = openOnMenu5();
    QCOMPARE(w->items()->rowCount(), 3);
    // Returns the subset of the given action names that are enabled, in the order given.
    auto enabled = [&](const QStringList &names) {
        QStringList on;
        for (const QString &n : names)
            if (action(w.get(), qPrintable(n))->isEnabled())
                on << n;
        return on;
    };
    const QStringList all = {QStringLiteral("btnDesign"), QStringLiteral("btnNew"), QStringLiteral("btnEdit"), QStringLiteral("btnUp"),
                             QStringLiteral("btnDown"), QStringLiteral("btnDelete"), QStringLiteral("btnSave"), QStringLiteral("btnTest"),
                             QStringLiteral("btnClose")};
    // Browse state: design, new, edit, test and close; moving, deleting and saving need the edit
    // state.
    QCOMPARE(enabled(all), (QStringList{"btnDesign", "btnNew", "btnEdit", "btnTest", "btnClose"}));
    QVERIFY(!action(w.get(), "btnReload")->isVisible());
    auto *caption = w->findChild<QLineEdit *>(QStringLiteral("edtmniCaption"));
    QVERIFY(caption->isReadOnly());
    QCOMPARE(caption->text(), QStringLiteral("报价单"));
    QVERIFY(!w->findChild<QComboBox *>(QStringLiteral("cbbmniHotKey"))->isEnabled());

    action(w.get(), "btnEdit")->trigger();
    QVERIFY(w->editing());
    // Edit turns new, edit and close off and up, down, delete and save on, while design and test
    // stay available.
    QCOMPARE(enabled(all), (QStringList{"btnDesign", "btnUp", "btnDown", "btnDelete", "btnSave", "btnTest"}));
    QVERIFY(!caption->isReadOnly());
    QVERIFY(w->findChild<QLineEdit *>(QStringLiteral("edtmniFr3Name"))->isReadOnly());
    // Hotkeys offered: empty, A-Z without D, 0-9.
    auto *hot = w->findChild<QComboBox *>(QStringLiteral("cbbmniHotKey"));
    // 36 entries: the empty one, the 26 letters less D, and the ten digits.
    QCOMPARE(hot->count(), 1 + 25 + 10);
    QCOMPARE(hot->findText(QStringLiteral("D")), -1);

    caption->setText(QStringLiteral("报价单（含税）"));
    hot->setCurrentIndex(hot->findText(QStringLiteral("B")));
    action(w.get(), "btnSave")->trigger();
    QVERIFY(!w->editing());
    const QVariantMap row = Db::firstRow(QStringLiteral("select * from DicPrints where PrintID=5 and mniID=1"));
    QCOMPARE(Db::value(row, QStringLiteral("mniCaption")).toString(), QStringLiteral("报价单（含税）"));
    QCOMPARE(Db::value(row, QStringLiteral("mniHotKey")).toString(), QStringLiteral("B"));
    // The test menu shows the caption, a space, then the hotkey after an ampersand, which makes it
    // the accelerator.
    QCOMPARE(w->testMenu()->actions().first()->text(), QStringLiteral("报价单（含税） &B"));
}

void TestFr3Mng::newItemAfterThreeGetsFour()
{
    auto w = openOnMenu5();
    action(w.get(), "btnNew")->trigger();
    QVERIFY(w->editing());
    // With items 1 to 3 stored, the new item is numbered 4 and takes the current menu's PrintID.
    QCOMPARE(w->items()->fieldValue(QStringLiteral("mniID")).toInt(), 4);
    QCOMPARE(w->items()->fieldValue(QStringLiteral("PrintID")).toInt(), 5);
    w->findChild<QLineEdit *>(QStringLiteral("edtmniCaption"))->setText(QStringLiteral("报价单（第四）"));
    // A new item needs its template before it is stored: "+" loads it and writes the item.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("第四.vrp")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(yearTemplate());
    file.close();
    FileDialogs::Recorder files;
    files.answer(file.fileName());
    // The recorder answers the file dialog with this path, so no dialog opens and the test file is
    // loaded.
    w->findChild<QToolButton *>(QStringLiteral("btnAddFile"))->click();
    QVERIFY(w->saveItem());
    const auto rows = items();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(Db::value(rows.last(), QStringLiteral("mniID")).toInt(), 4);
    QCOMPARE(Db::value(rows.last(), QStringLiteral("mniCaption")).toString(), QStringLiteral("报价单（第四）"));
    // The test menu is rebuilt from the stored items, one action for each.
    QCOMPARE(w->testMenu()->actions().size(), 4);
}

void TestFr3Mng::moveFirstUpShowsMessage()
{
    auto w = openOnMenu5();
    action(w.get(), "btnEdit")->trigger();
    Messages::Recorder rec;
    // The first item is current after opening, so moving it up only shows the message and leaves
    // the stored order as it was.
    action(w.get(), "btnUp")->trigger();
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("当前选择的菜单已经显示在首位！")});
    QCOMPARE(rec.records.first().title, QStringLiteral("提示"));
    QCOMPARE(Db::value(items().first(), QStringLiteral("mniCaption")).toString(), QStringLiteral("报价单"));
}

void TestFr3Mng::moveSecondUpSwaps()
{
    auto w = openOnMenu5();
    // Row 1 holds the English quotation.
    w->items()->setCurrentRow(1);
    action(w.get(), "btnEdit")->trigger();
    Messages::Recorder rec;
    action(w.get(), "btnUp")->trigger();
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    const auto rows = items();
    QCOMPARE(Db::value(rows.at(0), QStringLiteral("mniCaption")).toString(), QStringLiteral("报价单（英文）"));
    // The mniIDs stay 1 and 2 in position while the items' contents trade places.
    QCOMPARE(Db::value(rows.at(0), QStringLiteral("mniID")).toInt(), 1);
    QCOMPARE(Db::value(rows.at(1), QStringLiteral("mniCaption")).toString(), QStringLiteral("报价单"));
    QCOMPARE(Db::value(rows.at(1), QStringLiteral("mniID")).toInt(), 2);
    // The moved item stays current, the test menu follows.
    QCOMPARE(w->items()->currentRow(), 0);
    QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("edtmniCaption"))->text(), QStringLiteral("报价单（英文）"));
    QCOMPARE(w->testMenu()->actions().first()->text(), QStringLiteral("报价单（英文） &E"));
    QVERIFY(w->editing());
}

void TestFr3Mng::moveWithF8()
{
    auto w = openOnMenu5();
    w->show();
    // The key click only reaches the window's shortcut once the window is shown and active.
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    action(w.get(), "btnEdit")->trigger();
    w->findChild<QLineEdit *>(QStringLiteral("edtmniCaption"))->setFocus();
    // F8 with the first item current moves it down: the English quotation is now first, and the
    // moved item is current at row 1.
    QTest::keyClick(w->findChild<QLineEdit *>(QStringLiteral("edtmniCaption")), Qt::Key_F8);
    const auto rows = items();
    QCOMPARE(Db::value(rows.at(0), QStringLiteral("mniCaption")).toString(), QStringLiteral("报价单（英文）"));
    QCOMPARE(Db::value(rows.at(1), QStringLiteral("mniCaption")).toString(), QStringLiteral("报价单"));
    QCOMPARE(w->items()->currentRow(), 1);
}

void TestFr3Mng::moveLastDownShowsMessage()
{
    auto w = openOnMenu5();
    // Row 2 holds the last item, the one with no hotkey.
    w->items()->setCurrentRow(2);
    action(w.get(), "btnEdit")->trigger();
    Messages::Recorder rec;
    action(w.get(), "btnDown")->trigger();
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("当前选择的菜单已经显示在最后！")});
    QCOMPARE(Db::value(items().last(), QStringLiteral("mniCaption")).toString(), QStringLiteral("年份"));
}

void TestFr3Mng::deleteStaysInEditState()
{
    auto w = openOnMenu5();
    w->items()->setCurrentRow(2);
    action(w.get(), "btnEdit")->trigger();
    // Deletion is written at once: two rows remain, the test menu has two actions, and the window
    // stays in the edit state.
    action(w.get(), "btnDelete")->trigger();
    QCOMPARE(items().size(), 2);
    QVERIFY(w->editing());
    QCOMPARE(w->testMenu()->actions().size(), 2);
}

void TestFr3Mng::plusLoadsTemplateFile()
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("新模板.vrp"));
    const QString bad = dir.filePath(QStringLiteral("坏模板.vrp"));
    {
        QFile f(good);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(yearTemplate());
        QFile b(bad);
        QVERIFY(b.open(QIODevice::WriteOnly));
        // Only the start of a JSON object, so loading this file must fail as a damaged template.
        b.write("{\"format\":\"vantor-report\",");
    }
    auto w = openOnMenu5();
    auto *plus = w->findChild<QToolButton *>(QStringLiteral("btnAddFile"));
    FileDialogs::Recorder files;
    Messages::Recorder rec;
    // Clicked in the browse state, the button opens no file dialog.
    plus->click();                                    // browse state: nothing happens
    QVERIFY(files.calls.isEmpty());

    action(w.get(), "btnEdit")->trigger();
    // In the edit state the next file dialog is answered with the damaged file.
    files.answer(bad);
    plus->click();
    QCOMPARE(files.calls.size(), 1);
    // The dialog was offered a filter containing *.vrp.
    QVERIFY(files.calls.first().filters.join(QString()).contains(QStringLiteral("*.vrp")));
    QCOMPARE(rec.records.size(), 1);
    // A single message beginning with the damaged-template text, and item 1 keeps both its
    // template and its file name.
    QVERIFY2(rec.last().startsWith(QStringLiteral("报表模板已损坏")), qPrintable(rec.last()));
    QVariantMap row = Db::firstRow(QStringLiteral("select * from DicPrints where PrintID=5 and mniID=1"));
    QCOMPARE(Db::value(row, QStringLiteral("mniFr3file")).toByteArray(), m_delivered);   // nothing changed
    QCOMPARE(Db::value(row, QStringLiteral("mniFr3Name")).toString(), QStringLiteral("quotation.vrp"));

    // The good file replaces item 1's template and file name in the database at once, without a
    // save, and the name field shows only the file name.
    files.answer(good);
    plus->click();
    row = Db::firstRow(QStringLiteral("select * from DicPrints where PrintID=5 and mniID=1"));
    QCOMPARE(Db::value(row, QStringLiteral("mniFr3file")).toByteArray(), yearTemplate());
    QCOMPARE(Db::value(row, QStringLiteral("mniFr3Name")).toString(), QStringLiteral("新模板.vrp"));
    QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("edtmniFr3Name"))->text(), QStringLiteral("新模板.vrp"));
}

void TestFr3Mng::testMenuPreviewsWithFunctions()
{
    auto w = openOnMenu5();
    QMenu *test = w->testMenu();
    QCOMPARE(test->actions().size(), 3);
    // Test actions are named mni followed by the item's mniID.
    QCOMPARE(test->actions().at(2)->objectName(), QStringLiteral("mni3"));
    QCOMPARE(test->actions().at(2)->text(), QStringLiteral("年份"));   // no automatic accelerator here
    Messages::Recorder rec;
    // The test preview offers the program's own report functions, as a print menu does.
    test->actions().at(2)->trigger();
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    // No message and one counted preview: the template's function call was evaluated without
    // error.
    QCOMPARE(m_previews, 1);
    // The delivered quotation (which calls FloatToCnMoney) previews with the newest quotation.
    test->actions().at(0)->trigger();
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    QCOMPARE(m_previews, 2);
}

void TestFr3Mng::saveRefusesItemWithoutNameOrTemplate()
{
    auto w = openOnMenu5();
    Messages::Recorder rec;
    // A stored item whose name is cleared stays as it was.
    action(w.get(), "btnEdit")->trigger();
    // A caption of spaces only counts as empty, so the check is made on the trimmed text.
    w->findChild<QLineEdit *>(QStringLiteral("edtmniCaption"))->setText(QStringLiteral("  "));
    QVERIFY(!w->saveItem());
    QCOMPARE(rec.last(), QStringLiteral("菜单名称不能为空，请输入菜单名称！"));
    QVERIFY(w->editing());
    // Refused: the stored caption is unchanged and the window keeps its edit state.
    QCOMPARE(Db::value(items().first(), QStringLiteral("mniCaption")).toString(), QStringLiteral("报价单"));

    // A new item with a name but no template file is not stored.
    auto v = openOnMenu5();
    action(v.get(), "btnNew")->trigger();
    v->findChild<QLineEdit *>(QStringLiteral("edtmniCaption"))->setText(QStringLiteral("空白"));
    QVERIFY(!v->saveItem());
    // The message points to loading a report file, and the number of stored items stays at three.
    QVERIFY2(rec.last().contains(QStringLiteral("载入报表文件")), qPrintable(rec.last()));
    QCOMPARE(items().size(), 3);
}

QTEST_MAIN(TestFr3Mng)
#include "tst_fr3mng.moc"
