// The goods record window on the goods list's rows, driven by its widgets:
// automatic codes under the category, copy, required fields and duplicate
// codes, delete rules, pictures in database mode and in path mode (checked
// to be pictures, relative to the application home), the drop-down picker,
// and automatic codes taken by several processes at once.

#include "support/TestDb.h"
#include "Typing.h"
#include "Writers.h"
#include "masterdata/ChooseGoodsForCbbFrm.h"
#include "masterdata/GoodsEditFrm.h"
#include "masterdata/GoodsFrm.h"
#include "core/AppHome.h"
#include "core/RecordSet.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/PictureView.h"
#include "ui/TypeTreeDropDown.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Exercises TfrmGoodsEdit, the goods record window opened on a TfrmGoods list whose current row it
// shows, by triggering its actions and typing into its fields. Before each test, init rebuilds the
// list over two articles, 010200007 in category 0102 and 0101A in 0101, under a category tree of
// 01, 0101, 0102 and 02. It also resets the SysConfig switches, which individual tests then
// change. Automatic codes are the category code plus a five-digit serial: after 010200007 comes
// 010200008, and the empty category 02 starts at 0200001.
void addGoods(const QString &code, const QString &type, const QString &name = QStringLiteral("断路器"))
{
    Db::exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName, GoodsType) values (?, ?, ?)"), {code, name, type});
}

// Triggers an action found by object name; if it is missing, the test fails with that name.
void act(QWidget *w, const char *name)
{
    QAction *a = w->findChild<QAction *>(QLatin1String(name));
    QVERIFY2(a, name);
    a->trigger();
}

// Reads the text of a line edit found by object name, e.g. edtGoodsCode.
QString field(QWidget *w, const char *name)
{
    return w->findChild<QLineEdit *>(QLatin1String(name))->text();
}

// Sets a boolean SysConfig switch by its code; the window reads these switches, e.g. G01QP001
// decides whether a saved article's name may be edited.
void setConfig(const char *code, bool on)
{
    Db::exec(QStringLiteral("update SysConfig set ConfigValue = ? where ConfigCode = ?"), {on, QLatin1String(code)});
}

// Opens the category drop-down and picks the first tree item whose text starts with the code and a
// dash, so 01 matches 01-低压电器 but not 0101-断路器; a code with no item fails the test.
void pickType(TfrmGoodsEdit *w, const QString &code)
{
    w->findChild<QToolButton *>(QStringLiteral("btnGoodsType"))->click();
    QTreeWidget *tree = w->typeDropDown()->tree();
    QTreeWidgetItemIterator it(tree);
    while (*it && !(*it)->text(0).startsWith(code + QLatin1Char('-')))
        ++it;
    QVERIFY2(*it, qPrintable(code));
    w->typeDropDown()->pick(*it);
}

// Writes a 40 by 20 single-colour picture in the given format, creating missing folders first, and
// returns the path; the displayed picture is later compared with this size.
QString writePicture(const QString &path, const char *format, QColor colour = Qt::red)
{
    QImage img(40, 20, QImage::Format_ARGB32);
    img.fill(colour);
    QDir().mkpath(QFileInfo(path).absolutePath());
    img.save(path, format);
    return path;
}
} // namespace

class TestGoodsEdit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void newTakesCategoryAndAutomaticCode();
    void codeFollowsCategoryOnlyForNewRows();
    void typedCodeWithoutAuto();
    void copyCarriesTheArticle();
    void pricesShownAndKept();
    void deleteRefusedWhenUsed();
    void databasePictures();
    void databasePictureRefusesNonPictures();
    void pathPictures();
    void picker();
    void automaticCodesFromSeveralProcesses();

private:
    std::unique_ptr<TfrmGoods> m_list;
    std::unique_ptr<TfrmGoodsEdit> openWindow(int mode);
    QTemporaryDir m_home;
};

// The application home is a temporary folder, so relative picture paths resolve inside it; the
// category table is replaced by a two-level tree in which 02 has no children and no goods.
void TestGoodsEdit::initTestCase()
{
    VANTOR_DB_INIT();
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
    Messages::installCoreHook();
    AppHome::setCurrent(m_home.path());
    AppHome::ensureFolders(m_home.path());
    Db::exec(QStringLiteral("delete from DicType"));
    for (const auto &t : {std::pair{"01", "低压电器"}, {"0101", "断路器"}, {"0102", "接触器"}, {"02", "柜体"}})
        Db::exec(QStringLiteral("insert into DicType (TypeGroup, TypeCode, TypeName) values ('商品', ?, ?)"),
                 {QLatin1String(t.first), QString::fromUtf8(t.second)});
}

void TestGoodsEdit::cleanupTestCase()
{
    m_list.reset();
    TestDb::tearDown();
}

// The list is destroyed before its rows are deleted and rebuilt afterwards, so each test starts
// from a fresh first page holding exactly the two articles added here.
void TestGoodsEdit::init()
{
    m_list.reset();
    Db::exec(QStringLiteral("delete from TGoods"));
    Db::exec(QStringLiteral("delete from TQuos"));
    Db::exec(QStringLiteral("update SysConfig set ConfigInt = 5 where ConfigCode = 'G01QP004'"));
    // Name locked on edit, pictures kept in the database, paths not kept as chosen: the baseline
    // the tests change from.
    setConfig("G01QP001", false);
    setConfig("G01QP002", true);
    setConfig("G01QP003", false);
    addGoods(QStringLiteral("010200007"), QStringLiteral("0102"), QStringLiteral("交流接触器"));
    addGoods(QStringLiteral("0101A"), QStringLiteral("0101"), QStringLiteral("塑壳断路器"));
    m_list = std::make_unique<TfrmGoods>();
    m_list->showFirstPage();
}

// The window takes the list, on whose current row it opens, and a MasterRecordWindow mode; it is
// shown so mouse clicks on its picture boxes reach it.
std::unique_ptr<TfrmGoodsEdit> TestGoodsEdit::openWindow(int mode)
{
    auto w = std::make_unique<TfrmGoodsEdit>(m_list.get(), mode);
    w->show();
    return w;
}

void TestGoodsEdit::newTakesCategoryAndAutomaticCode()
{
    m_list->rows()->setCurrentRow(0);   // category 0102, serial 00007 taken
    auto w = openWindow(MasterRecordWindow::New);
    QCOMPARE(w->windowTitle(), QStringLiteral("新建商品资料"));
    QVERIFY(w->findChild<QCheckBox *>(QStringLiteral("chkAuto"))->isChecked());
    // The code is category 0102 plus the serial after 00007, and the code field is read-only while
    // automatic numbering is on.
    QCOMPARE(field(w.get(), "edtGoodsCode"), QStringLiteral("010200008"));
    QCOMPARE(field(w.get(), "edtTypeName"), QStringLiteral("接触器"));
    QVERIFY(w->findChild<QLineEdit *>(QStringLiteral("edtGoodsCode"))->isReadOnly());
    type(w.get(), "edtGoodsName", QStringLiteral("热过载继电器"));
    Messages::Recorder rec;
    act(w.get(), "btnSave");
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    // After a successful save the window switches to view mode and the list count grows to 3.
    QCOMPARE(w->windowTitle(), QStringLiteral("查看商品资料"));
    QCOMPARE(Db::scalar(QStringLiteral("select GoodsType from TGoods where GoodsCode = '010200008'")).toString(), QStringLiteral("0102"));
    QCOMPARE(m_list->findChild<QLabel *>(QStringLiteral("lblCount"))->text(), QStringLiteral("记录总数：3 条"));
    // The first code of an empty category.
    act(w.get(), "btnNew");
    // Picking the empty category 02 renumbers the new article to the first serial under it.
    pickType(w.get(), QStringLiteral("02"));
    QCOMPARE(field(w.get(), "edtGoodsCode"), QStringLiteral("0200001"));
}

void TestGoodsEdit::codeFollowsCategoryOnlyForNewRows()
{
    m_list->rows()->setCurrentRow(0);
    auto w = openWindow(MasterRecordWindow::Edit);
    QCOMPARE(w->windowTitle(), QStringLiteral("编辑商品资料"));
    QVERIFY(w->findChild<QLineEdit *>(QStringLiteral("edtGoodsName"))->isReadOnly());
    // In edit mode a new category changes the type but keeps the code; only new rows are
    // renumbered.
    pickType(w.get(), QStringLiteral("0101"));
    QCOMPARE(field(w.get(), "edtTypeName"), QStringLiteral("断路器"));
    QCOMPARE(field(w.get(), "edtGoodsCode"), QStringLiteral("010200007"));
    act(w.get(), "btnSave");
    QCOMPARE(Db::scalar(QStringLiteral("select GoodsType from TGoods where GoodsCode = '010200007'")).toString(), QStringLiteral("0101"));
    // With G01QP001 the name of a saved article may change.
    setConfig("G01QP001", true);
    // The switch is read when editing starts, so the name becomes editable while the code stays
    // locked.
    act(w.get(), "btnEdit");
    QVERIFY(!w->findChild<QLineEdit *>(QStringLiteral("edtGoodsName"))->isReadOnly());
    QVERIFY(w->findChild<QLineEdit *>(QStringLiteral("edtGoodsCode"))->isReadOnly());
}

void TestGoodsEdit::typedCodeWithoutAuto()
{
    auto w = openWindow(MasterRecordWindow::New);
    // Unticking automatic numbering unlocks the code field; the typed code then survives a
    // category pick.
    w->findChild<QCheckBox *>(QStringLiteral("chkAuto"))->setChecked(false);
    QVERIFY(!w->findChild<QLineEdit *>(QStringLiteral("edtGoodsCode"))->isReadOnly());
    type(w.get(), "edtGoodsCode", QStringLiteral("0101A"));
    type(w.get(), "edtGoodsName", QStringLiteral("塑壳断路器"));
    pickType(w.get(), QStringLiteral("0101"));
    QCOMPARE(field(w.get(), "edtGoodsCode"), QStringLiteral("0101A"));
    Messages::Recorder rec;
    act(w.get(), "btnSave");
    // A duplicate code is refused with a message, and the window stays in editing mode so the code
    // can be corrected.
    QCOMPARE(rec.last(), QStringLiteral("商品编号不能重复！"));
    QVERIFY(w->editing());
    // Two articles may share a name.
    type(w.get(), "edtGoodsCode", QStringLiteral("0101B"));
    rec.clear();
    act(w.get(), "btnSave");
    QVERIFY(rec.records.isEmpty());
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TGoods where GoodsName = '塑壳断路器'")).toInt(), 2);
    // Required fields.
    act(w.get(), "btnNew");
    rec.clear();
    act(w.get(), "btnSave");
    QCOMPARE(rec.last(), QStringLiteral("编号、名称、类别为必填项目！"));
}

void TestGoodsEdit::copyCarriesTheArticle()
{
    Db::exec(QStringLiteral("update TGoods set GoodsSpec = '95A', GoodsBarcode = '6901234', GoodsQLPrice = 600, GoodsQDPrice = 680,"
                            " GoodsQHPrice = 720.5, GoodsTax = 0.13, GoodsText03 = '文本三', GoodsText15 = '文本十五', GoodsNumber04 = 4,"
                            " GRichView = '详细', GImagePath01 = 'Images/a.jpg' where GoodsCode = '010200007'"));
    m_list->showFirstPage();
    m_list->rows()->setCurrentRow(0);
    auto w = openWindow(MasterRecordWindow::View);
    // Copy starts a new record with the next automatic code and the article's fields, except that
    // the barcode is cleared.
    act(w.get(), "btnCopy");
    QCOMPARE(w->windowTitle(), QStringLiteral("新建商品资料"));
    QCOMPARE(field(w.get(), "edtGoodsCode"), QStringLiteral("010200008"));
    QCOMPARE(field(w.get(), "edtGoodsName"), QStringLiteral("交流接触器"));
    QCOMPARE(field(w.get(), "edtTypeName"), QStringLiteral("接触器"));
    QCOMPARE(field(w.get(), "edtGoodsBarcode"), QString());
    QCOMPARE(field(w.get(), "edtGoodsQHPrice"), QStringLiteral("720.5"));
    act(w.get(), "btnSave");
    // The saved copy keeps specification, prices, tax, GoodsText03 and GoodsNumber04, but not the
    // barcode, GoodsText15, rich text or first picture path.
    const QVariantMap row = Db::firstRow(QStringLiteral("select * from TGoods where GoodsCode = '010200008'"));
    QCOMPARE(Db::value(row, QStringLiteral("GoodsSpec")).toString(), QStringLiteral("95A"));
    QCOMPARE(Db::value(row, QStringLiteral("GoodsQDPrice")).toDouble(), 680.0);
    QCOMPARE(Db::value(row, QStringLiteral("GoodsTax")).toDouble(), 0.13);
    QCOMPARE(Db::value(row, QStringLiteral("GoodsText03")).toString(), QStringLiteral("文本三"));
    QCOMPARE(Db::value(row, QStringLiteral("GoodsNumber04")).toDouble(), 4.0);
    QCOMPARE(Db::value(row, QStringLiteral("GoodsBarcode")).toString(), QString());
    QCOMPARE(Db::value(row, QStringLiteral("GoodsText15")).toString(), QString());
    QCOMPARE(Db::value(row, QStringLiteral("GRichView")).toString(), QString());
    QCOMPARE(Db::value(row, QStringLiteral("GImagePath01")).toString(), QString());
}

void TestGoodsEdit::pricesShownAndKept()
{
    Db::exec(QStringLiteral("update TGoods set GoodsQDPrice = 12.3456, GoodsQLPrice = 10 where GoodsCode = '010200007'"));
    m_list->showFirstPage();
    m_list->rows()->setCurrentRow(0);
    auto w = openWindow(MasterRecordWindow::Edit);
    // Prices are shown with at most two decimals: 12.3456 appears as 12.35 and 10 as 10.
    QCOMPARE(field(w.get(), "edtGoodsQDPrice"), QStringLiteral("12.35"));   // "0.##"
    QCOMPARE(field(w.get(), "edtGoodsQLPrice"), QStringLiteral("10"));
    type(w.get(), "edtGoodsQHPrice", QStringLiteral("15"));
    // A price field that is emptied is saved as 0.
    type(w.get(), "edtGoodsInPrice", QString());
    act(w.get(), "btnSave");
    const QVariantMap row = Db::firstRow(QStringLiteral("select * from TGoods where GoodsCode = '010200007'"));
    // A price shown rounded but not touched keeps its stored value.
    QCOMPARE(Db::value(row, QStringLiteral("GoodsQDPrice")).toDouble(), 12.3456);
    QCOMPARE(Db::value(row, QStringLiteral("GoodsQHPrice")).toDouble(), 15.0);
    QCOMPARE(Db::value(row, QStringLiteral("GoodsInPrice")).toDouble(), 0.0);
}

void TestGoodsEdit::deleteRefusedWhenUsed()
{
    // A quotation line referencing 010200007 blocks its deletion.
    Db::exec(QStringLiteral("insert into TQuos (QuosACode, ItemID, BillGoodsCode) values ('BJ-1', 0, '010200007')"));
    m_list->rows()->setCurrentRow(0);
    auto w = openWindow(MasterRecordWindow::View);
    Messages::Recorder rec;
    act(w.get(), "btnDelete");
    QCOMPARE(rec.last(), QStringLiteral("该商品在报价项目或项目构件中已经被引用，不允许删除。"));
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TGoods")).toInt(), 2);
    // The window deletes the list's current row, so moving the list to 0101A makes the next delete
    // remove that article and the list shrinks to one row.
    m_list->rows()->setCurrentRow(1);
    act(w.get(), "btnDelete");
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TGoods")).toInt(), 1);
    QCOMPARE(m_list->rows()->rowCount(), 1);
}

void TestGoodsEdit::databasePictures()
{
    const QString png = writePicture(m_home.path() + QStringLiteral("/pics/red.png"), "PNG");
    m_list->rows()->setCurrentRow(0);
    auto w = openWindow(MasterRecordWindow::View);
    // G01QP002 is on from init, so the boxes hold database pictures, added by a click and cleared
    // from a context menu.
    QVERIFY(w->databasePictures());
    QCOMPARE(w->findChild<QWidget *>(QStringLiteral("grpImage1"))->property("title").toString(),
             QStringLiteral("数据库图片1，单击添加，右键菜单进入清空！"));
    FileDialogs::Recorder files;
    Messages::Recorder rec;
    // In view mode both adding and clearing are refused with a message, and no file dialog is
    // opened.
    QTest::mouseClick(w->pictureBox(1), Qt::LeftButton);
    QCOMPARE(rec.last(), QStringLiteral("进入编辑状态后方可上传图片！"));
    QVERIFY(files.calls.isEmpty());
    w->findChild<QAction *>(QStringLiteral("mniClearImage1"))->trigger();
    QCOMPARE(rec.last(), QStringLiteral("进入编辑状态后方可清空图片！"));

    act(w.get(), "btnEdit");
    files.answer(png);
    // Once editing, a click opens the file dialog with JPG listed first and PNG among the filters;
    // the picked PNG fills box 1 only.
    QTest::mouseClick(w->pictureBox(1), Qt::LeftButton);
    QCOMPARE(files.calls.size(), 1);
    QCOMPARE(files.calls.first().filters.first(), QStringLiteral("JPG 图片 (*.jpg)"));
    QVERIFY(files.calls.first().filters.join(QLatin1Char(' ')).contains(QStringLiteral("*.png")));
    QVERIFY(w->pictureBox(1)->hasImage());
    QVERIFY(!w->pictureBox(2)->hasImage());
    act(w.get(), "btnSave");
    const QByteArray stored = Db::scalar(QStringLiteral("select GImage01 from TGoods where GoodsCode = '010200007'")).toByteArray();
    QVERIFY(stored.startsWith("\xFF\xD8"));   // kept as JPEG
    QVERIFY(Db::scalar(QStringLiteral("select GImage02 from TGoods where GoodsCode = '010200007'")).toByteArray().isEmpty());

    // Moving away and back shows the stored picture again.
    act(w.get(), "btnNext");
    QVERIFY(!w->pictureBox(1)->hasImage());
    act(w.get(), "btnPrior");
    QVERIFY(w->pictureBox(1)->hasImage());
    QCOMPARE(w->pictureBox(1)->image().size(), QSize(40, 20));

    act(w.get(), "btnEdit");
    // Clearing while editing only empties the box; cancelling restores the stored picture.
    w->findChild<QAction *>(QStringLiteral("mniClearImage1"))->trigger();
    QVERIFY(!w->pictureBox(1)->hasImage());
    act(w.get(), "btnCancel");   // the stored picture stays
    QVERIFY(w->pictureBox(1)->hasImage());
    // Bytes that are no picture are never shown.
    Db::exec(QStringLiteral("update TGoods set GImage02 = ? where GoodsCode = '010200007'"), {QByteArray("<html>not a picture</html>")});
    act(w.get(), "btnNext");
    act(w.get(), "btnPrior");
    QVERIFY(!w->pictureBox(2)->hasImage());
}

void TestGoodsEdit::databasePictureRefusesNonPictures()
{
    // First a .jpg file holding shell-script text, then a path to a file that does not exist; the
    // recorder hands out the two answers in this order.
    const QString fake = m_home.path() + QStringLiteral("/pics/fake.jpg");
    QDir().mkpath(QFileInfo(fake).absolutePath());
    QFile f(fake);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho not a picture\n");
    f.close();
    m_list->rows()->setCurrentRow(0);
    auto w = openWindow(MasterRecordWindow::Edit);
    FileDialogs::Recorder files;
    files.answer(fake);
    files.answer(m_home.path() + QStringLiteral("/pics/missing.jpg"));
    Messages::Recorder rec;
    w->choosePicture(2);
    // Each refusal names the problem and leaves box 2 empty, so saving stores nothing in GImage02.
    QCOMPARE(rec.last(), QStringLiteral("文件“fake.jpg”不是可用的图片（只接受JPG、PNG、BMP格式）。"));
    w->choosePicture(2);
    QVERIFY(rec.last().startsWith(QStringLiteral("图片文件")));
    QVERIFY(!w->pictureBox(2)->hasImage());
    act(w.get(), "btnSave");
    QVERIFY(Db::scalar(QStringLiteral("select GImage02 from TGoods where GoodsCode = '010200007'")).toByteArray().isEmpty());
}

void TestGoodsEdit::pathPictures()
{
    // Off means path mode: the record stores file paths and the boxes preview the files.
    setConfig("G01QP002", false);
    const QString inside = writePicture(m_home.path() + QStringLiteral("/Images/柜体/ggd.bmp"), "BMP", Qt::blue);
    QTemporaryDir elsewhere;
    const QString outside = writePicture(elsewhere.path() + QStringLiteral("/mns.jpg"), "JPEG");
    m_list->rows()->setCurrentRow(0);
    auto w = openWindow(MasterRecordWindow::View);
    QVERIFY(!w->databasePictures());
    QCOMPARE(w->findChild<QWidget *>(QStringLiteral("grpImage2"))->property("title").toString(),
             QStringLiteral("本地图片2，通过“...”选择图片路径后方可预览！"));
    FileDialogs::Recorder files;
    Messages::Recorder rec;
    // In path mode, clicking a box neither opens a dialog nor shows a message, and the path
    // buttons are refused outside editing.
    QTest::mouseClick(w->pictureBox(1), Qt::LeftButton);   // does nothing in path mode
    QVERIFY(rec.records.isEmpty());
    QVERIFY(files.calls.isEmpty());
    w->findChild<QToolButton *>(QStringLiteral("btnGImagePath01"))->click();
    QCOMPARE(rec.last(), QStringLiteral("进入编辑状态后方可添加图片路径！"));
    w->findChild<QToolButton *>(QStringLiteral("btnClearGImagePath01"))->click();
    QCOMPARE(rec.last(), QStringLiteral("进入编辑状态后方可清空图片路径！"));

    act(w.get(), "btnEdit");
    files.answer(inside);
    files.answer(outside);
    w->findChild<QToolButton *>(QStringLiteral("btnGImagePath01"))->click();
    w->findChild<QToolButton *>(QStringLiteral("btnGImagePath02"))->click();
    // A file under the application home is stored relative to it, a file elsewhere as its absolute
    // path, and both are previewed.
    QCOMPARE(field(w.get(), "edtGImagePath01"), QStringLiteral("Images/柜体/ggd.bmp"));
    QCOMPARE(field(w.get(), "edtGImagePath02"), QFileInfo(outside).absoluteFilePath());
    QVERIFY(w->pictureBox(1)->hasImage());
    QVERIFY(w->pictureBox(2)->hasImage());
    act(w.get(), "btnSave");
    QCOMPARE(Db::scalar(QStringLiteral("select GImagePath01 from TGoods where GoodsCode = '010200007'")).toString(),
             QStringLiteral("Images/柜体/ggd.bmp"));
    // A path whose file is gone shows an empty box without a message.
    QFile::remove(outside);
    // With the outside file removed, box 2 is empty after navigation and no message appears, while
    // box 1 still shows its picture.
    rec.clear();
    act(w.get(), "btnNext");
    act(w.get(), "btnPrior");
    QVERIFY(w->pictureBox(1)->hasImage());
    QVERIFY(!w->pictureBox(2)->hasImage());
    QVERIFY(rec.records.isEmpty());
    act(w.get(), "btnEdit");
    // Clearing a path empties both the field and the preview.
    w->findChild<QToolButton *>(QStringLiteral("btnClearGImagePath01"))->click();
    QCOMPARE(field(w.get(), "edtGImagePath01"), QString());
    QVERIFY(!w->pictureBox(1)->hasImage());
    // G01QP003 keeps the path as chosen.
    setConfig("G01QP003", true);
    // storedPicturePath then returns the absolute path even for a file under the home.
    QCOMPARE(TfrmGoodsEdit::storedPicturePath(inside, true), QFileInfo(inside).absoluteFilePath());
}

void TestGoodsEdit::picker()
{
    Db::exec(QStringLiteral("update TGoods set GoodsSpec = '95A', GoodsModel = 'LC1D95', GoodsUnits = '个' where GoodsCode = '010200007'"));
    TfrmChooseGoodsForCbb p;
    // Loads both articles; typing LC1D and Return filters the list to the one whose model matches,
    // and its category name 接触器 is shown.
    p.reload();
    QCOMPARE(p.goods()->rowCount(), 2);
    auto *search = p.findChild<QLineEdit *>(QStringLiteral("edtSearch"));
    QTest::keyClicks(search, QStringLiteral("LC1D"));
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(p.goods()->rowCount(), 1);
    QCOMPARE(p.goods()->fieldValue(QStringLiteral("TypeName")).toString(), QStringLiteral("接触器"));
    // OK fills result() with the chosen article under Sp-prefixed keys.
    p.findChild<QAction *>(QStringLiteral("btnOK"))->trigger();
    const QVariantMap r = p.result();
    QCOMPARE(r.value(QStringLiteral("SpGoodsCode")).toString(), QStringLiteral("010200007"));
    QCOMPARE(r.value(QStringLiteral("SpGoodsName")).toString(), QStringLiteral("交流接触器"));
    QCOMPARE(r.value(QStringLiteral("SpGoodsSpec")).toString(), QStringLiteral("95A"));
    QCOMPARE(r.value(QStringLiteral("SpGoodsModel")).toString(), QStringLiteral("LC1D95"));
    QCOMPARE(r.value(QStringLiteral("SpGoodsUnits")).toString(), QStringLiteral("个"));
}

void TestGoodsEdit::automaticCodesFromSeveralProcesses()
{
    // Four workstations save articles under one category at once; each
    // takes its code from the same rule, and none is lost or doubled.
    QString why;
    // Four processes each add 15 articles under category 0101, 60 in all.
    QVERIFY2(runWriters({{"0", "15"}, {"1", "15"}, {"2", "15"}, {"3", "15"}}, &why), qPrintable(why));
    const QList<QVariantMap> rows = Db::rows(QStringLiteral("select GoodsCode from TGoods where GoodsType = '0101' and GoodsName like '并发%'"));
    QCOMPARE(rows.size(), 60);
    QSet<QString> codes;
    for (const QVariantMap &r : rows) {
        const QString c = Db::value(r, QStringLiteral("GoodsCode")).toString();
        // Each code is 0101 plus a five-digit serial, nine characters in all; the set of codes
        // must also reach 60, so no code repeats.
        QVERIFY2(c.startsWith(QLatin1String("0101")) && c.size() == 9, qPrintable(c));
        codes << c;
    }
    QCOMPARE(codes.size(), 60);
}

QTEST_MAIN(TestGoodsEdit)
#include "tst_goodsedit.moc"
