/*
 * Wraps a QAction so that a trigger runs the optional precondition, then the rights check chosen
 * by its Guard, and emits granted() only when both pass. Enable commands ask once and keep the
 * answer.
 */
#include "GuardedAction.h"
#include "Messages.h"
#include "core/DbError.h"
#include "core/Rights.h"

GuardedAction::GuardedAction(const QString &caption, const QString &rightsCode, bool logged, QObject *parent)
    : GuardedAction(caption, rightsCode, logged ? Guard::Logged : Guard::Silent, parent)
{
}

GuardedAction::GuardedAction(const QString &caption, const QString &rightsCode, Guard guard, QObject *parent)
    : QAction(caption, parent), m_code(rightsCode), m_guard(guard)
{
    // A failing precondition returns before any rights query. A DbError from the check shows its
    // user message, and granted() is not emitted.
    connect(this, &QAction::triggered, this, [this] {
        if (m_when && !m_when())
            return;
        bool ok = false;
        try {
            ok = check();
        } catch (const DbError &e) {
            Messages::error(e.userMessage());
            return;
        }
        if (ok)
            emit granted();
    });
}

bool GuardedAction::check() const
{
    if (m_code.isEmpty())
        return true;
    switch (m_guard) {
    case Guard::Logged:
        return !NoAuthority(m_code, true);
    case Guard::Silent:
        return !NoAuthority(m_code, false);
    case Guard::Enable:
        return permitted();
    }
    return false;
}

bool GuardedAction::permitted() const
{
    if (m_code.isEmpty())
        return true;
    // m_permitted is -1 until first asked, then stays 0 or 1 for the life of the action, so a
    // right changed later is not seen.
    if (m_permitted < 0) {
        try {
            m_permitted = NoAuthority(m_code, false) ? 0 : 1;
        } catch (const DbError &) {
            m_permitted = 0;   // a right that cannot be read is not granted
        }
    }
    return m_permitted == 1;
}
