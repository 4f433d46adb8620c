/*
 * Edits the firm's bank accounts as a dictionary window, with four grid columns and four fields
 * over the rows that BankAccounts opens and applies. The kind field is an editable drop-down. Its
 * choices are filled again from the list 账户类别 whenever the combo box or its line edit takes focus,
 * so kinds added through "类别 &T" show up without reopening the window.
 */
#include "BankAccountFrm.h"

#include "core/BankAccounts.h"
#include "ui/ScreenRegistry.h"
#include "ui/WidgetFills.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace {
const QString kKinds = QStringLiteral("账户类别");
}

TfrmBankAccount::TfrmBankAccount(QWidget *parent)
    : DictionaryWindow("TfrmBankAccount", QStringLiteral("银行账号管理"), "cdsBankAccount", "dbgrdhBankAccount",
                       {QStringLiteral("S02M04B01"), QStringLiteral("S02M04B02"), QStringLiteral("S02M04B03")}, parent)
{
    resize(700, 500);
    // "类别 &T" opens the shared list editor on 账户类别 through the registry's command string, whose
    // caption repeats the list name in brackets.
    frame()->addCommand({"btnType", QStringLiteral("类别 &T"), QStringLiteral("S02M04B04"), ScreenFrame::Guard::Logged, "accessories-dictionary"},
                        [this] { ScreenRegistry::runDialog(QStringLiteral("ShowOtherForm|%1|银行账户管理 - [%1]").arg(kKinds), this); });
    addColumn("BaType", QStringLiteral("类别"), 100);
    addColumn("BaBankAccount", QStringLiteral("账户"), 170);
    addColumn("BaBankName", QStringLiteral("银行"), 200);
    addColumn("BaBankNo", QStringLiteral("账号"), 170);
    m_kind = addField<QComboBox>("cbbBaType", "BaType", QStringLiteral("类别："));
    // Typed kinds are kept as they are; the list only offers the stored ones.
    m_kind->setEditable(true);
    m_kind->installEventFilter(this);
    // Both the combo box and its line edit are watched, so focus reaching either one refreshes the
    // choices.
    m_kind->lineEdit()->installEventFilter(this);
    auto *holder = addField<QLineEdit>("edtBaBankAccount", "BaBankAccount", QStringLiteral("账户："));
    addField<QLineEdit>("edtBaBankName", "BaBankName", QStringLiteral("银行："));
    addField<QLineEdit>("edtBaBankNo", "BaBankNo", QStringLiteral("账号："));
    finish({holder, false, true, QString()});
}

void TfrmBankAccount::openRows()
{
    BankAccounts::open(rows());
}

int TfrmBankAccount::applyRows()
{
    return BankAccounts::apply(rows());
}

void TfrmBankAccount::fillKinds()
{
    TryDb([this] { FillOtherCombo(kKinds, false, m_kind); });
}

bool TfrmBankAccount::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the kind field refreshes its choices from the list.
    if ((watched == m_kind || watched == m_kind->lineEdit()) && event->type() == QEvent::FocusIn)
        fillKinds();
    // Every event still goes on to the dictionary window; the filter only adds the refresh.
    return DictionaryWindow::eventFilter(watched, event);
}
