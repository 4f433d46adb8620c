#pragma once
// A command: an action with its caption and accelerator ("保存 &S"), its rights
// code and how the right is asked. Triggering a Logged or Silent command asks
// NoAuthority first; only a granted check emits granted(). A database failure
// during the check becomes a message. An empty code means no check.

#include <QAction>
#include <functional>

class GuardedAction : public QAction {
    Q_OBJECT
public:
    enum class Guard {
        Logged,   // asked when triggered: refusal message, log row when granted
        Silent,   // asked when triggered, without message or log
        Enable,   // asked silently once: without the right the command stays disabled
    };
    GuardedAction(const QString &caption, const QString &rightsCode, bool logged, QObject *parent);
    GuardedAction(const QString &caption, const QString &rightsCode, Guard guard, QObject *parent);
    QString rightsCode() const { return m_code; }
    bool logged() const { return m_guard == Guard::Logged; }
    Guard guard() const { return m_guard; }
    // Runs the check as a trigger would; true when the command may go on.
    // Throws DbError when the check cannot be made.
    bool check() const;
    // For Enable commands: whether the operator holds the right (asked once).
    bool permitted() const;
    // Asked before the right: when it answers false the trigger does nothing
    // at all (no check, no log), e.g. a delete on an empty list.
    void setPrecondition(std::function<bool()> when) { m_when = std::move(when); }

signals:
    void granted();

private:
    QString m_code;
    Guard m_guard;
    mutable int m_permitted = -1;
    std::function<bool()> m_when;
};
