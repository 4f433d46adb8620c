// Saves pictures of the shell's windows into a folder, for looking at them:
//   xvfb-run -a -s "-screen 0 1600x1000x24" shot_shell OUTDIR [STYLE CAPTION]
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

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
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
        // As a user switches it: the window has to make room by itself.
        ed->findChild<QComboBox *>(QStringLiteral("cbbLinksMode"))->setCurrentText(QStringLiteral("PostgreSQL"));
        save(ed, out + QStringLiteral("/links_pg.png"));
        ed->close();
    }
    {
        // The operator picked from the drop-down list.
        auto *ops = w.login->findChild<QComboBox *>(QStringLiteral("cbbOperator"));
        ops->setEditText(QString());
        w.login->activateWindow();
        ops->setFocus(Qt::MouseFocusReason);
        QTest::qWait(100);
        ops->showPopup();
        QTest::qWait(100);
        ops->view()->setCurrentIndex(ops->model()->index(ops->findText(QStringLiteral("Admin")), 0));
        QTest::keyClick(ops->view(), Qt::Key_Return);
        save(w.login, out + QStringLiteral("/login_picked.png"));
    }
    {
        // Qt's own dialogs.
        QFileDialog fd(w.login, QStringLiteral("导出PDF"), dir.path());
        fd.setAcceptMode(QFileDialog::AcceptSave);
        fd.setNameFilters({QStringLiteral("PDF 文件 (*.pdf)")});
        fd.resize(760, 460);   // as FileDialogs opens it
        if (auto *split = fd.findChild<QSplitter *>(QStringLiteral("splitter")))
            split->setSizes({160, 600});
        fd.show();
        save(&fd, out + QStringLiteral("/filedialog.png"));
        fd.close();
        QPrinter printer;
        QPrintDialog pd(&printer, w.login);
        pd.show();
        save(&pd, out + QStringLiteral("/printdialog.png"));
        pd.close();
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
    {
        // The business date's calendar, opened.
        auto *date = w.main->findChild<QDateEdit *>(QStringLiteral("dtpBusinessDate"));
        date->setDate(QDate(2026, 8, 14));   // a month of six week rows
        QCalendarWidget *cal = date->calendarWidget();
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 8, date->height() / 2));
        QTest::qWait(150);
        save(cal->window(), out + QStringLiteral("/calendar.png"));
        cal->window()->close();
    }
    // The 系统配置 menu, opened.
    QMenu *sys = w.main->menuBar()->findChild<QMenu *>(QStringLiteral("mniSystem"));
    sys->popup(w.main->mapToGlobal(QPoint(10, 30)));
    save(sys, out + QStringLiteral("/menu.png"));
    sys->close();
    return 0;
}
