/*
 * Lists the firm's bank accounts in a read-only grid that drops down under a field and hands back
 * the chosen row. choose clears the last result and calls reload, which reopens the accounts,
 * empties the quick search and sizes the columns. It then focuses the grid and waits in dropDown.
 * pick runs for OK or a double-click: it copies BaType, BaBankAccount, BaBankName and BaBankNo of
 * the current row into m_result and accepts. A failed reload returns an empty map without dropping
 * down, and a cancelled drop-down returns an empty map too.
 */
#include "ChooseBankForPayAndRecFrm.h"

#include "core/BankAccounts.h"
#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridTableView.h"

#include <QLineEdit>

namespace {
using Guard = ScreenFrame::Guard;

// Every column made here is read-only; only the field, caption and width vary.
GridColumn column(const char *field, const QString &caption, int width)
{
    GridColumn c;
    c.field = QLatin1String(field);
    c.caption = caption;
    c.width = width;
    c.readOnly = true;
    return c;
}
} // namespace

TfrmChooseBankForPayAndRec::TfrmChooseBankForPayAndRec(QWidget *parent)
    : DropDownWindow("TfrmChooseBankForPayAndRec", QStringLiteral("选择银行账户"), parent)
{
    ScreenFrame *f = frame();
    // The condition passed with OK requires an open record set with a current row, so pick does
    // not read fields without a row.
    f->addCommand({"btnOK", QStringLiteral("确定 &O"), QString(), Guard::Logged, "dialog-ok",
                   [this] { return m_rs->isOpen() && m_rs->currentRow() >= 0; }},
                  [this] { pick(); });
    f->addCommand({"btnCancel", QStringLiteral("取消 &C"), QString(), Guard::Logged, "dialog-cancel"}, [this] { reject(); });
    m_rs = f->addRecordSet("cdsBank");
    // Styled by the grid engine without a stored layout.
    m_grid = f->addGrid("dbgrdhBank", -1, m_rs);
    m_grid->setColumns({column("BaType", QStringLiteral("类别"), 80), column("BaBankAccount", QStringLiteral("账户"), 180),
                        column("BaBankName", QStringLiteral("银行"), 200), column("BaBankNo", QStringLiteral("账号"), 170)});
    m_grid->setEditing(false);
    m_grid->setSearchPanel(true);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click goes through the btnOK command rather than calling pick directly, so it takes
    // the same path as the button.
    connect(m_grid->view(), &QAbstractItemView::doubleClicked, this, [this] { frame()->trigger(QStringLiteral("btnOK")); });
    f->content()->addWidget(m_grid, 1);
    resize(760, 280);
}

void TfrmChooseBankForPayAndRec::reload()
{
    BankAccounts::open(m_rs);
    if (m_grid->searchField())
        m_grid->searchField()->clear();
    m_grid->fitColumnsToContents(320);
}

void TfrmChooseBankForPayAndRec::pick()
{
    for (const char *field : {"BaType", "BaBankAccount", "BaBankName", "BaBankNo"})
        m_result.insert(QLatin1String(field), m_rs->fieldValue(QLatin1String(field)));
    accept();
}

QVariantMap TfrmChooseBankForPayAndRec::choose(QWidget *field)
{
    m_result.clear();
    // A database failure during reload ends here with an empty map, and nothing drops down.
    if (!TryDb([this] { reload(); }))
        return {};
    m_grid->view()->setFocus();
    // m_result is returned only when dropDown reports acceptance, so a cancel returns an empty map
    // even if a row was picked before.
    return dropDown(field) ? m_result : QVariantMap();
}
