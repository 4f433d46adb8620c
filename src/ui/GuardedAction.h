#pragma once
// A command: an action with its caption and accelerator ("保存 &S"), its rights
// code and whether the check is logged. Triggering it asks NoAuthority first;
// only a granted check emits granted(). An empty code means no check.

#include <QAction>

class GuardedAction : public QAction {
    Q_OBJECT
public:
    GuardedAction(const QString &caption, const QString &rightsCode, bool logged, QObject *parent);
    QString rightsCode() const { return m_code; }
    bool logged() const { return m_logged; }
    // Runs the check as a trigger would; true when the command may go on.
    bool check() const;
signals:
    void granted();
private:
    QString m_code;
    bool m_logged;
};
