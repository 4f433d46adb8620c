// The one PDF export of every set of preview pages (reports, printed grids):
// its paper, its errors and its text layer.
//
// The text layer of the PDF files. The CJK faces draw a Kangxi radical and
// its ideograph with one glyph and Qt's PDF writer names such a glyph by the
// radical, so "电力" is found as "电⼒" unless MendPdfText rewrites the
// writer's ToUnicode maps. The mend patches bytes of Qt's output: this suite
// fails loudly when that output changes, either way: when the maps are no
// longer where and as the mend reads them, and when the writer gets the text
// right by itself (then the mend can go).

#include "report/PdfText.h"
#include "report/ReportEngine.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Pages of another kind than a report (as a printed grid is).
class Blank : public PreviewPages {
public:
    QString name() const override { return QStringLiteral("表"); }
    int pageCount() const override { return 1; }
    QSizeF paperSize() const override { return QSizeF(210, 297); }
    void paintPage(QPainter &painter, int, double dotsPerMm) const override
    {
        painter.drawText(QPointF(20 * dotsPerMm, 20 * dotsPerMm), QStringLiteral("表"));
    }
};

const QString Face = QStringLiteral("Noto Sans CJK SC");
const QString Words = QStringLiteral("电力工程 入口 大门");

// What Qt's writer gives for a line of text in `family`, untouched.
QByteArray writerOutput(const QString &text, const QString &family)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        QPainter p(&writer);
        QFont f(family);
        f.setPixelSize(200);
        p.setFont(f);
        p.drawText(QPointF(400, 600), text);
    }
    return buffer.data();
}
}

class TestPdfExport : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_pdftotext;

    QString textOf(const QByteArray &pdf)
    {
        const QString file = m_dir.filePath(QStringLiteral("t.pdf"));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
            qFatal("pdf not written");
        f.close();
        QProcess p;
        p.start(m_pdftotext, {file, QStringLiteral("-")});
        if (!p.waitForFinished(20000))
            qFatal("pdftotext did not finish");
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }

private slots:
    void initTestCase()
    {
        m_pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (m_pdftotext.isEmpty())
            QSKIP("pdftotext is not installed");
    }

    // The fault the mend exists for is still in the writer.
    void writerStillNamesGlyphsByRadicals()
    {
        const QString raw = textOf(writerOutput(Words, Face));
        QVERIFY2(!raw.contains(Words),
                 "Qt's PDF writer now gives the ideographs by itself: MendPdfText (src/report/PdfText) is no longer needed; remove it");
        QVERIFY2(raw.contains(QChar(0x2F12)), qPrintable(QStringLiteral("unexpected text layer: ") + raw));
    }

    // The mend finds every map in the shape it reads, rewrites the radicals
    // and the text comes out right.
    void mendAppliesToTheWritersOutput()
    {
        QByteArray pdf = writerOutput(Words, Face);
        const int size = int(pdf.size());
        const PdfTextMend mend = MendPdfText(pdf, {Face});
        QVERIFY2(mend.unreadable == 0 && mend.maps > 0,
                 qPrintable(QStringLiteral("Qt's PDF output changed shape: %1 ToUnicode maps read, %2 not in the shape MendPdfText "
                                           "reads (uncompressed CMap streams); the Chinese text of every PDF is wrong again")
                                .arg(mend.maps)
                                .arg(mend.unreadable)));
        QVERIFY2(mend.mended > 0, "MendPdfText rewrote nothing in a text with radical-sharing glyphs");
        QCOMPARE(pdf.size(), size);   // offsets of the file stay right
        QVERIFY2(textOf(pdf).contains(Words), qPrintable(textOf(pdf)));
    }

    // Text in Latin faces only: nothing to mend, and the maps are still read.
    void latinOnlyUntouched()
    {
        QByteArray pdf = writerOutput(QStringLiteral("Pacific 125235"), QStringLiteral("DejaVu Sans"));
        const QByteArray before = pdf;
        const PdfTextMend mend = MendPdfText(pdf, {QStringLiteral("DejaVu Sans")});
        QCOMPARE(mend.unreadable, 0);
        QVERIFY(mend.maps > 0);
        QCOMPARE(mend.mended, 0);
        QCOMPARE(pdf, before);
    }

    // A report exported through the one export of every set of pages carries
    // the mended text, in whatever face the template names.
    void reportExportCarriesTheText_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("sans") << Face;
        QTest::newRow("serif") << QStringLiteral("Noto Serif CJK SC");
        // Drawn in the face the system falls back to for Chinese.
        QTest::newRow("a face not installed") << QStringLiteral("宋体");
    }
    void reportExportCarriesTheText()
    {
        QFETCH(QString, family);
        ReportTemplate t;
        t.fontFamily = family;
        ReportBand band;
        band.type = ReportBand::ReportTitle;
        band.height = 10;
        ReportObject o;
        o.type = ReportObject::Text;
        o.width = 150;
        o.height = 8;
        o.text = Words;
        band.objects << o;
        t.bands << band;
        Report r;
        r.setTemplate(t);
        const QString file = m_dir.filePath(QStringLiteral("report.pdf"));
        r.prepare().exportPdf(file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(textOf(f.readAll()).contains(Words), qPrintable(family));
    }

    // A landscape report goes to printers and files as its paper upright
    // turned by the orientation (A4 landscape), not as a custom portrait
    // paper 297 mm wide, which printers take for a paper they do not have.
    void landscapePaper()
    {
        ReportTemplate t;
        t.landscape = true;
        ReportDocument doc;
        doc.reportTemplate = QSharedPointer<const ReportTemplate>::create(t);
        doc.pages.append(ReportPage());
        const QPageLayout layout = doc.printLayout();
        QCOMPARE(layout.pageSize().id(), QPageSize::A4);
        QCOMPARE(layout.orientation(), QPageLayout::Landscape);
        QCOMPARE(layout.fullRect(QPageLayout::Millimeter).size().toSize(), QSize(297, 210));
        const QString file = m_dir.filePath(QStringLiteral("landscape.pdf"));
        doc.exportPdf(file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("/MediaBox [0 0 842.000000 595.000000]"));
    }

    // A file that cannot be written is named with the reason, for grids as
    // for reports, and nothing is left behind.
    void unwritableFileSaysWhy()
    {
        Blank pages;
        const QString file = m_dir.filePath(QStringLiteral("无此目录/表.pdf"));
        try {
            pages.exportPdf(file);
            QFAIL("written");
        } catch (const ReportError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("无法写入文件“%1”：").arg(file)), qPrintable(e.message()));
            QVERIFY2(e.message().size() > QStringLiteral("无法写入文件“%1”：").arg(file).size(), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(file));
    }
};

QTEST_MAIN(TestPdfExport)
#include "tst_pdfexport.moc"
