// Exports read back: the .xlsx through an independent reader (Python's
// zipfile + XML), the CSV parsed, HTML, RTF and text; Chinese intact; the
// extension rule, selected rows, "请先查询资料！"; the printed pages as PDF.
#include "support/TestDb.h"
#include "core/SheetReader.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FileDialogs.h"
#include "ui/GridExport.h"
#include "ui/GridProxyModel.h"
#include "ui/GridPrint.h"
#include "ui/GridStyle.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "core/RecordSet.h"
#include "report/PreviewPages.h"
#include "report/ReportPreview.h"
#include "report/ReportServices.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {
// Returns an empty string when the file cannot be opened; raw, when given, gets the bytes for the
// BOM, "PK" and "%PDF" checks.
QString readAll(const QString &file, QByteArray *raw = nullptr)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray b = f.readAll();
    if (raw)
        *raw = b;
    return QString::fromUtf8(b);
}

// Minimal CSV parser (quoted fields, doubled quotes, CRLF).
// The exported file read back by the import's own reader: what the program
// writes, it can read again.
QList<QStringList> readCsv(const QString &file)
{
    // Reads sheet 0 as rows of texts, so the header, each data row and the footer come back as one
    // list each.
    return SheetReader::open(file)->read(0).table();
}

// Prints each row of the first worksheet as "ref=value" cells joined by '|', shared and inline
// strings as text and other cells as "N:" plus the stored value, so numbers can be told from
// texts. Rows are joined by '\n' with no trailing newline, so splitting yields exactly the row
// count.
const char *reader = R"PY(
import sys, zipfile, xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
shared = []
if 'xl/sharedStrings.xml' in z.namelist():
    for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns):
        shared.append(''.join(t.text or '' for t in si.iter('{%s}t' % ns['m'])))
sheet = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))
out = []
for row in sheet.iter('{%s}row' % ns['m']):
    cells = []
    for c in row.findall('m:c', ns):
        t = c.get('t')
        if t == 's':
            v = shared[int(c.find('m:v', ns).text)]
        elif t == 'inlineStr':
            v = ''.join(x.text or '' for x in c.iter('{%s}t' % ns['m']))
        elif t == 'str':
            v = c.find('m:v', ns).text
        else:
            v = 'N:' + c.find('m:v', ns).text
        cells.append(c.get('r') + '=' + v)
    out.append('|'.join(cells))
sys.stdout.buffer.write('\n'.join(out).encode('utf-8'))
)PY";
} // namespace

// One grid and record set serve every slot, and Qt Test runs slots in declaration order:
// notQueriedYet sees the set unopened and opens it for the slots after it.
class TestExport : public QObject {
    Q_OBJECT
    ConfiguredGrid *m_grid = nullptr;
    RecordSet *m_rs = nullptr;
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        m_grid = new ConfiguredGrid;
        QList<GridColumn> cols;
        GridColumn c;
        c.field = QStringLiteral("Code"); c.caption = QStringLiteral("编号"); c.width = 60; cols << c;
        c.field = QStringLiteral("Name"); c.caption = QStringLiteral("名称"); c.width = 120; cols << c;
        // The hidden column must not appear in any export; several checks look for its caption or
        // values.
        c.field = QStringLiteral("Secret"); c.caption = QStringLiteral("隐藏"); c.visible = false; cols << c;
        c.visible = true;
        // With sum set the footer totals 1.5 + 2.25 + 10.0 = 13.75.
        c.field = QStringLiteral("Amount"); c.caption = QStringLiteral("金额"); c.width = 80; c.dotSize = 2; c.sum = true; cols << c;
        m_grid->setColumns(cols);
        // With the hidden column left out, the footer row reads empty, "合计", "13.75", as the CSV
        // check expects.
        m_grid->setFooter(true, 1, QStringLiteral("合计"));
        m_rs = new RecordSet(m_grid);
        // The names carry a comma, double quotes and braces to exercise CSV quoting, HTML escaping
        // and RTF brace escaping.
        m_rs->setQuery(QStringLiteral("select 'A1' as Code, '螺丝, \"大\"' as Name, 'x' as Secret, 1.5 as Amount"
                                      " union all select 'B2', '齿轮{箱}', 'y', 2.25"
                                      " union all select 'C3', '电机', 'z', 10.0"));
        m_grid->setRecordSet(m_rs);
    }
    void cleanupTestCase()
    {
        delete m_grid;
        TestDb::tearDown();
    }

    void notQueriedYet()
    {
        Messages::Recorder msgs;
        FileDialogs::Recorder files;
        // The record set is not open yet, so the export refuses before any file dialog is shown.
        QVERIFY(!ExportGrid(m_grid, QStringLiteral("x"), true));
        QCOMPARE(msgs.last(), QStringLiteral("请先查询资料！"));
        QCOMPARE(msgs.records.last().title, QStringLiteral("错误"));
        QCOMPARE(msgs.records.last().kind, Messages::Kind::Error);
        QVERIFY(files.calls.isEmpty());
        m_rs->open();
    }

    void extensionRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("result");
        // The formats by index are xlsx, csv, htm, rtf, txt. A matching extension is kept whatever
        // its case, a missing one is added, and a different one stays with the right one appended.
        QTest::newRow("xlsx added") << QStringLiteral("/t/a") << 0 << QStringLiteral("/t/a.xlsx");
        QTest::newRow("xlsx kept") << QStringLiteral("/t/a.XLSX") << 0 << QStringLiteral("/t/a.XLSX");
        QTest::newRow("csv after xlsx") << QStringLiteral("/t/a.xlsx") << 1 << QStringLiteral("/t/a.xlsx.csv");
        QTest::newRow("htm") << QStringLiteral("/t/a.htm") << 2 << QStringLiteral("/t/a.htm");
        QTest::newRow("rtf") << QStringLiteral("/t/报表") << 3 << QStringLiteral("/t/报表.rtf");
        QTest::newRow("txt") << QStringLiteral("/t/a.Txt") << 4 << QStringLiteral("/t/a.Txt");
    }
    void extensionRule()
    {
        QFETCH(QString, name);
        QFETCH(int, format);
        QFETCH(QString, result);
        QCOMPARE(GridExportFileName(name, GridExportFormat(format)), result);
    }

    void dialogAndFormats_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("ext");
        QTest::newRow("xlsx") << 0 << QStringLiteral("xlsx");
        QTest::newRow("csv") << 1 << QStringLiteral("csv");
        QTest::newRow("htm") << 2 << QStringLiteral("htm");
        QTest::newRow("rtf") << 3 << QStringLiteral("rtf");
        QTest::newRow("txt") << 4 << QStringLiteral("txt");
    }
    void dialogAndFormats()
    {
        QFETCH(int, filter);
        QFETCH(QString, ext);
        FileDialogs::Recorder files;
        Messages::Recorder msgs;
        const QString base = m_dir.filePath(QStringLiteral("导出_%1").arg(filter));
        // The recorder answers the dialog with this base name and filter index; the export then
        // adds the extension, as extensionRule shows.
        files.answer(base, filter);
        QVERIFY(ExportGrid(m_grid, QStringLiteral("操作日志"), true));
        QVERIFY(msgs.records.isEmpty());
        QCOMPARE(files.calls.size(), 1);
        QCOMPARE(files.calls.first().title, QStringLiteral("请选择保存数据的位置及文件格式..."));
        QCOMPARE(files.calls.first().defaultName, QStringLiteral("操作日志"));
        // Each file type is named in Chinese, in the order of the formats.
        QCOMPARE(files.calls.first().filters,
                 (QStringList{QStringLiteral("Excel 工作簿 (*.xlsx)"), QStringLiteral("CSV 逗号分隔文件 (*.csv)"),
                              QStringLiteral("HTML 网页文件 (*.htm)"), QStringLiteral("RTF 富文本文件 (*.rtf)"),
                              QStringLiteral("文本文件 (*.txt)")}));
        QVERIFY(files.calls.first().filters.at(filter).endsWith(QStringLiteral("(*.%1)").arg(ext)));
        const QString file = base + QLatin1Char('.') + ext;
        QVERIFY2(QFile::exists(file), qPrintable(file));
        QByteArray raw;
        const QString text = readAll(file, &raw);

        if (ext == QLatin1String("csv")) {
            // The UTF-8 byte order mark comes before the text.
            QVERIFY(raw.startsWith("\xEF\xBB\xBF"));
            const QList<QStringList> rows = readCsv(file);
            // Header, three data rows and the footer.
            QCOMPARE(rows.size(), 5);
            QCOMPARE(rows.at(0), (QStringList{QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("金额")}));
            QCOMPARE(rows.at(1), (QStringList{QStringLiteral("A1"), QStringLiteral("螺丝, \"大\""), QStringLiteral("1.50")}));
            QCOMPARE(rows.at(4), (QStringList{QString(), QStringLiteral("合计"), QStringLiteral("13.75")}));
        } else if (ext == QLatin1String("txt")) {
            const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), 5);
            QCOMPARE(lines.at(2), QStringLiteral("B2\t齿轮{箱}\t2.25"));
            QVERIFY(!text.contains(QStringLiteral("隐藏")));
        } else if (ext == QLatin1String("htm")) {
            QVERIFY(text.contains(QStringLiteral("<th>名称</th>")));
            QVERIFY(text.contains(QStringLiteral("螺丝, &quot;大&quot;")));
            QVERIFY(text.contains(QStringLiteral("10.00")));
            QVERIFY(!text.contains(QStringLiteral("隐藏")));
        } else if (ext == QLatin1String("rtf")) {
            QVERIFY(text.startsWith(QStringLiteral("{\\rtf1")));
            // Chinese only as \u escapes: the file itself is plain ASCII.
            for (char ch : raw)
                QVERIFY(uchar(ch) < 0x80);
            QVERIFY(text.contains(QStringLiteral("\\u%1?\\u%2?").arg(qint16(QChar(u'电').unicode())).arg(qint16(QChar(u'机').unicode()))));
            QVERIFY(text.contains(QStringLiteral("\\{")));   // braces escaped
        } else {
            // An .xlsx file is a zip archive, which starts with "PK".
            QVERIFY(raw.startsWith("PK"));
            const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
            if (python.isEmpty())
                QSKIP("python3 is not available to read the workbook");
            QProcess p;
            p.start(python, {QStringLiteral("-c"), QString::fromLatin1(reader), file});
            QVERIFY(p.waitForFinished(30000));
            QCOMPARE(p.exitCode(), 0);
            const QStringList rows = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
            QCOMPARE(rows.size(), 5);
            QCOMPARE(rows.at(0), QStringLiteral("A1=编号|B1=名称|C1=金额"));
            // The workbook stores the amount as the number 1.5, while the CSV carries the
            // formatted text "1.50".
            QCOMPARE(rows.at(1), QStringLiteral("A2=A1|B2=螺丝, \"大\"|C2=N:1.5"));
            QCOMPARE(rows.at(3), QStringLiteral("A4=C3|B4=电机|C4=N:10"));
            // The footer's first cell is empty, so the row has no A5 cell at all.
            QCOMPARE(rows.at(4), QStringLiteral("B5=合计|C5=N:13.75"));
        }
    }

    void selectedRowsOnly()
    {
        FileDialogs::Recorder files;
        const QString base = m_dir.filePath(QStringLiteral("sel.csv"));
        files.answer(base, 1);
        QItemSelectionModel *sel = m_grid->view()->selectionModel();
        // Rows are selected as 2 then 0, yet the file lists A1 before C3, so the grid's order
        // decides, not the order of selection.
        sel->select(m_grid->proxy()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        sel->select(m_grid->proxy()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(ExportGrid(m_grid, QStringLiteral("x"), false));
        const QList<QStringList> rows = readCsv(base);
        QCOMPARE(rows.size(), 4);   // titles, two rows, footer
        QCOMPARE(rows.at(1).first(), QStringLiteral("A1"));
        QCOMPARE(rows.at(2).first(), QStringLiteral("C3"));
        QVERIFY(!sel->hasSelection());   // the export clears the selection
    }

    void cancelledDialogWritesNothing()
    {
        FileDialogs::Recorder files;
        files.cancel();
        // Cancelling returns false after exactly one dialog and writes no file.
        QVERIFY(!ExportGrid(m_grid, QStringLiteral("x"), true));
        QCOMPARE(files.calls.size(), 1);
    }

    void printedPagesAsPdf()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("grid.pdf"));
        QVERIFY(ExportGridPdf(m_grid, QStringLiteral("操作日志查询结果"), pdf));
        QByteArray raw;
        readAll(pdf, &raw);
        QVERIFY(raw.startsWith("%PDF"));
        // A blank document would be smaller; this is a rough check that content was drawn.
        QVERIFY(raw.size() > 1000);
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // Without pdftotext only the header and the size are checked.
        if (pdftotext.isEmpty())
            return;
        QProcess p;
        p.start(pdftotext, {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(20000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        for (const char *want : {"操作日志查询结果", "齿轮{箱}", "电机", "合计", "13.75", "第 1"})
            QVERIFY2(text.contains(QString::fromUtf8(want)), qPrintable(want + QStringLiteral(" in ") + text));
        QVERIFY(!text.contains(QLatin1String("Secret")) && !text.contains(QStringLiteral("隐藏")));
    }

    void printsInTheReportPreview()
    {
        // Grid printing opens the preview window of reports, with its tool bar.
        bool shown = false;
        int pages = 0;
        QString zoom;
        QStringList commands;
        QImage page;
        // Takes the place of running dialogs: for a report preview it records pages, zoom, named
        // tool bar actions and a rendered first page, then returns Accepted so no window waits;
        // any other dialog is rejected.
        ReportServices::setDialogRunner([&](QDialog *d) {
            auto *preview = qobject_cast<ReportPreview *>(d);
            if (!preview)
                return int(QDialog::Rejected);
            shown = true;
            pages = preview->pages().pageCount();
            zoom = preview->findChild<QComboBox *>(QStringLiteral("cbbZoom"))->currentText();
            for (QAction *a : preview->findChild<QToolBar *>(QStringLiteral("tbPreview"))->actions())
                if (!a->objectName().isEmpty())
                    commands << a->objectName();
            // At 50 dpi an A4 page is 413 by 585 pixels: 210 and 297 mm times 50/25.4, rounded.
            page = preview->pages().renderPage(0, 50);
            return int(QDialog::Accepted);
        });
        PrintGrid(m_grid, QStringLiteral("操作日志查询结果"));
        // Cleared so dialogs after this test run normally again.
        ReportServices::setDialogRunner({});
        QVERIFY(shown);
        QCOMPARE(pages, 1);
        QCOMPARE(zoom, QStringLiteral("适合宽度"));
        QCOMPARE(commands, (QStringList{QStringLiteral("actPrint"), QStringLiteral("actExportPdf"), QStringLiteral("actExportImage"),
                                        QStringLiteral("actFirst"), QStringLiteral("actPrior"), QStringLiteral("actNext"),
                                        QStringLiteral("actLast"), QStringLiteral("actClose")}));
        // A4 portrait at 50 dpi, with the table painted on it.
        QCOMPARE(page.size(), QSize(qRound(210 * 50 / 25.4), qRound(297 * 50 / 25.4)));
        // Counts non-white pixels; more than 500 shows the table was painted, not just an empty
        // page.
        int ink = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                ink += page.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        QVERIFY(ink > 500);
    }
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
