/*
 * Builds the shared frame of a screen and runs its commands, browse/edit states and change
 * tracking. Commands are GuardedActions held both by name and in creation order. Their handlers
 * run only after typed input commits and inside TryDb, so database and report errors become
 * messages. applyState flips the state table, then reapplies rights and takes a fresh change
 * baseline when an edit begins. hasChanges compares watched record sets and value sources against
 * that baseline, and confirmClose relies on it to ask "保存 / 放弃 / 取消" before closing. The host's
 * key presses are filtered so bound keys trigger commands.
 */
#include "ScreenFrame.h"
#include "PrintMenuCommands.h"
#include "DateTyping.h"
#include "ConfiguredGrid.h"
#include "FieldBinder.h"
#include "GridStyle.h"
#include "Messages.h"
#include "core/DbError.h"
#include "core/Lookups.h"
#include "core/RecordSet.h"
#include "report/PrintMenu.h"
#include "report/ReportTemplate.h"
#include "report/ThemeIcon.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Only DbError and ReportError are caught; anything else propagates to the caller.
bool TryDb(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const DbError &e) {
        Messages::error(e.userMessage());
    } catch (const ReportError &e) {
        Messages::error(e.message());
    }
    return false;
}

// Snapshots are keyed by record set, and sourcesBefore is kept index-aligned with sources.
// QPointer lets a deleted record set drop out of the watch list.
struct ScreenFrame::Changes {
    QList<QPointer<RecordSet>> watched;
    QHash<RecordSet *, RecordSet::Snapshot> unchanged;
    QList<std::function<QVariant()>> sources;
    QVariantList sourcesBefore;
};

ScreenFrame::ScreenFrame(QWidget *host) : QObject(host), m_host(host), m_changes(std::make_unique<Changes>())
{
    // Outer layout: optional tool bar at index 0, the content with stretch 1, and an optional
    // status bar appended last.
    m_layout = new QVBoxLayout(host);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(4, 2, 4, 2);
    m_layout->addLayout(m_content, 1);
    host->installEventFilter(this);
}

ScreenFrame::~ScreenFrame() = default;

QToolBar *ScreenFrame::toolBar()
{
    if (!m_toolBar) {
        m_toolBar = new QToolBar(m_host);
        // The tool bar's name is "tlb" plus the host's objectName from its fifth character on.
        // Example: host "abcdOrders" gives "tlbOrders".
        m_toolBar->setObjectName(QStringLiteral("tlb") + m_host->objectName().mid(4));
        m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        m_toolBar->setIconSize(QSize(24, 24));
        // Inserting at index 0 keeps the tool bar above the content even though it is created
        // lazily, after the layout exists.
        m_layout->insertWidget(0, m_toolBar);
    }
    return m_toolBar;
}

QStatusBar *ScreenFrame::statusBar()
{
    if (!m_statusBar) {
        m_statusBar = new QStatusBar(m_host);
        m_statusBar->setObjectName(QStringLiteral("stbScreen"));
        m_statusBar->setSizeGripEnabled(false);
        m_layout->addWidget(m_statusBar);
    }
    return m_statusBar;
}

// Creates the action and registers it both by name and in creation order. A duplicate name
// replaces the lookup entry, but both actions stay in m_commandList.
QAction *ScreenFrame::create(const Command &c, std::function<void()> handler)
{
    auto *a = new GuardedAction(c.caption, c.right, c.guard, m_host);
    a->setObjectName(QLatin1String(c.name));
    if (c.icon && *c.icon)
        a->setIcon(ThemeIcon::get(QLatin1String(c.icon)));
    if (c.when)
        a->setPrecondition(c.when);
    if (handler)
        connect(a, &GuardedAction::granted, this, [this, h = std::move(handler)] {
            // A tool-bar button leaves the focus where it is: a date still
            // being typed counts before the command, and one refused stops it.
            const bool wasEditing = editing();
            // If committing typed input fails, the handler is skipped altogether.
            if (CommitTypedInput())
                TryDb(h);
            // What the command that began the edit wrote (a new record's
            // date and number) is no change of the user's.
            if (!wasEditing && editing())
                markUnchanged();
        });
    // An Enable-guarded command without its right starts disabled. enforceRights keeps it disabled
    // after state changes re-enable it.
    if (c.guard == Guard::Enable && !a->permitted())
        a->setEnabled(false);
    m_commands.insert(a->objectName(), a);
    m_commandList << a;
    return a;
}

QAction *ScreenFrame::makeCommand(const Command &c, std::function<void()> handler)
{
    return create(c, std::move(handler));
}

QAction *ScreenFrame::addCommand(const Command &c, std::function<void()> handler)
{
    QAction *a = create(c, std::move(handler));
    toolBar()->addAction(a);
    // The tool button gets the action's objectName, so it can be found by the same name.
    if (auto *b = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(a)))
        b->setObjectName(a->objectName());
    return a;
}

QAction *ScreenFrame::insertCommand(const Command &c, const QString &before, std::function<void()> handler)
{
    QAction *next = command(before);
    // An unknown `before` name appends the command at the end instead.
    if (!next)
        return addCommand(c, std::move(handler));
    QAction *a = create(c, std::move(handler));
    toolBar()->insertAction(next, a);
    if (auto *b = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(a)))
        b->setObjectName(a->objectName());
    return a;
}

void ScreenFrame::addSeparator()
{
    toolBar()->addSeparator();
}

QAction *ScreenFrame::addMenuCommand(const Command &c, QMenu *menu)
{
    // No handler is given, so a press only opens the menu (InstantPopup).
    QAction *a = addCommand(c, {});
    a->setMenu(menu);
    if (auto *b = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(a)))
        b->setPopupMode(QToolButton::InstantPopup);
    return a;
}

QAction *ScreenFrame::addSplitCommand(const Command &c, QMenu *menu, std::function<void()> handler)
{
    QAction *a = addCommand(c, std::move(handler));
    a->setMenu(menu);
    if (auto *b = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(a)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    return a;
}

QAction *ScreenFrame::command(const QString &name) const
{
    return m_commands.value(name);
}

bool ScreenFrame::trigger(const QString &name)
{
    QAction *a = command(name);
    // Disabled or hidden commands are refused, so a bound key cannot run a command the screen has
    // turned off.
    if (!a || !a->isEnabled() || !a->isVisible())
        return false;
    a->trigger();
    return true;
}

void ScreenFrame::bindKey(int key, const QString &commandName)
{
    m_keys.insert(key, commandName);
}

bool ScreenFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Keys the screen's children leave alone reach the host; those bound to
    // a command act as it.
    if (watched == m_host && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Only unmodified keys and keypad keys count. A bound key is consumed even when its
        // command is refused.
        if (k->modifiers() == Qt::NoModifier || k->modifiers() == Qt::KeypadModifier) {
            const auto it = m_keys.constFind(k->key());
            if (it != m_keys.constEnd()) {
                trigger(it.value());
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

QAction *ScreenFrame::addPrintCommand(const Command &c, int printId, TMPonChick::DatasetProvider provider)
{
    m_printParam = new TMPonChick(printId, this);
    m_printParam->setWindow(m_host);
    m_printParam->setDatasetProvider(std::move(provider));
    m_printMenu = new QMenu(m_host);
    m_printMenu->setObjectName(QStringLiteral("pmPrint"));
    m_printAction = addMenuCommand(c, m_printMenu);
    // Without templates the button says where to add one: an empty popup
    // would open unseen and swallow the next click.
    connect(qobject_cast<GuardedAction *>(m_printAction), &GuardedAction::granted, this, [this] {
        if (m_printMenu->actions().isEmpty())
            Messages::info(EmptyPrintMenuMessage());
    });
    rebuildPrintMenu();
    return m_printAction;
}

void ScreenFrame::rebuildPrintMenu()
{
    if (!m_printMenu)
        return;
    // Template entries are built inside TryDb, so a database failure is reported and the commands
    // below are still added.
    TryDb([this] { BuildPrintMenu(m_printParam, m_printMenu); });
    // The commands below the templates, in the order they were made.
    QList<QAction *> below;
    for (QAction *a : std::as_const(m_commandList))
        if (IsPrintMenuCommand(a))
            below << a;
    if (!below.isEmpty()) {
        if (!m_printMenu->actions().isEmpty())
            m_printMenu->addSeparator();
        m_printMenu->addActions(below);
    }
    // With no entries at all, the menu is detached, so the button acts as a plain command and its
    // granted handler shows the hint.
    m_printAction->setMenu(m_printMenu->actions().isEmpty() ? static_cast<QMenu *>(nullptr) : m_printMenu);
}

QObject *ScreenFrame::resolve(const StateRule &r) const
{
    if (r.target)
        return r.target;
    if (QAction *a = command(r.name))
        return a;
    return m_host->findChild<QWidget *>(r.name);
}

void ScreenFrame::declareStates(const QList<StateRule> &rules)
{
    for (const StateRule &r : rules) {
        QObject *o = resolve(r);
        // In release builds, an unresolved rule is silently skipped, since neither cast matches a
        // null object.
        Q_ASSERT_X(o, "ScreenFrame::declareStates", qPrintable(r.name));
        if (auto *a = qobject_cast<QAction *>(o))
            m_states.add(a, r.browse, r.edit);
        else if (auto *w = qobject_cast<QWidget *>(o))
            m_states.add(w, r.browse, r.edit);
    }
}

void ScreenFrame::declareInputs(const QList<QWidget *> &inputs)
{
    for (QWidget *w : inputs)
        m_states.addInput(w);
}

void ScreenFrame::applyState(EditState::Mode mode)
{
    // `began` is computed before the state changes, so only a real browse-to-edit step takes a new
    // baseline. Re-applying Edit while already editing keeps the existing one.
    const bool began = mode == EditState::Edit && !editing();
    m_states.apply(mode);
    // Rights are enforced after the state table, which would otherwise re-enable commands that
    // lack them.
    enforceRights();
    if (began)
        markUnchanged();
    else if (mode == EditState::Browse)
        m_changes->unchanged.clear();
}

void ScreenFrame::watchChanges(RecordSet *rs)
{
    if (!rs || m_changes->watched.contains(rs))
        return;
    m_changes->watched << rs;
    // A set added mid-edit is snapshotted at once, so values it held before being watched do not
    // count as changes.
    if (editing())
        m_changes->unchanged.insert(rs, rs->snapshot());
}

void ScreenFrame::watchChanges(std::function<QVariant()> state)
{
    m_changes->sources << std::move(state);
    // The baseline is read immediately, so a source has a before value even when no edit has
    // begun.
    m_changes->sourcesBefore << m_changes->sources.last()();
}

void ScreenFrame::markUnchanged()
{
    m_changes->unchanged.clear();
    for (int i = 0; i < m_changes->sources.size(); ++i)
        m_changes->sourcesBefore[i] = m_changes->sources.at(i)();
    for (const QPointer<RecordSet> &rs : std::as_const(m_changes->watched))
        if (rs)
            m_changes->unchanged.insert(rs, rs->snapshot());
}

bool ScreenFrame::hasChanges() const
{
    // Outside an edit there are never changes. Record sets are checked first, then the extra
    // sources.
    if (!editing())
        return false;
    for (const QPointer<RecordSet> &rs : m_changes->watched)
        if (rs && rs->differsFrom(m_changes->unchanged.value(rs)))
            return true;
    for (int i = 0; i < m_changes->sources.size(); ++i)
        if (m_changes->sources.at(i)() != m_changes->sourcesBefore.at(i))
            return true;
    return false;
}

void ScreenFrame::setEditCommands(const QString &save, const QString &cancel)
{
    m_saveCommand = save;
    m_cancelCommand = cancel;
}

bool ScreenFrame::confirmClose()
{
    if (!editing())
        return true;
    // A date still being typed is part of the edit; one refused keeps the screen open.
    if (!CommitTypedInput())
        return false;
    if (!hasChanges())
        return true;
    QString caption = m_host->window()->windowTitle();
    // The caption comes from the nearest ancestor with a title, falling back to the top window's
    // title.
    for (QWidget *w = m_host; w; w = w->parentWidget())
        if (!w->windowTitle().isEmpty()) {
            caption = w->windowTitle();
            break;
        }
    const QString text = caption.isEmpty() ? QStringLiteral("数据已经修改，是否保存？")
                                           : QStringLiteral("“%1”的数据已经修改，是否保存？").arg(caption);
    switch (Messages::askSave(text)) {
    case Messages::Choice::Save:
        // A save refused (a required field) or failed leaves the edit open.
        if (QAction *a = command(m_saveCommand); a && a->isEnabled())
            a->trigger();
        // The save command may refuse or fail; the screen may close only if the edit actually
        // ended.
        return !editing();
    case Messages::Choice::Discard:
        // A cancel command kept off the tool bar still cancels; without
        // one that may run, the closing itself drops the edit.
        if (QAction *a = command(m_cancelCommand); a && a->isEnabled()) {
            a->trigger();
            return !editing();
        }
        // With no usable cancel command, Discard still allows closing, and the edit is simply
        // dropped with the screen.
        return true;
    case Messages::Choice::Cancel:
        break;
    }
    return false;
}

bool ScreenFrame::confirmCloseAll(QWidget *screen)
{
    if (!screen)
        return true;
    QList<ScreenFrame *> frames;
    // The screen's own direct-child frame is asked first. findChildren searches recursively and
    // finds it again, so the contains test stops it being asked twice.
    if (auto *own = screen->findChild<ScreenFrame *>(QString(), Qt::FindDirectChildrenOnly))
        frames << own;
    for (ScreenFrame *f : screen->findChildren<ScreenFrame *>())
        if (!frames.contains(f))
            frames << f;
    for (ScreenFrame *f : std::as_const(frames))
        if (!f->confirmClose())
            return false;
    return true;
}

void ScreenFrame::enforceRights()
{
    // A command whose right is checked when the screen opens stays disabled
    // without it, whatever the state.
    for (QAction *a : std::as_const(m_commandList))
        if (auto *g = qobject_cast<GuardedAction *>(a); g && g->guard() == Guard::Enable && !g->permitted())
            a->setEnabled(false);
}

RecordSet *ScreenFrame::addRecordSet(const char *name)
{
    // The record set is parented to the host and watched for changes from the start.
    auto *rs = new RecordSet(m_host);
    rs->setObjectName(QLatin1String(name));
    watchChanges(rs);
    return rs;
}

ConfiguredGrid *ScreenFrame::addGrid(const char *name, int gridId, RecordSet *rs)
{
    auto *grid = new ConfiguredGrid(m_host);
    grid->setObjectName(QLatin1String(name));
    TDicGrid def;
    // If the grid style fails to load, the default-constructed definition is still stored for
    // gridDefinition.
    TryDb([&] { ApplyGridStyle(def, grid, gridId); });
    m_gridDefs.insert(grid, def);
    if (rs)
        grid->setRecordSet(rs);
    return grid;
}

FieldBinder *ScreenFrame::binder(RecordSet *rs)
{
    // operator[] inserts a null slot on first use, so each record set gets exactly one binder,
    // which is then watched.
    FieldBinder *&b = m_binders[rs];
    if (!b) {
        b = new FieldBinder(rs, this);
        watchChanges(rs);
    }
    return b;
}

void ScreenFrame::bind(QWidget *widget, RecordSet *rs, const QString &field, int decimals)
{
    binder(rs)->bind(widget, field, decimals);
}

QLabel *ScreenFrame::addTipLine(const QString &tipsKey, int intervalMs)
{
    m_tipLine = new QLabel(m_host);
    m_tipLine->setObjectName(QStringLiteral("lblTips"));
    statusBar()->addWidget(m_tipLine, 1);
    TryDb([&] { m_tips = GetTips(tipsKey); });
    m_tipTimer = new QTimer(this);
    m_tipTimer->setInterval(intervalMs);
    connect(m_tipTimer, &QTimer::timeout, this, &ScreenFrame::nextTip);
    m_tipIndex = 0;
    // The first tip is shown at once rather than after the first interval.
    nextTip();
    m_tipTimer->start();
    return m_tipLine;
}

void ScreenFrame::setTipInterval(int ms)
{
    // Before addTipLine there is no timer, so this call does nothing.
    if (m_tipTimer)
        m_tipTimer->setInterval(ms);
}

void ScreenFrame::nextTip()
{
    if (m_tips.isEmpty()) {
        m_tipLine->clear();
        return;
    }
    // The index wraps by modulo. Example: 3 tips and index 4 show tip 1.
    m_tipLine->setText(m_tips.at(m_tipIndex % m_tips.size()));
    ++m_tipIndex;
}
