// The program on the displays its users have, 1280 x 800 and 1366 x 768: the
// main window never grows past the screen when a screen opens, the quote
// editor and 用车登记 fit their tab beside the navigation without being cut,
// and the splitter above the quote editor's lines moves, giving the charge
// sheet room for its rows.
#include "support/TestDb.h"
#include "app/Program.h"
#include "core/Session.h"
#include "shell/MainFrm.h"
#include "shell/ShellStart.h"
#include "ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBox>
#include <QtTest>

namespace {
QScreen *screenOf(const QSize &size)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->geometry().size() == size)
            return s;
    return nullptr;
}

// The tab's scroll area around the screen of `kind`.
QScrollArea *tabScroll(TfrmMain *main, const QString &kind)
{
    QWidget *w = main->screen(kind);
    while (w && !qobject_cast<QScrollArea *>(w))
        w = w->parentWidget();
    return qobject_cast<QScrollArea *>(w);
}
} // namespace

class TestShellFit : public QObject {
    Q_OBJECT
    Messages::Recorder m_quiet;

    // A main window as after a login, on the screen of `size`, as large as
    // the screen lets it be.
    std::unique_ptr<TfrmMain> mainOn(const QSize &size)
    {
        QScreen *s = screenOf(size);
        if (!s)
            return nullptr;
        auto main = std::make_unique<TfrmMain>();
        main->setScreen(s);
        main->setGeometry(s->availableGeometry());
        main->showAfterLogin(QDate(2026, 12, 14), false);
        if (!QTest::qWaitForWindowExposed(main.get()))
            return nullptr;
        return main;
    }

    // As its navigation button opens it.
    static void open(TfrmMain *main, const QString &id)
    {
        for (const ShellCommand &c : TfrmMain::commands())
            if (c.id == id)
                main->OpenModuleTab(c.tabCaption, c.tabName, c.kind);
    }

private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"));
        ShellStart::prepareApplication();
        Program::registerScreens();
        Program::installServices();
        QVERIFY(screenOf(QSize(1280, 800)));
        QVERIFY(screenOf(QSize(1366, 768)));
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    void screensFitTheDisplay_data()
    {
        QTest::addColumn<QSize>("display");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("kind");
        for (const QSize &d : {QSize(1280, 800), QSize(1366, 768)}) {
            const QString at = QStringLiteral(" %1x%2").arg(d.width()).arg(d.height());
            QTest::newRow(qPrintable(QStringLiteral("报价管理") + at)) << d << QStringLiteral("actQuote") << QStringLiteral("TfrmQuote");
            QTest::newRow(qPrintable(QStringLiteral("合同管理") + at)) << d << QStringLiteral("actPact") << QStringLiteral("TfrmPact");
            QTest::newRow(qPrintable(QStringLiteral("用车登记") + at)) << d << QStringLiteral("actPrivateCar") << QStringLiteral("TfrmPrivateCar");
            QTest::newRow(qPrintable(QStringLiteral("请假登记") + at)) << d << QStringLiteral("actLeave") << QStringLiteral("TfrmLeave");
        }
    }
    void screensFitTheDisplay()
    {
        QFETCH(QSize, display);
        QFETCH(QString, command);
        QFETCH(QString, kind);
        std::unique_ptr<TfrmMain> main = mainOn(display);
        QVERIFY(main);
        QVERIFY(main->navigationShown());
        const QRect room = main->QWidget::screen()->availableGeometry();
        // A long database path is no reason to grow either.
        main->findChild<QLabel *>(QStringLiteral("lblDatabase"))->setText(QStringLiteral("数据库路径：") + QString(300, QLatin1Char('x')));
        open(main.get(), command);
        QVERIFY2(main->screen(kind), qPrintable(m_quiet.texts().join(QLatin1Char('|'))));
        QApplication::processEvents();
        QVERIFY2(room.contains(main->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(main->x()).arg(main->y()).arg(main->width()).arg(main->height())));
        QVERIFY(main->minimumSizeHint().width() <= room.width() && main->minimumSizeHint().height() <= room.height());
        // The tab bar and the status bar stay on the screen.
        QVERIFY(main->statusBar()->isVisible());
        QVERIFY(room.contains(QRect(main->statusBar()->mapToGlobal(QPoint(0, 0)), main->statusBar()->size())));
        // Nothing of the screen is cut on the right, nor has to be scrolled to.
        QScrollArea *scroll = tabScroll(main.get(), kind);
        QVERIFY(scroll);
        QVERIFY2(!scroll->horizontalScrollBar()->isVisible(),
                 qPrintable(QStringLiteral("needs %1, has %2").arg(main->screen(kind)->minimumSizeHint().width()).arg(scroll->viewport()->width())));
        QVERIFY2(!scroll->verticalScrollBar()->isVisible(),
                 qPrintable(QStringLiteral("needs %1, has %2").arg(main->screen(kind)->minimumSizeHint().height()).arg(scroll->viewport()->height())));

        // A new leave request's number shows whole.
        if (kind == QLatin1String("TfrmLeave")) {
            auto *number = main->screen(kind)->findChild<QLineEdit *>(QStringLiteral("edtLCode"));
            QVERIFY(number);
            // As the delivered numbering gives them.
            number->setText(QStringLiteral("QJ-20261214-0001"));
            QApplication::processEvents();
            QVERIFY2(number->width() >= number->fontMetrics().horizontalAdvance(number->text()) + 8,
                     qPrintable(QStringLiteral("%1 in %2 px").arg(number->text()).arg(number->width())));
        }
    }

    void chargeSheetSplitterMoves()
    {
        std::unique_ptr<TfrmMain> main = mainOn(QSize(1366, 768));
        QVERIFY(main);
        open(main.get(), QStringLiteral("actQuote"));
        QWidget *quote = main->screen(QStringLiteral("TfrmQuote"));
        QVERIFY(quote);
        auto *lines = quote->findChild<QTabWidget *>(QStringLiteral("pgcQuos"));
        QWidget *params = quote->findChild<QWidget *>(QStringLiteral("tsProjParam"));
        QVERIFY(lines && params);
        lines->setCurrentWidget(params);
        auto *details = quote->findChild<QTabWidget *>(QStringLiteral("pgcProjParam"));
        QWidget *sheet = quote->findChild<QWidget *>(QStringLiteral("tsPlusCharge"));
        QVERIFY(details && sheet);
        details->setCurrentWidget(sheet);
        QApplication::processEvents();
        auto *sheetScroll = sheet->findChild<QScrollArea *>(QStringLiteral("sbPlusCharge"));
        QVERIFY(sheetScroll);
        auto *header = quote->findChild<QTabWidget *>(QStringLiteral("pgcQuo"));
        auto *split = qobject_cast<QSplitter *>(header->parentWidget());
        QVERIFY(split);
        const int headerBefore = header->height();
        const int sheetBefore = sheetScroll->viewport()->height();

        // Dragged up by its handle, as a person does.
        QSplitterHandle *handle = split->handle(1);
        const QPoint grip(handle->width() / 2, handle->height() / 2);
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        for (int dy = 10; dy <= 400; dy += 10) {
            QMouseEvent move(QEvent::MouseMove, QPointF(grip.x(), grip.y() - dy), handle->mapToGlobal(QPointF(grip.x(), grip.y() - dy)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &move);
        }
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(grip.x(), grip.y() - 400));
        QApplication::processEvents();
        QVERIFY2(header->height() <= headerBefore - 150, qPrintable(QStringLiteral("%1 -> %2").arg(headerBefore).arg(header->height())));
        QVERIFY2(sheetScroll->viewport()->height() >= sheetBefore + 150,
                 qPrintable(QStringLiteral("%1 -> %2").arg(sheetBefore).arg(sheetScroll->viewport()->height())));
        // Then the sheet shows most of its eleven rows (on this display the
        // last ones are scrolled to).
        QLabel *last = sheet->findChild<QLabel *>(QStringLiteral("lblFjXM06"));
        QVERIFY(last);
        const QPoint bottom = last->mapTo(sheetScroll->viewport(), QPoint(0, last->height()));
        QVERIFY2(bottom.y() <= sheetScroll->viewport()->height(),
                 qPrintable(QStringLiteral("row 6 ends at %1 of %2").arg(bottom.y()).arg(sheetScroll->viewport()->height())));
    }
};

int main(int argc, char **argv)
{
    // Two displays side by side, of the sizes the users work at.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    {
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(R"({"screens": [
            {"name": "wide", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
            {"name": "low", "x": 1280, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
        ]})");
    }
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication app(argc, argv);
    TestShellFit t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_shell_fit.moc"
