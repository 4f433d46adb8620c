// Start-up figures on SQLite, offscreen, through the program's own start-up
// path (splash wait excluded): program start to login window shown, and
// "确定登录 &O" to main window shown; then the whole way from program start
// to the main window drawn, without the start page (as the program started
// before it had one) and with 工作台 opened and drawn, on an empty account
// set and on the sample firm (`vantorctl init --demo`).
#include "BenchKit.h"
#include "app/Program.h"
#include "core/AppHome.h"
#include "core/Config.h"
#include "core/Database.h"
#include "core/DemoData.h"
#include "core/Workbench.h"
#include "core/HomeSetup.h"
#include "core/LinksStore.h"
#include "shell/LoginFrm.h"
#include "shell/MainFrm.h"
#include "shell/ShellStart.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {
double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }
void settle() { QCoreApplication::processEvents(); }
using BenchKit::median;
}

int main(int argc, char **argv)
{
    QElapsedTimer processStart;
    processStart.start();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    AppHome::setCurrent(home);

    QElapsedTimer t;
    t.start();
    HomeSetup::create(home);
    const double firstStartSetup = ms(t);

    // First start-up in this process: what the user waits for after the splash.
    t.restart();
    ShellStart::prepareApplication();
    Program::registerScreens();
    Program::installServices();
    ShellWindows w = ShellStart::start(0, false);
    settle();
    const double firstLoginShown = ms(t);
    const double sinceProcessStart = ms(processStart);

    Messages::Recorder quiet;
    auto loginOnce = [&w]() {
        w.login->setMaximiseMain(false);
        w.login->findChild<QComboBox *>(QStringLiteral("cbbOperator"))->setEditText(QStringLiteral("Admin"));
        w.login->findChild<QLineEdit *>(QStringLiteral("edtPassWord"))->clear();
        QElapsedTimer l;
        l.start();
        w.login->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        settle();
        return ms(l);
    };
    QList<double> logins{loginOnce()};
    const double firstLogin = logins.first();

    // Repeated start-ups and logins (warm caches, same home).
    QList<double> starts;
    for (int i = 0; i < 10; ++i) {
        delete w.login;
        delete w.main;
        Db::closeShared();
        t.restart();
        w = ShellStart::start(0, false);
        settle();
        starts << ms(t);
        logins << loginOnce();
    }
    if (!w.main->isVisible())
        std::printf("warning: the last login did not show the main window: %s\n", qPrintable(quiet.last()));

    // Program start to the main window drawn (login window, login, main
    // window, and the start page when the option opens it), median of 7.
    auto startToDrawn = [&](bool startPage) {
        SetConfigValue(QString::fromLatin1(Workbench::OpenAfterLoginOption), startPage);
        QList<double> runs;
        for (int i = 0; i < 7; ++i) {
            delete w.login;
            delete w.main;
            Db::closeShared();
            QElapsedTimer whole;
            whole.start();
            w = ShellStart::start(0, false);
            settle();
            w.login->setMaximiseMain(false);
            w.login->findChild<QComboBox *>(QStringLiteral("cbbOperator"))->setEditText(QStringLiteral("Admin"));
            w.login->findChild<QLineEdit *>(QStringLiteral("edtPassWord"))->clear();
            w.login->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
            settle();
            w.main->repaint();
            runs << ms(whole);
            if (startPage != (w.main->screen(QStringLiteral("TfrmWorkbench")) != nullptr))
                std::printf("warning: the start page was %s\n", startPage ? "not opened" : "opened");
        }
        return median(runs);
    };
    const double emptyWithout = startToDrawn(false);
    const double emptyWith = startToDrawn(true);
    // The sample firm in the same account set.
    DemoData::addSampleFirm(Db::shared(), QDate::currentDate());
    const double demoWithout = startToDrawn(false);
    const double demoWith = startToDrawn(true);

    std::printf("shell start-up on SQLite (offscreen, splash wait excluded)\n");
    std::printf("  first start, home set-up (once per installation): %8.1f ms\n", firstStartSetup);
    std::printf("  program start to login window shown, first:       %8.1f ms\n", firstLoginShown);
    std::printf("  process start to login window shown, first:       %8.1f ms (home set-up subtracted)\n",
                sinceProcessStart - firstStartSetup);
    std::printf("  program start to login window shown, median of 10: %7.1f ms (target <= 300)\n", median(starts));
    std::printf("  login to main window shown, first:                 %7.1f ms\n", firstLogin);
    std::printf("  login to main window shown, median of 11:          %7.1f ms (target <= 200)\n", median(logins));
    std::printf("program start to main window drawn, median of 7 (login window, login, main window)\n");
    std::printf("  empty account set, without start page:           %8.1f ms\n", emptyWithout);
    std::printf("  empty account set, with 工作台 drawn:              %8.1f ms (%+.1f ms; target <= +300)\n", emptyWith, emptyWith - emptyWithout);
    std::printf("  sample firm, without start page:                 %8.1f ms\n", demoWithout);
    std::printf("  sample firm, with 工作台 drawn:                    %8.1f ms (%+.1f ms; target <= +300)\n", demoWith, demoWith - demoWithout);
    delete w.login;
    delete w.main;
    return 0;
}
