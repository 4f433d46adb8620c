/*
 * Builds the operator manager screen. The rights catalogue is read once, and the same list is
 * handed to an operators page and a roles page on two tabs. Each page's editingChanged signal
 * switches the screen between its edit and default states. Only the tab bar's state is declared
 * here, so a tab can be changed only while browsing.
 */
#include "OperatorMngFrm.h"
#include "OperatorMngPage.h"

#include "core/RightsCatalogue.h"

#include <QTabBar>
#include <QTabWidget>

TfrmOperatorMng::TfrmOperatorMng(QWidget *parent, const QString &connection)
    : ModuleScreen("TfrmOperatorMng", QStringLiteral("管理操作员"), parent)
{
    ScreenFrame *f = frame();
    // The catalogue is read once; each tab keeps its own check states.
    QList<RightEntry> catalogue;
    TryDb([&] { catalogue = RightsCatalogue::entries(); });

    m_tabs = f->make<QTabWidget>("pgcOperatorMng");
    m_operators = new OperatorMngPage(OperatorMngPage::Kind::Operators, catalogue, connection, m_tabs);
    m_roles = new OperatorMngPage(OperatorMngPage::Kind::Roles, catalogue, connection, m_tabs);
    m_tabs->addTab(m_operators, QStringLiteral("操作员管理"));
    m_tabs->addTab(m_roles, QStringLiteral("角色管理"));
    f->content()->setContentsMargins(0, 0, 0, 0);
    f->content()->addWidget(m_tabs, 1);

    // The tab bar is on while browsing and off while editing, which keeps the user on the tab
    // being edited.
    f->declareStates({{m_tabs->tabBar(), true, false}});
    for (OperatorMngPage *page : {m_operators, m_roles}) {
        connect(page, &OperatorMngPage::editingChanged, this, [this](bool on) {
            if (on)
                SetEdit();
            else
                SetDefault();
        });
        connect(page, &OperatorMngPage::closeRequested, this, [this] { closeScreen(); });
    }
    SetDefault();
}
