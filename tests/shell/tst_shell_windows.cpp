// Shell windows that need only the links database: styles and their
// readability, Qt's own dialogs in Chinese, the access code, the about box and
// contact window, the desktop programs and the user guide.
#include "core/RegisterDefinition.h"
#include "app/Program.h"
#include "shell/AboutUsFrm.h"
#include "shell/CheckSuperFrm.h"
#include "shell/ExternalTools.h"
#include "shell/HelpViewer.h"
#include "shell/LinksFrm.h"
#include "shell/LoginFrm.h"
#include "shell/MainFrm.h"
#include "shell/QRcodeFrm.h"
#include "shell/LogFrm.h"
#include "shell/ShellStart.h"
#include "shell/ShellStyles.h"
#include "shell/LogoFrm.h"

#include "core/AppHome.h"
#include "core/HomeSetup.h"
#include "core/LinksStore.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FileDialogs.h"
#include "ui/GridTableView.h"
#include "ui/GuardedAction.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>

#include <cmath>

namespace {
// WCAG contrast ratio of two colours (1 to 21).
double contrast(const QColor &a, const QColor &b)
{
    // Relative luminance: each sRGB channel is linearised and then weighted, so white gives 1.0
    // and black 0.0, and the ratio of white to black comes out as (1.0 + 0.05) / (0.0 + 0.05) =
    // 21.
    auto lum = [](const QColor &c) {
        auto f = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * f(c.redF()) + 0.7152 * f(c.greenF()) + 0.0722 * f(c.blueF());
    };
    double l1 = lum(a), l2 = lum(b);
    // The lighter luminance goes on top, so the result does not depend on argument order and is
    // never below 1; two equal colours give (l + 0.05) / (l + 0.05) = 1.
    if (l1 < l2)
        std::swap(l1, l2);
    return (l1 + 0.05) / (l2 + 0.05);
}

// How far the text of a painted area stands out: the most frequent colour is
// the background, the pixel farthest from it is the text's.
double textContrast(const QImage &image)
{
    // RGB32 makes every pixel a QRgb of one layout, so pixels of the same colour count as one hash
    // key whatever the grabbed image's format was.
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> count;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ++count[img.pixel(x, y)];
    // most starts at -1 so the first colour counted always becomes the background; for an empty
    // image the hash stays empty and back stays 0.
    QRgb back = 0;
    int most = -1;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            back = it.key();
        }
    // Starting at 1 means an area of a single colour, or an empty one, reports contrast 1, the
    // ratio of a colour with itself.
    double best = 1;
    // Every distinct colour is compared with the background and the maximum kept, so one strongly
    // contrasting pixel, such as an anti-aliased glyph core, is enough to pass.
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        best = qMax(best, contrast(QColor(it.key()), QColor(back)));
    return best;
}

// The colour of an icon's opaque pixels.
QColor iconColour(const QPixmap &pm)
{
    // ARGB32 keeps the real alpha channel, so qAlpha below can tell fully opaque pixels from soft
    // edges.
    const QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    // Rows are scanned top to bottom and left to right, and the first fully opaque pixel decides
    // the colour; partly transparent edge pixels are passed over.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) == 255)
                return QColor(img.pixel(x, y)).toRgb();
    // An icon with no fully opaque pixel yields an invalid QColor.
    return QColor();
}
}

// The members hold the fake desktop that the hooks write to and read from; init() resets them
// before every test function and data row, while m_dir lives for the whole run and holds the home
// and help folders.
class TestShellWindows : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Paths that the start hook was asked to launch; nothing is really started.
    QStringList m_started;
    // URLs handed to the open hook, in call order.
    QList<QUrl> m_opened;
    // Program names the find hook reports as installed; every other name counts as missing.
    QStringList m_installed;
    // Returned by the open hook; false stands for a desktop where no browser takes the URL.
    bool m_browser = true;

    // Returns the first visible top-level widget with that object name, cast to T; nullptr if none
    // is visible or the cast fails, so a closed window is not found.
    template <typename T>
    static T *findTopLevel(const char *name)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                return qobject_cast<T *>(w);
        return nullptr;
    }

    // The lambdas capture this and read the members at call time, so a test can change m_installed
    // or m_browser just before triggering a command and the hooks follow.
    void useFakeDesktop()
    {
        ExternalTools::Hooks h;
        // A name in m_installed maps to /usr/bin/<name>, any other name to an empty string; with
        // xcalc and kcalc both listed, the data row expects /usr/bin/kcalc to be started.
        h.find = [this](const QString &name) { return m_installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString(); };
        // Records the path and reports success, so the command sees a launched program.
        h.start = [this](const QString &path, const QStringList &) { m_started << path; return true; };
        h.open = [this](const QUrl &u) { m_opened << u; return m_browser; };
        // The help folder lies inside the temporary directory and does not exist until helpFile
        // creates it, so the first help request finds no file.
        h.helpFolder = m_dir.filePath(QStringLiteral("help"));
        ExternalTools::setHooks(h);
    }

private slots:
    // Runs once before any test: a fresh home is created and made current before anything opens
    // the links database, and the fake desktop is installed for all tests.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString home = m_dir.filePath(QStringLiteral("home"));
        HomeSetup::create(home);
        AppHome::setCurrent(home);
        useFakeDesktop();
    }
    // Clears the hooks and closes the links database before the QTemporaryDir member, which holds
    // its file, is destroyed with the test object.
    void cleanupTestCase()
    {
        ExternalTools::setHooks({});
        LinksStore::closeDb();
    }
    // Per-test reset, so programs, URLs or a refused browser from one row do not leak into the
    // next.
    void init()
    {
        m_started.clear();
        m_opened.clear();
        m_installed.clear();
        m_browser = true;
    }

    // Compares the in-process screen listing with the program's --list-screens output and checks
    // every command line against the registry.
    void screenListingNamesWhatIsBuilt()
    {
        // Registration comes first because a command's available or unavailable state is read from
        // ScreenRegistry.
        Program::registerScreens();
        const QStringList lines = Program::screenListing();
        for (const char *line : {"screen TfrmLog dialog", "screen TfrmFr3Mng tab", "command mniLog TfrmLog available",
                                 "command mniFr3Mng TfrmFr3Mng available", "command tbtnExit Exit available"})
            QVERIFY2(lines.contains(QString::fromUtf8(line)), line);
        // Every command has one line, and only registered screens are available.
        for (const ShellCommand &c : TfrmMain::commands()) {
            // Only the part before the first '|' is listed: "ShowOtherForm|供应等级|供应资料管理 - [供应等级]"
            // becomes "ShowOtherForm".
            const QString kind = c.kind.section(QLatin1Char('|'), 0, 0);
            // The availability rule the listing must follow: built-in commands, or screens
            // registered as a tab or as a dialog.
            const bool available = c.action == ShellCommand::Builtin || ScreenRegistry::hasTab(c.kind) || ScreenRegistry::hasDialog(c.kind);
            QVERIFY(lines.contains(QStringLiteral("command %1 %2 %3").arg(c.id, kind, available ? QStringLiteral("available") : QStringLiteral("unavailable"))));
            // A registered tab opens under the caption and name the main window's command gives.
            if (c.action == ShellCommand::Tab && ScreenRegistry::hasTab(c.kind)) {
                // For tab commands the registered caption and tab name must equal what the main
                // window's command table gives.
                QCOMPARE(ScreenRegistry::tabInfo(c.kind).caption, c.tabCaption);
                QCOMPARE(ScreenRegistry::tabInfo(c.kind).tabName, c.tabName);
            }
            // A register's edit screen opens under its own right.
            if (const RegisterDef *def = RegisterDefs::byClass(c.kind); def && def->editClass == c.kind && c.action == ShellCommand::Tab)
                QCOMPARE(c.right, def->rights.module);
        }
        // The program prints the same without a display.
        QProcess p;
        // Display variables are removed from the child's environment, so the program must produce
        // the listing without any window system.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
        // VANTOR_PATH is a macro naming the program to run.
        p.start(QStringLiteral(VANTOR_PATH), {QStringLiteral("--list-screens")});
        // waitForFinished returns false both on a 30 second timeout and when the process fails to
        // start.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        // SkipEmptyParts drops the empty piece after the final newline, so the output is compared
        // line by line with the in-process list.
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), lines);
    }

    void startUpShowsLoginOnly()
    {
        // The application is prepared and the screens registered before start, as the program's
        // own start-up does.
        ShellStart::prepareApplication();
        Program::registerScreens();
        // Only the login window may be shown; the main window stays hidden until login.
        ShellWindows w = ShellStart::start(0, false);
        QVERIFY(w.login->isVisible());
        QVERIFY(!w.main->isVisible());
        QCOMPARE(w.login->findChild<QComboBox *>(QStringLiteral("cbbOperator"))->currentText(), LinksStore::lastUser());
        // Link "1" is the one the test home's links database holds, which linkEditorModes also
        // opens.
        QCOMPARE(w.login->selectedLinkCode(), QStringLiteral("1"));
        QCOMPARE(QApplication::applicationDisplayName(), LinksStore::applicationTitle());
        QVERIFY(LinksStore::applicationTitle().contains(QStringLiteral("(通用版) v")));
        // The program's start-up registers the log viewer: its command is available.
        QVERIFY(w.main->action(QStringLiteral("mniLog"))->isEnabled());
        // Both windows are deleted here so they do not linger as top-level windows that later
        // tests scan with findTopLevel.
        delete w.login;
        delete w.main;
        TfrmLogo splash;
        // The splash has a fixed 488 by 300 size and must find its picture.
        QCOMPARE(splash.size(), QSize(488, 300));
        QVERIFY(splash.hasPicture());
    }

    // The code is compared exactly: case differences, an empty entry and a trailing blank are all
    // refused.
    void accessCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("granted");
        QTest::newRow("right") << "tulipa" << true;
        QTest::newRow("wrong case") << "Tulipa" << false;
        QTest::newRow("upper case") << "TULIPA" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("trailing blank") << "tulipa " << false;
    }
    void accessCode()
    {
        QFETCH(QString, typed);
        QFETCH(bool, granted);
        // The recorder collects the message boxes, so their titles and texts can be checked.
        Messages::Recorder rec;
        TfrmMain main;
        TfrmAboutUs about(&main);
        // The test wires accessGranted to the main window itself, so the menu state depends only
        // on what the dialog decides.
        QObject::connect(&about, &TfrmAboutUs::accessGranted, &main, [&main] { main.revealProgramSettings(true); });
        // A QPointer turns null if the dialog is deleted, so the checks below notice that.
        QPointer<TfrmCheckSuper> d = about.openCheckSuper(false);
        QVERIFY(d);
        QVERIFY(!main.action(QStringLiteral("mniAppSet"))->isVisible());
        d->findChild<QLineEdit *>(QStringLiteral("edtCode"))->setText(typed);
        d->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        // Both outcomes give exactly one message, titled 警告; only its text differs.
        QCOMPARE(rec.records.size(), 1);
        QCOMPARE(rec.records.first().title, QStringLiteral("警告"));
        QCOMPARE(rec.last(), granted ? QStringLiteral("程序设置已经开启！") : QStringLiteral("授权无效！"));
        // Granting reveals both program-settings commands, in the menu action and in the N_
        // actions alike.
        QCOMPARE(main.action(QStringLiteral("mniAppSet"))->isVisible(), granted);
        QCOMPARE(main.action(QStringLiteral("mniImportType"))->isVisible(), granted);
        QCOMPARE(main.findChild<QAction *>(QStringLiteral("N_AppSet"))->isVisible(), granted);
        QCOMPARE(main.findChild<QAction *>(QStringLiteral("N_ImportType"))->isVisible(), granted);
        // A refused code keeps the dialog open with the field cleared for another try; the test
        // closes it itself.
        if (!granted) {
            QVERIFY(d->isVisible());
            QVERIFY(d->findChild<QLineEdit *>(QStringLiteral("edtCode"))->text().isEmpty());
            d->close();
        }
    }

    // Shift+F12 reveals mniAppSet but not mniImportType, unlike the access code, which reveals
    // both.
    void shiftF12ShowsProgramSettingsOnly()
    {
        TfrmMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTest::keyClick(&main, Qt::Key_F12, Qt::ShiftModifier);
        QVERIFY(main.action(QStringLiteral("mniAppSet"))->isVisible());
        QVERIFY(!main.action(QStringLiteral("mniImportType"))->isVisible());
    }

    // An empty right means the command needs no rights code.
    void everyCommandHasItsRight_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("right");
        QTest::newRow("报价业务") << "actQuote" << "报价业务" << "Y01Y01A1";
        QTest::newRow("报价查询") << "actSeachQuote" << "报价查询" << "";
        QTest::newRow("物料申购") << "actStockList" << "物料申购" << "O04Y04A1";
        QTest::newRow("客户管理") << "tbtnClient" << "客户管理" << "S03B02";
        QTest::newRow("修改我的登录密码") << "mniPassWord" << "修改我的登录密码" << "S01M01";
        QTest::newRow("操作日志") << "mniLog" << "操作日志" << "S01M05E";
        QTest::newRow("报表配置") << "mniFr3Mng" << "报表配置" << "S01M06A02";
        QTest::newRow("导入类别资料") << "mniImportType" << "导入类别资料" << "";
        QTest::newRow("压缩和修复数据库") << "mniCompact" << "压缩和修复数据库" << "S01M09";
        QTest::newRow("供应商等级") << "mniSupplierGrade" << "供应商等级" << "S02M03A02";
        QTest::newRow("企业资料") << "mniCompany" << "企业资料" << "S02M05A04";
        QTest::newRow("关于我们") << "mniAboutUs" << "关于我们" << "";
    }
    // One id can stand for several GuardedActions; every one of them must carry the caption and
    // right and be logged.
    void everyCommandHasItsRight()
    {
        QFETCH(QString, id);
        QFETCH(QString, caption);
        QFETCH(QString, right);
        TfrmMain main;
        const QList<GuardedAction *> actions = main.actions(id);
        QVERIFY(!actions.isEmpty());
        for (GuardedAction *a : actions) {
            QCOMPARE(a->text(), caption);
            QCOMPARE(a->rightsCode(), right);
            QVERIFY(a->logged());
        }
    }

    // Checks that the command ids are unique and counts the menu commands.
    void commandTableIsComplete()
    {
        // Every command has a unique name and the other-items dictionary of
        // "供应商等级" uses the type "供应等级".
        QSet<QString> ids;
        // Only ids beginning with "mni" count as menu commands.
        int menuCommands = 0;
        for (const ShellCommand &c : TfrmMain::commands()) {
            QVERIFY2(!ids.contains(c.id), qPrintable(c.id));
            ids.insert(c.id);
            if (c.id.startsWith(QLatin1String("mni")))
                ++menuCommands;
            if (c.id == QLatin1String("mniSupplierGrade"))
                QCOMPARE(c.kind, QStringLiteral("ShowOtherForm|供应等级|供应资料管理 - [供应等级]"));
        }
        // The 41 of the command table, 皮肤, the style chooser of the grid
        // style editor's part, and 工作台, the start page.
        QCOMPARE(menuCommands, 43);
    }

    // apply returns the name actually applied, and only SYSTEM leaves the application style sheet
    // empty.
    void stylesApplyAtOnce()
    {
        const QStringList names = ShellStyles::names();
        // The style list holds exactly seven names.
        QCOMPARE(names.size(), 7);
        for (const QString &n : names) {
            QCOMPARE(ShellStyles::apply(n), n);
            QCOMPARE(qApp->styleSheet().isEmpty(), n == QLatin1String("SYSTEM"));
        }
        // An unknown name falls back to SYSTEM.
        QCOMPARE(ShellStyles::apply(QStringLiteral("NOSUCH")), QStringLiteral("SYSTEM"));
        // Every Skins row names a style we have.
        for (const SkinRow &r : LinksStore::skins())
            QVERIFY2(ShellStyles::known(r.skinName), qPrintable(r.skinName));
    }

    // One data row per style name, named after the style.
    void everyStyleKeepsTextReadable_data()
    {
        QTest::addColumn<QString>("style");
        for (const QString &n : ShellStyles::names())
            QTest::newRow(qPrintable(n)) << n;
    }
    // For each style the calendar, grid titles, check boxes, disabled menu items and icons must
    // stand out from their background.
    void everyStyleKeepsTextReadable()
    {
        QFETCH(QString, style);
        // The application is prepared before the style is applied, so the palette and style sheet
        // act on the program's set-up as at start-up.
        ShellStart::prepareApplication();
        ShellStyles::apply(style);
        const QColor window = QApplication::palette().color(QPalette::Window);
        // The calendar of date fields, as it drops down: day names and days.
        {
            // A fixed date keeps the month layout the same on every run.
            QDateEdit date(QDate(2026, 8, 14));
            date.setCalendarPopup(true);
            date.show();
            QVERIFY(QTest::qWaitForWindowExposed(&date));
            // The click lands 6 pixels inside the right edge, where the drop-down button sits.
            QTest::mouseClick(&date, Qt::LeftButton, {}, QPoint(date.width() - 6, date.height() / 2));
            QCalendarWidget &cal = *date.calendarWidget();
            // The popup opens through the event loop, so the test waits for it.
            QTRY_VERIFY(cal.isVisible());
            auto *view = cal.findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
            QVERIFY(view);
            // Row 0 holds the day names and row 3 a week within the month; column 2 stays clear of
            // the left edge.
            const QRect dayName = view->visualRect(view->model()->index(0, 2));
            // 3.0 is the WCAG minimum for large text and graphics.
            QVERIFY2(textContrast(view->viewport()->grab(dayName).toImage()) >= 3.0, "day names");
            const QRect day = view->visualRect(view->model()->index(3, 2));
            QVERIFY2(textContrast(view->viewport()->grab(day).toImage()) >= 3.0, "days");
            // Six week rows fit: the last one is not cut off.
            const QRect last = view->visualRect(view->model()->index(view->model()->rowCount() - 1, 2));
            // The last row's bottom is mapped into the popup window's coordinates, so it must lie
            // above the window's bottom edge, not only inside the viewport.
            const int lastBottom = view->viewport()->mapTo(cal.window(), last.bottomLeft()).y();
            QVERIFY2(last.bottom() <= view->viewport()->height() && lastBottom < cal.window()->height(),
                     qPrintable(QStringLiteral("%1 > %2 / %3 > %4").arg(last.bottom()).arg(view->viewport()->height())
                                    .arg(lastBottom).arg(cal.window()->height())));
            // The popup is closed so it does not outlive the date field.
            cal.window()->close();
        }
        // Grid titles on their own light colour.
        {
            ConfiguredGrid grid;
            TDicGrid def;
            def.FlatFlag = 1;
            grid.applyOptions(def);
            GridColumn c;
            c.field = QStringLiteral("LogOName");
            c.caption = QStringLiteral("操作员名称");
            c.width = 160;
            grid.addColumn(c);
            grid.resize(300, 200);
            grid.show();
            QHeaderView *h = grid.view()->horizontalHeader();
            // The first title's rectangle, in header viewport coordinates, is what is grabbed.
            const QRect title(h->sectionViewportPosition(0), 0, h->sectionSize(0), h->height());
            QVERIFY2(textContrast(h->viewport()->grab(title).toImage()) >= 3.0, "grid titles");
        }
        // An unchecked box of a list (the rights trees) can be seen; the plain
        // look keeps the desktop's own boxes.
        if (style != QLatin1String("SYSTEM")) {
            // A lone unchecked item: apart from the background its row holds only the box outline,
            // which textContrast then finds.
            QTreeWidget tree;
            auto *item = new QTreeWidgetItem(&tree);
            item->setCheckState(0, Qt::Unchecked);
            tree.resize(200, 100);
            tree.show();
            QVERIFY(QTest::qWaitForWindowExposed(&tree));
            const QRect row = tree.visualItemRect(item);
            const double box = textContrast(tree.viewport()->grab(row).toImage());
            QVERIFY2(box >= 3.0, qPrintable(QString::number(box)));
        }
        // A disabled menu item is greyed, yet readable.
        {
            QMenu menu;
            menu.addAction(QStringLiteral("可用的命令"));
            QAction *off = menu.addAction(QStringLiteral("不可用的命令"));
            off->setEnabled(false);
            // The menu is never shown; polishing applies the style before sizeHint, and the resize
            // gives actionGeometry real rectangles to grab.
            menu.ensurePolished();
            menu.resize(menu.sizeHint());
            const double enabledText = textContrast(menu.grab(menu.actionGeometry(menu.actions().first())).toImage());
            const double disabledText = textContrast(menu.grab(menu.actionGeometry(off)).toImage());
            // A disabled item needs at least 2.0 to stay readable and less than the enabled item
            // to look greyed.
            QVERIFY2(disabledText >= 2.0, qPrintable(QString::number(disabledText)));
            QVERIFY(disabledText < enabledText);
        }
        // Icons in the text colour, greyed when disabled.
        const QIcon icon = ShellStyles::icon(QStringLiteral("emblem-ok"));
        // Both modes are rendered at 24 pixels and judged by their first opaque pixel.
        const QColor normal = iconColour(icon.pixmap(24, QIcon::Normal));
        const QColor disabled = iconColour(icon.pixmap(24, QIcon::Disabled));
        // The normal icon must reach the normal-text threshold of 4.5 against the window.
        QVERIFY2(contrast(normal, window) >= 4.5, qPrintable(normal.name() + QLatin1Char('/') + window.name()));
        // The disabled icon only needs 1.8, but must stay below the normal one.
        QVERIFY2(contrast(disabled, window) >= 1.8, qPrintable(disabled.name()));
        QVERIFY(contrast(disabled, window) < contrast(normal, window));
    }
    void qtDialogsSpeakChinese()
    {
        ShellStart::prepareApplication();
        // A text counts as Chinese if it holds any character of the CJK Unified Ideographs block,
        // U+4E00 to U+9FFF.
        auto chinese = [](const QString &t) {
            for (const QChar c : t)
                if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
                    return true;
            return false;
        };
        QFileDialog files(nullptr, QStringLiteral("导出PDF"));
        // The non-native dialog builds Qt's own widgets, so its labels can be found by object
        // name.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setAcceptMode(QFileDialog::AcceptSave);
        for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
            auto *l = files.findChild<QLabel *>(QLatin1String(name));
            QVERIFY2(l && chinese(l->text()), name);
        }
        for (QAbstractButton *b : files.findChildren<QDialogButtonBox *>().first()->buttons())
            QVERIFY2(chinese(b->text()), qPrintable(b->text()));
        QPrinter printer;
        QPrintDialog print(&printer);
        QStringList english;
        // A button is English when it holds a Latin letter and no Chinese character; labels count
        // only when they begin with letters, optionally after a mnemonic '&', so labels of numbers
        // or symbols pass.
        for (QAbstractButton *b : print.findChildren<QAbstractButton *>())
            if (b->text().contains(QRegularExpression(QStringLiteral("[A-Za-z]"))) && !chinese(b->text()))
                english << b->text();
        for (QLabel *l : print.findChildren<QLabel *>())
            if (l->text().contains(QRegularExpression(QStringLiteral("^&?[A-Za-z]+"))) && !chinese(l->text()))
                english << l->text();
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('|'))));
        // Shows that Qt's Chinese translations are loaded for the file icon provider too.
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("文件夹"));
        // Standard buttons of our own message boxes too.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    }

    // Any disabled menu command must explain in a tooltip that it is not provided yet.
    void disabledMenuItemsSayWhy()
    {
        TfrmMain main;
        main.show();
        QMenu *sys = main.menuBar()->findChild<QMenu *>(QStringLiteral("mniSystem"));
        // Any command of the menu whose screen is not built yet.
        QAction *off = nullptr;
        // Separators and submenus are skipped; the last disabled plain command found is used.
        for (QAction *a : sys->actions())
            if (!a->isSeparator() && !a->menu() && !a->isEnabled())
                off = a;
        // When every command of the menu is enabled there is nothing to check, so the test is
        // skipped instead of failing.
        if (!off)
            QSKIP("every command of the menu is built");
        sys->popup(QPoint(0, 0));
        QTRY_VERIFY(sys->isVisible());
        const QRect r = sys->actionGeometry(off);
        // The help event carries the action's centre both in menu and in global coordinates and is
        // sent synchronously.
        QHelpEvent tip(QEvent::ToolTip, r.center(), sys->mapToGlobal(r.center()));
        QApplication::sendEvent(sys, &tip);
        // The tooltip appears through the event loop, so the text is polled.
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("该功能尚未提供"));
        sys->close();
    }

    void styleMenuSelectsAndApplies()
    {
        TfrmLogin login(nullptr);
        // The menu is filled from the Skins rows, one action for each row.
        login.rebuildSkinMenu();
        QMenu *menu = login.skinMenu();
        QCOMPARE(menu->actions().size(), LinksStore::skins().size());
        QAction *luna = menu->findChild<QAction *>(QStringLiteral("mniSkin02"));
        QVERIFY(luna);
        QCOMPARE(luna->text(), QStringLiteral("月神之恋"));
        // Triggering both stores the skin name in the links database and applies the style at
        // once.
        luna->trigger();
        QCOMPARE(LinksStore::GetSkinName(), QStringLiteral("LUNA"));
        QCOMPARE(ShellStyles::current(), QStringLiteral("LUNA"));
        // Rebuilding from the store must leave exactly one action checked, the one just chosen.
        login.rebuildSkinMenu();
        int checked = 0;
        for (QAction *a : menu->actions())
            checked += a->isChecked() ? 1 : 0;
        QCOMPARE(checked, 1);
        QVERIFY(menu->findChild<QAction *>(QStringLiteral("mniSkin02"))->isChecked());
    }

    // An empty started path means nothing may be launched, and then the message row gives the
    // expected complaint.
    void desktopPrograms_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("started");
        QTest::addColumn<QString>("message");
        QTest::newRow("calculator") << "mniCalc" << QStringList{"xcalc", "kcalc"} << "/usr/bin/kcalc" << "";
        QTest::newRow("no calculator") << "mniCalc" << QStringList{"gedit"} << "" << "系统中缺失计算器程序文件。";
        QTest::newRow("editor") << "mniNotepad" << QStringList{"mousepad"} << "/usr/bin/mousepad" << "";
        QTest::newRow("no editor") << "mniNotepad" << QStringList{} << "" << "系统中缺失记事本程序文件。";
    }
    void desktopPrograms()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, installed);
        QFETCH(QString, started);
        QFETCH(QString, message);
        // The hooks read m_installed when the command runs, so setting it before the trigger takes
        // effect.
        m_installed = installed;
        Messages::Recorder rec;
        TfrmMain main;
        main.action(command)->trigger();
        QCOMPARE(m_started, started.isEmpty() ? QStringList() : QStringList{started});
        QCOMPARE(rec.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    void helpFile()
    {
        Messages::Recorder rec;
        TfrmMain main;
        main.action(QStringLiteral("mniHelp"))->trigger();
        // The help folder does not exist yet, so the command complains that the file is missing.
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("系统中缺失帮助文件。")});
        // The guide file is written where the helpFolder hook points.
        QDir().mkpath(m_dir.filePath(QStringLiteral("help")));
        QFile f(m_dir.filePath(QStringLiteral("help/帮助文件.html")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
        f.close();
        rec.clear();
        main.action(QStringLiteral("mniHelp"))->trigger();
        // When the browser takes it, the file URL goes to the open hook; no message appears and no
        // viewer opens.
        QVERIFY(rec.records.isEmpty());
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(f.fileName())});
        QVERIFY(!findTopLevel<HelpViewer>("HelpViewer"));
        // No browser takes it: the guide opens inside the program instead of
        // a message that blames the file.
        m_browser = false;
        // With m_browser false the open hook refuses the URL.
        main.action(QStringLiteral("mniHelp"))->trigger();
        QVERIFY2(rec.records.isEmpty(), qPrintable(rec.texts().join(QLatin1Char('|'))));
        // A QPointer shows whether the viewer is deleted after close.
        QPointer<HelpViewer> viewer = findTopLevel<HelpViewer>("HelpViewer");
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->windowTitle(), QStringLiteral("帮助文件"));
        QCOMPARE(viewer->findChild<QTextBrowser *>(QStringLiteral("txtHelp"))->source(), QUrl::fromLocalFile(f.fileName()));
        // The same window comes forward again.
        main.action(QStringLiteral("mniHelp"))->trigger();
        // A second request brings the same viewer forward rather than opening another.
        QCOMPARE(findTopLevel<HelpViewer>("HelpViewer"), viewer.data());
        viewer->close();
        // The viewer has to be deleted once closed.
        QTRY_VERIFY(!viewer);
    }

    void feedbackAndHomePage()
    {
        Messages::Recorder rec;
        TfrmMain main;
        // With both values empty, each command shows its own notice and opens nothing.
        LinksStore::setAppsValue(QStringLiteral("FeedbackMail"), QString());
        LinksStore::setAppsValue(QStringLiteral("HomePage"), QString());
        main.action(QStringLiteral("mniFeedback"))->trigger();
        main.action(QStringLiteral("mniHomePage"))->trigger();
        // The notices come in trigger order: feedback first, then home page.
        QCOMPARE(rec.texts(), (QStringList{QStringLiteral("尚未设置意见反馈的邮件地址。"), QStringLiteral("尚未设置主页地址。")}));
        QVERIFY(m_opened.isEmpty());
        rec.clear();
        LinksStore::setAppsValue(QStringLiteral("FeedbackMail"), QStringLiteral("service@example.com"));
        LinksStore::setAppsValue(QStringLiteral("HomePage"), QStringLiteral("www.example.com"));
        main.action(QStringLiteral("mniFeedback"))->trigger();
        main.action(QStringLiteral("mniHomePage"))->trigger();
        QVERIFY(rec.records.isEmpty());
        QCOMPARE(m_opened, (QList<QUrl>{QUrl(QStringLiteral("mailto:service@example.com")), QUrl(QStringLiteral("https://www.example.com"))}));
    }

    void contactLinesOnlyWhenSet()
    {
        // isHidden is used instead of isVisible because these windows are never shown, so only
        // labels hidden on purpose are left out.
        auto texts = [](QWidget *w) {
            QStringList t;
            for (QLabel *l : w->findChildren<QLabel *>())
                if (!l->isHidden())
                    t << l->text();
            return t.join(QLatin1Char('|'));
        };
        LinksStore::setAppsValue(QStringLiteral("FeedbackMail"), QString());
        LinksStore::setAppsValue(QStringLiteral("HomePage"), QString());
        {
            TfrmAboutUs about;
            TfrmQRcode qr;
            for (QWidget *w : {static_cast<QWidget *>(&about), static_cast<QWidget *>(&qr)}) {
                const QString all = texts(w);
                QVERIFY2(!all.contains(QStringLiteral("未设置")), qPrintable(all));
                QVERIFY2(!all.contains(QStringLiteral("QQ")) && !all.contains(QStringLiteral("微信")), qPrintable(all));
                QVERIFY(!all.contains(QStringLiteral("网站：")) && !all.contains(QStringLiteral("意见反馈：")));
                // One line says where they are set.
                QVERIFY(w->findChild<QLabel *>(QStringLiteral("lblContactHint")));
                // With nothing set, the hint line is the only text mentioning 程序设置.
                QCOMPARE(all.count(QStringLiteral("程序设置")), 1);
            }
        }
        LinksStore::setAppsValue(QStringLiteral("FeedbackMail"), QStringLiteral("service@example.com"));
        LinksStore::setAppsValue(QStringLiteral("HomePage"), QStringLiteral("www.example.com"));
        {
            TfrmAboutUs about;
            TfrmQRcode qr;
            QCOMPARE(about.findChild<QLabel *>(QStringLiteral("lblContact"))->text(),
                     QStringLiteral("意见反馈：service@example.com\n访问主页：www.example.com"));
            QCOMPARE(qr.findChild<QLabel *>(QStringLiteral("lblHomePage"))->text(), QStringLiteral("www.example.com"));
            QCOMPARE(qr.findChild<QLabel *>(QStringLiteral("lblMail"))->text(), QStringLiteral("service@example.com"));
            QVERIFY(!about.findChild<QLabel *>(QStringLiteral("lblContactHint")));
            QVERIFY(!qr.findChild<QLabel *>(QStringLiteral("lblContactHint")));
        }
        // Both values are cleared again so later tests start with nothing set.
        LinksStore::setAppsValue(QStringLiteral("FeedbackMail"), QString());
        LinksStore::setAppsValue(QStringLiteral("HomePage"), QString());
    }

    // Only http and https addresses are accepted, and a bare host gets https; a local file,
    // another scheme or a blank text gives an empty URL.
    void homePageAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        QTest::newRow("plain host") << "www.example.com" << "https://www.example.com";
        QTest::newRow("http") << "http://example.com/a" << "http://example.com/a";
        QTest::newRow("local file") << "file:///usr/bin/xterm" << "";
        QTest::newRow("other scheme") << "javascript:alert(1)" << "";
        QTest::newRow("empty") << "  " << "";
    }
    void homePageAddresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        QCOMPARE(ExternalTools::homePageUrl(text).toString(), url);
    }

    // Only a single plain address is accepted: a query part, a second recipient or a missing
    // domain all give an invalid URL.
    void feedbackAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "a.b@example.com" << true;
        QTest::newRow("extra header") << "a@example.com?bcc=x@y.z" << false;
        QTest::newRow("two recipients") << "a@example.com,b@example.com" << false;
        QTest::newRow("no domain") << "abc" << false;
    }
    void feedbackAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(ExternalTools::feedbackUrl(text).isValid(), accepted);
    }

    void linkEditorModes()
    {
        TfrmLinks ed(QStringLiteral("1"));
        auto *mode = ed.findChild<QComboBox *>(QStringLiteral("cbbLinksMode"));
        // Link "1" starts in SQLite mode with the database file name Vantor.db.
        QCOMPARE(mode->currentText(), QStringLiteral("SQLite"));
        QCOMPARE(ed.findChild<QLineEdit *>(QStringLiteral("edtLinksDB"))->text(), QStringLiteral("Vantor.db"));
        // The editor is shown because isVisible is false for any child of a hidden window.
        ed.show();
        QVERIFY(ed.findChild<QPushButton *>(QStringLiteral("btnChooseDB"))->isVisible());
        QVERIFY(!ed.findChild<QLineEdit *>(QStringLiteral("edtLinksServer"))->isVisible());
        // Switching to PostgreSQL hides the file chooser and shows the server, user and password
        // rows.
        mode->setCurrentText(QStringLiteral("PostgreSQL"));
        QVERIFY(!ed.findChild<QPushButton *>(QStringLiteral("btnChooseDB"))->isVisible());
        QVERIFY(ed.findChild<QLineEdit *>(QStringLiteral("edtLinksServer"))->isVisible());
        QVERIFY(ed.findChild<QLineEdit *>(QStringLiteral("edtLinksUser"))->isVisible());
        QVERIFY(ed.findChild<QLineEdit *>(QStringLiteral("edtLinksPassWord"))->isVisible());
        // The window makes room for the shown rows: no field is squashed.
        for (QLineEdit *e : ed.findChildren<QLineEdit *>())
            if (e->isVisible())
                QVERIFY2(e->height() >= e->minimumSizeHint().height(), qPrintable(e->objectName()));
        // A file name means nothing to a server: each mode keeps its own name.
        QLineEdit *db = ed.findChild<QLineEdit *>(QStringLiteral("edtLinksDB"));
        // The PostgreSQL mode has not been given a name yet, so the field is empty after the
        // switch.
        QCOMPARE(db->text(), QString());
        db->setText(QStringLiteral("vantor_firm"));
        mode->setCurrentText(QStringLiteral("SQLite"));
        QCOMPARE(db->text(), QStringLiteral("Vantor.db"));
        mode->setCurrentText(QStringLiteral("PostgreSQL"));
        QCOMPARE(db->text(), QStringLiteral("vantor_firm"));
        mode->setCurrentText(QStringLiteral("SQLite"));
        QCOMPARE(db->text(), QStringLiteral("Vantor.db"));
        // The chooser lists *.db files of Database/ and keeps only the name.
        FileDialogs::Recorder files;
        // The recorder answers the next file dialog with this path instead of opening one.
        files.answer(AppHome::databaseFolder() + QStringLiteral("/Other.db"));
        ed.findChild<QPushButton *>(QStringLiteral("btnChooseDB"))->click();
        QCOMPARE(files.calls.size(), 1);
        QCOMPARE(files.calls.first().filters, QStringList{QStringLiteral("SQLite 数据库 (*.db)")});
        // Only the file name is kept, not the Database folder path.
        QCOMPARE(ed.findChild<QLineEdit *>(QStringLiteral("edtLinksDB"))->text(), QStringLiteral("Other.db"));
        // A missing file is refused with its reason; nothing is created.
        Messages::Recorder rec;
        // Other.db does not exist, so confirm refuses; the file is not created and the stored link
        // keeps Vantor.db.
        QVERIFY(!ed.confirm());
        QVERIFY(rec.last().startsWith(QStringLiteral("您的设置有误！请重新配置。\n数据库文件不存在")));
        QVERIFY(!QFile::exists(AppHome::databaseFolder() + QStringLiteral("/Other.db")));
        QCOMPARE(LinksStore::link(QStringLiteral("1"))->database, QStringLiteral("Vantor.db"));
    }
};

QTEST_MAIN(TestShellWindows)
#include "tst_shell_windows.moc"
