// The preview window: pages, zoom, navigation and exports through the file
// dialog service; pictures and rich text on a page.

#include "ui/ReportHooks.h"
#include "report/ReportEngine.h"
#include "report/ReportPreview.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QScrollArea>
#include <QToolBar>
#include <QWidgetAction>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Loads the template through JSON, as a saved file would be, and prepares two pages: the title on
// the first, and the summary forced onto the second by startNewPage.
ReportDocument twoPages()
{
    const QByteArray json = QStringLiteral(R"({"format":"vantor-report","version":1,"name":"预览","bands":[
        {"type":"reportTitle","height":10,"objects":[{"type":"text","left":0,"top":0,"width":80,"height":8,"text":"第一页"}]},
        {"type":"summary","height":10,"startNewPage":true,"objects":[{"type":"text","left":0,"top":0,"width":80,"height":8,"text":"第二页"}]}]})").toUtf8();
    Report r;
    r.loadTemplate(json);
    return r.prepare();
}
}

class TestReportPreview : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallReportServices(); }
    void navigationAndZoom();
    void fitZoomAndChineseToolBar();
    void exports();
    void pictureAndRichText();
};

void TestReportPreview::navigationAndZoom()
{
    // Child widgets and actions are found by object name, so renaming one breaks these lookups.
    ReportPreview p(twoPages());
    auto *label = p.findChild<QLabel *>(QStringLiteral("lblPage"));
    auto *image = p.findChild<QLabel *>(QStringLiteral("lblPageImage"));
    QCOMPARE(label->text(), QStringLiteral("第 1 / 2 页"));
    // On the first page the previous-page action is disabled, and on the last page the last-page
    // action is.
    QVERIFY(!p.findChild<QAction *>(QStringLiteral("actPrior"))->isEnabled());
    p.findChild<QAction *>(QStringLiteral("actNext"))->trigger();
    QCOMPARE(p.currentPage(), 1);
    QCOMPARE(label->text(), QStringLiteral("第 2 / 2 页"));
    QVERIFY(!p.findChild<QAction *>(QStringLiteral("actLast"))->isEnabled());
    p.findChild<QAction *>(QStringLiteral("actFirst"))->trigger();
    QCOMPARE(p.currentPage(), 0);
    // Pixmap width at the starting zoom. At 200% the width must double, within 2 pixels for
    // rounding.
    const int width100 = image->pixmap().width();
    auto *zoom = p.findChild<QComboBox *>(QStringLiteral("cbbZoom"));
    zoom->setCurrentIndex(zoom->findText(QStringLiteral("200%")));
    QCOMPARE(p.zoom(), 2.0);
    QVERIFY(qAbs(image->pixmap().width() - 2 * width100) <= 2);
}

void TestReportPreview::fitZoomAndChineseToolBar()
{
    ReportPreview p(twoPages());
    p.resize(700, 600);
    // The window must be shown and exposed so the viewport has real sizes for the fit modes to
    // use.
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    auto *zoom = p.findChild<QComboBox *>(QStringLiteral("cbbZoom"));
    auto *image = p.findChild<QLabel *>(QStringLiteral("lblPageImage"));
    auto *scroll = p.findChild<QScrollArea *>(QStringLiteral("scrPages"));
    QCOMPARE(zoom->itemText(0), QStringLiteral("适合宽度"));
    QCOMPARE(zoom->itemText(1), QStringLiteral("整页"));
    // Fit width: the page and its margins take the width, no sideways scrolling.
    zoom->setCurrentIndex(0);
    QCOMPARE(p.fit(), ReportPreview::FitWidth);
    QVERIFY(image->width() <= scroll->viewport()->width());
    // The page may leave at most 40 pixels of the viewport width unused.
    QVERIFY(image->width() >= scroll->viewport()->width() - 40);
    // Whole page: all of it in view.
    zoom->setCurrentIndex(1);
    QCOMPARE(p.fit(), ReportPreview::FitPage);
    QVERIFY2(image->height() <= scroll->viewport()->height(), qPrintable(QStringLiteral("%1 %2 %3 %4").arg(image->height()).arg(scroll->viewport()->height()).arg(image->width()).arg(scroll->viewport()->width())));
    QVERIFY(image->width() <= scroll->viewport()->width());
    // Fitting follows the window.
    const int before = image->height();
    p.resize(700, 900);
    // QTRY_VERIFY keeps polling, because refitting happens only after the resize event has been
    // processed.
    QTRY_VERIFY(image->height() > before);
    // Every command says in Chinese what it does.
    auto chinese = [](const QString &t) {
        for (const QChar c : t)
            if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
                return true;
        return false;
    };
    auto *bar = p.findChild<QToolBar *>(QStringLiteral("tbPreview"));
    int commands = 0;
    for (QAction *a : bar->actions()) {
        // Separators and embedded widgets such as the zoom box are skipped. The remaining eight
        // commands need Chinese tooltips with no "&" mnemonic marker.
        if (a->isSeparator() || qobject_cast<QWidgetAction *>(a))
            continue;
        ++commands;
        QVERIFY2(chinese(a->toolTip()) && !a->toolTip().contains(QLatin1Char('&')), qPrintable(a->objectName() + a->toolTip()));
    }
    QCOMPARE(commands, 8);
    QVERIFY(chinese(zoom->toolTip()));
    QVERIFY(p.windowTitle().startsWith(QStringLiteral("打印预览")));
}

void TestReportPreview::exports()
{
    QTemporaryDir dir;
    ReportPreview p(twoPages());
    // The recorders stand in for the file dialog and message services. answer queues the path the
    // next dialog returns, and records lists the messages that were shown.
    FileDialogs::Recorder files;
    Messages::Recorder messages;
    files.answer(dir.filePath(QStringLiteral("预览.pdf")));
    p.findChild<QAction *>(QStringLiteral("actExportPdf"))->trigger();
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("预览.pdf"))).size() > 1000);
    // The PDF export dialog offers exactly one filter.
    QCOMPARE(files.calls.first().filters, QStringList{QStringLiteral("PDF 文件 (*.pdf)")});

    // The JPEG answer must produce one numbered JPEG file per page, with the format checked from
    // the file's contents.
    files.answer(dir.filePath(QStringLiteral("预览.jpg")), 1);
    QVERIFY(p.exportImages());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("预览_1.jpg"))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("预览_2.jpg"))));
    QCOMPARE(QImageReader(dir.filePath(QStringLiteral("预览_2.jpg"))).format(), QByteArray("jpeg"));

    // A cancelled dialog makes the export return false and shows no message. Only the unwritable
    // path below adds the single error.
    files.cancel();
    QVERIFY(!p.exportPdf());
    files.answer(dir.filePath(QStringLiteral("无此目录/预览.png")));
    QVERIFY(!p.exportImages());
    QCOMPARE(messages.records.size(), 1);
    QVERIFY(messages.last().contains(QStringLiteral("无法写入文件")));
    QVERIFY(messages.records.first().kind == Messages::Kind::Error);
}

void TestReportPreview::pictureAndRichText()
{
    // The red logo is kept both as PNG bytes for the field picture and as a file in the images
    // folder for the file picture.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    logo.save(&buf, "PNG");
    QTemporaryDir images;
    logo.save(images.filePath(QStringLiteral("印章.png")));

    ReportDataset comp(QStringLiteral("企业资料"), {QStringLiteral("CoCnName"), QStringLiteral("CnCnLogo"), QStringLiteral("CoCnAbridge")});
    comp.appendRow({QStringLiteral("万拓"), png, QStringLiteral("万拓")});
    const QByteArray json = QStringLiteral(R"({"format":"vantor-report","version":1,"bands":[{"type":"reportTitle","height":20,"objects":[
        {"type":"picture","source":"logo","left":0,"top":0,"width":20,"height":20},
        {"type":"picture","source":"field","field":"企业资料.CnCnLogo","left":25,"top":0,"width":20,"height":20},
        {"type":"picture","source":"file","file":"印章.png","left":50,"top":0,"width":20,"height":20},
        {"type":"richtext","left":80,"top":0,"width":40,"height":5,"stretch":"grow",
         "html":"<p><b>[企业资料.CoCnName]</b></p><p>第二段</p><p>第三段</p><p>第四段</p>"}]}]})").toUtf8();
    Report r;
    r.setImagesFolder(images.path());
    r.loadTemplate(json);
    r.addDataset(comp);
    const ReportDocument doc = r.prepare();
    const QList<ReportItem> &items = doc.pages.at(0).items;
    QCOMPARE(items.size(), 4);
    // The first three items are the pictures, each keeping its 40 by 20 pixel image, not scaled to
    // the 20 mm box.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(items.at(i).kind, ReportItem::Image);
        QCOMPARE(items.at(i).image.size(), QSize(40, 20));
    }
    QCOMPARE(items.at(3).kind, ReportItem::RichText);
    QVERIFY(items.at(3).text.contains(QStringLiteral("<b>万拓</b>")));   // expressions inside HTML
    QVERIFY(items.at(3).rect.height() > 15);                               // four paragraphs stretch it
    // Painting works for every kind (and a red logo shows up).
    const QImage page = doc.renderPage(0, 72);
    // The first picture covers 10–30 mm on both axes after the 10 mm margins. At 72 dpi the point
    // (15 mm, 13 mm) is pixel (43, 37), inside the red logo.
    QCOMPARE(page.pixelColor(qRound(15 * 72 / 25.4), qRound(13 * 72 / 25.4)), QColor(Qt::red));

    // Without a stored logo the letterhead gets the company's mark instead of a hole.
    ReportDataset plain(QStringLiteral("企业资料"), {QStringLiteral("CoCnName"), QStringLiteral("CnCnLogo"), QStringLiteral("CoCnAbridge")});
    plain.appendRow({QStringLiteral("万拓"), QByteArray(), QStringLiteral("万拓电气")});
    // The dataset is added under the same name with empty logo bytes, and the next prepare draws a
    // Rect item whose text matches the name column.
    r.addDataset(plain);
    const ReportDocument noLogo = r.prepare();
    bool mark = false;
    for (const ReportItem &it : noLogo.pages.at(0).items)
        mark = mark || (it.kind == ReportItem::Rect && it.text == QStringLiteral("万拓"));
    QVERIFY(mark);
}

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
