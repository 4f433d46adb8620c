// The paged master-data lists (goods, clients, suppliers) driven through
// their widgets: pages by row number with the five page commands, the count
// label, categories, the stored per-page value, searches that take the
// user's text literally, the side menu of dictionaries and the commands.

#include "support/TestDb.h"
#include "masterdata/ClientFrm.h"
#include "masterdata/GoodsFrm.h"
#include "masterdata/MasterDataScreens.h"
#include "masterdata/SupplierFrm.h"
#include "core/RecordSet.h"
#include "shell/MainFrm.h"
#include "ui/ConfiguredGrid.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {
QString code(int i)
{
    // "G" plus the number padded to five digits, so 7 gives G00007. The padding makes string order
    // equal number order, so key order matches i.
    return QStringLiteral("G%1").arg(i, 5, 10, QLatin1Char('0'));
}

void addGoods(int count, const QString &type = QStringLiteral("0101"), int from = 1)
{
    // Goods names are "商品" plus the number, so searching "商品" in
    // searchIgnoresTreeAndReadsInPackets matches every row.
    for (int i = from; i < from + count; ++i)
        Db::exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName, GoodsType) values (?, ?, ?)"),
                 {code(i), QStringLiteral("商品%1").arg(i), type});
}

void addType(const QString &group, const QString &code, const QString &name)
{
    Db::exec(QStringLiteral("insert into DicType (TypeGroup, TypeCode, TypeName) values (?, ?, ?)"), {group, code, name});
}

QStringList shownCodes(PagedListScreen *list, const QString &column)
{
    // Reads from the screen's record set in row order, so it includes only rows already fetched.
    QStringList out;
    RecordSet *rs = list->rows();
    for (int r = 0; r < rs->rowCount(); ++r)
        out << rs->value(r, column).toString();
    return out;
}

QString countLabel(QWidget *w)
{
    return w->findChild<QLabel *>(QStringLiteral("lblCount"))->text();
}

void act(QWidget *w, const char *name)
{
    // Triggers the action directly instead of clicking; a missing action fails the test.
    QAction *a = w->findChild<QAction *>(QLatin1String(name));
    QVERIFY2(a, name);
    a->trigger();
}

void grant(const QString &right, bool on)
{
    // Deleting first leaves at most one row for the right, whichever way it is set. The rights
    // belong to R001, the third value given at login.
    Db::exec(QStringLiteral("delete from DicAuthoritys where UserCode = 'R001' and AuthorityCode = ?"), {right});
    if (on)
        Db::exec(QStringLiteral("insert into DicAuthoritys (UserCode, AuthorityCode, Authoritied) values ('R001', ?, 2)"), {right});
}
} // namespace

class TestPagedList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void registeredAndAvailable();
    void pages_data();
    void pages();
    void clientPagesNeverShowSuppliers();
    void categorySubtree();
    void emptySubtree();
    void categoryEnteredTwiceShowsRowsOnce();
    void showAllForgetsTheCategory();
    void pageSizeBelowThirtyRefused();
    void pageSizeStored();
    void searchTakesTextLiterally_data();
    void searchTakesTextLiterally();
    void searchIgnoresTreeAndReadsInPackets();
    void sideMenuOpensDictionaries();
    void sideMenuAsksItsRight();
    void recordCommands();
    void printNeedsItsRight();

private:
    std::unique_ptr<TfrmGoods> goodsList(int perPage = 30);
};

void TestPagedList::initTestCase()
{
    VANTOR_DB_INIT();
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
    Messages::installCoreHook();
    RegisterMasterDataScreens();
}

void TestPagedList::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestPagedList::init()
{
    Db::exec(QStringLiteral("delete from TGoods"));
    Db::exec(QStringLiteral("delete from TClient"));
    Db::exec(QStringLiteral("delete from DicType"));
    // PacketRec 0 for every grid; pageSizeStored shows that the lists read 0 as 60 per page.
    Db::exec(QStringLiteral("update DicGrid set PacketRec = 0"));
}

std::unique_ptr<TfrmGoods> TestPagedList::goodsList(int perPage)
{
    auto w = std::make_unique<TfrmGoods>();
    // The page size is set before showFirstPage so that the first query already uses it.
    w->findChild<QSpinBox *>(QStringLiteral("edtPageRec"))->setValue(perPage);
    w->showFirstPage();
    return w;
}

void TestPagedList::registeredAndAvailable()
{
    // Run after RegisterMasterDataScreens in initTestCase. Each screen kind is registered as a
    // tab, and the goods picker is registered separately.
    for (const char *kind : {"TfrmGoods", "TfrmClient", "TfrmSupplier", "TfrmMergeClientOrSupplier"})
        QVERIFY2(ScreenRegistry::hasTab(QLatin1String(kind)), kind);
    QVERIFY(ScreenRegistry::hasPicker(QStringLiteral("TfrmChooseGoodsForCbb")));
    QCOMPARE(ScreenRegistry::tabInfo(QStringLiteral("TfrmSupplier")).tabName, QStringLiteral("TsSupplier"));
    // The main window's tool-bar commands become available.
    QStringList available;
    // Lists the main window's commands that count as available once the screens are registered.
    for (const ShellCommand &c : TfrmMain::commands())
        if (TfrmMain::commandAvailable(c))
            available << c.id;
    for (const char *id : {"tbtnGoods", "tbtnClient", "tbtnSupplier"})
        QVERIFY2(available.contains(QLatin1String(id)), id);
    std::unique_ptr<QWidget> w(ScreenRegistry::createTab(QStringLiteral("TfrmSupplier"), nullptr));
    QCOMPARE(w->objectName(), QStringLiteral("TfrmSupplier"));
    // A tab built through the registry gets its object name and the supplier title.
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblTitle"))->text(), QStringLiteral("【供应商明细】"));
}

// Each case: rows in the table, every k-th deleted (0: none), the page
// commands in turn ("F" first, "P" prior, "N" next, "L" last, a number:
// 转到指定页), then the page field, the rows shown and the row number (among
// the remaining rows, key order) of the first row shown.
void TestPagedList::pages_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("deleteEvery");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<QString>("label");

    // With no rows, the label still reports one page and every command stays on page 1.
    QTest::newRow("empty, next") << 0 << 0 << QStringList{"N"} << 1 << 0 << 0 << "总记录数：0条(1页)";
    QTest::newRow("empty, last") << 0 << 0 << QStringList{"L"} << 1 << 0 << 0 << "总记录数：0条(1页)";
    QTest::newRow("empty, goto 3") << 0 << 0 << QStringList{"3"} << 1 << 0 << 0 << "总记录数：0条(1页)";
    QTest::newRow("exactly n, next") << 30 << 0 << QStringList{"N"} << 1 << 30 << 1 << "总记录数：30条(1页)";
    QTest::newRow("exactly n, last") << 30 << 0 << QStringList{"L"} << 1 << 30 << 1 << "总记录数：30条(1页)";
    // 31 rows at 30 per page need two pages; the last shows row 31 alone.
    QTest::newRow("n+1, last") << 31 << 0 << QStringList{"L"} << 2 << 1 << 31 << "总记录数：31条(2页)";
    QTest::newRow("n+1, last, prior") << 31 << 0 << QStringList{"L", "P"} << 1 << 30 << 1 << "总记录数：31条(2页)";
    QTest::newRow("n+1, next twice") << 31 << 0 << QStringList{"N", "N"} << 2 << 1 << 31 << "总记录数：31条(2页)";
    // Going to page 9 of 4 stops at page 4, which holds rows 91 to 95, so 5 are shown.
    QTest::newRow("goto beyond the end") << 95 << 0 << QStringList{"9"} << 4 << 5 << 91 << "总记录数：95条(4页)";
    QTest::newRow("goto a middle page") << 95 << 0 << QStringList{"3"} << 3 << 30 << 61 << "总记录数：95条(4页)";
    QTest::newRow("prior from page 3") << 95 << 0 << QStringList{"3", "P"} << 2 << 30 << 31 << "总记录数：95条(4页)";
    QTest::newRow("first after last") << 95 << 0 << QStringList{"L", "F"} << 1 << 30 << 1 << "总记录数：95条(4页)";
    // Deleting every third of 120 leaves 80 rows, which is 3 pages. Page 2 starts at remaining row
    // 31, code G00046, because pages count rows and not key values.
    QTest::newRow("gaps in keys, page 2") << 120 << 3 << QStringList{"N"} << 2 << 30 << 31 << "总记录数：80条(3页)";
    // The last page holds remaining rows 61 to 80, which is 20 rows.
    QTest::newRow("gaps in keys, last") << 120 << 3 << QStringList{"L"} << 3 << 20 << 61 << "总记录数：80条(3页)";
}

void TestPagedList::pages()
{
    QFETCH(int, rows);
    QFETCH(int, deleteEvery);
    QFETCH(QStringList, commands);
    QFETCH(int, page);
    QFETCH(int, shown);
    QFETCH(int, firstRow);
    QFETCH(QString, label);

    addGoods(rows);
    QStringList remaining;
    // remaining keeps the surviving codes in key order, so firstRow indexes it counting from 1.
    for (int i = 1; i <= rows; ++i) {
        if (deleteEvery > 0 && i % deleteEvery == 0)
            Db::exec(QStringLiteral("delete from TGoods where GoodsCode = ?"), {code(i)});
        else
            remaining << code(i);
    }
    auto w = goodsList(30);
    auto *pageNo = w->findChild<QSpinBox *>(QStringLiteral("edtPageNo"));
    for (const QString &c : commands) {
        if (c == QLatin1String("F"))
            act(w.get(), "btnFirstPage");
        else if (c == QLatin1String("P"))
            act(w.get(), "btnPriorPage");
        else if (c == QLatin1String("N"))
            act(w.get(), "btnNextPage");
        else if (c == QLatin1String("L"))
            act(w.get(), "btnLastPage");
        else {
            // A number sets the page field first and then runs the go-to-page command.
            pageNo->setValue(c.toInt());
            act(w.get(), "btnGoPage");
        }
    }
    QCOMPARE(pageNo->value(), page);
    const QStringList codes = shownCodes(w.get(), QStringLiteral("GoodsCode"));
    QCOMPARE(codes.size(), shown);
    // The slice is checked only when rows are shown, because firstRow is 0 in the empty cases.
    if (shown > 0)
        QCOMPARE(codes, remaining.mid(firstRow - 1, shown));
    QCOMPARE(countLabel(w.get()), label);
}

void TestPagedList::clientPagesNeverShowSuppliers()
{
    // Odd i gives clients and even i gives suppliers, 40 of each in one table, so each list has 2
    // pages at 30 per page and 10 rows on the last page.
    for (int i = 1; i <= 80; ++i)
        Db::exec(QStringLiteral("insert into TClient (ClientFlag, ClientCode, ClientName, ClientType) values (?, ?, ?, '01')"),
                 {i % 2 ? QStringLiteral("客户") : QStringLiteral("供应商"), QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')),
                  QStringLiteral("往来%1").arg(i)});
    for (const QString kind : {QStringLiteral("客户"), QStringLiteral("供应商")}) {
        std::unique_ptr<PagedListScreen> w(kind == QStringLiteral("客户") ? static_cast<PagedListScreen *>(new TfrmClient)
                                                                         : static_cast<PagedListScreen *>(new TfrmSupplier));
        w->findChild<QSpinBox *>(QStringLiteral("edtPageRec"))->setValue(30);
        w->showFirstPage();
        QCOMPARE(countLabel(w.get()), QStringLiteral("总记录数：40条(2页)"));
        for (const char *cmd : {"btnFirstPage", "btnNextPage", "btnLastPage"}) {
            act(w.get(), cmd);
            const QStringList flags = shownCodes(w.get(), QStringLiteral("ClientFlag"));
            // Every page visited must be non-empty and hold only the list's own kind.
            QVERIFY(!flags.isEmpty());
            QCOMPARE(flags.count(kind), flags.size());
        }
        QCOMPARE(w->rows()->rowCount(), 10);
    }
}

void TestPagedList::categorySubtree()
{
    addType(QStringLiteral("商品"), QStringLiteral("01"), QStringLiteral("开关"));
    addType(QStringLiteral("商品"), QStringLiteral("0101"), QStringLiteral("断路器"));
    addType(QStringLiteral("商品"), QStringLiteral("02"), QStringLiteral("柜体"));
    addGoods(20, QStringLiteral("01"), 1);
    addGoods(25, QStringLiteral("0101"), 21);
    addGoods(10, QStringLiteral("02"), 46);
    auto w = goodsList(30);
    auto *tree = w->findChild<QTreeWidget *>(QStringLiteral("tvType"));
    // Two top-level nodes, 01 and 02; 0101 appears only as a child of 01.
    QCOMPARE(tree->topLevelItemCount(), 2);
    QTreeWidgetItem *node01 = tree->topLevelItem(0);
    QCOMPARE(node01->text(0), QStringLiteral("01-开关"));
    // Emitting itemClicked stands in for a mouse click and needs no item position on screen.
    emit tree->itemClicked(node01, 0);
    // Clicking 01 counts its subtree, 20 rows of 01 plus 25 of 0101, which is 45 and needs 2
    // pages. The last page holds the remaining 15 rows, ending in 断路器 goods.
    QCOMPARE(countLabel(w.get()), QStringLiteral("此类记录数：45条(2页)"));
    act(w.get(), "btnLastPage");
    QCOMPARE(shownCodes(w.get(), QStringLiteral("GoodsCode")).size(), 15);
    QCOMPARE(shownCodes(w.get(), QStringLiteral("TypeName")).last(), QStringLiteral("断路器"));
    // The child alone gives its 25 rows, the first being G00021.
    emit tree->itemClicked(node01->child(0), 0);
    QCOMPARE(countLabel(w.get()), QStringLiteral("此类记录数：25条(1页)"));
    QCOMPARE(shownCodes(w.get(), QStringLiteral("GoodsCode")).first(), code(21));
}

void TestPagedList::emptySubtree()
{
    addType(QStringLiteral("商品"), QStringLiteral("01"), QStringLiteral("开关"));
    addType(QStringLiteral("商品"), QStringLiteral("03"), QStringLiteral("空类"));
    addGoods(40, QStringLiteral("01"));
    auto w = goodsList(30);
    auto *tree = w->findChild<QTreeWidget *>(QStringLiteral("tvType"));
    // The second top-level node, 03, has no goods: zero rows, one page, and the last page stays at
    // 1.
    emit tree->itemClicked(tree->topLevelItem(1), 0);
    QCOMPARE(countLabel(w.get()), QStringLiteral("此类记录数：0条(1页)"));
    QCOMPARE(w->rows()->rowCount(), 0);
    QCOMPARE(w->grid()->rowCount(), 0);
    act(w.get(), "btnLastPage");
    QCOMPARE(w->rows()->rowCount(), 0);
    QCOMPARE(w->findChild<QSpinBox *>(QStringLiteral("edtPageNo"))->value(), 1);
}

void TestPagedList::categoryEnteredTwiceShowsRowsOnce()
{
    addType(QStringLiteral("商品"), QStringLiteral("01"), QStringLiteral("开关"));
    // Two category rows share code 01, yet each of the 35 goods appears once: 30 on page 1 and
    // G00031 to G00035 on the last page.
    addType(QStringLiteral("商品"), QStringLiteral("01"), QStringLiteral("开关（重复）"));
    addGoods(35, QStringLiteral("01"));
    auto w = goodsList(30);
    QCOMPARE(w->rows()->rowCount(), 30);
    act(w.get(), "btnLastPage");
    QCOMPARE(shownCodes(w.get(), QStringLiteral("GoodsCode")), (QStringList{code(31), code(32), code(33), code(34), code(35)}));
}

void TestPagedList::showAllForgetsTheCategory()
{
    addType(QStringLiteral("商品"), QStringLiteral("01"), QStringLiteral("开关"));
    addType(QStringLiteral("商品"), QStringLiteral("0101"), QStringLiteral("断路器"));
    addGoods(5, QStringLiteral("0101"));
    // Goods 6 to 10 have type 02, which has no category row. They appear only after btnAll.
    addGoods(5, QStringLiteral("02"), 6);
    auto w = goodsList(30);
    auto *tree = w->findChild<QTreeWidget *>(QStringLiteral("tvType"));
    tree->expandAll();
    emit tree->itemClicked(tree->topLevelItem(0)->child(0), 0);
    QCOMPARE(w->rows()->rowCount(), 5);
    act(w.get(), "btnRefresh");   // keeps the category
    QCOMPARE(w->rows()->rowCount(), 5);
    act(w.get(), "btnAll");
    // btnAll shows all 10 rows, collapses the tree and clears the selected category.
    QCOMPARE(w->rows()->rowCount(), 10);
    QCOMPARE(countLabel(w.get()), QStringLiteral("总记录数：10条(1页)"));
    QVERIFY(!tree->topLevelItem(0)->isExpanded());
    QVERIFY(w->typeCode().isEmpty());
}

void TestPagedList::pageSizeBelowThirtyRefused()
{
    // GridID 4 is the goods list's row, as pageSizeStored reads back after saving from TfrmGoods.
    Db::exec(QStringLiteral("update DicGrid set PacketRec = 10 where GridID = 4"));
    auto w = std::make_unique<TfrmGoods>();
    auto *n = w->findChild<QSpinBox *>(QStringLiteral("edtPageRec"));
    QCOMPARE(n->value(), 30);   // a stored value below 30 shows as 30
    n->setValue(45);
    // A value below the spin box's minimum of 30 is clamped to 30.
    n->setValue(12);
    QCOMPARE(n->value(), 30);
    // Typed by hand: the field does not take a number below 30.
    n->setValue(45);
    n->selectAll();
    QTest::keyClicks(n, QStringLiteral("12"));
    QTest::keyClick(n, Qt::Key_Return);
    QVERIFY(n->value() >= 30);
    addGoods(31);
    w->showFirstPage();
    QVERIFY(w->rows()->rowCount() >= 30);
}

void TestPagedList::pageSizeStored()
{
    // Created before the block so that it catches the save's message. The block then destroys the
    // window before the stored value is read back.
    Messages::Recorder rec;
    {
        auto w = std::make_unique<TfrmGoods>();
        QCOMPARE(w->findChild<QSpinBox *>(QStringLiteral("edtPageRec"))->value(), 60);   // 0 stored means 60
        w->findChild<QSpinBox *>(QStringLiteral("edtPageRec"))->setValue(45);
        act(w.get(), "btnSavePageRec");
    }
    QCOMPARE(rec.last(), QStringLiteral("成功保存“每页记录数量”参数。"));
    QCOMPARE(rec.records.last().title, QStringLiteral("提示"));
    QCOMPARE(Db::scalar(QStringLiteral("select PacketRec from DicGrid where GridID = 4")).toInt(), 45);
    TfrmGoods again;
    // A new goods list reads the saved 45. The client list keeps 60, because only the goods grid's
    // row was written.
    QCOMPARE(again.findChild<QSpinBox *>(QStringLiteral("edtPageRec"))->value(), 45);
    TfrmClient clients;   // another list keeps its own value
    QCOMPARE(clients.findChild<QSpinBox *>(QStringLiteral("edtPageRec"))->value(), 60);
}

void TestPagedList::searchTakesTextLiterally_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    // If % were a wildcard, "100%" would also match S2, "1000纯铜排".
    QTest::newRow("percent") << "100%" << QStringList{"S1"};
    // If _ were a wildcard, "A_B" would also match S4, "AxB型端子".
    QTest::newRow("underscore") << "A_B" << QStringList{"S3"};
    QTest::newRow("quote") << "O'Brien" << QStringList{"S5"};
    QTest::newRow("backslash") << "C:\\柜" << QStringList{"S6"};
    // The specification column is searched too: GGD2 finds S2, and S4 whose specification contains
    // it.
    QTest::newRow("by specification") << "GGD2" << QStringList{"S2", "S4"};
    QTest::newRow("by code") << "S6" << QStringList{"S6"};
    QTest::newRow("letter case ignored") << "o'brien" << QStringList{"S5"};
    QTest::newRow("nothing") << "不存在" << QStringList{};
}

void TestPagedList::searchTakesTextLiterally()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    const QString sql = QStringLiteral("insert into TGoods (GoodsCode, GoodsName, GoodsSpec, GoodsType) values (?, ?, ?, '01')");
    Db::exec(sql, {QStringLiteral("S1"), QStringLiteral("100%纯铜排"), QString()});
    Db::exec(sql, {QStringLiteral("S2"), QStringLiteral("1000纯铜排"), QStringLiteral("GGD2")});
    Db::exec(sql, {QStringLiteral("S3"), QStringLiteral("A_B型端子"), QString()});
    Db::exec(sql, {QStringLiteral("S4"), QStringLiteral("AxB型端子"), QStringLiteral("柜 GGD2")});
    Db::exec(sql, {QStringLiteral("S5"), QStringLiteral("O'Brien 接头"), QString()});
    Db::exec(sql, {QStringLiteral("S6"), QStringLiteral("C:\\柜体"), QString()});
    auto w = goodsList(30);
    w->findChild<QLineEdit *>(QStringLiteral("edtSearch"))->setText(text);
    QTest::keyClick(w->findChild<QLineEdit *>(QStringLiteral("edtSearch")), Qt::Key_Return);
    QCOMPARE(shownCodes(w.get(), QStringLiteral("GoodsCode")), found);
    // The count label and the page field stay as they were.
    QCOMPARE(countLabel(w.get()), QStringLiteral("总记录数：6条(1页)"));
    QCOMPARE(w->findChild<QSpinBox *>(QStringLiteral("edtPageNo"))->value(), 1);
}

void TestPagedList::searchIgnoresTreeAndReadsInPackets()
{
    addType(QStringLiteral("商品"), QStringLiteral("01"), QStringLiteral("开关"));
    addType(QStringLiteral("商品"), QStringLiteral("02"), QStringLiteral("柜体"));
    addGoods(50, QStringLiteral("01"));
    addGoods(50, QStringLiteral("02"), 51);
    auto w = goodsList(30);
    // An empty opener, so that btnNew below opens nothing.
    w->setRecordOpener([](int) {});
    auto *tree = w->findChild<QTreeWidget *>(QStringLiteral("tvType"));
    // Category 01 holds 50 rows, but the search for "商品" matches all 100 names, so the tree does
    // not limit it.
    emit tree->itemClicked(tree->topLevelItem(0), 0);
    w->findChild<QLineEdit *>(QStringLiteral("edtSearch"))->setText(QStringLiteral("商品"));
    act(w.get(), "btnFind");
    // The first packet only; the rest follows as the grid asks for it.
    QCOMPARE(w->rows()->rowCount(), 30);
    QVERIFY(w->rows()->canFetchMore());
    // Other statements run while the user looks at the first packet (on
    // PostgreSQL they end any open cursor of the connection).
    act(w.get(), "btnNew");
    Db::scalar(QStringLiteral("select count(*) from TGoods"));
    // A row added meanwhile (a new article) does not end the reading.
    w->rows()->insert();
    w->rows()->setFieldValue(QStringLiteral("GoodsCode"), QStringLiteral("Z-NEW"));
    w->rows()->post();
    w->rows()->fetchAll();
    QCOMPARE(w->rows()->value(30, QStringLiteral("GoodsCode")).toString(), QStringLiteral("Z-NEW"));
    QCOMPARE(w->rows()->rowCount(), 101);
    w->rows()->setCurrentRow(30);
    // Removing the inserted row leaves 100 rows, ending with the last fetched goods row, G00100.
    w->rows()->remove();
    QCOMPARE(w->rows()->rowCount(), 100);
    QCOMPARE(shownCodes(w.get(), QStringLiteral("GoodsCode")).last(), code(100));
}

void TestPagedList::sideMenuOpensDictionaries()
{
    QStringList opened;
    // Stub runners only record their arguments, in call order, so nothing is opened.
    ScreenRegistry::registerDialog(QStringLiteral("ShowOtherForm"), ScreenRegistry::DialogRunnerWithArgs([&](QWidget *, const QStringList &a) {
        opened << QStringLiteral("other:") + a.join(QLatin1Char('|'));
    }));
    ScreenRegistry::registerDialog(QStringLiteral("ShowTypeForm"), ScreenRegistry::DialogRunnerWithArgs([&](QWidget *, const QStringList &a) {
        opened << QStringLiteral("type:") + a.join(QLatin1Char('|'));
    }));
    // Texts of the side menu's tool buttons in the order findChildren returns them.
    auto names = [](QWidget *w) {
        QStringList out;
        for (QToolButton *b : w->findChild<QWidget *>(QStringLiteral("grpBaseInfo"))->findChildren<QToolButton *>())
            out << b->text();
        return out;
    };
    TfrmGoods goods;
    QCOMPARE(names(&goods), (QStringList{"商品类别", "商品单位", "交易货币", "安全规范", "商品属性", "仓库资料"}));
    act(&goods, "mniGoodsType");
    act(&goods, "mniStore");
    TfrmSupplier suppliers;
    QCOMPARE(names(&suppliers), (QStringList{"供应类别", "供应等级", "部门资料", "雇员资料", "交易货币"}));
    act(&suppliers, "mniSupplierType");
    act(&suppliers, "mniSupplierGrade");
    TfrmClient clients;
    act(&clients, "mniClientGrade");
    act(&clients, "mniEmployee");
    // Category dictionaries receive the group name. Other dictionaries receive a name and a window
    // title joined by "|".
    QCOMPARE(opened, (QStringList{"type:商品", "other:仓库资料|企业资料管理 - [仓库资料]", "type:供应商", "other:供应等级|供应资料管理 - [供应等级]",
                                  "other:客户等级|客户资料管理 - [客户等级]", "other:雇员资料|企业资料管理 - [雇员资料]"}));
}

void TestPagedList::sideMenuAsksItsRight()
{
    int opened = 0;
    ScreenRegistry::registerDialog(QStringLiteral("ShowOtherForm"), ScreenRegistry::DialogRunnerWithArgs([&](QWidget *, const QStringList &) { ++opened; }));
    grant(QStringLiteral("S02M01A02"), false);
    Messages::Recorder rec;
    // The right is checked on each click rather than when the screen is built: the same instance
    // opens the dictionary once the right is granted again.
    TfrmGoods goods;
    act(&goods, "mniGoodsUnit");
    QCOMPARE(opened, 0);
    QCOMPARE(rec.last(), QStringLiteral("您没有该操作权限，请联系管理员！"));
    grant(QStringLiteral("S02M01A02"), true);
    act(&goods, "mniGoodsUnit");
    QCOMPARE(opened, 1);
}

void TestPagedList::recordCommands()
{
    addGoods(3);
    auto w = goodsList(30);
    QList<int> modes;
    // Modes as recorded: 0 for view, 1 for new, 2 for edit.
    w->setRecordOpener([&](int mode) { modes << mode; });
    act(w.get(), "btnView");
    act(w.get(), "btnNew");
    act(w.get(), "btnEdit");
    QCOMPARE(modes, (QList<int>{0, 1, 2}));
    // Without a row, view and edit do nothing; new still opens.
    Db::exec(QStringLiteral("delete from TGoods"));
    act(w.get(), "btnRefresh");
    modes.clear();
    act(w.get(), "btnView");
    act(w.get(), "btnEdit");
    act(w.get(), "btnNew");
    // With no row after the refresh, view and edit record nothing and only new opens.
    QCOMPARE(modes, QList<int>{1});
    // A refused right: the message and nothing opened.
    grant(QStringLiteral("S03B01B02"), false);
    Messages::Recorder rec;
    act(w.get(), "btnNew");
    QCOMPARE(modes, QList<int>{1});
    QCOMPARE(rec.last(), QStringLiteral("您没有该操作权限，请联系管理员！"));
    // Rights are not reset in init, so the right is granted again for the tests that follow.
    grant(QStringLiteral("S03B01B02"), true);
}

void TestPagedList::printNeedsItsRight()
{
    // Print is decided when the screen is built. The screen built inside the block, without the
    // right, has btnPrint disabled; the one built after the grant has it enabled.
    grant(QStringLiteral("S03B02B05"), false);
    {
        TfrmClient clients;
        QVERIFY(!clients.findChild<QAction *>(QStringLiteral("btnPrint"))->isEnabled());
    }
    grant(QStringLiteral("S03B02B05"), true);
    TfrmClient clients;
    QVERIFY(clients.findChild<QAction *>(QStringLiteral("btnPrint"))->isEnabled());
}

QTEST_MAIN(TestPagedList)
#include "tst_pagedlist.moc"
