#pragma once
// 管理操作员: operators and roles with their rights, on two tabs ("操作员管理",
// "角色管理"), each with its own tool bar, edit panel, list and rights tree.
// While one tab edits, the other cannot be reached and the screen stays open.

#include "ui/ModuleScreen.h"

class OperatorMngPage;
class QTabWidget;

class TfrmOperatorMng : public ModuleScreen {
    Q_OBJECT
public:
    // `connection`: the database connection to work on (empty: the shared one).
    explicit TfrmOperatorMng(QWidget *parent = nullptr, const QString &connection = QString());

    QTabWidget *tabs() const { return m_tabs; }
    OperatorMngPage *operatorPage() const { return m_operators; }
    OperatorMngPage *rolePage() const { return m_roles; }

private:
    QTabWidget *m_tabs;
    OperatorMngPage *m_operators;
    OperatorMngPage *m_roles;
};
