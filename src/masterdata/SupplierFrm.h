#pragma once
// The supplier list (TfrmSupplier, tab "供应商管理"): the client list over the
// suppliers of TClient, grid layout 10, print group 4.

#include "PagedListFrm.h"

class TfrmSupplier : public PagedListScreen {
    Q_OBJECT
public:
    explicit TfrmSupplier(QWidget *parent = nullptr);
};
