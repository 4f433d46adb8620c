// 报价管理 driven through its widgets and actions on both engines: the
// header lifecycle, the line items and components with the goods picker, the
// counterpart picker, audit, copy, moves and printing to PDF.

#include "support/TestDb.h"
#include "core/CnCapitals.h"
#include "core/DemoData.h"
#include "core/Documents.h"
#include "core/RecordSet.h"
#include "core/RowValues.h"
#include "core/Session.h"
#include "documents/ChooseClientOrSupplierFrm.h"
#include "documents/ChooseGoodsForBillFrm.h"
#include "documents/ComponentPane.h"
#include "documents/DocumentScreens.h"
#include "documents/QuoteFrm.h"
#include "report/ReportDocument.h"
#include "report/ReportServices.h"
#include "ui/ConfiguredGrid.h"
#include "ui/DropDown.h"
#include "ui/FileDialogs.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "ui/RecordSetModel.h"
#include "ui/ReportHooks.h"
#include "ui/ScreenRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QtTest>

namespace {
// The business date for all tests. New quotation numbers carry it, as in "BJ-20240618-".
const QDate kToday(2024, 6, 18);

// Looks up an action by its object name. A missing one logs its name and yields null, so a direct
// dereference elsewhere can be traced to the name.
QAction *act(QWidget *w, const char *name)
{
    auto *a = w->findChild<QAction *>(QLatin1String(name));
    if (!a)
        qWarning("no action %s", name);
    return a;
}

// Returns false for a missing or disabled action, so QVERIFY(trigger(...)) checks the enabled
// state as well. An enabled action whose handler refuses, as with btnLineUp under R009, still
// returns true.
bool trigger(QWidget *w, const char *name)
{
    QAction *a = act(w, name);
    if (!a || !a->isEnabled())
        return false;
    a->trigger();
    return true;
}

// Finds a child by object name; the result is null when there is none.
template <class T>
T *child(QWidget *w, const char *name)
{
    return w->findChild<T *>(QLatin1String(name));
}

// Types `value` over the field's text, as the keyboard does.
void type(QLineEdit *e, const QString &value)
{
    // Replacing the selection goes through the line edit's editing path, not setText.
    e->selectAll();
    e->insert(value);
}

// Chooses `value` in a drop-down as a user does: entering it fills the list.
void chooseIn(QComboBox *combo, const QString &value)
{
    // The screen fills the combo's list when it gets focus. The focus event must therefore come
    // first, or findText finds nothing and yields -1, which clears the selection.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(combo, &in);
    combo->setCurrentIndex(combo->findText(value));
}

// What the pickers do when they drop down: `drive` works the picker and
// returns its result code.
struct PickerScript {
    // The runner is installed for this object's lifetime and captures `this`. A test can therefore
    // swap `drive` between drops, and the next drop uses the new script. Without a script each
    // drop counts as a run and is rejected.
    PickerScript() { DropDown::setRunner([this](QDialog *d) { ++runs; return drive ? drive(d) : int(QDialog::Rejected); }); }
    // Removing the runner on destruction lets pickers in later tests run with no script behind
    // them.
    ~PickerScript() { DropDown::setRunner({}); }
    std::function<int(QDialog *)> drive;
    int runs = 0;
};

// Returns Rejected when the dialog is not the goods picker. An empty key is still searched. Among
// matching rows the last one is made current.
int chooseGoods(QDialog *d, const QString &key, const QString &code, const QString &price = QString(), const QString &number = QString())
{
    auto *p = qobject_cast<TfrmChooseGoodsForBill *>(d);
    if (!p)
        return QDialog::Rejected;
    child<QLineEdit>(p, "edtGoodsKey")->setText(key);
    child<QPushButton>(p, "btnSearch")->click();
    for (int r = 0; r < p->goods()->rowCount(); ++r)
        if (p->goods()->value(r, QStringLiteral("GoodsCode")).toString() == code)
            p->goods()->setCurrentRow(r);
    // Only a non-null price or quantity is typed. The default QString() is null, so it leaves the
    // picker's offered price and quantity as they are.
    if (!price.isNull())
        child<QLineEdit>(p, "edtPrice")->setText(price);
    if (!number.isNull())
        child<QLineEdit>(p, "edtNumber")->setText(number);
    child<QPushButton>(p, "btnOK")->click();
    // The dialog's result after OK is what the drop-down sees as the outcome.
    return static_cast<QDialog *>(p)->result();
}

// Searches by key and takes whichever row is current after the search.
int chooseClient(QDialog *d, const QString &key)
{
    auto *p = qobject_cast<TfrmChooseClientOrSupplier *>(d);
    if (!p)
        return QDialog::Rejected;
    child<QLineEdit>(p, "edtClientKey")->setText(key);
    child<QPushButton>(p, "btnSearch")->click();
    p->chooseCurrent();
    return static_cast<QDialog *>(p)->result();
}

// Rows with ItemID=0 are line items. Their components carry the line item's QuosItemID in ItemID,
// so passing "ItemID=<id>" reads the parts of one line item. The condition is spliced into the SQL
// text; only the code is bound.
QList<QVariantMap> lines(const QString &code, const QString &where = QStringLiteral("ItemID=0"))
{
    return Db::rows(QStringLiteral("select * from TQuos where QuosACode=? and %1 order by QuosShowID,QuosItemID").arg(where), {code});
}

// Finds a quotation's code by its title; a missing title gives an empty string.
QString demoCode(const QString &title)
{
    return Db::scalar(QStringLiteral("select QuoACode from TQuo where QuoTitle=?"), {title}).toString();
}

// Stands in for the duplicate search of the master data.
class FakeMerge : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE void searchFor(const QString &keyword) { searched << keyword; }
    QStringList searched;
};
} // namespace

class TestQuote : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void registeredAsTab();
    void statesOfBrowseAndEdit();
    void configuredCaptionsAndSideBar();
    void formulaWarningsAtOpening();
    void saveRefusesMissingOrUnknownCounterpart();
    void quotationEndToEnd();
    void auditedDocumentCannotBeEdited();
    void auditTwiceAndAuditOfDeletedDocument();
    void listOnlyOwnWithoutRight();
    void moveLines_data();
    void moveLines();
    void deleteLineThenCancelBringsItBack();
    void failingSaveKeepsEditing();
    void copyCommands();
    void goodsPickerValues();
    void counterpartPicker();
    void downArrowAppendsLine();
    void itemPicturesAndDetails();

private:
    // Opens a new screen and, if a code is given, moves to that code's position in the screen's
    // list.
    std::unique_ptr<TfrmQuote> open(const QString &code = QString());
    // Empty when pdftotext is not on the PATH. quotationEndToEnd then stops after checking that
    // the PDF exists.
    QString m_pdftotext;
};

void TestQuote::initTestCase()
{
    VANTOR_DB_INIT();
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
    Session::current().businessDate = kToday;
    // Installs the message hook, the report services and the screen registry in turn.
    // Messages::Recorder, printing and registeredAsTab rely on them.
    Messages::installCoreHook();
    InstallReportServices();
    RegisterDocumentScreens();
    // Adds the sample firm with its four quotations. registeredAsTab counts these and runs before
    // any test adds more.
    DemoData::addSampleFirm(Db::shared(), kToday);
    m_pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
}

void TestQuote::cleanupTestCase()
{
    ReportServices::setPreviewRunner({});
    // The pickers live as long as the program; their rows go with the connection.
    TfrmChooseGoodsForBill::release();
    TfrmChooseClientOrSupplier::release();
    TestDb::tearDown();
}

void TestQuote::init()
{
    // Logs in again as Admin because listOnlyOwnWithoutRight switches to operator 0002 under R009.
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
    Session::current().businessDate = kToday;
}

std::unique_ptr<TfrmQuote> TestQuote::open(const QString &code)
{
    // Each test gets its own screen, so no state carries over through a shared window.
    auto w = std::make_unique<TfrmQuote>();
    if (!code.isEmpty())
        w->moveTo(int(w->codes().indexOf(code)));
    return w;
}

void TestQuote::registeredAsTab()
{
    QVERIFY(ScreenRegistry::hasTab(QStringLiteral("TfrmQuote")));
    const ScreenRegistry::TabInfo info = ScreenRegistry::tabInfo(QStringLiteral("TfrmQuote"));
    QCOMPARE(info.caption, QStringLiteral("报价管理"));
    QCOMPARE(info.tabName, QStringLiteral("TsQuote"));
    // The tab is built through the registry, the same way the main window would build it.
    std::unique_ptr<QWidget> w(ScreenRegistry::createTab(QStringLiteral("TfrmQuote"), nullptr));
    QCOMPARE(w->objectName(), QStringLiteral("TfrmQuote"));
    // Newest first; the status line counts them.
    auto *q = static_cast<TfrmQuote *>(w.get());
    // The four sample quotations, newest first, so the newest one is current.
    QCOMPARE(q->codes().size(), 4);
    QCOMPARE(q->currentCode(), demoCode(QStringLiteral("光伏电站无功补偿装置")));
    QCOMPARE(child<QLabel>(w.get(), "lblRecordCount")->text(), QStringLiteral("记录总数：4"));
    // Other subsystems reach the counterpart picker by its name only.
    QVERIFY(ScreenRegistry::hasPicker(QStringLiteral("TfrmChooseClientOrSupplier")));
}

void TestQuote::statesOfBrowseAndEdit()
{
    auto w = open(demoCode(QStringLiteral("恒通机电新厂房动力配电工程")));
    // Every header action, in a fixed order. enabled() keeps this order, so each comparison checks
    // both the set and its order.
    const QStringList header{"btnNew", "btnEdit", "btnDelete", "btnAddLine", "btnDeleteLine", "btnLineUp", "btnLineDown", "btnSave",
                             "btnCancel", "btnFirst", "btnPrior", "btnNext", "btnLast", "btnAudit", "btnPrint", "btnExport", "btnRefresh",
                             "btnClose", "btnCopy"};
    auto enabled = [&](const QStringList &names) {
        QStringList on;
        for (const QString &n : names)
            if (act(w.get(), qPrintable(n))->isEnabled())
                on << n;
        return on;
    };
    // In browse mode everything but the line editing commands, Save and Cancel is enabled.
    QCOMPARE(enabled(header), (QStringList{"btnNew", "btnEdit", "btnDelete", "btnLineUp", "btnLineDown", "btnFirst", "btnPrior", "btnNext",
                                           "btnLast", "btnAudit", "btnPrint", "btnExport", "btnRefresh", "btnClose", "btnCopy"}));
    QVERIFY(child<QLineEdit>(w.get(), "edtQuoTitle")->isReadOnly());
    QVERIFY(!child<QComboBox>(w.get(), "cbbQuoType")->isEnabled());
    QVERIFY(!child<QToolButton>(w.get(), "btnChooseClient")->isVisibleTo(w.get()));
    QVERIFY(!w->lineGrid()->model()->flags(w->lineGrid()->model()->index(0, 5)).testFlag(Qt::ItemIsEditable));
    QVERIFY(w->componentPane()->frame()->toolBar()->isEnabled());
    QVERIFY(!act(w.get(), "btnProjAdd")->isEnabled());
    QVERIFY(act(w.get(), "btnRollUp")->isEnabled());

    QVERIFY(trigger(w.get(), "btnEdit"));
    QVERIFY(w->editing());
    // 关闭 stays: closing an edit with changes asks whether to save them.
    QCOMPARE(enabled(header), (QStringList{"btnAddLine", "btnDeleteLine", "btnSave", "btnCancel", "btnClose", "btnCopy"}));
    QVERIFY(!child<QLineEdit>(w.get(), "edtQuoTitle")->isReadOnly());
    // Never typed: the number, the maker, the audit and edit stamps.
    for (const char *n : {"edtQuoACode", "edtQuoDate", "edtQuoMaker", "edtAuditer", "edtAuditDate", "edtQuoUpDateMen", "edtQuoUpDateDate",
                          "edtBillGoodsCode", "edtGoodsName", "edtGoodsSpec", "edtGoodsModel"})
        QVERIFY2(child<QLineEdit>(w.get(), n)->isReadOnly(), n);
    QVERIFY(!child<QLineEdit>(w.get(), "edtQuosPrice")->isReadOnly());
    QVERIFY(child<QToolButton>(w.get(), "btnChooseClient")->isVisibleTo(w.get()));
    QVERIFY(w->lineGrid()->model()->flags(w->lineGrid()->model()->index(0, 5)).testFlag(Qt::ItemIsEditable));
    QVERIFY(!w->componentPane()->frame()->toolBar()->isEnabled());
    QVERIFY(act(w.get(), "btnProjAdd")->isEnabled());
    QVERIFY(!act(w.get(), "btnRollUp")->isEnabled());
    // Starting an edit writes the logged-in operator and the business date into the update stamps.
    QCOMPARE(child<QLineEdit>(w.get(), "edtQuoUpDateMen")->text(), QStringLiteral("Admin"));
    QCOMPARE(child<QLineEdit>(w.get(), "edtQuoUpDateDate")->text(), QStringLiteral("2024-06-18"));
    QVERIFY(trigger(w.get(), "btnCancel"));
    QVERIFY(!w->editing());
}

void TestQuote::configuredCaptionsAndSideBar()
{
    // Renames two captions of grid 12. The screen's labels follow the configured caption with "："
    // added.
    Db::exec(QStringLiteral("update DicGrids set Caption='发货方式' where GridID=12 and FieldName='QuoDeliverMode'"));
    Db::exec(QStringLiteral("update DicGrids set Caption='合同号' where GridID=12 and FieldName='QuoText01'"));
    QStringList opened;
    // Stands in for the dialog the side bar opens and records its arguments joined by "|".
    ScreenRegistry::registerDialog(QStringLiteral("ShowOtherForm"),
                                   ScreenRegistry::DialogRunnerWithArgs([&](QWidget *, const QStringList &args) { opened << args.join(QLatin1Char('|')); }));
    {
        // The inner scope destroys the screen before the captions are restored.
        auto w = open();
        QStringList labels;
        for (QLabel *l : w->findChildren<QLabel *>())
            labels << l->text();
        QVERIFY(labels.contains(QStringLiteral("发货方式：")));
        QVERIFY(labels.contains(QStringLiteral("交货地点：")));
        QVERIFY(labels.contains(QStringLiteral("合同号：")));
        QVERIFY(labels.contains(QStringLiteral("业务税率：")));
        QCOMPARE(w->sideBar()->count(), 2);
        QCOMPARE(w->sideBar()->itemText(0), QStringLiteral("基础资料"));
        QCOMPARE(w->sideBar()->itemText(1), QStringLiteral("项目资料"));
        // The side bar entry takes its text from the renamed caption.
        QAction *deliver = act(w.get(), "mniSide03");
        QCOMPARE(deliver->text(), QStringLiteral("发货方式"));
        deliver->trigger();
        act(w.get(), "mniSide01")->trigger();
        act(w.get(), "mniSide09")->trigger();
        // Unregistered windows open nothing (the type dictionary lives in the master data).
        act(w.get(), "mniSide10")->trigger();
    }
    // The first argument keeps the field's fixed name, "交货方式", while the window title uses the
    // configured caption, "发货方式". mniSide10 adds nothing because no window is registered for it.
    QCOMPARE(opened, (QStringList{"交货方式|报价资料管理 - [发货方式]", "报价类别|报价资料管理 - [报价类别]", "雇员资料|企业资料管理 - [雇员资料]"}));
    // Puts the captions back so later tests see the shipped configuration.
    Db::exec(QStringLiteral("update DicGrids set Caption='交货方式' where GridID=12 and FieldName='QuoDeliverMode'"));
    Db::exec(QStringLiteral("update DicGrids set Caption='文本01' where GridID=12 and FieldName='QuoText01'"));
}

void TestQuote::formulaWarningsAtOpening()
{
    // Saves the formulas of grids 15 and 16, so they can be put back after blanking them.
    const QString f15 = Db::scalar(QStringLiteral("select Formula from DicGrid where GridID=15")).toString();
    const QString f16 = Db::scalar(QStringLiteral("select Formula from DicGrid where GridID=16")).toString();
    Db::exec(QStringLiteral("update DicGrid set Formula='' where GridID in (15,16)"));
    {
        Messages::Recorder rec;
        // Opening with both formulas empty gives two warnings, the header one first and then the
        // body one.
        auto w = open();
        QCOMPARE(rec.texts(), (QStringList{"注意：报价单表头计算公式为空！可能导致保存报价失败。", "注意：报价单表体计算公式为空！可能导致保存报价失败。"}));
    }
    // Restores each formula from its saved text.
    Db::exec(QStringLiteral("update DicGrid set Formula=? where GridID=15"), {f15});
    Db::exec(QStringLiteral("update DicGrid set Formula=? where GridID=16"), {f16});
}

void TestQuote::saveRefusesMissingOrUnknownCounterpart()
{
    auto w = open();
    // Counts the rows in TQuo, so the single new row can be confirmed after the last save.
    const int before = Db::scalar(QStringLiteral("select count(*) from TQuo")).toInt();
    QVERIFY(trigger(w.get(), "btnNew"));
    Messages::Recorder rec;
    // A new quotation with nothing filled in is refused for the missing counterpart and type.
    QVERIFY(trigger(w.get(), "btnSave"));
    QCOMPARE(rec.last(), QStringLiteral("对方单位、报价类别为必填项目！"));
    chooseIn(child<QComboBox>(w.get(), "cbbQuoType"), QStringLiteral("工程报价"));
    // A name typed into the combo that no counterpart has is refused, and the screen stays in edit
    // mode.
    child<QComboBox>(w.get(), "cbbClientName")->setEditText(QStringLiteral("不存在的公司"));
    QVERIFY(trigger(w.get(), "btnSave"));
    QCOMPARE(rec.last(), QStringLiteral("往来资料中不存在您输入的对方单位名称！"));
    QVERIFY(w->editing());
    // A typed name of a stored counterpart passes; the code stays as it was.
    child<QComboBox>(w.get(), "cbbClientName")->setEditText(QStringLiteral("江苏恒通机电设备有限公司"));
    QVERIFY(trigger(w.get(), "btnSave"));
    QVERIFY(!w->editing());
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TQuo")).toInt(), before + 1);
    QCOMPARE(RowValue(Documents::readHeader(w->currentCode()), QStringLiteral("BillClientCode")).toString(), QString());
    // Removes the quotation so later counts of TQuo are unchanged.
    Documents::remove(DocumentKind::quotation(), w->currentCode());
}

void TestQuote::quotationEndToEnd()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("报价单.pdf"));
    // The preview runner writes the report to a PDF instead of showing it.
    ReportServices::setPreviewRunner([&](const ReportDocument &doc, QWidget *) { doc.exportPdf(pdf); });
    auto w = open();
    PickerScript picker;
    // Collects every message. Each later check expects none after a step that should pass
    // silently.
    Messages::Recorder rec;

    QVERIFY(trigger(w.get(), "btnNew"));
    // The number shown when the quotation is created is the one it is saved under, as checked
    // below.
    const QString shown = child<QLineEdit>(w.get(), "edtQuoACode")->text();
    QVERIFY(shown.startsWith(QStringLiteral("BJ-20240618-")));
    QCOMPARE(child<QLineEdit>(w.get(), "edtQuoMaker")->text(), QStringLiteral("Admin"));
    QCOMPARE(child<QLineEdit>(w.get(), "edtQuoDate")->text(), QStringLiteral("2024-06-18"));
    chooseIn(child<QComboBox>(w.get(), "cbbQuoType"), QStringLiteral("设备报价"));
    type(child<QLineEdit>(w.get(), "edtQuoTitle"), QStringLiteral("配电房改造"));

    // The counterpart from its picker, with its contact fields.
    picker.drive = [](QDialog *d) { return chooseClient(d, QStringLiteral("恒通")); };
    // The button drops the picker, which then runs the script set just above.
    child<QToolButton>(w.get(), "btnChooseClient")->click();
    QCOMPARE(child<QComboBox>(w.get(), "cbbClientName")->currentText(), QStringLiteral("江苏恒通机电设备有限公司"));
    QCOMPARE(child<QLineEdit>(w.get(), "edtQuoClientContact")->text(), QStringLiteral("陈晓东"));
    QCOMPARE(child<QLineEdit>(w.get(), "edtQuoClientTel")->text(), QStringLiteral("025-84561234"));

    // Three goods by the picker; the second with a typed price and quantity.
    const QStringList goods{QStringLiteral("02010100011"), QStringLiteral("03010100016"), QStringLiteral("020200013")};
    const int goodsColumn = w->lineGrid()->columnOfField(QStringLiteral("BillGoodsCode"));
    for (int i = 0; i < goods.size(); ++i) {
        QVERIFY(trigger(w.get(), "btnAddLine"));
        // `i` is captured by value because the script runs during pressEditButton in this same
        // iteration. For i == 1 the script types price 12.5 and quantity 3, which is the 37.5
        // amount checked below.
        picker.drive = [&, i](QDialog *d) {
            return i == 1 ? chooseGoods(d, QStringLiteral("电缆"), goods.at(i), QStringLiteral("12.5"), QStringLiteral("3"))
                          : chooseGoods(d, QString(), goods.at(i));
        };
        // Presses the edit button in the goods column of the line just added, row i.
        w->lineGrid()->pressEditButton(i, goodsColumn);
    }
    QCOMPARE(w->lineItems()->rowCount(), 3);
    QCOMPARE(w->lineItems()->value(1, QStringLiteral("GoodsName")).toString(), QStringLiteral("电力电缆"));
    QVERIFY(trigger(w.get(), "btnSave"));
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    QVERIFY(!w->editing());
    const QString code = w->currentCode();
    QCOMPARE(code, shown);
    auto stored = lines(code);
    QCOMPARE(stored.size(), 3);
    // The first line keeps the picker's offered price and a quantity of 1, since nothing was typed
    // for it.
    QCOMPARE(RowValue(stored.at(0), QStringLiteral("QuosPrice")).toDouble(), 28600.0);
    QCOMPARE(RowValue(stored.at(0), QStringLiteral("QuosNumber")).toDouble(), 1.0);
    QCOMPARE(RowValue(stored.at(1), QStringLiteral("QuosMoney")).toDouble(), 37.5);
    QCOMPARE(RowValue(stored.at(1), QStringLiteral("QuosGoodsName")).toString(), QStringLiteral("电力电缆"));
    // Display positions start at 1, so the third line has position 3.
    QCOMPARE(RowValue(stored.at(2), QStringLiteral("QuosShowID")).toInt(), 3);
    // Choosing the counterpart by picker stores its code, unlike typing its name.
    QCOMPARE(RowValue(Documents::readHeader(code), QStringLiteral("BillClientCode")).toString(), QStringLiteral("KH0002"));

    // Components under the first line item; their save rolls its price up.
    w->moveToLine(0);
    ComponentPane *pane = w->componentPane();
    QVERIFY(trigger(w.get(), "btnItemNew"));
    QVERIFY(pane->editing());
    // While the component pane edits, the header toolbar is disabled.
    QVERIFY(!w->frame()->toolBar()->isEnabled());
    const int partColumn = pane->grid()->columnOfField(QStringLiteral("BillGoodsCode"));
    // No price is typed, so the offered 1580 is kept: 2 × 1580 = 3160, as checked below.
    picker.drive = [](QDialog *d) { return chooseGoods(d, QStringLiteral("断路器"), QStringLiteral("01010100002"), QString(), QStringLiteral("2")); };
    pane->grid()->pressEditButton(0, partColumn);
    QVERIFY(trigger(w.get(), "btnItemNew"));
    // 4 × 100 = 400.
    picker.drive = [](QDialog *d) { return chooseGoods(d, QStringLiteral("接触器"), QStringLiteral("01020100005"), QStringLiteral("100"), QStringLiteral("4")); };
    pane->grid()->pressEditButton(1, partColumn);
    QVERIFY(trigger(w.get(), "btnItemSave"));
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    QVERIFY(!pane->editing());
    QVERIFY(w->frame()->toolBar()->isEnabled());
    const QVariant item = RowValue(lines(code).at(0), QStringLiteral("QuosItemID"));
    const auto parts = lines(code, QStringLiteral("ItemID=%1").arg(item.toInt()));
    QCOMPARE(parts.size(), 2);
    QCOMPARE(RowValue(parts.at(0), QStringLiteral("QuosMoney")).toDouble(), 3160.0);
    QCOMPARE(RowValue(parts.at(1), QStringLiteral("QuosMoney")).toDouble(), 400.0);
    // The component save rolls the part amounts up into the line item's price, 3160 + 400 = 3560.
    // The screen's in-memory row shows the same value.
    QCOMPARE(RowValue(lines(code).at(0), QStringLiteral("QuosPrice")).toDouble(), 3560.0);
    QCOMPARE(w->lineItems()->value(0, QStringLiteral("QuosPrice")).toDouble(), 3560.0);

    // Audit, then print from the print menu to a PDF.
    QVERIFY(trigger(w.get(), "btnAudit"));
    QCOMPARE(RowValue(Documents::readHeader(code), QStringLiteral("Auditer")).toString(), QStringLiteral("Admin"));
    // After auditing, the same action reads as un-audit.
    QCOMPARE(act(w.get(), "btnAudit")->text(), QStringLiteral("反审 &A"));
    QMenu *menu = w->frame()->printMenu();
    QVERIFY(!menu->actions().isEmpty());
    // The first print menu entry goes through the preview runner, which writes the PDF.
    menu->actions().first()->trigger();
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    QVERIFY(QFile::exists(pdf));
    // QSKIP ends the test here when the tool is missing; the checks above it have already run.
    if (m_pdftotext.isEmpty())
        QSKIP("pdftotext is not installed");
    QProcess p;
    // "-raw" keeps the text in content order, and "-" sends it to standard output.
    p.start(m_pdftotext, {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(text.contains(code), qPrintable(text.left(400)));
    QVERIFY(text.contains(QStringLiteral("江苏恒通机电设备有限公司")));
    QVERIFY(text.contains(QStringLiteral("电力电缆")));
    QVERIFY(text.contains(QStringLiteral("低压开关柜")));
    // The total of the line items only (ItemID=0). The PDF must contain it in Chinese capital
    // money form.
    const double total = Db::scalar(QStringLiteral("select sum(QuosMoney) from TQuos where QuosACode=? and ItemID=0"), {code}).toDouble();
    QVERIFY2(text.contains(FloatToCnMoney(total)), qPrintable(FloatToCnMoney(total)));
}

void TestQuote::auditedDocumentCannotBeEdited()
{
    // An audited quotation of its own, copied from a demo one.
    const QString code = Documents::copy(DocumentKind::quotation(), demoCode(QStringLiteral("张江数据中心低压配电改造项目")),
                                         QStringLiteral("Admin"), kToday);
    QVERIFY(Documents::setAudit(code, QStringLiteral("Admin"), kToday));
    auto w = open(code);
    QCOMPARE(w->currentCode(), code);
    Messages::Recorder rec;
    // The action is enabled; the refusal comes as a message, and the screen stays in browse mode.
    QVERIFY(trigger(w.get(), "btnEdit"));
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("单据已经被审核，不能进行编辑！")});
    QVERIFY(!w->editing());
    // Print, copy and delete still work.
    int previews = 0;
    // Counts only previews that have at least one page.
    ReportServices::setPreviewRunner([&](const ReportDocument &doc, QWidget *) { previews += doc.pageCount() > 0; });
    w->frame()->printMenu()->actions().first()->trigger();
    QCOMPARE(previews, 1);
    rec.clear();
    // Copying saves a new quotation and makes it current; the copy carries no audit.
    act(w.get(), "mniCopyToQuote")->trigger();
    const QString copy = w->currentCode();
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("单据已复制并保存，新单号：%1。").arg(copy)});
    QVERIFY(RowValue(Documents::readHeader(copy), QStringLiteral("Auditer")).toString().isEmpty());
    w->moveTo(int(w->codes().indexOf(code)));
    rec.clear();
    // Answering "no" to the confirmation keeps the quotation stored.
    rec.answer = false;
    QVERIFY(trigger(w.get(), "btnDelete"));
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("删除操作不可恢复，您确定要删除当前记录吗？")});
    QCOMPARE(rec.records.first().kind, Messages::Kind::Question);
    QVERIFY(Documents::exists(code));
    rec.answer = true;
    QVERIFY(trigger(w.get(), "btnDelete"));
    QVERIFY(!Documents::exists(code));
    QCOMPARE(lines(code).size(), 0);
    // The screen's list drops the deleted code.
    QVERIFY(!w->codes().contains(code));
    Documents::remove(DocumentKind::quotation(), copy);
}

void TestQuote::auditTwiceAndAuditOfDeletedDocument()
{
    const QString code = demoCode(QStringLiteral("光伏电站无功补偿装置"));
    auto w = open(code);
    QVERIFY(trigger(w.get(), "btnAudit"));
    // A second audit reverses the first, clearing the auditor and the audit date.
    QVERIFY(trigger(w.get(), "btnAudit"));
    const QVariantMap head = Documents::readHeader(code);
    QCOMPARE(RowValue(head, QStringLiteral("Auditer")).toString(), QString());
    QVERIFY(RowValue(head, QStringLiteral("AuditDate")).isNull());
    QCOMPARE(child<QLineEdit>(w.get(), "edtAuditer")->text(), QString());
    // Deleted at another workstation meanwhile: nothing changes.
    const QVariantMap saved = Db::firstRow(QStringLiteral("select * from TQuo where QuoACode=?"), {code});
    // Renames the row under the screen to act as a deletion made elsewhere; the screen still holds
    // the old code.
    Db::exec(QStringLiteral("update TQuo set QuoACode='BJ-GONE' where QuoACode=?"), {code});
    Messages::Recorder rec;
    QVERIFY(trigger(w.get(), "btnAudit"));
    // Auditing a quotation that is no longer stored is refused, and the stored row stays
    // unaudited.
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("单据未保存，不能审核或反审核。")});
    QCOMPARE(child<QLineEdit>(w.get(), "edtAuditer")->text(), QString());
    QVERIFY(RowValue(Documents::readHeader(QStringLiteral("BJ-GONE")), QStringLiteral("Auditer")).toString().isEmpty());
    // Restores the sample quotation's code.
    Db::exec(QStringLiteral("update TQuo set QuoACode=? where QuoACode='BJ-GONE'"), {code});
}

void TestQuote::listOnlyOwnWithoutRight()
{
    // A role with the editor's rights but not "查看全部报价".
    for (const char *right : {"Y01Y01A1", "Y01Y01A1B01", "Y01Y01A1B02"})
        Db::exec(QStringLiteral("insert into DicAuthoritys (UserCode, AuthorityID, Authoritied, AuthorityCode) values ('R009', ?, 2, ?)"),
                 {QLatin1String(right), QLatin1String(right)});
    TestDb::loginAs(QStringLiteral("0002"), QStringLiteral("王晓云"), QStringLiteral("R009"));
    Session::current().businessDate = kToday;
    // Saves one quotation made by this operator directly through Documents.
    DocumentSave s;
    s.kind = &DocumentKind::quotation();
    s.isNew = true;
    s.date = kToday;
    s.header = {{QStringLiteral("QuoMaker"), QStringLiteral("王晓云")}, {QStringLiteral("QuoDate"), kToday}};
    const QString own = Documents::save(s).code;
    {
        auto w = open();
        // Without the right to see all, the list holds only the operator's own quotation.
        QCOMPARE(w->codes(), QStringList{own});
        // Another's quotation is still shown when a search opens it.
        const QString other = demoCode(QStringLiteral("张江数据中心低压配电改造项目"));
        // Opening one quotation on request replaces the list with it, even though it is not the
        // operator's own.
        QVERIFY(w->showOnlyDocument(other));
        QCOMPARE(w->codes(), QStringList{other});
        QCOMPARE(w->currentCode(), other);
        // A refused right says so and does nothing.
        Messages::Recorder rec;
        // The action is enabled, so trigger returns true; the refusal comes as a message.
        QVERIFY(trigger(w.get(), "btnLineUp"));
        QCOMPARE(rec.last(), QStringLiteral("您没有该操作权限，请联系管理员！"));
    }
    Documents::remove(DocumentKind::quotation(), own);
}

void TestQuote::moveLines_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("order");
    // Moves at an edge report the edge and keep the order. Inner moves swap the line with its
    // neighbour: row 1 down swaps B and C, giving A, C, B, D.
    QTest::newRow("first up") << 0 << -1 << "当前选择的行已经显示在首行！" << QStringList{"A", "B", "C", "D"};
    QTest::newRow("last down") << 3 << 1 << "当前选择的行已经显示在最后行！" << QStringList{"A", "B", "C", "D"};
    QTest::newRow("second up") << 1 << -1 << "" << QStringList{"B", "A", "C", "D"};
    QTest::newRow("second down") << 1 << 1 << "" << QStringList{"A", "C", "B", "D"};
}

void TestQuote::moveLines()
{
    QFETCH(int, row);
    QFETCH(int, delta);
    QFETCH(QString, message);
    QFETCH(QStringList, order);
    DocumentSave s;
    s.kind = &DocumentKind::quotation();
    s.isNew = true;
    s.date = kToday;
    s.header = {{QStringLiteral("QuoMaker"), QStringLiteral("Admin")}, {QStringLiteral("QuoDate"), kToday}};
    // Four lines, A to D, saved in that order.
    for (const char *name : {"A", "B", "C", "D"})
        s.lines << Documents::newLine({{QStringLiteral("QuosGoodsName"), QLatin1String(name)}});
    const QString code = Documents::save(s).code;
    auto w = open(code);
    w->moveToLine(row);
    // The moved line's id must stay current after the move.
    const QVariant moved = w->currentLineId();
    // A line the move does not touch: another workstation's position for it
    // stays, and the list is not read again.
    Db::exec(QStringLiteral("update TQuos set QuosShowID=99 where QuosACode=? and QuosGoodsName='D'"), {code});
    // No reset is expected: the screen reorders its rows in place instead of reading them again.
    QSignalSpy resets(w->lineItems(), &RecordSet::reset);
    Messages::Recorder rec;
    QVERIFY(trigger(w.get(), delta < 0 ? "btnLineUp" : "btnLineDown"));
    // An empty expected message means no message at all.
    QCOMPARE(rec.last(), message);
    QStringList names;
    for (const QVariantMap &l : lines(code))
        names << RowValue(l, QStringLiteral("QuosGoodsName")).toString();
    QCOMPARE(names, order);
    QCOMPARE(w->currentLineId(), moved);
    QStringList shown;
    for (int r = 0; r < w->lineItems()->rowCount(); ++r)
        shown << w->lineItems()->value(r, QStringLiteral("QuosGoodsName")).toString();
    QCOMPARE(shown, order);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(Db::scalar(QStringLiteral("select QuosShowID from TQuos where QuosACode=? and QuosGoodsName='D'"), {code}).toInt(), 99);
    // The component pane moves its rows the same way, within the line item.
    Documents::remove(DocumentKind::quotation(), code);
}

void TestQuote::deleteLineThenCancelBringsItBack()
{
    const QString code = demoCode(QStringLiteral("恒通机电新厂房动力配电工程"));
    auto w = open(code);
    const int before = int(lines(code).size());
    QVERIFY(trigger(w.get(), "btnEdit"));
    w->moveToLine(0);
    // Deleting a stored line and then adding a new one gives back the same row count.
    QVERIFY(trigger(w.get(), "btnDeleteLine"));
    QVERIFY(trigger(w.get(), "btnAddLine"));
    QCOMPARE(w->lineItems()->rowCount(), before);
    // A line not yet stored goes at once.
    QVERIFY(trigger(w.get(), "btnAddLine"));
    QVERIFY(trigger(w.get(), "btnDeleteLine"));
    QCOMPARE(w->lineItems()->rowCount(), before);
    // Nothing is written before the save.
    QCOMPARE(lines(code).size(), before);
    QVERIFY(trigger(w.get(), "btnCancel"));
    QCOMPARE(w->lineItems()->rowCount(), before);
    QCOMPARE(lines(code).size(), before);
    // Cancel leaves the components stored.
    QVERIFY(!lines(code, QStringLiteral("ItemID>0")).isEmpty());

    // Saved, the deletion goes with the first item's components.
    QVERIFY(trigger(w.get(), "btnEdit"));
    w->moveToLine(0);
    // The first line's id, used below to check that its components are gone.
    const QVariant first = w->currentLineId();
    QVERIFY(trigger(w.get(), "btnDeleteLine"));
    QVERIFY(trigger(w.get(), "btnSave"));
    QCOMPARE(lines(code).size(), before - 1);
    // Deleting the line item also deletes its components.
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TQuos where ItemID=?"), {first}).toInt(), 0);
    for (int i = 0; i < before - 1; ++i)
        QCOMPARE(RowValue(lines(code).at(i), QStringLiteral("QuosShowID")).toInt(), i + 1);
}

void TestQuote::failingSaveKeepsEditing()
{
    const QString code = demoCode(QStringLiteral("Pacific Tower LV switchboards"));
    // Clears the audit, so the sample can be edited.
    Documents::setAudit(code, QString(), QDate());
    const QVariantMap before = Documents::readHeader(code);
    const int lineCount = int(lines(code).size());
    // A formula naming a column that does not exist makes the save fail.
    Db::exec(QStringLiteral("update DicGrid set Formula='QuosMoney=NoSuchColumn' where GridID=15"));
    auto w = open(code);
    QVERIFY(trigger(w.get(), "btnEdit"));
    QLineEdit *title = child<QLineEdit>(w.get(), "edtQuoTitle");
    type(title, QStringLiteral("新的主题"));
    QVERIFY(trigger(w.get(), "btnAddLine"));
    Messages::Recorder rec;
    QVERIFY(trigger(w.get(), "btnSave"));
    // Exactly one message, and it is an error.
    QCOMPARE(rec.records.size(), 1);
    QCOMPARE(rec.records.first().kind, Messages::Kind::Error);
    QVERIFY(w->editing());
    // The failed save keeps the typed title and the added line on screen, and nothing reaches the
    // database.
    QCOMPARE(title->text(), QStringLiteral("新的主题"));
    QCOMPARE(w->lineItems()->rowCount(), lineCount + 1);
    QCOMPARE(RowValue(Documents::readHeader(code), QStringLiteral("QuoTitle")), RowValue(before, QStringLiteral("QuoTitle")));
    QCOMPARE(lines(code).size(), lineCount);
    // Cancel leaves edit mode, so the screen closes without asking about unsaved changes.
    QVERIFY(trigger(w.get(), "btnCancel"));
    Db::exec(QStringLiteral("update DicGrid set Formula=(select Formula from DicGrid where GridID=16) where GridID=15"));
}

void TestQuote::copyCommands()
{
    const QString code = demoCode(QStringLiteral("恒通机电新厂房动力配电工程"));
    auto w = open(code);
    Messages::Recorder rec;
    // The copy is saved at once and becomes current; its number differs from the source.
    act(w.get(), "mniCopyToQuote")->trigger();
    const QString copy = w->currentCode();
    // The message names the new number.
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("单据已复制并保存，新单号：%1。").arg(copy)});
    QVERIFY(copy != code);
    QVERIFY(copy.startsWith(QStringLiteral("BJ-")));
    QCOMPARE(lines(copy).size(), lines(code).size());
    rec.clear();
    // Lists the codes of the stored rows whose QuoFlag marks them as contracts.
    auto pacts = [] {
        QStringList out;
        for (const QVariantMap &r : Db::rows(QStringLiteral("select QuoACode from TQuo where QuoFlag=?"), {QStringLiteral("合同")}))
            out << RowValue(r, QStringLiteral("QuoACode")).toString();
        return out;
    };
    const QStringList before = pacts();
    act(w.get(), "mniCopyToPact")->trigger();
    // Subtracting the earlier list leaves exactly the contract just made.
    QStringList after = pacts();
    for (const QString &c : before)
        after.removeOne(c);
    QCOMPARE(after.size(), 1);
    const QString pact = after.first();
    // Copying to a contract gives two messages: the new number, then a note to look in the
    // contract module.
    QCOMPARE(rec.texts(), (QStringList{QStringLiteral("单据已复制并保存，新单号：%1。").arg(pact), "当前单据已经复制为合同，请转到合同模块查看！"}));
    // After copying to a contract, the screen is at position 0.
    QCOMPARE(w->position(), 0);
    // A document never saved cannot be copied.
    QVERIFY(trigger(w.get(), "btnNew"));
    rec.clear();
    // An unsaved quotation cannot be copied.
    act(w.get(), "mniCopyToPact")->trigger();
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("单据未保存，不能复制。")});
    QVERIFY(trigger(w.get(), "btnCancel"));
}

void TestQuote::goodsPickerValues()
{
    // The picker is one shared instance, which cleanupTestCase releases. Its rows stay between
    // drops.
    TfrmChooseGoodsForBill *p = TfrmChooseGoodsForBill::instance();
    PickerScript script;
    QVariantMap back;
    script.drive = [&](QDialog *) {
        child<QLineEdit>(p, "edtGoodsKey")->setText(QStringLiteral("断路器"));
        p->search();
        // Each row offers its own price: a typed one is replaced when moving on.
        child<QLineEdit>(p, "edtPrice")->setText(QStringLiteral("1"));
        // Moving to row 1 replaces the typed price with that row's offered price.
        p->goods()->setCurrentRow(1);
        const QString offered = child<QLineEdit>(p, "edtPrice")->text();
        if (offered != QStringLiteral("1580.00"))
            qWarning("offered %s", qPrintable(offered));
        child<QLineEdit>(p, "edtPrice")->setText(QStringLiteral("12.5"));
        child<QLineEdit>(p, "edtNumber")->setText(QStringLiteral("3"));
        // 12.5 × 3 = 37.50, shown with two decimals.
        if (child<QLineEdit>(p, "edtMoney")->text() != QStringLiteral("37.50"))
            qWarning("amount %s", qPrintable(child<QLineEdit>(p, "edtMoney")->text()));
        p->chooseCurrent();
        return static_cast<QDialog *>(p)->result();
    };
    back = TfrmChooseGoodsForBill::choose(nullptr);
    // The picker returns the code under both field names.
    QCOMPARE(back.value(QStringLiteral("BillGoodsCode")).toString(), QStringLiteral("01010100002"));
    QCOMPARE(back.value(QStringLiteral("GoodsCode")).toString(), QStringLiteral("01010100002"));
    QCOMPARE(back.value(QStringLiteral("QuosPrice")).toDouble(), 12.5);
    QCOMPARE(back.value(QStringLiteral("QuosNumber")).toDouble(), 3.0);
    QCOMPARE(back.value(QStringLiteral("GoodsSpec")).toString(), QStringLiteral("400A 3P"));
    // An emptied quantity hands none back; the rows of the last search stay.
    script.drive = [&](QDialog *) {
        // The rows of the previous search are still there on the next drop: 4 rows for the key
        // used above.
        if (p->goods()->rowCount() != 4)
            qWarning("rows %d", p->goods()->rowCount());
        p->goods()->setCurrentRow(0);
        // With the quantity cleared, no QuosNumber key is returned, but row 0's offered price is.
        child<QLineEdit>(p, "edtNumber")->clear();
        p->chooseCurrent();
        return static_cast<QDialog *>(p)->result();
    };
    back = TfrmChooseGoodsForBill::choose(nullptr);
    QVERIFY(!back.contains(QStringLiteral("QuosNumber")));
    QCOMPARE(back.value(QStringLiteral("QuosPrice")).toDouble(), 860.0);
    // Nothing to choose: it says so.
    Messages::Recorder rec;
    script.drive = [&](QDialog *) {
        child<QLineEdit>(p, "edtGoodsKey")->setText(QStringLiteral("没有这种商品"));
        p->search();
        // Choosing from an empty result gives a message and returns an empty map.
        p->chooseCurrent();
        return static_cast<QDialog *>(p)->result();
    };
    QVERIFY(TfrmChooseGoodsForBill::choose(nullptr).isEmpty());
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("候选内容为空，请通过查询或新建商品后再试。")});
}

void TestQuote::counterpartPicker()
{
    TfrmChooseClientOrSupplier *p = TfrmChooseClientOrSupplier::instance();
    PickerScript script;
    // Suppliers are offered too.
    script.drive = [&](QDialog *d) { return chooseClient(d, QStringLiteral("精工")); };
    const QVariantMap back = TfrmChooseClientOrSupplier::choose(nullptr);
    QCOMPARE(back.value(QStringLiteral("BillClientCode")).toString(), QStringLiteral("GYS003"));
    QCOMPARE(back.value(QStringLiteral("ClientName")).toString(), QStringLiteral("苏州精工钣金加工厂"));
    QCOMPARE(back.value(QStringLiteral("QuoClientContactMP")).toString(), QStringLiteral("13913212345"));
    QCOMPARE(back.value(QStringLiteral("QuoClientFax")).toString(), QStringLiteral("0512-65321235"));

    // "合并往来" opens the duplicate search with the keyword or the current name.
    FakeMerge merge;
    // Registers the merge tab's kind. Its factory builds nothing, because the tab opener hands
    // back the fake.
    ScreenRegistry::registerTab(QStringLiteral("TfrmMergeClientOrSupplier"), [](QWidget *) -> QWidget * { return nullptr; });
    ScreenRegistry::setTabOpener([&](const ScreenRegistry::TabInfo &info) -> QWidget * {
        return info.kind == QStringLiteral("TfrmMergeClientOrSupplier") ? &merge : nullptr;
    });
    // Merging by keyword passes the key as typed. The picker is not accepted, so choose returns an
    // empty map.
    script.drive = [&](QDialog *) {
        child<QLineEdit>(p, "edtClientKey")->setText(QStringLiteral("电气"));
        p->search();
        p->menu()->findChild<QAction *>(QStringLiteral("mniMergeByKey"))->trigger();
        return static_cast<QDialog *>(p)->result();
    };
    QVERIFY(TfrmChooseClientOrSupplier::choose(nullptr).isEmpty());
    // Merging by row passes the current row's name. That row came from the "电气" search, so the
    // name contains it.
    script.drive = [&](QDialog *) {
        p->counterparts()->setCurrentRow(0);
        p->menu()->findChild<QAction *>(QStringLiteral("mniMergeByRow"))->trigger();
        return static_cast<QDialog *>(p)->result();
    };
    QVERIFY(TfrmChooseClientOrSupplier::choose(nullptr).isEmpty());
    // Removes the opener, so later tabs open normally.
    ScreenRegistry::setTabOpener({});
    QCOMPARE(merge.searched.size(), 2);
    QCOMPARE(merge.searched.at(0), QStringLiteral("电气"));
    QVERIFY(merge.searched.at(1).contains(QStringLiteral("电气")));
}

void TestQuote::downArrowAppendsLine()
{
    const QString code = demoCode(QStringLiteral("光伏电站无功补偿装置"));
    auto w = open(code);
    const int before = w->lineItems()->rowCount();
    w->moveToLine(before - 1);
    // In browse mode, pressing Down on the last line does not add one.
    QTest::keyClick(w->lineGrid()->view(), Qt::Key_Down);
    QCOMPARE(w->lineItems()->rowCount(), before);   // only while editing
    QVERIFY(trigger(w.get(), "btnEdit"));
    w->moveToLine(before - 1);
    // While editing, pressing Down on the last line appends an empty line.
    QTest::keyClick(w->lineGrid()->view(), Qt::Key_Down);
    QCOMPARE(w->lineItems()->rowCount(), before + 1);
    // Cancel drops the appended line.
    QVERIFY(trigger(w.get(), "btnCancel"));
    QCOMPARE(w->lineItems()->rowCount(), before);
}

void TestQuote::itemPicturesAndDetails()
{
    const QString code = demoCode(QStringLiteral("光伏电站无功补偿装置"));
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("柜体.png"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(png));
    // The ".png" name is deliberate: the screen checks the content, not the extension.
    QFile text(dir.filePath(QStringLiteral("说明.png")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();

    auto w = open(code);
    QWidget *box = child<QWidget>(w.get(), "imgQuosImage01");
    FileDialogs::Recorder files;
    Messages::Recorder rec;
    // Only while editing: a click in browse asks for nothing.
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(files.calls.isEmpty());
    QVERIFY(trigger(w.get(), "btnEdit"));
    w->moveToLine(0);
    // The recorder answers the next file dialog with this path.
    files.answer(text.fileName());
    QTest::mouseClick(box, Qt::LeftButton);
    // The text file is refused with a message naming it.
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("文件“%1”不是 JPEG、PNG 或 BMP 图片。").arg(text.fileName())});
    files.answer(png);
    QTest::mouseClick(box, Qt::LeftButton);
    // The detail fields that the line statements of old left out are kept too.
    type(child<QLineEdit>(w.get(), "edtProjPicNo"), QStringLiteral("图-0012"));
    QVERIFY(trigger(w.get(), "btnSave"));
    QVariantMap first = lines(code).first();
    // The picture is stored as bytes in the first line item.
    QVERIFY(!RowValue(first, QStringLiteral("QuosImage01")).toByteArray().isEmpty());
    QCOMPARE(RowValue(first, QStringLiteral("ProjPicNo")).toString(), QStringLiteral("图-0012"));
    QVERIFY(trigger(w.get(), "btnEdit"));
    w->moveToLine(0);
    // Clearing the picture and saving stores null.
    act(w.get(), "mniClearImage1")->trigger();
    QVERIFY(trigger(w.get(), "btnSave"));
    QVERIFY(RowValue(lines(code).first(), QStringLiteral("QuosImage01")).isNull());
}

int main(int argc, char **argv)
{
    // A QApplication is needed because the tests build widgets and send them events.
    QApplication app(argc, argv);
    TestQuote t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_quote.moc"
