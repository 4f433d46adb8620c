#include "GuardedAction.h"
#include "core/Rights.h"

GuardedAction::GuardedAction(const QString &caption, const QString &rightsCode, bool logged, QObject *parent)
    : QAction(caption, parent), m_code(rightsCode), m_logged(logged)
{
    connect(this, &QAction::triggered, this, [this] {
        if (check())
            emit granted();
    });
}

bool GuardedAction::check() const
{
    return m_code.isEmpty() || !NoAuthority(m_code, m_logged);
}
