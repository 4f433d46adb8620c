#include "ProgramShot.h"

#include "app/Program.h"
#include "core/AppHome.h"
#include "core/DemoData.h"
#include "core/HomeSetup.h"
#include "core/LinksStore.h"
#include "shell/LoginFrm.h"
#include "shell/MainFrm.h"
#include "shell/ShellStyles.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

namespace ProgramShot {

ShellWindows start(const QTemporaryDir &dir, int argc, char **argv, QString *out, const std::function<void(QSqlDatabase &)> &seed)
{
    *out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(*out);
    const QString home = dir.filePath(QStringLiteral("home"));
    AppHome::setCurrent(home);
    HomeSetup::create(home);
    {
        const auto link = LinksStore::link(QStringLiteral("1"));
        const DbTarget target = LinksStore::targetFor(*link, home);
        QSqlDatabase db = Db::open(target, QStringLiteral("shot"));
        DemoData::addSampleFirm(db, QDate::currentDate());
        if (seed)
            seed(db);
    }
    Db::close(QStringLiteral("shot"));
    ShellStart::prepareApplication();
    Program::registerScreens();
    Program::installServices();
    ShellWindows w = ShellStart::start(0, false);
    w.login->setMaximiseMain(false);
    w.login->findChild<QComboBox *>(QStringLiteral("cbbOperator"))->setEditText(QStringLiteral("Admin"));
    w.login->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    w.main->resize(1360, 860);
    if (argc > 2)
        ShellStyles::apply(QString::fromLocal8Bit(argv[2]));
    return w;
}

} // namespace ProgramShot
