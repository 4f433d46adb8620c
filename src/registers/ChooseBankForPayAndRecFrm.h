#pragma once
// The bank picker of the income and expense register
// (TfrmChooseBankForPayAndRec): the firm's bank accounts (TBankAccount) read
// anew each time it drops down under the bank field, in a grid with the
// columns 类别, 账户, 银行 and 账号 and a quick search that starts empty;
// "确定 &O" or a double-click hands back the row as BaType, BaBankAccount,
// BaBankName and BaBankNo, "取消 &C" hands back nothing.

#include "ui/DropDownWindow.h"

#include <QVariantMap>

class ConfiguredGrid;
class RecordSet;

class TfrmChooseBankForPayAndRec : public DropDownWindow {
    Q_OBJECT
public:
    explicit TfrmChooseBankForPayAndRec(QWidget *parent = nullptr);
    // Reloads the accounts, drops down under `field` and waits; the chosen
    // row's values, empty when cancelled.
    QVariantMap choose(QWidget *field);
    void reload();
    void pick();
    RecordSet *accounts() const { return m_rs; }
    ConfiguredGrid *grid() const { return m_grid; }

private:
    RecordSet *m_rs;
    ConfiguredGrid *m_grid;
    QVariantMap m_result;
};
