// The input fields every screen is made of, driven as a clerk drives them:
// drop-downs picked with the mouse and with the keys in the open list
// (refilled dictionary lists included), whole dates typed into empty date
// fields, numbers longer than a column keeps exactly, the cell editors of
// the grids (what they commit and to which view), the new line of a grid
// taking the focus, and the business date out of the tab chain.
#include "support/ClerkInput.h"
#include "support/TestDb.h"
#include "core/RecordSet.h"
#include "core/RowValues.h"
#include "shell/MainFrm.h"
#include "ui/ComboRefill.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FieldGrid.h"
#include "ui/FixedColumns.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "ui/ModuleScreen.h"
#include "ui/NullableDateEdit.h"
#include "ui/NullableDateTimeEdit.h"
#include "ui/RadioChoice.h"
#include "ui/RecordFields.h"
#include "ui/WidgetFills.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

namespace {
using namespace ClerkInput;
// The four leave types are inserted into DicOther under 假期类别 in initTestCase, loaded as the fixed
// items of two boxes, and used as the grid's pick list.
const QStringList kLeaveTypes{QStringLiteral("年假"), QStringLiteral("事假"), QStringLiteral("病假"), QStringLiteral("婚假")};

// A screen of the usual make: one leave request being entered, its fields
// laid out with captions and bound to the row, a save command and a grid
// over the same row.
class TfrmInputProbe : public ModuleScreen {
public:
    // LID = -1 opens an empty record set that still carries the TLeave columns. insert() then
    // starts the single row that every field and the grid are bound to, so this must happen before
    // any binding.
    TfrmInputProbe() : ModuleScreen("TfrmInputProbe", QStringLiteral("输入探针"), nullptr)
    {
        ScreenFrame *f = frame();
        // saves counts how many times the save command actually ran; the command tests compare it.
        f->addCommand({"btnSave", QStringLiteral("保存 &S"), QString(), ScreenFrame::Guard::Logged, "document-save"}, [this] { ++saves; });
        rs = f->addRecordSet("cdsLeave");
        rs->setQuery(QStringLiteral("select * from TLeave where LID = ?"), {-1});
        rs->open();
        rs->insert();
        RecordFields make(f, rs);
        FieldGrid g(f->content(), 2);
        // The four boxes vary in two ways: refilled from the dictionary or holding fixed items,
        // and editable or not. plain is made editable; refilledFixed and plainFixed are not.
        refilled = make.other(QStringLiteral("LType"), QStringLiteral("假期类别"));
        g.add(QStringLiteral("假期类别："), refilled);
        refilledFixed = f->make<QComboBox>("cbbLDept");
        // refilledFixed refills its list from the dictionary each time it is entered;
        // dropDownChoiceLands checks that a pick survives this.
        RefillOnEnter(refilledFixed, [](QComboBox *c) { FillOtherCombo(QStringLiteral("假期类别"), false, c); });
        f->bind(refilledFixed, rs, QStringLiteral("LDept"));
        g.add(QStringLiteral("所属部门："), refilledFixed);
        plain = f->make<QComboBox>("cbbLDocuments");
        plain->setEditable(true);
        plain->addItems(kLeaveTypes);
        // An index of -1 leaves the box empty, so the first pick is always a change that must
        // reach the row.
        plain->setCurrentIndex(-1);
        f->bind(plain, rs, QStringLiteral("LDocuments"));
        g.add(QStringLiteral("证明文件："), plain);
        plainFixed = f->make<QComboBox>("cbbLApplicant");
        plainFixed->addItems(kLeaveTypes);
        plainFixed->setCurrentIndex(-1);
        f->bind(plainFixed, rs, QStringLiteral("LApplicant"));
        g.add(QStringLiteral("申请人："), plainFixed);
        joinDate = make.date(QStringLiteral("LJoinDate"));
        g.add(QStringLiteral("入职日期："), joinDate);
        begin = make.dateTime(QStringLiteral("LBeginTime"));
        g.add(QStringLiteral("请假起于："), begin);
        age = make.number(QStringLiteral("LAge"), 2);
        g.add(QStringLiteral("年　　龄："), age);
        last = make.text(QStringLiteral("LName"));
        g.add(QStringLiteral("职工姓名："), last);
        grid = f->addGrid("dbgrdhLeave", -1, rs);
        // Grid columns are 0 LName, 1 LAge and 2 LType; the column numbers passed to
        // openCellEditor refer to this order.
        grid->setColumns(FixedColumns({{"LName", "职工姓名", 80, true}, {"LAge", "年龄", 80, true}, {"LType", "假期类别", 80, true}}));
        grid->setEditing(true);
        f->content()->addWidget(grid);
        resize(800, 600);
    }
    RecordSet *rs = nullptr;
    QComboBox *refilled = nullptr;
    QComboBox *refilledFixed = nullptr;
    QComboBox *plain = nullptr;
    QComboBox *plainFixed = nullptr;
    NullableDateEdit *joinDate = nullptr;
    NullableDateTimeEdit *begin = nullptr;
    QLineEdit *age = nullptr;
    QLineEdit *last = nullptr;
    ConfiguredGrid *grid = nullptr;
    int saves = 0;
};

// Focuses the view, makes row 0 at the given column current and presses F2 to open the editor. It
// returns the widget placed on that index, or null if no editor opened. The screen must already be
// shown.
QWidget *openCellEditor(ConfiguredGrid *g, int column)
{
    GridTableView *v = g->view();
    const QModelIndex idx = v->model()->index(0, column);
    v->setFocus();
    v->setCurrentIndex(idx);
    QTest::keyClick(v, Qt::Key_F2);
    return v->indexWidget(idx);
}
} // namespace

class TestInputFields : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void dropDownChoiceLands_data();
    void dropDownChoiceLands();
    void refillKeepsTypedText();
    void gridPickListByMouse();
    void radioChoiceByMouseAndKeys();

    void typedDate_data();
    void typedDate();
    void typedDateCountsBeforeCommand();
    void typedDateTime_data();
    void typedDateTime();

    void longNumberRefusedInField_data();
    void longNumberRefusedInField();
    void longNumberRefusedInCell();
    void numberCellEditorIsTyped();
    void cellEditsCommitToTheirOwnView();
    void newRowTakesFocus();
    void businessDateOutOfTabChain();
};

namespace {
// While g_warnings is set, only warnings are collected. Every message is still passed to the
// handler that was installed before, so normal output continues.
QList<QString> *g_warnings = nullptr;
QtMessageHandler g_previous = nullptr;

void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (g_warnings && type == QtWarningMsg)
        g_warnings->append(text);
    if (g_previous)
        g_previous(type, context, text);
}
} // namespace

void TestInputFields::initTestCase()
{
    VANTOR_DB_INIT();
    Messages::installCoreHook();
    // The login comes before any screen is built, since the screens and their commands are made
    // afterwards.
    TestDb::loginAs(QStringLiteral("T08"), QStringLiteral("测试员"));
    for (const QString &t : kLeaveTypes)
        Db::exec(QStringLiteral("insert into DicOther (OtherType, OtherName) values (?, ?)"), {QStringLiteral("假期类别"), t});
}

void TestInputFields::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestInputFields::cleanup()
{
    // Closes any popup a failing test left open, so the next test's clicks are not taken by it.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

void TestInputFields::dropDownChoiceLands_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("mouse");
    // Each of the four boxes is run once by mouse and once by keys, giving eight rows.
    const QList<std::pair<const char *, const char *>> boxes{
        {"cbbLType", "LType"}, {"cbbLDept", "LDept"}, {"cbbLDocuments", "LDocuments"}, {"cbbLApplicant", "LApplicant"}};
    for (const auto &[box, column] : boxes) {
        QTest::addRow("%s mouse", box) << box << column << true;
        QTest::addRow("%s keys", box) << box << column << false;
    }
}

// The list closing hands the focus back to its box; a refill on that focus
// reset the list before the choice landed, and the box stayed empty.
void TestInputFields::dropDownChoiceLands()
{
    QFETCH(QString, box);
    QFETCH(QString, column);
    QFETCH(bool, mouse);
    TfrmInputProbe s;
    QVERIFY(showActive(&s));
    auto *c = s.findChild<QComboBox *>(box);
    QVERIFY(c);
    // Focus starts on another field, so opening the box also moves focus into it and runs any
    // refill on entering.
    s.last->setFocus();
    pick(c, QStringLiteral("病假"), mouse);
    QCOMPARE(c->currentText(), QStringLiteral("病假"));
    // The row is checked as well as the box, which proves the binding wrote the choice through.
    QCOMPARE(s.rs->fieldValue(column).toString(), QStringLiteral("病假"));
    // Leaving and entering again refills the list and keeps the choice.
    QTest::keyClick(c, Qt::Key_Tab);
    // Coming back with the tab reason enters the box again, which runs the refill of the refilled
    // boxes.
    c->setFocus(Qt::TabFocusReason);
    QCOMPARE(c->currentText(), QStringLiteral("病假"));
    // A second choice over the first.
    pick(c, QStringLiteral("事假"), !mouse);
    QCOMPARE(c->currentText(), QStringLiteral("事假"));
    QCOMPARE(s.rs->fieldValue(column).toString(), QStringLiteral("事假"));
}

void TestInputFields::refillKeepsTypedText()
{
    TfrmInputProbe s;
    QVERIFY(showActive(&s));
    s.refilled->setFocus(Qt::TabFocusReason);
    // "陪护假" is not in the dictionary. It must survive leaving, re-entering (which refills the
    // list), and opening then escaping the list.
    typeText(s.refilled->lineEdit(), QStringLiteral("陪护假"));
    QTest::keyClick(s.refilled, Qt::Key_Tab);
    s.refilled->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(s.refilled, Qt::LeftButton, {}, arrowOf(s.refilled));
    QTRY_VERIFY(s.refilled->view()->isVisible());
    QTest::keyClick(s.refilled->view(), Qt::Key_Escape);
    QTRY_VERIFY(!s.refilled->view()->isVisible());
    QCOMPARE(s.refilled->currentText(), QStringLiteral("陪护假"));
    QCOMPARE(s.rs->fieldValue(QStringLiteral("LType")).toString(), QStringLiteral("陪护假"));
    // The empty entry and the list; the typed text is no entry of it.
    QCOMPARE(s.refilled->count(), Db::scalar(QStringLiteral("select count(*) from DicOther where OtherType = ?"), {QStringLiteral("假期类别")}).toInt() + 1);
    QCOMPARE(s.refilled->findText(QStringLiteral("陪护假")), -1);
}

void TestInputFields::gridPickListByMouse()
{
    TfrmInputProbe s;
    // The pick list is set before the screen is shown, so the LType cell editor opens as a combo
    // box.
    s.grid->setPickList(QStringLiteral("LType"), kLeaveTypes);
    QVERIFY(showActive(&s));
    QWidget *editor = openCellEditor(s.grid, 2);
    auto *c = qobject_cast<QComboBox *>(editor);
    QVERIFY(c);
    pick(c, QStringLiteral("婚假"), true);
    QCOMPARE(c->currentText(), QStringLiteral("婚假"));
    // Return commits the editor. QTRY_COMPARE is used because the value may reach the row only
    // after the event loop runs.
    QTest::keyClick(c, Qt::Key_Return);
    QTRY_COMPARE(s.rs->fieldValue(QStringLiteral("LType")).toString(), QStringLiteral("婚假"));
}

void TestInputFields::radioChoiceByMouseAndKeys()
{
    QWidget host;
    // Each pair is a short label and its value; value() returns the second string of the chosen
    // pair.
    auto *r = new RadioChoice({{QStringLiteral("付"), QStringLiteral("付款")}, {QStringLiteral("收"), QStringLiteral("收款")}}, &host);
    auto *after = new QLineEdit(&host);
    // A second widget below the choice gives the window something else that can take focus.
    after->move(0, 60);
    QVERIFY(showActive(&host));
    // The click lands 6 pixels in and halfway down button 1, on its indicator end.
    QTest::mouseClick(r->button(1), Qt::LeftButton, {}, QPoint(6, r->button(1)->height() / 2));
    QCOMPARE(r->value(), QStringLiteral("收款"));
    r->button(1)->setFocus();
    // Left on the second button moves the choice to the first, so the value goes back to 付款.
    QTest::keyClick(r->button(1), Qt::Key_Left);
    QCOMPARE(r->value(), QStringLiteral("付款"));
}

void TestInputFields::typedDate_data()
{
    QTest::addColumn<QString>("typed");
    // How the focus leaves the field: tab, enter, or a click on another field.
    QTest::addColumn<QString>("leave");   // how the focus leaves: tab, enter, click
    QTest::addColumn<QDate>("expected");  // invalid: refused
    QTest::addColumn<QDate>("before");
    // none as before means the field starts empty. held is a date already in the field and row,
    // and the new text types over it.
    const QDate none;
    const QDate held(2025, 5, 6);
    QTest::newRow("shown form") << "2026-12-01" << "tab" << QDate(2026, 12, 1) << none;
    QTest::newRow("slashes") << "2027/01/15" << "tab" << QDate(2027, 1, 15) << none;
    QTest::newRow("digits only") << "20261201" << "enter" << QDate(2026, 12, 1) << none;
    QTest::newRow("short parts") << "2026-2-3" << "click" << QDate(2026, 2, 3) << none;
    QTest::newRow("slashes by enter") << "2027/01/15" << "enter" << QDate(2027, 1, 15) << none;
    // A day that does not exist is refused. With held underneath, the held date must remain in
    // place.
    QTest::newRow("no such day") << "2026-02-30" << "tab" << none << none;
    QTest::newRow("no such day over a date") << "2026-02-30" << "enter" << none << held;
    QTest::newRow("no such month") << "20261301" << "tab" << none << none;
    QTest::newRow("half a date") << "2026-12" << "tab" << none << none;
    QTest::newRow("over a date") << "2028-03-04" << "tab" << QDate(2028, 3, 4) << held;
}

void TestInputFields::typedDate()
{
    QFETCH(QString, typed);
    QFETCH(QString, leave);
    QFETCH(QDate, expected);
    QFETCH(QDate, before);
    Messages::Recorder rec;
    TfrmInputProbe s;
    QVERIFY(showActive(&s));
    // Field and row are both set to before, so a refusal can be checked as leaving exactly that
    // value.
    s.joinDate->setNullableDate(before);
    s.rs->setFieldValue(QStringLiteral("LJoinDate"), before.isValid() ? QVariant(before) : QVariant());
    s.joinDate->setFocus(Qt::TabFocusReason);
    // Selecting all makes the typing replace the held date instead of adding to it.
    if (before.isValid())
        s.joinDate->selectAll();
    typeText(s.joinDate, typed);
    if (leave == QLatin1String("tab"))
        QTest::keyClick(s.joinDate, Qt::Key_Tab);
    else if (leave == QLatin1String("enter"))
        QTest::keyClick(s.joinDate, Qt::Key_Return);
    else
        QTest::mouseClick(s.last, Qt::LeftButton);
    if (expected.isValid()) {
        QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
        QCOMPARE(s.joinDate->nullableDate(), expected);
        QCOMPARE(VariantToDate(s.rs->fieldValue(QStringLiteral("LJoinDate"))), expected);
        // Whatever form was typed, the text is rewritten as yyyy-MM-dd; for example, "20261201"
        // becomes "2026-12-01".
        QCOMPARE(s.joinDate->text(), expected.toString(QStringLiteral("yyyy-MM-dd")));
    } else {
        // A refusal gives exactly one message, naming both the caption 入职日期 and the typed text.
        QCOMPARE(rec.records.size(), 1);
        QVERIFY2(rec.last().contains(QStringLiteral("入职日期")), qPrintable(rec.last()));
        QVERIFY2(rec.last().contains(typed), qPrintable(rec.last()));
        QCOMPARE(s.joinDate->nullableDate(), before);
        QCOMPARE(VariantToDate(s.rs->fieldValue(QStringLiteral("LJoinDate"))), before);
    }
}

// A tool-bar command does not take the focus: the date typed so far counts
// before it runs, and one refused stops it.
void TestInputFields::typedDateCountsBeforeCommand()
{
    Messages::Recorder rec;
    TfrmInputProbe s;
    QVERIFY(showActive(&s));
    s.joinDate->setFocus(Qt::TabFocusReason);
    typeText(s.joinDate, QStringLiteral("2026/12/01"));
    // trigger returns true when the command ran; the date typed with slashes must already be in
    // the row when the save runs.
    QVERIFY(s.frame()->trigger(QStringLiteral("btnSave")));
    QCOMPARE(s.saves, 1);
    QCOMPARE(VariantToDate(s.rs->fieldValue(QStringLiteral("LJoinDate"))), QDate(2026, 12, 1));
    QVERIFY(rec.records.isEmpty());

    s.joinDate->setFocus(Qt::TabFocusReason);
    s.joinDate->selectAll();
    // 2026/02/30 does not exist; after this save, saves stays at 1 and the row keeps 2026-12-01.
    typeText(s.joinDate, QStringLiteral("2026/02/30"));
    s.frame()->trigger(QStringLiteral("btnSave"));
    QCOMPARE(s.saves, 1);
    QCOMPARE(rec.records.size(), 1);
    QCOMPARE(VariantToDate(s.rs->fieldValue(QStringLiteral("LJoinDate"))), QDate(2026, 12, 1));
}

void TestInputFields::typedDateTime_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("date and time") << "2026-12-01 08:30" << QDateTime(QDate(2026, 12, 1), QTime(8, 30));
    QTest::newRow("seconds") << "2026/12/01 8:05:09" << QDateTime(QDate(2026, 12, 1), QTime(8, 5, 9));
    // A date with no time part is taken as midnight.
    QTest::newRow("date alone") << "20270115" << QDateTime(QDate(2027, 1, 15), QTime(0, 0));
    QTest::newRow("no such hour") << "2026-12-01 25:00" << QDateTime();
    QTest::newRow("no such day") << "2026-02-30 08:00" << QDateTime();
}

void TestInputFields::typedDateTime()
{
    QFETCH(QString, typed);
    QFETCH(QDateTime, expected);
    Messages::Recorder rec;
    TfrmInputProbe s;
    QVERIFY(showActive(&s));
    s.begin->setFocus(Qt::TabFocusReason);
    typeText(s.begin, typed);
    QTest::keyClick(s.begin, Qt::Key_Tab);
    if (expected.isValid()) {
        QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
        QCOMPARE(s.begin->value().toDateTime(), expected);
        QCOMPARE(VariantToDateTime(s.rs->fieldValue(QStringLiteral("LBeginTime"))), expected);
    } else {
        QCOMPARE(rec.records.size(), 1);
        QVERIFY2(rec.last().contains(QStringLiteral("请假起于")), qPrintable(rec.last()));
        // The field started empty, so a refused value leaves it empty and leaves the row null.
        QVERIFY(s.begin->isEmpty());
        QVERIFY(s.rs->fieldValue(QStringLiteral("LBeginTime")).isNull());
    }
}

void TestInputFields::longNumberRefusedInField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("kept");
    // The limit shown is 15 significant digits: "123456789012345" (15) is kept, and
    // "1234567890123.456" (13 + 3 = 16) is refused.
    QTest::newRow("30 digits") << "123456789012345678901234567890" << false;
    QTest::newRow("16 digits") << "1234567890123456" << false;
    QTest::newRow("15 digits and decimals") << "1234567890123.456" << false;
    QTest::newRow("15 digits") << "123456789012345" << true;
    QTest::newRow("13 digits and 2 decimals") << "1234567890123.45" << true;
}

void TestInputFields::longNumberRefusedInField()
{
    QFETCH(QString, typed);
    QFETCH(bool, kept);
    Messages::Recorder rec;
    TfrmInputProbe s;
    QVERIFY(showActive(&s));
    // Starting from 12.5 lets a refusal be seen restoring both the row value and the text "12.5".
    s.rs->setFieldValue(QStringLiteral("LAge"), 12.5);
    s.age->setFocus(Qt::TabFocusReason);
    s.age->selectAll();
    typeText(s.age, typed);
    QTest::keyClick(s.age, Qt::Key_Tab);
    // Lets queued handling of the focus change finish before anything is checked.
    QCoreApplication::processEvents();
    if (kept) {
        QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
        QCOMPARE(s.rs->fieldValue(QStringLiteral("LAge")).toDouble(), typed.toDouble());
        QCOMPARE(s.age->text(), typed);
    } else {
        QCOMPARE(rec.records.size(), 1);
        QVERIFY2(rec.last().contains(QStringLiteral("年龄")), qPrintable(rec.last()));
        QCOMPARE(s.rs->fieldValue(QStringLiteral("LAge")).toDouble(), 12.5);
        QCOMPARE(s.age->text(), QStringLiteral("12.5"));
    }
}

void TestInputFields::longNumberRefusedInCell()
{
    Messages::Recorder rec;
    TfrmInputProbe s;
    QVERIFY(showActive(&s));
    s.rs->setFieldValue(QStringLiteral("LAge"), 7.0);
    QWidget *editor = openCellEditor(s.grid, 1);
    auto *e = qobject_cast<QLineEdit *>(editor);
    QVERIFY(e);
    e->selectAll();
    // The cell editor applies the same limit as the field: one message naming 年龄, and the row
    // keeps 7.0.
    typeText(e, QStringLiteral("123456789012345678901234567890"));
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(rec.records.size(), 1);
    QVERIFY2(rec.last().contains(QStringLiteral("年龄")), qPrintable(rec.last()));
    QCOMPARE(s.rs->fieldValue(QStringLiteral("LAge")).toDouble(), 7.0);
    // Within what the column keeps, the number lands as typed.
    rec.clear();
    editor = openCellEditor(s.grid, 1);
    e = qobject_cast<QLineEdit *>(editor);
    QVERIFY(e);
    e->selectAll();
    // 11 + 4 = 15 significant digits, which is within the limit, so the value lands unchanged.
    typeText(e, QStringLiteral("12345678901.2345"));
    QTest::keyClick(e, Qt::Key_Return);
    QTRY_COMPARE(s.rs->fieldValue(QStringLiteral("LAge")).toDouble(), 12345678901.2345);
    QVERIFY(rec.records.isEmpty());
}

// The number cell editor was the generic spin box: arrows stepping a price by
// one and rounding it to its own two decimals.
void TestInputFields::numberCellEditorIsTyped()
{
    TfrmInputProbe s;
    QVERIFY(showActive(&s));
    // Five decimals; the editor must show all of them and Return must store them unrounded.
    s.rs->setFieldValue(QStringLiteral("LAge"), 1.23456);
    QWidget *editor = openCellEditor(s.grid, 1);
    QVERIFY(editor);
    QVERIFY(!qobject_cast<QAbstractSpinBox *>(editor));
    auto *e = qobject_cast<QLineEdit *>(editor);
    QVERIFY(e);
    QCOMPARE(e->text(), QStringLiteral("1.23456"));
    QTest::keyClick(e, Qt::Key_Return);
    QTRY_COMPARE(s.rs->fieldValue(QStringLiteral("LAge")).toDouble(), 1.23456);
}

void TestInputFields::cellEditsCommitToTheirOwnView()
{
    // The handler is installed before the screen is built and removed after its block ends, so
    // warnings raised while the screen is destroyed are collected too.
    QList<QString> warnings;
    g_warnings = &warnings;
    g_previous = qInstallMessageHandler(recordWarnings);
    {
        TfrmInputProbe s;
        QVERIFY(showActive(&s));
        QWidget *editor = openCellEditor(s.grid, 0);
        QVERIFY(editor);
        typeText(editor, QStringLiteral("张三"));
        QTest::keyClick(editor, Qt::Key_Tab);
        // Tab moved editing to the next cell, LAge; the focused widget is now that cell's editor.
        editor = QApplication::focusWidget();
        typeText(editor, QStringLiteral("3"));
        // Clicking a field outside the grid ends the edit, and both cell values must be committed.
        QTest::mouseClick(s.last, Qt::LeftButton);
        QCOMPARE(s.rs->fieldValue(QStringLiteral("LName")).toString(), QStringLiteral("张三"));
        QCOMPARE(s.rs->fieldValue(QStringLiteral("LAge")).toDouble(), 3.0);
        // With one frozen column, editing column 2 must still commit through its own view, which
        // the scan of warnings below checks.
        s.grid->setFrozenColumns(1);
        editor = openCellEditor(s.grid, 2);
        QVERIFY(editor);
        typeText(editor, QStringLiteral("x"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(s.rs->fieldValue(QStringLiteral("LType")).toString(), QStringLiteral("x"));
    }
    qInstallMessageHandler(g_previous);
    g_warnings = nullptr;
    // The warnings are checked only after the previous handler is restored, so a failure here
    // reports through the normal handler.
    for (const QString &w : std::as_const(warnings))
        QVERIFY2(!w.contains(QLatin1String("does not belong to this view")), qPrintable(w));
}

void TestInputFields::newRowTakesFocus()
{
    TfrmInputProbe s;
    QVERIFY(showActive(&s));
    // The first row is posted before a second row is inserted; enterCurrentRow must then put focus
    // on the view at the new last row, column 0.
    s.rs->post();
    s.last->setFocus();
    s.rs->insert();
    s.grid->enterCurrentRow();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.grid->view()));
    QCOMPARE(s.grid->view()->currentIndex().row(), s.grid->rowCount() - 1);
    QCOMPARE(s.grid->view()->currentIndex().column(), 0);
    // Typing on the view starts editing the current cell, and Return goes to whichever widget then
    // has focus, which is the editor.
    typeText(s.grid->view(), QStringLiteral("李四"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(s.rs->fieldValue(QStringLiteral("LName")).toString(), QStringLiteral("李四"));
}

// Tab walking the main window never reaches the business date; a click does.
void TestInputFields::businessDateOutOfTabChain()
{
    TfrmMain main;
    QVERIFY(showActive(&main));
    auto *date = main.findChild<QDateEdit *>(QStringLiteral("dtpBusinessDate"));
    QVERIFY(date);
    const QDate was = date->date();
    // The start is the first visible, enabled widget that takes tab focus and is not the date or a
    // widget inside it.
    for (QWidget *w : main.findChildren<QWidget *>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && w != date && !date->isAncestorOf(w)) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    QWidget *first = QApplication::focusWidget();
    QVERIFY(first);
    // Round the whole chain once.
    for (int i = 0; i < 1000; ++i) {
        QWidget *at = QApplication::focusWidget();
        QVERIFY(at);
        QVERIFY2(at != date && !date->isAncestorOf(at), "Tab reached the business date");
        QTest::keyClick(at, Qt::Key_Tab);
        if (QApplication::focusWidget() == first)
            break;
    }
    // Typing where the walk ended must not change the date; only the click below gives the date
    // focus, and its value stays as it was.
    typeText(QApplication::focusWidget(), QStringLiteral("1999"));
    auto *text = date->findChild<QLineEdit *>();
    QVERIFY(text);
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, text->height() / 2));
    QTRY_VERIFY(date->hasFocus());
    QCOMPARE(date->date(), was);
}

QTEST_MAIN(TestInputFields)
#include "tst_inputfields.moc"
