/*
 * Builds the main window and runs every command of its navigation pane, tool bar and menus. A
 * command table gives each id a caption, a right and how it runs: as a tab, as a modal screen from
 * the screen registry, or as a built-in action. Each placement gets its own guarded action, which
 * checks the right and then runs the command looked up by id; a command whose screen the registry
 * lacks is disabled with a not-yet tip. Tabs live in a tab widget made when the first screen opens
 * and destroyed once the last tab goes, so a null m_pgc means no open tab.
 */
#include "MainFrm.h"

#include "AboutUsFrm.h"
#include "ExternalTools.h"
#include "PassWordFrm.h"
#include "QRcodeFrm.h"
#include "ShellModal.h"
#include "ShellStyles.h"

#include "core/Config.h"
#include "core/DbError.h"
#include "core/LinksStore.h"
#include "core/RegisterDefinition.h"
#include "core/Session.h"
#include "core/SheetImport.h"
#include "core/Workbench.h"
#include "ui/BusinessDate.h"
#include "ui/GuardedAction.h"
#include "ui/Messages.h"
#include "ui/ScreenFrame.h"
#include "ui/ScreenRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The tip of a command whose screen is not registered; refreshCommands sets it.
const char *NotYet = "该功能尚未提供";

// Captions, kinds and tab captions are read as UTF-8 literals; ids, rights, tab names and icons as
// Latin-1.
ShellCommand tab(const char *id, const char *caption, const char *right, const char *kind, const char *tabCaption,
                 const char *tabName, const char *icon)
{
    ShellCommand c;
    c.id = QString::fromLatin1(id);
    c.caption = QString::fromUtf8(caption);
    c.right = QString::fromLatin1(right);
    c.action = ShellCommand::Tab;
    c.kind = QString::fromUtf8(kind);
    c.tabCaption = QString::fromUtf8(tabCaption);
    c.tabName = QString::fromLatin1(tabName);
    c.icon = QString::fromLatin1(icon);
    return c;
}
// A register's command: its right, tab caption and tab name are the register's own.
ShellCommand registerTab(const char *id, const char *caption, const char *editClass, const char *icon)
{
    // Without a register definition for the class, the right, tab caption and tab name stay empty.
    ShellCommand c = tab(id, caption, "", editClass, "", "", icon);
    if (const RegisterDef *def = RegisterDefs::byClass(c.kind)) {
        c.right = def->rights.module;
        c.tabCaption = def->caption;
        c.tabName = def->editTab;
    }
    return c;
}
ShellCommand modal(const char *id, const char *caption, const char *right, const char *kind, const char *icon = "")
{
    ShellCommand c;
    c.id = QString::fromLatin1(id);
    c.caption = QString::fromUtf8(caption);
    c.right = QString::fromLatin1(right);
    c.action = ShellCommand::Modal;
    c.kind = QString::fromUtf8(kind);
    c.icon = QString::fromLatin1(icon);
    return c;
}
// An import command of the menu: caption and right are those of the import
// offer of its grid layout, the one list the command line checks too.
ShellCommand importCommand(const char *id, int gridId)
{
    const SheetImport::Offer *offer = SheetImport::offerFor(gridId);
    // The kind names the import dialog with the grid layout id after a bar, e.g. TfrmImport|4 for
    // mniImportGoods.
    ShellCommand c = modal(id, "", "", "");
    c.caption = offer->command;
    c.right = offer->right;
    c.kind = QStringLiteral("TfrmImport|%1").arg(gridId);
    return c;
}
ShellCommand builtin(const char *id, const char *caption, const char *right, const char *kind, const char *icon = "")
{
    ShellCommand c = modal(id, caption, right, kind, icon);
    c.action = ShellCommand::Builtin;
    return c;
}
ShellCommand other(const char *id, const char *caption, const char *right, const char *type, const char *group)
{
    // For mniGoodsUnit the kind becomes ShowOtherForm|商品单位|商品资料管理 - [商品单位].
    const QString kind = QStringLiteral("ShowOtherForm|%1|%2 - [%1]").arg(QString::fromUtf8(type), QString::fromUtf8(group));
    return modal(id, caption, right, kind.toUtf8().constData());
}
}

QList<ShellCommand> TfrmMain::commands()
{
    // Several ids share one kind, such as actQuote and tbtnQuote; both open the same tab, because
    // OpenModuleTab keeps one screen per kind.
    return {
        // Navigation groups.
        tab("actWorkbench", "工作台", "", "TfrmWorkbench", "工作台", "TsWorkbench", "go-home"),
        tab("actQuote", "报价业务", "Y01Y01A1", "TfrmQuote", "报价管理", "TsQuote", "x-office-document"),
        tab("actSeachQuote", "报价查询", "", "TfrmSeachQuote", "报价查询", "TsSeachQuote", "system-search"),
        tab("actPact", "合同业务", "Y02Y02A1", "TfrmPact", "合同管理", "TsPact", "x-office-spreadsheet"),
        tab("actSeachPact", "合同查询", "", "TfrmSeachPact", "合同查询", "TsSeachPact", "edit-find"),
        modal("actPactWarning", "合同预警", "", "TfrmPactWarning", "dialog-warning"),
        registerTab("actSample", "样品业务", "TfrmSample", "package-x-generic"),
        tab("actSeachSample", "样品查询", "", "TfrmSeachSample", "样品查询", "TsSeachSimple", "system-search"),
        registerTab("actSend", "货物寄送", "TfrmSend", "mail-send"),
        registerTab("actPrivateCar", "用车登记", "TfrmPrivateCar", "emoji-travel"),
        registerTab("actLeave", "请假登记", "TfrmLeave", "x-office-calendar"),
        registerTab("actTravel", "出差申请", "TfrmTravel", "find-location"),
        registerTab("actContactLetter", "联络函件", "TfrmContactLetter", "mail-message-new"),
        registerTab("actEAD", "工卡打印", "TfrmEAD", "auth-smartcard"),
        registerTab("actLabel", "标签打印", "TfrmLabel", "printer"),
        registerTab("actCheck", "票据打印", "TfrmCheck", "document-print"),
        registerTab("actPayAndRec", "收支登记", "TfrmPayAndRec", "accessories-calculator"),
        registerTab("actSignInvoice", "发票签收", "TfrmSignInvoice", "document-edit"),
        registerTab("actWriteOffsBill", "单据核销", "TfrmWriteOffsBill", "emblem-ok"),
        registerTab("actStockList", "物料申购", "TfrmStockList", "view-list-bullet"),
        // Tool bar.
        builtin("tbtnNav", "隐藏导航", "", "Navigation", "sidebar-show"),
        tab("tbtnQuote", "报价管理", "Y01Y01A1", "TfrmQuote", "报价管理", "TsQuote", "x-office-document"),
        tab("tbtnPact", "合同管理", "Y02Y02A1", "TfrmPact", "合同管理", "TsPact", "x-office-spreadsheet"),
        tab("tbtnSeachPact", "合同查询", "", "TfrmSeachPact", "合同查询", "TsSeachPact", "edit-find"),
        tab("tbtnSeachQuote", "报价查询", "", "TfrmSeachQuote", "报价查询", "TsSeachQuote", "system-search"),
        modal("tbtnPactWarning", "合同预警", "", "TfrmPactWarning", "dialog-warning"),
        tab("tbtnGoods", "商品管理", "S03B01", "TfrmGoods", "商品管理", "TsGoods", "package-x-generic"),
        tab("tbtnClient", "客户管理", "S03B02", "TfrmClient", "客户管理", "TsClient", "system-users"),
        tab("tbtnSupplier", "供应商管理", "S03B03", "TfrmSupplier", "供应商管理", "TsSupplier", "network-workgroup"),
        builtin("tbtnExit", "退出系统", "", "Exit", "application-exit"),
        // Menu 系统配置.
        tab("mniWorkbench", "工作台", "", "TfrmWorkbench", "工作台", "TsWorkbench", "go-home"),
        builtin("mniPassWord", "修改我的登录密码", "S01M01", "TfrmPassWord"),
        builtin("mniChangeOperator", "变更操作员", "S01M02", "ChangeOperator", "system-switch-user"),
        tab("mniOperatorMng", "管理操作员", "S01M03", "TfrmOperatorMng", "管理操作员", "TsOperatorMng", "system-users"),
        modal("mniClearData", "数据初始化", "S01M04", "TfrmClearData"),
        modal("mniAccount", "帐套属性", "S01M05A", "TfrmAccount"),
        modal("mniBillSet", "单据设置", "S01M05B", "TfrmBillSet"),
        tab("mniGridStyle", "网格风格", "S01M05C", "TfrmGridStyle", "网格风格", "TsGridStyle", ""),
        modal("mniFormStyle", "皮肤", "", "TfrmFormStyle"),
        modal("mniLog", "操作日志", "S01M05E", "TfrmLog"),
        tab("mniSqlMng", "后台管理", "S01M05F", "TfrmSqlMng", "后台管理", "TsSqlMng", ""),
        modal("mniAppSet", "程序设置", "S01M05G", "TfrmAppSet"),
        modal("mniRPDesigner", "报表设计", "S01M06A01", "TfrmRPDesigner"),
        tab("mniFr3Mng", "报表配置", "S01M06A02", "TfrmFr3Mng", "报表配置", "TsFr3Mng", ""),
        importCommand("mniImportGoods", 4),
        importCommand("mniImportClient", 9),
        importCommand("mniImportSupplier", 10),
        importCommand("mniImportType", 36),
        modal("mniBackup", "备份与恢复数据库", "S01M08", "TfrmBackupDataBase"),
        modal("mniCompact", "压缩和修复数据库", "S01M09", "CompactDatabase"),
        builtin("mniExit", "退出系统", "", "Exit", "application-exit"),
        // Menu 基础资料.
        modal("mniGoodsType", "商品类别", "S02M01A01", "ShowTypeForm|商品"),
        other("mniGoodsUnit", "商品单位", "S02M01A02", "商品单位", "商品资料管理"),
        other("mniCurrency", "交易货币", "S02M01A03", "交易货币", "商品资料管理"),
        other("mniSafety", "安全规范", "S02M01A04", "安全规范", "商品资料管理"),
        other("mniGoodsAttr", "商品属性", "S02M01A05", "商品属性", "商品资料管理"),
        modal("mniClientType", "客户类别", "S02M02A01", "ShowTypeForm|客户"),
        other("mniClientGrade", "客户等级", "S02M02A02", "客户等级", "客户资料管理"),
        modal("mniSupplierType", "供应商类别", "S02M03A01", "ShowTypeForm|供应商"),
        other("mniSupplierGrade", "供应商等级", "S02M03A02", "供应等级", "供应资料管理"),
        modal("mniPostalArea", "邮政区域", "S02M04A01", "TfrmPostalArea"),
        modal("mniBankAccount", "银行账户", "S02M04A02", "TfrmBankAccount"),
        other("mniDept", "部门资料", "S02M05A01", "部门资料", "企业资料管理"),
        other("mniEmployee", "雇员资料", "S02M05A02", "雇员资料", "企业资料管理"),
        other("mniStore", "仓库资料", "S02M05A03", "仓库资料", "企业资料管理"),
        modal("mniCompany", "企业资料", "S02M05A04", "TfrmCompany"),
        // Menus 辅助应用, 系统帮助, 扫码联系.
        builtin("mniCalc", "计算器", "", "Calculator", "accessories-calculator"),
        builtin("mniNotepad", "记事本", "", "Notepad", "accessories-text-editor"),
        builtin("mniHelp", "帮助文件", "", "Help", "help-contents"),
        builtin("mniFeedback", "意见反馈", "", "Feedback", "mail-send"),
        builtin("mniHomePage", "访问主页", "", "HomePage", "web-browser"),
        builtin("mniAboutUs", "关于我们", "", "TfrmAboutUs", "help-about"),
        builtin("mniQRcode", "扫码联系", "", "TfrmQRcode"),
    };
}

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TfrmMain"));
    setWindowTitle(QString::fromUtf8("万拓报价合同一体化软件"));
    setWindowIcon(ShellStyles::icon(QStringLiteral("x-office-document")));
    resize(1280, 800);
    // The window is not visible yet, so keepWithinScreen counts no frame here and only shrinks the
    // 1280 by 800 size to the screen's available area.
    keepWithinScreen();

    auto *central = new QWidget(this);
    auto *h = new QHBoxLayout(central);
    h->setContentsMargins(2, 2, 2, 2);
    h->setSpacing(4);
    m_nav = new QToolBox(central);
    m_nav->setObjectName(QStringLiteral("nbMain"));
    m_nav->setFixedWidth(150);
    h->addWidget(m_nav);
    m_work = new QWidget(central);
    m_work->setObjectName(QStringLiteral("pnlWork"));
    m_workLayout = new QVBoxLayout(m_work);
    m_workLayout->setContentsMargins(0, 0, 0, 0);
    h->addWidget(m_work, 1);
    setCentralWidget(central);

    buildCommands();

    // Status bar: operator, database, then clock and business date at the right.
    QStatusBar *sb = statusBar();
    sb->setObjectName(QStringLiteral("stbMain"));
    m_operator = new QLabel(QStringLiteral("操作员："), sb);
    m_operator->setObjectName(QStringLiteral("lblOperator"));
    m_operator->setMinimumWidth(160);
    m_database = new QLabel(QStringLiteral("数据库路径："), sb);
    m_database->setObjectName(QStringLiteral("lblDatabase"));
    // A long path is cut, never widens the window (its tip shows it whole).
    m_database->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_database->setMinimumWidth(80);
    sb->addWidget(m_operator);
    sb->addWidget(m_database, 1);
    m_clock = new QLabel(sb);
    m_clock->setObjectName(QStringLiteral("lblClock"));
    auto *dateLabel = new QLabel(QStringLiteral("业务日期："), sb);
    dateLabel->setObjectName(QStringLiteral("lblBusinessDate"));
    m_businessDate = new QDateEdit(QDate::currentDate(), sb);
    m_businessDate->setObjectName(QStringLiteral("dtpBusinessDate"));
    m_businessDate->setCalendarPopup(true);
    m_businessDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Out of the tab chain: Tab from a screen's last field would land here
    // and the digits typed next would change the business date unnoticed.
    m_businessDate->setFocusPolicy(Qt::ClickFocus);
    sb->addPermanentWidget(m_clock);
    sb->addPermanentWidget(dateLabel);
    sb->addPermanentWidget(m_businessDate);
    // Each change of the date, picked or typed, reaches BusinessDate at once.
    connect(m_businessDate, &QDateEdit::dateChanged, this, [](const QDate &d) { BusinessDate::set(d); });
    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &TfrmMain::updateClock);
    // Started here and never stopped; the clock shows the time to the second from the start.
    m_clockTimer->start();
    updateClock();

    auto *reveal = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F12), this);
    reveal->setObjectName(QStringLiteral("scRevealAppSet"));
    // Shift+F12 shows only the program-settings item; the About dialog's grant shows the hidden
    // separators and the import-type item too.
    connect(reveal, &QShortcut::activated, this, [this] { revealProgramSettings(false); });

    // Screens of any subsystem open other screens' tabs through the registry.
    ScreenRegistry::setTabOpener([this](const ScreenRegistry::TabInfo &info) -> QWidget * {
        // No tab is opened while the window is hidden, e.g. while the login window is up; the
        // caller then gets null.
        if (!isVisible())
            return nullptr;
        return OpenModuleTab(info.caption, info.tabName, info.kind);
    });
}

TfrmMain::~TfrmMain()
{
    // The registry drops its opener first, so no screen can open a tab in a window being
    // destroyed.
    ScreenRegistry::setTabOpener({});
    // Each screen leaves with its tab, before the tab control goes: a screen
    // going with the window would report to a half-destroyed tab control.
    CloseAllTabs();
}

GuardedAction *TfrmMain::makeAction(const ShellCommand &c)
{
    // Each call makes a new action, even for an id met before; m_actions keeps every one of them
    // by id, so enabling and tips reach each placement.
    auto *a = new GuardedAction(c.caption, c.right, true, this);
    a->setObjectName(c.id);
    if (!c.icon.isEmpty())
        a->setIcon(ShellStyles::icon(c.icon));
    // The check runs here rather than in the action's own handler so that a
    // database failure during it becomes a message instead of escaping
    // through the signal and ending the program.
    disconnect(a, &QAction::triggered, a, nullptr);
    // The command is looked up by id when the action fires, not captured when it is made.
    connect(a, &QAction::triggered, this, [this, a, id = c.id] {
        try {
            if (!a->check())
                return;
        } catch (const DbError &e) {
            Messages::error(e.message());
            return;
        }
        run(m_byId.value(id));
    });
    m_actions[c.id].append(a);
    return a;
}

void TfrmMain::buildCommands()
{
    m_commands = commands();
    for (const ShellCommand &c : m_commands)
        m_byId.insert(c.id, c);
    auto act = [this](const char *id) { return makeAction(m_byId.value(QString::fromLatin1(id))); };

    // Navigation groups with large-icon buttons.
    struct Group {
        const char *caption;
        const char *name;
        QList<const char *> items;
    };
    // Each group becomes one page of the navigation pane, with one large-icon button per command,
    // in this order.
    const QList<Group> groups{
        {"工作台", "rzgrpWorkbench", {"actWorkbench"}},
        {"报价管理", "rzgrpQuote", {"actQuote", "actSeachQuote"}},
        {"合同管理", "rzgrpPact", {"actPact", "actSeachPact", "actPactWarning"}},
        {"样品管理", "rzgrpSample", {"actSample", "actSeachSample"}},
        {"人事行政", "rzgrpOffice", {"actSend", "actPrivateCar", "actLeave", "actTravel", "actContactLetter", "actEAD", "actLabel"}},
        {"财务辅助", "rzgrpFinance", {"actCheck", "actPayAndRec", "actSignInvoice", "actWriteOffsBill"}},
        {"采购辅助", "rzgrpPurchase", {"actStockList"}},
    };
    for (const Group &g : groups) {
        auto *page = new QWidget(m_nav);
        page->setObjectName(QString::fromLatin1(g.name));
        auto *v = new QVBoxLayout(page);
        v->setContentsMargins(4, 6, 4, 6);
        v->setSpacing(6);
        for (const char *id : g.items) {
            auto *b = new QToolButton(page);
            b->setObjectName(QStringLiteral("btn_") + QString::fromLatin1(id));
            b->setDefaultAction(act(id));
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setIconSize(QSize(32, 32));
            b->setAutoRaise(true);
            b->setMinimumWidth(120);
            v->addWidget(b, 0, Qt::AlignHCenter);
        }
        v->addStretch(1);
        m_nav->addItem(page, ShellStyles::icon(QStringLiteral("folder")), QString::fromUtf8(g.caption));
    }

    // Tool bar.
    QToolBar *tb = addToolBar(QStringLiteral("工具栏"));
    tb->setObjectName(QStringLiteral("tlbMain"));
    tb->setMovable(false);
    tb->setIconSize(QSize(24, 24));
    tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_navToggle = act("tbtnNav");
    tb->addAction(m_navToggle);
    tb->addSeparator();
    tb->addAction(act("tbtnQuote"));
    tb->addAction(act("tbtnPact"));
    // These three commands get tool-bar actions that stay hidden.
    for (const char *hidden : {"tbtnSeachPact", "tbtnSeachQuote", "tbtnPactWarning"}) {
        QAction *a = act(hidden);
        tb->addAction(a);
        a->setVisible(false);
    }
    tb->addSeparator();
    tb->addAction(act("tbtnGoods"));
    tb->addAction(act("tbtnClient"));
    tb->addAction(act("tbtnSupplier"));
    tb->addSeparator();
    tb->addAction(act("tbtnExit"));

    // Main menu.
    QMenuBar *mb = menuBar();
    mb->setObjectName(QStringLiteral("mmMain"));
    QMenu *sys = mb->addMenu(QStringLiteral("系统配置"));
    sys->setObjectName(QStringLiteral("mniSystem"));
    sys->addAction(act("mniWorkbench"));
    sys->addSeparator();
    sys->addAction(act("mniPassWord"));
    sys->addAction(act("mniChangeOperator"));
    sys->addAction(act("mniOperatorMng"));
    sys->addAction(act("mniClearData"));
    sys->addSeparator();
    QMenu *sysSet = sys->addMenu(QStringLiteral("系统配置"));
    sysSet->setObjectName(QStringLiteral("mniSystemSet"));
    for (const char *id : {"mniAccount", "mniBillSet", "mniGridStyle", "mniFormStyle", "mniLog", "mniSqlMng"})
        sysSet->addAction(act(id));
    // The separator and the program-settings item stay hidden until revealProgramSettings shows
    // them; the import-type pair below likewise.
    m_sepAppSet = sysSet->addSeparator();
    m_sepAppSet->setObjectName(QStringLiteral("N_AppSet"));
    m_sepAppSet->setVisible(false);
    QAction *appSet = act("mniAppSet");
    sysSet->addAction(appSet);
    appSet->setVisible(false);
    QMenu *reports = sys->addMenu(QStringLiteral("报表管理"));
    reports->setObjectName(QStringLiteral("mniReports"));
    reports->addAction(act("mniRPDesigner"));
    reports->addAction(act("mniFr3Mng"));
    QMenu *import = sys->addMenu(QStringLiteral("导入数据"));
    import->setObjectName(QStringLiteral("mniImport"));
    for (const char *id : {"mniImportGoods", "mniImportClient", "mniImportSupplier"})
        import->addAction(act(id));
    m_sepImportType = import->addSeparator();
    m_sepImportType->setObjectName(QStringLiteral("N_ImportType"));
    m_sepImportType->setVisible(false);
    QAction *importType = act("mniImportType");
    import->addAction(importType);
    importType->setVisible(false);
    sys->addSeparator();
    sys->addAction(act("mniBackup"));
    sys->addAction(act("mniCompact"));
    sys->addSeparator();
    sys->addAction(act("mniExit"));

    QMenu *base = mb->addMenu(QStringLiteral("基础资料"));
    base->setObjectName(QStringLiteral("mniBase"));
    const QList<QPair<const char *, QList<const char *>>> baseMenus{
        {"商品资料管理", {"mniGoodsType", "mniGoodsUnit", "mniCurrency", "mniSafety", "mniGoodsAttr"}},
        {"客户资料管理", {"mniClientType", "mniClientGrade"}},
        {"供应资料管理", {"mniSupplierType", "mniSupplierGrade"}},
        {"共享资料管理", {"mniPostalArea", "mniBankAccount"}},
        {"企业资料管理", {"mniDept", "mniEmployee", "mniStore", "mniCompany"}},
    };
    for (const auto &m : baseMenus) {
        QMenu *sub = base->addMenu(QString::fromUtf8(m.first));
        for (const char *id : m.second)
            sub->addAction(act(id));
    }
    QMenu *tools = mb->addMenu(QStringLiteral("辅助应用"));
    tools->setObjectName(QStringLiteral("mniTools"));
    tools->addAction(act("mniCalc"));
    tools->addAction(act("mniNotepad"));
    QMenu *help = mb->addMenu(QStringLiteral("系统帮助"));
    help->setObjectName(QStringLiteral("mniHelpMenu"));
    help->addAction(act("mniHelp"));
    help->addAction(act("mniFeedback"));
    help->addAction(act("mniHomePage"));
    help->addSeparator();
    help->addAction(act("mniAboutUs"));
    mb->addAction(act("mniQRcode"));
    // Each menu and submenu of the bar is watched, so eventFilter can show tips for disabled
    // items.
    for (QMenu *m : mb->findChildren<QMenu *>())
        m->installEventFilter(this);

    refreshCommands();
}

// Tab and modal commands depend on the screen registry knowing their kind; built-in commands are
// always available.
bool TfrmMain::commandAvailable(const ShellCommand &c)
{
    if (c.action == ShellCommand::Tab)
        return ScreenRegistry::hasTab(c.kind);
    if (c.action == ShellCommand::Modal)
        return ScreenRegistry::hasDialog(c.kind);
    return true;
}

// Runs at start and after each login; each action of an id gets the same state and tip.
void TfrmMain::refreshCommands()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        const ShellCommand &c = m_byId[it.key()];
        const bool available = commandAvailable(c);
        for (GuardedAction *a : it.value()) {
            a->setEnabled(available);
            a->setToolTip(available ? c.caption : QString::fromUtf8(NotYet));
        }
    }
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        if (auto *menu = qobject_cast<QMenu *>(watched)) {
            const auto *help = static_cast<QHelpEvent *>(event);
            const QAction *a = menu->actionAt(help->pos());
            // Available items need no tip: their caption says it all.
            if (a && !a->isEnabled() && !a->menu() && !a->toolTip().isEmpty())
                QToolTip::showText(help->globalPos(), a->toolTip(), menu, menu->actionGeometry(const_cast<QAction *>(a)));
            else
                QToolTip::hideText();
            // Every tooltip event of a menu is consumed here, so a menu never shows a tip of its
            // own.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The first placement of an id, or null for an id with no action.
QAction *TfrmMain::action(const QString &id) const
{
    const auto list = m_actions.value(id);
    return list.isEmpty() ? nullptr : list.first();
}

QList<GuardedAction *> TfrmMain::actions(const QString &id) const
{
    return m_actions.value(id);
}

// A DbError from opening a screen or running a built-in becomes a message instead of leaving the
// slot.
void TfrmMain::run(const ShellCommand &c)
{
    try {
        switch (c.action) {
        case ShellCommand::Tab:
            OpenModuleTab(c.tabCaption, c.tabName, c.kind);
            break;
        case ShellCommand::Modal:
            ScreenRegistry::runDialog(c.kind, this);
            break;
        case ShellCommand::Builtin:
            runBuiltin(c.kind);
            break;
        }
    } catch (const DbError &e) {
        Messages::error(e.message());
    }
}

// A kind matching none of these does nothing.
void TfrmMain::runBuiltin(const QString &kind)
{
    if (kind == QLatin1String("Navigation"))
        toggleNavigation();
    else if (kind == QLatin1String("Exit"))
        close();
    else if (kind == QLatin1String("ChangeOperator")) {
        // The next operator never sees, nor loses, this one's unsaved work.
        if (!confirmCloseTabs())
            return;
        // Hidden first, then the tabs are closed without a second question, since confirmCloseTabs
        // has just asked about each one with changes.
        hide();
        CloseAllTabs();
        emit changeOperatorRequested();
    } else if (kind == QLatin1String("TfrmPassWord")) {
        auto *d = new TfrmPassWord(this);
        ShellModal::exec(d);
    } else if (kind == QLatin1String("TfrmAboutUs")) {
        auto *d = new TfrmAboutUs(this);
        // An accepted access in the About dialog shows every hidden settings entry.
        connect(d, &TfrmAboutUs::accessGranted, this, [this] { revealProgramSettings(true); });
        ShellModal::exec(d);
    } else if (kind == QLatin1String("TfrmQRcode")) {
        auto *d = new TfrmQRcode(this);
        ShellModal::exec(d);
    } else if (kind == QLatin1String("Calculator"))
        ExternalTools::startCalculator();
    else if (kind == QLatin1String("Notepad"))
        ExternalTools::startNotepad();
    else if (kind == QLatin1String("Help"))
        ExternalTools::openHelp();
    else if (kind == QLatin1String("Feedback"))
        ExternalTools::sendFeedback();
    else if (kind == QLatin1String("HomePage"))
        ExternalTools::visitHomePage();
}

// Made on demand in the work area; dropEmptyPgc deletes it again once the last tab goes, so
// callers fetch it through here rather than keep it.
QTabWidget *TfrmMain::FindMainPgc()
{
    if (!m_pgc) {
        m_pgc = new QTabWidget(m_work);
        m_pgc->setObjectName(QStringLiteral("pgcMain"));
        m_pgc->setTabPosition(QTabWidget::South);
        m_pgc->setTabShape(QTabWidget::Triangular);
        m_pgc->setTabsClosable(true);
        m_pgc->setDocumentMode(true);
        connect(m_pgc, &QTabWidget::tabCloseRequested, this, [this](int index) { OnTabClose(index); });
        m_workLayout->addWidget(m_pgc);
        m_pgc->show();
    }
    return m_pgc;
}

QWidget *TfrmMain::OpenModuleTab(const QString &caption, const QString &name, const QString &kind)
{
    QTabWidget *pgc = FindMainPgc();
    if (!m_screens.value(kind)) {
        // The page is made where it will stay, in the tab widget's stack of
        // pages: made elsewhere and moved there, every widget of the screen
        // would be styled again for its new parents (the style sheets).
        auto *page = new QWidget(pgc->findChild<QStackedWidget *>(QStringLiteral("qt_tabwidget_stackedwidget"), Qt::FindDirectChildrenOnly));
        page->setObjectName(name);
        auto *l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        // A screen larger than the room left on a small display scrolls in
        // its tab rather than pushing the window past the screen's edges.
        auto *scroll = new QScrollArea(page);
        scroll->setObjectName(QStringLiteral("scbScreen"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        l->addWidget(scroll);
        // The registry builds the screen into the scroll area's viewport. A null result drops the
        // page and, when no other tab is open, the tab widget too.
        QWidget *screen = ScreenRegistry::createTab(kind, scroll->viewport());
        if (!screen) {
            delete page;
            dropEmptyPgc();
            return nullptr;
        }
        scroll->setWidget(screen);
        screen->show();
        m_screens.insert(kind, screen);
        // The kind is stored on the page for code that works from a page to its screen.
        page->setProperty("screenKind", kind);
        // A screen that closes itself takes its tab with it.
        connect(screen, &QObject::destroyed, this, [this, p = QPointer<QWidget>(page)] {
            if (p && !p->property("closing").toBool())
                screenGone(p);
        });
        pgc->addTab(page, caption);
    }
    // The tab is found by caption, not by kind. With several tabs of that caption the last becomes
    // current; with none the current tab stays.
    int found = -1;
    for (int i = 0; i < pgc->count(); ++i)
        if (pgc->tabText(i) == caption)
            found = i;
    if (found >= 0)
        pgc->setCurrentIndex(found);
    // A large screen may have grown the window, so it is fitted to the screen again.
    keepWithinScreen();
    return m_screens.value(kind);
}

void TfrmMain::keepWithinScreen()
{
    const QScreen *s = QWidget::screen();
    // A maximised or full-screen window is left alone.
    if (!s || isMaximized() || isFullScreen())
        return;
    const QRect room = s->availableGeometry();
    // The frame of the window takes its share of the room too.
    const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize();
    const QSize most = room.size() - frame;
    if (width() > most.width() || height() > most.height())
        resize(size().boundedTo(most));
    // Example: available area 1920 wide from x 0, frame 1296 wide, window at x 900: the upper
    // bound is 1919 - 1296 + 1 = 624, so the window moves to x 624. qMax keeps a window wider than
    // the area at the left edge.
    if (isVisible() && !room.contains(frameGeometry()))
        move(qBound(room.left(), x(), qMax(room.left(), room.right() - frameGeometry().width() + 1)),
             qBound(room.top(), y(), qMax(room.top(), room.bottom() - frameGeometry().height() + 1)));
}

// The page is deleted later rather than at once, because this runs from the destroyed signal of
// the page's own screen.
void TfrmMain::screenGone(QWidget *page)
{
    page->setProperty("closing", true);
    if (m_pgc) {
        const int i = m_pgc->indexOf(page);
        if (i >= 0)
            m_pgc->removeTab(i);
    }
    page->deleteLater();
    dropEmptyPgc();
}

// A negative index means the current tab. Returns false only when the user keeps the screen open;
// with no tab widget or no page at that index there is nothing to close, which counts as closed.
bool TfrmMain::OnTabClose(int index)
{
    if (!m_pgc)
        return true;
    if (index < 0)
        index = m_pgc->currentIndex();
    QWidget *page = m_pgc->widget(index);
    if (!page)
        return true;
    if (!ScreenFrame::confirmCloseAll(page))
        return false;
    // The question may have run a save that closed the screen itself.
    if (m_pgc && m_pgc->indexOf(page) >= 0)
        dropTab(m_pgc->indexOf(page));
    return true;
}

// Only tabs with a frame reporting changes ask. The first refusal stops the loop and returns
// false, leaving the remaining tabs unasked; m_pgc is tested on every pass because a save run by a
// question may close tabs and drop the tab widget.
bool TfrmMain::confirmCloseTabs()
{
    for (int i = 0; m_pgc && i < m_pgc->count(); ++i) {
        QWidget *page = m_pgc->widget(i);
        bool asks = false;
        for (ScreenFrame *f : page->findChildren<ScreenFrame *>())
            asks = asks || f->hasChanges();
        if (!asks)
            continue;
        // The user sees which screen the question is about.
        m_pgc->setCurrentIndex(i);
        if (!ScreenFrame::confirmCloseAll(page))
            return false;
    }
    return true;
}

// Closes a tab without asking. The page is marked closing before it is deleted, so the destroyed
// handler of its screen does not call screenGone for a tab already being removed.
void TfrmMain::dropTab(int index)
{
    QWidget *page = m_pgc->widget(index);
    if (!page)
        return;
    page->setProperty("closing", true);
    m_pgc->removeTab(index);
    delete page;
    dropEmptyPgc();
}

void TfrmMain::dropEmptyPgc()
{
    if (m_pgc && m_pgc->count() == 0) {
        QTabWidget *pgc = m_pgc;
        m_pgc = nullptr;
        pgc->hide();
        // The cleared name keeps a lookup by name from finding this widget while its deletion is
        // pending.
        pgc->setObjectName(QString());
        m_workLayout->removeWidget(pgc);
        // Deferred: this may run inside the tab bar's own signal.
        pgc->deleteLater();
    }
}

// Drops tab 0 until none remain, never asking about changes. Removing the last tab drops the tab
// widget and nulls m_pgc, which ends the loop; the final call covers a tab widget left without
// tabs.
void TfrmMain::CloseAllTabs()
{
    while (m_pgc && m_pgc->count() > 0)
        dropTab(0);
    dropEmptyPgc();
}

void TfrmMain::showAfterLogin(const QDate &loginDate, bool maximised)
{
    const Session &s = Session::current();
    try {
        // If the title cannot be read, the previous title stays.
        setWindowTitle(LinksStore::applicationTitle());
    } catch (const DbError &) {
    }
    m_operator->setText(QStringLiteral("操作员：") + s.operatorName);
    m_database->setText(QStringLiteral("数据库路径：") + s.databaseDisplay);
    m_database->setToolTip(s.databaseDisplay);
    // The navigation pane opens on the contract group after each login.
    if (QWidget *pact = m_nav->findChild<QWidget *>(QStringLiteral("rzgrpPact")))
        m_nav->setCurrentWidget(pact);   // "合同管理"
    m_businessDate->setDate(loginDate);
    // Set directly as well: when the login date equals the date already shown, setDate emits no
    // dateChanged, and BusinessDate would keep an older value.
    BusinessDate::set(loginDate);
    refreshCommands();
    if (maximised) {
        showMaximized();
    } else {
        keepWithinScreen();
        show();
    }
    // The setting flips the navigation pane once, from whatever state it is in; a failed read
    // counts as off.
    bool hideNav = false;
    try {
        hideNav = GetConfigValue(QStringLiteral("S01QP002"));
    } catch (const DbError &) {
    }
    if (hideNav)
        toggleNavigation();
    openStartPage();
}

// Opens the workbench only when it is registered and its after-login option is on; a failed read
// of the option counts as off.
void TfrmMain::openStartPage()
{
    // The start page as the first tab, when the settings ask for it.
    if (!ScreenRegistry::hasTab(QStringLiteral("TfrmWorkbench")))
        return;
    bool wanted = false;
    try {
        wanted = GetConfigValue(QString::fromLatin1(Workbench::OpenAfterLoginOption));
    } catch (const DbError &) {
    }
    if (!wanted)
        return;
    const ScreenRegistry::TabInfo info = ScreenRegistry::tabInfo(QStringLiteral("TfrmWorkbench"));
    try {
        OpenModuleTab(info.caption, info.tabName, info.kind);
    } catch (const DbError &e) {
        Messages::error(e.message());
    }
}

void TfrmMain::toggleNavigation()
{
    const bool show = m_nav->isHidden();
    m_nav->setVisible(show);
    // The caption of the tbtnNav action names what its next press does.
    m_navToggle->setText(show ? QStringLiteral("隐藏导航") : QStringLiteral("显示导航"));
}

bool TfrmMain::navigationShown() const
{
    return !m_nav->isHidden();
}

void TfrmMain::revealProgramSettings(bool everything)
{
    // Called with false by Shift+F12 and with true by the About dialog.
    if (QAction *a = action(QStringLiteral("mniAppSet")))
        a->setVisible(true);
    if (everything) {
        m_sepAppSet->setVisible(true);
        m_sepImportType->setVisible(true);
        if (QAction *a = action(QStringLiteral("mniImportType")))
            a->setVisible(true);
    }
}

void TfrmMain::updateClock()
{
    m_clock->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // 退出系统 and the close box alike: unsaved work is asked about first.
    if (isVisible() && !confirmCloseTabs()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}
