// The client and supplier record windows on their list's rows, driven by
// their widgets: one code space and one name space for both kinds, the
// required fields and settings, every column written, the category tree,
// edit restrictions, delete rules, cancel; and the duplicate search.

#include "support/TestDb.h"
#include "Typing.h"
#include "masterdata/ClientEditFrm.h"
#include "masterdata/ClientFields.h"
#include "masterdata/ClientFrm.h"
#include "masterdata/MergeClientOrSupplierFrm.h"
#include "masterdata/SupplierEditFrm.h"
#include "masterdata/SupplierFrm.h"
#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"
#include "ui/Messages.h"
#include "ui/TypeTreeDropDown.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Compared whole against rec.last(), so any change to the wording, the full-width indents or the
// line breaks fails every row that expects it.
const QString kDuplicateCode = QStringLiteral("客户编号或供应商编号不能重复：\n\n"
                                              "　1、请重新编辑客户编号或供应商编号，并重试；\n"
                                              "　2、建议客户编号及供应商编号前分别增加不同的前缀。");

// Writes straight into TClient without going through a window, so fixtures skip every check the
// windows make. The category defaults to '01'.
void addClient(const QString &kind, const QString &code, const QString &name, const QString &type = QStringLiteral("01"))
{
    Db::exec(QStringLiteral("insert into TClient (ClientFlag, ClientCode, ClientName, ClientType) values (?, ?, ?, ?)"), {kind, code, name, type});
}

// If the action is missing, QVERIFY2 fails the test and returns from this helper only. The calling
// test function keeps running.
void act(QWidget *w, const char *name)
{
    QAction *a = w->findChild<QAction *>(QLatin1String(name));
    QVERIFY2(a, name);
    a->trigger();
}

// Counts the TClient rows that match a raw where-clause with optional binds. Callers pass "1 = 1"
// to count every row.
int clients(const QString &where, const QVariantList &binds = {})
{
    return Db::scalar(QStringLiteral("select count(*) from TClient where ") + where, binds).toInt();
}

// Picks the category node whose text begins with `code` from the dropped-down tree.
void pickType(MasterRecordWindow *w, const QString &code)
{
    // Clicking the button drops the tree down. The tree is then expanded before it is walked.
    w->findChild<QToolButton *>(QStringLiteral("btnClientType"))->click();
    QTreeWidget *tree = w->typeDropDown()->tree();
    tree->expandAll();
    QTreeWidgetItemIterator it(tree);
    // Matching on code followed by '-' keeps the prefix exact. For code "01" the test is "01-", so
    // the node for 0101 is skipped.
    while (*it && !(*it)->text(0).startsWith(code + QLatin1Char('-')))
        ++it;
    QVERIFY2(*it, qPrintable(code));
    // Picking the node fills the category and edtTypeName. newRowFromTheList checks that 0101
    // shows 上海.
    w->typeDropDown()->pick(*it);
}
} // namespace

class TestClientEdit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void newRowFromTheList();
    void uniqueOverBothKinds_data();
    void uniqueOverBothKinds();
    void requiredFields_data();
    void requiredFields();
    void responsibleOperatorSetting();
    void everyColumnWritten();
    void editKeepsCodeAndFollowsRenameSetting();
    void cancelAfterNewRemovesRow();
    void deleteRules();
    void labelsFollowGridCaptions();
    void mergeSearchesByName();

private:
    // Builds a TfrmClient for 客户 and a TfrmSupplier for anything else, then loads the first page
    // before returning the list.
    std::unique_ptr<PagedListScreen> openList(const QString &kind);
    // Opens the supplier window unless the list's objectName is TfrmClient, so each list gets its
    // own kind of window.
    std::unique_ptr<TfrmClientEdit> openWindow(PagedListScreen *list, int mode);
};

void TestClientEdit::initTestCase()
{
    VANTOR_DB_INIT();
    // The logged-in name Admin is the operator that responsibleOperatorSetting later expects in
    // the drop-down.
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
    Messages::installCoreHook();
    // Replaces all categories with a known tree: client 01 with its child 0101, and supplier 01.
    // pickType and the expected type names rely on exactly these.
    Db::exec(QStringLiteral("delete from DicType"));
    Db::exec(QStringLiteral("insert into DicType (TypeGroup, TypeCode, TypeName) values ('客户', '01', '华东区')"));
    Db::exec(QStringLiteral("insert into DicType (TypeGroup, TypeCode, TypeName) values ('客户', '0101', '上海')"));
    Db::exec(QStringLiteral("insert into DicType (TypeGroup, TypeCode, TypeName) values ('供应商', '01', '电器')"));
}

void TestClientEdit::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestClientEdit::init()
{
    // Runs before every test. It starts from one client and one supplier with different codes and
    // names, so each list shows one row and the table holds two.
    Db::exec(QStringLiteral("delete from TClient"));
    Db::exec(QStringLiteral("delete from TQuo"));
    // Turns both settings off. Tests that need one on set it themselves, and this resets it before
    // the next test.
    Db::exec(QStringLiteral("update SysConfig set ConfigValue = ? where ConfigCode in ('C01QP001', 'C01QP002')"), {false});
    addClient(QStringLiteral("客户"), QStringLiteral("KH001"), QStringLiteral("华东电力"));
    addClient(QStringLiteral("供应商"), QStringLiteral("GY001"), QStringLiteral("正泰电器"));
}

std::unique_ptr<PagedListScreen> TestClientEdit::openList(const QString &kind)
{
    std::unique_ptr<PagedListScreen> list(kind == QStringLiteral("客户") ? static_cast<PagedListScreen *>(new TfrmClient)
                                                                       : static_cast<PagedListScreen *>(new TfrmSupplier));
    list->showFirstPage();
    return list;
}

std::unique_ptr<TfrmClientEdit> TestClientEdit::openWindow(PagedListScreen *list, int mode)
{
    std::unique_ptr<TfrmClientEdit> w(list->objectName() == QStringLiteral("TfrmClient") ? new TfrmClientEdit(list, mode)
                                                                                         : new TfrmSupplierEdit(list, mode));
    w->show();   // starts 新建 / 编辑 for those modes
    return w;
}

void TestClientEdit::newRowFromTheList()
{
    auto list = openList(QStringLiteral("客户"));
    auto w = openWindow(list.get(), MasterRecordWindow::New);
    QCOMPARE(w->objectName(), QStringLiteral("TfrmClientEdit"));
    QVERIFY(w->editing());
    QCOMPARE(w->windowTitle(), QStringLiteral("新建客户资料"));
    // The list held one client, so the row appended for the new record makes two.
    QCOMPARE(list->rows()->rowCount(), 2);   // the appended row
    type(w.get(), "edtClientCode", QStringLiteral("KH002"));
    type(w.get(), "edtClientName", QStringLiteral("恒通机电"));
    pickType(w.get(), QStringLiteral("0101"));
    QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("edtTypeName"))->text(), QStringLiteral("上海"));
    Messages::Recorder rec;
    act(w.get(), "btnSave");
    // On failure, the message that blocked the save is printed.
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    QVERIFY(!w->editing());
    QCOMPARE(w->windowTitle(), QStringLiteral("查看客户资料"));
    // The flag comes from the list's kind and the category from the node that was picked.
    QCOMPARE(clients(QStringLiteral("ClientCode = 'KH002' and ClientFlag = '客户' and ClientType = '0101'")), 1);
    QCOMPARE(list->findChild<QLabel *>(QStringLiteral("lblCount"))->text(), QStringLiteral("记录总数：2 条"));
    // After saving, the list's current row carries the ClientID the database assigned.
    QVERIFY(list->rows()->fieldValue(QStringLiteral("ClientID")).toInt() > 0);
    // The supplier window on the supplier list saves a supplier.
    auto sl = openList(QStringLiteral("供应商"));
    auto sw = openWindow(sl.get(), MasterRecordWindow::New);
    QCOMPARE(sw->objectName(), QStringLiteral("TfrmSupplierEdit"));
    QCOMPARE(sw->windowTitle(), QStringLiteral("新建供应商资料"));
    type(sw.get(), "edtClientCode", QStringLiteral("GY002"));
    type(sw.get(), "edtClientName", QStringLiteral("良信电器"));
    pickType(sw.get(), QStringLiteral("01"));
    act(sw.get(), "btnSave");
    QCOMPARE(clients(QStringLiteral("ClientCode = 'GY002' and ClientFlag = '供应商'")), 1);
}

void TestClientEdit::uniqueOverBothKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // Codes and names clash across both kinds. A supplier cannot take a client's code or name, and
    // a client cannot take a supplier's.
    QTest::newRow("supplier with a client's code") << "供应商" << "KH001" << "新供应商" << kDuplicateCode;
    QTest::newRow("client with a supplier's code") << "客户" << "GY001" << "新客户" << kDuplicateCode;
    QTest::newRow("supplier with a client's name") << "供应商" << "GY009" << "华东电力" << "客户名称或供应商名称不能重复！";
    QTest::newRow("client with a supplier's name") << "客户" << "KH009" << "正泰电器" << "客户名称或供应商名称不能重复！";
    // " KH001 " still counts as KH001, so surrounding blanks do not get around the check. The last
    // row expects no message and a successful save.
    QTest::newRow("code padded with blanks") << "客户" << " KH001 " << "新客户" << kDuplicateCode;
    QTest::newRow("new code and name") << "供应商" << "GY009" << "新供应商" << "";
}

void TestClientEdit::uniqueOverBothKinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    auto list = openList(kind);
    auto w = openWindow(list.get(), MasterRecordWindow::New);
    type(w.get(), "edtClientCode", code);
    type(w.get(), "edtClientName", name);
    pickType(w.get(), QStringLiteral("01"));
    Messages::Recorder rec;
    act(w.get(), "btnSave");
    if (message.isEmpty()) {
        // This is the success path: there are no messages and exactly one new row with the typed
        // code and the list's kind.
        QVERIFY(rec.records.isEmpty());
        QCOMPARE(clients(QStringLiteral("ClientCode = ? and ClientFlag = ?"), {code, kind}), 1);
        return;
    }
    QCOMPARE(rec.last(), message);
    QCOMPARE(rec.records.last().title, QStringLiteral("提示"));
    // A refused save leaves the window in editing, and the table still holds only the two
    // fixtures.
    QVERIFY(w->editing());
    QCOMPARE(clients(QStringLiteral("1 = 1")), 2);
}

void TestClientEdit::requiredFields_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withType");
    QTest::newRow("no code") << "" << "名称" << true;
    // A code of blanks alone counts as missing. Every row must end in the same required-fields
    // message.
    QTest::newRow("blank code") << "   " << "名称" << true;
    QTest::newRow("no name") << "KH100" << "" << true;
    QTest::newRow("no category") << "KH100" << "名称" << false;
}

void TestClientEdit::requiredFields()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(bool, withType);
    auto list = openList(QStringLiteral("客户"));
    auto w = openWindow(list.get(), MasterRecordWindow::New);
    type(w.get(), "edtClientCode", code);
    type(w.get(), "edtClientName", name);
    // Without pickType the category stays empty.
    if (withType)
        pickType(w.get(), QStringLiteral("01"));
    Messages::Recorder rec;
    act(w.get(), "btnSave");
    QCOMPARE(rec.last(), QStringLiteral("编号、名称、类别为必填项目！"));
    QVERIFY(w->editing());
    QCOMPARE(clients(QStringLiteral("1 = 1")), 2);
}

void TestClientEdit::responsibleOperatorSetting()
{
    // With C01QP002 on, a new client cannot be saved until a responsible operator is chosen.
    Db::exec(QStringLiteral("update SysConfig set ConfigValue = ? where ConfigCode = 'C01QP002'"), {true});
    auto list = openList(QStringLiteral("客户"));
    auto w = openWindow(list.get(), MasterRecordWindow::New);
    type(w.get(), "edtClientCode", QStringLiteral("KH003"));
    type(w.get(), "edtClientName", QStringLiteral("专管测试"));
    pickType(w.get(), QStringLiteral("01"));
    Messages::Recorder rec;
    act(w.get(), "btnSave");
    QCOMPARE(rec.last(), QStringLiteral("系统已经启动专管检测，请为当前往来分配专管操作员！"));
    QCOMPARE(clients(QStringLiteral("ClientCode = 'KH003'")), 0);
    // The drop-down offers the enabled operators when entered.
    auto *salesman = w->findChild<QComboBox *>(QStringLiteral("cbbClientSalesman"));
    salesman->setFocus();
    // A focus-in event is sent directly so the combo fills its operators as it does when a user
    // enters it.
    QApplication::sendEvent(salesman, new QFocusEvent(QEvent::FocusIn, Qt::TabFocusReason));
    QVERIFY(salesman->findText(QStringLiteral("Admin")) >= 0);
    salesman->setCurrentIndex(salesman->findText(QStringLiteral("Admin")));
    // The recorder is cleared so that only messages from the second save are counted.
    rec.clear();
    act(w.get(), "btnSave");
    QVERIFY(rec.records.isEmpty());
    QCOMPARE(clients(QStringLiteral("ClientCode = 'KH003' and ClientSalesman = 'Admin'")), 1);
}

void TestClientEdit::everyColumnWritten()
{
    auto list = openList(QStringLiteral("客户"));
    auto w = openWindow(list.get(), MasterRecordWindow::New);
    type(w.get(), "edtClientCode", QStringLiteral("KH004"));
    type(w.get(), "edtClientName", QStringLiteral("全字段客户"));
    pickType(w.get(), QStringLiteral("01"));
    type(w.get(), "edtClientAbbr", QStringLiteral("全字段"));
    type(w.get(), "edtClientZh", QStringLiteral("6222 0000 1111"));
    type(w.get(), "edtClientText07", QStringLiteral("文本七"));
    type(w.get(), "edtClientNumber02", QStringLiteral("12.5"));
    // The memo holds a single quote, a double quote, % and _, and must come back unchanged.
    typeText(w->findChild<QPlainTextEdit *>(QStringLiteral("mmoClientMemo")), QStringLiteral("备注'\"%_"));
    act(w.get(), "btnSave");
    const QVariantMap row = Db::firstRow(QStringLiteral("select * from TClient where ClientCode = 'KH004'"));
    QCOMPARE(Db::value(row, QStringLiteral("ClientAbbr")).toString(), QStringLiteral("全字段"));
    QCOMPARE(Db::value(row, QStringLiteral("ClientZh")).toString(), QStringLiteral("6222 0000 1111"));
    QCOMPARE(Db::value(row, QStringLiteral("ClientText07")).toString(), QStringLiteral("文本七"));
    QCOMPARE(Db::value(row, QStringLiteral("ClientMemo")).toString(), QStringLiteral("备注'\"%_"));
    QCOMPARE(Db::value(row, QStringLiteral("ClientNumber02")).toDouble(), 12.5);
    // Empty fields: texts as empty strings, numbers as 0.
    QVERIFY(!Db::value(row, QStringLiteral("ClientText12")).isNull());
    QCOMPARE(Db::value(row, QStringLiteral("ClientText12")).toString(), QString());
    QCOMPARE(Db::value(row, QStringLiteral("ClientNumber06")).toDouble(), 0.0);
    // Letters cannot be typed into a number field.
    type(w.get(), "edtClientNumber03", QStringLiteral("abc"));
    QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("edtClientNumber03"))->text(), QString());
}

void TestClientEdit::editKeepsCodeAndFollowsRenameSetting()
{
    addClient(QStringLiteral("客户"), QStringLiteral("KH002"), QStringLiteral("第二家"));
    auto list = openList(QStringLiteral("客户"));
    // Row 1 is KH002 here, since KH001 is row 0.
    list->rows()->setCurrentRow(1);
    auto w = openWindow(list.get(), MasterRecordWindow::Edit);
    QCOMPARE(w->windowTitle(), QStringLiteral("编辑客户资料"));
    // With C01QP001 off, code and name are read-only while editing but the other fields are
    // editable. After cancel, every field is read-only again.
    QVERIFY(w->findChild<QLineEdit *>(QStringLiteral("edtClientCode"))->isReadOnly());
    QVERIFY(w->findChild<QLineEdit *>(QStringLiteral("edtClientName"))->isReadOnly());
    QVERIFY(!w->findChild<QLineEdit *>(QStringLiteral("edtClientAbbr"))->isReadOnly());
    act(w.get(), "btnCancel");
    QVERIFY(w->findChild<QLineEdit *>(QStringLiteral("edtClientAbbr"))->isReadOnly());

    // With C01QP001 the name may change, even to another row's name.
    Db::exec(QStringLiteral("update SysConfig set ConfigValue = ? where ConfigCode = 'C01QP001'"), {true});
    // The setting was changed after the window opened. Starting edit again is enough for the name
    // to become editable.
    act(w.get(), "btnEdit");
    QVERIFY(!w->findChild<QLineEdit *>(QStringLiteral("edtClientName"))->isReadOnly());
    type(w.get(), "edtClientName", QStringLiteral("华东电力"));
    Messages::Recorder rec;
    act(w.get(), "btnSave");
    QVERIFY(rec.records.isEmpty());
    // KH001 and KH002 now share a name. Unlike a new record, this save is not refused.
    QCOMPARE(clients(QStringLiteral("ClientName = '华东电力'")), 2);
    QCOMPARE(clients(QStringLiteral("ClientCode = 'KH002' and ClientName = '华东电力'")), 1);
}

void TestClientEdit::cancelAfterNewRemovesRow()
{
    auto list = openList(QStringLiteral("客户"));
    auto w = openWindow(list.get(), MasterRecordWindow::New);
    // New mode appended a row to the list before anything was typed.
    QCOMPARE(list->rows()->rowCount(), 2);
    type(w.get(), "edtClientCode", QStringLiteral("KH005"));
    act(w.get(), "btnCancel");
    // Cancel removes the unsaved appended row and leaves editing.
    QCOMPARE(list->rows()->rowCount(), 1);
    QVERIFY(!w->editing());
    // Closing in edit state discards as well.
    act(w.get(), "btnNew");
    QCOMPARE(list->rows()->rowCount(), 2);
    // Closing the dialog while in edit state drops the appended row just like cancel.
    w->reject();
    QCOMPARE(list->rows()->rowCount(), 1);
    // Neither attempt wrote a row, so only the two fixtures remain.
    QCOMPARE(clients(QStringLiteral("1 = 1")), 2);
}

void TestClientEdit::deleteRules()
{
    addClient(QStringLiteral("客户"), QStringLiteral("KH006"), QStringLiteral("无单据客户"));
    // A contract in TQuo names KH001 through BillClientCode, which blocks deleting it below.
    Db::exec(QStringLiteral("insert into TQuo (QuoFlag, QuoACode, BillClientCode) values ('合同', 'HT-1', 'KH001')"));
    auto list = openList(QStringLiteral("客户"));
    auto w = openWindow(list.get(), MasterRecordWindow::View);
    Messages::Recorder rec(false);   // Cancel on the question
    act(w.get(), "btnDelete");
    QCOMPARE(rec.records.size(), 1);
    QCOMPARE(rec.records.first().text, QStringLiteral("删除操作不可恢复，您确定要删除当前记录吗？"));
    QCOMPARE(rec.records.first().title, QStringLiteral("询问"));
    // All three rows remain: the two fixtures plus KH006.
    QCOMPARE(clients(QStringLiteral("1 = 1")), 3);

    rec.answer = true;
    rec.clear();
    list->rows()->setCurrentRow(0);   // KH001, named by a contract
    act(w.get(), "btnDelete");
    // The delete is refused with a message, and KH001 stays.
    QCOMPARE(rec.last(), QStringLiteral("该记录在报价单或合同中已经被引用，不允许删除。"));
    QCOMPARE(clients(QStringLiteral("ClientCode = 'KH001'")), 1);

    rec.clear();
    list->rows()->setCurrentRow(1);   // KH006
    act(w.get(), "btnDelete");
    // The only message is the confirmation question.
    QCOMPARE(rec.records.size(), 1);
    QCOMPARE(clients(QStringLiteral("ClientCode = 'KH006'")), 0);
    // The list drops the deleted row and its count label follows.
    QCOMPARE(list->rows()->rowCount(), 1);
    QCOMPARE(list->findChild<QLabel *>(QStringLiteral("lblCount"))->text(), QStringLiteral("记录总数：1 条"));
}

void TestClientEdit::labelsFollowGridCaptions()
{
    // The label takes grid 9's caption plus a full-width colon. The original caption is written
    // back at the end so later tests see it unchanged.
    Db::exec(QStringLiteral("update DicGrids set Caption = '简称（对外）' where GridID = 9 and FieldName = 'ClientAbbr'"));
    auto list = openList(QStringLiteral("客户"));
    auto w = openWindow(list.get(), MasterRecordWindow::View);
    QCOMPARE(w->fields()->label(QStringLiteral("ClientAbbr"))->text(), QStringLiteral("简称（对外）："));
    QCOMPARE(w->fields()->label(QStringLiteral("ClientTel"))->text(), QStringLiteral("企业电话："));
    // The required fields checked here, code and category, carry ⊕ before the colon. The
    // abbreviation and telephone labels do not.
    QCOMPARE(w->fields()->label(QStringLiteral("ClientCode"))->text(), QStringLiteral("客户编号⊕："));
    auto sl = openList(QStringLiteral("供应商"));
    auto sw = openWindow(sl.get(), MasterRecordWindow::View);
    // The supplier window shows its own captions for the same fields.
    QCOMPARE(sw->fields()->label(QStringLiteral("ClientAbbr"))->text(), QStringLiteral("供应简称："));
    QCOMPARE(sw->fields()->label(QStringLiteral("TypeName"))->text(), QStringLiteral("供应类别⊕："));
    Db::exec(QStringLiteral("update DicGrids set Caption = '客户简称' where GridID = 9 and FieldName = 'ClientAbbr'"));
}

void TestClientEdit::mergeSearchesByName()
{
    addClient(QStringLiteral("客户"), QStringLiteral("KH007"), QStringLiteral("华东电力（苏州）"));
    addClient(QStringLiteral("供应商"), QStringLiteral("GY007"), QStringLiteral("华东电力器材"));
    TfrmMergeClientOrSupplier m;
    m.searchFor(QStringLiteral("华东电力"));
    QCOMPARE(m.kind(), QStringLiteral("客户"));
    // The kind starts as 客户, so both clients whose names contain 华东电力 match. The supplier 华东电力器材
    // is left out.
    QCOMPARE(m.matches()->rowCount(), 2);
    QCOMPARE(m.findChild<QLineEdit *>(QStringLiteral("edtClientName"))->text(), QStringLiteral("华东电力"));
    QVERIFY(m.findChild<QLineEdit *>(QStringLiteral("edtClientName"))->isReadOnly());
    m.findChild<QRadioButton *>(QStringLiteral("rbSupplier"))->setChecked(true);
    // Switching the kind closes the matches until the search is triggered again.
    QVERIFY(!m.matches()->isOpen());   // choosing the kind clears the matches
    m.findChild<QAction *>(QStringLiteral("btnSearch"))->trigger();
    // Among suppliers only GY007's name contains the text.
    QCOMPARE(m.matches()->rowCount(), 1);
    QCOMPARE(m.matches()->fieldValue(QStringLiteral("ClientCode")).toString(), QStringLiteral("GY007"));
    QVERIFY(!m.findChild<QAction *>(QStringLiteral("btnSave"))->isEnabled());
}

QTEST_MAIN(TestClientEdit)
#include "tst_clientedit.moc"
