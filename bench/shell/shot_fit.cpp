// Pictures of the whole display while the program runs on it, for looking at
// a window's fit and its colours (not a test):
//   Xvfb :N -screen 0 1366x768x24 &  DISPLAY=:N shot_fit OUTDIR [STYLE]
// The main window takes the display's room as it would after a login; then
// the quote editor (its charge sheet shown), 用车登记 and 收支登记 (radio
// buttons over a grid) are opened and the display is saved after each step.
#include "ProgramShot.h"
#include "shell/MainFrm.h"
#include "ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {
void shoot(TfrmMain *main, const QString &file)
{
    QTest::qWait(400);
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
    QTextStream(stdout) << file << ": window " << main->frameGeometry().x() << "," << main->frameGeometry().y() << " "
                        << main->frameGeometry().width() << "x" << main->frameGeometry().height() << ", screen "
                        << main->QWidget::screen()->availableGeometry().width() << "x"
                        << main->QWidget::screen()->availableGeometry().height() << "\n";
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Messages::Recorder quiet;
    QString out;
    ShellWindows w = ProgramShot::start(dir, argc, argv, &out);
    w.main->setGeometry(w.main->QWidget::screen()->availableGeometry());
    const QString suffix = argc > 2 ? QStringLiteral("_") + QString::fromLocal8Bit(argv[2]).toLower() : QString();
    shoot(w.main, out + QStringLiteral("/main") + suffix + QStringLiteral(".png"));

    w.main->action(QStringLiteral("actQuote"))->trigger();
    shoot(w.main, out + QStringLiteral("/quote") + suffix + QStringLiteral(".png"));
    if (QWidget *quote = w.main->screen(QStringLiteral("TfrmQuote"))) {
        auto *lines = quote->findChild<QTabWidget *>(QStringLiteral("pgcQuos"));
        auto *details = quote->findChild<QTabWidget *>(QStringLiteral("pgcProjParam"));
        QWidget *params = quote->findChild<QWidget *>(QStringLiteral("tsProjParam"));
        QWidget *sheet = quote->findChild<QWidget *>(QStringLiteral("tsPlusCharge"));
        if (lines && details && params && sheet) {
            lines->setCurrentWidget(params);
            details->setCurrentWidget(sheet);
            shoot(w.main, out + QStringLiteral("/quote_charges") + suffix + QStringLiteral(".png"));
        }
    }
    w.main->action(QStringLiteral("actPrivateCar"))->trigger();
    shoot(w.main, out + QStringLiteral("/privatecar") + suffix + QStringLiteral(".png"));
    w.main->action(QStringLiteral("actLeave"))->trigger();
    shoot(w.main, out + QStringLiteral("/leave") + suffix + QStringLiteral(".png"));
    w.main->action(QStringLiteral("actPayAndRec"))->trigger();
    shoot(w.main, out + QStringLiteral("/payandrec") + suffix + QStringLiteral(".png"));
    return 0;
}
