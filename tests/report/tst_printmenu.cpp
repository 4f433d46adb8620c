// Print menus, printing from a menu item, the delivered menus and templates,
// and the document datasets, on both database engines.

#include "support/TestDb.h"
#include "ui/ReportHooks.h"
#include "core/CnCapitals.h"
#include "core/Config.h"
#include "core/DemoData.h"
#include "core/RegisterStore.h"
#include "core/ReportData.h"
#include "report/PrintMenu.h"
#include "report/RecordSetDataset.h"
#include "core/RecordSet.h"
#include "report/ReportServices.h"
#include "ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QtTest>

namespace {

// Returns a minimal report template as UTF-8 JSON: one report-title band holding one text object
// that prints the quote code and datetocnyear of the quote date, both from the "报价列表" dataset.
// addItem stores it by default, and printFromMenuUsesCapitalFunctions expects "BJ-20240305-0001
// 贰零贰肆年" when quoteHeader's row fills it.
QByteArray yearTemplate()
{
    return QStringLiteral(R"({"format":"vantor-report","version":1,"name":"年份","bands":[
        {"type":"reportTitle","height":10,"objects":[{"type":"text","left":0,"top":0,"width":80,"height":8,
         "text":"[报价列表.QuoACode] [datetocnyear(报价列表.QuoDate)]年"}]}]})").toUtf8();
}

// Inserts one DicPrints row: menu printId, item mniId, caption, hot key and the template bytes,
// with a fixed file name and an empty memo. init deletes PrintIDs 7 and 9 before every test, so
// rows added here never reach the next test.
void addItem(int printId, int mniId, const QString &caption, const QString &key, const QByteArray &bytes = yearTemplate())
{
    // The seven placeholders bind in column order, so the template bytes land in mniFr3file; an
    // empty QByteArray gives the empty-template case that
    // damagedTemplateShowsMessageAndChangesNothing tests.
    Db::exec(QStringLiteral("insert into DicPrints (PrintID,mniID,mniCaption,mniHotKey,mniFr3Name,mniFr3file,mniFr3Memo) values (?,?,?,?,?,?,?)"),
             {printId, mniId, caption, key, QStringLiteral("t.vrp"), bytes, QString()});
}

// A one-row dataset named and shaped as yearTemplate reads it, with the field names QuoACode and
// QuoDate.
ReportDataset quoteHeader()
{
    ReportDataset ds(QStringLiteral("报价列表"), {QStringLiteral("QuoACode"), QStringLiteral("QuoDate")});
    // The date's year 2024 is what datetocnyear turns into 贰零贰肆 in the expected page text.
    ds.appendRow({QStringLiteral("BJ-20240305-0001"), QDate(2024, 3, 5)});
    return ds;
}

} // namespace

// Every test shares one database set up in initTestCase with a sample firm; tests that add menu
// items use PrintIDs 7 and 9 only, which init empties each time.
class TestPrintMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void deliveredMenus();
    void emptyPrintIdGivesEmptyMenu();
    void captionsAndAccelerators();
    void printFromMenuUsesCapitalFunctions();
    void damagedTemplateShowsMessageAndChangesNothing();
    void runawayScriptStopsWithinTheSetLimit();
    void documentDatasets();
    void screenRecordSetPrintsCurrentRow();
    void deliveredTemplatesRenderDemoDocuments_data();
    void deliveredTemplatesRenderDemoDocuments();
    void registerTemplatesRenderDemoDocuments_data();
    void registerTemplatesRenderDemoDocuments();

private:
    // Filled by the preview runner installed in initTestCase instead of a preview window; tests
    // read its size to tell whether printing got as far as a preview, and init clears it.
    QList<ReportDocument> m_previews;
};

void TestPrintMenu::initTestCase()
{
    // The order matters: database, then login, then report services, then the capturing runner, so
    // the capture is the runner in effect after InstallReportServices.
    VANTOR_DB_INIT();
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"));
    InstallReportServices();
    ReportServices::setPreviewRunner([this](const ReportDocument &doc, QWidget *) { m_previews.append(doc); });
    // The fixed date makes the sample firm's documents the same on each run; documentDatasets and
    // the render tests look them up by title, flag and code.
    DemoData::addSampleFirm(Db::shared(), QDate(2024, 6, 18));
}

void TestPrintMenu::cleanupTestCase()
{
    // The runner lambda captures this, so it is replaced by an empty function before the test
    // object goes away.
    ReportServices::setPreviewRunner({});
    TestDb::tearDown();
}

void TestPrintMenu::init()
{
    m_previews.clear();
    // PrintIDs 7 and 9 carry no delivered items; each test fills them itself.
    Db::exec(QStringLiteral("delete from DicPrints where PrintID in (7, 9)"));
    // captionsAndAccelerators sets HotKey to 0 for PrintID 7; resetting it to 1 here keeps later
    // tests on the numbering behaviour.
    Db::exec(QStringLiteral("update DicPrint set HotKey=1 where PrintID in (7, 9)"));
}

void TestPrintMenu::deliveredMenus()
{
    // Each listed PrintID must have exactly one DicPrint row; the failure message names the id
    // that does not.
    const QList<int> ids = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24};
    for (int id : ids)
        QVERIFY2(Db::scalar(QStringLiteral("select count(*) from DicPrint where PrintID=?"), {id}).toInt() == 1, qPrintable(QString::number(id)));
    // The same five PrintIDs deliveredTemplatesRenderDemoDocuments renders; here item 1 of each
    // only has to parse into at least one band.
    for (int id : {5, 6, 17, 18, 21}) {
        const QByteArray bytes = LoadMenuTemplate(id, 1);
        QVERIFY(!ReportTemplate::fromJson(bytes).bands.isEmpty());
    }
}

void TestPrintMenu::emptyPrintIdGivesEmptyMenu()
{
    // After init PrintID 7 has no items, and the menu already holds an action; an empty result
    // shows BuildPrintMenu clears the menu rather than appending to it.
    TMPonChick param(7);
    QMenu menu;
    menu.addAction(QStringLiteral("旧项目"));
    BuildPrintMenu(&param, &menu);
    QVERIFY(menu.actions().isEmpty());
}

void TestPrintMenu::captionsAndAccelerators()
{
    // Inserted out of order (2, 1, 3): the expected object names show the menu is ordered by mniID
    // and named "mni" plus that id.
    addItem(7, 2, QStringLiteral("报价清单"), QString());
    addItem(7, 1, QStringLiteral("报价单"), QStringLiteral("A"));
    addItem(7, 3, QStringLiteral("报价明细"), QString());
    TMPonChick param(7);
    QMenu menu;
    BuildPrintMenu(&param, &menu);
    QStringList texts, names;
    for (QAction *a : menu.actions()) {
        texts << a->text();
        names << a->objectName();
    }
    QCOMPARE(names, (QStringList{QStringLiteral("mni1"), QStringLiteral("mni2"), QStringLiteral("mni3")}));
    // With HotKey 1, item 1 keeps its own key A, and items 2 and 3, which have none, get &B and &C
    // in menu order.
    QCOMPARE(texts, (QStringList{QStringLiteral("报价单 &A"), QStringLiteral("报价清单 &B"), QStringLiteral("报价明细 &C")}));

    // HotKey 0: only the items' own accelerators.
    Db::exec(QStringLiteral("update DicPrint set HotKey=0 where PrintID=7"));
    // Rebuilt into the same menu: three texts again, not six, so each build replaces what is
    // there.
    BuildPrintMenu(&param, &menu);
    texts.clear();
    for (QAction *a : menu.actions())
        texts << a->text();
    QCOMPARE(texts, (QStringList{QStringLiteral("报价单 &A"), QStringLiteral("报价清单"), QStringLiteral("报价明细")}));
}

void TestPrintMenu::printFromMenuUsesCapitalFunctions()
{
    addItem(7, 1, QStringLiteral("报价单"), QStringLiteral("A"));
    TMPonChick param(7);
    // The provider hands the print quoteHeader's one row, which is what yearTemplate's fields
    // read.
    param.setDatasetProvider([] { return QList<ReportDataset>{quoteHeader()}; });
    QMenu menu;
    BuildPrintMenu(&param, &menu);
    Messages::Recorder rec;
    menu.actions().first()->trigger();
    // No message may be recorded; on failure the last one is shown.
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    QCOMPARE(m_previews.size(), 1);
    QCOMPARE(m_previews.first().pageTexts(0), QStringList{QStringLiteral("BJ-20240305-0001 贰零贰肆年")});
}

void TestPrintMenu::damagedTemplateShowsMessageAndChangesNothing()
{
    // JSON cut off in the middle of a band; item 2 is stored empty and item 3 does not exist, so
    // each of the three prints fails for a different reason.
    const QByteArray damaged("{\"format\":\"vantor-report\",\"version\":1,\"bands\":[{\"type\":");
    addItem(9, 1, QStringLiteral("票据"), QStringLiteral("A"), damaged);
    addItem(9, 2, QStringLiteral("空模板"), QStringLiteral("B"), QByteArray());
    const int before = Db::scalar(QStringLiteral("select count(*) from DicPrints")).toInt();
    TMPonChick param(9);
    Messages::Recorder rec;
    QVERIFY(!PrintTemplate(&param, 1));
    QVERIFY(!PrintTemplate(&param, 2));
    QVERIFY(!PrintTemplate(&param, 3));
    // One message per failed print, in call order: damaged, empty, then no item 3.
    QCOMPARE(rec.texts().size(), 3);
    QVERIFY2(rec.texts().at(0).startsWith(QStringLiteral("报表模板已损坏")), qPrintable(rec.texts().at(0)));
    QVERIFY2(rec.texts().at(1).startsWith(QStringLiteral("报表模板为空")), qPrintable(rec.texts().at(1)));
    QVERIFY2(rec.texts().at(2).contains(QStringLiteral("没有第 3 项")), qPrintable(rec.texts().at(2)));
    QVERIFY(m_previews.isEmpty());
    // A failed print neither adds nor removes DicPrints rows, and item 1's stored bytes stay
    // exactly the damaged ones.
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicPrints")).toInt(), before);
    QCOMPARE(LoadMenuTemplate(9, 1), damaged);
}

void TestPrintMenu::runawayScriptStopsWithinTheSetLimit()
{
    // The limit is a setting of the account set; a template that never ends
    // is stopped, the preview says why and shows nothing.
    QVERIFY(SetConfigInt(QStringLiteral("S01QP102"), 1));
    QCOMPARE(GetConfigInt(QStringLiteral("S01QP103")), 1024);
    // The text expression loops forever, so only the limit ends the print.
    addItem(9, 1, QStringLiteral("死循环"), QStringLiteral("A"), QStringLiteral(R"({"format":"vantor-report","version":1,"bands":[
        {"type":"reportTitle","height":10,"objects":[{"type":"text","left":0,"top":0,"width":80,"height":8,
         "text":"[(function(){ while (true) {} })()]"}]}]})").toUtf8());
    TMPonChick param(9);
    Messages::Recorder rec;
    QVERIFY(!PrintTemplate(&param, 1));
    QCOMPARE(rec.texts().size(), 1);
    QVERIFY2(rec.texts().first().startsWith(QStringLiteral("报表脚本执行超时")), qPrintable(rec.texts().first()));
    QVERIFY(rec.texts().first().contains(QStringLiteral("1 秒")));
    QVERIFY(m_previews.isEmpty());
    // Sets the limit to 10 afterwards so later tests do not run under a one-second limit.
    QVERIFY(SetConfigInt(QStringLiteral("S01QP102"), 10));
}

void TestPrintMenu::documentDatasets()
{
    // The quote is found by its title in the sample firm; its document gives four datasets in a
    // fixed order with one header row, four items and nine item parts.
    const QString quote = Db::scalar(QStringLiteral("select QuoACode from TQuo where QuoTitle=?"), {QStringLiteral("张江数据中心低压配电改造项目")}).toString();
    const QList<ReportDataset> q = ReportData::document(Db::shared(), quote);
    QCOMPARE(q.size(), 4);
    QCOMPARE(q.at(0).name(), QStringLiteral("报价列表"));
    QCOMPARE(q.at(0).rowCount(), 1);
    QVERIFY(!q.at(0).value(0, QStringLiteral("ClientName")).toString().isEmpty());   // joined with TClient
    QCOMPARE(q.at(0).value(0, QStringLiteral("QuoDate")).toString().size(), 10);     // same text on both engines
    QCOMPARE(q.at(1).name(), QStringLiteral("报价项目"));
    QCOMPARE(q.at(1).rowCount(), 4);
    QVERIFY(!q.at(1).value(0, QStringLiteral("TypeName")).toString().isEmpty());     // goods type name
    QCOMPARE(q.at(2).name(), QStringLiteral("报价项目构件"));
    QCOMPARE(q.at(2).rowCount(), 9);
    QCOMPARE(q.at(3).name(), QStringLiteral("项目参数"));

    // The first contract by code; its datasets add payments and warning details, one row each.
    const QString pact = Db::scalar(QStringLiteral("select QuoACode from TQuo where QuoFlag=? order by QuoACode"), {QStringLiteral("合同")}).toString();
    const QList<ReportDataset> c = ReportData::document(Db::shared(), pact);
    QStringList names;
    for (const ReportDataset &ds : c)
        names << ds.name();
    QCOMPARE(names, (QStringList{QStringLiteral("合同列表"), QStringLiteral("合同项目"), QStringLiteral("合同项目构件"),
                                 QStringLiteral("合同收付款列表"), QStringLiteral("预警明细表")}));
    QCOMPARE(c.at(3).rowCount(), 1);
    QCOMPARE(c.at(4).rowCount(), 1);

    const QList<ReportDataset> common = ReportData::common(Db::shared());
    QCOMPARE(common.at(0).name(), QStringLiteral("企业资料"));
    QCOMPARE(common.at(1).name(), QStringLiteral("操作员资料"));
    QCOMPARE(common.at(1).value(0, QStringLiteral("OperatorCode")).toString(), QStringLiteral("0001"));
    // An unknown code throws DbError rather than returning empty datasets.
    QVERIFY_THROWS_EXCEPTION(DbError, ReportData::document(Db::shared(), QStringLiteral("无此单据")));
}

void TestPrintMenu::screenRecordSetPrintsCurrentRow()
{
    RecordSet rs;
    rs.setQuery(QStringLiteral("select * from TQuo left join TClient on TClient.ClientCode=TQuo.BillClientCode where QuoFlag=? order by QuoACode"),
                {QStringLiteral("报价单")});
    // Packets of two rows with row 1 current: the dataset must still hold all four rows and keep
    // index 1 as its current row.
    rs.setPacketRec(2);
    rs.open();
    rs.setCurrentRow(1);
    const ReportDataset ds = DatasetFromRecordSet(QStringLiteral("报价列表"), &rs);
    QCOMPARE(ds.rowCount(), 4);   // every row, not only the first packet
    QCOMPARE(ds.current(), 1);
    addItem(7, 1, QStringLiteral("报价单"), QStringLiteral("A"));
    TMPonChick param(7);
    // The provider captures rs by reference; it stays valid because PrintTemplate runs before rs
    // leaves scope.
    param.setDatasetProvider([&] { return QList<ReportDataset>{DatasetFromRecordSet(QStringLiteral("报价列表"), &rs)}; });
    QVERIFY(PrintTemplate(&param, 1));
    QCOMPARE(m_previews.size(), 1);
    const QString expected = rs.value(1, QStringLiteral("QuoACode")).toString();
    // The page's first line starts with row 1's code, so the print follows the current row, not
    // the first.
    QVERIFY2(m_previews.first().pageTexts(0).first().startsWith(expected), qPrintable(m_previews.first().pageTexts(0).first()));
}

void TestPrintMenu::deliveredTemplatesRenderDemoDocuments_data()
{
    QTest::addColumn<int>("printId");
    QTest::addColumn<QString>("flag");
    QTest::newRow("quotation") << 5 << "报价单";
    QTest::newRow("quotation items") << 6 << "报价单";
    QTest::newRow("contract") << 17 << "合同";
    QTest::newRow("contract items") << 18 << "合同";
    QTest::newRow("payments") << 21 << "合同";
}

void TestPrintMenu::deliveredTemplatesRenderDemoDocuments()
{
    QFETCH(int, printId);
    QFETCH(QString, flag);
    // The first document with the row's flag, joined with its client so ClientName can be checked
    // on the page.
    const QVariantMap head = Db::firstRow(QStringLiteral(
        "select * from TQuo left join TClient on TClient.ClientCode=TQuo.BillClientCode where QuoFlag=? order by QuoACode"), {flag});
    const QString code = Db::value(head, QStringLiteral("QuoACode")).toString();
    // Only rows with ItemID 0 are summed; that total in capitals is what the quotation and
    // contract headers (5 and 17) print.
    const double sum = Db::scalar(QStringLiteral("select sum(QuosMoney) from TQuos where QuosACode=? and ItemID=0"), {code}).toDouble();
    const ReportDocument doc = PrepareMenuTemplate(printId, 1, ReportData::document(Db::shared(), code), true, ReportData::common(Db::shared()));
    QVERIFY(doc.pageCount() >= 1);
    const QString text = doc.allText();
    QVERIFY2(text.contains(code), qPrintable(code));
    QVERIFY(text.contains(Db::value(head, QStringLiteral("ClientName")).toString()));
    if (printId == 5 || printId == 17)
        QVERIFY2(text.contains(FloatToCnMoney(sum)), qPrintable(FloatToCnMoney(sum)));
    // Both placeholders take the page count, so this matches the last page's footer, e.g. "第 2 页 /
    // 共 2 页" for two pages.
    QVERIFY2(text.contains(QStringLiteral("第 %1 页 / 共 %1 页").arg(doc.pageCount())), qPrintable(text.right(200)));
}

void TestPrintMenu::registerTemplatesRenderDemoDocuments_data()
{
    QTest::addColumn<int>("printId");
    QTest::addColumn<QString>("shown");      // a column of the current row the page shows
    QTest::addColumn<int>("barcodes");       // at least
    QTest::newRow("vehicle use") << 1 << "PCarPlate" << 0;
    QTest::newRow("shipment") << 2 << "SendSjComp" << 1;
    QTest::newRow("contact letter") << 8 << "CLTheme" << 0;
    QTest::newRow("labels") << 12 << "LbText02" << 4;
    QTest::newRow("work cards") << 13 << "EadName" << 6;
    QTest::newRow("leave") << 14 << "LName" << 0;
    QTest::newRow("travel") << 15 << "TSubject" << 0;
    QTest::newRow("requisition") << 16 << "SlDept" << 0;
    QTest::newRow("sample") << 20 << "SpGoodsName" << 0;
}

// Each register's delivered template on the sample firm's documents, as
// `vantorctl report` and the register screens hand them over: one page with
// the document's number and values (and the amount in capitals where the
// form has one); the labels and work cards print every row with its barcode,
// a label with every field empty among them.
void TestPrintMenu::registerTemplatesRenderDemoDocuments()
{
    QFETCH(int, printId);
    QFETCH(QString, shown);
    QFETCH(int, barcodes);
    // The register definition gives the table, code and id columns the query below is built from.
    const RegisterDef *d = RegisterDefs::byPrintId(printId);
    QVERIFY(d);
    // Adds a label whose fields are all empty, so the labels template must print a row with
    // nothing in it.
    if (printId == 12)
        Db::exec(QStringLiteral("insert into TLabel (LbMemo02) values (null)"));
    const QVariantMap first = Db::firstRow(QStringLiteral("select * from %1 where %2 is not null order by %3").arg(d->table, d->codeColumn, d->idColumn));
    const QString code = Db::value(first, d->codeColumn).toString();
    QVERIFY(!code.isEmpty());
    bool handled = false;
    // handled must come back true: RegisterStore gives datasets for this PrintID.
    const QList<ReportDataset> data = RegisterStore::printDatasets(printId, code, &handled);
    QVERIFY(handled);
    const ReportDocument doc = PrepareMenuTemplate(printId, 1, data, true, ReportData::common(Db::shared()));
    // The empty label is removed only after the document is prepared, so it is in the printed rows
    // but not in later tests' data.
    if (printId == 12)
        Db::exec(QStringLiteral("delete from TLabel where LbText01 is null"));
    QCOMPARE(doc.pageCount(), 1);
    const QString text = doc.allText();
    QVERIFY2(text.contains(code), qPrintable(code));
    QVERIFY2(text.contains(Db::value(first, shown).toString()), qPrintable(Db::value(first, shown).toString()));
    if (printId == 16) {
        // The requisition form prints the sum of SlsMoney for its code in capitals.
        const double sum = Db::scalar(QStringLiteral("select sum(SlsMoney) from TStockLists where SlCode = ?"), {code}).toDouble();
        QVERIFY2(text.contains(FloatToCnMoney(sum)), qPrintable(FloatToCnMoney(sum)));
    }
    // Counts barcode items on the first page; the data column gives the least number the form must
    // draw.
    int found = 0;
    for (const ReportItem &it : doc.pages.first().items)
        found += it.kind == ReportItem::Barcode ? 1 : 0;
    QVERIFY2(found >= barcodes, qPrintable(QString::number(found)));
    // Nothing runs off the paper.
    for (const ReportItem &it : doc.pages.first().items)
        QVERIFY2(it.rect.right() <= doc.paperWidth() + 1e-6 && it.rect.bottom() <= doc.paperHeight() + 1e-6, qPrintable(it.text));
}

QTEST_MAIN(TestPrintMenu)
#include "tst_printmenu.moc"
