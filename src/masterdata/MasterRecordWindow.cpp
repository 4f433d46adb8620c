/*
 * Carries out what the client, supplier and goods record windows share, over the list's record
 * set. The constructor hands a RecordLifecycle the steps it calls back: the current key, switching
 * the edit state and caption, starting an edit, reporting a store, and discarding. beginNewRow,
 * beginEdit, saveRow and deleteCurrentRow wrap record-set work inside the matching lifecycle call.
 * On its first show, a window opened as New or Edit triggers its own command.
 */
#include "MasterRecordWindow.h"
#include "core/RecordVersion.h"
#include "PagedListFrm.h"

#include "core/RecordSet.h"
#include "ui/Messages.h"
#include "ui/RecordLifecycle.h"
#include "ui/RecordNavigation.h"
#include "ui/TypeTreeDropDown.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QToolButton>

MasterRecordWindow::MasterRecordWindow(const char *className, const QString &caption, PagedListScreen *list, int mode, QWidget *parent)
    : RecordWindow(className, caption, parent), m_list(list), m_rs(list->rows()), m_mode(mode)
{
    RecordLifecycle::Steps st;
    // The key is empty until deleteCurrentRow has named the key column, and also while no row is
    // current.
    st.current = [this] { return m_rs->currentRow() >= 0 && !m_deleteKey.isEmpty() ? text(m_deleteKey) : QString(); };
    st.setEditing = [this](bool edit) {
        edit ? SetEdit() : SetDefault();
        updateCaption();
    };
    // Always succeeds; the record set itself enters edit state.
    st.startEdit = [this] {
        m_rs->edit();
        return true;
    };
    st.stored = [this] { m_list->showLoadedCount(); };
    // Only an Edit or Insert row is cancelled, so a row in browse state is left alone.
    st.discard = [this] {
        if (m_dropDown)
            m_dropDown->hide();
        if (m_rs->state() == RecordSet::State::Edit || m_rs->state() == RecordSet::State::Insert)
            m_rs->cancel();
    };
    st.nothingToRemove = QStringLiteral("删除失败或者已经没有记录可删除！");
    m_life = new RecordLifecycle(frame(), std::move(st), this);
}

bool MasterRecordWindow::isNewRow() const
{
    return m_life->isNew();
}

void MasterRecordWindow::addNavigation()
{
    AddRecordNavigation(frame(), m_rs);
}

void MasterRecordWindow::deleteCurrentRow(const QString &codeField, const std::function<bool(const QString &)> &used,
                                          const std::function<bool(const QString &)> &remove, const QString &usedMessage)
{
    // Kept so that the lifecycle's `current` step can report the code of the row being deleted.
    m_deleteKey = codeField;
    // Asked first; the references are looked at once the user said yes,
    // and the delete checks them again (a document saved meanwhile on
    // another workstation keeps its row).
    m_life->remove({}, [&](const QString &code) {
        // remove runs only when the first `used` said no, and `used` is asked a second time only
        // when remove returned false.
        if (used(code) || (!remove(code) && used(code))) {
            Messages::info(usedMessage);
            return false;
        }
        // The row leaves the local record set only after the core step succeeded, and the count
        // label follows.
        m_rs->remove();
        m_list->showLoadedCount();
        SetDefault();
        updateCaption();
        return true;
    });
}

QLineEdit *MasterRecordWindow::makeCategoryField(const char *fieldName, const char *buttonName, const QString &typeGroup, QToolButton **button,
                                                 bool onEnter)
{
    // One category field per window: a second call replaces m_typeField and m_dropDown.
    m_typeField = frame()->make<QLineEdit>(fieldName);
    m_typeField->setReadOnly(true);
    if (onEnter)
        m_typeField->installEventFilter(this);
    auto *b = frame()->make<QToolButton>(buttonName);
    b->setText(QStringLiteral("..."));
    b->setToolTip(QStringLiteral("选择类别"));
    b->setFocusPolicy(Qt::NoFocus);
    m_dropDown = new TypeTreeDropDown(typeGroup, this);
    connect(b, &QToolButton::clicked, this, [this] { dropDownTypes(); });
    connect(m_dropDown, &TypeTreeDropDown::picked, this, [this](const QString &code, const QString &name) { typePicked(code, name); });
    *button = b;
    return m_typeField;
}

bool MasterRecordWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only the category field is filtered, and only in edit state.
    if (watched == m_typeField && editing()) {
        // Focus coming back from the closed tree must not open it again.
        const bool tabbedIn = event->type() == QEvent::FocusIn
                           && (static_cast<QFocusEvent *>(event)->reason() == Qt::TabFocusReason
                               || static_cast<QFocusEvent *>(event)->reason() == Qt::BacktabFocusReason);
        if (tabbedIn || event->type() == QEvent::MouseButtonPress) {
            dropDownTypes();
            // A mouse press is consumed so the read-only field does not handle the click. A tab
            // focus-in returns false, so the field still takes the focus.
            return event->type() == QEvent::MouseButtonPress;
        }
    }
    return RecordWindow::eventFilter(watched, event);
}

void MasterRecordWindow::dropDownTypes()
{
    if (!editing() || !m_dropDown)
        return;
    m_dropDown->dropDown(m_typeField);
}

bool MasterRecordWindow::beginNewRow(const std::function<void()> &fill)
{
    // insert comes before fill, so fill writes into the appended row.
    return m_life->beginNew([&] {
        m_rs->insert();
        if (fill)
            fill();
        return true;
    });
}

bool MasterRecordWindow::beginEdit()
{
    return m_life->beginEdit();
}

bool MasterRecordWindow::saveRow(const std::function<bool()> &store)
{
    return m_life->save([&] {
        // A false result returns false before post, so nothing is posted.
        if (!store())
            return false;
        // The row stays as entered.
        m_rs->post();
        return true;
    });
}

void MasterRecordWindow::discard()
{
    // In edit state the lifecycle's cancel does the work; the lines below cover the browse state.
    if (m_life->editing()) {
        m_life->cancel();
        return;
    }
    if (m_dropDown)
        m_dropDown->hide();
    if (m_rs->state() == RecordSet::State::Edit || m_rs->state() == RecordSet::State::Insert)
        m_rs->cancel();
}

void MasterRecordWindow::reject()
{
    // Asked before the list row goes back to what it was.
    if (!ScreenFrame::confirmCloseAll(this))
        return;
    // Runs only after the user has agreed to close.
    discard();
    RecordWindow::reject();
}

QVariantMap MasterRecordWindow::currentValues(const QStringList &columns) const
{
    QVariantMap m;
    for (const QString &c : columns)
        m.insert(c, m_rs->fieldValue(c));
    return m;
}

QString MasterRecordWindow::text(const QString &field) const
{
    return m_rs->fieldValue(field).toString();
}

int MasterRecordWindow::version(const QString &column) const
{
    return RecordVersion::of(m_rs->fieldValue(column));
}

void MasterRecordWindow::setValue(const QString &field, const QVariant &value)
{
    m_rs->setFieldValue(field, value);
}

void MasterRecordWindow::showEvent(QShowEvent *event)
{
    RecordWindow::showEvent(event);
    // m_started makes this happen once, not on every later show.
    if (m_started)
        return;
    m_started = true;
    // Opened for a new or an edited row, the window asks for that right itself.
    if (m_mode == New)
        frame()->trigger(QStringLiteral("btnNew"));
    else if (m_mode == Edit)
        frame()->trigger(QStringLiteral("btnEdit"));
}
