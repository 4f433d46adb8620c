#pragma once
// What every screen stands on. A screen (a module tab, ModuleScreen, or a
// modal record window, RecordWindow) owns one ScreenFrame, which holds the
// plumbing: the tool bar and its guarded commands, the browse/edit state
// table declared once as data, the record sets with their configured grids
// (by GridID) and the binding of edit widgets to fields of the current row,
// the print menu (by PrintID), the tip line, keys that act as commands, the
// one place where a database error inside a command becomes a message, and
// the question "保存 / 放弃 / 取消" before an edit with changes is closed.
// The screen's own file then holds only its behaviour.

#include "EditState.h"
#include "GuardedAction.h"
#include "core/GridDefinition.h"
#include "report/TMPonChick.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVBoxLayout>
#include <functional>
#include <memory>

class ConfiguredGrid;
class FieldBinder;
class QBoxLayout;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class QWidget;
class RecordSet;

// Runs a command's work: a DbError (or a report error) thrown inside becomes
// the error message (an engine's error as a Chinese sentence saying what
// failed, with the engine's text beneath it), and the screen stays as it
// was. True when the work ran to its end.
bool TryDb(const std::function<void()> &work);

class ScreenFrame : public QObject {
    Q_OBJECT
public:
    using Guard = GuardedAction::Guard;

    // One command as a screen declares it.
    struct Command {
        const char *name;              // objectName of the action and of its tool button ("btnSave")
        QString caption;               // with its accelerator ("保存 &S")
        QString right;                 // rights code; empty: none
        Guard guard = Guard::Logged;   // how the right is asked
        const char *icon = "";         // freedesktop icon name
        // Asked before the right; false: the command does nothing at all.
        std::function<bool()> when = {};
    };

    // One row of the state table: a command (by name), or a widget by
    // name or pointer, enabled in browse and in edit.
    struct StateRule {
        StateRule(const char *name, bool browse, bool edit) : name(QLatin1String(name)), browse(browse), edit(edit) {}
        StateRule(QObject *target, bool browse, bool edit) : target(target), browse(browse), edit(edit) {}
        QString name;
        QObject *target = nullptr;
        bool browse;
        bool edit;
    };

    // Lays out `host`: tool bar (when commands are added), the content, and a
    // status line (when asked for).
    explicit ScreenFrame(QWidget *host);
    ~ScreenFrame() override;

    QWidget *host() const { return m_host; }
    // Where the screen puts its own widgets (between tool bar and status line).
    QVBoxLayout *content() const { return m_content; }
    QToolBar *toolBar();
    QStatusBar *statusBar();

    // Commands. addCommand puts it on the tool bar; makeCommand only creates
    // it (for menus and keys). The handler runs inside TryDb once the right
    // is granted.
    QAction *addCommand(const Command &c, std::function<void()> handler);
    // The same, standing on the tool bar before the command `before`
    // (a command a screen adds to a built tool bar, ahead of "关闭 &C").
    QAction *insertCommand(const Command &c, const QString &before, std::function<void()> handler);
    QAction *makeCommand(const Command &c, std::function<void()> handler);
    void addSeparator();
    // A tool-bar command that drops `menu` down when pressed.
    QAction *addMenuCommand(const Command &c, QMenu *menu);
    // A tool-bar command that runs `handler` when pressed and drops `menu`
    // down from its arrow (a button whose press means the menu's first choice).
    QAction *addSplitCommand(const Command &c, QMenu *menu, std::function<void()> handler);
    QAction *command(const QString &name) const;
    // Triggers the command when it is enabled; false otherwise.
    bool trigger(const QString &name);
    // A key (without modifiers) anywhere on the screen acts as the command.
    void bindKey(int key, const QString &commandName);

    // A drop-down command listing the print menu of `printId`; `provider`
    // hands over the screen's datasets at the moment of printing. A PrintID
    // without templates gets no drop-down: the command says where to add one.
    QAction *addPrintCommand(const Command &c, int printId, TMPonChick::DatasetProvider provider);
    QMenu *printMenu() const { return m_printMenu; }
    TMPonChick *printParam() const { return m_printParam; }
    // Rebuilds the print menu from the stored items.
    void rebuildPrintMenu();

    // The state table, declared once; inputs are read-only in browse and
    // writable in edit (drop-downs and date fields are disabled instead).
    void declareStates(const QList<StateRule> &rules);
    void declareInputs(const QList<QWidget *> &inputs);
    void applyState(EditState::Mode mode);
    EditState::Mode mode() const { return m_states.mode(); }
    bool editing() const { return m_states.mode() == EditState::Edit; }

    // Changes: while editing, whether a record set of the frame (its own,
    // one it binds widgets to, or one watched) holds other values than when
    // the edit began. What the command that began the edit wrote (a new
    // record's date and number) is not a change: the unchanged state is
    // taken once that command has run.
    void watchChanges(RecordSet *rs);
    // Something else the user edits (a password typed, the check marks of
    // a tree): `state` tells what it holds; another value than when the
    // edit began is a change.
    void watchChanges(std::function<QVariant()> state);
    bool hasChanges() const;
    // What the record sets hold now is what changes are told from.
    void markUnchanged();
    // The commands that save and cancel the edit ("btnSave", "btnCancel"
    // unless a screen names its own).
    void setEditCommands(const QString &save, const QString &cancel);
    // Before the screen closes, whichever way: an edit with changes asks
    // "保存 / 放弃 / 取消". 保存 runs the save command, 放弃 the cancel
    // command; true when the screen may close now (saved, discarded, or
    // nothing to ask). 取消, or a save that failed or was refused, keeps
    // the edit as it was.
    bool confirmClose();
    // The same for every frame in `screen` (its own first, then those of
    // its panes), each asked in turn; false at the first one kept open.
    static bool confirmCloseAll(QWidget *screen);

    // Record sets and their grids.
    RecordSet *addRecordSet(const char *name);
    // A configured grid named `name` laid out from grid definition `gridId`
    // (the common colouring only for -1) and showing `rs`.
    ConfiguredGrid *addGrid(const char *name, int gridId, RecordSet *rs);
    TDicGrid gridDefinition(ConfiguredGrid *grid) const { return m_gridDefs.value(grid); }
    // The binder of `rs` (one per record set).
    FieldBinder *binder(RecordSet *rs);
    void bind(QWidget *widget, RecordSet *rs, const QString &field, int decimals = -1);

    // A line at the bottom that shows the tips of `tipsKey` in turn, every
    // `intervalMs` (10 seconds unless the screen says otherwise).
    QLabel *addTipLine(const QString &tipsKey, int intervalMs = 10000);
    // How often the tip line moves on.
    void setTipInterval(int ms);
    QStringList tips() const { return m_tips; }

    // A child widget of the screen with its objectName ("edtQuoACode").
    template <class W>
    W *make(const char *name)
    {
        auto *w = new W(m_host);
        w->setObjectName(QLatin1String(name));
        return w;
    }

    // Every command created through this frame, in order of creation.
    QList<QAction *> commands() const { return m_commandList; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *create(const Command &c, std::function<void()> handler);
    QObject *resolve(const StateRule &r) const;
    void enforceRights();
    void nextTip();

    QWidget *m_host;
    QVBoxLayout *m_layout;
    QVBoxLayout *m_content;
    QToolBar *m_toolBar = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QHash<QString, QAction *> m_commands;
    QList<QAction *> m_commandList;
    QHash<int, QString> m_keys;
    EditState m_states;
    QMenu *m_printMenu = nullptr;
    QAction *m_printAction = nullptr;
    TMPonChick *m_printParam = nullptr;
    QHash<RecordSet *, FieldBinder *> m_binders;
    // The watched record sets and what they held when the edit began.
    struct Changes;
    std::unique_ptr<Changes> m_changes;
    QString m_saveCommand = QStringLiteral("btnSave");
    QString m_cancelCommand = QStringLiteral("btnCancel");
    QHash<ConfiguredGrid *, TDicGrid> m_gridDefs;
    QLabel *m_tipLine = nullptr;
    QTimer *m_tipTimer = nullptr;
    QStringList m_tips;
    int m_tipIndex = 0;
};
