#include "ScreenFrame.h"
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

ScreenFrame::ScreenFrame(QWidget *host) : QObject(host), m_host(host)
{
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
        m_toolBar->setObjectName(QStringLiteral("tlb") + m_host->objectName().mid(4));
        m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        m_toolBar->setIconSize(QSize(24, 24));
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

QAction *ScreenFrame::create(const Command &c, std::function<void()> handler)
{
    auto *a = new GuardedAction(c.caption, c.right, c.guard, m_host);
    a->setObjectName(QLatin1String(c.name));
    if (c.icon && *c.icon)
        a->setIcon(ThemeIcon::get(QLatin1String(c.icon)));
    if (c.when)
        a->setPrecondition(c.when);
    if (handler)
        connect(a, &GuardedAction::granted, this, [h = std::move(handler)] {
            // A tool-bar button leaves the focus where it is: a date still
            // being typed counts before the command, and one refused stops it.
            if (CommitTypedInput())
                TryDb(h);
        });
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
    if (auto *b = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(a)))
        b->setObjectName(a->objectName());
    return a;
}

QAction *ScreenFrame::insertCommand(const Command &c, const QString &before, std::function<void()> handler)
{
    QAction *next = command(before);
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
    TryDb([this] { BuildPrintMenu(m_printParam, m_printMenu); });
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
    m_states.apply(mode);
    enforceRights();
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
    auto *rs = new RecordSet(m_host);
    rs->setObjectName(QLatin1String(name));
    return rs;
}

ConfiguredGrid *ScreenFrame::addGrid(const char *name, int gridId, RecordSet *rs)
{
    auto *grid = new ConfiguredGrid(m_host);
    grid->setObjectName(QLatin1String(name));
    TDicGrid def;
    TryDb([&] { ApplyGridStyle(def, grid, gridId); });
    m_gridDefs.insert(grid, def);
    if (rs)
        grid->setRecordSet(rs);
    return grid;
}

FieldBinder *ScreenFrame::binder(RecordSet *rs)
{
    FieldBinder *&b = m_binders[rs];
    if (!b)
        b = new FieldBinder(rs, this);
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
    nextTip();
    m_tipTimer->start();
    return m_tipLine;
}

void ScreenFrame::setTipInterval(int ms)
{
    if (m_tipTimer)
        m_tipTimer->setInterval(ms);
}

void ScreenFrame::nextTip()
{
    if (m_tips.isEmpty()) {
        m_tipLine->clear();
        return;
    }
    m_tipLine->setText(m_tips.at(m_tipIndex % m_tips.size()));
    ++m_tipIndex;
}
