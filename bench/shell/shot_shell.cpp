// Saves pictures of the shell's windows into a folder, for looking at them:
//   xvfb-run -a -s "-screen 0 1600x1000x24" shot_shell OUTDIR [STYLE]
#include "app/Program.h"
#include "core/AppHome.h"
#include "core/HomeSetup.h"
#include "core/LinksStore.h"
#include "shell/AboutUsFrm.h"
#include "shell/LinksFrm.h"
#include "shell/LoginFrm.h"
#include "shell/MainFrm.h"
#include "shell/PassWordFrm.h"
#include "shell/LogoFrm.h"
#include "shell/ShellStart.h"
#include "shell/ShellStyles.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
void save(QWidget *w, const QString &file)
{
    QTest::qWait(150);
    w->grab().save(file);
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    AppHome::setCurrent(home);
    HomeSetup::create(home);
    if (argc > 2)
        LinksStore::selectSkin(QString::fromLocal8Bit(argv[2]));
    ShellStart::prepareApplication();
    Program::registerScreens();
    Program::installServices();
    {
        TfrmLogo logo;
        logo.show();
        save(&logo, out + QStringLiteral("/splash.png"));
    }
    ShellWindows w = ShellStart::start(0, false);
    save(w.login, out + QStringLiteral("/login.png"));
    {
        auto *ed = new TfrmLinks(QStringLiteral("1"), w.login);
        ed->show();
        save(ed, out + QStringLiteral("/links.png"));
        ed->findChild<QComboBox *>(QStringLiteral("cbbLinksMode"))->setCurrentText(QStringLiteral("PostgreSQL"));
        ed->adjustSize();
        save(ed, out + QStringLiteral("/links_pg.png"));
        ed->close();
    }
    Messages::Recorder quiet;
    w.login->setMaximiseMain(false);
    w.login->findChild<QComboBox *>(QStringLiteral("cbbOperator"))->setEditText(QStringLiteral("Admin"));
    w.login->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    w.main->resize(1280, 800);
    w.main->action(QStringLiteral("mniLog"))->isEnabled();
    save(w.main, out + QStringLiteral("/main.png"));
    if (w.main->action(QStringLiteral("mniFr3Mng"))->isEnabled()) {
        w.main->action(QStringLiteral("mniFr3Mng"))->trigger();
        save(w.main, out + QStringLiteral("/main_tab.png"));
    }
    {
        auto *about = new TfrmAboutUs(w.main);
        about->show();
        save(about, out + QStringLiteral("/about.png"));
        about->close();
        auto *pw = new TfrmPassWord(w.main);
        pw->show();
        save(pw, out + QStringLiteral("/password.png"));
        pw->close();
    }
    // The 系统配置 menu, opened.
    QMenu *sys = w.main->menuBar()->findChild<QMenu *>(QStringLiteral("mniSystem"));
    sys->popup(w.main->mapToGlobal(QPoint(10, 30)));
    save(sys, out + QStringLiteral("/menu.png"));
    sys->close();
    return 0;
}
