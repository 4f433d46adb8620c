#pragma once
// The main window: navigation groups, tool bar, menu, status bar and the
// tabbed work area in which business screens live. Every command is a
// GuardedAction; what it opens is looked up in ScreenRegistry by the window
// class name, so later screens only have to register themselves.

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>

class GuardedAction;
class QAction;
class QDateEdit;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QToolBox;
class QVBoxLayout;

// One command of the main window.
struct ShellCommand {
    enum Action { Tab, Modal, Builtin };
    QString id;          // objectName of the action
    QString caption;
    QString right;       // rights code asked (logged) first; empty: none
    Action action = Builtin;
    // Tab/Modal: the registry key (window class, or "ShowTypeForm|商品",
    // "ShowOtherForm|<type>|<caption>", "TfrmImport|<grid>" for the
    // parameterised ones); Builtin: the shell's own command.
    QString kind;
    QString tabCaption;
    QString tabName;
    QString icon;
};

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The command table: navigation items, tool bar and menu.
    static QList<ShellCommand> commands();
    // Whether the command's screen is registered (built-in commands always are).
    static bool commandAvailable(const ShellCommand &c);

    // Makes sure the module tab control exists.
    QTabWidget *FindMainPgc();
    // Shows the screen of `kind` in its tab (one per kind) and activates it.
    QWidget *OpenModuleTab(const QString &caption, const QString &name, const QString &kind);
    // Frees a tab (the active one for -1) with its screen; the tab control
    // goes with its last tab. A screen editing with changes asks
    // "保存 / 放弃 / 取消" first; false when the tab stays.
    bool OnTabClose(int index = -1);
    // Asks every screen editing with changes in turn, showing its tab
    // (退出系统, the window's close box, 变更操作员); false at the first
    // that is kept open, which stays in front.
    bool confirmCloseTabs();
    // Frees every tab without asking (after confirmCloseTabs, or when the
    // login window is shown again).
    void CloseAllTabs();
    QTabWidget *pgcMain() const { return m_pgc; }
    QWidget *screen(const QString &kind) const { return m_screens.value(kind); }

    // After every login: status panes, caption, business date, navigation.
    void showAfterLogin(const QDate &loginDate, bool maximised = true);
    void toggleNavigation();
    bool navigationShown() const;
    // Opens 工作台 as a tab when the settings ask for it after login.
    void openStartPage();
    // Shift+F12 shows "程序设置"; the access code also shows its separator,
    // "导入类别资料" and the separator above it.
    void revealProgramSettings(bool everything);
    // Enables a command when its screen is registered, else disables it with
    // the tooltip "该功能尚未提供".
    void refreshCommands();

    QAction *action(const QString &id) const;
    QList<GuardedAction *> actions(const QString &id) const;

signals:
    void changeOperatorRequested();
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Menu items that are not available say why, as the tool bar does.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildCommands();
    GuardedAction *makeAction(const ShellCommand &c);
    void run(const ShellCommand &c);
    void runBuiltin(const QString &kind);
    void screenGone(QWidget *page);
    void dropTab(int index);
    void dropEmptyPgc();
    // Never larger than the screen's available area.
    void keepWithinScreen();
    void updateClock();

    QList<ShellCommand> m_commands;
    QHash<QString, QList<GuardedAction *>> m_actions;   // by id
    QHash<QString, ShellCommand> m_byId;
    QHash<QString, QPointer<QWidget>> m_screens;       // one screen per kind
    QToolBox *m_nav = nullptr;
    QAction *m_navToggle = nullptr;
    QWidget *m_work = nullptr;
    QVBoxLayout *m_workLayout = nullptr;
    QPointer<QTabWidget> m_pgc;
    QLabel *m_operator = nullptr;
    QLabel *m_database = nullptr;
    QLabel *m_clock = nullptr;
    QDateEdit *m_businessDate = nullptr;
    QTimer *m_clockTimer = nullptr;
    QAction *m_sepAppSet = nullptr;
    QAction *m_sepImportType = nullptr;
};
