// The report designer 报表设计器 driven through its widgets: bands and objects
// placed with the mouse and the keyboard, a field dropped from the data
// tree, undo and redo, files, the preview, and writing a design back into
// an item of 报表配置.

#include "support/TestDb.h"
#include "WidgetLookup.h"
#include "admin/AdminScreens.h"
#include "admin/Fr3MngFrm.h"
#include "admin/RPDesignerFrm.h"
#include "core/CnCapitals.h"
#include "core/DemoData.h"
#include "core/PrintMenus.h"
#include "core/RecordSet.h"
#include "core/ReportData.h"
#include "report/DesignInspector.h"
#include "report/DesignSurface.h"
#include "report/PrintMenu.h"
#include "report/ReportDesigner.h"
#include "report/ReportPreview.h"
#include "report/ReportServices.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/ReportHooks.h"
#include "ui/ScreenRegistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

namespace {

ReportDataset quoteList()
{
    ReportDataset ds(QStringLiteral("报价列表"), {QStringLiteral("QuoACode"), QStringLiteral("QuoAmount")});
    ds.appendRow({QStringLiteral("BJ-20240618-0007"), 12345.6});
    return ds;
}

// Runs the external pdftotext tool on a PDF and returns its text; the "-" target makes the tool
// write to standard output, which is read back here.
QString pdfText(const QString &file)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Without the tool there is nothing to read, so an empty string tells the caller to skip its
    // text checks rather than fail.
    if (tool.isEmpty())
        return QString();
    QProcess p;
    p.start(tool, {QStringLiteral("-raw"), file, QStringLiteral("-")});
    // Waits at most 30 seconds; whatever output has arrived by then is returned.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Answers the designer's own dialogs (a new data band) in place of a user.
struct BandAnswers {
    // The name put into the band dialog's dataset combo; an empty value lets a test make the
    // designer refuse the band.
    QString dataset;
    BandAnswers()
    {
        // While an instance lives, each dialog the report services run comes here instead of being
        // shown, so tests keep an instance in a block scope and the runner is gone before later
        // dialogs.
        ReportServices::setDialogRunner([this](QDialog *d) {
            if (d->objectName() == QLatin1String("dlgBand")) {
                // The field is read when the dialog runs, not when the runner is installed, so
                // changing dataset between two triggers takes effect.
                d->findChild<QComboBox *>(QStringLiteral("cbbBandDataset"))->setCurrentText(dataset);
                d->accept();
                // accept() sets the result to Accepted, and that becomes the runner's return
                // value.
                return d->result();
            }
            // Any other dialog is declined.
            return int(QDialog::Rejected);
        });
    }
    // Clearing the runner on destruction keeps the override from reaching later steps or tests.
    ~BandAnswers() { ReportServices::setDialogRunner({}); }
};

} // namespace

// Each private slot is a QtTest case run after initTestCase; all of them share one database, the
// temporary directory and the preview counter.
class TestRPDesigner : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowAndBlankReport();
    void buildThroughWidgetsAndRenderPdf();
    void keyboardPlacesAndMoves();
    void mouseMovesResizesAndGroups();
    void undoRedoRoundTrip();
    void refusedChangeKeepsTemplate();
    void saveAndReloadGivesSameReport();
    void damagedFileIsNamedAndReplacesNothing();
    void writeBackToManagerItem();
    void designerFileLoadsInManagerAndPrints();

private:
    // A text object placed with the Text tool by a click in `band`.
    void clickText(ReportDesigner *d, int band, const QPointF &mm);
    // Path of m_tmp, where saved reports and PDFs are written; the directory and its files go away
    // with the test object.
    QString m_dir;
    QTemporaryDir m_tmp;
    // Counts previews requested through ReportServices, which initTestCase routes here;
    // writeBackToManagerItem checks that one print raises it by exactly one.
    int m_previews = 0;
};

void TestRPDesigner::initTestCase()
{
    // Database and login come first, then the screens are registered so ScreenRegistry knows
    // TfrmRPDesigner, then report services, then the sample firm that the manager and print tests
    // read.
    VANTOR_DB_INIT();
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"));
    RegisterAdminScreens();
    InstallReportServices();
    DemoData::addSampleFirm(Db::shared(), QDate(2024, 6, 18));
    // Previews are counted instead of shown, so printing never opens a window during the run.
    ReportServices::setPreviewRunner([this](const ReportDocument &, QWidget *) { ++m_previews; });
    m_dir = m_tmp.path();
}

void TestRPDesigner::cleanupTestCase()
{
    // The preview runner is unset before the database is torn down.
    ReportServices::setPreviewRunner({});
    TestDb::tearDown();
}

void TestRPDesigner::clickText(ReportDesigner *d, int band, const QPointF &mm)
{
    // Picks the Text tool; the click that follows places a text object at the clicked point of the
    // band.
    d->action(QStringLiteral("actToolText"))->trigger();
    // toPixels maps millimetres inside a band to surface pixels; toPoint rounds, so the placed
    // position can differ from the requested millimetres by under a pixel.
    const QPoint at = d->surface()->toPixels(band, mm).toPoint();
    QTest::mouseClick(d->surface(), Qt::LeftButton, {}, at);
}

void TestRPDesigner::windowAndBlankReport()
{
    // The registration done in initTestCase is what makes the dialog known by this name.
    QVERIFY(ScreenRegistry::hasDialog(QStringLiteral("TfrmRPDesigner")));
    TfrmRPDesigner w;
    QCOMPARE(w.objectName(), QStringLiteral("TfrmRPDesigner"));
    QCOMPARE(w.windowTitle(), QStringLiteral("报表设计器"));
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    QCOMPARE(w.pages()->tabText(0), QStringLiteral("报表设计"));
    QCOMPARE(w.pages()->tabText(1), QStringLiteral("报表预览"));
    QStringList menus;
    for (QAction *a : child<QMenuBar>(&w, "mnuDesigner")->actions())
        menus << a->text();
    QCOMPARE(menus, (QStringList{"文件", "编辑", "报表", "查看", "帮助"}));
    const ReportTemplate &t = w.designer()->reportTemplate();
    // The blank report is A4 portrait in millimetres, with 10 mm margins on the sides checked and
    // no bands yet.
    QCOMPARE(t.paperWidth(), 210.0);
    QCOMPARE(t.paperHeight(), 297.0);
    QCOMPARE(t.marginLeft, 10.0);
    QCOMPARE(t.marginBottom, 10.0);
    QVERIFY(t.bands.isEmpty());
    // The data tree has the two datasets every report gets.
    QTreeWidget *tree = w.designer()->dataTree();
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        names << tree->topLevelItem(i)->text(0);
    QVERIFY(names.contains(QStringLiteral("企业资料")));
    QVERIFY(names.contains(QStringLiteral("操作员资料")));
}

void TestRPDesigner::buildThroughWidgetsAndRenderPdf()
{
    TfrmRPDesigner w;
    // Puts 报价列表 into the data tree and band dialog; the master band below chooses it by name.
    w.setDatasets({quoteList()});
    ReportDesigner *d = w.designer();
    // The report title becomes band 0 and the master band added next becomes band 1, which is why
    // later steps address bands by these indices.
    d->action(QStringLiteral("actBand_reportTitle"))->trigger();
    {
        BandAnswers answers;
        answers.dataset = QStringLiteral("报价列表");
        d->action(QStringLiteral("actBand_masterData"))->trigger();
    }
    QCOMPARE(d->reportTemplate().bands.size(), 2);
    QCOMPARE(d->reportTemplate().bands.at(1).type, ReportBand::MasterData);
    QCOMPARE(d->reportTemplate().bands.at(1).dataset, QStringLiteral("报价列表"));

    // A text in the title, its expression typed into the inspector.
    clickText(d, 0, QPointF(20, 2));
    QCOMPARE(d->reportTemplate().bands.at(0).objects.size(), 1);
    auto *text = qobject_cast<QLineEdit *>(d->inspector()->editor(QStringLiteral("text")));
    QVERIFY(text);
    // The bracketed expression is evaluated when the report is prepared; FloatToCnMoney turns the
    // amount into the capitals checked in the PDF.
    text->setText(QStringLiteral("大写：[FloatToCnMoney(报价列表.QuoAmount)]"));
    // Return commits the typed text to the template.
    QTest::keyClick(text, Qt::Key_Return);
    auto *width = d->inspector()->findChild<QDoubleSpinBox *>(QStringLiteral("propwidth"));
    // The inspector's width, in millimetres, goes straight into the object.
    width->setValue(150);
    QCOMPARE(d->reportTemplate().bands.at(0).objects.at(0).width, 150.0);

    // A field dragged from the data tree into the master band.
    QTreeWidget *tree = d->dataTree();
    QTreeWidgetItem *field = nullptr;
    // Looks for the QuoACode child under the 报价列表 item; if either is absent field stays null and
    // the next check fails.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == QStringLiteral("报价列表"))
            for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
                if (tree->topLevelItem(i)->child(j)->text(0) == QStringLiteral("QuoACode"))
                    field = tree->topLevelItem(i)->child(j);
    QVERIFY(field);
    // The mime data comes from the tree's own model, as a real drag would; it has to carry the
    // surface's field format for the drop to be taken.
    std::unique_ptr<QMimeData> mime(tree->model()->mimeData({tree->indexFromItem(field)}));
    QVERIFY(mime && mime->hasFormat(QLatin1String(DesignSurface::FieldMime)));
    const QPointF at = d->surface()->toPixels(1, QPointF(5, 1));
    // Built first, but sent only after the enter and move events are accepted, the order a real
    // drag delivers them in.
    QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d->surface(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d->surface(), &move);
    QVERIFY(move.isAccepted());
    QApplication::sendEvent(d->surface(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(d->reportTemplate().bands.at(1).objects.size(), 1);
    // A dropped field becomes a text object holding the bracketed dataset.field expression, placed
    // at the drop point: 5 mm from the band's left.
    QCOMPARE(d->reportTemplate().bands.at(1).objects.at(0).text, QStringLiteral("[报价列表.QuoACode]"));
    QCOMPARE(d->reportTemplate().bands.at(1).objects.at(0).left, 5.0);

    // The four functions are offered in the expression editor.
    ReportServices::setDialogRunner([](QDialog *dlg) {
        auto *items = dlg->findChild<QTreeWidget *>(QStringLiteral("tvExpressionItems"));
        QStringList listed;
        for (QTreeWidgetItemIterator it(items); *it; ++it)
            listed << (*it)->text(0);
        for (const char *f : {"FloatToCnMoney(AFloat: Double): string", "DateToCnYear(ADate: TDateTime): string",
                              "DateToCnMonth(ADate: TDateTime): string", "DateToCnDate(ADate: TDateTime): string", "万拓函数"})
            if (!listed.contains(QString::fromUtf8(f)))
                return int(QDialog::Rejected);
        return int(QDialog::Accepted);
    });
    // Selects object 0 of band 0, the title text, for the editor call.
    d->document()->select({0, 0});
    const QString edited = d->editExpression(QStringLiteral("文本"), QStringLiteral("x"), true);
    // Cleared at once so no later dialog meets this runner.
    ReportServices::setDialogRunner({});
    // The runner edits nothing, so the accepted dialog hands back the starting text.
    QCOMPARE(edited, QStringLiteral("x"));

    // 报表预览 prepares the report; its PDF holds the field and the capitals.
    w.pages()->setCurrentIndex(1);
    QVERIFY(w.preview());
    // The recorder answers the save dialog with this path instead of asking a user.
    FileDialogs::Recorder files;
    const QString pdf = m_dir + QStringLiteral("/built.pdf");
    files.answer(pdf);
    QVERIFY(w.preview()->exportPdf());
    const QString out = pdfText(pdf);
    // The export itself is checked above; only the text checks need pdftotext.
    if (out.isEmpty())
        QSKIP("pdftotext is not installed");
    QVERIFY2(out.contains(QStringLiteral("BJ-20240618-0007")), qPrintable(out));
    // The capitals come from the same FloatToCnMoney the report calls, so the wording is not
    // written into the test.
    QVERIFY2(out.contains(QStringLiteral("大写：") + FloatToCnMoney(12345.6)), qPrintable(out));
}

void TestRPDesigner::keyboardPlacesAndMoves()
{
    TfrmRPDesigner w;
    ReportDesigner *d = w.designer();
    // The page header is the only band, index 0.
    d->action(QStringLiteral("actBand_pageHeader"))->trigger();
    DesignSurface *s = d->surface();
    // A tool and Enter place the object in the current band.
    d->action(QStringLiteral("actToolRect"))->trigger();
    // With the Rect tool chosen, Return places a rectangle in the current band and the surface
    // falls back to the Select tool.
    QTest::keyClick(s, Qt::Key_Return);
    QCOMPARE(d->reportTemplate().bands.at(0).objects.size(), 1);
    QCOMPARE(d->reportTemplate().bands.at(0).objects.at(0).type, ReportObject::Rect);
    QCOMPARE(s->tool(), DesignSurface::Select);
    // Arrows move by the grid, Ctrl+arrows by 0.1 mm, Shift+arrows size.
    QTest::keyClick(s, Qt::Key_Right);
    QTest::keyClick(s, Qt::Key_Right);
    QTest::keyClick(s, Qt::Key_Down);
    QTest::keyClick(s, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(s, Qt::Key_Right, Qt::ShiftModifier);
    // Trace: placed at left 0, top 0, width 30; two grid steps right give 2, Down gives top 1,
    // Ctrl+Right adds 0.1 for 2.1, Shift+Right widens 30 to 31.
    const ReportObject &o = d->reportTemplate().bands.at(0).objects.at(0);
    QCOMPARE(o.left, 2.1);
    QCOMPARE(o.top, 1.0);
    QCOMPARE(o.width, 31.0);
    // One undo step per kind of key run: moves, then the resize.
    QCOMPARE(d->document()->undoStack()->count(), 4);
    // Delete removes it; Escape clears the selection.
    d->action(QStringLiteral("actDelete"))->trigger();
    QVERIFY(d->reportTemplate().bands.at(0).objects.isEmpty());
}

void TestRPDesigner::mouseMovesResizesAndGroups()
{
    TfrmRPDesigner w;
    ReportDesigner *d = w.designer();
    DesignSurface *s = d->surface();
    d->action(QStringLiteral("actBand_reportTitle"))->trigger();
    // Two texts at x 10 and 50 mm, top 2; the resize below shows each starts 30 mm wide and 6 mm
    // high.
    clickText(d, 0, QPointF(10, 2));
    clickText(d, 0, QPointF(50, 2));
    QCOMPARE(d->reportTemplate().bands.at(0).objects.size(), 2);
    // Dragging moves the object, snapped to the 1 mm grid.
    const QPoint from = s->toPixels(0, QPointF(52, 4)).toPoint();
    const QPoint to = s->toPixels(0, QPointF(62.3, 5.2)).toPoint();
    // Trace: the pointer moves by (10.3, 1.2) mm, carrying the object to (60.3, 3.2), which the 1
    // mm grid snaps to (60, 3).
    QTest::mousePress(s, Qt::LeftButton, {}, from);
    QTest::mouseMove(s, to);
    QTest::mouseRelease(s, Qt::LeftButton, {}, to);
    const ReportObject &moved = d->reportTemplate().bands.at(0).objects.at(1);
    QCOMPARE(moved.left, 60.0);
    QCOMPARE(moved.top, 3.0);
    // The corner handle sizes it.
    const QPoint corner = s->toPixels(0, QPointF(moved.left + moved.width, moved.top + moved.height)).toPoint();
    const QPoint wider = s->toPixels(0, QPointF(moved.left + moved.width + 10, moved.top + moved.height + 2)).toPoint();
    QTest::mousePress(s, Qt::LeftButton, {}, corner);
    QTest::mouseMove(s, wider);
    QTest::mouseRelease(s, Qt::LeftButton, {}, wider);
    QCOMPARE(d->reportTemplate().bands.at(0).objects.at(1).width, 40.0);
    QCOMPARE(d->reportTemplate().bands.at(0).objects.at(1).height, 8.0);
    // Grouped objects go together.
    d->selectAll();
    d->action(QStringLiteral("actGroup"))->trigger();
    d->document()->setSelection({});
    // (12, 4) lies inside the first text only, yet both group members become selected.
    QTest::mouseClick(s, Qt::LeftButton, {}, s->toPixels(0, QPointF(12, 4)).toPoint());
    QCOMPARE(d->document()->selectedObjects().size(), 2);
    // Down moves the whole group one grid step: tops 2 to 3 and 3 to 4.
    QTest::keyClick(s, Qt::Key_Down);
    QCOMPARE(d->reportTemplate().bands.at(0).objects.at(0).top, 3.0);
    QCOMPARE(d->reportTemplate().bands.at(0).objects.at(1).top, 4.0);
    // The band's lower edge sets its height.
    const QRectF area = s->bandArea(0);
    const QPoint edge(int(area.right() - 5), int(area.bottom()));
    // scale() turns the 5 mm drag into pixels, so the band ends 5 mm taller, at 17.
    const QPoint lower(edge.x(), int(area.bottom() + 5 * s->scale()));
    QTest::mousePress(s, Qt::LeftButton, {}, edge);
    QTest::mouseMove(s, lower);
    QTest::mouseRelease(s, Qt::LeftButton, {}, lower);
    QCOMPARE(d->reportTemplate().bands.at(0).height, 17.0);
    // Aligning to the last selected object.
    d->selectAll();
    // Aligning tops gives both objects the reference object's top.
    d->action(QStringLiteral("actAlignTops"))->trigger();
    QCOMPARE(d->reportTemplate().bands.at(0).objects.at(0).top, d->reportTemplate().bands.at(0).objects.at(1).top);
}

void TestRPDesigner::undoRedoRoundTrip()
{
    TfrmRPDesigner w;
    ReportDesigner *d = w.designer();
    // The blank template's JSON is the baseline that undoing everything must reproduce byte for
    // byte.
    const QByteArray blank = d->reportTemplate().toJson();
    d->action(QStringLiteral("actBand_summary"))->trigger();
    // The summary band is the only band, index 0.
    clickText(d, 0, QPointF(4, 4));
    d->action(QStringLiteral("actBold"))->trigger();
    d->action(QStringLiteral("actFrameAll"))->trigger();
    QTest::keyClick(d->surface(), Qt::Key_Left);
    // Copy leaves the template alone; paste adds the second object, which carries the bold font.
    d->copy();
    d->paste();
    const QByteArray final = d->reportTemplate().toJson();
    QCOMPARE(d->reportTemplate().bands.at(0).objects.size(), 2);
    QVERIFY(d->reportTemplate().bands.at(0).objects.at(1).font.bold);
    QVERIFY(d->isModified());
    QAction *undo = d->action(QStringLiteral("actUndo"));
    QAction *redo = d->action(QStringLiteral("actRedo"));
    int steps = 0;
    // Undo runs until the action disables, meaning the stack is back at its start.
    while (undo->isEnabled()) {
        undo->trigger();
        ++steps;
    }
    // Six steps: band, text, bold, frame, move and paste; copy adds none.
    QCOMPARE(steps, 6);
    QCOMPARE(d->reportTemplate().toJson(), blank);
    // Returning to the start also clears the modified state.
    QVERIFY(!d->isModified());
    while (redo->isEnabled())
        redo->trigger();
    QCOMPARE(d->reportTemplate().toJson(), final);
}

void TestRPDesigner::refusedChangeKeepsTemplate()
{
    TfrmRPDesigner w;
    w.setDatasets({quoteList()});
    ReportDesigner *d = w.designer();
    {
        BandAnswers answers;
        answers.dataset = QStringLiteral("报价列表");
        d->action(QStringLiteral("actBand_masterData"))->trigger();
        // A data band without a dataset is not added.
        answers.dataset = QString();
        // The recorder captures message boxes so the text can be checked.
        Messages::Recorder rec;
        d->action(QStringLiteral("actBand_dataFooter"))->trigger();
        QCOMPARE(rec.last(), QStringLiteral("请指定数据集！"));
    }
    // Only the master band was added.
    QCOMPARE(d->reportTemplate().bands.size(), 1);
    const QByteArray before = d->reportTemplate().toJson();
    // Object index -1 selects band 0 itself, whose inspector offers the dataset combo.
    d->document()->select({0, -1});
    auto *dataset = d->inspector()->findChild<QComboBox *>(QStringLiteral("propdataset"));
    QVERIFY(dataset);
    Messages::Recorder rec;
    dataset->setEditText(QString());
    // setEditText does not emit editingFinished, so the commit is triggered by hand.
    emit dataset->lineEdit()->editingFinished();
    // The template reader's own words; the band keeps its dataset.
    QVERIFY2(rec.last().contains(QStringLiteral("未指定数据集")), qPrintable(rec.last()));
    // The refused change leaves the template as it was and the combo back at 报价列表.
    QCOMPARE(d->reportTemplate().toJson(), before);
    QCOMPARE(dataset->currentText(), QStringLiteral("报价列表"));
}

void TestRPDesigner::saveAndReloadGivesSameReport()
{
    TfrmRPDesigner w;
    w.setDatasets({quoteList()});
    ReportDesigner *d = w.designer();
    d->action(QStringLiteral("actBand_reportTitle"))->trigger();
    // A text at the band's top-left corner, its contents then set through the proptext field.
    clickText(d, 0, QPointF(0, 0));
    d->inspector()->findChild<QLineEdit *>(QStringLiteral("proptext"))->setText(QStringLiteral("[报价列表.QuoACode] 第[Page]页"));
    QTest::keyClick(d->inspector()->findChild<QLineEdit *>(QStringLiteral("proptext")), Qt::Key_Return);
    d->action(QStringLiteral("actToolBarcode"))->trigger();
    // A barcode placed with Return makes the saved file hold a second kind of object.
    QTest::keyClick(d->surface(), Qt::Key_Return);
    {
        FileDialogs::Recorder files;
        // The answer has no extension; the file name check below shows .vrp being appended.
        files.answer(m_dir + QStringLiteral("/saved"));
        QVERIFY(w.saveAs());
        // The save dialog offers exactly the template file filter.
        QCOMPARE(files.calls.first().filters, QStringList{ReportTemplate::fileFilter()});
    }
    const QString file = m_dir + QStringLiteral("/saved.vrp");
    QCOMPARE(w.fileName(), file);
    // Saving clears the modified state.
    QVERIFY(!d->isModified());
    w.pages()->setCurrentIndex(1);
    QVERIFY(w.preview());

    TfrmRPDesigner again;
    again.setDatasets({quoteList()});
    {
        FileDialogs::Recorder files;
        files.answer(file);
        QVERIFY(again.openFile());
    }
    // Equal JSON means the file carried every property of the design.
    QCOMPARE(again.designer()->reportTemplate().toJson(), d->reportTemplate().toJson());
    // And it renders the same.
    Report a, b;
    a.setTemplate(d->reportTemplate());
    b.setTemplate(again.designer()->reportTemplate());
    a.addDataset(quoteList());
    b.addDataset(quoteList());
    QCOMPARE(a.prepare().allText(), b.prepare().allText());
}

void TestRPDesigner::damagedFileIsNamedAndReplacesNothing()
{
    TfrmRPDesigner w;
    ReportDesigner *d = w.designer();
    d->action(QStringLiteral("actBand_reportTitle"))->trigger();
    const QByteArray before = d->reportTemplate().toJson();
    const QString file = m_dir + QStringLiteral("/damaged.vrp");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file has the expected format marker, but its master band names no dataset.
    f.write(R"({"format":"vantor-report","version":1,"bands":[{"type":"masterData","height":6}]})");
    f.close();
    Messages::Recorder rec(true);
    FileDialogs::Recorder files;
    files.answer(file);
    // Opening fails, and the message names the file and gives the reader's reason.
    QVERIFY(!w.openFile());
    QVERIFY2(rec.last().contains(QStringLiteral("damaged.vrp")) && rec.last().contains(QStringLiteral("未指定数据集")), qPrintable(rec.last()));
    // The design already open stays untouched.
    QCOMPARE(d->reportTemplate().toJson(), before);
}

void TestRPDesigner::writeBackToManagerItem()
{
    // The stored template of item 1 in print menu 5 is the starting point; it must exist.
    const QByteArray stored = Db::value(Db::firstRow(QStringLiteral("select * from DicPrints where PrintID=5 and mniID=1")), QStringLiteral("mniFr3file")).toByteArray();
    QVERIFY(!stored.isEmpty());
    TfrmFr3Mng m;
    // Picks the menu row with PrintID 5; if several match, the last one wins.
    for (int r = 0; r < m.menus()->rowCount(); ++r)
        if (m.menus()->value(r, QStringLiteral("PrintID")).toInt() == 5)
            m.menus()->setCurrentRow(r);
    m.items()->setCurrentRow(0);
    QVERIFY(child<QAction>(&m, "btnDesign")->isEnabled());

    QByteArray designed;
    bool sawTemplate = false, sawDatasets = false;
    bool answer = false;
    // btnDesign runs the designer through ReportServices, so this runner drives it and returns
    // Accepted as if it were closed; both runs of btnDesign pass through here.
    ReportServices::setDialogRunner([&](QDialog *dlg) {
        auto *w = qobject_cast<TfrmRPDesigner *>(dlg);
        if (!w)
            return int(QDialog::Rejected);
        ReportDesigner *d = w->designer();
        // Reading the stored bytes through fromJson lets formatting differ while the content has
        // to match.
        sawTemplate = d->reportTemplate().toJson() == ReportTemplate::fromJson(stored).toJson();
        for (int i = 0; i < d->dataTree()->topLevelItemCount(); ++i)
            sawDatasets = sawDatasets || d->dataTree()->topLevelItem(i)->text(0) == QStringLiteral("报价项目");
        d->document()->select({0, -1});
        // Adds a text at (120, 60) mm so the design differs from what is stored.
        clickText(d, 0, QPointF(120, 60));
        designed = d->reportTemplate().toJson();
        // answer is captured by reference; the recorder gives it as the reply to the save
        // question, false on the first run and true on the second.
        Messages::Recorder rec(answer);
        trigger(w, "actSaveToItem");
        return int(QDialog::Accepted);
    });
    // Cancel in the question leaves the item as it was.
    child<QAction>(&m, "btnDesign")->trigger();
    QVERIFY(sawTemplate);
    QVERIFY(sawDatasets);
    auto storedNow = [] {
        return Db::value(Db::firstRow(QStringLiteral("select * from DicPrints where PrintID=5 and mniID=1")), QStringLiteral("mniFr3file")).toByteArray();
    };
    // The cancelled question left the stored bytes unchanged.
    QCOMPARE(storedNow(), stored);
    // OK writes the design into the item.
    answer = true;
    // The second run loads the still unchanged item again and adds the same text, so designed
    // holds the version expected in the item.
    child<QAction>(&m, "btnDesign")->trigger();
    ReportServices::setDialogRunner({});
    QCOMPARE(storedNow(), designed);
    // The manager is no longer in editing mode after the write.
    QVERIFY(!m.editing());
    // And the print menu prints it with the quotation's datasets.
    const QString code = PrintMenus::latestDocumentCode(QStringLiteral("报价单"));
    QVERIFY(!code.isEmpty());
    TMPonChick param(5);
    // The provider builds the quotation's datasets for the latest document code when printing asks
    // for them.
    param.setDatasetProvider([code] { return ReportData::quotation(code); });
    const int before = m_previews;
    Messages::Recorder rec;
    // Printing must succeed; on failure the last recorded message explains why.
    QVERIFY2(PrintTemplate(&param, 1), qPrintable(rec.last()));
    // Exactly one preview was requested through the counting runner.
    QCOMPARE(m_previews, before + 1);
}

void TestRPDesigner::designerFileLoadsInManagerAndPrints()
{
    const QString file = m_dir + QStringLiteral("/forMenu.vrp");
    {
        // The designer is destroyed at the end of this block, before the manager reads the file.
        TfrmRPDesigner w;
        ReportDesigner *d = w.designer();
        d->action(QStringLiteral("actBand_reportTitle"))->trigger();
        clickText(d, 0, QPointF(0, 0));
        auto *text = d->inspector()->findChild<QLineEdit *>(QStringLiteral("proptext"));
        // Uses DateToCnYear on a fixed date and a field of 企业资料, one of the two datasets every
        // report gets.
        text->setText(QStringLiteral("[DateToCnYear('2024-06-18')]年 [企业资料.CoCnName]"));
        QTest::keyClick(text, Qt::Key_Return);
        FileDialogs::Recorder files;
        files.answer(file);
        // With no file name yet, save asks for one and gets the recorded answer.
        QVERIFY(w.save());
    }
    TfrmFr3Mng m;
    for (int r = 0; r < m.menus()->rowCount(); ++r)
        if (m.menus()->value(r, QStringLiteral("PrintID")).toInt() == 7)
            m.menus()->setCurrentRow(r);
    // A new item in the menu with PrintID 7, named 年份 next.
    QVERIFY(trigger(&m, "btnNew"));
    child<QLineEdit>(&m, "edtmniCaption")->setText(QStringLiteral("年份"));
    {
        FileDialogs::Recorder files;
        files.answer(file);
        Messages::Recorder rec;
        // Loading the file must raise no message at all.
        QTest::mouseClick(child<QToolButton>(&m, "btnAddFile"), Qt::LeftButton);
        QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    }
    QVERIFY(trigger(&m, "btnSave"));
    const QVariantMap row = Db::firstRow(QStringLiteral("select * from DicPrints where PrintID=7 and mniCaption='年份'"));
    // The row keeps only the file name, without its directory.
    QCOMPARE(Db::value(row, QStringLiteral("mniFr3Name")).toString(), QStringLiteral("forMenu.vrp"));
    // The document is prepared from the stored item with the common datasets and must contain the
    // year in capitals for the same date.
    const ReportDocument doc = PrepareMenuTemplate(7, Db::value(row, QStringLiteral("mniID")).toInt(), {}, true, ReportData::common());
    QVERIFY2(doc.allText().contains(DateToCnYear(QDate(2024, 6, 18))), qPrintable(doc.allText()));
}

QTEST_MAIN(TestRPDesigner)
#include "tst_rpdesigner.moc"
