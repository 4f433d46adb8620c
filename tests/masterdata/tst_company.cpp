// The company profile 企业资料 driven through its fields and logo pages: what
// it writes is what every report reads (fields and logos printed from the
// company dataset), only real pictures become logos, and deleting a logo
// asks first.

#include "support/TestDb.h"
#include "core/CompanyProfile.h"
#include "core/ReportData.h"
#include "core/Session.h"
#include "masterdata/CompanyFrm.h"
#include "masterdata/MasterDataScreens.h"
#include "report/ReportEngine.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/PictureView.h"
#include "ui/ScreenRegistry.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
// Drives the company profile window TfrmCompany against the single DicComp row. Before each test,
// init resets that row to a fixed Chinese name, an empty English name and no logos. Choosing a
// logo writes its bytes to the table at once, while OK writes the typed fields. After that, the
// session's company row and the 企业资料 report dataset must carry the same values. Message boxes and
// file dialogs go through recorders created inside each test, which queue the answers and capture
// what was asked, so the tests run without anyone answering.
QByteArray imageBytes(const QSize &size, const QColor &colour, const char *format)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return out;
}

// Reads a logo column from the row with the lowest CompID, the one row the tests keep in DicComp;
// a null column comes back as an empty byte array, which the delete test relies on.
QByteArray storedLogo(const char *column)
{
    return Db::value(Db::firstRow(QStringLiteral("select * from DicComp order by CompID")), QLatin1String(column)).toByteArray();
}

// Looks the company dataset up by name among the common report datasets on every call, so it
// reflects what was last written; a default-constructed dataset is returned when no name matches.
ReportDataset companyDataset()
{
    for (const ReportDataset &d : ReportData::common())
        if (d.name() == QStringLiteral("企业资料"))
            return d;
    return ReportDataset();
}
} // namespace

class TestCompany : public QObject {
    Q_OBJECT
private slots:
    // Runs once: opens the test database, logs in, installs the message hook and registers the
    // master-data screens that the registry check in showsTheStoredRow looks for; the temporary
    // directory for logo files must be valid before any test writes into it.
    void initTestCase()
    {
        VANTOR_DB_INIT();
        TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"));
        Messages::installCoreHook();
        RegisterMasterDataScreens();
        QVERIFY(m_dir.isValid());
    }
    void cleanupTestCase() { TestDb::tearDown(); }
    // Runs before every test so each starts from the same names and with both logo columns null,
    // whatever the previous test stored.
    void init()
    {
        Db::exec(QStringLiteral("update DicComp set CoCnName = '本公司', CoEnName = '', CnCnLogo = null, CnEnLogo = null"));
    }

    // The values are written straight to the table before the window is built, so the window must
    // load them when constructed; the SWIFT field is reached through its object name, the others
    // through field().
    void showsTheStoredRow()
    {
        Db::exec(QStringLiteral("update DicComp set CoTax = '91320505MA1W', CoBankSWIFTCode = 'BKCHCNBJ95G'"));
        TfrmCompany w;
        QCOMPARE(w.windowTitle(), QStringLiteral("企业资料"));
        QCOMPARE(w.field(QStringLiteral("CoCnName"))->text(), QStringLiteral("本公司"));
        QCOMPARE(w.field(QStringLiteral("CoTax"))->text(), QStringLiteral("91320505MA1W"));
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("edtCoBankSWIFTCode"))->text(), QStringLiteral("BKCHCNBJ95G"));
        QVERIFY(!w.logo(QStringLiteral("CnCnLogo"))->hasImage());
        QVERIFY(ScreenRegistry::hasDialog(QStringLiteral("TfrmCompany")));
    }

    void writtenProfileIsWhatReportsPrint()
    {
        // A 120 by 40 PNG; the same size is looked for among the printed report items at the end
        // of this test.
        const QByteArray logo = imageBytes(QSize(120, 40), QColor(0x1f, 0x4e, 0x8c), "PNG");
        const QString file = m_dir.filePath(QStringLiteral("logo.png"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(logo);
        f.close();

        TfrmCompany w;
        Messages::Recorder rec;
        FileDialogs::Recorder files;
        files.answer(file, 1);
        // Every text field, each with its own value (a quote included).
        for (const QString &c : CompanyProfile::textColumns())
            w.field(c)->setText(c + QStringLiteral("＝万拓'") );
        // CoCnName is overwritten after the loop, which is why the dataset check below skips it
        // and the session row is compared for it separately.
        w.field(QStringLiteral("CoCnName"))->setText(QStringLiteral("苏州万拓电气成套设备有限公司"));
        // Opens the file dialog once; the first filter offered must be the bitmap one, and the
        // whole filter list must name all four picture patterns.
        w.chooseLogo(QStringLiteral("CnCnLogo"));
        QCOMPARE(files.calls.size(), 1);
        QCOMPARE(files.calls.first().filters.first(), QStringLiteral("图片(*.bmp)"));
        const QString offered = files.calls.first().filters.join(QLatin1Char(' '));
        for (const char *pattern : {"*.jpg", "*.jpeg", "*.png", "*.bmp"})
            QVERIFY(offered.contains(QLatin1String(pattern)));
        // The logo is written at once and shown; typed fields are kept meanwhile.
        QCOMPARE(storedLogo("CnCnLogo"), logo);
        QVERIFY(w.logo(QStringLiteral("CnCnLogo"))->hasImage());
        QCOMPARE(w.field(QStringLiteral("CoCnName"))->text(), QStringLiteral("苏州万拓电气成套设备有限公司"));
        // OK must save without showing any message and close the dialog as accepted.
        w.findChild<QAction *>(QStringLiteral("btnOK"))->trigger();
        QVERIFY(rec.records.isEmpty());
        QCOMPARE(w.result(), int(QDialog::Accepted));

        // The session's company row and the report dataset carry the same values.
        QCOMPARE(RowValueOf(Session::current().companyRow, QStringLiteral("CoCnName")), QStringLiteral("苏州万拓电气成套设备有限公司"));
        // Exactly one row is expected, every text column except CoCnName must hold the value typed
        // for it with its quote intact, and the logo bytes must be unchanged.
        const ReportDataset comp = companyDataset();
        QCOMPARE(comp.rowCount(), 1);
        for (const QString &c : CompanyProfile::textColumns())
            if (c != QLatin1String("CoCnName"))
                QCOMPARE(comp.value(0, c).toString(), c + QStringLiteral("＝万拓'"));
        QCOMPARE(comp.value(0, QStringLiteral("CnCnLogo")).toByteArray(), logo);

        // A letterhead prints both.
        Report r;
        // A title band with a picture object sourced from logo and a text object naming two
        // company fields; once prepared, the text reads the name, a space and the CoTax value,
        // e.g. 苏州万拓电气成套设备有限公司 CoTax＝万拓'.
        r.loadTemplate(QStringLiteral(R"({"format":"vantor-report","version":1,"bands":[{"type":"reportTitle","height":30,"objects":[
            {"type":"picture","source":"logo","left":0,"top":0,"width":30,"height":10},
            {"type":"text","left":40,"top":0,"width":120,"height":8,"text":"[企业资料.CoCnName] [企业资料.CoTax]"}]}]})")
                           .toUtf8());
        r.addDataset(comp);
        const ReportDocument doc = r.prepare();
        QVERIFY(doc.allText().contains(QStringLiteral("苏州万拓电气成套设备有限公司 CoTax＝万拓'")));
        // The logo counts as printed when any item on the first page is an image of the stored 120
        // by 40 size.
        bool printed = false;
        for (const ReportItem &it : doc.pages.at(0).items)
            printed = printed || (it.kind == ReportItem::Image && it.image.size() == QSize(120, 40));
        QVERIFY(printed);
    }

    // Each row gives a file name, its contents and whether a logo should result; every accepted
    // row is 64 by 32 so the displayed size can be checked.
    void onlyPicturesBecomeLogos_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("png") << QStringLiteral("a.png") << imageBytes(QSize(64, 32), Qt::red, "PNG") << true;
        QTest::newRow("jpeg") << QStringLiteral("a.jpg") << imageBytes(QSize(64, 32), Qt::green, "JPEG") << true;
        QTest::newRow("bmp") << QStringLiteral("a.bmp") << imageBytes(QSize(64, 32), Qt::blue, "BMP") << true;
        // The content decides, not the name.
        QTest::newRow("png named bmp") << QStringLiteral("b.bmp") << imageBytes(QSize(64, 32), Qt::red, "PNG") << true;
        // Starts with the two letters a bitmap file begins with, yet holds no image, and must
        // still be refused.
        QTest::newRow("text named bmp") << QStringLiteral("c.bmp") << QByteArray("BM this is not a bitmap") << false;
        // The first 40 bytes of a valid PNG, cut short so it cannot be decoded.
        QTest::newRow("truncated png") << QStringLiteral("d.png") << imageBytes(QSize(64, 32), Qt::red, "PNG").left(40) << false;
        QTest::newRow("empty file") << QStringLiteral("e.jpg") << QByteArray() << false;
        // The gif row is refused too, since the message names only JPEG, PNG and BMP.
        QTest::newRow("gif") << QStringLiteral("f.gif") << QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs=") << false;
    }
    void onlyPicturesBecomeLogos()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        // A 10 by 10 logo is stored first, so a refusal can be shown to leave both the column and
        // the displayed image at this size.
        const QByteArray before = imageBytes(QSize(10, 10), Qt::black, "PNG");
        Db::exec(QStringLiteral("update DicComp set CnEnLogo = ?"), {before});
        const QString file = m_dir.filePath(name);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        TfrmCompany w;
        Messages::Recorder rec;
        FileDialogs::Recorder files;
        files.answer(file, 1);
        // For an accepted file the stored bytes must equal the file's bytes exactly, not a
        // re-encoding of them.
        w.chooseLogo(QStringLiteral("CnEnLogo"));
        if (accepted) {
            QVERIFY(rec.records.isEmpty());
            QCOMPARE(storedLogo("CnEnLogo"), bytes);
            QCOMPARE(w.logo(QStringLiteral("CnEnLogo"))->image().size(), QSize(64, 32));
        } else {
            // A refusal shows exactly one 提示 message and keeps the earlier logo in the table and
            // on screen.
            QCOMPARE(rec.records.size(), 1);
            QCOMPARE(rec.records.first().title, QStringLiteral("提示"));
            QVERIFY(rec.last().contains(QStringLiteral("不是JPEG、PNG或BMP格式的图片，Logo未作更改。")));
            QCOMPARE(storedLogo("CnEnLogo"), before);
            QCOMPARE(w.logo(QStringLiteral("CnEnLogo"))->image().size(), QSize(10, 10));
        }
        // A cancelled choice changes nothing either.
        w.chooseLogo(QStringLiteral("CnEnLogo"));
        // The recorder's single queued answer was used by the first call, so the second call gets
        // nothing chosen; the count shows both calls reached the dialog.
        QCOMPARE(files.calls.size(), 2);
    }

    void logoShownWithoutDistortion()
    {
        // A 400 by 100 logo in a 200 by 200 view is scaled to fit, giving 200 by 50: the width
        // stays four times the height and the rectangle stays inside the view.
        Db::exec(QStringLiteral("update DicComp set CnCnLogo = ?"), {imageBytes(QSize(400, 100), Qt::red, "PNG")});
        TfrmCompany w;
        PictureView *v = w.logo(QStringLiteral("CnCnLogo"));
        v->resize(200, 200);
        const QRect r = v->imageRect();
        QVERIFY(r.width() <= 200 && r.height() <= 200);
        QCOMPARE(r.width(), 4 * r.height());
        QVERIFY(v->rect().contains(r));
        // A small logo keeps its own size.
        Db::exec(QStringLiteral("update DicComp set CnCnLogo = ?"), {imageBytes(QSize(40, 30), Qt::red, "PNG")});
        TfrmCompany small;
        small.logo(QStringLiteral("CnCnLogo"))->resize(200, 200);
        // A 40 by 30 logo already fits the 200 by 200 view, so it is drawn at 40 by 30 rather than
        // enlarged.
        QCOMPARE(small.logo(QStringLiteral("CnCnLogo"))->imageRect().size(), QSize(40, 30));
    }

    void storedNonPictureIsNotDrawn()
    {
        // Text bytes stored in the logo column must leave the view without an image and show a
        // placeholder message instead.
        Db::exec(QStringLiteral("update DicComp set CnCnLogo = ?"), {QByteArray("not a picture at all")});
        TfrmCompany w;
        QVERIFY(!w.logo(QStringLiteral("CnCnLogo"))->hasImage());
        QVERIFY(w.logo(QStringLiteral("CnCnLogo"))->placeholderText().contains(QStringLiteral("不是可以显示的图片")));
    }

    void deletingALogoAsksFirst()
    {
        const QByteArray logo = imageBytes(QSize(30, 30), Qt::red, "PNG");
        Db::exec(QStringLiteral("update DicComp set CnCnLogo = ?, CnEnLogo = ?"), {logo, logo});
        TfrmCompany w;
        {
            // Answers No to the question; the scope ends this recorder before the one answering
            // Yes is created.
            Messages::Recorder no(false);
            w.findChild<QAction *>(QStringLiteral("mniDelCnLogo"))->trigger();
            QCOMPARE(no.records.size(), 1);
            QCOMPARE(no.records.first().kind, Messages::Kind::Question);
            QCOMPARE(no.records.first().title, QStringLiteral("提示"));
            QCOMPARE(no.last(), QStringLiteral("删除Logo可能影响引用该Logo的报表，您确定要删除吗？"));
            // Declining keeps both the stored bytes and the shown image.
            QCOMPARE(storedLogo("CnCnLogo"), logo);
            QVERIFY(w.logo(QStringLiteral("CnCnLogo"))->hasImage());
        }
        // Answering Yes clears only CnCnLogo, in the table, in the view and in the report dataset.
        Messages::Recorder yes(true);
        w.findChild<QAction *>(QStringLiteral("mniDelCnLogo"))->trigger();
        QVERIFY(storedLogo("CnCnLogo").isEmpty());
        QVERIFY(!w.logo(QStringLiteral("CnCnLogo"))->hasImage());
        // The other logo stays.
        QCOMPARE(storedLogo("CnEnLogo"), logo);
        QVERIFY(companyDataset().value(0, QStringLiteral("CnCnLogo")).toByteArray().isEmpty());
    }

    void aTableWithoutRowGetsOne()
    {
        // With no row at all, saving must insert one; the window lives in its own scope so it is
        // destroyed before the table is counted, and the new row is expected at CompID 1.
        Db::exec(QStringLiteral("delete from DicComp"));
        {
            TfrmCompany w;
            w.field(QStringLiteral("CoCnName"))->setText(QStringLiteral("新公司"));
            Messages::Recorder rec;
            w.findChild<QAction *>(QStringLiteral("btnOK"))->trigger();
            QVERIFY(rec.records.isEmpty());
        }
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicComp")).toInt(), 1);
        QCOMPARE(Db::scalar(QStringLiteral("select CoCnName from DicComp where CompID = 1")).toString(), QStringLiteral("新公司"));
    }

private:
    // Reads one column of a row map through Db::value; used to check the session's company row by
    // column name.
    static QString RowValueOf(const QVariantMap &row, const QString &column) { return Db::value(row, column).toString(); }
    // Holds the logo files the tests write; created with the test object and removed with it.
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestCompany)
#include "tst_company.moc"
