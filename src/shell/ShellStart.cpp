#include "ShellStart.h"

#include "LoginFrm.h"
#include "LogoFrm.h"
#include "MainFrm.h"

#include "core/DbError.h"
#include "core/LinksStore.h"
#include "ui/Messages.h"
#include "ui/QtTranslations.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontDatabase>
#include <QIcon>
#include <QLocale>
#include <QStandardPaths>
#include <QTimer>

void ShellStart::prepareApplication()
{
    // The icon theme's folders of the system, also where the platform does
    // not name them (the offscreen platform of tests, bare X servers).
    QStringList iconPaths = QIcon::themeSearchPaths();
    for (const QString &dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                        QStandardPaths::LocateDirectory))
        if (!iconPaths.contains(dir))
            iconPaths << dir;
    QIcon::setThemeSearchPaths(iconPaths);
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    // Dates and day names in Chinese, whatever the desktop's language.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Qt's own dialogs and tooltips in Chinese too.
    QtTranslations::install();
    // Chinese text needs a CJK face; Noto Sans CJK comes with the system.
    for (const char *family : {"Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Micro Hei"}) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(family))) {
            QFont f(QString::fromLatin1(family));
            f.setPointSize(10);
            QApplication::setFont(f);
            break;
        }
    }
    Messages::installCoreHook();
}

ShellWindows ShellStart::start(int splashMs, bool quitOnClose)
{
    ShellWindows w;
    TfrmLogo *splash = nullptr;
    QElapsedTimer shown;
    if (splashMs > 0) {
        splash = new TfrmLogo;
        splash->show();
        splash->repaint();
        QCoreApplication::processEvents();
        shown.start();
    }
    w.main = new TfrmMain;
    try {
        const QString title = LinksStore::applicationTitle();
        QApplication::setApplicationDisplayName(title);
        w.main->setWindowTitle(title);
    } catch (const DbError &e) {
        Messages::error(e.message());
    }
    w.login = new TfrmLogin(w.main);
    if (splash) {
        // The splash stays up for its full time while the windows are built.
        const qint64 left = splashMs - shown.elapsed();
        if (left > 0) {
            QEventLoop loop;
            QTimer::singleShot(int(left), &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    if (quitOnClose) {
        QApplication::setQuitOnLastWindowClosed(false);
        QObject::connect(w.login, &TfrmLogin::closedByUser, qApp, &QCoreApplication::quit);
        QObject::connect(w.main, &TfrmMain::closed, qApp, &QCoreApplication::quit);
    }
    QObject::connect(w.main, &TfrmMain::changeOperatorRequested, w.login, [l = w.login] {
        l->show();
        l->raise();
        l->activateWindow();
    });
    w.login->show();
    if (splash) {
        splash->hide();
        delete splash;
    }
    return w;
}
