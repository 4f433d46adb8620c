// The login window, link commands and the main window against a link to this
// engine's test database.
#include "shell/LinksFrm.h"
#include "shell/LoginFrm.h"
#include "shell/LoginSetPassWordFrm.h"
#include "shell/MainFrm.h"
#include "shell/PassWordFrm.h"
#include "shell/ShellModal.h"

#include "core/AppHome.h"
#include "core/Config.h"
#include "core/HomeSetup.h"
#include "core/LinksStore.h"
#include "core/PasswordHash.h"
#include "core/Session.h"
#include "support/TestDb.h"
#include "ui/GuardedAction.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBox>
#include <QTreeWidget>
#include <QtTest>

class TestShellLogin : public QObject {
    Q_OBJECT
    QString m_home;
    // Link made by TestDb::homeLinkedToTestDatabase with code "9". Tests copy it and change only
    // its code, database or passwords to make extra links (40, 8, 20, 30, 31, 32), so those copies
    // share its mode, server and user.
    Link m_link;
    // One main window and one login window serve every test. m_login is built with m_main passed
    // to its constructor, and cleanupTestCase deletes m_login before m_main.
    TfrmMain *m_main = nullptr;
    TfrmLogin *m_login = nullptr;

    // Finds a descendant by object name and type. A miss calls qFatal and stops the whole run with
    // the name in the message, so callers dereference the result without checking it.
    template <typename T>
    T *in(QWidget *w, const char *name)
    {
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        if (!c)
            qFatal("widget %s not found", name);
        return c;
    }
    // Inserts the operator row directly. `stored` is written as given: callers pass
    // Passwords::hash(...) for a usable password, or an empty string, as for the disabled operator
    // 0102. The type and department are fixed, and the role is empty unless given.
    void addOperator(const QString &code, const QString &name, const QString &stored, bool enabled, const QString &role = QString())
    {
        Db::exec(QStringLiteral("insert into DicOperator (OperatorCode, OperatorName, OperatorType, OperatorPassWord, OperatorEnabled, OperatorRole, OperatorDept)"
                                " values (?,?,?,?,?,?,?)"),
                 {code, name, QStringLiteral("操作员"), stored, enabled, role, QStringLiteral("销售部")});
    }
    // Types into the login window and presses "确定登录 &O".
    bool loginAs(const QString &name, const QString &password)
    {
        // Shows the window only when it is hidden, so the helper works the same after backToLogin,
        // after changeOperator, and on the very first call.
        if (!m_login->isVisible())
            m_login->show();
        // The link is reselected on every call because other tests select links 40, 8, 30, 31 and
        // 32, which stay selected after them.
        m_login->selectLink(m_link.code);
        in<QComboBox>(m_login, "cbbOperator")->setEditText(name);
        in<QLineEdit>(m_login, "edtPassWord")->setText(password);
        in<QPushButton>(m_login, "btnOK")->click();
        // Success is judged only by the main window becoming visible. Every refusal path in this
        // file leaves it hidden.
        return m_main->isVisible();
    }
    void changeOperator()
    {
        // Works only through the connection made in initTestCase, which shows the login window
        // again when changeOperatorRequested fires.
        m_main->action(QStringLiteral("mniChangeOperator"))->trigger();
    }
    // Back to the login window whatever the operator's rights.
    void backToLogin()
    {
        // Hides the main window before closing the tabs, so the next test starts with no pgcMain.
        // moduleTabs, deniedAndGrantedCommands and unbuiltCommandsAreDisabled all assert that it
        // is absent.
        m_main->hide();
        m_main->CloseAllTabs();
        m_login->show();
    }
    int logRows(const QString &code)
    {
        // Counts every SysLog row for one rights code. Callers compare counts before and after an
        // action, so rows left by earlier tests do not matter.
        return Db::scalar(QStringLiteral("select count(*) from SysLog where LogACode = ?"), {code}).toInt();
    }

private slots:
    void initTestCase()
    {
        // Must come first, because addOperator and the link setup below both need the database
        // open.
        VANTOR_DB_INIT();
        // Operator 0102 is disabled and has no password. Operator 0103 is enabled with the hash of
        // "pw". refusals, refreshUsers and deniedAndGrantedCommands rely on exactly these two
        // rows.
        addOperator(QStringLiteral("0102"), QStringLiteral("停用"), QString(), false);
        addOperator(QStringLiteral("0103"), QStringLiteral("无权"), Passwords::hash(QStringLiteral("pw")), true);
        m_link = TestDb::homeLinkedToTestDatabase(QStringLiteral("9"));
        // Read after the link is created, so that displayText in adminWithEmptyPassword resolves
        // the link against the same home.
        m_home = AppHome::current();
        Messages::installCoreHook();
        // A screen that exists, so that its commands are available.
        ScreenRegistry::registerTab(QStringLiteral("TfrmGoods"), [](QWidget *parent) {
            // Each factory returns a plain label whose object name equals the registered kind.
            // That is the name tests pass to m_main->screen(...) to find it.
            auto *w = new QLabel(QStringLiteral("商品"), parent);
            w->setObjectName(QStringLiteral("TfrmGoods"));
            return w;
        });
        ScreenRegistry::registerTab(QStringLiteral("TfrmClient"), [](QWidget *parent) {
            auto *w = new QLabel(QStringLiteral("客户"), parent);
            w->setObjectName(QStringLiteral("TfrmClient"));
            return w;
        });
        m_main = new TfrmMain;
        // Created after the main window and given it. The login window's OK button is what shows
        // m_main.
        m_login = new TfrmLogin(m_main);
        m_login->setMaximiseMain(false);
        // m_login is the context object, so Qt drops this connection when m_login is deleted in
        // cleanupTestCase.
        QObject::connect(m_main, &TfrmMain::changeOperatorRequested, m_login, [this] { m_login->show(); });
    }
    void cleanupTestCase()
    {
        delete m_login;
        delete m_main;
        // An empty runner is passed so that fake dialog handlers installed by the link tests do
        // not outlive the test case.
        ShellModal::setRunner({});
        LinksStore::closeDb();
        TestDb::tearDown();
    }
    void cleanup()
    {
        // Runs after every test function and every data row. Each test can therefore assume the
        // login window is in front, S01QP002 is false again after navigationOptionFlipsAtEachShow,
        // and no fake modal runner is left over.
        if (m_main && m_main->isVisible())
            backToLogin();
        SetConfigValue(QStringLiteral("S01QP002"), false);
        ShellModal::setRunner({});
    }

    void adminWithEmptyPassword()
    {
        Messages::Recorder rec;
        m_login->show();
        // The last user is preselected and the date is today.
        QCOMPARE(in<QDateEdit>(m_login, "dtpLoginDate")->date(), QDate::currentDate());
        in<QDateEdit>(m_login, "dtpLoginDate")->setDate(QDate(2026, 11, 30));
        m_login->selectLink(m_link.code);
        in<QComboBox>(m_login, "cbbOperator")->setEditText(QStringLiteral("Admin"));
        in<QLineEdit>(m_login, "edtPassWord")->clear();
        in<QPushButton>(m_login, "btnOK")->click();
        // The recorded texts are joined into the failure message, so an unexpected dialog shows up
        // in the test output.
        QVERIFY2(rec.records.isEmpty(), qPrintable(rec.texts().join(QLatin1Char('|'))));
        QVERIFY(m_main->isVisible());
        QVERIFY(!m_login->isVisible());
        QCOMPARE(in<QLabel>(m_main, "lblOperator")->text(), QStringLiteral("操作员：Admin"));
        const QString display = LinksStore::displayText(m_link, m_home);
        QCOMPARE(in<QLabel>(m_main, "lblDatabase")->text(), QStringLiteral("数据库路径：") + display);
        // Only a SQLite link has a file path that ends in the test database's file name.
        if (TestDb::target().kind == DbKindSQLite)
            QVERIFY(display.endsWith(QStringLiteral("test.db")));
        QCOMPARE(in<QDateEdit>(m_main, "dtpBusinessDate")->date(), QDate(2026, 11, 30));
        // The date typed in the login window becomes both the main window's business date and the
        // session's business date.
        QCOMPARE(Session::current().businessDate, QDate(2026, 11, 30));
        // The status-bar picker sets the business date at once.
        in<QDateEdit>(m_main, "dtpBusinessDate")->setDate(QDate(2026, 12, 5));
        QCOMPARE(Session::current().businessDate, QDate(2026, 12, 5));
        QCOMPARE(m_main->windowTitle(), LinksStore::applicationTitle());
        QCOMPARE(LinksStore::lastUser(), QStringLiteral("Admin"));
        // "合同管理" is the open group.
        QCOMPARE(in<QToolBox>(m_main, "nbMain")->currentWidget()->objectName(), QStringLiteral("rzgrpPact"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        // Every row expects the same single message. A wrong password, a disabled operator, a role
        // name used as a login name and an unknown name therefore look alike to the user. For
        // example, "PW" against the stored hash of "pw" fails, so the comparison is case
        // sensitive.
        QTest::newRow("wrong password") << "无权" << "PW";
        QTest::newRow("disabled operator") << "停用" << "";
        QTest::newRow("role name") << "系统管理员" << "";
        QTest::newRow("no such operator") << "没有的人" << "";
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        Messages::Recorder rec;
        QVERIFY(!loginAs(name, password));
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("用户密码错误，请重新输入！")});
        QCOMPARE(rec.records.first().title, QStringLiteral("提示"));
        // The password field is emptied after each refusal, while the login window stays open.
        QVERIFY(in<QLineEdit>(m_login, "edtPassWord")->text().isEmpty());
        QVERIFY(m_login->isVisible());
    }

    void emptyOperator()
    {
        Messages::Recorder rec;
        // A name made only of spaces counts as no name and gets its own message, unlike the
        // unknown names in refusals.
        QVERIFY(!loginAs(QStringLiteral("  "), QString()));
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("请选择登录用户！")});
    }

    void missingDatabaseFileIsNotCreated()
    {
        if (TestDb::target().kind != DbKindSQLite)
            QSKIP("SQLite links only");
        Link gone = m_link;
        gone.code = QStringLiteral("40");
        gone.database = QStringLiteral("gone.db");
        LinksStore::saveLink(gone);
        // Reloads the link list so that selectLink can find link 40, which was just saved.
        m_login->FitLinks();
        Messages::Recorder rec;
        m_login->selectLink(QStringLiteral("40"));
        in<QComboBox>(m_login, "cbbOperator")->setEditText(QStringLiteral("Admin"));
        in<QPushButton>(m_login, "btnOK")->click();
        QVERIFY(!m_main->isVisible());
        // Exactly one message, of kind Error, naming gone.db, and no database file left behind in
        // the database folder.
        QCOMPARE(rec.records.size(), 1);
        QCOMPARE(rec.records.first().kind, Messages::Kind::Error);
        QVERIFY(rec.last().contains(QStringLiteral("gone.db")));
        QVERIFY(!QFile::exists(QDir(AppHome::databaseFolder()).filePath(QStringLiteral("gone.db"))));
        LinksStore::deleteLink(QStringLiteral("40"));
        // The link is removed and the list is refitted, so later tests do not see link 40.
        m_login->FitLinks();
    }

    void databaseFailureDuringACommandIsReported()
    {
        QVERIFY(loginAs(QStringLiteral("Admin"), QString()));
        // Closes the shared connection after a successful login. The next command must report one
        // Error and open no tab. The following loginAs opens the connection again.
        Db::closeShared();
        Messages::Recorder rec;
        m_main->action(QStringLiteral("tbtnGoods"))->trigger();
        QCOMPARE(rec.records.size(), 1);
        QCOMPARE(rec.records.first().kind, Messages::Kind::Error);
        QVERIFY(!m_main->pgcMain());
        backToLogin();
    }

    void moduleTabs()
    {
        QVERIFY(loginAs(QStringLiteral("Admin"), QString()));
        QAction *goods = m_main->action(QStringLiteral("tbtnGoods"));
        QVERIFY(goods->isEnabled());
        goods->trigger();
        // The second trigger must not add a tab: one command gives one tab. The tab page is named
        // TsGoods, while the screen inside it is named TfrmGoods.
        goods->trigger();
        QTabWidget *pgc = m_main->findChild<QTabWidget *>(QStringLiteral("pgcMain"));
        QVERIFY(pgc);
        QCOMPARE(pgc->count(), 1);
        QCOMPARE(pgc->tabText(0), QStringLiteral("商品管理"));
        QCOMPARE(pgc->widget(0)->objectName(), QStringLiteral("TsGoods"));
        m_main->action(QStringLiteral("tbtnClient"))->trigger();
        QCOMPARE(pgc->count(), 2);
        // Opening a second command makes its tab, at index 1, the current one.
        QCOMPARE(pgc->currentIndex(), 1);
        // Opening the first again activates its tab.
        goods->trigger();
        QCOMPARE(pgc->count(), 2);
        QCOMPARE(pgc->currentIndex(), 0);
        // A screen that closes itself takes its tab with it.
        delete m_main->screen(QStringLiteral("TfrmClient"));
        QCOMPARE(pgc->count(), 1);
        // Closing the last tab removes the tab control itself. Both the accessor and a search by
        // name find nothing afterwards.
        m_main->OnTabClose();
        QVERIFY(!m_main->pgcMain());
        QVERIFY(!m_main->findChild<QTabWidget *>(QStringLiteral("pgcMain")));
        // The next command recreates the tab control with a fresh screen.
        goods->trigger();
        QVERIFY(m_main->pgcMain());
        QCOMPARE(m_main->pgcMain()->count(), 1);
    }

    void changeOperatorClosesEveryTab()
    {
        // Uses the change-operator action rather than backToLogin, to show that the action itself
        // closes both open tabs and clears the password field.
        QVERIFY(loginAs(QStringLiteral("Admin"), QString()));
        m_main->action(QStringLiteral("tbtnGoods"))->trigger();
        m_main->action(QStringLiteral("tbtnClient"))->trigger();
        QCOMPARE(m_main->pgcMain()->count(), 2);
        changeOperator();
        QVERIFY(!m_main->isVisible());
        QVERIFY(m_login->isVisible());
        QVERIFY(!m_main->findChild<QTabWidget *>(QStringLiteral("pgcMain")));
        QVERIFY(!m_main->screen(QStringLiteral("TfrmGoods")));
        QVERIFY(in<QLineEdit>(m_login, "edtPassWord")->text().isEmpty());
        QCOMPARE(in<QDateEdit>(m_login, "dtpLoginDate")->date(), QDate::currentDate());
        // Clicking the picture puts "Admin" into the operator box; Enter in
        // the password field logs in.
        in<QComboBox>(m_login, "cbbOperator")->setEditText(QString());
        // The field is cleared first, so that the comparison below proves the click filled it in.
        QTest::mouseClick(in<QLabel>(m_login, "imgLogin"), Qt::LeftButton);
        QCOMPARE(in<QComboBox>(m_login, "cbbOperator")->currentText(), QStringLiteral("Admin"));
        m_login->selectLink(m_link.code);
        // Return in the password field must log in just as btnOK does.
        QTest::keyClick(in<QLineEdit>(m_login, "edtPassWord"), Qt::Key_Return);
        QVERIFY(m_main->isVisible());
    }

    void deniedAndGrantedCommands()
    {
        // S03B01 is the rights code logged when tbtnGoods runs. A denied attempt adds no row; a
        // granted one adds exactly one.
        const QString code = QStringLiteral("S03B01");
        const int before = logRows(code);
        // Operator 0103 has a password but no rights, so the goods command is refused with the
        // no-rights message and opens no tab.
        QVERIFY(loginAs(QStringLiteral("无权"), QStringLiteral("pw")));
        {
            Messages::Recorder rec;
            m_main->action(QStringLiteral("tbtnGoods"))->trigger();
            QCOMPARE(rec.texts(), QStringList{QStringLiteral("您没有该操作权限，请联系管理员！")});
            QVERIFY(!m_main->pgcMain());
            QCOMPARE(logRows(code), before);
        }
        backToLogin();
        QVERIFY(loginAs(QStringLiteral("Admin"), QString()));
        m_main->action(QStringLiteral("tbtnGoods"))->trigger();
        QCOMPARE(logRows(code), before + 1);
        QVERIFY(m_main->screen(QStringLiteral("TfrmGoods")));
    }

    void unbuiltCommandsAreDisabled_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("right");
        // Each row gives a command id and the rights code its actions must carry, covering a tab
        // screen, a modal form and a dictionary entry.
        QTest::newRow("tab") << "actQuote" << "Y01Y01A1";
        QTest::newRow("modal") << "mniCompany" << "S02M05A04";
        QTest::newRow("other-items dictionary") << "mniSupplierGrade" << "S02M03A02";
    }
    void unbuiltCommandsAreDisabled()
    {
        QFETCH(QString, id);
        QFETCH(QString, right);
        QVERIFY(loginAs(QStringLiteral("Admin"), QString()));
        const int before = Db::scalar(QStringLiteral("select count(*) from SysLog")).toInt();
        Messages::Recorder rec;
        // One id may map to several actions, for example a menu entry and a tool button. Each one
        // must carry the rights code, be disabled and show the same tooltip.
        for (GuardedAction *a : m_main->actions(id)) {
            QCOMPARE(a->rightsCode(), right);
            QVERIFY(!a->isEnabled());
            QCOMPARE(a->toolTip(), QStringLiteral("该功能尚未提供"));
            // QAction::trigger does nothing on a disabled action, so no message, no log row and no
            // tab may appear.
            a->trigger();
        }
        QVERIFY(rec.records.isEmpty());
        // The whole SysLog table is counted here, not one code, because triggering must log
        // nothing at all.
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from SysLog")).toInt(), before);
        QVERIFY(!m_main->pgcMain());
    }

    void navigationOptionFlipsAtEachShow()
    {
        // With this option on, the first show after a login hides the navigation and the next show
        // displays it again. The check is in the sequence true, false, true. cleanup switches the
        // option off again.
        QVERIFY(SetConfigValue(QStringLiteral("S01QP002"), true));
        QVERIFY(loginAs(QStringLiteral("Admin"), QString()));
        QVERIFY(!m_main->navigationShown());
        QCOMPARE(m_main->action(QStringLiteral("tbtnNav"))->text(), QStringLiteral("显示导航"));
        changeOperator();
        QVERIFY(loginAs(QStringLiteral("Admin"), QString()));
        QVERIFY(m_main->navigationShown());
        QCOMPARE(m_main->action(QStringLiteral("tbtnNav"))->text(), QStringLiteral("隐藏导航"));
        // The tool bar button flips it by hand.
        m_main->action(QStringLiteral("tbtnNav"))->trigger();
        QVERIFY(!m_main->navigationShown());
        m_main->action(QStringLiteral("tbtnNav"))->trigger();
        QVERIFY(m_main->navigationShown());
    }

    // Refresh reads the operators from the selected link's database. Enabled operators Admin and
    // 无权 appear; the disabled 停用 does not.
    void refreshUsers()
    {
        Messages::Recorder rec;
        m_login->show();
        m_login->selectLink(m_link.code);
        in<QPushButton>(m_login, "btnRefresh")->click();
        QCOMPARE(rec.last(), QStringLiteral("刷新用户成功！"));
        QComboBox *ops = in<QComboBox>(m_login, "cbbOperator");
        QStringList items;
        for (int i = 0; i < ops->count(); ++i)
            items << ops->itemText(i);
        QVERIFY(items.contains(QStringLiteral("Admin")));
        QVERIFY(items.contains(QStringLiteral("无权")));
        QVERIFY(!items.contains(QStringLiteral("停用")));
        // A link whose database is missing leaves its list as it was.
        Link broken = m_link;
        broken.code = QStringLiteral("8");
        broken.database = m_link.database + QStringLiteral("_missing");
        // "keep" serves as a marker: after the failed refresh the stored operator list must still
        // read exactly "keep".
        broken.operators = QStringLiteral("keep");
        LinksStore::saveLink(broken);
        m_login->FitLinks();
        QVERIFY(m_login->selectLink(QStringLiteral("8")));
        rec.clear();
        in<QPushButton>(m_login, "btnRefresh")->click();
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("连接参数错误，或者目标数据库丢失或损坏，无法刷新用户！")});
        QCOMPARE(LinksStore::link(QStringLiteral("8"))->operators, QStringLiteral("keep"));
        LinksStore::deleteLink(QStringLiteral("8"));
    }

    void pickOperatorFromList()
    {
        Messages::Recorder rec;
        // Stores the list as a comma-separated string. Admin comes first, so 无权 is expected at a
        // row above 0.
        LinksStore::setLinkOperators(m_link.code, QStringLiteral("Admin,无权"));
        m_login->show();
        QApplication::setActiveWindow(m_login);
        // The popup and the focus checks below need an active window. QTRY_VERIFY waits because
        // focus changes arrive through the event loop.
        QVERIFY(QTest::qWaitForWindowActive(m_login));
        m_login->selectLink(m_link.code);
        QComboBox *ops = in<QComboBox>(m_login, "cbbOperator");
        ops->setEditText(QString());
        ops->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(ops->hasFocus());
        const int row = ops->findText(QStringLiteral("无权"));
        QVERIFY(row > 0);
        // Picked from the open list as a user does: the list closes, the box
        // gets the focus back and keeps the choice.
        ops->showPopup();
        QVERIFY(ops->view()->isVisible());
        // The row is made current and then Return is pressed in the view, as a keyboard user
        // would. The list then closes and the box keeps 无权.
        ops->view()->setCurrentIndex(ops->model()->index(row, 0));
        QTest::keyClick(ops->view(), Qt::Key_Return);
        QTRY_VERIFY(!ops->view()->isVisible());
        QCOMPARE(ops->currentText(), QStringLiteral("无权"));
        in<QLineEdit>(m_login, "edtPassWord")->setText(QStringLiteral("pw"));
        in<QPushButton>(m_login, "btnOK")->click();
        QVERIFY2(rec.records.isEmpty(), qPrintable(rec.texts().join(QLatin1Char('|'))));
        QVERIFY(m_main->isVisible());
        QCOMPARE(Session::current().operatorName, QStringLiteral("无权"));
    }

    // confirm opens the database before it writes a link. A link that cannot connect is never
    // saved, and with SQLite no file is created.
    void linkEditorTestsBeforeWriting()
    {
        Messages::Recorder rec;
        // A good link of this engine is written.
        {
            QPointer<TfrmLinks> ed = new TfrmLinks(QString());
            in<QLineEdit>(ed, "edtLinksCode")->setText(QStringLiteral("20"));
            in<QLineEdit>(ed, "edtLinksName")->setText(QStringLiteral("新链接"));
            in<QComboBox>(ed, "cbbLinksMode")->setCurrentText(m_link.mode);
            in<QLineEdit>(ed, "edtLinksServer")->setText(m_link.server);
            in<QLineEdit>(ed, "edtLinksDB")->setText(m_link.database);
            in<QLineEdit>(ed, "edtLinksUser")->setText(m_link.user);
            in<QLineEdit>(ed, "edtLinksPassWord")->setText(m_link.password);
            // Typed in clear text. The saved link holds only a hash that verifyLinkPassword
            // accepts for this text.
            in<QLineEdit>(ed, "edtLinksSetPassWord")->setText(QStringLiteral("链接密码"));
            QVERIFY2(ed->confirm(), qPrintable(rec.last()));
            delete ed;
        }
        const auto saved = LinksStore::link(QStringLiteral("20"));
        QVERIFY(saved);
        QCOMPARE(saved->database, m_link.database);
        // The link password is kept as a hash, never in clear.
        QVERIFY(Passwords::isHash(saved->setPassword));
        QVERIFY(LinksStore::verifyLinkPassword(*saved, QStringLiteral("链接密码")));
        // Editing keeps the stored password when the field stays empty, and
        // can clear it on request.
        {
            QPointer<TfrmLinks> ed = new TfrmLinks(QStringLiteral("20"));
            // On edit the field starts empty even though a hash is stored. Leaving it empty keeps
            // the old hash, as the comparison after this block shows.
            QCOMPARE(in<QLineEdit>(ed, "edtLinksSetPassWord")->text(), QString());
            in<QLineEdit>(ed, "edtLinksName")->setText(QStringLiteral("改名"));
            QVERIFY(ed->confirm());
            delete ed;
        }
        QCOMPARE(LinksStore::link(QStringLiteral("20"))->setPassword, saved->setPassword);
        QCOMPARE(LinksStore::link(QStringLiteral("20"))->name, QStringLiteral("改名"));
        {
            QPointer<TfrmLinks> ed = new TfrmLinks(QStringLiteral("20"));
            // Checking this box and confirming saves the link with an empty link password.
            in<QCheckBox>(ed, "chkClearSetPassWord")->setChecked(true);
            QVERIFY(ed->confirm());
            delete ed;
        }
        QVERIFY(LinksStore::link(QStringLiteral("20"))->setPassword.isEmpty());
        // A database that cannot be opened writes nothing.
        {
            QPointer<TfrmLinks> ed = new TfrmLinks(QString());
            in<QLineEdit>(ed, "edtLinksCode")->setText(QStringLiteral("21"));
            in<QComboBox>(ed, "cbbLinksMode")->setCurrentText(m_link.mode);
            in<QLineEdit>(ed, "edtLinksServer")->setText(m_link.server);
            in<QLineEdit>(ed, "edtLinksDB")->setText(QStringLiteral("nosuchdb"));
            in<QLineEdit>(ed, "edtLinksUser")->setText(m_link.user);
            QVERIFY(!ed->confirm());
            // The fixed prefix is followed by further text, and the length check proves that some
            // detail beyond the prefix was added. The dialog title is also checked.
            QVERIFY(rec.last().startsWith(QStringLiteral("您的设置有误！请重新配置。\n")));
            QVERIFY(rec.last().length() > QStringLiteral("您的设置有误！请重新配置。\n").length());
            QCOMPARE(rec.records.last().title, QStringLiteral("错误"));
            delete ed;
        }
        QVERIFY(!LinksStore::link(QStringLiteral("21")));
        if (TestDb::target().kind == DbKindSQLite)
            QVERIFY(!QFile::exists(QDir(AppHome::databaseFolder()).filePath(QStringLiteral("nosuchdb"))));
    }

    void linkPasswordGuardsDelete()
    {
        Link guarded = m_link;
        guarded.code = QStringLiteral("30");
        guarded.setPassword = Passwords::hash(QStringLiteral("Secret"));
        LinksStore::saveLink(guarded);
        m_login->show();
        m_login->FitLinks();
        QVERIFY(m_login->selectLink(QStringLiteral("30")));
        Messages::Recorder rec;
        QStringList typed{QStringLiteral("secret"), QStringLiteral("Secret")};
        // Stands in for the modal run of each dialog. For the password dialog it types each entry
        // of `typed` in turn and clicks OK until the dialog reports Accepted. Here "secret" fails,
        // since the match is case sensitive, and "Secret" passes. Any other dialog is rejected.
        ShellModal::setRunner([&](QDialog *d) {
            auto *dlg = qobject_cast<TfrmLoginSetPassWord *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            for (const QString &t : typed) {
                dlg->findChild<QLineEdit *>(QStringLiteral("edtPassWord"))->setText(t);
                dlg->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
                if (dlg->result() == QDialog::Accepted)
                    return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
        in<QPushButton>(m_login, "btnDelete")->click();
        // The one failed attempt produces exactly one message, with an empty title, and the link
        // is still deleted after the second attempt.
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("密码错误！")});
        QCOMPARE(rec.records.first().title, QString());
        QVERIFY(!LinksStore::link(QStringLiteral("30")));
        // Without a link password the link goes at once.
        Link open = m_link;
        open.code = QStringLiteral("31");
        LinksStore::saveLink(open);
        m_login->FitLinks();
        QVERIFY(m_login->selectLink(QStringLiteral("31")));
        int dialogs = 0;
        // Counts every dialog shown. Zero proves that a link without a link password is deleted
        // without asking.
        ShellModal::setRunner([&](QDialog *) { ++dialogs; return int(QDialog::Rejected); });
        rec.clear();
        in<QPushButton>(m_login, "btnDelete")->click();
        QCOMPARE(dialogs, 0);
        QVERIFY(rec.records.isEmpty());
        QVERIFY(!LinksStore::link(QStringLiteral("31")));
    }

    void linkPasswordGuardsProperties()
    {
        Link guarded = m_link;
        guarded.code = QStringLiteral("32");
        guarded.setPassword = Passwords::hash(QStringLiteral("pw"));
        LinksStore::saveLink(guarded);
        m_login->show();
        m_login->FitLinks();
        QVERIFY(m_login->selectLink(QStringLiteral("32")));
        QStringList shown;
        // Records each dialog's object name in the order shown. The password prompt must come
        // before the link editor, and the editor must open on link 32.
        ShellModal::setRunner([&](QDialog *d) {
            shown << d->objectName();
            if (auto *dlg = qobject_cast<TfrmLoginSetPassWord *>(d)) {
                dlg->findChild<QLineEdit *>(QStringLiteral("edtPassWord"))->setText(QStringLiteral("pw"));
                // The dialog's own confirm decides the result, so a wrong password would stop the
                // editor from opening.
                return dlg->confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
            }
            if (auto *ed = qobject_cast<TfrmLinks *>(d)) {
                // The editor opens on the chosen link.
                if (ed->findChild<QLineEdit *>(QStringLiteral("edtLinksCode"))->text() != QLatin1String("32"))
                    shown << QStringLiteral("wrong link");
                // The editor is rejected, so link 32 must still exist afterwards. It is then
                // deleted and the list refitted.
                ed->reject();
            }
            return int(QDialog::Rejected);
        });
        in<QPushButton>(m_login, "btnProperty")->click();
        QCOMPARE(shown, (QStringList{QStringLiteral("TfrmLoginSetPassWord"), QStringLiteral("TfrmLinks")}));
        QVERIFY(LinksStore::link(QStringLiteral("32")));
        LinksStore::deleteLink(QStringLiteral("32"));
        m_login->FitLinks();
    }

    void passwordChange()
    {
        // A separate operator, 0104, is used so that changing its password leaves Admin and 0103
        // untouched for other tests.
        addOperator(QStringLiteral("0104"), QStringLiteral("改密"), Passwords::hash(QStringLiteral("old")), true);
        QVERIFY(loginAs(QStringLiteral("改密"), QStringLiteral("old")));
        Messages::Recorder rec;
        QPointer<TfrmPassWord> d = new TfrmPassWord(m_main);
        auto set = [&](const QString &o, const QString &n, const QString &c) {
            in<QLineEdit>(d, "edtOldPassWord")->setText(o);
            in<QLineEdit>(d, "edtNewPassWord")->setText(n);
            in<QLineEdit>(d, "edtCheckPassWord")->setText(c);
        };
        // Refusals that never reach the database: checked with it closed.
        Db::closeShared();
        set(QStringLiteral("old"), QStringLiteral("a"), QStringLiteral("b"));
        // New and check passwords differ. The next case makes the new password equal the old one.
        // Both messages are recorded in this order while the connection is closed.
        QVERIFY(!d->confirm());
        set(QStringLiteral("old"), QStringLiteral("old"), QStringLiteral("old"));
        QVERIFY(!d->confirm());
        QCOMPARE(rec.texts(), (QStringList{QStringLiteral("新设密码与验证密码不一致，请重新输入！"),
                                           QStringLiteral("新设密码与原始密码一致，请重新输入！")}));
        // After these refusals the new and check fields are emptied.
        QVERIFY(in<QLineEdit>(d, "edtNewPassWord")->text().isEmpty());
        QVERIFY(in<QLineEdit>(d, "edtCheckPassWord")->text().isEmpty());
        // Log in again to reopen the connection.
        m_main->hide();
        QVERIFY(loginAs(QStringLiteral("改密"), QStringLiteral("old")));
        rec.clear();
        set(QStringLiteral("wrong"), QStringLiteral("new"), QStringLiteral("new"));
        // A wrong old password gets the same message as a refused login.
        QVERIFY(!d->confirm());
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("用户密码错误，请重新输入！")});
        set(QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("new"));
        QVERIFY(d->confirm());
        // Success gives exactly one message, and the stored value becomes a hash.
        QCOMPARE(rec.records.size(), 1);
        const QString stored = Db::scalar(QStringLiteral("select OperatorPassWord from DicOperator where OperatorCode='0104'")).toString();
        QVERIFY(Passwords::isHash(stored));
        backToLogin();
        // After the change the old password is refused and the new one accepted.
        QVERIFY(!loginAs(QStringLiteral("改密"), QStringLiteral("old")));
        QVERIFY(loginAs(QStringLiteral("改密"), QStringLiteral("new")));
    }
};

// QTEST_MAIN creates the application and runs the private slots in declaration order, calling
// cleanup after each test.
QTEST_MAIN(TestShellLogin)
#include "tst_shell_login.moc"
