// The delivered templates against the sample firm, on both engines: every
// print menu a screen opens has a template, every template renders what its
// screen hands over, the print button of a menu without templates says where
// to add one, and the printing faults users met stay mended (empty brackets
// after a total without currency, the placeholder company and its invented
// logo, the costing sheet numbered twice, the requisition in other words
// than its screen's). The upgrade replaces only templates still as delivered.

#include "support/TestDb.h"
#include "app/Program.h"
#include "core/CnCapitals.h"
#include "core/DbError.h"
#include "core/DemoData.h"
#include "core/Migrator.h"
#include "core/RegisterDefinition.h"
#include "core/RegisterStore.h"
#include "core/ReportData.h"
#include "report/PrintMenu.h"
#include "report/ReportEngine.h"
#include "report/ReportServices.h"
#include "ui/Messages.h"
#include "ui/ReportHooks.h"
#include "ui/ScreenFrame.h"
#include "ui/ScreenRegistry.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include "ui/PrintMenuCommands.h"

#include <QtTest>
#include <memory>

namespace {

const QString kEmptyMenu = QStringLiteral("当前没有设置打印模板，请在“报表配置”中添加。");

// A code the datasets of `printId` can stand on, from the sample firm.
QString sampleCode(int printId)
{
    if (const RegisterDef *d = RegisterDefs::byPrintId(printId))
        return Db::scalar(QStringLiteral("select %1 from %2 where %1 is not null order by %3").arg(d->codeColumn, d->table, d->idColumn)).toString();
    switch (printId) {
    case 0:
        return Db::scalar(QStringLiteral("select GoodsCode from TGoods order by GoodsID")).toString();
    case 3:
    case 4:
        return Db::scalar(QStringLiteral("select ClientCode from TClient where ClientFlag=? order by ClientID"),
                          {printId == 3 ? QStringLiteral("客户") : QStringLiteral("供应商")}).toString();
    case 5: case 6: case 7:
        return Db::scalar(QStringLiteral("select QuosACode from TQuos, TQuo where QuoACode=QuosACode and QuoFlag=? order by QuosItemID"),
                          {QStringLiteral("报价单")}).toString();
    default:
        return Db::scalar(QStringLiteral("select QuosACode from TQuos, TQuo where QuoACode=QuosACode and QuoFlag=? order by QuosItemID"),
                          {QStringLiteral("合同")}).toString();
    }
}

// The datasets `vantorctl report` hands over for a PrintID and code.
QList<ReportDataset> datasetsFor(int printId, const QString &code)
{
    bool handled = false;
    QList<ReportDataset> data = RegisterStore::printDatasets(printId, code, &handled);
    if (!handled)
        data = ReportData::listPrint(printId, code, &handled);
    if (!handled)
        data = ReportData::document(code);
    return data;
}

ReportDocument render(int printId, int mniId, const QString &code)
{
    return PrepareMenuTemplate(printId, mniId, datasetsFor(printId, code), true, ReportData::common());
}

int occurrences(const QString &text, const QString &part)
{
    return int(text.count(part));
}

} // namespace

class TestPrintTemplates : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void everyMenuOfAScreenHasATemplate();
    void deliveredTemplatesRender_data();
    void deliveredTemplatesRender();
    void listsPrintEveryRowStandingOnTheCode_data();
    void listsPrintEveryRowStandingOnTheCode();
    void screensHandOverWhatTheirTemplatesRead();
    void emptyMenuSaysWhereToAddATemplate();
    void totalWithoutCurrencyHasNoEmptyBrackets();
    void emptyCompanyProfilePrintsNoPlaceholderOrLogo();
    void costingSheetNumbersEachRowOnce();
    void requisitionSpeaksAsItsScreen();
    void upgradeReplacesOnlyTemplatesAsDelivered();

private:
    QList<ReportDocument> m_previews;
};

void TestPrintTemplates::initTestCase()
{
    VANTOR_DB_INIT();
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"));
    Messages::installCoreHook();
    InstallReportServices();
    ReportServices::setPreviewRunner([this](const ReportDocument &doc, QWidget *) { m_previews.append(doc); });
    Program::registerScreens();
    DemoData::addSampleFirm(Db::shared(), QDate(2024, 6, 18));
}

void TestPrintTemplates::cleanupTestCase()
{
    ReportServices::setPreviewRunner({});
    TestDb::tearDown();
}

void TestPrintTemplates::init()
{
    m_previews.clear();
}

// Every print menu: stored, listed in the template manager, and holding at
// least one template (an empty menu left the 打印 button useless).
void TestPrintTemplates::everyMenuOfAScreenHasATemplate()
{
    const QList<QVariantMap> menus = Db::rows(QStringLiteral("select PrintID from DicPrint order by PrintID"));
    QCOMPARE(menus.size(), 24);
    for (const QVariantMap &m : menus) {
        const int id = Db::value(m, QStringLiteral("PrintID")).toInt();
        QVERIFY2(Db::scalar(QStringLiteral("select count(*) from DicPrints where PrintID=?"), {id}).toInt() >= 1, qPrintable(QString::number(id)));
    }
}

void TestPrintTemplates::deliveredTemplatesRender_data()
{
    QTest::addColumn<int>("printId");
    QTest::addColumn<int>("mniId");
    for (const QVariantMap &r : Db::rows(QStringLiteral("select PrintID, mniID, mniCaption from DicPrints order by PrintID, mniID"))) {
        const int id = Db::value(r, QStringLiteral("PrintID")).toInt();
        const int mni = Db::value(r, QStringLiteral("mniID")).toInt();
        QTest::addRow("%d-%d %s", id, mni, qPrintable(Db::value(r, QStringLiteral("mniCaption")).toString())) << id << mni;
    }
}

// Each template on the sample firm's data as the print menus and
// `vantorctl report` hand it over: pages with the row asked for, no
// script leftovers, nothing off the paper, and a PDF written.
void TestPrintTemplates::deliveredTemplatesRender()
{
    QFETCH(int, printId);
    QFETCH(int, mniId);
    const QString code = sampleCode(printId);
    QVERIFY2(!code.isEmpty(), "the sample firm has data for this menu");
    const ReportDocument doc = render(printId, mniId, code);
    QVERIFY(doc.pageCount() >= 1);
    const QString text = doc.allText();
    if (printId != 9 && printId != 12 && printId != 13)   // cheques, labels and work cards print what their rows hold
        QVERIFY2(text.contains(code), qPrintable(code));
    for (const QString &bad : {QStringLiteral("undefined"), QStringLiteral("NaN"), QStringLiteral("null"), QStringLiteral("[object")})
        QVERIFY2(!text.contains(bad), qPrintable(bad));
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const ReportItem &it : doc.pages.at(p).items)
            QVERIFY2(it.rect.right() <= doc.paperWidth() + 1e-6 && it.rect.bottom() <= doc.paperHeight() + 1e-6, qPrintable(it.text));
    const QString pdf = QDir(TestDb::tempPath()).filePath(QStringLiteral("t%1-%2.pdf").arg(printId).arg(mniId));
    doc.exportPdf(pdf);
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5) == "%PDF-");
}

void TestPrintTemplates::listsPrintEveryRowStandingOnTheCode_data()
{
    QTest::addColumn<int>("printId");
    QTest::addColumn<QString>("countSql");
    QTest::addColumn<QString>("column");
    QTest::newRow("goods") << 0 << "select count(*) from TGoods" << "GoodsCode";
    QTest::newRow("clients") << 3 << "select count(*) from TClient where ClientFlag='客户'" << "ClientCode";
    QTest::newRow("suppliers") << 4 << "select count(*) from TClient where ClientFlag='供应商'" << "ClientCode";
    QTest::newRow("quotation search") << 7 << "select count(*) from TQuo left join TQuos on QuosACode=QuoACode where QuoFlag='报价单'"
                                      << "QuoACode";
    QTest::newRow("contract search") << 19 << "select count(*) from TQuo left join TQuos on QuosACode=QuoACode where QuoFlag='合同'"
                                     << "QuoACode";
}

void TestPrintTemplates::listsPrintEveryRowStandingOnTheCode()
{
    QFETCH(int, printId);
    QFETCH(QString, countSql);
    QFETCH(QString, column);
    const int rows = Db::scalar(countSql).toInt();
    QVERIFY(rows > 1);
    // Stand on the last row's code: the list still holds every row.
    const QList<ReportDataset> first = datasetsFor(printId, sampleCode(printId));
    QCOMPARE(first.size(), 1);
    const QString last = first.first().value(first.first().rowCount() - 1, column).toString();
    const QList<ReportDataset> data = datasetsFor(printId, last);
    QCOMPARE(data.first().rowCount(), rows);
    QCOMPARE(data.first().value(data.first().current(), column).toString(), last);
    // Each row printed once, numbered.
    const QString text = PrepareMenuTemplate(printId, 1, data, true, ReportData::common()).allText();
    QVERIFY2(text.contains(QStringLiteral("共 %1 条").arg(rows)), qPrintable(text.right(300)));
    bool handled = false;
    QVERIFY_THROWS_EXCEPTION(DbError, ReportData::listPrint(printId, QStringLiteral("无此编号"), &handled));
    ReportData::listPrint(2, QStringLiteral("x"), &handled);
    QVERIFY(!handled);
}

// Every tab screen of the program with a print command: its menu holds
// templates, and each renders the datasets the screen hands over (after a
// search without criteria on the search screens).
void TestPrintTemplates::screensHandOverWhatTheirTemplatesRead()
{
    Messages::Recorder rec;
    QSet<int> seen;
    for (const QString &kind : ScreenRegistry::tabKinds()) {
        std::unique_ptr<QWidget> screen(ScreenRegistry::createTab(kind, nullptr));
        QVERIFY2(screen, qPrintable(kind));
        for (ScreenFrame *f : screen->findChildren<ScreenFrame *>()) {
            if (!f->printParam())
                continue;
            const int id = f->printParam()->printID();
            seen.insert(id);
            QVERIFY2(!f->printMenu()->actions().isEmpty(), qPrintable(kind));
            f->trigger(QStringLiteral("btnSearch"));
            const QList<ReportDataset> data = f->printParam()->datasets();
            for (QAction *item : f->printMenu()->actions()) {
                // The commands below the templates (workbook, e-mail) are no templates.
                if (item->isSeparator() || IsPrintMenuCommand(item))
                    continue;
                try {
                    const int mni = item->objectName().mid(3).toInt();
                    QVERIFY(PrepareMenuTemplate(id, mni, data, true, ReportData::common()).pageCount() >= 1);
                } catch (const ReportError &e) {
                    QFAIL(qPrintable(kind + QLatin1Char(' ') + item->text() + QLatin1Char(' ') + e.message()));
                }
            }
        }
    }
    // The lists, the searches, the registers and the document editors.
    for (int id : {0, 3, 4, 5, 6, 7, 10, 11, 17, 19, 22, 24})
        QVERIFY2(seen.contains(id), qPrintable(QString::number(id)));
}

// A menu without templates: the button opens no empty popup but says
// where templates are set up; once a template is stored, the menu is back.
void TestPrintTemplates::emptyMenuSaysWhereToAddATemplate()
{
    QWidget host;
    host.setObjectName(QStringLiteral("TfrmProbe"));
    ScreenFrame frame(&host);
    Db::exec(QStringLiteral("delete from DicPrints where PrintID=23"));
    QAction *print = frame.addPrintCommand({"btnPrint", QStringLiteral("打印 &P"), QString(), ScreenFrame::Guard::Enable, "document-print"}, 23,
                                           [] { return QList<ReportDataset>(); });
    host.resize(400, 200);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    auto *button = qobject_cast<QToolButton *>(frame.toolBar()->widgetForAction(print));
    QVERIFY(button);
    QVERIFY(!print->menu());
    {
        Messages::Recorder rec;
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(rec.texts(), QStringList{kEmptyMenu});
        QCOMPARE(rec.records.first().title, QStringLiteral("提示"));
        QVERIFY(!QApplication::activePopupWidget());
    }
    Db::exec(QStringLiteral("insert into DicPrint (PrintID,PrintName,PmShow,HotKey,PrintMemo) values (23,'试验',1,1,'')"));
    Db::exec(QStringLiteral("insert into DicPrints (PrintID,mniID,mniCaption,mniHotKey,mniFr3Name,mniFr3file,mniFr3Memo) values (23,1,'清单','',"
                            "'goods-list.vrp',?,'')"),
             {LoadMenuTemplate(0, 1)});
    frame.rebuildPrintMenu();
    QCOMPARE(print->menu(), frame.printMenu());
    QCOMPARE(frame.printMenu()->actions().size(), 1);
    {
        Messages::Recorder rec;
        QTimer::singleShot(0, [] {
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(rec.records.isEmpty());
    }
    Db::exec(QStringLiteral("delete from DicPrints where PrintID=23"));
    Db::exec(QStringLiteral("delete from DicPrint where PrintID=23"));
}

// A quotation without currency: "合计", not "合计（）"; with one: "合计（美元）".
void TestPrintTemplates::totalWithoutCurrencyHasNoEmptyBrackets()
{
    const QString code = sampleCode(5);
    const QString coin = Db::scalar(QStringLiteral("select QuoCoin from TQuo where QuoACode=?"), {code}).toString();
    QVERIFY(!coin.isEmpty());
    QVERIFY(render(5, 1, code).allText().contains(QStringLiteral("合计（%1）").arg(coin)));
    Db::exec(QStringLiteral("update TQuo set QuoCoin='' where QuoACode=?"), {code});
    const QStringList texts = render(5, 1, code).pageTexts(0);
    Db::exec(QStringLiteral("update TQuo set QuoCoin=? where QuoACode=?"), {coin, code});
    QVERIFY(texts.contains(QStringLiteral("合计")));
    QVERIFY(!texts.join(QString()).contains(QStringLiteral("（）")));
    const QString pact = sampleCode(17);
    Db::exec(QStringLiteral("update TQuo set QuoCoin=null where QuoACode=?"), {pact});
    const QString contract = render(17, 1, pact).allText();
    QVERIFY(contract.contains(QStringLiteral("合同总金额（含税）")));
}

// A company profile never filled in (as a new account set delivers it):
// no placeholder name, no address and telephone captions, no logo mark.
void TestPrintTemplates::emptyCompanyProfilePrintsNoPlaceholderOrLogo()
{
    const QVariantMap saved = Db::firstRow(QStringLiteral("select * from DicComp order by CompID"));
    const QString name = Db::value(saved, QStringLiteral("CoCnName")).toString();
    QVERIFY(!name.isEmpty());
    // With a name and no logo the letterhead keeps the firm's mark.
    Db::exec(QStringLiteral("update DicComp set CnCnLogo=null"));
    auto marks = [](const ReportDocument &doc) {
        int n = 0;
        for (const ReportItem &it : doc.pages.first().items)
            n += (it.kind == ReportItem::Rect && !it.text.isEmpty()) ? 1 : 0;
        return n;
    };
    QCOMPARE(marks(render(5, 1, sampleCode(5))), 1);
    const QString pay = sampleCode(11);
    Db::exec(QStringLiteral("update DicComp set CoCnName='', CoCnAbridge='', CoCnAddress='', CoTel='', CoZip='', CoHomePage='', CoFax='', CoEmail=''"));
    for (const auto &[id, code] : {std::pair{5, sampleCode(5)}, std::pair{17, sampleCode(17)}, std::pair{11, pay}, std::pair{16, sampleCode(16)}}) {
        const ReportDocument doc = render(id, 1, code);
        QCOMPARE(marks(doc), 0);
        const QString text = doc.allText();
        QVERIFY2(!text.contains(QStringLiteral("本公司")) && !text.contains(QStringLiteral("本公")), qPrintable(QString::number(id)));
        QVERIFY2(!text.contains(QStringLiteral("地址：")) && !text.contains(QStringLiteral("电话：　")), qPrintable(text.left(300)));
    }
    Db::exec(QStringLiteral("update DicComp set CoCnName=?, CoCnAbridge=?, CoCnAddress=?, CoTel=?, CoZip=?, CoHomePage=?, CoFax=?, CoEmail=?"),
             {name, Db::value(saved, QStringLiteral("CoCnAbridge")), Db::value(saved, QStringLiteral("CoCnAddress")),
              Db::value(saved, QStringLiteral("CoTel")), Db::value(saved, QStringLiteral("CoZip")), Db::value(saved, QStringLiteral("CoHomePage")),
              Db::value(saved, QStringLiteral("CoFax")), Db::value(saved, QStringLiteral("CoEmail"))});
    Db::exec(QStringLiteral("update DicComp set CnCnLogo=?"), {Db::value(saved, QStringLiteral("CnCnLogo"))});

    // A new account set: the seeded profile holds no placeholder name.
    const DbTarget fresh = TestDb::createExtraDatabase(QStringLiteral("freshcomp"));
    {
        QSqlDatabase db = Db::open(fresh, QStringLiteral("fresh_comp"));
        Migrator::migrate(db);
        QCOMPARE(Db::scalar(db, QStringLiteral("select coalesce(CoCnName,'') from DicComp")).toString(), QString());
        QCOMPARE(ReportData::company(db).rowCount(), 1);
    }
    Db::close(QStringLiteral("fresh_comp"));
}

// The costing sheet: each charge row carries its number once (the
// captions bring it), also a caption written without one.
void TestPrintTemplates::costingSheetNumbersEachRowOnce()
{
    const QString code = sampleCode(5);
    const int costing = Db::scalar(QStringLiteral("select mniID from DicPrints where PrintID=5 and mniFr3Name='costing-sheet.vrp'")).toInt();
    QVERIFY(costing > 0);
    // Charge sheets of the quotation's line items (the sample firm has none).
    Db::exec(QStringLiteral("delete from TPlusCharge where QuosACode=?"), {code});
    Db::exec(QStringLiteral("insert into TPlusCharge (ItemID,QuosACode,QuosCost,PP2,PP2Money,PP11Money) select QuosItemID,QuosACode,QuosMoney,"
                            "0.05,QuosMoney*0.05,QuosMoney*1.2 from TQuos where QuosACode=? and ItemID=0"),
             {code});
    const QList<ReportDataset> data = ReportData::document(code);
    const int items = data.at(3).rowCount();
    QVERIFY(items > 0);
    const QString fjxm2 = data.at(3).value(0, QStringLiteral("FjXM02")).toString();
    QVERIFY(fjxm2.startsWith(QStringLiteral("(2).")));
    ReportDocument doc = PrepareMenuTemplate(5, costing, data, true, ReportData::common());
    QStringList all;
    for (int p = 0; p < doc.pageCount(); ++p)
        all += doc.pageTexts(p);
    QCOMPARE(all.count(fjxm2), items);
    for (int n = 1; n <= 11; ++n)
        QVERIFY2(!all.contains(QStringLiteral("(%1)").arg(n)), qPrintable(QString::number(n)));
    QVERIFY(!all.contains(QStringLiteral("序号")));
    // A caption without its number gets it.
    QList<ReportDataset> renamed = data;
    const ReportDataset &sheet = data.at(3);
    const int col = sheet.column(QStringLiteral("FjXM02"));
    QVERIFY(col >= 0);
    ReportDataset plain(sheet.name(), sheet.columns());
    for (int r = 0; r < sheet.rowCount(); ++r) {
        QVariantList values = sheet.row(r);
        values[col] = QStringLiteral("辅助材料费");
        plain.appendRow(values);
    }
    renamed[3] = plain;
    doc = PrepareMenuTemplate(5, costing, renamed, true, ReportData::common());
    QVERIFY(doc.pageTexts(0).contains(QStringLiteral("(2).辅助材料费")));
}

// The requisition prints the captions of its screen and its own date.
void TestPrintTemplates::requisitionSpeaksAsItsScreen()
{
    const QString code = sampleCode(16);
    Db::exec(QStringLiteral("update TStockList set SlPurchaseDate=?, SlPeriod=?, SlResult=?, SlRemark=? where SlCode=?"),
             {QDate(2024, 5, 2), QStringLiteral("二〇二四年五月"), QStringLiteral("同意采购"), QStringLiteral("尽快"), code});
    const QString made = QDate::fromString(Db::scalar(QStringLiteral("select SlDate from TStockList where SlCode=?"), {code}).toString().left(10),
                                           Qt::ISODate).toString(QStringLiteral("yyyy年M月d日"));
    const QStringList texts = render(16, 1, code).pageTexts(0);
    QVERIFY2(texts.contains(QStringLiteral("申购日期：2024年5月2日")), qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY(!texts.contains(QStringLiteral("申购日期：") + made));
    for (const QString &caption : {QStringLiteral("申购编码：") + code, QStringLiteral("会计期间"), QStringLiteral("申购结果"),
                                   QStringLiteral("备　　注"), QStringLiteral("二〇二四年五月"), QStringLiteral("同意采购")})
        QVERIFY2(texts.contains(caption), qPrintable(caption));
    for (const QString &old : {QStringLiteral("采购日期"), QStringLiteral("采购周期"), QStringLiteral("处理结果"), QStringLiteral("说　　明")})
        QVERIFY2(!texts.contains(old), qPrintable(old));
}

// An account set of the version before: its delivered templates are
// replaced, a template the firm changed stays, the menus without
// templates get theirs once, and a named company keeps its name.
void TestPrintTemplates::upgradeReplacesOnlyTemplatesAsDelivered()
{
    const DbTarget target = TestDb::createExtraDatabase(QStringLiteral("oldtemplates"));
    const QByteArray quotation = LoadMenuTemplate(5, 1);
    {
        QSqlDatabase db = Db::open(target, QStringLiteral("old_templates"));
        Migrator::migrate(db, 13);
        const QByteArray shipped = Db::scalar(db, QStringLiteral("select mniFr3file from DicPrints where PrintID=5 and mniFr3Name='quotation.vrp'")).toByteArray();
        QVERIFY(shipped != quotation);
        QVERIFY(shipped.contains("合计（[报价列表.QuoCoin]）"));
        Db::exec(db, QStringLiteral("update DicPrints set mniFr3file=? where PrintID=17 and mniFr3Name='contract.vrp'"), {QByteArray("{\"own\":1}")});
        Db::exec(db, QStringLiteral("update DicComp set CoCnName='本公司', CoTel='021-1'"));
        Db::exec(db, QStringLiteral("insert into DicPrints (PrintID,mniID,mniCaption,mniHotKey,mniFr3Name,mniFr3file,mniFr3Memo) values "
                                    "(0,1,'自己的','','goods-list.vrp',?,'')"), {QByteArray("{\"own\":2}")});
        Migrator::migrate(db);
        QCOMPARE(Db::scalar(db, QStringLiteral("select mniFr3file from DicPrints where PrintID=5 and mniFr3Name='quotation.vrp'")).toByteArray(), quotation);
        QCOMPARE(Db::scalar(db, QStringLiteral("select mniFr3file from DicPrints where PrintID=17 and mniFr3Name='contract.vrp'")).toByteArray(),
                 QByteArray("{\"own\":1}"));
        // The firm's own goods list stays first; the record card follows it.
        QCOMPARE(Db::scalar(db, QStringLiteral("select count(*) from DicPrints where PrintID=0")).toInt(), 2);
        QCOMPARE(Db::scalar(db, QStringLiteral("select mniFr3file from DicPrints where PrintID=0 and mniID=1")).toByteArray(), QByteArray("{\"own\":2}"));
        QCOMPARE(Db::scalar(db, QStringLiteral("select mniFr3Name from DicPrints where PrintID=0 and mniID=2")).toString(), QStringLiteral("goods-card.vrp"));
        QCOMPARE(Db::scalar(db, QStringLiteral("select count(*) from DicPrints where PrintID=24")).toInt(), 1);
        // Run again (as a copy restored from before): nothing doubles.
        Db::exec(db, QStringLiteral("delete from SysSchemaVersion where Version=14"));
        Migrator::migrate(db);
        QCOMPARE(Db::scalar(db, QStringLiteral("select count(*) from DicPrints where PrintID in (0, 3, 4)")).toInt(), 6);
        QCOMPARE(Db::scalar(db, QStringLiteral("select CoCnName from DicComp")).toString(), QStringLiteral("本公司"));
    }
    Db::close(QStringLiteral("old_templates"));
}

QTEST_MAIN(TestPrintTemplates)
#include "tst_printtemplates.moc"
