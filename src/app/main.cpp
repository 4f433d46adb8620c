// The program: until the shell's windows land it prepares the application
// home on first start and shows a plain window.

#include "core/AppHome.h"
#include "core/Database.h"
#include "core/HomeSetup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QMessageBox>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantor"));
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
        QMessageBox::critical(nullptr, QStringLiteral("错误"), e.message());
        return 1;
    }
    QLabel w(QStringLiteral("程序目录已准备好：%1\n主窗口尚未提供。").arg(home));
    w.setWindowTitle(QString::fromUtf8(HomeSetup::SoftName));
    w.setMargin(24);
    w.show();
    return app.exec();
}
