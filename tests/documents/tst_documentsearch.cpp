// 报价查询 and 合同查询 on both engines: the criteria (dates with both ends
// included, texts matched literally), one row per line, the rights' reach,
// packets continued after the last row read, and opening a found document
// in its editor, also a contract older than the twenty the editor lists.

#include "DocumentFixtures.h"
#include "core/DemoData.h"
#include "core/DocumentSearch.h"
#include "core/RecordSet.h"
#include "core/Session.h"
#include "documents/ChooseClientOrSupplierFrm.h"
#include "documents/DocumentScreens.h"
#include "documents/PactFrm.h"
#include "documents/QuoteFrm.h"
#include "documents/SeachPactFrm.h"
#include "documents/SeachQuoteFrm.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "ui/NullableDateEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QToolButton>
#include <QtTest>

namespace {
// A fixed business date. The boundary quotations and the screens' default date range are both
// computed from it, so the expected results do not depend on the clock.
const QDate kToday(2024, 6, 18);

// Returns the first n goods codes in code order. It reads every row but keeps only the first n, so
// with fewer goods in the table the list is simply shorter.
QStringList goodsCodes(int n)
{
    QStringList out;
    for (const QVariantMap &r : Db::rows(QStringLiteral("select GoodsCode from TGoods order by GoodsCode")))
        if (out.size() < n)
            out << RowValue(r, QStringLiteral("GoodsCode")).toString();
    return out;
}

// The distinct titles of the result rows.
QStringList titles(RecordSet *rs)
{
    // Results arrive in packets, so without fetching everything rowCount would cover only the rows
    // read so far.
    rs->fetchAll();
    QStringList out;
    for (int r = 0; r < rs->rowCount(); ++r) {
        const QString t = rs->value(r, QStringLiteral("QuoTitle")).toString();
        // A document with several lines gives one row per line, all with the same title, so
        // duplicates are dropped here.
        if (!out.contains(t))
            out << t;
    }
    // Sorted so the comparison ignores row order. The data rows therefore list titles in sorted
    // order, e.g. "边界-30" before "边界-31".
    out.sort();
    return out;
}
} // namespace

// All cases share one database prepared in initTestCase. Data-driven cases store their documents
// once, behind static flags, and later cases still see documents stored by earlier ones.
class TestDocumentSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void registeredWithDefaults();
    void dates_data();
    void dates();
    void oneRowPerLine();
    void textsMatchLiterally_data();
    void textsMatchLiterally();
    void rightsReach_data();
    void rightsReach();
    void packetsContinueAfterTheLastRow();
    void everyWayOfReadingFindsTheSameLines_data();
    void everyWayOfReadingFindsTheSameLines();
    void contractsBeyondTheEditorsTwenty();
    void showNeedsItsRight();

private:
    QString m_boundary;
};

void TestDocumentSearch::initTestCase()
{
    VANTOR_DB_INIT();
    // The four quotations are titled 边界-31, 边界-30, 边界0 and 边界1. Against the default range
    // kToday-30 to kToday, only 边界-30 and 边界0 fall inside, which tests that both ends are
    // included.
    startWithSampleFirm(kToday);
    // Quotations on both sides of the default thirty days.
    for (int days : {-31, -30, 0, 1})
        storeDocument(DocumentKind::quotation(), kToday.addDays(days), QStringLiteral("Admin"), QStringLiteral("边界%1").arg(days));
}

void TestDocumentSearch::cleanupTestCase()
{
    // The client/supplier chooser instance is deleted before the test database is torn down.
    delete TfrmChooseClientOrSupplier::instance();
    TestDb::tearDown();
}

void TestDocumentSearch::init()
{
    // rightsReach and showNeedsItsRight log in as other operators, so each case starts again as
    // Admin with role R001.
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
    // Set after the login so the screens' default dates are computed from kToday.
    Session::current().businessDate = kToday;
}

void TestDocumentSearch::registeredWithDefaults()
{
    // Both search screens must be registered, each under its own tab name.
    for (const char *kind : {"TfrmSeachQuote", "TfrmSeachPact"}) {
        const ScreenRegistry::TabInfo info = ScreenRegistry::tabInfo(QLatin1String(kind));
        QVERIFY(ScreenRegistry::hasTab(QLatin1String(kind)));
        QCOMPARE(info.tabName, QLatin1String(kind) == QLatin1String("TfrmSeachQuote") ? QStringLiteral("TsSeachQuote") : QStringLiteral("TsSeachPact"));
    }
    TfrmSeachPact w;
    QCOMPARE(w.objectName(), QStringLiteral("TfrmSeachPact"));
    // The default range starts thirty days before the business date and ends on it.
    QCOMPARE(child<NullableDateEdit>(&w, "edtQuoBDate")->nullableDate(), kToday.addDays(-30));
    QCOMPARE(child<NullableDateEdit>(&w, "edtQuoEDate")->nullableDate(), kToday);
    QCOMPARE(child<QLabel>(&w, "lblRecordCount")->text(), QStringLiteral("记录总数："));
    QCOMPARE(w.grid()->emptyText(), QStringLiteral("请输入条件后按“查询”。"));
    QCOMPARE(w.frame()->printParam()->printID(), 19);
    // Named as the contract editor names them, with each line's counterpart and goods.
    const QList<GridColumn> cols = w.grid()->columns();
    QCOMPARE(cols.at(w.grid()->columnOfField(QStringLiteral("QuoTitle"))).caption, QStringLiteral("合同主题"));
    QCOMPARE(cols.at(w.grid()->columnOfField(QStringLiteral("Quoter"))).caption, QStringLiteral("经办人"));
    // The counterpart's name must sit directly right of the title column.
    QCOMPARE(w.grid()->columnOfField(QStringLiteral("ClientName")), w.grid()->columnOfField(QStringLiteral("QuoTitle")) + 1);
    QVERIFY(w.grid()->columnOfField(QStringLiteral("QuosMoney")) > 0);
    QStringList labels;
    for (QLabel *l : w.findChildren<QLabel *>())
        labels << l->text();
    for (const char *caption : {"合同主题：", "合同类别：", "经办人：", "日期始于：", "日期止于："})
        QVERIFY2(labels.contains(QString::fromUtf8(caption)), caption);
    TfrmSeachQuote q;
    QCOMPARE(q.frame()->printParam()->printID(), 7);
}

void TestDocumentSearch::dates_data()
{
    QTest::addColumn<bool>("clearFrom");
    QTest::addColumn<bool>("clearTo");
    QTest::addColumn<QStringList>("found");
    // Clearing a date end removes that bound. For example, with only the start cleared, everything
    // up to kToday is found: -31, -30 and 0, but not +1.
    QTest::newRow("default thirty days, both ends") << false << false << QStringList{"边界-30", "边界0"};
    QTest::newRow("both empty: every date") << true << true << QStringList{"边界-30", "边界-31", "边界0", "边界1"};
    QTest::newRow("only the end") << true << false << QStringList{"边界-30", "边界-31", "边界0"};
    QTest::newRow("only the start") << false << true << QStringList{"边界-30", "边界0", "边界1"};
}

void TestDocumentSearch::dates()
{
    QFETCH(bool, clearFrom);
    QFETCH(bool, clearTo);
    QFETCH(QStringList, found);
    TfrmSeachQuote w;
    // The title text "边界" limits the results to the four boundary quotations, keeping the sample
    // firm's own documents out.
    child<QLineEdit>(&w, "edtQuoTitle")->setText(QStringLiteral("边界"));
    if (clearFrom)
        child<QToolButton>(&w, "btnClearBDate")->click();
    if (clearTo)
        child<QToolButton>(&w, "btnClearEDate")->click();
    // Any message shown during the search is recorded; an empty record means the search ran
    // without a warning.
    Messages::Recorder rec;
    QVERIFY(trigger(&w, "btnSearch"));
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    QCOMPARE(titles(w.results()), found);
    // Documents without lines give one row each.
    QCOMPARE(w.results()->rowCount(), found.size());
    // After a search the count label switches from its empty caption to the number of rows found.
    QCOMPARE(child<QLabel>(&w, "lblRecordCount")->text(), QStringLiteral("符合条件的记录数为：%1").arg(found.size()));
}

void TestDocumentSearch::oneRowPerLine()
{
    const QStringList goods = goodsCodes(5);
    // A quotation with three lines. Its first line then gets two components, so the search must
    // give five rows: three lines plus two components.
    const QString code = storeDocument(DocumentKind::quotation(), kToday, QStringLiteral("Admin"), QStringLiteral("五行"), goods.mid(0, 3));
    QList<QVariant> items;
    for (const QVariantMap &r : Db::rows(QStringLiteral("select QuosItemID from TQuos where QuosACode=? order by QuosShowID"), {code}))
        items << RowValue(r, QStringLiteral("QuosItemID"));
    QCOMPARE(items.size(), 3);
    Documents::saveComponents(code, items.first(), {Documents::newLine({{QStringLiteral("BillGoodsCode"), goods.at(3)}}),
                                                    Documents::newLine({{QStringLiteral("BillGoodsCode"), goods.at(4)}})},
                              {}, QString());
    TfrmSeachQuote w;
    child<QLineEdit>(&w, "edtQuoACode")->setText(code);
    // Return in the document-code field starts a search just as the search button does.
    QTest::keyClick(child<QLineEdit>(&w, "edtQuoACode"), Qt::Key_Return);
    w.results()->fetchAll();
    QCOMPARE(w.results()->rowCount(), 5);
    // In the order of the line identities, each with its goods.
    int last = 0;
    for (int r = 0; r < 5; ++r) {
        const int id = w.results()->value(r, QStringLiteral("QuosItemID")).toInt();
        // Identities must rise strictly from row to row.
        QVERIFY(id > last);
        last = id;
        QVERIFY(!w.results()->value(r, QStringLiteral("GoodsName")).toString().isEmpty());
    }
    // A goods criterion keeps the lines of those goods only.
    child<QLineEdit>(&w, "edtGoodsCode")->setText(goods.at(4));
    QVERIFY(trigger(&w, "btnSearch"));
    QCOMPARE(w.results()->rowCount(), 1);
    // The only row with goods.at(4) is a component, and its ItemID holds the QuosItemID of the
    // line it belongs to.
    QCOMPARE(w.results()->value(0, QStringLiteral("ItemID")), items.first());
}

void TestDocumentSearch::textsMatchLiterally_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    // A typed "%" or "_" must not act as a wildcard. "100%" must not find "合格率1000", and "A_B"
    // must not find "型号AxB". A quote mark must not break the statement.
    QTest::newRow("percent") << "100%" << QStringList{"合格率100%"};
    QTest::newRow("underscore") << "A_B" << QStringList{"型号A_B"};
    QTest::newRow("quote") << "O'Neil" << QStringList{"O'Neil项目"};
    QTest::newRow("letter case ignored") << "a_b" << QStringList{"型号A_B"};
}

void TestDocumentSearch::textsMatchLiterally()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    // The function runs once per data row; the static flag stores the five contracts only on the
    // first row.
    static bool stored = false;
    if (!stored) {
        for (const char *t : {"合格率100%", "合格率1000", "型号A_B", "型号AxB", "O'Neil项目"})
            storeDocument(DocumentKind::contract(), kToday, QStringLiteral("Admin"), QString::fromUtf8(t));
        stored = true;
    }
    TfrmSeachPact w;
    child<QLineEdit>(&w, "edtQuoTitle")->setText(typed);
    QVERIFY(trigger(&w, "btnSearch"));
    QCOMPARE(titles(w.results()), found);
}

void TestDocumentSearch::rightsReach_data()
{
    QTest::addColumn<QStringList>("rights");
    QTest::addColumn<QStringList>("found");
    // Each row grants role R010 a different set of rights. With none, 李四 sees only his own
    // contract. The first listed right adds his department's, 王晓云's. The second adds 赵六's from
    // another department and 离职's, whose maker is no operator.
    QTest::newRow("own") << QStringList{} << QStringList{"范围-李四"};
    QTest::newRow("department") << QStringList{"Y02Y02A4B04"} << QStringList{"范围-李四", "范围-王晓云"};
    QTest::newRow("all") << QStringList{"Y02Y02A4B05"} << QStringList{"范围-李四", "范围-王晓云", "范围-离职", "范围-赵六"};
}

void TestDocumentSearch::rightsReach()
{
    QFETCH(QStringList, rights);
    QFETCH(QStringList, found);
    static bool stored = false;
    if (!stored) {
        // 王晓云 (the demo firm's) and 李四 in 销售部, 赵六 in 技术部; 离职 is no operator any more.
        for (const QStringList &op : {QStringList{"0101", "李四", "销售部"}, QStringList{"0102", "赵六", "技术部"}})
            Db::exec(QStringLiteral("insert into DicOperator (OperatorCode, OperatorName, OperatorType, OperatorEnabled, OperatorRole, OperatorDept)"
                                    " values (?, ?, '操作员', true, 'R010', ?)"),
                     {op.at(0), op.at(1), op.at(2)});
        for (const char *maker : {"李四", "王晓云", "赵六", "离职"})
            storeDocument(DocumentKind::contract(), kToday, QString::fromUtf8(maker), QStringLiteral("范围-") + QString::fromUtf8(maker));
        stored = true;
    }
    grantRights(QStringLiteral("R010"), rights);
    // Rights are granted to R010 before 李四 logs in with that role, so the session starts with
    // them.
    TestDb::loginAs(QStringLiteral("0101"), QStringLiteral("李四"), QStringLiteral("R010"), QStringLiteral("销售部"));
    // The login is repeated here, so the business date must be set again.
    Session::current().businessDate = kToday;
    TfrmSeachPact w;
    child<QLineEdit>(&w, "edtQuoTitle")->setText(QStringLiteral("范围-"));
    QVERIFY(trigger(&w, "btnSearch"));
    QCOMPARE(titles(w.results()), found);
}

void TestDocumentSearch::packetsContinueAfterTheLastRow()
{
    // Lines of several documents and documents without lines, read two rows a packet.
    const QStringList goods = goodsCodes(3);
    for (int i = 0; i < 3; ++i)
        storeDocument(DocumentKind::contract(), kToday, QStringLiteral("Admin"), QStringLiteral("分包%1").arg(i), goods.mid(0, i + 1));
    for (int i = 0; i < 3; ++i)
        storeDocument(DocumentKind::contract(), kToday, QStringLiteral("Admin"), QStringLiteral("分包空%1").arg(i));
    DocumentSearchCriteria c;
    c.texts = {{QStringLiteral("QuoTitle"), QStringLiteral("分包")}};
    RecordSet rs;
    // A packet size of 2 reads only two rows at first; fetchAll reads the rest, 6 lines plus 3
    // documents without lines.
    DocumentSearch::open(&rs, DocumentKind::contract(), c, 2);
    QCOMPARE(rs.rowCount(), 2);
    rs.fetchAll();
    QCOMPARE(rs.rowCount(), 6 + 3);
    QCOMPARE(DocumentSearch::count(DocumentKind::contract(), c), 9);
    // Counting stops past what is asked for.
    QCOMPARE(DocumentSearch::count(DocumentKind::contract(), c, 4), 5);
    QCOMPARE(DocumentSearch::count(DocumentKind::contract(), c, 8), 9);
    QCOMPARE(DocumentSearch::count(DocumentKind::contract(), c, 9), 9);
    int lastLine = 0;
    QSet<QString> lineless;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QVariant id = rs.value(r, QStringLiteral("QuosItemID"));
        // The six line rows come first in rising line identity. The three documents without lines
        // follow with a null QuosItemID.
        if (r < 6) {
            QVERIFY(id.toInt() > lastLine);
            lastLine = id.toInt();
        } else {
            QVERIFY(id.isNull());
            lineless << rs.value(r, QStringLiteral("QuoACode")).toString();
        }
    }
    QCOMPARE(lineless.size(), 3);
    // A goods criterion: lines only.
    c.texts << qMakePair(QStringLiteral("GoodsCode"), goods.at(0));
    DocumentSearch::open(&rs, DocumentKind::contract(), c, 2);
    rs.fetchAll();
    // Each 分包 contract has a line with goods.at(0), so three rows are found, and the documents
    // without lines drop out.
    QCOMPARE(rs.rowCount(), 3);
    QCOMPARE(DocumentSearch::count(DocumentKind::contract(), c), 3);
}

void TestDocumentSearch::everyWayOfReadingFindsTheSameLines_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("manyGoods");
    // Header criteria read the documents first; a goods criterion reads the
    // lines in order, or the matching goods first when few goods match.
    QTest::newRow("header") << "QuoTitle" << "分包" << false;
    QTest::newRow("goods, lines in order") << "GoodsName" << "断路器" << false;
    QTest::newRow("goods, few of many") << "GoodsName" << "断路器" << true;
}

void TestDocumentSearch::everyWayOfReadingFindsTheSameLines()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(bool, manyGoods);
    // The last row inserts 500 filler goods once, so the matching goods are few among many.
    if (manyGoods && Db::scalar(QStringLiteral("select count(*) from TGoods")).toInt() < 500)
        for (int i = 0; i < 500; ++i)
            Db::exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName) values (?, ?)"), {QStringLiteral("FILL-%1").arg(i), QStringLiteral("填充")});
    // Once the fillers exist the first two rows would read the goods differently, so the rows must
    // run in the order listed.
    if (!manyGoods && Db::scalar(QStringLiteral("select count(*) from TGoods")).toInt() >= 500)
        QSKIP("run in order");
    DocumentSearchCriteria c;
    c.texts = {{column, text}};
    RecordSet rs;
    DocumentSearch::open(&rs, DocumentKind::contract(), c, 2);
    rs.fetchAll();
    // As a plain statement finds them, one row per line, in line order.
    const QString like = TestDb::engine() == QLatin1String("postgres") ? QStringLiteral("ilike") : QStringLiteral("like");
    QStringList expected;
    // The inner join gives only line rows. The loop below therefore skips rows with a null
    // QuosItemID, while the count is compared with every row, documents without lines included.
    for (const QVariantMap &r : Db::rows(QStringLiteral("select TQuos.QuosItemID from TQuos join TQuo on TQuo.QuoACode=TQuos.QuosACode"
                                                        " left join TGoods on TGoods.GoodsCode=TQuos.BillGoodsCode"
                                                        " where TQuo.QuoFlag=? and %1 %2 ? order by TQuos.QuosItemID")
                                             .arg(column == QLatin1String("QuoTitle") ? QStringLiteral("TQuo.QuoTitle") : QStringLiteral("TGoods.GoodsName"), like),
                                         {QStringLiteral("合同"), QStringLiteral("%") + text + QStringLiteral("%")}))
        expected << RowValue(r, QStringLiteral("QuosItemID")).toString();
    QStringList got;
    for (int r = 0; r < rs.rowCount(); ++r)
        if (!rs.value(r, QStringLiteral("QuosItemID")).isNull())
            got << rs.value(r, QStringLiteral("QuosItemID")).toString();
    QVERIFY(!expected.isEmpty());
    QCOMPARE(got, expected);
    QCOMPARE(DocumentSearch::count(DocumentKind::contract(), c), rs.rowCount());
}

void TestDocumentSearch::contractsBeyondTheEditorsTwenty()
{
    // Twenty-five contracts of distinct dates, all older than the demo firm's two.
    QStringList codes;
    // Dates run every third day from 2023-01-01, the last being 2023-03-14, all outside the
    // default thirty days.
    for (int i = 0; i < 25; ++i)
        codes << storeDocument(DocumentKind::contract(), QDate(2023, 1, 1).addDays(i * 3), QStringLiteral("Admin"), QStringLiteral("旧合同%1").arg(i));
    TabStandIn tabs;
    auto *editor = qobject_cast<TfrmPact *>(ScreenRegistry::openTab(QStringLiteral("TfrmPact")));
    QVERIFY(editor);
    // The editor lists only twenty contracts, so at least five of the twenty-five cannot be among
    // them.
    QCOMPARE(editor->codes().size(), 20);
    QStringList beyond;
    for (const QString &c : codes)
        if (!editor->codes().contains(c))
            beyond << c;
    QVERIFY(beyond.size() >= 5);

    TfrmSeachPact w;
    child<QLineEdit>(&w, "edtQuoTitle")->setText(QStringLiteral("旧合同"));
    // Both date ends are cleared, because the 2023 dates lie far outside the default range.
    child<QToolButton>(&w, "btnClearBDate")->click();
    child<QToolButton>(&w, "btnClearEDate")->click();
    QVERIFY(trigger(&w, "btnSearch"));
    w.results()->fetchAll();
    QCOMPARE(w.results()->rowCount(), 25);
    QSet<QString> found;
    int row = -1;
    for (int r = 0; r < w.results()->rowCount(); ++r) {
        found << w.results()->value(r, QStringLiteral("QuoACode")).toString();
        if (w.results()->value(r, QStringLiteral("QuoACode")).toString() == beyond.first())
            row = r;
    }
    for (const QString &c : beyond)
        QVERIFY(found.contains(c));
    // Opened by a double-click in the contract editor's tab, alone.
    w.grid()->view()->setCurrentIndex(w.grid()->view()->model()->index(row, 1));
    QCOMPARE(w.grid()->currentSourceRow(), row);
    Messages::Recorder rec;
    // Emitted as the view does on a double-click; the editor tab is then opened with only that
    // contract in its list.
    emit w.grid()->view()->doubleClicked(w.grid()->view()->currentIndex());
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    QCOMPARE(tabs.opened.last(), QStringLiteral("TfrmPact"));
    QCOMPARE(editor->codes(), QStringList{beyond.first()});
    QCOMPARE(editor->currentCode(), beyond.first());
    // The twenty-five contracts are removed, so the other cases see the contract table as it was.
    for (const QString &c : codes)
        Documents::remove(DocumentKind::contract(), c);
}

void TestDocumentSearch::showNeedsItsRight()
{
    // Role R011 gets this one right only. Searching works, but showing, printing and exporting are
    // refused.
    grantRights(QStringLiteral("R011"), {QStringLiteral("Y02Y01A4B05")});
    TestDb::loginAs(QStringLiteral("0103"), QStringLiteral("孙七"), QStringLiteral("R011"));
    Session::current().businessDate = kToday;
    TabStandIn tabs;
    TfrmSeachQuote w;
    child<QLineEdit>(&w, "edtQuoTitle")->setText(QStringLiteral("边界"));
    QVERIFY(trigger(&w, "btnSearch"));
    QVERIFY(w.results()->rowCount() > 0);
    // The print and export buttons follow their rights too.
    QVERIFY(!act(&w, "btnPrint")->isEnabled());
    Messages::Recorder rec;
    QVERIFY(trigger(&w, "btnShow"));
    QCOMPARE(rec.last(), QStringLiteral("您没有该操作权限，请联系管理员！"));
    // A refused show must not open any tab.
    QVERIFY(tabs.opened.isEmpty());
    QVERIFY(trigger(&w, "btnExport"));
    QCOMPARE(rec.last(), QStringLiteral("您没有该操作权限，请联系管理员！"));
}

int main(int argc, char **argv)
{
    // The search screens are widgets, so a QApplication must exist before the test object is
    // created.
    QApplication app(argc, argv);
    TestDocumentSearch t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_documentsearch.moc"
