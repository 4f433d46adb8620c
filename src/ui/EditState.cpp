/*
 * Keeps a list of rules, one per widget or action, each saying whether it is on in browse and in
 * edit state, and apply() switches every entry for the given state. Inputs added with addInput()
 * stay enabled and turn read-only in browse state where the widget type allows it; every other
 * widget and every action is enabled or disabled.
 */
#include "EditState.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void EditState::add(QWidget *w, bool inBrowse, bool inEdit)
{
    m_rules.append({w, nullptr, inBrowse, inEdit, false});
}

void EditState::add(QAction *a, bool inBrowse, bool inEdit)
{
    m_rules.append({nullptr, a, inBrowse, inEdit, false});
}

void EditState::addInput(QWidget *w)
{
    m_rules.append({w, nullptr, false, true, true});
}

void EditState::apply(Mode mode)
{
    m_mode = mode;
    for (const Rule &r : std::as_const(m_rules)) {
        // Each rule fills either the action or the widget pointer, never both, so an action rule
        // is handled here and goes no further.
        const bool on = mode == Browse ? r.browse : r.edit;
        if (r.action) {
            r.action->setEnabled(on);
            continue;
        }
        QWidget *w = r.widget;
        // A widget deleted since it was added leaves its QPointer null and is skipped.
        if (!w)
            continue;
        if (!r.input) {
            w->setEnabled(on);
            continue;
        }
        // Inputs stay readable (and copyable) in browse state.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setReadOnly(!on);
        else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            m->setReadOnly(!on);
        else if (auto *t = qobject_cast<QTextEdit *>(w))
            t->setReadOnly(!on);
        else if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
            s->setReadOnly(!on);
        else
            w->setEnabled(on);
    }
}
