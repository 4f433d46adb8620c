// The small dictionaries driven through their grids, fields and commands:
// a choice list (TfrmOther) from empty to several rows and back, the rights
// each command of the postal areas and bank accounts asks, the bank kind
// drop-down and its list, and the search over the grid.

#include "support/TestDb.h"
#include "core/RecordSet.h"
#include "masterdata/BankAccountFrm.h"
#include "masterdata/MasterDataScreens.h"
#include "masterdata/OtherFrm.h"
#include "masterdata/PostalAreaFrm.h"
#include "ui/ConfiguredGrid.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"
#include "ui/WidgetFills.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

namespace {
// Test user whose rights are granted and revoked; it is the UserCode in DicAuthoritys and the
// LogOCode counted in SysLog.
const QString kUser = QStringLiteral("T11");
// Exact text the recorder must capture, as its only message, when a command runs without its
// right.
const QString kRefused = QStringLiteral("您没有该操作权限，请联系管理员！");
// The four right codes: 01 new, 02 edit, 03 delete, 04 the bank kinds list. init grants all of
// them before every test, and rightsOfEachCommand revokes one at a time.
const QStringList kRights{QStringLiteral("S02M04B01"), QStringLiteral("S02M04B02"), QStringLiteral("S02M04B03"), QStringLiteral("S02M04B04")};

// Deletes any existing row first, so repeated grants never pile up duplicate rows; with on false
// the user simply has no row for that right.
void grant(const QString &code, bool on)
{
    Db::exec(QStringLiteral("delete from DicAuthoritys where UserCode = ? and AuthorityCode = ?"), {kUser, code});
    if (on)
        Db::exec(QStringLiteral("insert into DicAuthoritys (UserCode, AuthorityCode, Authoritied) values (?, ?, 2)"), {kUser, code});
}

// Counts log entries for one right and the test user; tests read it before and after a command to
// check that exactly one entry is added per granted command.
int logRows(const QString &code)
{
    return Db::scalar(QStringLiteral("select count(*) from SysLog where LogACode = ? and LogOCode = ?"), {code, kUser}).toInt();
}

// Names of one type in OtherID order, which is insertion order, so tests can check which row an
// edit or delete touched; a missing name comes back as an empty string.
QStringList names(const QString &type)
{
    QStringList out;
    for (const QVariantMap &r : Db::rows(QStringLiteral("select OtherName from DicOther where OtherType = ? order by OtherID"), {type}))
        out << Db::value(r, QStringLiteral("OtherName")).toString();
    return out;
}

// Looks a command up by object name; a missing name stops a debug build with the name in the
// assertion.
QAction *action(QWidget &w, const QString &name)
{
    auto *a = w.findChild<QAction *>(name);
    Q_ASSERT_X(a, "action", qPrintable(name));
    return a;
}

// Defaults to QLineEdit; bankKindOfferedFromItsList passes QComboBox to fetch the kind drop-down.
template <class W = QLineEdit>
W *field(QWidget &w, const char *name)
{
    auto *f = w.findChild<W *>(QLatin1String(name));
    Q_ASSERT_X(f, "field", name);
    return f;
}

// The user entering a drop-down (its text field gets the focus).
void enter(QComboBox *combo)
{
    // Sent to the combo's own line edit, which only an editable combo has; lineEdit() would be
    // null otherwise.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(combo->lineEdit(), &in);
}

QString countText(QWidget &w)
{
    // Reads the total-rows label; the tests compare its full text, for example 记录总数：3 条 after
    // three saves.
    return w.findChild<QLabel *>(QStringLiteral("lblCount"))->text();
}

// The modal window the next runDialog shows: its title, then closed.
QString titleOfNextModal(const std::function<void()> &open)
{
    // Stays empty when no modal window appears; otherwise it holds "title|objectName", and callers
    // take section 1 when only the object name matters.
    QString title;
    // Owned here, so it never fires after a command that opened nothing.
    // Polls, since building the window may already run pending events.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // Only fires usefully while open() is blocked inside the modal's own event loop; before
        // that there is no active modal widget, so the timer keeps polling.
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            title = d->windowTitle() + QLatin1Char('|') + d->objectName();
            closer.stop();
            // Rejecting ends the modal loop, so open() returns and the title can be handed back.
            d->reject();
        }
    });
    closer.start(20);
    open();
    return title;
}
} // namespace

// Each test builds its own window on the shared test database and reads results back through Db
// queries and the message recorder.
class TestSmallDictionaries : public QObject {
    Q_OBJECT
private slots:
    // Order matters: the database and login come first, the message hook lets Messages::Recorder
    // capture boxes, and registering the screens lets runDialog find them by name.
    void initTestCase()
    {
        VANTOR_DB_INIT();
        TestDb::loginAs(kUser, QStringLiteral("测试员"));
        Messages::installCoreHook();
        RegisterMasterDataScreens();
    }
    void cleanupTestCase() { TestDb::tearDown(); }
    // Runs before every test function and every data row, restoring any right a previous
    // rightsOfEachCommand pass revoked.
    void init()
    {
        for (const QString &r : kRights)
            grant(r, true);
    }

    void otherListFromEmptyToRowsAndBack()
    {
        const QString type = QStringLiteral("测试类别");
        // The row of another type is only there to prove that this window never shows or deletes
        // it; the last check confirms it is untouched.
        Db::exec(QStringLiteral("delete from DicOther where OtherType = ?"), {type});
        Db::exec(QStringLiteral("insert into DicOther (OtherType, OtherName) values ('别的类别', '不相干')"));
        TfrmOther w(type, QStringLiteral("商品资料管理 - [测试类别]"));
        QCOMPARE(w.objectName(), QStringLiteral("TfrmOther"));
        QCOMPARE(w.windowTitle(), QStringLiteral("商品资料管理 - [测试类别]"));
        // Empty list: zero count, name field read-only, delete disabled in browse state.
        QCOMPARE(countText(w), QStringLiteral("记录总数：0 条"));
        QVERIFY(field(w, "edtOtherName")->isReadOnly());
        QVERIFY(!action(w, "btnDelete")->isEnabled());
        // Every message shown from here on is captured; the two isEmpty checks prove no save or
        // delete raised one.
        Messages::Recorder rec;

        // The first row gets the window's type; an empty name is accepted, and so is a repeated one.
        for (const QString &name : {QStringLiteral("件"), QString(), QStringLiteral("件")}) {
            action(w, "btnNew")->trigger();
            QVERIFY(!field(w, "edtOtherName")->isReadOnly());
            QVERIFY(action(w, "btnSave")->isEnabled());
            field(w, "edtOtherName")->setText(name);
            field(w, "edtOtherMemo")->setText(QStringLiteral("备注") + name);
            action(w, "btnSave")->trigger();
            QVERIFY(field(w, "edtOtherName")->isReadOnly());
        }
        QVERIFY(rec.records.isEmpty());
        QCOMPARE(names(type), (QStringList{QStringLiteral("件"), QString(), QStringLiteral("件")}));
        QCOMPARE(countText(w), QStringLiteral("记录总数：3 条"));
        // scalar takes the first row in OtherID order, so this is the memo of the first 件.
        QCOMPARE(Db::scalar(QStringLiteral("select OtherMemo from DicOther where OtherType = ? order by OtherID"), {type}).toString(),
                 QStringLiteral("备注件"));
        // Both equal names are offered by the program's drop-downs.
        QComboBox combo;
        // Four items for three names: index 0 is an extra entry, and the names follow in order, so
        // index 2 holds the empty name.
        FillOtherCombo(type, false, &combo);
        QCOMPARE(combo.count(), 4);
        QCOMPARE(combo.itemText(1), QStringLiteral("件"));
        QCOMPARE(combo.itemText(3), QStringLiteral("件"));

        // Edit the second row.
        w.rows()->setCurrentRow(1);
        action(w, "btnEdit")->trigger();
        field(w, "edtOtherName")->setText(QStringLiteral("套"));
        action(w, "btnSave")->trigger();
        QCOMPARE(names(type), (QStringList{QStringLiteral("件"), QStringLiteral("套"), QStringLiteral("件")}));

        // Delete one row after another: the window stays in edit state.
        action(w, "btnEdit")->trigger();
        // Row 0 is the first 件; after it goes, delete stays enabled for the next one.
        w.rows()->setCurrentRow(0);
        action(w, "btnDelete")->trigger();
        QCOMPARE(names(type), (QStringList{QStringLiteral("套"), QStringLiteral("件")}));
        QCOMPARE(countText(w), QStringLiteral("记录总数：2 条"));
        QVERIFY(action(w, "btnDelete")->isEnabled());
        action(w, "btnDelete")->trigger();
        // Which row is current after a delete is not pinned down here, so only the remaining size
        // is checked.
        QCOMPARE(names(type).size(), 1);
        QCOMPARE(countText(w), QStringLiteral("记录总数：1 条"));
        QVERIFY(rec.records.isEmpty());
        QCOMPARE(names(QStringLiteral("别的类别")), QStringList{QStringLiteral("不相干")});
    }

    void otherListOpenedByKind()
    {
        QVERIFY(ScreenRegistry::hasDialog(QStringLiteral("ShowOtherForm")));
        // The dialog key is pipe-separated: the screen name, the OtherType to list, then the
        // window title.
        const QString got = titleOfNextModal(
            [] { ScreenRegistry::runDialog(QStringLiteral("ShowOtherForm|部门资料|企业资料管理 - [部门资料]"), nullptr); });
        QCOMPARE(got, QStringLiteral("企业资料管理 - [部门资料]|TfrmOther"));
        // Relies on the test database already holding 部门资料 rows, as the next check requires.
        TfrmOther w(QStringLiteral("部门资料"), QString());
        QCOMPARE(w.rows()->rowCount(), names(QStringLiteral("部门资料")).size());
        QVERIFY(w.rows()->rowCount() > 0);
        // The tips label shows the first Other tip by TipsID.
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lblTips"))->text(),
                 Db::scalar(QStringLiteral("select TipsMsg from DicTips where TipsType = 'Other' order by TipsID")).toString());
    }

    // Seven rows: new, edit and delete for each of the two windows, plus the kinds list, which
    // only the bank account window has.
    void rightsOfEachCommand_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("right");
        for (const char *w : {"TfrmPostalArea", "TfrmBankAccount"}) {
            QTest::addRow("%s new", w) << QString::fromLatin1(w) << QStringLiteral("btnNew") << QStringLiteral("S02M04B01");
            QTest::addRow("%s edit", w) << QString::fromLatin1(w) << QStringLiteral("btnEdit") << QStringLiteral("S02M04B02");
            QTest::addRow("%s delete", w) << QString::fromLatin1(w) << QStringLiteral("btnDelete") << QStringLiteral("S02M04B03");
        }
        QTest::addRow("TfrmBankAccount kinds") << QStringLiteral("TfrmBankAccount") << QStringLiteral("btnType") << QStringLiteral("S02M04B04");
    }
    void rightsOfEachCommand()
    {
        QFETCH(QString, window);
        QFETCH(QString, command);
        QFETCH(QString, right);
        // Both tables start every row with exactly one record, so a delete has something to remove
        // and a refused command can be checked against a count of 1.
        Db::exec(QStringLiteral("delete from TPostalArea"));
        Db::exec(QStringLiteral("delete from TBankAccount"));
        Db::exec(QStringLiteral("insert into TPostalArea (PaProvince, PaCity) values ('江苏', '苏州')"));
        Db::exec(QStringLiteral("insert into TBankAccount (BaType, BaBankAccount) values ('基本户', '万拓电气')"));
        const bool postal = window == QLatin1String("TfrmPostalArea");
        const QString table = postal ? QStringLiteral("TPostalArea") : QStringLiteral("TBankAccount");
        // The table name comes from one of two literals chosen above, never from outside input.
        auto rowsInTable = [&] { return Db::scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt(); };

        // Each row runs twice with a fresh window: first without the right, expecting refusal,
        // then with it.
        for (bool held : {false, true}) {
            grant(right, held);
            std::unique_ptr<DictionaryWindow> w(postal ? static_cast<DictionaryWindow *>(new TfrmPostalArea)
                                                       : static_cast<DictionaryWindow *>(new TfrmBankAccount));
            QCOMPARE(w->objectName(), window);
            // Delete only works in edit state, so the edit right is granted and edit entered
            // first; that edit is logged under its own right, not the one counted below.
            if (command == QLatin1String("btnDelete")) {
                grant(QStringLiteral("S02M04B02"), true);
                action(*w, QStringLiteral("btnEdit"))->trigger();
            }
            const int logged = logRows(right);
            Messages::Recorder rec;
            QString opened;
            // The kinds command opens a modal window, so it is triggered through titleOfNextModal
            // to be closed again; the other commands return at once.
            if (command == QLatin1String("btnType"))
                opened = titleOfNextModal([&] { action(*w, command)->trigger(); });
            else
                action(*w, command)->trigger();
            if (!held) {
                // Refused: one message, no log entry, no window opened, and the table still holds
                // its single row.
                QCOMPARE(rec.texts(), QStringList{kRefused});
                QCOMPARE(logRows(right), logged);
                QVERIFY(opened.isEmpty());
                QCOMPARE(rowsInTable(), 1);
                // Refused new or edit leaves the window browsing.
                if (command != QLatin1String("btnDelete"))
                    QVERIFY(!w->editing());
                continue;
            }
            QVERIFY(rec.records.isEmpty());
            // A granted command writes one log entry under its right code.
            QCOMPARE(logRows(right), logged + 1);
            if (command == QLatin1String("btnNew") || command == QLatin1String("btnEdit")) {
                QVERIFY(w->editing());
            } else if (command == QLatin1String("btnDelete")) {
                // Written at once, and back to browsing.
                QCOMPARE(rowsInTable(), 0);
                QVERIFY(!w->editing());
                QCOMPARE(countText(*w), QStringLiteral("记录总数：0 条"));
            } else {
                // The kinds command opens the generic choice list for the bank kinds, titled for
                // it.
                QCOMPARE(opened, QStringLiteral("银行账户管理 - [账户类别]|TfrmOther"));
            }
        }
    }

    void postalAreaNewSaved()
    {
        Db::exec(QStringLiteral("delete from TPostalArea"));
        TfrmPostalArea w;
        QCOMPARE(w.windowTitle(), QStringLiteral("邮件区域管理"));
        Messages::Recorder rec;
        action(w, QStringLiteral("btnNew"))->trigger();
        QVERIFY(action(w, QStringLiteral("btnSave"))->isEnabled());
        field(w, "edtPaProvince")->setText(QStringLiteral("江苏"));
        field(w, "edtPaCity")->setText(QStringLiteral("苏州"));
        field(w, "edtPaTown")->setText(QStringLiteral("高新区"));
        field(w, "edtPaAreaCode")->setText(QStringLiteral("215163"));
        field(w, "edtPaZip")->setText(QStringLiteral("0512"));
        action(w, QStringLiteral("btnSave"))->trigger();
        QVERIFY(rec.records.isEmpty());
        QVERIFY(!w.editing());
        // The table was emptied first, so the first row is the one just saved.
        const QVariantMap row = Db::firstRow(QStringLiteral("select * from TPostalArea"));
        // PaAreaCode holds the postal code, PaZip the telephone area code.
        QCOMPARE(Db::value(row, QStringLiteral("PaAreaCode")).toString(), QStringLiteral("215163"));
        QCOMPARE(Db::value(row, QStringLiteral("PaZip")).toString(), QStringLiteral("0512"));
        QCOMPARE(Db::value(row, QStringLiteral("PaTown")).toString(), QStringLiteral("高新区"));
        QCOMPARE(countText(w), QStringLiteral("记录总数：1 条"));
    }

    void searchOverTheGrid()
    {
        Db::exec(QStringLiteral("delete from TPostalArea"));
        // Two rows share a city, so a search for it must find exactly two.
        for (const char *city : {"苏州", "无锡", "常州", "苏州"})
            Db::exec(QStringLiteral("insert into TPostalArea (PaProvince, PaCity) values ('江苏', ?)"), {QString::fromUtf8(city)});
        TfrmPostalArea w;
        QLineEdit *search = w.findChild<QLineEdit *>(QStringLiteral("edtGridSearch"));
        QVERIFY(search);
        QCOMPARE(w.grid()->rowCount(), 4);
        search->setText(QStringLiteral("苏州"));
        QCOMPARE(w.grid()->rowCount(), 2);
        // Every row would match a LIKE '%', so zero rows shows the search does not take % as a
        // wildcard.
        search->setText(QStringLiteral("%"));
        QCOMPARE(w.grid()->rowCount(), 0);
        search->clear();
        QCOMPARE(w.grid()->rowCount(), 4);
        // The count line counts the rows of the table, not those found.
        QCOMPARE(countText(w), QStringLiteral("记录总数：4 条"));
    }

    void bankKindOfferedFromItsList()
    {
        Db::exec(QStringLiteral("delete from TBankAccount"));
        // Exactly two kinds are stored, in insertion order, so the drop-down contents are known.
        Db::exec(QStringLiteral("delete from DicOther where OtherType = '账户类别'"));
        Db::exec(QStringLiteral("insert into DicOther (OtherType, OtherName) values ('账户类别', '基本户')"));
        Db::exec(QStringLiteral("insert into DicOther (OtherType, OtherName) values ('账户类别', '一般户')"));
        TfrmBankAccount w;
        QCOMPARE(w.windowTitle(), QStringLiteral("银行账号管理"));
        Messages::Recorder rec;
        action(w, QStringLiteral("btnNew"))->trigger();
        // New focuses the holder field; entering the kind lists the stored kinds.
        QCOMPARE(w.focusWidget(), field(w, "edtBaBankAccount"));
        auto *kind = field<QComboBox>(w, "cbbBaType");
        enter(kind);
        // Three items: the extra entry at index 0, then the two stored kinds, so index 2 is 一般户.
        QCOMPARE(kind->count(), 3);
        QCOMPARE(kind->itemText(1), QStringLiteral("基本户"));
        QCOMPARE(kind->itemText(2), QStringLiteral("一般户"));
        kind->setCurrentIndex(2);
        field(w, "edtBaBankAccount")->setText(QStringLiteral("苏州万拓电气"));
        field(w, "edtBaBankName")->setText(QStringLiteral("中国银行"));
        field(w, "edtBaBankNo")->setText(QStringLiteral("4627 5812 0945"));
        action(w, QStringLiteral("btnSave"))->trigger();
        QVERIFY(rec.records.isEmpty());
        const QVariantMap row = Db::firstRow(QStringLiteral("select * from TBankAccount"));
        QCOMPARE(Db::value(row, QStringLiteral("BaType")).toString(), QStringLiteral("一般户"));
        QCOMPARE(Db::value(row, QStringLiteral("BaBankNo")).toString(), QStringLiteral("4627 5812 0945"));
        // A kind no longer in the list stays as stored when the row is edited.
        Db::exec(QStringLiteral("delete from DicOther where OtherType = '账户类别'"));
        action(w, QStringLiteral("btnEdit"))->trigger();
        enter(kind);
        QCOMPARE(kind->currentText(), QStringLiteral("一般户"));
        action(w, QStringLiteral("btnSave"))->trigger();
        QCOMPARE(Db::scalar(QStringLiteral("select BaType from TBankAccount")).toString(), QStringLiteral("一般户"));
    }

    void registeredForTheMainMenu()
    {
        for (const char *kind : {"TfrmPostalArea", "TfrmBankAccount"})
            QCOMPARE(titleOfNextModal([&] { ScreenRegistry::runDialog(QLatin1String(kind), nullptr); }).section(QLatin1Char('|'), 1),
                     QLatin1String(kind));
    }
};

// Creates the application and runs every private slot of the test object.
QTEST_MAIN(TestSmallDictionaries)
#include "tst_smalldictionaries.moc"
