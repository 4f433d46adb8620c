// The program: prepares the application home on first start, then runs the
// shell (splash, login window, main window). `--list-screens` prints what is
// built and reachable and exits without a display.

#include "Program.h"
#include "core/AppHome.h"
#include "core/DbError.h"
#include "core/HomeSetup.h"
#include "shell/ShellStart.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <cstring>

namespace {
int listScreens(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Program::registerScreens();
    QTextStream out(stdout);
    for (const QString &line : Program::screenListing())
        out << line << '\n';
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    AppHome::settleRuntimeFolder();
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--list-screens") == 0)
            return listScreens(argc, argv);

    QApplication app(argc, argv);
    // Before the first message box: the Chinese locale, Qt's buttons and
    // dialogs in Chinese.
    Program::prepareApplication();
    QCommandLineParser p;
    p.addHelpOption();
    p.addOption({QStringLiteral("home"), QStringLiteral("程序目录"), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("no-splash"), QStringLiteral("不显示启动画面")});
    p.addOption({QStringLiteral("list-screens"), QStringLiteral("列出已注册的界面和主窗口命令后退出")});
    p.process(app);
    const QString home = AppHome::resolve(p.value(QStringLiteral("home")));
    AppHome::setCurrent(home);
    try {
        if (!AppHome::exists(home))
            HomeSetup::create(home);
    } catch (const DbError &e) {
        Messages::error(e.userMessage());
        return 1;
    }
    ShellStart::prepareApplication();
    Program::registerScreens();
    Program::installServices();
    ShellStart::start(p.isSet(QStringLiteral("no-splash")) ? 0 : 2000);
    return app.exec();
}
