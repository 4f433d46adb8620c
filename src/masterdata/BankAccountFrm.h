#pragma once
// 银行账号管理 (TfrmBankAccount): the firm's bank accounts; the kind comes from
// the list "账户类别", which "类别 &T" opens.

#include "DictionaryWindow.h"

class QComboBox;

class TfrmBankAccount : public DictionaryWindow {
    Q_OBJECT
public:
    explicit TfrmBankAccount(QWidget *parent = nullptr);

protected:
    void openRows() override;
    int applyRows() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillKinds();
    QComboBox *m_kind = nullptr;
};
