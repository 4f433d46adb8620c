// The screen frame every screen stands on: guarded commands (logged, checked
// once to enable, preconditions before the right), the state table declared
// as data, a database error inside a command becoming a message, keys acting
// as commands, grids and field binding, and opening screens through the
// registry (tabs by kind, dialogs with arguments).
#include "support/TestDb.h"
#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FieldBinder.h"
#include "ui/Messages.h"
#include "ui/ModuleScreen.h"
#include "ui/RecordWindow.h"
#include "ui/ScreenRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace {
// Removes any existing right row for user T07 and this code before inserting a new one, so
// repeated grants never leave two rows, and calling with on false leaves the code ungranted.
void grant(const QString &code, bool on)
{
    Db::exec(QStringLiteral("delete from DicAuthoritys where UserCode = ? and AuthorityCode = ?"), {QStringLiteral("T07"), code});
    if (on)
        Db::exec(QStringLiteral("insert into DicAuthoritys (UserCode, AuthorityCode, Authoritied) values (?, ?, 2)"), {QStringLiteral("T07"), code});
}

// Tests compare this count before and after a command rather than against a fixed number, because
// rows written by earlier tests stay in SysLog.
int logRows(const QString &code)
{
    return Db::scalar(QStringLiteral("select count(*) from SysLog where LogACode = ? and LogOCode = ?"), {code, QStringLiteral("T07")}).toInt();
}

// A small screen of the kind the program is made of: a list of one DicOther
// type with its commands and fields.
class TfrmProbe : public ModuleScreen {
public:
    // The constructor declares commands, the record set, the grid and fields, and the state table
    // first. It then opens the query and calls SetDefault last, so the default state is applied to
    // every widget already declared.
    explicit TfrmProbe(QWidget *parent = nullptr) : ModuleScreen("TfrmProbe", QStringLiteral("探针"), parent)
    {
        ScreenFrame *f = frame();
        using G = ScreenFrame::Guard;
        // The first field is the command's name, the third is the right code, and the Guard says
        // how the right is used. The row is tagged with OtherType 探针 so it matches the filter the
        // screen's query uses.
        f->addCommand({"btnNew", QStringLiteral("新建 &N"), QStringLiteral("Z01A"), G::Logged, "document-new"}, [this] {
            ++news;
            rs->insert();
            rs->setFieldValue(QStringLiteral("OtherType"), QStringLiteral("探针"));
            SetEdit();
        });
        // No right code, so only the logging guard applies. store copies the bound widgets into
        // the current row before post writes it; reversing them would post the old values.
        f->addCommand({"btnSave", QStringLiteral("保存 &S"), QString(), G::Logged, "document-save"}, [this] {
            frame()->binder(rs)->store();
            rs->post();
            SetDefault();
        });
        // The fifth element is a precondition: an open record set with at least one row.
        // preconditionComesBeforeTheRight expects it to stop the command before any right check,
        // log row or message.
        f->addCommand({"btnDelete", QStringLiteral("删除 &D"), QStringLiteral("Z01B"), G::Logged, "edit-delete",
                       [this] { return rs->isOpen() && rs->rowCount() > 0; }},
                      [this] { ++deletes; });
        // Under the Enable guard the right is checked when the screen is built, not when it is
        // triggered. If it is refused, the action stays disabled whatever the state table later
        // says, and no log row is written.
        f->addCommand({"btnPrint", QStringLiteral("打印 &P"), QStringLiteral("Z01C"), G::Enable, "document-print"}, [this] { ++prints; });
        // Db::exec throws on the missing table, so control leaves the lambda after the first
        // increment. The frame catches the error and turns it into a single error message.
        f->addCommand({"btnFail", QStringLiteral("失败 &F"), QString(), G::Logged, ""}, [this] {
            ++fails;
            Db::exec(QStringLiteral("select * from NoSuchTable"));
            ++fails;   // never reached
        });
        // The key is routed through the btnNew action, so it obeys the same state and guards:
        // while btnNew is disabled in edit state, F7 does nothing.
        f->bindKey(Qt::Key_F7, QStringLiteral("btnNew"));
        rs = f->addRecordSet("cdsOther");
        grid = f->addGrid("dbgrdhOther", -1, rs);
        name = f->make<QLineEdit>("edtOtherName");
        kind = f->make<QComboBox>("cbbOtherType");
        f->content()->addWidget(grid);
        f->content()->addWidget(name);
        f->content()->addWidget(kind);
        f->bind(name, rs, QStringLiteral("OtherName"));
        // Each entry is a command or widget, whether it is enabled in the default state, and
        // whether it is enabled in the edit state; the grid is usable only while not editing.
        f->declareStates({{"btnNew", true, false}, {"btnSave", false, true}, {"btnDelete", false, true}, {"btnPrint", true, true}, {grid, true, false}});
        // Declared inputs follow the state: the test expects the line edit to be read-only and the
        // combo disabled outside edit state.
        f->declareInputs({name, kind});
        rs->setQuery(QStringLiteral("select * from DicOther where OtherType = ? order by OtherID"), {QStringLiteral("探针")});
        rs->open();
        SetDefault();
    }
    // Gives the tests access to the screen's frame.
    ScreenFrame *f() const { return frame(); }
    RecordSet *rs = nullptr;
    ConfiguredGrid *grid = nullptr;
    QLineEdit *name = nullptr;
    QComboBox *kind = nullptr;
    // Command bodies bump these counters, so a test can tell whether a body actually ran or was
    // stopped by a guard.
    int news = 0, deletes = 0, prints = 0, fails = 0;
};
} // namespace

class TestScreenFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        Messages::installCoreHook();
        TestDb::loginAs(QStringLiteral("T07"), QStringLiteral("测试员"));
    }
    void cleanupTestCase() { TestDb::tearDown(); }
    // Runs before every test and restores the three rights, because some tests revoke them.
    void init()
    {
        for (const char *c : {"Z01A", "Z01B", "Z01C"})
            grant(QLatin1String(c), true);
    }

    void loggedCommandAsksRightAndLogs()
    {
        TfrmProbe s;
        Messages::Recorder msgs;
        const int before = logRows(QStringLiteral("Z01A"));
        s.findChild<QToolButton *>(QStringLiteral("btnNew"))->click();
        QCOMPARE(s.news, 1);
        QCOMPARE(logRows(QStringLiteral("Z01A")), before + 1);
        QVERIFY(msgs.records.isEmpty());

        // Saving first returns to the default state, where btnNew is enabled again; otherwise the
        // second trigger would be blocked by the state table rather than by the revoked right.
        s.f()->command(QStringLiteral("btnSave"))->trigger();
        grant(QStringLiteral("Z01A"), false);
        s.f()->command(QStringLiteral("btnNew"))->trigger();
        QCOMPARE(s.news, 1);
        QCOMPARE(msgs.last(), QStringLiteral("您没有该操作权限，请联系管理员！"));
    }

    void enableRightIsAskedOnceAndOutlivesStates()
    {
        // The right is revoked before the screen is built because the Enable right is checked only
        // once, at construction; screen t is built after the grant to see the other outcome.
        grant(QStringLiteral("Z01C"), false);
        TfrmProbe s;
        QAction *print = s.f()->command(QStringLiteral("btnPrint"));
        QVERIFY(!print->isEnabled());
        s.SetEdit();
        QVERIFY(!print->isEnabled());   // the state table says on, the right says no
        s.SetDefault();
        QVERIFY(!print->isEnabled());
        QCOMPARE(logRows(QStringLiteral("Z01C")), 0);   // asked silently

        grant(QStringLiteral("Z01C"), true);
        TfrmProbe t;
        QVERIFY(t.f()->command(QStringLiteral("btnPrint"))->isEnabled());
        t.f()->command(QStringLiteral("btnPrint"))->trigger();
        QCOMPARE(t.prints, 1);
    }

    void preconditionComesBeforeTheRight()
    {
        TfrmProbe s;
        Messages::Recorder msgs;
        // SetEdit enables btnDelete in the state table, so anything that stops the body here comes
        // from the precondition.
        s.SetEdit();
        const int before = logRows(QStringLiteral("Z01B"));
        s.f()->command(QStringLiteral("btnDelete"))->trigger();   // no rows: nothing at all
        QCOMPARE(s.deletes, 0);
        QCOMPARE(logRows(QStringLiteral("Z01B")), before);
        QVERIFY(msgs.records.isEmpty());
    }

    void stateTableAndInputs()
    {
        TfrmProbe s;
        auto on = [&](const char *n) { return s.f()->command(QLatin1String(n))->isEnabled(); };
        QVERIFY(on("btnNew") && !on("btnSave") && !on("btnDelete"));
        QVERIFY(s.name->isReadOnly());
        QVERIFY(!s.kind->isEnabled());
        QVERIFY(s.grid->isEnabled());
        QVERIFY(!s.editing());
        s.SetEdit();
        QVERIFY(!on("btnNew") && on("btnSave") && on("btnDelete"));
        QVERIFY(!s.name->isReadOnly());
        QVERIFY(s.kind->isEnabled());
        QVERIFY(!s.grid->isEnabled());
        QVERIFY(s.editing());
        // Editing without changes: nothing to ask before closing.
        QVERIFY(!s.f()->hasChanges());
        // confirmClose is expected to return true without asking, because hasChanges is false.
        QVERIFY(s.f()->confirmClose());
    }

    void bindingWritesTheCurrentRow()
    {
        TfrmProbe s;
        s.f()->trigger(QStringLiteral("btnNew"));
        s.name->setText(QStringLiteral("探针一"));
        // Save stores the typed text through the binder before posting, so the field holds it
        // afterwards.
        s.f()->trigger(QStringLiteral("btnSave"));
        QCOMPARE(s.rs->fieldValue(QStringLiteral("OtherName")).toString(), QStringLiteral("探针一"));
        QCOMPARE(s.grid->rowCount(), 1);
        // The binder shows whatever row becomes current.
        s.rs->setFieldValue(QStringLiteral("OtherName"), QStringLiteral("改名"));
        s.f()->binder(s.rs)->refresh();
        QCOMPARE(s.name->text(), QStringLiteral("改名"));
    }

    void databaseErrorBecomesMessage()
    {
        TfrmProbe s;
        Messages::Recorder msgs;
        s.f()->trigger(QStringLiteral("btnFail"));
        QCOMPARE(s.fails, 1);
        QCOMPARE(msgs.records.size(), 1);
        QCOMPARE(msgs.records.first().kind, Messages::Kind::Error);
        QVERIFY2(msgs.last().contains(QStringLiteral("nosuchtable"), Qt::CaseInsensitive), qPrintable(msgs.last()));
        // The failure leaves the screen in its default state instead of switching to edit.
        QVERIFY(!s.editing());
    }

    void keysActAsCommands()
    {
        TfrmProbe s;
        // The screen is shown because Qt delivers window shortcuts only to visible windows.
        s.show();
        QTest::keyClick(s.name, Qt::Key_F7);
        QCOMPARE(s.news, 1);
        QVERIFY(s.editing());
        QTest::keyClick(s.name, Qt::Key_F7);   // 新建 is off in edit state
        QCOMPARE(s.news, 1);
    }

    void registryOpensTabsAndDialogsWithArguments()
    {
        ScreenRegistry::registerTabScreen<TfrmProbe>(QStringLiteral("TfrmProbe"), QStringLiteral("探针"), QStringLiteral("TsProbe"));
        QVERIFY(ScreenRegistry::hasTab(QStringLiteral("TfrmProbe")));
        QCOMPARE(ScreenRegistry::tabInfo(QStringLiteral("TfrmProbe")).tabName, QStringLiteral("TsProbe"));
        // Without a tab opener, openTab returns false even for a registered kind.
        QVERIFY(!ScreenRegistry::openTab(QStringLiteral("TfrmProbe")));   // no main window yet
        QStringList opened;
        ScreenRegistry::setTabOpener([&](const ScreenRegistry::TabInfo &info) -> QWidget * {
            opened << info.kind + QLatin1Char('/') + info.caption + QLatin1Char('/') + info.tabName;
            return nullptr;
        });
        ScreenRegistry::openTab(QStringLiteral("TfrmProbe"));
        // An unregistered kind never reaches the opener, so only one entry is recorded.
        ScreenRegistry::openTab(QStringLiteral("TfrmNothing"));
        QCOMPARE(opened, QStringList{QStringLiteral("TfrmProbe/探针/TsProbe")});
        // The opener is cleared so that later tab opens do not call a lambda holding a reference
        // to this test's local list.
        ScreenRegistry::setTabOpener({});

        QStringList args;
        ScreenRegistry::registerDialog(QStringLiteral("ShowProbeForm"),
                                       ScreenRegistry::DialogRunnerWithArgs([&](QWidget *, const QStringList &a) { args = a; }));
        // The key is split at '|': the part before the first '|' names the dialog, and the
        // remaining parts are passed to the runner as arguments. The two strings below are those
        // parts.
        QVERIFY(ScreenRegistry::hasDialog(QStringLiteral("ShowProbeForm|部门资料|企业资料管理 - [部门资料]")));
        ScreenRegistry::runDialog(QStringLiteral("ShowProbeForm|部门资料|企业资料管理 - [部门资料]"), nullptr);
        QCOMPARE(args, (QStringList{QStringLiteral("部门资料"), QStringLiteral("企业资料管理 - [部门资料]")}));
    }

    void recordWindowClosesOnEscape()
    {
        RecordWindow w("TfrmProbeWindow", QStringLiteral("探针窗口"), nullptr);
        QCOMPARE(w.objectName(), QStringLiteral("TfrmProbeWindow"));
        QCOMPARE(w.windowTitle(), QStringLiteral("探针窗口"));
        w.show();
        // Escape closes the window as a rejected dialog and hides it.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestScreenFrame)
#include "tst_screenframe.moc"
