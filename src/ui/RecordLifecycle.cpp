/*
 * Tracks one phase (Browse, New or Edit) and runs the screen's Steps callbacks around each
 * transition. Starts and removal are refused while editing; save and cancel are refused outside
 * editing. enter is where the screen's edit state is switched and the frame's change tracking is
 * reset. cancel and markNew set the phase themselves. The version helpers read and write the
 * version column of the current row of the record set given to setRecord.
 */
#include "RecordLifecycle.h"
#include "Messages.h"
#include "ScreenFrame.h"

#include "core/RecordSet.h"
#include "core/RecordVersion.h"

RecordLifecycle::RecordLifecycle(ScreenFrame *frame, Steps steps, QObject *parent)
    : QObject(parent ? parent : frame), m_frame(frame), m_steps(std::move(steps))
{
}

void RecordLifecycle::setRecord(RecordSet *rs, const QString &versionColumn)
{
    m_rs = rs;
    m_versionColumn = versionColumn;
}

int RecordLifecycle::version() const
{
    // Returns -1 when there is no record set, no version column, a closed set, no current row, or
    // a column the set lacks.
    if (!m_rs || m_versionColumn.isEmpty() || !m_rs->isOpen() || m_rs->currentRow() < 0 || m_rs->fieldIndex(m_versionColumn) < 0)
        return -1;
    return RecordVersion::of(m_rs->fieldValue(m_versionColumn));
}

void RecordLifecycle::setVersion(int version)
{
    if (version < 0 || !m_rs || m_versionColumn.isEmpty() || m_rs->currentRow() < 0 || m_rs->fieldIndex(m_versionColumn) < 0)
        return;
    m_rs->setStoredValue(m_rs->currentRow(), m_versionColumn, version);
}

void RecordLifecycle::enter(Phase phase)
{
    const bool wasEditing = editing();
    m_phase = phase;
    // setEditing runs only when the state crosses between browse and editing. markUnchanged runs
    // only on entering an edit from browse, after the start step and setEditing have written their
    // values.
    if (m_steps.setEditing && wasEditing != editing())
        m_steps.setEditing(editing());
    // What the start wrote is where the user's changes count from.
    if (editing() && !wasEditing)
        m_frame->markUnchanged();
    emit phaseChanged(phase);
}

bool RecordLifecycle::beginNew(const std::function<bool()> &start)
{
    if (editing())
        return false;
    // A given start replaces the stored step for this call only; with neither, the record starts
    // unchecked.
    const std::function<bool()> &step = start ? start : m_steps.startNew;
    if (step && !step())
        return false;
    enter(Phase::New);
    return true;
}

bool RecordLifecycle::beginEdit(const std::function<bool()> &start)
{
    if (editing())
        return false;
    const std::function<bool()> &step = start ? start : m_steps.startEdit;
    if (step && !step())
        return false;
    enter(Phase::Edit);
    return true;
}

void RecordLifecycle::markNew()
{
    // Only the phase changes here: there is no setEditing, no change-tracking reset and no
    // phaseChanged signal.
    if (editing())
        m_phase = Phase::New;
}

bool RecordLifecycle::save()
{
    return save(m_steps.store);
}

bool RecordLifecycle::save(const std::function<bool()> &store)
{
    if (!editing())
        return false;
    // Refused or thrown: still editing, with everything typed on screen.
    if (store && !store())
        return false;
    enter(Phase::Browse);
    if (m_steps.stored)
        m_steps.stored();
    // The key as stored (a new record's number may have moved on).
    emit saved(m_steps.current ? m_steps.current() : QString());
    return true;
}

void RecordLifecycle::cancel()
{
    if (!editing())
        return;
    // Cancel bypasses enter: discard restores the record before the screen returns to browse, and
    // the frame's change tracking is left alone.
    m_phase = Phase::Browse;
    if (m_steps.discard)
        m_steps.discard();
    if (m_steps.setEditing)
        m_steps.setEditing(false);
    emit phaseChanged(m_phase);
}

bool RecordLifecycle::remove()
{
    return remove(m_steps.mayRemove, m_steps.remove);
}

bool RecordLifecycle::remove(const std::function<bool(const QString &)> &mayRemove, const std::function<bool(const QString &)> &removeStep)
{
    if (editing())
        return false;
    // The order is: a key, the screen's checks, the one question, then the delete. Any refusal
    // stops without emitting removed.
    const QString key = m_steps.current ? m_steps.current() : QString();
    if (key.isEmpty()) {
        Messages::info(m_steps.nothingToRemove);
        return false;
    }
    if (mayRemove && !mayRemove(key))
        return false;
    if (!askRemove(m_steps.removeNoun))
        return false;
    if (removeStep && !removeStep(key))
        return false;
    emit removed(key);
    return true;
}

bool RecordLifecycle::toggleAudit()
{
    if (editing() || !m_steps.audit)
        return false;
    const QString key = m_steps.current ? m_steps.current() : QString();
    if (m_steps.mayAudit && !m_steps.mayAudit(key))
        return false;
    // An empty key skips the audit step and reports auditGone, the same as a missing record.
    const std::optional<QVariantMap> stamp = key.isEmpty() ? std::nullopt : m_steps.audit(key, version());
    if (!stamp) {
        Messages::info(m_steps.auditGone);
        return false;
    }
    if (m_rs && m_rs->currentRow() >= 0) {
        const int row = m_rs->currentRow();
        for (auto it = stamp->constBegin(); it != stamp->constEnd(); ++it)
            if (m_rs->fieldIndex(it.key()) >= 0)
                m_rs->setStoredValue(row, it.key(), it.value());
    }
    if (m_steps.audited)
        m_steps.audited();
    return true;
}

bool RecordLifecycle::askRemove(const QString &noun)
{
    return Messages::ask(QStringLiteral("删除操作不可恢复，您确定要删除当前%1吗？").arg(noun));
}
