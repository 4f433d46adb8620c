#pragma once
// Finding a screen's children and commands by their objectName, as the
// administration suites drive them.

#include <QAction>
#include <QWidget>

template <class T>
T *child(QWidget *w, const char *name)
{
    return w->findChild<T *>(QLatin1String(name));
}

// Triggers the command when it exists and is enabled; false otherwise.
inline bool trigger(QWidget *w, const char *name)
{
    auto *a = w->findChild<QAction *>(QLatin1String(name));
    if (!a || !a->isEnabled())
        return false;
    a->trigger();
    return true;
}
