// The operator manager 管理操作员 driven through its widgets and actions, on
// a database reached through a link, so that saved passwords are tried by
// logging in.

#include "support/TestDb.h"
#include "admin/AdminScreens.h"
#include "admin/OperatorMngFrm.h"
#include "admin/OperatorMngPage.h"
#include "admin/RightsTree.h"
#include "core/LinksStore.h"
#include "core/Login.h"
#include "core/Operators.h"
#include "core/RecordSet.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "ui/ConfiguredGrid.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"
#include "ui/TypeTreeHelper.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace {
// The same database as the shared connection, for a second connection or a worker process.
DbTarget sameDatabase()
{
    // For SQLite the file is taken from the shared connection itself. A second connection or a
    // worker process then opens exactly the file the shared connection uses, not the one
    // TestDb::target names.
    DbTarget t = TestDb::target();
    if (t.kind == DbKindSQLite)
        t.file = Db::shared().databaseName();
    return t;
}

// Reads one user's or role's grant rows as (right id, state) pairs. They are ordered by
// AuthorityID so two reads of the same contents compare equal.
QList<QPair<QString, int>> grants(const QString &userCode)
{
    QList<QPair<QString, int>> out;
    for (const QVariantMap &r : Db::rows(QStringLiteral("select AuthorityID, Authoritied from DicAuthoritys where UserCode = ? order by AuthorityID"),
                                         {userCode}))
        out.append({Db::value(r, QStringLiteral("AuthorityID")).toString(), Db::value(r, QStringLiteral("Authoritied")).toInt()});
    return out;
}

// Every saved operator or role is expected to get one grant row per row of this catalogue.
int catalogueCount()
{
    return Db::scalar(QStringLiteral("select count(*) from DicAuthority")).toInt();
}

// Keeps the ids whose state is above 1, so partly checked (3) counts along with checked (2). An
// operator saved with only 0101 checked gives {"01", "0101"}, because 01 is partly checked.
QStringList grantedIds(const QString &userCode)
{
    QStringList out;
    for (const auto &g : grants(userCode))
        if (g.second > 1)
            out << g.first;
    return out;
}

// A saving process of the concurrency test: saves operator `code` `rounds`
// times with only the right `id` granted, and creates one operator of its own.
int runSaveWorker(const QStringList &args)
{
    // kind file server database user code id own rounds
    DbTarget t;
    // Argument positions follow the list above. A missing argument reads as empty, and an empty
    // rounds gives 0, so no saves are made.
    t.kind = args.value(0).toInt();
    t.file = args.value(1);
    t.server = args.value(2);
    t.database = args.value(3);
    t.user = args.value(4);
    try {
        Db::openShared(t);
        // Logs in as Admin with role R001 on this process's own shared connection, so every save
        // runs as the administrator.
        TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
        const int rounds = args.value(8).toInt();
        for (int i = 0; i < rounds; ++i) {
            // Each round saves the existing operator `code` with a state map holding only one
            // entry: right `id` at state 2.
            OperatorSave s;
            s.record.code = args.value(5);
            s.record.name = QStringLiteral("并发") + args.value(5);
            s.record.type = Operators::TypeOperator;
            s.states.insert(args.value(6), 2);
            // Exit code 2 means the shared operator's save failed, 3 means the process's own
            // operator could not be created, and 1 means a database error. The parent accepts only
            // 0.
            if (!Operators::save(s).ok())
                return 2;
            // In the first round only, a copy of the save marked as new and given the code `own`
            // creates a second operator with the same single grant.
            if (i == 0) {
                OperatorSave own = s;
                own.isNew = true;
                own.record.code = args.value(7);
                own.record.name = QStringLiteral("工人") + args.value(7);
                if (!Operators::save(own).ok())
                    return 3;
            }
        }
    } catch (const DbError &e) {
        qWarning("%s", qPrintable(e.message()));
        return 1;
    }
    Db::closeShared();
    return 0;
}
} // namespace

// The cases share one database and run in the order declared. Operators a case creates stay unless
// that case deletes them. Later cases, such as the lock-out guard, depend on who holds the
// manager's right.
class TestOperatorMng : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void registeredWithItsStates();
    void nodeTexts_data();
    void nodeTexts();
    void treeImagesAndPropagation();
    void newOperatorWithEmptyPasswordAndOneSubRight();
    void passwordOnEdit_data();
    void passwordOnEdit();
    void refusedInput_data();
    void refusedInput();
    void roleDropDownListsEnabledRoles();
    void twoManagersOnTwoConnections();
    void failingGrantInsertKeepsOldRights();
    void lockOutGuard();
    void operatorInUseCannotBeDeleted_data();
    void operatorInUseCannotBeDeleted();
    void usageTableNamesAreChecked();
    void roleUsedByDisabledOperatorCannotBeDeleted();
    void concurrentSavesFromSeveralProcesses();

private:
    void loginAdmin();
    // Finds an action by object name; returns null when there is none.
    static QAction *act(QWidget *w, const char *name) { return w->findChild<QAction *>(QLatin1String(name)); }
    template <class T>
    static T *child(QWidget *w, const char *name)
    {
        return w->findChild<T *>(QLatin1String(name));
    }
    // Returns false when the action is missing or disabled, so QVERIFY(trigger(...)) also checks
    // that the command is available in the current mode.
    static bool trigger(QWidget *w, const char *name)
    {
        QAction *a = act(w, name);
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    static bool select(OperatorMngPage *page, const QString &code);
    // Creates an operator through the widgets; true when it was saved.
    bool createOperator(TfrmOperatorMng *w, const QString &code, const QString &name, const QString &password,
                        const QStringList &checkedIds, const QString &role = QString(), bool enabled = true);
};

void TestOperatorMng::initTestCase()
{
    VANTOR_DB_INIT();
    // Links the home to the test database under code "9". Every CoreLogin call below uses that
    // link code.
    TestDb::homeLinkedToTestDatabase(QStringLiteral("9"));
    Messages::installCoreHook();
    RegisterAdminScreens();
    // Logs in through the real login path, not a stub, so saved passwords can later be tried the
    // same way.
    loginAdmin();
}

void TestOperatorMng::cleanupTestCase()
{
    // Closes the links store's database before the test database is torn down.
    LinksStore::closeDb();
    TestDb::tearDown();
}

void TestOperatorMng::loginAdmin()
{
    // Admin logs in with an empty password. The role must come out as R001, which the lock-out
    // guard later changes and restores.
    const LoginOutcome o = CoreLogin(QStringLiteral("9"), QStringLiteral("Admin"), QString(), QDate::currentDate());
    QVERIFY2(o.ok(), qPrintable(o.detail));
    QCOMPARE(Session::current().roleCode, QStringLiteral("R001"));
}

bool TestOperatorMng::select(OperatorMngPage *page, const QString &code)
{
    // Scans the page's record set and makes the first row with that code current. It returns false
    // when no row matches.
    RecordSet *rs = page->list();
    for (int r = 0; r < rs->rowCount(); ++r)
        if (rs->value(r, QStringLiteral("OperatorCode")).toString() == code) {
            rs->setCurrentRow(r);
            return true;
        }
    return false;
}

bool TestOperatorMng::createOperator(TfrmOperatorMng *w, const QString &code, const QString &name, const QString &password,
                                     const QStringList &checkedIds, const QString &role, bool enabled)
{
    if (!trigger(w, "btnOperatorNew"))
        return false;
    child<QLineEdit>(w, "edtOperatorCode")->setText(code);
    child<QLineEdit>(w, "edtOperatorName")->setText(name);
    child<QLineEdit>(w, "edtPassWord")->setText(password);
    if (!role.isEmpty()) {
        auto *c = child<QComboBox>(w, "cbbOperatorRole");
        // The focus-in fills the role drop-down with enabled roles, as the drop-down case shows.
        // Without it, findText would find no role.
        QFocusEvent focus(QEvent::FocusIn);
        QApplication::sendEvent(c, &focus);
        c->setCurrentIndex(c->findText(role));
    }
    child<QCheckBox>(w, "chkOperatorEnabled")->setChecked(enabled);
    // Ticks tree nodes by right id; a checked node also checks every node below it.
    for (const QString &id : checkedIds)
        w->operatorPage()->tree()->node(id)->setCheckState(0, Qt::Checked);
    if (!trigger(w, "btnOperatorSave"))
        return false;
    // A save that passes leaves edit mode and a refused one stays in it, so editing() tells a
    // stored operator from a refused one.
    return !w->operatorPage()->editing();
}

void TestOperatorMng::registeredWithItsStates()
{
    QVERIFY(ScreenRegistry::hasTab(QStringLiteral("TfrmOperatorMng")));
    const ScreenRegistry::TabInfo info = ScreenRegistry::tabInfo(QStringLiteral("TfrmOperatorMng"));
    QCOMPARE(info.caption, QStringLiteral("管理操作员"));
    QCOMPARE(info.tabName, QStringLiteral("TsOperatorMng"));
    // The registry creates the tab widget; the unique_ptr deletes it before the form is built
    // directly.
    std::unique_ptr<QWidget> created(ScreenRegistry::createTab(QStringLiteral("TfrmOperatorMng"), nullptr));
    QCOMPARE(created->objectName(), QStringLiteral("TfrmOperatorMng"));
    created.reset();

    TfrmOperatorMng w;
    QTabWidget *tabs = w.tabs();
    QCOMPARE(tabs->tabText(0), QStringLiteral("操作员管理"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("角色管理"));
    // The label must count only rows of the operator type, because roles sit in the same table.
    const int operators = Db::scalar(QStringLiteral("select count(*) from DicOperator where OperatorType = ?"), {Operators::TypeOperator}).toInt();
    QCOMPARE(child<QLabel>(&w, "lblOperatorCount")->text(), QStringLiteral("记录总数：%1").arg(operators));
    // The only role is 系统管理员, which is R001 in this database.
    QCOMPARE(child<QLabel>(&w, "lblRoleCount")->text(), QStringLiteral("记录总数：1"));
    QCOMPARE(w.rolePage()->list()->fieldValue(QStringLiteral("OperatorName")).toString(), QStringLiteral("系统管理员"));
    // The stored password is not even read into the list.
    QCOMPARE(w.operatorPage()->list()->fieldIndex(QStringLiteral("OperatorPassWord")), -1);

    const QStringList browseOn{"btnOperatorNew", "btnOperatorEdit", "btnOperatorDelete", "btnOperatorRefresh", "btnOperatorClose", "btnOperatorRead"};
    const QStringList editOn{"btnOperatorRead", "btnOperatorSave", "btnOperatorCancel", "btnOperatorChoose"};
    // enabled() walks `all` in this fixed order. browseOn and editOn are listed in the same order,
    // so the list comparisons hold.
    const QStringList all = browseOn + QStringList{"btnOperatorSave", "btnOperatorCancel", "btnOperatorChoose"};
    auto enabled = [&] {
        QStringList on;
        for (const QString &n : all)
            if (act(&w, qPrintable(n))->isEnabled())
                on << n;
        return on;
    };
    RightsTree *tree = w.operatorPage()->tree();
    QTreeWidgetItem *leaf = tree->node(QStringLiteral("0101"));
    QCOMPARE(enabled(), browseOn);
    // In browse mode the rights tree cannot be ticked.
    QVERIFY(!(leaf->flags() & Qt::ItemIsUserCheckable));
    QVERIFY(child<QLineEdit>(&w, "edtOperatorName")->isReadOnly());
    QVERIFY(!child<QComboBox>(&w, "cbbOperatorRole")->isEnabled());
    QVERIFY(!act(&w, "mniOperatorCheckAll")->isVisible());
    QVERIFY(tabs->tabBar()->isEnabled());

    QVERIFY(select(w.operatorPage(), QStringLiteral("0001")));
    QVERIFY(trigger(&w, "btnOperatorEdit"));
    QCOMPARE(enabled(), editOn);
    QVERIFY(leaf->flags() & Qt::ItemIsUserCheckable);
    QVERIFY(act(&w, "mniOperatorCheckAll")->isVisible());
    QVERIFY(act(&w, "mniOperatorCheckNone")->isVisible());
    // Code and name of a stored operator stay as they are; the rest is editable.
    QVERIFY(child<QLineEdit>(&w, "edtOperatorCode")->isReadOnly());
    QVERIFY(child<QLineEdit>(&w, "edtOperatorName")->isReadOnly());
    QVERIFY(!child<QLineEdit>(&w, "edtOperatorTel")->isReadOnly());
    QVERIFY(child<QComboBox>(&w, "cbbOperatorRole")->isEnabled());
    // The grid is disabled while editing, so the current row cannot move under an edit.
    QVERIFY(!w.operatorPage()->grid()->isEnabled());
    // The other tab cannot be reached; closing an edit with changes asks
    // first, and 取消 keeps the screen editing with what was typed.
    QVERIFY(!tabs->tabBar()->isEnabled());
    {
        Messages::Recorder ask;
        auto *tel = child<QLineEdit>(&w, "edtOperatorTel");
        const QString before = tel->text();
        tel->setFocus();
        QTest::keyClicks(tel, QStringLiteral("9"));
        // closeScreen returns false here: exactly one save question is asked, and the edit and the
        // typed digit stay.
        QVERIFY(!w.closeScreen());
        QCOMPARE(ask.records.size(), 1);
        QCOMPARE(ask.records.first().kind, Messages::Kind::SaveQuestion);
        QVERIFY(w.operatorPage()->editing());
        QCOMPARE(tel->text(), before + QStringLiteral("9"));
    }
    // "选择 &K" runs the edit command again, with its right and log row.
    const int logs = Db::scalar(QStringLiteral("select count(*) from SysLog where LogACode = 'S01M03A02'")).toInt();
    QVERIFY(trigger(&w, "btnOperatorChoose"));
    QVERIFY(w.operatorPage()->editing());
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from SysLog where LogACode = 'S01M03A02'")).toInt(), logs + 1);

    QVERIFY(trigger(&w, "btnOperatorCancel"));
    QCOMPARE(enabled(), browseOn);
    QVERIFY(tabs->tabBar()->isEnabled());

    // A new operator: enabled, every right unchecked, code and name editable.
    QVERIFY(trigger(&w, "btnOperatorNew"));
    QVERIFY(child<QCheckBox>(&w, "chkOperatorEnabled")->isChecked());
    QVERIFY(!child<QLineEdit>(&w, "edtOperatorCode")->isReadOnly());
    // No right of a new operator is in state 2.
    QVERIFY(!tree->states().values().contains(2));
    QVERIFY(trigger(&w, "btnOperatorCancel"));
    // Cancelling a new operator adds no row to the list.
    QCOMPARE(w.operatorPage()->list()->rowCount(), operators);

    // The role tab has its own commands and rights.
    QCOMPARE(act(&w, "btnRoleNew")->text(), QStringLiteral("新建 &N"));
    QVERIFY(trigger(&w, "btnRoleEdit"));
    QVERIFY(w.rolePage()->editing());
    QVERIFY(!w.operatorPage()->editing());
    QVERIFY(!tabs->tabBar()->isEnabled());
    QVERIFY(trigger(&w, "btnRoleCancel"));
    QVERIFY(tabs->tabBar()->isEnabled());
}

void TestOperatorMng::nodeTexts_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("text");
    // U+3000 is the ideographic space used for padding.
    const QString sp(QChar(0x3000));
    // Padding fills the id length plus the name length up to 20, not counting the dash. For 030208
    // and a 9-character name that is 6 + 9 = 15, so 5 spaces are added. Without a remark there is
    // no padding and no remark part.
    QTest::newRow("no remark") << "0103" << "管理操作员" << "" << "0103-管理操作员";
    QTest::newRow("padded to 20") << "030208" << "仅限本人专管的客户" << "限制"
                                  << QStringLiteral("030208-仅限本人专管的客户") + sp.repeated(5) + QStringLiteral("|注释：限制");
    // 4 + 16 = 20 needs no padding, and 4 + 19 = 23 is never cut short.
    QTest::newRow("exactly 20: no padding") << "0102" << QString(16, QChar(0x540D)) << "备注" << "0102-" + QString(16, QChar(0x540D)) + "|注释：备注";
    QTest::newRow("longer: no padding") << "0102" << QString(19, QChar(0x540D)) << "备注" << "0102-" + QString(19, QChar(0x540D)) + "|注释：备注";
}

void TestOperatorMng::nodeTexts()
{
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QString, remark);
    QFETCH(QString, text);
    // The second field is left out of the node text entirely.
    QCOMPARE(RightsTree::nodeText({id, QStringLiteral("X"), name, remark}), text);
}

void TestOperatorMng::treeImagesAndPropagation()
{
    TfrmOperatorMng w;
    RightsTree *tree = w.operatorPage()->tree();
    // The tree holds one state per catalogue row.
    QCOMPARE(tree->states().size(), catalogueCount());
    // The catalogue's remark shows in the tree.
    QVERIFY(tree->node(QStringLiteral("030208"))->text(0).contains(QStringLiteral("|注释：")));
    QCOMPARE(TypeTreeHelper::imageIndex(tree->node(QStringLiteral("0103"))), 0);
    QCOMPARE(TypeTreeHelper::imageIndex(tree->node(QStringLiteral("010301"))), 2);
    // Ids nest by prefix: 010301 sits under 0103.
    QCOMPARE(tree->node(QStringLiteral("010301"))->parent(), tree->node(QStringLiteral("0103")));

    QVERIFY(trigger(&w, "btnOperatorNew"));
    // Checking a node checks everything below it.
    tree->node(QStringLiteral("0103"))->setCheckState(0, Qt::Checked);
    for (const char *id : {"0103", "010301", "010302", "010303", "010304", "010305", "010306"})
        QCOMPARE(tree->state(QLatin1String(id)), 2);
    // 01 is only partly checked, because its other children stay unchecked.
    QCOMPARE(tree->state(QStringLiteral("01")), 3);
    // One right below unchecked: the nodes above are partly checked.
    tree->node(QStringLiteral("010303"))->setCheckState(0, Qt::Unchecked);
    QCOMPARE(tree->state(QStringLiteral("0103")), 3);
    QCOMPARE(tree->state(QStringLiteral("01")), 3);
    // The untouched sibling 0101 stays unchecked.
    QCOMPARE(tree->state(QStringLiteral("0101")), 1);
    // "全选" and "全否" from the pop-up menu.
    const auto distinct = [tree] {
        const QHash<QString, int> states = tree->states();
        return QSet<int>(states.cbegin(), states.cend());
    };
    QVERIFY(trigger(&w, "mniOperatorCheckAll"));
    QCOMPARE(distinct(), QSet<int>{2});
    QVERIFY(trigger(&w, "mniOperatorCheckNone"));
    QCOMPARE(distinct(), QSet<int>{1});
    QVERIFY(trigger(&w, "btnOperatorCancel"));
    // The check menu items hide again once the edit is cancelled.
    QVERIFY(!act(&w, "mniOperatorCheckAll")->isVisible());
}

void TestOperatorMng::newOperatorWithEmptyPasswordAndOneSubRight()
{
    {
        Messages::Recorder rec;
        TfrmOperatorMng w;
        // 查询日志 only: 操作日志, 系统设置 and 系统配置 above it are partly granted.
        QVERIFY(createOperator(&w, QStringLiteral("0201"), QStringLiteral("查日志"), QString(), {QStringLiteral("01050401")}));
        QCOMPARE(rec.last(), QStringLiteral("恭喜您，系统成功保存操作员及其权限！"));
        QCOMPARE(rec.records.last().title, QStringLiteral("提示"));
        QCOMPARE(w.operatorPage()->list()->fieldValue(QStringLiteral("OperatorCode")).toString(), QStringLiteral("0201"));
        QCOMPARE(w.operatorPage()->tree()->state(QStringLiteral("010504")), 3);
    }
    // An empty password is stored as an empty string, not as a hash.
    QCOMPARE(Db::scalar(QStringLiteral("select OperatorPassWord from DicOperator where OperatorCode = '0201'")).toString(), QString());
    // One grant row per catalogue row, unchecked rights included.
    const QList<QPair<QString, int>> rows = grants(QStringLiteral("0201"));
    QCOMPARE(rows.size(), catalogueCount());
    QHash<QString, int> byId;
    for (const auto &g : rows)
        byId.insert(g.first, g.second);
    QCOMPARE(byId.value(QStringLiteral("01050401")), 2);
    QCOMPARE(byId.value(QStringLiteral("010504")), 3);
    QCOMPARE(byId.value(QStringLiteral("0105")), 3);
    QCOMPARE(byId.value(QStringLiteral("01")), 3);
    // One checked row plus three partly checked ones leaves every other row at 1, hence rows minus
    // 4.
    QCOMPARE(int(std::count_if(rows.cbegin(), rows.cend(), [](const auto &g) { return g.second == 1; })), int(rows.size()) - 4);

    // The rights check reads what was stored: the module right counts as held.
    TestDb::loginAs(QStringLiteral("0201"), QStringLiteral("查日志"));
    QVERIFY(!NoAuthority(QStringLiteral("S01M05E01"), false));
    QVERIFY(!NoAuthority(QStringLiteral("S01M05E"), false));
    QVERIFY(!NoAuthority(QStringLiteral("S01"), false));
    QVERIFY(NoAuthority(QStringLiteral("S01M05E02"), false));
    QVERIFY(NoAuthority(QStringLiteral("S01M03"), false));

    // Saved with an empty password, the operator logs in with an empty password.
    QVERIFY(CoreLogin(QStringLiteral("9"), QStringLiteral("查日志"), QString(), QDate::currentDate()).ok());
    QCOMPARE(Session::current().operatorCode, QStringLiteral("0201"));
    QCOMPARE(CoreLogin(QStringLiteral("9"), QStringLiteral("查日志"), QStringLiteral("x"), QDate::currentDate()).status, LoginOutcome::WrongPassword);
    // Logs Admin back in so the following cases run as the manager.
    loginAdmin();
}

void TestOperatorMng::passwordOnEdit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QString>("works");
    QTest::addColumn<QString>("refused");
    QTest::newRow("left empty keeps the old one") << "" << false << "旧密码1" << "";
    QTest::newRow("typed replaces it") << "新密码2" << false << "新密码2" << "旧密码1";
    QTest::newRow("清除密码 stores none") << "" << true << "" << "旧密码1";
}

void TestOperatorMng::passwordOnEdit()
{
    QFETCH(QString, typed);
    QFETCH(bool, clear);
    QFETCH(QString, works);
    QFETCH(QString, refused);
    // The counter gives each data row its own code (031, 032, 033), since operators created in
    // earlier rows stay in the database.
    static int run = 0;
    const QString code = QStringLiteral("03%1").arg(++run);
    const QString name = QStringLiteral("改密") + code;
    QString stored;
    {
        Messages::Recorder rec;
        TfrmOperatorMng w;
        QVERIFY(createOperator(&w, code, name, QStringLiteral("旧密码1"), {QStringLiteral("0101")}));
        stored = Db::scalar(QStringLiteral("select OperatorPassWord from DicOperator where OperatorCode = ?"), {code}).toString();
        // Only the argon2 hash is stored, never the typed password.
        QVERIFY(stored.startsWith(QLatin1String("$argon2")));
        // The password field never shows anything stored.
        QVERIFY(child<QLineEdit>(&w, "edtPassWord")->text().isEmpty());
        QVERIFY(trigger(&w, "btnOperatorEdit"));
        QVERIFY(child<QLineEdit>(&w, "edtPassWord")->text().isEmpty());
        child<QLineEdit>(&w, "edtOperatorTel")->setText(QStringLiteral("0755-1234"));
        child<QLineEdit>(&w, "edtPassWord")->setText(typed);
        child<QCheckBox>(&w, "chkClearPassWord")->setChecked(clear);
        QVERIFY(trigger(&w, "btnOperatorSave"));
        QCOMPARE(rec.last(), QStringLiteral("恭喜您，系统成功保存操作员及其权限！"));
    }
    QCOMPARE(Db::scalar(QStringLiteral("select OperatorTel from DicOperator where OperatorCode = ?"), {code}).toString(), QStringLiteral("0755-1234"));
    const QString now = Db::scalar(QStringLiteral("select OperatorPassWord from DicOperator where OperatorCode = ?"), {code}).toString();
    // The stored value must stay identical only when the field was left empty and 清除密码 was not
    // ticked. In the other rows, logging in shows which password now works.
    if (typed.isEmpty() && !clear)
        QCOMPARE(now, stored);
    // An empty `works` means an empty password must log in, as in the 清除密码 row.
    QVERIFY(CoreLogin(QStringLiteral("9"), name, works, QDate::currentDate()).ok());
    if (!refused.isEmpty())
        QCOMPARE(CoreLogin(QStringLiteral("9"), name, refused, QDate::currentDate()).status, LoginOutcome::WrongPassword);
    loginAdmin();
}

void TestOperatorMng::refusedInput_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // A code of a single space counts as empty, so the code is trimmed before the check.
    QTest::newRow("no code") << " " << "某人" << "操作员编号不能为空，请输入操作员编号！";
    QTest::newRow("no name") << "0401" << "" << "操作员名称不能为空，请输入操作员名称！";
    // Operator and role codes share one space, so a role's code is refused for an operator too.
    QTest::newRow("code of an operator") << "0001" << "某人" << "该编号已经被其他操作员或角色使用，请重新输入！";
    QTest::newRow("code of a role") << "R001" << "某人" << "该编号已经被其他操作员或角色使用，请重新输入！";
    QTest::newRow("name taken") << "0402" << "Admin" << "该操作员名称已经存在，请重新输入！";
}

void TestOperatorMng::refusedInput()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    const int before = Db::scalar(QStringLiteral("select count(*) from DicOperator")).toInt();
    Messages::Recorder rec;
    TfrmOperatorMng w;
    // createOperator returns false because a refused save keeps the page editing.
    QVERIFY(!createOperator(&w, code, name, QStringLiteral("pw"), {}));
    QCOMPARE(rec.last(), message);
    QCOMPARE(rec.records.last().title, QStringLiteral("提示"));
    // Still editing, nothing stored.
    QVERIFY(w.operatorPage()->editing());
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicOperator")).toInt(), before);
    QVERIFY(trigger(&w, "btnOperatorCancel"));
}

void TestOperatorMng::roleDropDownListsEnabledRoles()
{
    // Inserts a disabled role directly, bypassing the form.
    Db::exec(QStringLiteral("insert into DicOperator (OperatorCode, OperatorName, OperatorType, OperatorPassWord, OperatorEnabled, OperatorRole)"
                            " values ('R090', '停用角色', '角色', '', ?, '')"),
             {false});
    TfrmOperatorMng w;
    QVERIFY(select(w.operatorPage(), QStringLiteral("0001")));
    QVERIFY(trigger(&w, "btnOperatorEdit"));
    auto *role = child<QComboBox>(&w, "cbbOperatorRole");
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(role, &focus);
    QStringList items;
    for (int i = 0; i < role->count(); ++i)
        items << role->itemText(i);
    // The drop-down lists an empty entry first and then only the enabled roles. The disabled role
    // is left out.
    QCOMPARE(items, (QStringList{QString(), QStringLiteral("系统管理员")}));
    // The current text is the role stored for 0001.
    QCOMPARE(role->currentText(), QStringLiteral("系统管理员"));
    QVERIFY(trigger(&w, "btnOperatorCancel"));
    Db::exec(QStringLiteral("delete from DicOperator where OperatorCode = 'R090'"));
}

void TestOperatorMng::twoManagersOnTwoConnections()
{
    Messages::Recorder rec;
    {
        TfrmOperatorMng seed;
        QVERIFY(createOperator(&seed, QStringLiteral("0501"), QStringLiteral("甲"), QString(), {QStringLiteral("0101")}));
        QVERIFY(createOperator(&seed, QStringLiteral("0502"), QStringLiteral("乙"), QString(), {QStringLiteral("0102")}));
    }
    // A second named connection to the same database stands in for another workstation. Form b is
    // built on it by name.
    const QString second = QStringLiteral("vantor_second_workstation");
    Db::open(sameDatabase(), second);
    {
        TfrmOperatorMng a;
        TfrmOperatorMng b(nullptr, second);
        QVERIFY(select(a.operatorPage(), QStringLiteral("0501")));
        QVERIFY(select(b.operatorPage(), QStringLiteral("0502")));
        const QHash<QString, int> shownByA = a.operatorPage()->tree()->states();
        QCOMPARE(shownByA.value(QStringLiteral("0101")), 2);

        // B edits and saves 乙 with every right while A shows 甲.
        QVERIFY(trigger(&a, "btnOperatorEdit"));
        QVERIFY(trigger(&b, "btnOperatorEdit"));
        QVERIFY(trigger(&b, "mniOperatorCheckAll"));
        QVERIFY(trigger(&b, "btnOperatorSave"));
        // A's tree keeps what A read, even after B saved.
        QCOMPARE(a.operatorPage()->tree()->states(), shownByA);
        // A saves 甲 as shown: 甲 keeps exactly his own rights.
        QVERIFY(trigger(&a, "btnOperatorSave"));
        // A's save writes only what A shows: 0101 checked and 01 partly checked. B's grants to 乙
        // do not leak into 甲.
        QCOMPARE(grantedIds(QStringLiteral("0501")), (QStringList{QStringLiteral("01"), QStringLiteral("0101")}));
        QCOMPARE(grantedIds(QStringLiteral("0502")).size(), catalogueCount());
        QCOMPARE(b.operatorPage()->tree()->state(QStringLiteral("0103")), 2);

        // B changes 甲 too, as B read him before A's save: refused, saying who
        // saved him; nothing is written. Read again ("刷新 &R"), B's save lands.
        QVERIFY(select(b.operatorPage(), QStringLiteral("0501")));
        QVERIFY(trigger(&b, "btnOperatorEdit"));
        QVERIFY(trigger(&b, "mniOperatorCheckNone"));
        QVERIFY(trigger(&b, "btnOperatorSave"));
        QVERIFY2(rec.last().startsWith(QStringLiteral("该记录已被“Admin”于 ")), qPrintable(rec.last()));
        QVERIFY(b.operatorPage()->editing());
        QCOMPARE(grantedIds(QStringLiteral("0501")), (QStringList{QStringLiteral("01"), QStringLiteral("0101")}));
        QVERIFY(trigger(&b, "btnOperatorCancel"));
        // A refresh reads 甲 again, so B's next save is based on current data and lands.
        QVERIFY(trigger(&b, "btnOperatorRefresh"));
        QVERIFY(select(b.operatorPage(), QStringLiteral("0501")));
        QVERIFY(trigger(&b, "btnOperatorEdit"));
        QVERIFY(trigger(&b, "mniOperatorCheckNone"));
        b.operatorPage()->tree()->node(QStringLiteral("0104"))->setCheckState(0, Qt::Checked);
        QVERIFY(trigger(&b, "btnOperatorSave"));
        // A still shows what it read until btnOperatorRead reads the current record again. Then
        // 0101 reads 1 and 0104 reads 2.
        QCOMPARE(a.operatorPage()->tree()->state(QStringLiteral("0101")), 2);
        QVERIFY(trigger(&a, "btnOperatorRead"));
        QCOMPARE(a.operatorPage()->tree()->state(QStringLiteral("0101")), 1);
        QCOMPARE(a.operatorPage()->tree()->state(QStringLiteral("0104")), 2);
        QVERIFY(createOperator(&b, QStringLiteral("0503"), QStringLiteral("丙"), QString(), {}));
        const int shown = a.operatorPage()->list()->rowCount();
        QVERIFY(trigger(&a, "btnOperatorRefresh"));
        // After a refresh, A's list gains 丙 and the current row stays on 0501.
        QCOMPARE(a.operatorPage()->list()->rowCount(), shown + 1);
        QCOMPARE(a.operatorPage()->list()->fieldValue(QStringLiteral("OperatorCode")).toString(), QStringLiteral("0501"));
    }
    Db::close(second);
    // The catalogue is only read.
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicAuthority where Authoritied <> 1")).toInt(), 0);
    // 乙 holds every right: he would keep the operator manager for the tests after this one.
    Db::exec(QStringLiteral("delete from DicAuthoritys where UserCode in ('0501', '0502', '0503')"));
    Db::exec(QStringLiteral("delete from DicOperator where OperatorCode in ('0501', '0502', '0503')"));
}

void TestOperatorMng::failingGrantInsertKeepsOldRights()
{
    Messages::Recorder rec;
    TfrmOperatorMng w;
    QVERIFY(createOperator(&w, QStringLiteral("0601"), QStringLiteral("丁"), QString(), {QStringLiteral("0101")}));
    const auto before = grants(QStringLiteral("0601"));
    // A second catalogue row for a code the grants already hold breaks the
    // insert of the grants half way through.
    Db::exec(QStringLiteral("create unique index ux_test_grant_code on DicAuthoritys (UserCode, AuthorityCode)"));
    // This catalogue row repeats an AuthorityCode another row already has. Writing one grant per
    // catalogue row then hits the index partway through.
    Db::exec(QStringLiteral("insert into DicAuthority (AuthorityID, AuthorityCode, AuthorityName, AuthorityRemark, Authoritied) values ('99', 'S01M01', '重复', '', 1)"));
    QVERIFY(trigger(&w, "btnOperatorEdit"));
    child<QLineEdit>(&w, "edtOperatorTel")->setText(QStringLiteral("110"));
    QVERIFY(trigger(&w, "mniOperatorCheckAll"));
    rec.clear();
    QVERIFY(trigger(&w, "btnOperatorSave"));
    // The failed save gives exactly one message, an error, and the page keeps editing.
    QCOMPARE(rec.records.size(), 1);
    QCOMPARE(rec.records.first().kind, Messages::Kind::Error);
    QVERIFY(w.operatorPage()->editing());
    // The index and the extra row are removed before the checks, so a failing comparison does not
    // leave them behind for later cases.
    Db::exec(QStringLiteral("drop index ux_test_grant_code"));
    Db::exec(QStringLiteral("delete from DicAuthority where AuthorityID = '99'"));
    // Grants and the telephone are both unchanged. The operator row and its grants are written
    // together or not at all.
    QCOMPARE(grants(QStringLiteral("0601")), before);
    QCOMPARE(Db::scalar(QStringLiteral("select OperatorTel from DicOperator where OperatorCode = '0601'")).toString(), QString());
    QVERIFY(trigger(&w, "btnOperatorCancel"));
}

void TestOperatorMng::lockOutGuard()
{
    Messages::Recorder rec;
    const auto roleBefore = grants(QStringLiteral("R001"));
    {
        TfrmOperatorMng w;
        // The logged-in operator cannot disable himself ...
        QVERIFY(select(w.operatorPage(), QStringLiteral("0001")));
        QVERIFY(trigger(&w, "btnOperatorEdit"));
        child<QCheckBox>(&w, "chkOperatorEnabled")->setChecked(false);
        QVERIFY(trigger(&w, "btnOperatorSave"));
        QCOMPARE(rec.last(), QStringLiteral("不能停用当前登录的操作员！"));
        QVERIFY(trigger(&w, "btnOperatorCancel"));
        // ... nor delete himself (after the question).
        QVERIFY(trigger(&w, "btnOperatorDelete"));
        QCOMPARE(rec.last(), QStringLiteral("不能删除当前登录的操作员！"));
        // The delete asks first and refuses after, so the question is the second-to-last message.
        QCOMPARE(rec.records.at(rec.records.size() - 2).text, QStringLiteral("删除操作不可恢复，您确定要删除当前操作员吗？"));
        QVERIFY(Db::scalar(QStringLiteral("select OperatorEnabled from DicOperator where OperatorCode = '0001'")).toBool());

        // The only role holding the manager's right cannot lose it.
        QVERIFY(trigger(&w, "btnRoleEdit"));
        // Unchecking every right of R001 would leave no enabled holder of the manager's right, so
        // the save is refused and the grants stay.
        QVERIFY(trigger(&w, "mniRoleCheckNone"));
        QVERIFY(trigger(&w, "btnRoleSave"));
        QCOMPARE(rec.last(), QStringLiteral("保存后将没有启用的操作员拥有“管理操作员”权限，不能保存！"));
        QVERIFY(trigger(&w, "btnRoleCancel"));
        QCOMPARE(grants(QStringLiteral("R001")), roleBefore);

        // With another holder, it can; that holder then cannot be disabled or deleted.
        QVERIFY(createOperator(&w, QStringLiteral("0701"), QStringLiteral("戊"), QString(), {QStringLiteral("0103")}));
    }
    // Takes the manager's right (S01M03) from R001 directly in the database, making 戊 the only
    // enabled holder.
    Db::exec(QStringLiteral("update DicAuthoritys set Authoritied = 1 where UserCode = 'R001' and AuthorityCode = 'S01M03'"));
    {
        TfrmOperatorMng w;
        QVERIFY(select(w.operatorPage(), QStringLiteral("0701")));
        QVERIFY(trigger(&w, "btnOperatorEdit"));
        child<QCheckBox>(&w, "chkOperatorEnabled")->setChecked(false);
        QVERIFY(trigger(&w, "btnOperatorSave"));
        QCOMPARE(rec.last(), QStringLiteral("保存后将没有启用的操作员拥有“管理操作员”权限，不能保存！"));
        QVERIFY(trigger(&w, "btnOperatorCancel"));
        QVERIFY(trigger(&w, "btnOperatorDelete"));
        QCOMPARE(rec.last(), QStringLiteral("删除后将没有启用的操作员拥有“管理操作员”权限，不能删除！"));
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicOperator where OperatorCode = '0701'")).toInt(), 1);
        // 0103, its six children and the partly checked 01 make 8 granted ids.
        QCOMPARE(grantedIds(QStringLiteral("0701")).size(), 8);
    }
    // Gives the right back to R001, so the role matches what was read at the start.
    Db::exec(QStringLiteral("update DicAuthoritys set Authoritied = 2 where UserCode = 'R001' and AuthorityCode = 'S01M03'"));
    QCOMPARE(grants(QStringLiteral("R001")), roleBefore);
}

void TestOperatorMng::operatorInUseCannotBeDeleted_data()
{
    QTest::addColumn<QString>("insert");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");
    QTest::newRow("quotations") << "insert into TQuo (QuoACode, QuoFlag, QuoMaker) values (?, '报价单', ?)" << 2
                                << "该操作员是2张报价单或合同的制单员，不能删除！";
    QTest::newRow("clients") << "insert into TClient (ClientCode, ClientName, ClientFlag, ClientSalesman) values (?, '某公司', '客户', ?)" << 3
                             << "该操作员是3个往来单位的专管操作员，不能删除！";
}

void TestOperatorMng::operatorInUseCannotBeDeleted()
{
    QFETCH(QString, insert);
    QFETCH(int, rows);
    QFETCH(QString, message);
    // The name takes the data tag, for example 在用quotations. The code is 082 or 083, from the row
    // count.
    const QString name = QStringLiteral("在用") + QString::fromUtf8(QTest::currentDataTag());
    const QString code = QStringLiteral("08%1").arg(rows);
    Messages::Recorder rec;
    TfrmOperatorMng w;
    QVERIFY(createOperator(&w, code, name, QString(), {QStringLiteral("0101")}));
    for (int i = 0; i < rows; ++i)
        Db::exec(insert, {QStringLiteral("U%1-%2").arg(code).arg(i), name});
    QVERIFY(select(w.operatorPage(), code));
    QVERIFY(trigger(&w, "btnOperatorDelete"));
    QCOMPARE(rec.last(), message);
    QCOMPARE(rec.records.last().title, QStringLiteral("提示"));
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicOperator where OperatorCode = ?"), {code}).toInt(), 1);
    // A refused delete keeps the operator's full set of grants.
    QCOMPARE(grants(code).size(), catalogueCount());

    // Once nothing names him, the operator goes with his grants.
    Db::exec(QStringLiteral("delete from TQuo where QuoMaker = ?"), {name});
    Db::exec(QStringLiteral("delete from TClient where ClientSalesman = ?"), {name});
    QVERIFY(trigger(&w, "btnOperatorDelete"));
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicOperator where OperatorCode = ?"), {code}).toInt(), 0);
    QCOMPARE(grants(code).size(), 0);
    // After the delete the list still has a current row.
    QVERIFY(w.operatorPage()->list()->currentRow() >= 0);
}

void TestOperatorMng::usageTableNamesAreChecked()
{
    Messages::Recorder rec;
    TfrmOperatorMng w;
    QVERIFY(createOperator(&w, QStringLiteral("0901"), QStringLiteral("己"), QString(), {}));
    // This usage row gives a table name that is not a plain table name. The delete must fail with
    // an error and leave the operator in place.
    Db::exec(QStringLiteral("insert into DicCOperator (CTableName, COperatorField, CShowText) values ('DicOperator where 1=1 or OperatorName', 'OperatorName', '#RecordCount')"));
    QVERIFY(select(w.operatorPage(), QStringLiteral("0901")));
    QVERIFY(trigger(&w, "btnOperatorDelete"));
    QCOMPARE(rec.records.last().kind, Messages::Kind::Error);
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicOperator where OperatorCode = '0901'")).toInt(), 1);
    Db::exec(QStringLiteral("delete from DicCOperator where CShowText = '#RecordCount'"));
}

void TestOperatorMng::roleUsedByDisabledOperatorCannotBeDeleted()
{
    Messages::Recorder rec;
    TfrmOperatorMng w;
    QVERIFY(trigger(&w, "btnRoleNew"));
    child<QLineEdit>(&w, "edtRoleCode")->setText(QStringLiteral("R010"));
    child<QLineEdit>(&w, "edtRoleName")->setText(QStringLiteral("销售"));
    child<QPlainTextEdit>(&w, "mmoRoleRemark")->setPlainText(QStringLiteral("销售人员"));
    w.rolePage()->tree()->node(QStringLiteral("0101"))->setCheckState(0, Qt::Checked);
    QVERIFY(trigger(&w, "btnRoleSave"));
    QCOMPARE(rec.last(), QStringLiteral("恭喜您，系统成功保存角色及其权限！"));
    // A role also gets one grant row per catalogue row.
    QCOMPARE(grants(QStringLiteral("R010")).size(), catalogueCount());
    QCOMPARE(Db::scalar(QStringLiteral("select OperatorRemark from DicOperator where OperatorCode = 'R010'")).toString(), QStringLiteral("销售人员"));

    // 1001 is saved disabled with role 销售. The role then counts as used even though its only user
    // is disabled.
    QVERIFY(createOperator(&w, QStringLiteral("1001"), QStringLiteral("庚"), QString(), {}, QStringLiteral("销售"), false));
    QCOMPARE(Db::scalar(QStringLiteral("select OperatorRole from DicOperator where OperatorCode = '1001'")).toString(), QStringLiteral("销售"));
    QVERIFY(select(w.rolePage(), QStringLiteral("R010")));
    QVERIFY(trigger(&w, "btnRoleDelete"));
    QCOMPARE(rec.records.at(rec.records.size() - 2).text, QStringLiteral("删除操作不可恢复，您确定要删除当前角色吗？"));
    QCOMPARE(rec.last(), QStringLiteral("该角色已经被使用，不能删除！"));
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicOperator where OperatorCode = 'R010'")).toInt(), 1);

    // Cancel at the question deletes nothing; with the operator gone the role goes.
    QVERIFY(select(w.operatorPage(), QStringLiteral("1001")));
    // Answering No at the delete question keeps 1001.
    rec.answer = false;
    QVERIFY(trigger(&w, "btnOperatorDelete"));
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicOperator where OperatorCode = '1001'")).toInt(), 1);
    rec.answer = true;
    QVERIFY(trigger(&w, "btnOperatorDelete"));
    QVERIFY(select(w.rolePage(), QStringLiteral("R010")));
    QVERIFY(trigger(&w, "btnRoleDelete"));
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicOperator where OperatorCode in ('R010', '1001')")).toInt(), 0);
    QCOMPARE(grants(QStringLiteral("R010")).size(), 0);
}

void TestOperatorMng::concurrentSavesFromSeveralProcesses()
{
    {
        Messages::Recorder rec;
        TfrmOperatorMng w;
        QVERIFY(createOperator(&w, QStringLiteral("1101"), QStringLiteral("并发1101"), QString(), {}));
    }
    // Each process grants its own right, again and again, to the same operator.
    const QStringList ids{QStringLiteral("0101"), QStringLiteral("0102"), QStringLiteral("0104"), QStringLiteral("0107")};
    const DbTarget t = sameDatabase();
    QList<QProcess *> workers;
    for (int k = 0; k < ids.size(); ++k) {
        // Each process is parented to this object and deleted once it has finished.
        auto *p = new QProcess(this);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Runs this same executable with --save-worker: the database target, operator 1101, one
        // right, an own code from 120 to 123, and 15 rounds.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--save-worker"), QString::number(t.kind), t.file, t.server, t.database, t.user, QStringLiteral("1101"), ids.at(k),
                  QStringLiteral("12%1").arg(k), QStringLiteral("15")});
        workers << p;
    }
    for (QProcess *p : std::as_const(workers)) {
        // Waits up to 120000 ms, that is two minutes, for each worker.
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        delete p;
    }
    // One full set of grants, all from one save.
    QCOMPARE(grants(QStringLiteral("1101")).size(), catalogueCount());
    const QStringList granted = grantedIds(QStringLiteral("1101"));
    QCOMPARE(granted.size(), 1);
    QVERIFY(ids.contains(granted.first()));
    // Each worker's own operator also holds a full set of grants.
    for (int k = 0; k < ids.size(); ++k)
        QCOMPARE(grants(QStringLiteral("12%1").arg(k)).size(), catalogueCount());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The worker flag is checked before QTest sees the arguments. mid(2) drops the program and the
    // flag, so position 0 is the database kind.
    if (argc > 1 && qstrcmp(argv[1], "--save-worker") == 0) {
        QStringList args = app.arguments().mid(2);
        return runSaveWorker(args);
    }
    TestOperatorMng t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_operatormng.moc"
