#pragma once
// The browse/edit state table of an editing screen in one place: SetDefault()
// calls apply(Browse), SetEdit() calls apply(Edit). Each widget is listed
// with whether it is enabled (or, for inputs, writable) in each state.

#include <QList>
#include <QPointer>
#include <QWidget>

class QAction;

class EditState {
public:
    enum Mode { Browse, Edit };
    // Enabled in browse / in edit.
    void add(QWidget *w, bool inBrowse, bool inEdit);
    void add(QAction *a, bool inBrowse, bool inEdit);
    // Inputs that stay enabled but are read-only in browse state.
    void addInput(QWidget *w);
    void apply(Mode mode);
    Mode mode() const { return m_mode; }

private:
    struct Rule {
        QPointer<QWidget> widget;
        QPointer<QAction> action;
        bool browse, edit, input;
    };
    QList<Rule> m_rules;
    Mode m_mode = Browse;
};
