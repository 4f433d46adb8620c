// The login window's operator list worked as a user does, on both engines:
// Esc in the open list closes the list only, and an operator added meanwhile
// is offered without "刷新用户" when the window comes back or the list opens.
#include "shell/LoginFrm.h"
#include "shell/MainFrm.h"
#include "shell/ShellModal.h"

#include "core/AppHome.h"
#include "core/LinksStore.h"
#include "core/Session.h"
#include "support/TestDb.h"
#include "ui/Messages.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestLoginKeys : public QObject {
    Q_OBJECT
    Link m_link;
    TfrmMain *m_main = nullptr;
    TfrmLogin *m_login = nullptr;
    int m_closedByUser = 0;

    template <typename T>
    T *in(QWidget *w, const char *name)
    {
        // A missing widget aborts the whole run through qFatal instead of failing one test,
        // because every caller uses the pointer at once.
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        if (!c)
            qFatal("widget %s not found", name);
        return c;
    }
    QStringList offered()
    {
        QComboBox *ops = in<QComboBox>(m_login, "cbbOperator");
        QStringList items;
        for (int i = 0; i < ops->count(); ++i)
            items << ops->itemText(i);
        return items;
    }
    void addOperator(const QString &code, const QString &name)
    {
        // Written straight into DicOperator behind the login window's back, enabled and with an
        // empty password, so the window can only show it by reading the table again.
        Db::exec(QStringLiteral("insert into DicOperator (OperatorCode, OperatorName, OperatorType, OperatorPassWord, OperatorEnabled, OperatorRole, OperatorDept)"
                                " values (?,?,?,?,?,?,?)"),
                 {code, name, QStringLiteral("操作员"), QString(), true, QString(), QStringLiteral("销售部")});
    }
    bool showLogin()
    {
        m_login->show();
        // Key clicks reach only the active window, so activation is forced and awaited; a false
        // return fails the calling test.
        QApplication::setActiveWindow(m_login);
        return QTest::qWaitForWindowActive(m_login);
    }

private slots:
    void initTestCase()
    {
        // Each run gets a fresh test database and a link with code "9" pointing the program's home
        // at it; both tests select this link by its code.
        VANTOR_DB_INIT();
        m_link = TestDb::homeLinkedToTestDatabase(QStringLiteral("9"));
        Messages::installCoreHook();
        m_main = new TfrmMain;
        // The login window is parented to the main window and deleted first in cleanupTestCase,
        // which removes it from the main window's children so it is not deleted twice.
        m_login = new TfrmLogin(m_main);
        m_login->setMaximiseMain(false);
        // This stands in for the program's own wiring, so that 变更操作员 on the main window brings the
        // login window back up.
        QObject::connect(m_main, &TfrmMain::changeOperatorRequested, m_login, [this] { m_login->show(); });
        // Counts how often the user closed the login window; the Esc test checks it reaches one
        // and then resets it to zero for the next test.
        QObject::connect(m_login, &TfrmLogin::closedByUser, this, [this] { ++m_closedByUser; });
    }
    void cleanupTestCase()
    {
        delete m_login;
        delete m_main;
        ShellModal::setRunner({});
        LinksStore::closeDb();
        TestDb::tearDown();
    }

    void escapeInTheOpenListClosesOnlyTheList()
    {
        // Three operators give the two Down presses room to move within the list before it is
        // opened.
        LinksStore::setLinkOperators(m_link.code, QStringLiteral("Admin,甲,乙"));
        QVERIFY(showLogin());
        m_login->selectLink(m_link.code);
        QComboBox *ops = in<QComboBox>(m_login, "cbbOperator");
        ops->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(ops->hasFocus());
        // Through the names with the arrows, then the list opened from the keyboard.
        QTest::keyClick(ops, Qt::Key_Down);
        QTest::keyClick(ops, Qt::Key_Down);
        // Alt+Down opens the list from the keyboard, as a user without a mouse would.
        QTest::keyClick(ops, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(ops->view()->isVisible());
        // Esc goes to whatever holds focus inside the open list, falling back to its view, so it
        // reaches the list and not the window.
        QWidget *inList = QApplication::focusWidget() ? QApplication::focusWidget() : ops->view();
        QTest::keyClick(inList, Qt::Key_Escape);
        QTRY_VERIFY(!ops->view()->isVisible());
        QVERIFY(m_login->isVisible());
        QCOMPARE(m_closedByUser, 0);
        // Esc in the window itself, a moment later, still closes it.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(m_login);
        QVERIFY(QTest::qWaitForWindowActive(m_login));
        QTest::keyClick(in<QLineEdit>(m_login, "edtPassWord"), Qt::Key_Escape);
        QVERIFY(!m_login->isVisible());
        QCOMPARE(m_closedByUser, 1);
        m_closedByUser = 0;
    }

    void newOperatorOfferedWithoutRefresh()
    {
        Messages::Recorder rec;
        LinksStore::setLinkOperators(m_link.code, QStringLiteral("Admin"));
        QVERIFY(showLogin());
        m_login->selectLink(m_link.code);
        in<QComboBox>(m_login, "cbbOperator")->setEditText(QStringLiteral("Admin"));
        in<QLineEdit>(m_login, "edtPassWord")->clear();
        QTest::mouseClick(in<QPushButton>(m_login, "btnOK"), Qt::LeftButton);
        // On failure the recorded messages, such as a refused login, are shown in the test output.
        QVERIFY2(m_main->isVisible(), qPrintable(rec.texts().join(QLatin1Char('|'))));
        // Added while logged in; 变更操作员 brings the window back with it.
        addOperator(QStringLiteral("0201"), QStringLiteral("新来的"));
        m_main->action(QStringLiteral("mniChangeOperator"))->trigger();
        QVERIFY(m_login->isVisible());
        QVERIFY2(offered().contains(QStringLiteral("新来的")), qPrintable(offered().join(QLatin1Char(','))));
        // Added while the window is up: opening the list offers it.
        addOperator(QStringLiteral("0202"), QStringLiteral("又来的"));
        QComboBox *ops = in<QComboBox>(m_login, "cbbOperator");
        // Clicks 6 pixels in from the right edge, on the drop-down arrow, to open the list the way
        // a user does.
        QTest::mouseClick(ops, Qt::LeftButton, {}, QPoint(ops->width() - 6, ops->height() / 2));
        QTRY_VERIFY(ops->view()->isVisible());
        QVERIFY2(offered().contains(QStringLiteral("又来的")), qPrintable(offered().join(QLatin1Char(','))));
        ops->hidePopup();
        // The whole round, login included, raised no message at all.
        QVERIFY(rec.records.isEmpty());
        QCOMPARE(m_closedByUser, 0);
    }
};

QTEST_MAIN(TestLoginKeys)
#include "tst_login_keys.moc"
