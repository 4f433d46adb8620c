// A screen opened in a tab is built where it stays: inside the main window's
// tab pages from its first widget on, so that nothing of it is styled for
// another place and styled again once moved into the window.
#include "support/TestDb.h"
#include "app/Program.h"
#include "shell/MainFrm.h"
#include "shell/ShellStart.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

#include <QPointer>
#include <QTabWidget>
#include <QtTest>

namespace {
// Records the window it stands in while it is being built.
class ProbeScreen : public QWidget {
public:
    explicit ProbeScreen(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("TProbeScreen"));
        builtIn = window();
    }
    static inline QPointer<QWidget> builtIn;
};
} // namespace

class TestTabBuilt : public QObject {
    Q_OBJECT
    Messages::Recorder m_messages;

private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
        ShellStart::prepareApplication();
        Program::registerScreens();
        Program::installServices();
        ScreenRegistry::registerTabScreen<ProbeScreen>(QStringLiteral("TProbeScreen"), QStringLiteral("探针"), QStringLiteral("TsProbe"));
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    void screenIsBuiltInsideTheMainWindow()
    {
        TfrmMain main;
        main.showAfterLogin(QDate(2026, 12, 14), false);
        QWidget *screen = main.OpenModuleTab(QStringLiteral("探针"), QStringLiteral("TsProbe"), QStringLiteral("TProbeScreen"));
        QVERIFY(screen);
        QCOMPARE(ProbeScreen::builtIn.data(), static_cast<QWidget *>(&main));
        QVERIFY(screen->isVisible());
        QCOMPARE(main.pgcMain()->currentWidget()->objectName(), QStringLiteral("TsProbe"));
    }
};

QTEST_MAIN(TestTabBuilt)
#include "tst_tabbuilt.moc"
