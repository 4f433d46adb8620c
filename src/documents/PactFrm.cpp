/*
 * Builds the contract editor on DocumentEditor, adding a payments pane and a warnings pane as
 * header tabs 1 and 2, both reloaded whenever the header's current contract changes. While either
 * pane edits a record, the main tool bar, the component pane and the other pane's tool bar are
 * disabled. showOnlyDocument is refused during such an edit, and showWarning builds on it.
 */
#include "PactFrm.h"
#include "ComponentPane.h"
#include "ContractRecordPane.h"

#include "core/Config.h"
#include "core/RecordSet.h"

#include <QTabWidget>
#include <QToolBar>

TfrmPact::TfrmPact(QWidget *parent) : DocumentEditor("TfrmPact", DocumentKind::contract(), QStringLiteral("合同管理"), parent)
{
    m_payments = new ContractRecordPane(this, ContractRecordPane::Layout::payments(), headerPages());
    m_warnings = new ContractRecordPane(this, ContractRecordPane::Layout::warnings(), headerPages());
    headerPages()->insertTab(1, m_payments, QStringLiteral("收付记录"));
    headerPages()->insertTab(2, m_warnings, QStringLiteral("预警"));
    // The header tabs' maximum height is raised to fit the added pages, never lowered.
    headerPages()->setMaximumHeight(qMax(headerPages()->maximumHeight(), headerPages()->sizeHint().height()));

    // The contract settings may show "项目参数"; contracts keep nothing there.
    bool params = false;
    // params stays false unless the setting is read.
    TryDb([&] { params = GetConfigValue(kind().optDetailPage); });
    if (params) {
        auto *page = new QWidget(linePages());
        page->setObjectName(QStringLiteral("tsProjParam"));
        linePages()->addTab(page, QStringLiteral("项目参数"));
    }

    // The records follow the contract shown.
    connect(header(), &RecordSet::currentChanged, this, [this] {
        TryDb([this] {
            m_payments->load();
            m_warnings->load();
        });
    });
    for (ContractRecordPane *p : {m_payments, m_warnings})
        connect(p, &ContractRecordPane::editingChanged, this, &TfrmPact::recordsEditing);
    TryDb([this] {
        m_payments->load();
        m_warnings->load();
    });
}

void TfrmPact::recordsEditing(bool on)
{
    // While a record is edited the contract shown stays the same.
    frame()->toolBar()->setEnabled(!on);
    componentPane()->setEnabled(!on);
    // Example: when the payments pane starts editing, `on` is true, so its own tool bar stays
    // enabled and the warnings tool bar is disabled.
    m_payments->frame()->toolBar()->setEnabled(!on || m_payments->editing());
    m_warnings->frame()->toolBar()->setEnabled(!on || m_warnings->editing());
}

bool TfrmPact::showOnlyDocument(const QString &code)
{
    if (m_payments->editing() || m_warnings->editing())
        return false;
    return DocumentEditor::showOnlyDocument(code);
}

bool TfrmPact::showWarning(const QString &code, const QString &warning)
{
    // Switches to the warnings page and selects `warning` only after the contract could be shown
    // alone.
    if (!showOnlyDocument(code))
        return false;
    headerPages()->setCurrentWidget(m_warnings);
    m_warnings->selectNumber(warning);
    return true;
}
