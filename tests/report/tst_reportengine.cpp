// Layout, expressions, totals, formats, functions and the template format.

#include "report/ReportEngine.h"
#include "report/ReportFunctions.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds a text object whose position and size are in millimetres within its band; fields not
// passed here keep their default values.
ReportObject textObj(double l, double t, double w, double h, const QString &text)
{
    ReportObject o;
    o.type = ReportObject::Text;
    o.left = l;
    o.top = t;
    o.width = w;
    o.height = h;
    o.text = text;
    return o;
}

// An empty dataset name is for bands that are not bound to rows, such as page headers, titles and
// summaries.
ReportBand bandOf(ReportBand::Type type, double h, const QList<ReportObject> &objects, const QString &ds = QString())
{
    ReportBand b;
    b.type = type;
    b.height = h;
    b.objects = objects;
    b.dataset = ds;
    return b;
}

// Puts the bands on a page with 10 mm margins on every side. The page size keeps its default, and
// the tests below count on 210 by 297 mm. The name is checked again in
// damagedTemplateKeepsLoadedOne.
ReportTemplate page(const QList<ReportBand> &bands)
{
    ReportTemplate t;
    t.name = QStringLiteral("测试");
    t.marginLeft = t.marginTop = t.marginRight = t.marginBottom = 10;
    t.bands = bands;
    return t;
}

// Each row is appended in the given order, and its values match the columns by position.
ReportDataset table(const QString &name, const QStringList &cols, const QList<QVariantList> &rows)
{
    ReportDataset ds(name, cols);
    for (const QVariantList &r : rows)
        ds.appendRow(r);
    return ds;
}

// fromJson takes bytes, so JSON literals that hold Chinese text are passed as UTF-8.
QByteArray json(const QString &s) { return s.toUtf8(); }

} // namespace

// QtTest runs each private slot as one test, and a slot ending in _data supplies the rows for the
// test of the same name.
class TestReportEngine : public QObject {
    Q_OBJECT
private slots:
    void masterDetailOverThreePages();
    void labelsInColumns();
    void keepTogetherMovesRowWithDetails_data();
    void keepTogetherMovesRowWithDetails();
    void groupFootersSum();
    void wrappedTextStretchesBand();
    void capitalFunctions_data();
    void capitalFunctions();
    void userFunctionUnknownNameLeavesValueUnset();
    void damagedTemplate_data();
    void damagedTemplate();
    void damagedTemplateKeepsLoadedOne();
    void prepareErrors_data();
    void prepareErrors();
    void formats_data();
    void formats();
    void barcodes();
    void deliveredTemplatesRoundTrip();
    void pdfHoldsChineseText();
    void imagesOnePerPage();
    void runawayScriptsAreStopped_data();
    void runawayScriptsAreStopped();
    void picturesComeFromTheImagesFolder_data();
    void picturesComeFromTheImagesFolder();
};

// Thirty masters with two details each, plus a repeating page header, column header and page
// footer, must fill exactly three pages.
void TestReportEngine::masterDetailOverThreePages()
{
    // The detail text prints its own key and its sequence number K, so the body order shows which
    // master each detail was placed under.
    ReportBand detail = bandOf(ReportBand::DetailData, 6, {textObj(10, 0, 60, 6, QStringLiteral("D-[明细.MasterNo]-[明细.K]"))},
                               QStringLiteral("明细"));
    // A detail row belongs to a master row when the master's No equals the detail's MasterNo.
    detail.master = QStringLiteral("主表");
    detail.masterKey = QStringLiteral("No");
    detail.detailKey = QStringLiteral("MasterNo");
    Report r;
    r.setTemplate(page({
        bandOf(ReportBand::PageHeader, 10, {textObj(0, 0, 100, 8, QStringLiteral("页眉 [Page]/[TotalPages]"))}),
        bandOf(ReportBand::ColumnHeader, 8, {textObj(0, 0, 60, 8, QStringLiteral("名称"))}, QStringLiteral("主表")),
        bandOf(ReportBand::MasterData, 8, {textObj(0, 0, 60, 8, QStringLiteral("M-[主表.No]"))}, QStringLiteral("主表")),
        detail,
        bandOf(ReportBand::PageFooter, 10, {textObj(0, 2, 100, 8, QStringLiteral("第 [Page] 页 共 [TotalPages] 页"))}),
    }));
    // The inner loop counts down from 30, so each master's details sit far from the master in the
    // table. Placement must come from the key match, not from row position.
    QList<QVariantList> masters, details;
    for (int i = 1; i <= 30; ++i)
        masters << QVariantList{i};
    // Detail rows out of order: they must still follow their own master.
    for (int k = 1; k <= 2; ++k)
        for (int i = 30; i >= 1; --i)
            details << QVariantList{i, k};
    r.addDataset(table(QStringLiteral("主表"), {QStringLiteral("No")}, masters));
    r.addDataset(table(QStringLiteral("明细"), {QStringLiteral("MasterNo"), QStringLiteral("K")}, details));
    const ReportDocument doc = r.prepare();
    QCOMPARE(doc.pageCount(), 3);

    QStringList body;
    for (int p = 0; p < 3; ++p) {
        const QStringList texts = doc.pageTexts(p);
        // Page and TotalPages are filled in per page: the second page (p = 1) prints 2/3.
        // TotalPages is only known once the whole layout is done.
        QCOMPARE(texts.first(), QStringLiteral("页眉 %1/3").arg(p + 1));
        QCOMPARE(texts.at(1), QStringLiteral("名称"));   // the column header repeats
        // The column header is printed once per page, not once per master row.
        QCOMPARE(texts.count(QStringLiteral("名称")), 1);
        QCOMPARE(texts.last(), QStringLiteral("第 %1 页 共 3 页").arg(p + 1));
        // Drops the page header and column header at the front and the footer at the end, which
        // leaves size - 3 body texts from index 2.
        body += texts.mid(2, texts.size() - 3);
        // Every item except the footer must end above 297 - 10 (bottom margin) - 10 (footer
        // height) = 277 mm in page coordinates. The 1e-6 allows for floating-point error.
        for (const ReportItem &it : doc.pages.at(p).items)
            if (!it.text.startsWith(QStringLiteral("第")))
                QVERIFY2(it.rect.bottom() <= 297 - 10 - 10 + 1e-6, qPrintable(it.text));
    }
    // Each master must be directly followed by its details, in K order: M-1, D-1-1, D-1-2, M-2,
    // and so on.
    QStringList expected;
    for (int i = 1; i <= 30; ++i)
        expected << QStringLiteral("M-%1").arg(i) << QStringLiteral("D-%1-1").arg(i) << QStringLiteral("D-%1-2").arg(i);
    QCOMPARE(body, expected);
}

// A sheet of labels: three across, filled left to right, rows of labels
// down the page, a row that does not fit on the next page, and what follows
// the labels below the last (partly filled) row.
void TestReportEngine::labelsInColumns()
{
    // A 60 mm band repeated in three columns across the printable width, one label per row of the
    // dataset.
    ReportBand labels = bandOf(ReportBand::MasterData, 60, {textObj(2, 2, 50, 8, QStringLiteral("L[标签.N]"))}, QStringLiteral("标签"));
    labels.columns = 3;
    Report r;
    // The summary is not in columns, so it starts at the left margin below the last row of labels.
    r.setTemplate(page({labels, bandOf(ReportBand::Summary, 10, {textObj(0, 0, 60, 8, QStringLiteral("完"))})}));
    QList<QVariantList> rows;
    for (int i = 1; i <= 14; ++i)
        rows << QVariantList{i};
    r.addDataset(table(QStringLiteral("标签"), {QStringLiteral("N")}, rows));
    const ReportDocument doc = r.prepare();
    // 277 mm of body: four rows of 60 mm (twelve labels) on the first page.
    QCOMPARE(doc.pageCount(), 2);
    // Returns the top-left corner of the first item on page p with exactly this text, or (-1, -1)
    // when there is none.
    auto at = [&](int p, const QString &text) {
        for (const ReportItem &it : doc.pages.at(p).items)
            if (it.text == text)
                return it.rect.topLeft();
        return QPointF(-1, -1);
    };
    // Each column takes a third of the 190 mm between the margins, about 63.33 mm.
    const double width = (210 - 20) / 3.0;
    // 10 mm margin plus the object's 2 mm offset gives 12 on both axes.
    QCOMPARE(at(0, QStringLiteral("L1")), QPointF(12, 12));
    QCOMPARE(at(0, QStringLiteral("L2")), QPointF(12 + width, 12));
    QCOMPARE(at(0, QStringLiteral("L3")), QPointF(12 + 2 * width, 12));
    // The fourth label starts the second row, one band height lower: 12 + 60 = 72.
    QCOMPARE(at(0, QStringLiteral("L4")), QPointF(12, 72));
    // The twelfth label is in the fourth row and third column: 12 + 3 × 60 = 192.
    QCOMPARE(at(0, QStringLiteral("L12")), QPointF(12 + 2 * width, 192));
    // The thirteenth label does not fit a fifth row (12 + 4 × 60 + 60 > 287), so it opens page
    // two.
    QCOMPARE(at(1, QStringLiteral("L13")), QPointF(12, 12));
    QCOMPARE(at(1, QStringLiteral("L14")), QPointF(12 + width, 12));
    // One partly filled row of labels lies above the summary: 10 mm margin + 60 = 70, at the plain
    // left margin of 10.
    QCOMPARE(at(1, QStringLiteral("完")), QPointF(10, 70));
    // The column count must survive a save and reload through JSON.
    QCOMPARE(ReportTemplate::fromJson(r.reportTemplate().toJson()).bands.first().columns, 3);
}

void TestReportEngine::keepTogetherMovesRowWithDetails_data()
{
    QTest::addColumn<bool>("keep");
    QTest::newRow("split allowed") << false;
    QTest::newRow("kept together") << true;
}

// Each master block is 10 mm for the master plus 5 × 10 mm of details, 60 mm in all. Twelve blocks
// need 720 mm, which is more than two pages of body.
void TestReportEngine::keepTogetherMovesRowWithDetails()
{
    QFETCH(bool, keep);
    ReportBand master = bandOf(ReportBand::MasterData, 10, {textObj(0, 0, 60, 10, QStringLiteral("M-[主表.No]"))}, QStringLiteral("主表"));
    // keepTogether on the master band decides whether a block may be split across a page break.
    master.keepTogether = keep;
    ReportBand detail = bandOf(ReportBand::DetailData, 10, {textObj(10, 0, 60, 10, QStringLiteral("D-[明细.MasterNo]"))},
                               QStringLiteral("明细"));
    detail.master = QStringLiteral("主表");
    detail.masterKey = QStringLiteral("No");
    detail.detailKey = QStringLiteral("MasterNo");
    Report r;
    r.setTemplate(page({bandOf(ReportBand::ColumnHeader, 8, {textObj(0, 0, 60, 8, QStringLiteral("名称"))}, QStringLiteral("主表")),
                        master, detail}));
    QList<QVariantList> masters, details;
    for (int i = 1; i <= 12; ++i) {
        masters << QVariantList{i};
        for (int k = 0; k < 5; ++k)
            details << QVariantList{i};
    }
    r.addDataset(table(QStringLiteral("主表"), {QStringLiteral("No")}, masters));
    r.addDataset(table(QStringLiteral("明细"), {QStringLiteral("MasterNo")}, details));
    const ReportDocument doc = r.prepare();
    QVERIFY(doc.pageCount() >= 3);
    int pagesStartingWithDetail = 0;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const QStringList texts = doc.pageTexts(p);
        // The column header repeats at the top of every page.
        QCOMPARE(texts.first(), QStringLiteral("名称"));
        // value(1) gives an empty string when a page holds only the header, so the check cannot
        // index out of range.
        if (texts.value(1).startsWith(QLatin1Char('D')))
            ++pagesStartingWithDetail;
    }
    // A page that opens with a detail means a block was split. Split-allowed layout must produce
    // at least one, and kept-together layout must produce none.
    QCOMPARE(pagesStartingWithDetail > 0, !keep);
    // Moving blocks must neither lose nor repeat rows: 12 masters × 5 details = 60.
    QCOMPARE(doc.allText().count(QStringLiteral("D-")), 60);
}

void TestReportEngine::groupFootersSum()
{
    ReportBand gh = bandOf(ReportBand::GroupHeader, 6, {textObj(0, 0, 60, 6, QStringLiteral("组 [销售.Cat]"))}, QStringLiteral("销售"));
    // The condition is evaluated for each row, and a new group starts when its value changes. The
    // rows below are already ordered by Cat.
    gh.condition = QStringLiteral("销售.Cat");
    Report r;
    r.setTemplate(page({
        gh,
        bandOf(ReportBand::MasterData, 6, {textObj(0, 0, 60, 6, QStringLiteral("[销售.Amount]"))}, QStringLiteral("销售")),
        bandOf(ReportBand::GroupFooter, 6, {textObj(0, 0, 90, 6, QStringLiteral("小计 [SUM(销售.Amount)] 共 [COUNT()] 行"))},
               QStringLiteral("销售")),
        bandOf(ReportBand::Summary, 6, {textObj(0, 0, 150, 6,
               QStringLiteral("合计 [SUM(销售.Amount)] 最大 [MAX(销售.Amount)] 最小 [MIN(销售.Amount)] 平均 [AVG(销售.Amount)]"))}),
    }));
    r.addDataset(table(QStringLiteral("销售"), {QStringLiteral("Cat"), QStringLiteral("Amount")},
                       {{QStringLiteral("A"), 10.0}, {QStringLiteral("A"), 20.5}, {QStringLiteral("B"), 5.0},
                        {QStringLiteral("C"), 1.0}, {QStringLiteral("C"), 2.0}, {QStringLiteral("C"), 3.5}}));
    const ReportDocument doc = r.prepare();
    // Numbers print without trailing zeros, so 10.0 shows as "10" and 42.0 as "42".
    QCOMPARE(doc.pageTexts(0), (QStringList{
        QStringLiteral("组 A"), QStringLiteral("10"), QStringLiteral("20.5"), QStringLiteral("小计 30.5 共 2 行"),
        QStringLiteral("组 B"), QStringLiteral("5"), QStringLiteral("小计 5 共 1 行"),
        QStringLiteral("组 C"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3.5"), QStringLiteral("小计 6.5 共 3 行"),
        QStringLiteral("合计 42 最大 20.5 最小 1 平均 7")}));
}

void TestReportEngine::wrappedTextStretchesBand()
{
    ReportObject wrapped = textObj(0, 0, 30, 6, QString());
    wrapped.text = QStringLiteral("[行.Text]");
    wrapped.wordWrap = true;
    // Grow lets the object get taller so that every wrapped line of the long text fits.
    wrapped.stretch = ReportObject::Grow;
    ReportObject cell = textObj(30, 0, 20, 6, QStringLiteral("[行.No]"));
    // GrowToBand makes the framed cell take the band's final height, so its frame reaches the
    // bottom of the tallest object in the row.
    cell.stretch = ReportObject::GrowToBand;
    cell.frame = QStringLiteral("LTRB");
    Report r;
    r.setTemplate(page({bandOf(ReportBand::MasterData, 6, {wrapped, cell}, QStringLiteral("行"))}));
    r.addDataset(table(QStringLiteral("行"), {QStringLiteral("No"), QStringLiteral("Text")},
                       {{1, QStringLiteral("低压开关柜含框架断路器、塑壳断路器、交流接触器、多功能电力仪表及铜排，柜内二次线及标识齐全。")},
                        {2, QStringLiteral("短")}}));
    const ReportDocument doc = r.prepare();
    const QList<ReportItem> &items = doc.pages.at(0).items;
    // Two objects for each of two rows, listed row by row: wrapped text, then cell.
    QCOMPARE(items.size(), 4);
    const QRectF first = items.at(0).rect;
    QVERIFY2(first.height() > 12, qPrintable(QString::number(first.height())));   // several lines
    QCOMPARE(items.at(1).rect.bottom(), first.bottom());                         // the cell follows the band
    // The second row's band starts where the stretched first band ends, not at 6 mm.
    QCOMPARE(items.at(2).rect.top(), first.bottom());                            // the next row starts below
    QCOMPARE(items.at(2).rect.height(), 6.0);                                    // a short text keeps its height
}

void TestReportEngine::capitalFunctions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("error");
    // The dataset date is 2024-03-05. Function names are matched without regard to case, as the
    // lower-case and upper-case rows show.
    QTest::newRow("year lower case") << "[datetocnyear(单据.D)]" << true << "贰零贰肆" << "";
    QTest::newRow("month upper case") << "[DATETOCNMONTH(单据.D)]" << true << "零叁" << "";
    QTest::newRow("day") << "[DateToCnDate(单据.D)]" << true << "零伍" << "";
    QTest::newRow("money lower case") << "[floattocnmoney(1005.3)]" << true << "壹仟零伍元叁角" << "";
    QTest::newRow("money of a field") << "[FloatToCnMoney(单据.M)]" << true << "壹拾贰元伍角" << "";
    // Without registration the call fails, and the error message names the function as written.
    QTest::newRow("without registration") << "[datetocnyear(单据.D)]" << false << "" << "datetocnyear";
}

void TestReportEngine::capitalFunctions()
{
    QFETCH(QString, text);
    QFETCH(bool, registered);
    QFETCH(QString, expected);
    QFETCH(QString, error);
    Report r;
    if (registered)
        RegisterReportFunctions(r);
    r.setTemplate(page({bandOf(ReportBand::ReportTitle, 8, {textObj(0, 0, 100, 8, text)})}));
    r.addDataset(table(QStringLiteral("单据"), {QStringLiteral("D"), QStringLiteral("M")}, {{QDate(2024, 3, 5), 12.5}}));
    // prepare reports failure by throwing ReportError. Each branch checks that the outcome agrees
    // with the row's error column.
    try {
        const ReportDocument doc = r.prepare();
        QVERIFY2(error.isEmpty(), "the call should fail without registration");
        // A title band bound to no dataset yields one item, holding the converted text.
        QCOMPARE(doc.pageTexts(0), QStringList{expected});
    } catch (const ReportError &e) {
        QVERIFY2(!error.isEmpty(), qPrintable(e.message()));
        QVERIFY2(e.message().contains(error), qPrintable(e.message()));
    }
}

void TestReportEngine::userFunctionUnknownNameLeavesValueUnset()
{
    Report r;
    RegisterReportFunctions(r);
    const QList<Report::FunctionInfo> infos = r.functionInfos();
    // Registration adds four functions. The declaration and description strings are compared
    // exactly, including their order.
    QCOMPARE(infos.size(), 4);
    QCOMPARE(infos.at(0).declaration, QStringLiteral("function FloatToCnMoney(AFloat: Double): string"));
    QCOMPARE(infos.at(1).declaration, QStringLiteral("function DateToCnYear(ADate: TDateTime): string"));
    QCOMPARE(infos.at(3).description, QStringLiteral("中国大写日数转换函数"));
    for (const Report::FunctionInfo &f : infos)
        QCOMPARE(f.category, QStringLiteral("万拓函数"));

    // Called directly, an unknown name returns an invalid QVariant instead of throwing.
    QVERIFY(!ReportUserFunction(QStringLiteral("NoSuchFunction"), {1}).isValid());
    QCOMPARE(ReportUserFunction(QStringLiteral("floattocnmoney"), {100}).toString(), QStringLiteral("壹佰元整"));
    // A date given as an ISO string is accepted as well as a QDate.
    QCOMPARE(ReportUserFunction(QStringLiteral("DateToCnYear"), {QStringLiteral("2024-12-31")}).toString(), QStringLiteral("贰零贰肆"));
}

void TestReportEngine::damagedTemplate_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // Wraps one band's JSON in an otherwise valid document, so each row below tests a single
    // fault.
    const QString head = QStringLiteral(R"({"format":"vantor-report","version":1,"bands":[%1]})");
    // Empty input and input that is only whitespace get the same message.
    QTest::newRow("empty") << QByteArray() << "报表模板为空";
    QTest::newRow("blank") << QByteArray("  \n") << "报表模板为空";
    // Broken JSON gets a parse-error message. The row checks only its opening words.
    QTest::newRow("truncated") << json(QStringLiteral(R"({"format":"vantor-report","ver)")) << "报表模板已损坏：第";
    QTest::newRow("array") << QByteArray("[1,2]") << "内容不是模板对象";
    QTest::newRow("foreign") << json(QStringLiteral(R"({"format":"other","version":1,"bands":[]})")) << "不是本系统的报表模板";
    QTest::newRow("newer") << json(QStringLiteral(R"({"format":"vantor-report","version":99,"bands":[]})")) << "高于本程序支持的版本";
    QTest::newRow("no bands") << json(QStringLiteral(R"({"format":"vantor-report","version":1})")) << "缺少数据带列表";
    // Band errors give the band's 1-based position in the list.
    QTest::newRow("band type") << json(head.arg(QStringLiteral(R"({"type":"footnote"})"))) << "第 1 个数据带的类型“footnote”无法识别";
    QTest::newRow("data band without dataset") << json(head.arg(QStringLiteral(R"({"type":"masterData","height":5})")))
                                               << "第 1 个数据带（masterData）未指定数据集";
    QTest::newRow("object type") << json(head.arg(QStringLiteral(R"({"type":"summary","objects":[{"type":"chart"}]})")))
                                 << "第 1 个对象的类型“chart”无法识别";
    QTest::newRow("not a number") << json(head.arg(QStringLiteral(R"({"type":"summary","objects":[{"type":"text","left":"x"}]})")))
                                  << "的“left”应为数字";
    // The column count must be a whole number from 1 to 20, so 0 is refused.
    QTest::newRow("columns") << json(head.arg(QStringLiteral(R"({"type":"masterData","dataset":"标签","columns":0})")))
                             << "第 1 个数据带（masterData）的列数应为 1 到 20 的整数";
    // Left and right margins of 150 mm each cannot both fit on the 210 mm page.
    QTest::newRow("margins") << json(QStringLiteral(R"({"format":"vantor-report","version":1,"page":{"margins":[150,10,150,10]},"bands":[]})"))
                             << "页面尺寸或页边距不合理";
}

void TestReportEngine::damagedTemplate()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    try {
        // Only the exception counts here, so the returned template is ignored.
        ReportTemplate::fromJson(bytes);
        QFAIL("a damaged template was accepted");
    } catch (const ReportError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
}

void TestReportEngine::damagedTemplateKeepsLoadedOne()
{
    Report r;
    ReportTemplate t = page({bandOf(ReportBand::ReportTitle, 8, {textObj(0, 0, 100, 8, QStringLiteral("好"))})});
    // The first template is loaded from its own JSON form, so the later checks run against a
    // template that came through loadTemplate.
    r.loadTemplate(t.toJson());
    // A failed load must leave the template loaded before it in place, still able to prepare.
    QVERIFY_THROWS_EXCEPTION(ReportError, r.loadTemplate("{broken"));
    QCOMPARE(r.reportTemplate().name, QStringLiteral("测试"));
    QCOMPARE(r.prepare().pageTexts(0), QStringList{QStringLiteral("好")});
}

void TestReportEngine::prepareErrors_data()
{
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown dataset") << "无此表" << "x" << "数据集“无此表”不存在";
    // The message quotes the expression without its square brackets.
    QTest::newRow("syntax") << "" << "[1 +]" << "表达式“1 +”出错";
    // A "[" with no matching "]" is an error at prepare time, not plain text.
    QTest::newRow("no closing bracket") << "" << "[1 + 2" << "缺少右方括号";
    // The expression goes to the script engine, and its ReferenceError text appears in the
    // message.
    QTest::newRow("unknown name") << "" << "[无此表.X]" << "ReferenceError";
}

void TestReportEngine::prepareErrors()
{
    QFETCH(QString, dataset);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Report r;
    // A row with a dataset name uses a data band, so the missing dataset is reported. Rows without
    // one use a title band, so only the expression is tested.
    r.setTemplate(page({bandOf(dataset.isEmpty() ? ReportBand::ReportTitle : ReportBand::MasterData, 8,
                               {textObj(0, 0, 100, 8, text)}, dataset)}));
    try {
        r.prepare();
        QFAIL("prepare should fail");
    } catch (const ReportError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
}

void TestReportEngine::formats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // The format prefix chooses the kind of value: "number:" or "date:" followed by a pattern.
    QTest::newRow("money") << QVariant(1234567.5) << "number:#,##0.00" << "1,234,567.50";
    // A "#" decimal place is dropped when it would be zero, so 1234.5 keeps one decimal.
    QTest::newRow("optional decimals") << QVariant(1234.5) << "number:0.##" << "1234.5";
    QTest::newRow("whole") << QVariant(2.0) << "number:#,##0.##" << "2";
    // -0.001 rounds to zero and prints without a minus sign.
    QTest::newRow("negative zero") << QVariant(-0.001) << "number:0.00" << "0.00";
    // Text around the digit pattern is copied as it stands, and "%" does not scale the value: 30
    // prints as 30%.
    QTest::newRow("prefix and suffix") << QVariant(30.0) << "number:约0%" << "约30%";
    // A string value is read as a number before formatting and then rounded to two places.
    QTest::newRow("text number") << QVariant(QStringLiteral("12.345")) << "number:0.00" << "12.35";
    // An empty value prints as empty text, not as 0.00.
    QTest::newRow("empty") << QVariant(QString()) << "number:0.00" << "";
    QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << "date:yyyy年M月d日" << "2024年3月5日";
    // Without a format, 0.1 + 0.2 (0.30000000000000004 as a double) prints as 0.3.
    QTest::newRow("no format") << QVariant(0.1 + 0.2) << "" << "0.3";
}

void TestReportEngine::formats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    ReportObject o = textObj(0, 0, 100, 8, QStringLiteral("[值.V]"));
    o.format = format;
    Report r;
    r.setTemplate(page({bandOf(ReportBand::ReportTitle, 8, {o})}));
    r.addDataset(table(QStringLiteral("值"), {QStringLiteral("V")}, {{value}}));
    const QStringList texts = r.prepare().pageTexts(0);
    // value(0) gives an empty string when nothing was printed, which is what the empty row
    // expects.
    QCOMPARE(texts.value(0), expected);
}

void TestReportEngine::barcodes()
{
    // Lays out one 40 by 20 mm barcode object on its own and returns the single item. Its bars are
    // rectangles in page millimetres.
    auto code = [](const QString &symbology, const QString &data) {
        ReportObject o = textObj(0, 0, 40, 20, data);
        o.type = ReportObject::Barcode;
        o.symbology = symbology;
        Report r;
        r.setTemplate(page({bandOf(ReportBand::ReportTitle, 20, {o})}));
        return r.prepare().pages.at(0).items.at(0);
    };
    const ReportItem qr = code(QStringLiteral("qr"), QStringLiteral("报价单 BJ-2024-0001"));
    QVERIFY(qr.bars.size() > 20);
    for (const QRectF &b : qr.bars)
        QVERIFY(b.right() <= 40.001 && b.bottom() <= 20.001);
    const ReportItem ean = code(QStringLiteral("ean13"), QStringLiteral("690123456789"));
    QVERIFY(ean.bars.size() > 20);
    // EAN-13 output also carries at least one text run besides its bars.
    QVERIFY(ean.barTexts.size() >= 1);
    QVERIFY(code(QStringLiteral("code128"), QStringLiteral("HT-20241201-0005")).bars.size() > 10);
    // EAN-13 takes digits only, so letters make prepare throw.
    QVERIFY_THROWS_EXCEPTION(ReportError, code(QStringLiteral("ean13"), QStringLiteral("ABC")));
}

void TestReportEngine::deliveredTemplatesRoundTrip()
{
    // The macro names the folder that holds the delivered template files.
    const QDir dir(QStringLiteral(VANTOR_TEMPLATES_DIR));
    const QStringList files = dir.entryList({QStringLiteral("*.vrp")});
    QVERIFY(files.size() >= 5);
    for (const QString &f : files) {
        QFile file(dir.filePath(f));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const ReportTemplate t = ReportTemplate::fromJson(file.readAll());
        QVERIFY2(!t.bands.isEmpty(), qPrintable(f));
        const QByteArray once = t.toJson();
        // Saving, loading and saving again must give the same bytes as the first save.
        QCOMPARE(ReportTemplate::fromJson(once).toJson(), once);
    }
}

void TestReportEngine::pdfHoldsChineseText()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The test is skipped, not failed, on machines without the extraction tool.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed");
    Report r;
    r.setTemplate(page({bandOf(ReportBand::ReportTitle, 8, {textObj(0, 0, 150, 8, QStringLiteral("报价单 [单据.Code] 电力工程 Pacific 合计 [单据.M]"))})}));
    // The integer 125235 prints as it stands, with no decimals.
    r.addDataset(table(QStringLiteral("单据"), {QStringLiteral("Code"), QStringLiteral("M")}, {{QStringLiteral("BJ-20240305-0001"), 125235}}));
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("t.pdf"));
    r.prepare().exportPdf(pdf);
    QProcess p;
    // The "-" argument makes pdftotext write the extracted text to standard output.
    p.start(pdftotext, {pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(20000));
    // The PDF's text layer must give back the expanded line, Chinese and Latin text alike.
    QVERIFY2(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("报价单 BJ-20240305-0001 电力工程 Pacific 合计 125235")),
             "the PDF text must be extractable");
}

void TestReportEngine::imagesOnePerPage()
{
    Report r;
    ReportBand second = bandOf(ReportBand::Summary, 8, {textObj(0, 0, 50, 8, QStringLiteral("二"))});
    // startNewPage forces the summary onto a second page, even though it would fit on the first.
    second.startNewPage = true;
    r.setTemplate(page({bandOf(ReportBand::ReportTitle, 8, {textObj(0, 0, 50, 8, QStringLiteral("一"))}), second}));
    const ReportDocument doc = r.prepare();
    QCOMPARE(doc.pageCount(), 2);
    QTemporaryDir tmp;
    // One image is written per page. The index is added to the file's base name (页_1.png,
    // 页_2.png), and the paths are returned in page order.
    const QStringList png = doc.exportImages(tmp.filePath(QStringLiteral("页.png")), "PNG", 50);
    QCOMPARE(png, (QStringList{tmp.filePath(QStringLiteral("页_1.png")), tmp.filePath(QStringLiteral("页_2.png"))}));
    const QStringList jpg = doc.exportImages(tmp.filePath(QStringLiteral("页.jpg")), "JPEG", 50);
    // At 50 dpi a 210 mm wide page is 210 × 50 / 25.4 ≈ 413 pixels wide.
    QCOMPARE(QImage(jpg.at(1)).width(), qRound(210 * 50 / 25.4));
    // A folder that does not exist makes the export throw instead of returning fewer files.
    QVERIFY_THROWS_EXCEPTION(ReportError, doc.exportImages(tmp.filePath(QStringLiteral("无此目录/页.png")), "PNG", 50));
}

void TestReportEngine::runawayScriptsAreStopped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("megabytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("endless loop") << "[(function(){ while (true) {} })()]" << 1 << 0 << "报表脚本执行超时";
    // This row's text is harmless. The endless loop is in the band's printIf condition, set in the
    // test.
    QTest::newRow("endless loop in a condition") << "[x]" << 1 << 0 << "报表脚本执行超时";
    // With 64 MB allowed and 60 s of time, the memory limit is reached first.
    QTest::newRow("growing without end") << "[(function(){ var a = []; while (true) a.push(new Array(100000).fill(a.length)); })()]"
                                         << 60 << 64 << "报表脚本占用内存超过上限（64 MB）";
}

void TestReportEngine::runawayScriptsAreStopped()
{
    QFETCH(QString, text);
    QFETCH(int, seconds);
    QFETCH(int, megabytes);
    QFETCH(QString, message);
    ReportBand title = bandOf(ReportBand::ReportTitle, 8, {textObj(0, 0, 100, 8, text)});
    // printIf is evaluated before the band is printed, so a condition that never ends must also be
    // stopped.
    if (text == QLatin1String("[x]"))
        title.printIf = QStringLiteral("(function(){ for (;;) {} })()");
    Report r;
    r.setTemplate(page({title}));
    // Sets the time limit in seconds and the memory limit in megabytes for scripts in this report.
    r.setScriptLimits(seconds, megabytes);
    try {
        r.prepare();
        QFAIL("a runaway script must be stopped");
    } catch (const ReportError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    // The next report of the same object runs normally.
    r.setTemplate(page({bandOf(ReportBand::ReportTitle, 8, {textObj(0, 0, 100, 8, QStringLiteral("[1 + 1]"))})}));
    QCOMPARE(r.prepare().pageTexts(0), QStringList{QStringLiteral("2")});
}

void TestReportEngine::picturesComeFromTheImagesFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("inside") << "file" << "印章.png" << true;
    // The path leaves the folder and comes back, so after it is resolved it lies inside and is
    // allowed.
    QTest::newRow("inside, sub-folder") << "file" << "sub/../印章.png" << true;
    // A missing file inside the folder is not an error. The picture is simply left without an
    // image.
    QTest::newRow("missing inside") << "file" << "无此图.png" << true;
    QTest::newRow("up and out") << "file" << "../outside.png" << false;
    // "@" is replaced with the temporary root in the test, which gives an absolute path outside
    // the images folder.
    QTest::newRow("absolute elsewhere") << "file" << "@/outside.png" << false;
    // A link inside the folder that points outside it is refused, as if its target had been named.
    QTest::newRow("link leading out") << "file" << "link.png" << false;
    QTest::newRow("rich text inside") << "rich" << "印章.png" << true;
    QTest::newRow("rich text up and out") << "rich" << "../outside.png" << false;
    QTest::newRow("rich text absolute") << "rich" << "@/outside.png" << false;
    // A file URL in rich text is checked like a plain path.
    QTest::newRow("rich text file url") << "rich" << "file://@/outside.png" << false;
}

void TestReportEngine::picturesComeFromTheImagesFolder()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, allowed);
    QTemporaryDir root;
    // The layout is root/Images/sub, root/outside.png, Images/印章.png, and Images/link.png as a
    // link to outside.png.
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Images/sub")));
    const QString images = root.filePath(QStringLiteral("Images"));
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QVERIFY(img.save(QDir(images).filePath(QStringLiteral("印章.png"))));
    QVERIFY(img.save(root.filePath(QStringLiteral("outside.png"))));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("outside.png")), QDir(images).filePath(QStringLiteral("link.png"))));
    name.replace(QLatin1Char('@'), root.path());

    ReportObject o;
    // The object's name is expected to appear, in quotes, in the refusal message.
    o.name = QStringLiteral("印章图");
    o.width = 20;
    o.height = 20;
    if (kind == QLatin1String("file")) {
        o.type = ReportObject::Picture;
        o.source = QStringLiteral("file");
        o.file = name;
    } else {
        o.type = ReportObject::RichText;
        o.text = QStringLiteral("<p>章：<img src=\"%1\"></p>").arg(name);
    }
    Report r;
    // File pictures and rich-text images are looked up relative to this folder and must stay
    // inside it.
    r.setImagesFolder(images);
    r.setTemplate(page({bandOf(ReportBand::ReportTitle, 20, {o})}));
    try {
        const ReportDocument doc = r.prepare();
        QVERIFY2(allowed, "the picture should have been refused");
        // A missing file gives no image, so its size is not compared.
        if (kind == QLatin1String("file") && !name.contains(QStringLiteral("无此图")))
            QCOMPARE(doc.pages.at(0).items.at(0).image.size(), QSize(8, 8));
        // Painting the page must succeed too, for both picture and rich-text objects.
        doc.renderPage(0, 50);
    } catch (const ReportError &e) {
        QVERIFY2(!allowed, qPrintable(e.message()));
        // A refusal must say which object failed and mention the Images folder.
        QVERIFY2(e.message().contains(QStringLiteral("“印章图”")) && e.message().contains(QStringLiteral("Images")), qPrintable(e.message()));
    }
}

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
