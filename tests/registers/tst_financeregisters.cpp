// What the finance registers add to the engine: income and expense (the
// required department, the summary drop-down's height, the bank picker,
// copy, the open/closed search, the counterpart picker present or not),
// bill write-off (write-off before closing, closed records, copy state, the
// document-date search, no line grid), invoice sign-off (at least one
// invoice, "增号复制", audit by one right, the lines under each result) and
// cheques (capitals as typed, copy, the payer and payee look-ups).

#include "RegisterTesting.h"
#include "support/TestDb.h"
#include "core/CnCapitals.h"
#include "core/RecordSet.h"
#include "core/RegisterStore.h"
#include "core/RowValues.h"
#include "core/Session.h"
#include "ui/GridTableView.h"
#include "registers/ChooseBankForPayAndRecFrm.h"
#include "report/PrintMenu.h"
#include "report/ReportDocument.h"
#include "registers/FinanceRegisters.h"
#include "registers/RegisterEditScreen.h"
#include "registers/RegisterScreens.h"
#include "registers/RegisterSearchScreen.h"
#include "ui/ConfiguredGrid.h"
#include "ui/DropDown.h"
#include "ui/Messages.h"
#include "ui/NullableDateEdit.h"
#include "ui/RadioChoice.h"
#include "ui/ScreenRegistry.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
using namespace RegisterTesting;


// Types `text` over the whole of the line edit `name`, as a user does.
void type(QWidget *w, const char *name, const QString &text)
{
    // The editor is looked up by object name among all descendants of the screen. When it is
    // missing, QVERIFY2 records the failure and returns from this helper only, so the calling test
    // goes on to its next check.
    auto *e = w->findChild<QLineEdit *>(QLatin1String(name));
    QVERIFY2(e, name);
    // Focus comes first and then select-all. The key event below then replaces the whole current
    // value instead of inserting at the cursor, which is what "over the whole of the line edit"
    // relies on.
    e->setFocus();
    e->selectAll();
    // A key event with empty text would insert nothing and leave the old value in place. Emptying
    // the field is therefore done by deleting the selection with one Delete key.
    if (text.isEmpty()) {
        QTest::keyClick(e, Qt::Key_Delete);
        return;
    }
    // A single press event carries the whole string, so the editor inserts it in one step over the
    // selection and reacts as it would to typing. No release event is sent.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(e, &press);
}

// Unlike type(), no key events are sent. The text is set straight on the combo's edit text, so
// only handlers that react to that text changing take part.
void choose(QWidget *w, const char *name, const QString &text)
{
    auto *c = w->findChild<QComboBox *>(QLatin1String(name));
    QVERIFY2(c, name);
    c->setEditText(text);
}

// A line edit is tried before a combo box, and a combo gives its currentText. When neither exists,
// a marker naming the widget comes back instead of a failure, so a comparison against an expected
// value fails and shows which name was missing.
QString text(QWidget *w, const char *name)
{
    if (auto *e = w->findChild<QLineEdit *>(QLatin1String(name)))
        return e->text();
    if (auto *c = w->findChild<QComboBox *>(QLatin1String(name)))
        return c->currentText();
    return QStringLiteral("<no %1>").arg(QLatin1String(name));
}



// Turns the record set's fieldValue for the field into text. A null value gives an empty string,
// which is why callers test isEmpty() for fields that must not be carried over.
QString value(RecordSet *rs, const char *field)
{
    return (rs->fieldValue(QLatin1String(field))).toString();
}
} // namespace

// QtTest runs these private slots in declaration order. It calls init() before each test function
// and cleanup() after it, and the case hooks once around the whole run.
class TestFinanceRegisters : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Income and expense.
    void payAndRecNeedsTheDepartment();
    // Supplies one row per entry count; the row is named after the count so a failing case shows
    // which count failed.
    void summaryDropDownRows_data();
    void summaryDropDownRows();
    void bankRowFillsThreeFields();
    void payAndRecCopy();
    void payAndRecSearchOpenOrClosed();
    void counterpartPickerWhenPresent();

    // Bill write-off.
    void closeNeedsTheWriteOff();
    void writtenOffRecordsAreLocked();
    void writeOffCopyStartsUnreturned();
    void writeOffSearchByDocumentDate();

    // Invoice sign-off.
    void signInvoiceNeedsAnInvoice();
    void duplicateInvoiceLine();
    void signInvoiceAuditByOneRight();
    void searchShowsEachResultsInvoices();

    // Cheques.
    void capitalsAsTyped();
    void chequeCopy();
    void chequePayerLookUp();
    void chequeTemplatePrintsOneChequePerPage();

private:
    // Builds a screen through the registry by its kind name with no parent and casts it to S. The
    // unique_ptr then owns it and deletes it when the test returns. If the registry's object is
    // not an S, the cast yields null.
    template <class S>
    std::unique_ptr<S> open(const char *kind)
    {
        return std::unique_ptr<S>(qobject_cast<S *>(ScreenRegistry::createTab(QLatin1String(kind), nullptr)));
    }
};

// Runs once before any test. It sets up the database, installs the message hook and registers the
// screens. The registration is what lets open<S>() find every kind name used below.
void TestFinanceRegisters::initTestCase()
{
    VANTOR_DB_INIT();
    Messages::installCoreHook();
    RegisterRegisterScreens();
}

void TestFinanceRegisters::cleanupTestCase()
{
    // Runs once after the last test, undoing the database setup made in initTestCase.
    TestDb::tearDown();
}

void TestFinanceRegisters::init()
{
    // Empties every table these tests write to, so each test sees only the rows it inserts itself.
    // For example, header()->rowCount() being 1 in closeNeedsTheWriteOff depends on this.
    for (const char *t : {"TPayAndRec", "TPayAndRecs", "TWriteOffsBill", "TSignInvoice", "TSignInvoices", "TCheck", "TBankAccount", "TClient"})
        Db::exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    // Removes the summary entries that summaryDropDownRows adds. Otherwise a later data row would
    // find more entries than its own count.
    Db::exec(QStringLiteral("delete from DicOther where OtherType = '收支摘要'"));
    // Logs in with role R001, unlike grantOnly, which logs in without a role. Tests that call
    // grantOnly therefore change the login only for their own run.
    TestDb::loginAs(QStringLiteral("0100"), kMe, QStringLiteral("R001"), QStringLiteral("销售部"));
}

void TestFinanceRegisters::cleanup()
{
    // Clears the pop-up runner so that a lambda installed by one test cannot answer another test's
    // dialogs, since it captures locals that no longer exist.
    DropDown::setRunner({});
    // Drops the rights that grantOnly wrote for user 0100, so the next test starts without them.
    Db::exec(QStringLiteral("delete from DicAuthoritys where UserCode = '0100'"));
}


void TestFinanceRegisters::payAndRecNeedsTheDepartment()
{
    // Collects the messages shown while it lives; rec.last() is the most recent one.
    Messages::Recorder rec;
    auto s = open<RegisterEditScreen>("TfrmPayAndRec");
    // trigger() returns false when the action is missing or disabled. Wrapping it in QVERIFY
    // therefore also checks that New is available while browsing.
    QVERIFY(trigger(s.get(), "btnNew"));
    // New chooses "付".
    QVERIFY(s->findChild<QRadioButton *>(QStringLiteral("rbPOrR0"))->isChecked());
    // The radio button and the header field must agree: rbPOrR0 stands for "付款".
    QCOMPARE(value(s->header(), "POrR"), QStringLiteral("付款"));
    choose(s.get(), "cbbPrType", QStringLiteral("差旅费"));
    type(s.get(), "edtPrComp", QStringLiteral("恒通机电"));
    // The save is made with type and counterpart filled but no department. It must be refused with
    // the message naming all three required fields, and the screen must stay in editing.
    QVERIFY(trigger(s.get(), "btnSave"));
    QCOMPARE(rec.last(), QStringLiteral("登记类型、往来单位、所属部门为必填项目！"));
    QVERIFY(s->editing());
    choose(s.get(), "cbbPrResponsiDept", QStringLiteral("财务部"));
    // Switching to rbPOrR1 before the second save shows that the radio writes "收款" into POrR,
    // which the stored row must then hold.
    s->findChild<QRadioButton *>(QStringLiteral("rbPOrR1"))->click();
    QVERIFY(trigger(s.get(), "btnSave"));
    QVERIFY(!s->editing());
    // The code is read after the save, since it is the key for the stored() lookups that follow.
    const QString code = s->currentCode();
    QCOMPARE(stored(QStringLiteral("TPayAndRec"), QStringLiteral("PrCode"), code, QStringLiteral("POrR")).toString(), QStringLiteral("收款"));
    QCOMPARE(stored(QStringLiteral("TPayAndRec"), QStringLiteral("PrCode"), code, QStringLiteral("PrResponsiDept")).toString(), QStringLiteral("财务部"));
}

void TestFinanceRegisters::summaryDropDownRows_data()
{
    // Each row pairs a number of summary entries with the expected drop-down height. The pairs put
    // the steps at 10, 12, 15 and 20 entries, below 10 giving 6. Worked examples: 14 entries give
    // 12 rows, 19 give 15, and 40 stay at 20.
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("rows");
    for (auto [e, r] : {std::pair{0, 6}, {9, 6}, {10, 10}, {11, 10}, {12, 12}, {14, 12}, {15, 15}, {19, 15}, {20, 20}, {40, 20}})
        QTest::newRow(qPrintable(QString::number(e))) << e << r;
}

void TestFinanceRegisters::summaryDropDownRows()
{
    QFETCH(int, entries);
    QFETCH(int, rows);
    // The pure function is checked first. The screen's grid must then use the same figure for the
    // PrsSummary pick list.
    QCOMPARE(SummaryDropDownRows(entries), rows);
    // Names are zero-padded to two digits (摘要00, 摘要01 … 摘要39), so text order and insert order
    // agree on which entry comes first.
    for (int i = 0; i < entries; ++i)
        Db::exec(QStringLiteral("insert into DicOther (OtherType, OtherName) values ('收支摘要', ?)"), {QStringLiteral("摘要%1").arg(i, 2, 10, QLatin1Char('0'))});
    auto s = open<RegisterEditScreen>("TfrmPayAndRec");
    const int column = s->linesGrid()->columnOfField(QStringLiteral("PrsSummary"));
    QVERIFY(column >= 0);
    // The pick list must hold every entry. The row height is only checked when there are entries,
    // since with zero entries only the function's result of 6 is tested.
    QCOMPARE(s->linesGrid()->pickList(column).size(), entries);
    if (entries > 0) {
        QCOMPARE(s->linesGrid()->pickListRows(column), rows);
        QCOMPARE(s->linesGrid()->pickList(column).first(), QStringLiteral("摘要00"));
    }
}

void TestFinanceRegisters::bankRowFillsThreeFields()
{
    // Two accounts are inserted. The picker below selects row 1, which is expected to be the 招商银行
    // account whose three values are compared afterwards.
    insertRow(QStringLiteral("TBankAccount"), {{QStringLiteral("BaType"), QStringLiteral("基本户")}, {QStringLiteral("BaBankAccount"), QStringLiteral("万拓电气")},
                                              {QStringLiteral("BaBankName"), QStringLiteral("中国银行苏州分行")}, {QStringLiteral("BaBankNo"), QStringLiteral("4627 5812 0945")}});
    insertRow(QStringLiteral("TBankAccount"), {{QStringLiteral("BaType"), QStringLiteral("一般户")}, {QStringLiteral("BaBankAccount"), QStringLiteral("万拓电气工会")},
                                              {QStringLiteral("BaBankName"), QStringLiteral("招商银行苏州分行")}, {QStringLiteral("BaBankNo"), QStringLiteral("5120 0001 77")}});
    auto s = open<RegisterEditScreen>("TfrmPayAndRec");
    auto *button = s->findChild<QToolButton *>(QStringLiteral("btnPrBankName"));
    QVERIFY(button);
    // The bank button is hidden while browsing and must appear once New starts editing.
    QVERIFY(button->isHidden());   // browse state
    QVERIFY(trigger(s.get(), "btnNew"));
    QVERIFY(!button->isHidden());
    int shownRows = -1;
    QString searchText;
    // The runner is handed each dropped-down dialog in place of a user and returns its result
    // code. Any dialog that is not the bank picker is rejected. The captured count and search text
    // show that the picker opened with both accounts and an empty search box.
    DropDown::setRunner([&](QDialog *popup) {
        auto *picker = qobject_cast<TfrmChooseBankForPayAndRec *>(popup);
        if (!picker)
            return int(QDialog::Rejected);
        shownRows = picker->accounts()->rowCount();
        searchText = picker->grid()->searchField()->text();
        picker->accounts()->setCurrentRow(1);
        // OK is triggered and the dialog's own result is returned, so the screen receives whatever
        // result the OK handler set.
        popup->findChild<QAction *>(QStringLiteral("btnOK"))->trigger();
        return popup->result();
    });
    button->click();
    // shownRows starts at -1, so this also fails when the runner never ran, meaning the picker
    // never dropped down.
    QCOMPARE(shownRows, 2);
    QVERIFY(searchText.isEmpty());
    QCOMPARE(text(s.get(), "edtPrBankName"), QStringLiteral("招商银行苏州分行"));
    QCOMPARE(text(s.get(), "edtPrBankAccount"), QStringLiteral("万拓电气工会"));
    QCOMPARE(text(s.get(), "edtPrBankNo"), QStringLiteral("5120 0001 77"));
    // Cancelled: nothing changes.
    DropDown::setRunner([](QDialog *popup) {
        if (auto *c = popup->findChild<QAction *>(QStringLiteral("btnCancel")))
            c->trigger();
        return popup->result();
    });
    button->click();
    // After the cancelled pick, the header still holds the bank number chosen by the first pick.
    QCOMPARE(value(s->header(), "PrBankNo"), QStringLiteral("5120 0001 77"));
    // The number can be typed too.
    type(s.get(), "edtPrBankNo", QStringLiteral("6222 0000"));
    // Typing into the number field changes the header field directly, so the editor is bound to
    // PrBankNo.
    QCOMPARE(value(s->header(), "PrBankNo"), QStringLiteral("6222 0000"));
}

void TestFinanceRegisters::payAndRecCopy()
{
    // The source row fills fields that Copy must not carry, such as submitter, annex count,
    // auditor and a "收款" direction. The loop then gives each copy column the value "旧" plus its
    // own name, e.g. PrBankNo becomes "旧PrBankNo", so every carried value is recognisable.
    QVariantMap v{{QStringLiteral("PrCode"), QStringLiteral("SZ-1")}, {QStringLiteral("PrMaker"), kMe}, {QStringLiteral("PrDate"), QDate(2024, 1, 2)},
                  {QStringLiteral("POrR"), QStringLiteral("收款")}, {QStringLiteral("PrSubmitDate"), QDate(2024, 1, 3)},
                  {QStringLiteral("PrSubmitMan"), QStringLiteral("钱七")}, {QStringLiteral("PrAnnexAmount"), 3},
                  {QStringLiteral("PrAuditor"), QStringLiteral("赵六")}, {QStringLiteral("PrAuditDate"), QDate(2024, 1, 4)}};
    const RegisterDef *d = RegisterDefs::byTable(QStringLiteral("TPayAndRec"));
    for (const QString &c : d->copyColumns)
        v.insert(c, QStringLiteral("旧") + c);
    insertRow(QStringLiteral("TPayAndRec"), v);
    insertRow(QStringLiteral("TPayAndRecs"), {{QStringLiteral("PrCode"), QStringLiteral("SZ-1")}, {QStringLiteral("PrsSummary"), QStringLiteral("差旅")}});
    auto s = open<RegisterEditScreen>("TfrmPayAndRec");
    // The source's single line row is loaded when the screen opens. After the copy there must be
    // no lines on screen and none stored under the new code.
    QCOMPARE(s->lines()->rowCount(), 1);
    QVERIFY(trigger(s.get(), "btnCopy"));
    QVERIFY(s->editing());
    QVERIFY(s->isNewDocument());
    const QString code = s->currentCode();
    // Copy starts a new document, so its code must differ from the source's.
    QVERIFY(code != QLatin1String("SZ-1"));
    for (const QString &c : d->copyColumns)
        QCOMPARE((s->header()->fieldValue(c)).toString(), QStringLiteral("旧") + c);
    QCOMPARE(text(s.get(), "edtPrBankNo"), QStringLiteral("旧PrBankNo"));
    QCOMPARE(text(s.get(), "cbbPrCashier"), QStringLiteral("旧PrCashier"));
    // The direction goes back to New's default "付款" even though the source was "收款".
    QCOMPARE(value(s->header(), "POrR"), QStringLiteral("付款"));
    QVERIFY(value(s->header(), "PrSubmitMan").isEmpty());
    QVERIFY((s->header()->fieldValue(QStringLiteral("PrSubmitDate"))).isNull());
    QVERIFY((s->header()->fieldValue(QStringLiteral("PrAnnexAmount"))).isNull());
    QVERIFY(value(s->header(), "PrAuditor").isEmpty());
    // The maker is the logged-in operator, not taken from the source.
    QCOMPARE(value(s->header(), "PrMaker"), kMe);
    QCOMPARE(s->lines()->rowCount(), 0);
    QVERIFY(trigger(s.get(), "btnSave"));
    // PrApproveLeader is expected among copyColumns. Its copied value must reach the database
    // through Save, not only the screen.
    QCOMPARE(stored(QStringLiteral("TPayAndRec"), QStringLiteral("PrCode"), code, QStringLiteral("PrApproveLeader")).toString(),
             QStringLiteral("旧PrApproveLeader"));
    QCOMPARE(count(QStringLiteral("select count(*) from TPayAndRecs where PrCode = ?"), {code}), 0);
}

void TestFinanceRegisters::payAndRecSearchOpenOrClosed()
{
    // O-1 has no PrClosedDate and counts as open. C-1 has one, so it counts as closed.
    insertRow(QStringLiteral("TPayAndRec"), {{QStringLiteral("PrCode"), QStringLiteral("O-1")}, {QStringLiteral("PrMaker"), kMe},
                                            {QStringLiteral("PrDate"), QDate::currentDate()}, {QStringLiteral("POrR"), QStringLiteral("付款")}});
    insertRow(QStringLiteral("TPayAndRec"), {{QStringLiteral("PrCode"), QStringLiteral("C-1")}, {QStringLiteral("PrMaker"), kMe},
                                            {QStringLiteral("PrDate"), QDate::currentDate()}, {QStringLiteral("POrR"), QStringLiteral("收款")},
                                            {QStringLiteral("PrClosedDate"), QDateTime::currentDateTime()}});
    auto s = open<RegisterSearchScreen>("TfrmSeachPayAndRec");
    QButtonGroup *closed = s->radioGroup(QStringLiteral("rgClosed"));
    QButtonGroup *payOrReceive = s->radioGroup(QStringLiteral("rgPOrR"));
    // Both radio groups start at "全部", so the first search returns every row.
    QCOMPARE(closed->checkedButton()->text(), QStringLiteral("全部"));
    QCOMPARE(payOrReceive->checkedButton()->text(), QStringLiteral("全部"));
    // Collects the PrCode of every result row in the order the results show them.
    const auto codes = [&] {
        QStringList out;
        for (int r = 0; r < s->results()->rowCount(); ++r)
            out << s->results()->value(r, QStringLiteral("PrCode")).toString();
        return out;
    };
    QVERIFY(trigger(s.get(), "btnSearch"));
    // With no filters both rows come back, in insert order.
    QCOMPARE(codes(), (QStringList{QStringLiteral("O-1"), QStringLiteral("C-1")}));
    closed->button(0)->click();   // 未结
    QVERIFY(trigger(s.get(), "btnSearch"));
    QCOMPARE(codes(), QStringList{QStringLiteral("O-1")});
    closed->button(1)->click();   // 已结
    QVERIFY(trigger(s.get(), "btnSearch"));
    QCOMPARE(codes(), QStringList{QStringLiteral("C-1")});
    // Button 2 puts the closed filter back to all, so only the direction filter applies. Button 1
    // of rgPOrR is "收款", which only C-1 has.
    closed->button(2)->click();
    payOrReceive->button(1)->click();   // 收款
    QVERIFY(trigger(s.get(), "btnSearch"));
    QCOMPARE(codes(), QStringList{QStringLiteral("C-1")});
}

// Without the counterpart picker the name is typed; once it is part of the
// program its button drops it down and the chosen name fills the field.
void TestFinanceRegisters::counterpartPickerWhenPresent()
{
    // Either way the second half runs with a picker. When none is registered, the hidden buttons
    // are checked first and then a stub returning a fixed ClientName is registered. That
    // registration stays for the rest of the run.
    const QString kind = QStringLiteral("TfrmChooseClientOrSupplier");
    if (!ScreenRegistry::hasPicker(kind)) {
        auto s = open<RegisterEditScreen>("TfrmPayAndRec");
        QVERIFY(trigger(s.get(), "btnNew"));
        QVERIFY(s->findChild<QToolButton *>(QStringLiteral("btnPrComp"))->isHidden());
        auto search = open<RegisterSearchScreen>("TfrmSeachPayAndRec");
        QVERIFY(search->findChild<QToolButton *>(QStringLiteral("btnPrComp"))->isHidden());
        ScreenRegistry::registerPicker(kind, [](QWidget *) { return QVariantMap{{QStringLiteral("ClientName"), QStringLiteral("恒通机电有限公司")}}; });
    }
    auto s = open<RegisterEditScreen>("TfrmPayAndRec");
    auto *button = s->findChild<QToolButton *>(QStringLiteral("btnPrComp"));
    // Even with a picker, the button stays hidden while browsing and only shows once New starts
    // editing.
    QVERIFY(button->isHidden());
    QVERIFY(trigger(s.get(), "btnNew"));
    QVERIFY(!button->isHidden());
    button->click();
    // The picked name must fill both the editor and the header field.
    QVERIFY(!text(s.get(), "edtPrComp").isEmpty());
    QCOMPARE(value(s->header(), "PrComp"), text(s.get(), "edtPrComp"));
    auto search = open<RegisterSearchScreen>("TfrmSeachPayAndRec");
    auto *criterion = search->findChild<QToolButton *>(QStringLiteral("btnPrComp"));
    QVERIFY(!criterion->isHidden());
    criterion->click();
    // The search criterion's button fills the criterion with a picked name too. With the stub,
    // both pickers return the same name.
    QCOMPARE(search->criterionText(QStringLiteral("edtPrComp")), text(s.get(), "edtPrComp"));
}

void TestFinanceRegisters::closeNeedsTheWriteOff()
{
    // The record is made by 李四 rather than the logged-in operator, yet it must still be listed.
    insertRow(QStringLiteral("TWriteOffsBill"), {{QStringLiteral("WobACode"), QStringLiteral("HX-1")}, {QStringLiteral("WobMaker"), QStringLiteral("李四")},
                                                {QStringLiteral("WobDate"), QDate::currentDate()}, {QStringLiteral("WobSCode"), QStringLiteral("DN-1")}});
    Messages::Recorder rec;
    auto s = open<RegisterEditScreen>("TfrmWriteOffsBill");
    // Every record is listed, whoever registered it; no line grid.
    QCOMPARE(s->header()->rowCount(), 1);
    QVERIFY(!s->linesGrid());
    QVERIFY(!s->findChild<QAction *>(QStringLiteral("btnAddLine")));
    // The audit action is labelled "核销 &A" while the record is not written off, and "反销 &A" once
    // it is.
    QCOMPARE(s->findChild<QAction *>(QStringLiteral("btnAudit"))->text(), QStringLiteral("核销 &A"));
    // Closing before the write-off is refused with a message, and the close date stays null.
    QVERIFY(trigger(s.get(), "btnFinish"));
    QCOMPARE(rec.last(), QStringLiteral("单据还未核销，不能结案！"));
    QVERIFY(stored(QStringLiteral("TWriteOffsBill"), QStringLiteral("WobACode"), QStringLiteral("HX-1"), QStringLiteral("WobCloseDate")).isNull());
    QVERIFY(trigger(s.get(), "btnAudit"));
    QCOMPARE(s->findChild<QAction *>(QStringLiteral("btnAudit"))->text(), QStringLiteral("反销 &A"));
    // Writing off stores the operator's name in WobWriteOffs.
    QCOMPARE(stored(QStringLiteral("TWriteOffsBill"), QStringLiteral("WobACode"), QStringLiteral("HX-1"), QStringLiteral("WobWriteOffs")).toString(), kMe);
    QVERIFY(trigger(s.get(), "btnFinish"));
    // Closing stores who closed and when. The finish action's label changes to "反结 &O", and the
    // close-date field shows a value.
    QCOMPARE(stored(QStringLiteral("TWriteOffsBill"), QStringLiteral("WobACode"), QStringLiteral("HX-1"), QStringLiteral("WobCloseMen")).toString(), kMe);
    QVERIFY(!stored(QStringLiteral("TWriteOffsBill"), QStringLiteral("WobACode"), QStringLiteral("HX-1"), QStringLiteral("WobCloseDate")).isNull());
    QCOMPARE(s->findChild<QAction *>(QStringLiteral("btnFinish"))->text(), QStringLiteral("反结 &O"));
    QVERIFY(!text(s.get(), "edtWobCloseDate").isEmpty());
    // Closed: the write-off cannot be reversed.
    QVERIFY(trigger(s.get(), "btnAudit"));
    QCOMPARE(rec.last(), QStringLiteral("已经结案的单据不允许核销或反核销的操作！"));
    QCOMPARE(stored(QStringLiteral("TWriteOffsBill"), QStringLiteral("WobACode"), QStringLiteral("HX-1"), QStringLiteral("WobWriteOffs")).toString(), kMe);
    // Reopened, it can; reopening clears who closed it.
    QVERIFY(trigger(s.get(), "btnFinish"));
    QVERIFY(stored(QStringLiteral("TWriteOffsBill"), QStringLiteral("WobACode"), QStringLiteral("HX-1"), QStringLiteral("WobCloseMen")).toString().isEmpty());
    QVERIFY(trigger(s.get(), "btnAudit"));
    QVERIFY(stored(QStringLiteral("TWriteOffsBill"), QStringLiteral("WobACode"), QStringLiteral("HX-1"), QStringLiteral("WobWriteOffs")).toString().isEmpty());
}

void TestFinanceRegisters::writtenOffRecordsAreLocked()
{
    // The record is already written off by 赵六, which alone must lock it against edit and delete.
    insertRow(QStringLiteral("TWriteOffsBill"), {{QStringLiteral("WobACode"), QStringLiteral("HX-2")}, {QStringLiteral("WobMaker"), kMe},
                                                {QStringLiteral("WobDate"), QDate::currentDate()}, {QStringLiteral("WobWriteOffs"), QStringLiteral("赵六")}});
    Messages::Recorder rec(true);
    auto s = open<RegisterEditScreen>("TfrmWriteOffsBill");
    // Edit is refused with a message, and the screen stays in browse state.
    QVERIFY(trigger(s.get(), "btnEdit"));
    QCOMPARE(rec.last(), QStringLiteral("单据已经被核销或已结案，不能进行编辑！"));
    QVERIFY(!s->editing());
    // The recorder is emptied so that texts() below holds only what Delete shows.
    rec.clear();
    QVERIFY(trigger(s.get(), "btnDelete"));
    // Refused without asking.
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("单据已经被核销或已结案，不能删除！")});
    // The row must still be in the table after the refused delete.
    QCOMPARE(count(QStringLiteral("select count(*) from TWriteOffsBill")), 1);
}

void TestFinanceRegisters::writeOffCopyStartsUnreturned()
{
    // The source is written off, closed, marked "单据已回" and has a waybill. All of these must be
    // reset or left out by the copy.
    QVariantMap v{{QStringLiteral("WobACode"), QStringLiteral("HX-3")}, {QStringLiteral("WobMaker"), kMe}, {QStringLiteral("WobDate"), QDate(2024, 2, 1)},
                  {QStringLiteral("WobSCode"), QStringLiteral("DN-3")}, {QStringLiteral("WobBillEstate"), QStringLiteral("单据已回")},
                  {QStringLiteral("WobWriteOffs"), QStringLiteral("赵六")}, {QStringLiteral("WobCloseMen"), QStringLiteral("赵六")},
                  {QStringLiteral("WobCloseDate"), QDateTime(QDate(2024, 2, 3), QTime(10, 0))}, {QStringLiteral("WobBillAWB"), QStringLiteral("SF123")}};
    const RegisterDef *d = RegisterDefs::byTable(QStringLiteral("TWriteOffsBill"));
    for (const QString &c : d->copyColumns)
        v.insert(c, QStringLiteral("旧") + c);
    insertRow(QStringLiteral("TWriteOffsBill"), v);
    // Setting the business date to 2024-06-03 lets the copy's dates be told apart from the
    // source's 2024-02-01 and from today.
    Session::current().businessDate = QDate(2024, 6, 3);
    auto s = open<RegisterEditScreen>("TfrmWriteOffsBill");
    QVERIFY(trigger(s.get(), "btnCopy"));
    // The copy starts as "单据未回", in the header and in the combo alike.
    QCOMPARE(value(s->header(), "WobBillEstate"), QStringLiteral("单据未回"));
    QCOMPARE(text(s.get(), "cbbWobBillEstate"), QStringLiteral("单据未回"));
    for (const QString &c : d->copyColumns)
        QCOMPARE((s->header()->fieldValue(c)).toString(), QStringLiteral("旧") + c);
    // The document code, waybill, write-off and closer are not carried.
    QVERIFY(value(s->header(), "WobSCode").isEmpty());
    QVERIFY(value(s->header(), "WobBillAWB").isEmpty());
    QVERIFY(value(s->header(), "WobWriteOffs").isEmpty());
    QVERIFY(value(s->header(), "WobCloseMen").isEmpty());
    // Both the bill date and the delivery date take the business date set above.
    QCOMPARE(VariantToDate(s->header()->fieldValue(QStringLiteral("WobBillDate"))), QDate(2024, 6, 3));
    QCOMPARE(VariantToDate(s->header()->fieldValue(QStringLiteral("WobBillDeliveryDate"))), QDate(2024, 6, 3));
    QCOMPARE(s->findChild<QAction *>(QStringLiteral("btnAudit"))->text(), QStringLiteral("核销 &A"));
    // The copy leaves WobSCode empty, so one is typed before saving.
    type(s.get(), "edtWobSCode", QStringLiteral("DN-4"));
    QVERIFY(trigger(s.get(), "btnSave"));
    const QString code = s->currentCode();
    // The stored copy keeps "单据未回" and has no close date.
    QCOMPARE(stored(QStringLiteral("TWriteOffsBill"), QStringLiteral("WobACode"), code, QStringLiteral("WobBillEstate")).toString(), QStringLiteral("单据未回"));
    QVERIFY(stored(QStringLiteral("TWriteOffsBill"), QStringLiteral("WobACode"), code, QStringLiteral("WobCloseDate")).isNull());
}

// Only the document-date pair is set: the search finds by document date,
// while the registration-date pair still bounds as it shows.
void TestFinanceRegisters::writeOffSearchByDocumentDate()
{
    // The rows vary one date each from HX-10. HX-12's bill date is one day off, so the
    // document-date pair drops it. HX-13 matches the bill date but was registered 60 days ago.
    // HX-11 is registered 5 days ago and still found. So the registration pair's default range is
    // expected to cover 5 days back but not 60.
    const QDate today = QDate::currentDate();
    const QDate billDay = today.addDays(-100);
    struct Row { const char *code; int registered; int bill; };
    for (const Row &r : {Row{"HX-10", 0, -100}, Row{"HX-11", -5, -100}, Row{"HX-12", 0, -99}, Row{"HX-13", -60, -100}})
        insertRow(QStringLiteral("TWriteOffsBill"), {{QStringLiteral("WobACode"), QLatin1String(r.code)}, {QStringLiteral("WobMaker"), kMe},
                                                    {QStringLiteral("WobDate"), today.addDays(r.registered)},
                                                    {QStringLiteral("WobBillDate"), today.addDays(r.bill)}});
    auto s = open<RegisterSearchScreen>("TfrmSearchWriteOffsBill");
    // Date pairs 1 and 2 start empty, so only the document-date pair set below narrows the search.
    QVERIFY(!s->fromDate(1)->nullableDate().isValid());
    QVERIFY(!s->fromDate(2)->nullableDate().isValid());
    // This search screen offers no line delete, matching the edit screen's lack of a line grid.
    QVERIFY(!s->findChild<QAction *>(QStringLiteral("btnDeleteLine")));
    s->fromDate(1)->setNullableDate(billDay);
    s->toDate(1)->setNullableDate(billDay);
    QVERIFY(trigger(s.get(), "btnSearch"));
    QStringList found;
    for (int r = 0; r < s->results()->rowCount(); ++r)
        found << s->results()->value(r, QStringLiteral("WobACode")).toString();
    QCOMPARE(found, (QStringList{QStringLiteral("HX-10"), QStringLiteral("HX-11")}));
}

void TestFinanceRegisters::signInvoiceNeedsAnInvoice()
{
    Messages::Recorder rec;
    auto s = open<RegisterEditScreen>("TfrmSignInvoice");
    QVERIFY(trigger(s.get(), "btnNew"));
    // New fills the delivery date with the session's business date.
    QCOMPARE(VariantToDate(s->header()->fieldValue(QStringLiteral("SiDeliveryDate"))), Session::current().businessDate);
    choose(s.get(), "cbbSiType", QStringLiteral("增值税发票"));
    type(s.get(), "edtSiComp", QStringLiteral("恒通机电"));
    // An invoice count of 0 counts as missing, and the message says it may not be less than 1.
    type(s.get(), "edtSiInvoiceAmount", QStringLiteral("0"));
    QVERIFY(trigger(s.get(), "btnSave"));
    QCOMPARE(rec.last(), QStringLiteral("登记类型、客户名称、发票数量(不能小于1)为必填项目！"));
    QVERIFY(s->editing());
    type(s.get(), "edtSiInvoiceAmount", QStringLiteral("1"));
    QVERIFY(trigger(s.get(), "btnSave"));
    QVERIFY(!s->editing());
    // The count is stored as the number typed.
    QCOMPARE(stored(QStringLiteral("TSignInvoice"), QStringLiteral("SiCode"), s->currentCode(), QStringLiteral("SiInvoiceAmount")).toInt(), 1);
}

void TestFinanceRegisters::duplicateInvoiceLine()
{
    // The single line has every field filled, so its duplicate can be compared field by field.
    insertRow(QStringLiteral("TSignInvoice"), {{QStringLiteral("SiCode"), QStringLiteral("FP-1")}, {QStringLiteral("SiMaker"), kMe},
                                              {QStringLiteral("SiDate"), QDate::currentDate()}, {QStringLiteral("SiType"), QStringLiteral("专票")},
                                              {QStringLiteral("SiComp"), QStringLiteral("恒通")}, {QStringLiteral("SiInvoiceAmount"), 1}});
    insertRow(QStringLiteral("TSignInvoices"), {{QStringLiteral("SiCode"), QStringLiteral("FP-1")}, {QStringLiteral("SisInvNo"), QStringLiteral("00123456")},
                                               {QStringLiteral("SisInvCode"), QStringLiteral("3200211130")}, {QStringLiteral("SisInvDate"), QDate(2024, 3, 1)},
                                               {QStringLiteral("SisInvMoney"), 1000.0}, {QStringLiteral("SisInvTax"), 130.0},
                                               {QStringLiteral("SisInvTotal"), 1130.0}, {QStringLiteral("SisGoodsName"), QStringLiteral("断路器")},
                                               {QStringLiteral("SisGoodsAmount"), 2.0}, {QStringLiteral("SisMemo"), QStringLiteral("首批")}});
    auto s = open<RegisterEditScreen>("TfrmSignInvoice");
    QAction *dup = s->findChild<QAction *>(QStringLiteral("mniCopyLine"));
    QVERIFY(dup);
    QCOMPARE(dup->text(), QStringLiteral("增号复制"));
    // The duplicate command is disabled while browsing and enabled once Edit starts editing.
    QVERIFY(!dup->isEnabled());   // browse state
    QVERIFY(trigger(s.get(), "btnEdit"));
    QVERIFY(dup->isEnabled());
    // Duplicating the current line adds a second row to the lines.
    dup->trigger();
    QCOMPARE(s->lines()->rowCount(), 2);
    QVERIFY(trigger(s.get(), "btnSave"));
    // Rows are ordered by SisID, so at(0) is expected to be the original line and at(1) the
    // duplicate.
    const QList<QVariantMap> rows = Db::rows(QStringLiteral("select * from TSignInvoices where SiCode = 'FP-1' order by SisID"));
    QCOMPARE(rows.size(), 2);
    // Each listed field of the duplicate must equal the original's as text, so the invoice number
    // stays the same. The date is compared apart through VariantToDate.
    for (const char *f : {"SisInvNo", "SisInvCode", "SisInvMoney", "SisInvTax", "SisInvTotal", "SisGoodsName", "SisGoodsAmount", "SisMemo"})
        QCOMPARE(RowValue(rows.at(1), QLatin1String(f)).toString(), RowValue(rows.at(0), QLatin1String(f)).toString());
    QCOMPARE(VariantToDate(RowValue(rows.at(1), QStringLiteral("SisInvDate"))), QDate(2024, 3, 1));
}

void TestFinanceRegisters::signInvoiceAuditByOneRight()
{
    insertRow(QStringLiteral("TSignInvoice"), {{QStringLiteral("SiCode"), QStringLiteral("FP-2")}, {QStringLiteral("SiMaker"), kMe},
                                              {QStringLiteral("SiDate"), QDate::currentDate()}});
    // The login holds only this one right, and it must allow both auditing and reversing the audit
    // without any message.
    grantOnly({QStringLiteral("O03Y03A3B04")});
    Messages::Recorder rec;
    auto s = open<RegisterEditScreen>("TfrmSignInvoice");
    QVERIFY(trigger(s.get(), "btnAudit"));
    QCOMPARE(stored(QStringLiteral("TSignInvoice"), QStringLiteral("SiCode"), QStringLiteral("FP-2"), QStringLiteral("SiAuditor")).toString(), kMe);
    QVERIFY(trigger(s.get(), "btnAudit"));
    QVERIFY(stored(QStringLiteral("TSignInvoice"), QStringLiteral("SiCode"), QStringLiteral("FP-2"), QStringLiteral("SiAuditor")).toString().isEmpty());
    QVERIFY(rec.records.isEmpty());
    // Without it, neither.
    Db::exec(QStringLiteral("delete from DicAuthoritys where UserCode = '0100'"));
    QVERIFY(trigger(s.get(), "btnAudit"));
    QCOMPARE(rec.last(), QStringLiteral("您没有该操作权限，请联系管理员！"));
    QVERIFY(stored(QStringLiteral("TSignInvoice"), QStringLiteral("SiCode"), QStringLiteral("FP-2"), QStringLiteral("SiAuditor")).toString().isEmpty());
}

void TestFinanceRegisters::searchShowsEachResultsInvoices()
{
    // FP-3 gets one invoice line (A1) and FP-4 gets two (B1, B2).
    for (const char *code : {"FP-3", "FP-4"})
        insertRow(QStringLiteral("TSignInvoice"), {{QStringLiteral("SiCode"), QLatin1String(code)}, {QStringLiteral("SiMaker"), kMe},
                                                  {QStringLiteral("SiDate"), QDate::currentDate()}});
    for (auto [code, no] : {std::pair{"FP-3", "A1"}, {"FP-4", "B1"}, {"FP-4", "B2"}})
        insertRow(QStringLiteral("TSignInvoices"), {{QStringLiteral("SiCode"), QLatin1String(code)}, {QStringLiteral("SisInvNo"), QLatin1String(no)}});
    auto s = open<RegisterSearchScreen>("TfrmSearchSignInvoice");
    QVERIFY(s->linesGrid());
    QVERIFY(trigger(s.get(), "btnSearch"));
    QCOMPARE(s->results()->rowCount(), 2);
    // Moving to a result row reloads the lines grid with that result's invoices only.
    s->results()->setCurrentRow(0);
    QCOMPARE(s->lines()->rowCount(), 1);
    QCOMPARE(value(s->lines(), "SisInvNo"), QStringLiteral("A1"));
    s->results()->setCurrentRow(1);
    QCOMPARE(s->lines()->rowCount(), 2);
    // FP-4's first line is B1.
    QCOMPARE(value(s->lines(), "SisInvNo"), QStringLiteral("B1"));
}

void TestFinanceRegisters::capitalsAsTyped()
{
    // The stored capitals "手写" are not what 10.0 converts to. So what shows while browsing proves
    // the stored text is displayed, not recomputed.
    insertRow(QStringLiteral("TCheck"), {{QStringLiteral("PjACode"), QStringLiteral("PJ-1")}, {QStringLiteral("PjMaker"), kMe},
                                        {QStringLiteral("PjDate"), QDate::currentDate()}, {QStringLiteral("PjMoney"), 10.0},
                                        {QStringLiteral("PjCnMoney"), QStringLiteral("手写")}});
    auto s = open<RegisterEditScreen>("TfrmCheck");
    // Browsing shows what is stored.
    QCOMPARE(text(s.get(), "edtPjCnMoney"), QStringLiteral("手写"));
    QVERIFY(trigger(s.get(), "btnNew"));
    // Typing the amount writes its capitals into PjCnMoney and into the editor; 1234.5 and 1234.50
    // are the same double.
    type(s.get(), "edtPjMoney", QStringLiteral("1234.5"));
    QCOMPARE(value(s->header(), "PjCnMoney"), FloatToCnMoney(1234.5));
    QCOMPARE(text(s.get(), "edtPjCnMoney"), FloatToCnMoney(1234.50));
    // An amount of 0 leaves the capitals empty rather than converting zero.
    type(s.get(), "edtPjMoney", QStringLiteral("0"));
    QVERIFY(value(s->header(), "PjCnMoney").isEmpty());
    type(s.get(), "edtPjMoney", QStringLiteral("88"));
    QCOMPARE(text(s.get(), "edtPjCnMoney"), FloatToCnMoney(88));
    // Cancel returns to the browsed record, and its stored "手写" shows again.
    QVERIFY(trigger(s.get(), "btnCancel"));
    QCOMPARE(text(s.get(), "edtPjCnMoney"), QStringLiteral("手写"));
}

void TestFinanceRegisters::chequeCopy()
{
    const RegisterDef *d = RegisterDefs::byTable(QStringLiteral("TCheck"));
    // The source fills the code, money, capitals and dates, none of which Copy may carry. Each
    // copy column again gets "旧" plus its name.
    QVariantMap v{{QStringLiteral("PjACode"), QStringLiteral("PJ-2")}, {QStringLiteral("PjMaker"), kMe}, {QStringLiteral("PjDate"), QDate(2024, 1, 5)},
                  {QStringLiteral("PjSCode"), QStringLiteral("ZP001")}, {QStringLiteral("PjMoney"), 500.0},
                  {QStringLiteral("PjCnMoney"), FloatToCnMoney(500)}, {QStringLiteral("PjEntrustDate"), QDate(2024, 1, 6)},
                  {QStringLiteral("PjAcceptedDate"), QDate(2024, 1, 7)}};
    for (const QString &c : d->copyColumns)
        v.insert(c, QStringLiteral("旧") + c);
    insertRow(QStringLiteral("TCheck"), v);
    // Copy has no right of its own: the New it performs asks for New's.
    grantOnly({});
    Messages::Recorder rec;
    auto s = open<RegisterEditScreen>("TfrmCheck");
    QVERIFY(trigger(s.get(), "btnCopy"));
    QCOMPARE(rec.last(), QStringLiteral("您没有该操作权限，请联系管理员！"));
    QVERIFY(!s->editing());
    // The New right alone is enough for Copy to start editing a document with a new code.
    grantOnly({d->rights.create});
    QVERIFY(trigger(s.get(), "btnCopy"));
    QVERIFY(s->editing());
    QVERIFY(s->currentCode() != QLatin1String("PJ-2"));
    for (const QString &c : d->copyColumns)
        QCOMPARE((s->header()->fieldValue(c)).toString(), QStringLiteral("旧") + c);
    // Each field must come out empty. QVERIFY2 names the field that does not.
    for (const char *notCarried : {"PjSCode", "PjMoney", "PjCnMoney", "PjEntrustDate", "PjAcceptedDate", "PjAuditor"})
        QVERIFY2((s->header()->fieldValue(QLatin1String(notCarried))).toString().isEmpty(), notCarried);
    // The document date is the business date, not the source's 2024-01-05.
    QCOMPARE(VariantToDate(s->header()->fieldValue(QStringLiteral("PjDate"))), Session::current().businessDate);
}

void TestFinanceRegisters::chequePayerLookUp()
{
    // A client and a supplier are inserted whose names both contain "恒", for the one-match and
    // two-match cases.
    insertRow(QStringLiteral("TClient"), {{QStringLiteral("ClientCode"), QStringLiteral("KH1")}, {QStringLiteral("ClientFlag"), QStringLiteral("客户")},
                                         {QStringLiteral("ClientName"), QStringLiteral("恒通机电有限公司")}, {QStringLiteral("ClientBank"), QStringLiteral("工商银行")},
                                         {QStringLiteral("ClientZh"), QStringLiteral("1102 0001")}});
    insertRow(QStringLiteral("TClient"), {{QStringLiteral("ClientCode"), QStringLiteral("GY1")}, {QStringLiteral("ClientFlag"), QStringLiteral("供应商")},
                                         {QStringLiteral("ClientName"), QStringLiteral("恒信电器厂")}, {QStringLiteral("ClientBank"), QStringLiteral("农业银行")},
                                         {QStringLiteral("ClientZh"), QStringLiteral("6228 01")}});
    auto s = open<RegisterSearchScreen>("TfrmSearchCheck");
    // Setting the criterion runs the look-up. A single partial match replaces the typed text with
    // the full name and fills the bank and account.
    s->setCriterionText(QStringLiteral("edtPjFkComp"), QStringLiteral("恒通"));
    QCOMPARE(s->criterionText(QStringLiteral("edtPjFkComp")), QStringLiteral("恒通机电有限公司"));
    QCOMPARE(s->criterionText(QStringLiteral("edtPjFkBank")), QStringLiteral("工商银行"));
    QCOMPARE(s->criterionText(QStringLiteral("edtPjFkZh")), QStringLiteral("1102 0001"));
    // Two match: bank and account are emptied.
    s->setCriterionText(QStringLiteral("edtPjFkComp"), QStringLiteral("恒"));
    QVERIFY(s->criterionText(QStringLiteral("edtPjFkBank")).isEmpty());
    QVERIFY(s->criterionText(QStringLiteral("edtPjFkZh")).isEmpty());
    // "信电" appears only in the supplier's name, so the payee's bank comes from that row.
    s->setCriterionText(QStringLiteral("edtPjSkComp"), QStringLiteral("信电"));
    QCOMPARE(s->criterionText(QStringLiteral("edtPjSkBank")), QStringLiteral("农业银行"));
    // The payee side does not touch the payer's.
    QCOMPARE(s->criterionText(QStringLiteral("edtPjFkComp")), QStringLiteral("恒"));
    // A typed "%" is a character, not every name.
    s->setCriterionText(QStringLiteral("edtPjSkComp"), QStringLiteral("%"));
    QVERIFY(s->criterionText(QStringLiteral("edtPjSkBank")).isEmpty());
    // A money criterion that is no number is refused with a message.
    Messages::Recorder rec;
    // A money criterion of "12a" makes runSearch() return false and show the digits-only message.
    s->setCriterionText(QStringLiteral("edtPjMoney"), QStringLiteral("12a"));
    QVERIFY(!s->runSearch());
    QCOMPARE(rec.last(), QStringLiteral("小写金额请输入数字！"));
}

// The delivered cheque template (PrintID 9) on the cheque form: one page per
// cheque, the amount in capitals, from the edit screen's document and from
// the search's results alike.
void TestFinanceRegisters::chequeTemplatePrintsOneChequePerPage()
{
    // Two cheques are inserted with the same date, amount and payee. The template must give one
    // page for each cheque handed over.
    for (const char *code : {"PJ-7", "PJ-8"})
        insertRow(QStringLiteral("TCheck"), {{QStringLiteral("PjACode"), QLatin1String(code)}, {QStringLiteral("PjMaker"), kMe},
                                            {QStringLiteral("PjDate"), QDate(2024, 3, 9)}, {QStringLiteral("PjMoney"), 1234.5},
                                            {QStringLiteral("PjCnMoney"), FloatToCnMoney(1234.5)}, {QStringLiteral("PjSkComp"), QStringLiteral("恒通机电")}});
    bool handled = false;
    // PrintID 9 with a cheque code is handled: it yields a dataset "票据列表" holding only that
    // cheque.
    const QList<ReportDataset> one = RegisterStore::printDatasets(9, QStringLiteral("PJ-7"), &handled);
    QVERIFY(handled);
    QCOMPARE(one.first().name(), QStringLiteral("票据列表"));
    QCOMPARE(one.first().rowCount(), 1);
    const ReportDocument doc = PrepareMenuTemplate(9, 1, one, true, {});
    QCOMPARE(doc.pageCount(), 1);
    // The paper size rounds to 240 by 80 in the document's units.
    QCOMPARE(qRound(doc.paperWidth()), 240);
    QCOMPARE(qRound(doc.paperHeight()), 80);
    QStringList texts;
    for (const ReportItem &it : doc.pages.first().items)
        texts << it.text;
    // The page's texts must include the capital amount and the payee.
    QVERIFY(texts.contains(FloatToCnMoney(1234.5)));
    QVERIFY(texts.contains(QStringLiteral("恒通机电")));
    // Another PrintID is not handled by the cheque print path for the same code.
    RegisterStore::printDatasets(5, QStringLiteral("PJ-7"), &handled);
    QVERIFY(!handled);

    // The edit screen hands over its current cheque only; the search its results.
    auto edit = open<RegisterEditScreen>("TfrmCheck");
    // The edit screen lists both cheques, but its print parameters hand over only the current one.
    QCOMPARE(edit->header()->rowCount(), 2);
    const QList<ReportDataset> fromEdit = edit->frame()->printParam()->datasets();
    QCOMPARE(fromEdit.first().rowCount(), 1);
    auto search = open<RegisterSearchScreen>("TfrmSearchCheck");
    // Clearing the first date bound lets the 2024-03-09 cheques fall inside the search whatever
    // the default date. The search's datasets then give one page per result: two pages.
    search->fromDate(0)->clear();
    QVERIFY(trigger(search.get(), "btnSearch"));
    const QList<ReportDataset> fromSearch = search->frame()->printParam()->datasets();
    QStringList names;
    for (const ReportDataset &ds : fromSearch)
        names << ds.name();
    QVERIFY(names.contains(QStringLiteral("票据列表")));
    QCOMPARE(PrepareMenuTemplate(9, 1, fromSearch, true, {}).pageCount(), 2);
}

// QTEST_MAIN builds the application and runs the slots. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFinanceRegisters)
#include "tst_financeregisters.moc"
