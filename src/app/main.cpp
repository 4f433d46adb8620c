// The program: prepares the application home on first start, then runs the
// shell (splash, login window, main window).

#include "admin/AdminScreens.h"
#include "core/AppHome.h"
#include "core/Database.h"
#include "core/HomeSetup.h"
#include "shell/ShellStart.h"
#include "ui/Messages.h"
#include "ui/QtTranslations.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantor"));
    // Before the first message box: Qt's buttons and dialogs in Chinese.
    QtTranslations::install();
    QCommandLineParser p;
    p.addHelpOption();
    p.addOption({QStringLiteral("home"), QStringLiteral("程序目录"), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("no-splash"), QStringLiteral("不显示启动画面")});
    p.process(app);
    const QString home = AppHome::resolve(p.value(QStringLiteral("home")));
    AppHome::setCurrent(home);
    try {
        if (!AppHome::exists(home))
            HomeSetup::create(home);
    } catch (const DbError &e) {
        Messages::error(e.message());
        return 1;
    }
    ShellStart::prepareApplication();
    RegisterAdminScreens();
    ShellStart::start(p.isSet(QStringLiteral("no-splash")) ? 0 : 2000);
    return app.exec();
}
