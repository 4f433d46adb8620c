// 合同管理 driven through its widgets on both engines: what differs from the
// quote editor, the pages of payment records and warnings (numbers, audit,
// stamps, export and print, refused on a contract not stored), the deletion
// cascade, and payment records and warnings numbered by several processes
// at once.

#include "DocumentFixtures.h"
#include "core/ContractRecords.h"
#include "core/DemoData.h"
#include "core/RecordSet.h"
#include "core/Session.h"
#include "documents/ChooseClientOrSupplierFrm.h"
#include "documents/ChooseGoodsForBillFrm.h"
#include "documents/ContractRecordPane.h"
#include "documents/DocumentScreens.h"
#include "documents/PactFrm.h"
#include "report/ReportDocument.h"
#include "report/ReportServices.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FileDialogs.h"
#include "ui/GridExport.h"
#include "ui/ReportHooks.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolBar>
#include <QTemporaryDir>
#include <QToolBox>
#include <QtTest>

namespace {
// Business date for these tests; the record numbers include it as yymmdd, which is the 240618
// checked in paymentRecordLifecycle.
const QDate kToday(2024, 6, 18);

// Finds a sample-firm contract by its title; an empty string comes back if no contract has that
// title.
QString demoCode(const QString &title)
{
    return Db::scalar(QStringLiteral("select QuoACode from TQuo where QuoTitle=?"), {title}).toString();
}

// The table name is inserted into the text and the contract code is bound as a parameter.
int countOf(const QString &table, const QString &contract)
{
    return Db::scalar(QStringLiteral("select count(*) from %1 where QuoACode=?").arg(table), {contract}).toInt();
}

// Any value other than "payments" selects warnings.
const ContractRecordKind &recordKind(const QString &which)
{
    return which == QLatin1String("payments") ? ContractRecordKind::payments() : ContractRecordKind::warnings();
}

// A workstation storing `count` records of one kind on one contract.
int runRecordWriter(const QStringList &a)
{
    const DbTarget t = TestDb::targetFromArguments(a.mid(3));
    try {
        // Connects this process to the same database as the parent, so that each process takes its
        // record numbers from shared state.
        Db::openShared(t);
        const ContractRecordKind &kind = recordKind(a.value(0));
        // Each insert takes its own number, and only the date and the maker are given.
        for (int i = 0; i < a.value(2).toInt(); ++i)
            ContractRecords::insert(kind, a.value(1), {{kind.dateField, kToday}, {kind.makerField, QStringLiteral("并发")}});
    } catch (const DbError &e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
    return 0;
}
} // namespace

class TestPact : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void registeredWithTheContractsDifferences();
    void amountsWithoutTrailingZeros();
    void paymentRecordLifecycle();
    void warningLifecycle();
    void recordsOnlyOnStoredContract_data();
    void recordsOnlyOnStoredContract();
    void recordBeingEditedKeepsItsContract();
    void editWithoutRecords_data();
    void editWithoutRecords();
    void exportAndPrintRecords();
    void deletingContractRemovesItsRecords();
    void recordsNumberedByWorkstationsAtOnce_data();
    void recordsNumberedByWorkstationsAtOnce();

private:
    // With no code, the screen stays where it opens. A code that is in the screen's list is moved
    // to. Any other code is shown on its own.
    std::unique_ptr<TfrmPact> open(const QString &code = QString());
};

void TestPact::initTestCase()
{
    VANTOR_DB_INIT();
    // The login comes before the screens are registered and the sample firm is added, so that
    // stamps and makers read "Admin".
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
    Session::current().businessDate = kToday;
    Messages::installCoreHook();
    InstallReportServices();
    // Registration is what lets ScreenRegistry::tabInfo and createTab find TfrmPact.
    RegisterDocumentScreens();
    DemoData::addSampleFirm(Db::shared(), kToday);
}

void TestPact::cleanupTestCase()
{
    // Clears the preview runner that exportAndPrintRecords may leave set if it stops early on a
    // failed check.
    ReportServices::setPreviewRunner({});
    delete TfrmChooseGoodsForBill::instance();
    delete TfrmChooseClientOrSupplier::instance();
    TestDb::tearDown();
}

void TestPact::init()
{
    // Logs in again before each test, because warningLifecycle switches to another user and moves
    // the business date.
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
    Session::current().businessDate = kToday;
}

std::unique_ptr<TfrmPact> TestPact::open(const QString &code)
{
    auto w = std::make_unique<TfrmPact>();
    if (!code.isEmpty()) {
        if (w->codes().contains(code))
            w->moveTo(int(w->codes().indexOf(code)));
        else
            w->showOnlyDocument(code);
    }
    return w;
}

void TestPact::registeredWithTheContractsDifferences()
{
    const ScreenRegistry::TabInfo info = ScreenRegistry::tabInfo(QStringLiteral("TfrmPact"));
    QCOMPARE(info.caption, QStringLiteral("合同管理"));
    QCOMPARE(info.tabName, QStringLiteral("TsPact"));
    std::unique_ptr<QWidget> tab(ScreenRegistry::createTab(QStringLiteral("TfrmPact"), nullptr));
    QCOMPARE(tab->objectName(), QStringLiteral("TfrmPact"));
    auto *w = static_cast<TfrmPact *>(tab.get());
    // The sample firm has two contracts, and the screen opens on the Zhangjiang one.
    QCOMPARE(w->codes().size(), 2);
    QCOMPARE(w->currentCode(), demoCode(QStringLiteral("张江数据中心低压配电设备供货合同")));
    QStringList pages;
    for (int i = 0; i < w->headerPages()->count(); ++i)
        pages << w->headerPages()->tabText(i);
    // The exact order of the header pages; the two record pages come second and third.
    QCOMPARE(pages, (QStringList{"基本信息", "收付记录", "预警", "备注", "自定义字段", "附件", "合同条款1", "合同条款2", "合同条款3", "结算分期"}));
    QStringList labels;
    for (QLabel *l : w->findChildren<QLabel *>())
        labels << l->text();
    for (const char *caption : {"合同类别：", "合同主题：", "经办人：", "收付编号：", "预警编号：", "有效日期："})
        QVERIFY2(labels.contains(QString::fromUtf8(caption)), caption);
    QVERIFY(!labels.contains(QStringLiteral("报价员：")));
    // No casing group, no details, no roll-up.
    QCOMPARE(w->sideBar()->count(), 1);
    QVERIFY(!w->findChild<QAction *>(QStringLiteral("btnRollUp")));
    // The demo contract's own records.
    QCOMPARE(w->payments()->records()->rowCount(), 1);
    QCOMPARE(w->warnings()->records()->rowCount(), 1);
    // The payment page shows its current record's number, which begins with "SF-".
    QCOMPARE(child<QLineEdit>(w, "edtPprACode")->text().left(3), QStringLiteral("SF-"));
    QCOMPARE(w->payments()->grid()->emptyText(), QStringLiteral("当前合同中，暂无收付记录"));
    QCOMPARE(w->warnings()->grid()->emptyText(), QStringLiteral("当前合同中，暂无预警记录"));
    // The list follows the contract shown.
    QVERIFY(trigger(w, "btnNext"));
    QCOMPARE(child<QLineEdit>(w, "edtPwQuoACode")->text(), w->currentCode());
}

void TestPact::amountsWithoutTrailingZeros()
{
    const QString code = storeDocument(DocumentKind::contract(), kToday, QStringLiteral("Admin"), QStringLiteral("金额显示"));
    // The amounts are written directly to the database so that the screen is seen only formatting
    // stored values.
    Db::exec(QStringLiteral("update TQuo set QuoMoney=12345.5, QuoBalance=100, QuoTaxRate=0.13, QuoDiscount=0.956, QuoPrepayMents=3 where QuoACode=?"),
             {code});
    {
        auto w = open(code);
        QCOMPARE(child<QLineEdit>(w.get(), "edtQuoMoney")->text(), QStringLiteral("12345.5"));
        QCOMPARE(child<QLineEdit>(w.get(), "edtQuoBalance")->text(), QStringLiteral("100"));
        QCOMPARE(child<QLineEdit>(w.get(), "edtQuoTaxRate")->text(), QStringLiteral("0.13"));
        // The amount, balance, tax rate and discount drop trailing zeros and keep at most two
        // decimals, so 0.956 shows as 0.96. The prepayments field keeps the two decimals of the
        // quote editor.
        QCOMPARE(child<QLineEdit>(w.get(), "edtQuoDiscount")->text(), QStringLiteral("0.96"));
        // The others as in the quote editor.
        QCOMPARE(child<QLineEdit>(w.get(), "edtQuoPrepayMents")->text(), QStringLiteral("3.00"));
    }
    // Runs after the inner block has closed the screen, so no open screen is left showing the
    // removed contract.
    Documents::remove(DocumentKind::contract(), code);
}

void TestPact::paymentRecordLifecycle()
{
    const QString code = demoCode(QStringLiteral("张江数据中心低压配电设备供货合同"));
    // Captured so that the test can show later that auditing a payment record leaves the
    // contract's own audit unchanged.
    const QString audit = RowValue(Documents::readHeader(code), QStringLiteral("Auditer")).toString();
    auto w = open(code);
    ContractRecordPane *pane = w->payments();
    Messages::Recorder rec;
    // While a record is being edited, the main toolbar and the New action are disabled.
    QVERIFY(trigger(w.get(), "btnPprNew"));
    QVERIFY(pane->editing());
    QVERIFY(!w->frame()->toolBar()->isEnabled());
    QVERIFY(!act(w.get(), "btnPprNew")->isEnabled());
    const QString shown = child<QLineEdit>(w.get(), "edtPprACode")->text();
    // The new number is the SF prefix followed by the business date 2024-06-18 as yymmdd.
    QVERIFY2(shown.startsWith(QStringLiteral("SF")) && shown.contains(QStringLiteral("240618")), qPrintable(shown));
    QCOMPARE(child<QLineEdit>(w.get(), "edtPprMaker")->text(), QStringLiteral("Admin"));
    QCOMPARE(child<QLineEdit>(w.get(), "edtPprDate")->text(), QStringLiteral("2024-06-18"));
    // The system number is read-only, while the user's own code stays editable.
    QVERIFY(child<QLineEdit>(w.get(), "edtPprACode")->isReadOnly());
    QVERIFY(!child<QLineEdit>(w.get(), "edtPprSCode")->isReadOnly());
    chooseIn(child<QComboBox>(w.get(), "cbbPprCoin"), QStringLiteral("人民币"));
    child<QLineEdit>(w.get(), "edtPprSJMoney")->setText(QStringLiteral("5000.5"));
    child<QLineEdit>(w.get(), "cbbPprBankName")->setText(QStringLiteral("招商银行"));
    QVERIFY(trigger(w.get(), "btnPprSave"));
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    QVERIFY(!pane->editing());
    QVERIFY(w->frame()->toolBar()->isEnabled());
    // The demo contract had one payment record; it now has two.
    QCOMPARE(countOf(QStringLiteral("TPactPAndRs"), code), 2);
    const QVariantMap stored = Db::firstRow(QStringLiteral("select * from TPactPAndRs where PprACode=?"), {shown});
    QCOMPARE(RowValue(stored, QStringLiteral("PprSJMoney")).toDouble(), 5000.5);
    QCOMPARE(RowValue(stored, QStringLiteral("PprBankName")).toString(), QStringLiteral("招商银行"));
    QCOMPARE(RowValue(stored, QStringLiteral("PprCoin")).toString(), QStringLiteral("人民币"));
    QCOMPARE(RowValue(stored, QStringLiteral("PprMaker")).toString(), QStringLiteral("Admin"));
    QCOMPARE(VariantToDate(RowValue(stored, QStringLiteral("PprDate"))), kToday);
    // After saving, the pane's current record is the new one.
    QCOMPARE(pane->records()->fieldValue(QStringLiteral("PprACode")).toString(), shown);

    // Auditing twice returns it to not audited; the contract's audit stays as it was.
    QVERIFY(trigger(w.get(), "btnPprAudit"));
    QCOMPARE(act(w.get(), "btnPprAudit")->text(), QStringLiteral("反审 &A"));
    QCOMPARE(RowValue(Db::firstRow(QStringLiteral("select * from TPactPAndRs where PprACode=?"), {shown}), QStringLiteral("PprAuditor")).toString(),
             QStringLiteral("Admin"));
    QCOMPARE(child<QLineEdit>(w.get(), "edtPprAuditDate")->text(), QStringLiteral("2024-06-18"));
    QVERIFY(trigger(w.get(), "btnPprAudit"));
    const QVariantMap again = Db::firstRow(QStringLiteral("select * from TPactPAndRs where PprACode=?"), {shown});
    QCOMPARE(RowValue(again, QStringLiteral("PprAuditor")).toString(), QString());
    // Reversing the audit clears both the auditor and the audit date.
    QVERIFY(RowValue(again, QStringLiteral("PprAuditDate")).isNull());
    QCOMPARE(act(w.get(), "btnPprAudit")->text(), QStringLiteral("审核 &A"));
    QCOMPARE(RowValue(Documents::readHeader(code), QStringLiteral("Auditer")).toString(), audit);

    // Edit, then cancel: nothing changes; delete asks and removes it.
    QVERIFY(trigger(w.get(), "btnPprEdit"));
    child<QLineEdit>(w.get(), "edtPprSCode")->setText(QStringLiteral("作废"));
    // Cancel discards the code typed above, and the stored code stays empty.
    QVERIFY(trigger(w.get(), "btnPprCancel"));
    QCOMPARE(RowValue(Db::firstRow(QStringLiteral("select * from TPactPAndRs where PprACode=?"), {shown}), QStringLiteral("PprSCode")).toString(),
             QString());
    // The confirmation is recorded, and the deletion goes ahead with the Recorder's answer, which
    // brings the count back to one.
    QVERIFY(trigger(w.get(), "btnPprDelete"));
    QCOMPARE(rec.last(), QStringLiteral("删除操作不可恢复，您确定要删除当前记录吗？"));
    QCOMPARE(rec.records.last().title, QStringLiteral("询问"));
    QCOMPARE(countOf(QStringLiteral("TPactPAndRs"), code), 1);
}

void TestPact::warningLifecycle()
{
    const QString code = demoCode(QStringLiteral("天府水务泵站配电柜采购合同"));
    auto w = open(code);
    Messages::Recorder rec;
    QVERIFY(trigger(w.get(), "btnPwNew"));
    const QString shown = child<QLineEdit>(w.get(), "edtPwACode")->text();
    QVERIFY2(shown.startsWith(QStringLiteral("YJ")), qPrintable(shown));
    // A new warning is filled in with the contract shown.
    QCOMPARE(child<QLineEdit>(w.get(), "edtPwQuoACode")->text(), code);
    child<QLineEdit>(w.get(), "edtPwTitle")->setText(QStringLiteral("尾款催收"));
    child<QCheckBox>(w.get(), "ckbPwOverAll")->setChecked(true);
    QVERIFY(trigger(w.get(), "btnPwSave"));
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    QVariantMap stored = Db::firstRow(QStringLiteral("select * from TPactWarning where PwACode=?"), {shown});
    QCOMPARE(RowValue(stored, QStringLiteral("PwTitle")).toString(), QStringLiteral("尾款催收"));
    QVERIFY(RowValue(stored, QStringLiteral("PwOverAll")).toBool());
    QVERIFY(!RowValue(stored, QStringLiteral("PwFinish")).toBool());
    QCOMPARE(RowValue(stored, QStringLiteral("PwMaker")).toString(), QStringLiteral("Admin"));

    // Edit stamps the editor and the business date.
    TestDb::loginAs(QStringLiteral("0002"), QStringLiteral("王晓云"), QStringLiteral("R001"));
    Session::current().businessDate = kToday.addDays(3);
    QVERIFY(trigger(w.get(), "btnPwEdit"));
    QCOMPARE(child<QLineEdit>(w.get(), "edtPwUpDateMen")->text(), QStringLiteral("王晓云"));
    QCOMPARE(child<QLineEdit>(w.get(), "edtPwUpDate")->text(), QStringLiteral("2024-06-21"));
    child<QCheckBox>(w.get(), "ckbPwFinish")->setChecked(true);
    QVERIFY(trigger(w.get(), "btnPwSave"));
    stored = Db::firstRow(QStringLiteral("select * from TPactWarning where PwACode=?"), {shown});
    QVERIFY(RowValue(stored, QStringLiteral("PwFinish")).toBool());
    QCOMPARE(RowValue(stored, QStringLiteral("PwUpDateMen")).toString(), QStringLiteral("王晓云"));
    QCOMPARE(VariantToDate(RowValue(stored, QStringLiteral("PwUpDate"))), kToday.addDays(3));
    // The maker from creation is kept through the edit.
    QCOMPARE(RowValue(stored, QStringLiteral("PwMaker")).toString(), QStringLiteral("Admin"));
    // An audited contract still takes warnings (the demo contract is audited).
    QVERIFY(!RowValue(Documents::readHeader(code), QStringLiteral("Auditer")).toString().isEmpty());
    // Leaves the demo contract with the warning it started with.
    ContractRecords::remove(ContractRecordKind::warnings(), RowValue(stored, QStringLiteral("PwID")));
}

void TestPact::recordsOnlyOnStoredContract_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    QTest::newRow("payments") << "btnPprNew" << "请先保存合同，再添加收付记录。";
    QTest::newRow("warnings") << "btnPwNew" << "请先保存合同，再添加预警记录。";
}

void TestPact::recordsOnlyOnStoredContract()
{
    QFETCH(QString, command);
    QFETCH(QString, message);
    // Counts for the whole table, so that an insert against any contract would also be caught.
    const int payments = Db::scalar(QStringLiteral("select count(*) from TPactPAndRs")).toInt();
    const int warnings = Db::scalar(QStringLiteral("select count(*) from TPactWarning")).toInt();
    auto w = open();
    Messages::Recorder rec;
    // A new contract, shown with its number but not stored.
    QVERIFY(trigger(w.get(), "btnNew"));
    QVERIFY(!w->currentCode().isEmpty());
    QVERIFY(trigger(w.get(), qPrintable(command)));
    QCOMPARE(rec.last(), message);
    QVERIFY(!w->payments()->editing());
    QVERIFY(!w->warnings()->editing());
    QVERIFY(trigger(w.get(), "btnCancel"));
    // A contract deleted at another workstation meanwhile takes none either.
    const QString gone = storeDocument(DocumentKind::contract(), kToday, QStringLiteral("Admin"), QStringLiteral("已删除的合同"));
    // The screen is moved onto the contract, which is then removed in the database without the
    // screen knowing.
    w->reloadList(gone);
    Documents::remove(DocumentKind::contract(), gone);
    rec.clear();
    QVERIFY(trigger(w.get(), qPrintable(command)));
    QCOMPARE(rec.last(), message);
    const ContractRecordKind &kind = command == QLatin1String("btnPprNew") ? ContractRecordKind::payments() : ContractRecordKind::warnings();
    bool refused = false;
    try {
        // Inserting directly, without the screen, must be refused with the same message, so the
        // check applies at the storage level too.
        ContractRecords::insert(kind, gone, {{kind.dateField, kToday}});
    } catch (const DbError &e) {
        // It counts as refused only when the message matches, not on just any DbError.
        refused = e.message() == message;
    }
    QVERIFY(refused);
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TPactPAndRs")).toInt(), payments);
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TPactWarning")).toInt(), warnings);
}

void TestPact::recordBeingEditedKeepsItsContract()
{
    const QString code = demoCode(QStringLiteral("张江数据中心低压配电设备供货合同"));
    const QString other = demoCode(QStringLiteral("天府水务泵站配电柜采购合同"));
    auto w = open(code);
    // Leaves a new warning in editing on `code`.
    QVERIFY(trigger(w.get(), "btnPwNew"));
    // A search opening another contract, or the warning screen, waits for it.
    QVERIFY(!w->showOnlyDocument(other));
    QVERIFY(!w->showWarning(other, QString()));
    QCOMPARE(w->currentCode(), code);
    QVERIFY(!w->frame()->toolBar()->isEnabled());
    QVERIFY(!w->payments()->frame()->toolBar()->isEnabled());
    QVERIFY(trigger(w.get(), "btnPwCancel"));
    QVERIFY(w->frame()->toolBar()->isEnabled());
    // Once the edit is cancelled, the same call succeeds and both record pages reload for the
    // other contract.
    QVERIFY(w->showOnlyDocument(other));
    QCOMPARE(w->currentCode(), other);
    QCOMPARE(w->warnings()->records()->fieldValue(QStringLiteral("QuoACode")).toString(), other);
}

void TestPact::editWithoutRecords_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    QTest::newRow("payments") << "btnPprEdit" << "当前合同没有收付记录，不能进行编辑操作。";
    QTest::newRow("warnings") << "btnPwEdit" << "当前合同没有预警记录，不能进行编辑操作。";
}

void TestPact::editWithoutRecords()
{
    QFETCH(QString, command);
    QFETCH(QString, message);
    // A freshly stored contract with no payment or warning records.
    const QString code = storeDocument(DocumentKind::contract(), kToday, QStringLiteral("Admin"), QStringLiteral("没有记录的合同"));
    {
        auto w = open(code);
        Messages::Recorder rec;
        QVERIFY(trigger(w.get(), qPrintable(command)));
        QCOMPARE(rec.last(), message);
        QVERIFY(!w->payments()->editing() && !w->warnings()->editing());
    }
    Documents::remove(DocumentKind::contract(), code);
}

void TestPact::exportAndPrintRecords()
{
    const QString code = demoCode(QStringLiteral("张江数据中心低压配电设备供货合同"));
    auto w = open(code);
    QTemporaryDir dir;
    FileDialogs::Recorder files;
    // The recorded file dialog answers with this path and the CSV format instead of asking.
    files.answer(dir.filePath(QStringLiteral("收付.csv")), int(GridExportFormat::Csv));
    QVERIFY(trigger(w.get(), "btnPprExport"));
    QCOMPARE(files.calls.last().defaultName.left(8), QStringLiteral("合同收付记录列表"));
    QFile csv(dir.filePath(QStringLiteral("收付.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString exported = QString::fromUtf8(csv.readAll());
    // The export contains the number of the first payment record on the page.
    QVERIFY(exported.contains(w->payments()->records()->value(0, QStringLiteral("PprACode")).toString()));
    files.answer(dir.filePath(QStringLiteral("预警.csv")), int(GridExportFormat::Csv));
    QVERIFY(trigger(w.get(), "btnPwExport"));
    QCOMPARE(files.calls.last().defaultName.left(6), QStringLiteral("合同预警列表"));

    // Both print buttons list the records' print menu.
    const QString pdf = dir.filePath(QStringLiteral("收付.pdf"));
    // The preview writes a PDF instead of opening a window, so that the test can check the file
    // exists.
    ReportServices::setPreviewRunner([&](const ReportDocument &doc, QWidget *) { doc.exportPdf(pdf); });
    QMenu *menu = w->payments()->frame()->printMenu();
    QVERIFY(!menu->actions().isEmpty());
    // Both panes use print ID 21.
    QCOMPARE(w->payments()->frame()->printParam()->printID(), 21);
    QCOMPARE(w->warnings()->frame()->printParam()->printID(), 21);
    Messages::Recorder rec;
    menu->actions().first()->trigger();
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    QVERIFY(QFile::exists(pdf));
    ReportServices::setPreviewRunner({});
}

void TestPact::deletingContractRemovesItsRecords()
{
    // One line with the lowest goods code, so that TQuos has rows to delete along with the
    // contract.
    const QString code = storeDocument(DocumentKind::contract(), kToday, QStringLiteral("Admin"), QStringLiteral("将删除的合同"),
                                       {Db::scalar(QStringLiteral("select min(GoodsCode) from TGoods")).toString()});
    // Two payment records and two warning records on the new contract.
    for (const ContractRecordKind *k : {&ContractRecordKind::payments(), &ContractRecordKind::warnings()})
        for (int i = 0; i < 2; ++i)
            ContractRecords::insert(*k, code, {{k->dateField, kToday}, {k->makerField, QStringLiteral("Admin")}});
    QCOMPARE(countOf(QStringLiteral("TPactPAndRs"), code), 2);
    auto w = open(code);
    QCOMPARE(w->payments()->records()->rowCount(), 2);
    // Passing true answers the delete confirmation so that the deletion goes ahead.
    Messages::Recorder rec(true);
    QVERIFY(trigger(w.get(), "btnDelete"));
    QVERIFY(!Documents::exists(code));
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TQuos where QuosACode=?"), {code}).toInt(), 0);
    QCOMPARE(countOf(QStringLiteral("TPactPAndRs"), code), 0);
    QCOMPARE(countOf(QStringLiteral("TPactWarning"), code), 0);
    // The pages follow the contract shown after it.
    QCOMPARE(w->payments()->records()->rowCount(), countOf(QStringLiteral("TPactPAndRs"), w->currentCode()));
}

void TestPact::recordsNumberedByWorkstationsAtOnce_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("payments") << "payments";
    QTest::newRow("warnings") << "warnings";
}

void TestPact::recordsNumberedByWorkstationsAtOnce()
{
    QFETCH(QString, which);
    const ContractRecordKind &kind = recordKind(which);
    const QString code = storeDocument(DocumentKind::contract(), kToday, QStringLiteral("Admin"), QStringLiteral("并发合同") + which);
    // 4 processes × 12 records = 48 rows, each of which must get its own number.
    constexpr int Writers = 4;
    constexpr int Each = 12;
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < Writers; ++i) {
        auto p = std::make_unique<QProcess>();
        // Runs this same test binary again with --record-writer, which main handles before any
        // test runs.
        p->start(QCoreApplication::applicationFilePath(),
                 QStringList{QStringLiteral("--record-writer"), which, code, QString::number(Each)} + TestDb::targetArguments(TestDb::target()));
        procs.push_back(std::move(p));
    }
    for (auto &p : procs) {
        // Each writer has up to 180 s, and any non-zero exit fails the test with that writer's
        // stderr.
        QVERIFY(p->waitForFinished(180000));
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
    }
    const QList<QVariantMap> rows = Db::rows(QStringLiteral("select %1 from %2 where QuoACode=?").arg(kind.numberField, kind.table), {code});
    QCOMPARE(rows.size(), Writers * Each);
    QSet<QString> numbers;
    for (const QVariantMap &r : rows)
        numbers << RowValue(r, kind.numberField).toString();
    // 48 distinct numbers across the 48 rows means no two writers took the same number.
    QCOMPARE(numbers.size(), Writers * Each);
    Documents::remove(DocumentKind::contract(), code);
}

int main(int argc, char **argv)
{
    // Child mode uses a QCoreApplication without a GUI. mid(2) drops the program path and the
    // flag, so runRecordWriter receives the kind first.
    if (argc > 1 && qstrcmp(argv[1], "--record-writer") == 0) {
        QCoreApplication app(argc, argv);
        return runRecordWriter(app.arguments().mid(2));
    }
    // The test run itself needs a QApplication, because the tests create widgets.
    QApplication app(argc, argv);
    TestPact t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_pact.moc"
