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
#include <ctime>
#include <utility>

namespace {
double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }
// The program's processor time: less disturbed than the clock by other
// programs sharing the processors.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}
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
        QList<double> runs, cpu;
        for (int i = 0; i < 7; ++i) {
            delete w.login;
            delete w.main;
            Db::closeShared();
            QElapsedTimer whole;
            whole.start();
            const double cpuStart = cpuMs();
            w = ShellStart::start(0, false);
            settle();
            w.login->setMaximiseMain(false);
            w.login->findChild<QComboBox *>(QStringLiteral("cbbOperator"))->setEditText(QStringLiteral("Admin"));
            w.login->findChild<QLineEdit *>(QStringLiteral("edtPassWord"))->clear();
            w.login->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
            settle();
            w.main->repaint();
            runs << ms(whole);
            cpu << cpuMs() - cpuStart;
            QWidget *page = w.main->screen(QStringLiteral("TfrmWorkbench"));
            if (startPage != (page != nullptr) || (page && !page->isVisible()))
                std::printf("warning: the start page was %s\n", !page ? "not opened" : startPage ? "not drawn" : "opened");
        }
        return std::pair{median(runs), median(cpu)};
    };
    const auto emptyWithout = startToDrawn(false);
    const auto emptyWith = startToDrawn(true);
    // The sample firm in the same account set.
    DemoData::addSampleFirm(Db::shared(), QDate::currentDate());
    const auto demoWithout = startToDrawn(false);
    const auto demoWith = startToDrawn(true);

    std::printf("shell start-up on SQLite (offscreen, splash wait excluded)\n");
    std::printf("  first start, home set-up (once per installation): %8.1f ms\n", firstStartSetup);
    std::printf("  program start to login window shown, first:       %8.1f ms\n", firstLoginShown);
    std::printf("  process start to login window shown, first:       %8.1f ms (home set-up subtracted)\n",
                sinceProcessStart - firstStartSetup);
    std::printf("  program start to login window shown, median of 10: %7.1f ms (target <= 300)\n", median(starts));
    std::printf("  login to main window shown, first:                 %7.1f ms\n", firstLogin);
    std::printf("  login to main window shown, median of 11:          %7.1f ms (target <= 200)\n", median(logins));
    std::printf("program start to main window drawn, median of 7 (login window, login, main window)\n");
    auto line = [](const char *what, std::pair<double, double> v, std::pair<double, double> base) {
        std::printf("  %-40s %8.1f ms (processor %6.1f ms)", what, v.first, v.second);
        if (base.first > 0)
            std::printf("  %+.1f ms (processor %+.1f ms; target <= +300)", v.first - base.first, v.second - base.second);
        std::printf("\n");
    };
    line("empty account set, without start page:", emptyWithout, {0.0, 0.0});
    line("empty account set, with the start page:", emptyWith, emptyWithout);
    line("sample firm, without start page:", demoWithout, {0.0, 0.0});
    line("sample firm, with the start page:", demoWith, demoWithout);
    delete w.login;
    delete w.main;
    return 0;
}
