#include "ShotKit.h"

#include "BenchKit.h"
#include "shell/ShellStart.h"
#include "shell/ShellStyles.h"
#include "ui/AppStyle.h"

#include <QDir>
#include <QTest>
#include <QWidget>

namespace ShotKit {

QString start(int argc, char **argv)
{
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    ShellStart::prepareApplication();
    if (argc > 2)
        ShellStyles::apply(QString::fromLocal8Bit(argv[2]));
    // Screens that switch the style themselves (设置皮肤) reach the shell's styles.
    AppStyle::setApplier([](const QString &name) { return ShellStyles::apply(name); });
    QTextStream err(stderr);
    return BenchKit::openDatabase(err) ? out : QString();
}

void shoot(QWidget &w, const QString &out, const QString &name, int settleMs)
{
    w.show();
    QTest::qWait(settleMs);
    w.grab().save(out + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace ShotKit
