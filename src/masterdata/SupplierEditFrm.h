#pragma once
// The record window of one supplier (TfrmSupplierEdit, "编辑供应商资料"): the
// client window with the supplier's kind, labels and rights.

#include "ClientEditFrm.h"

class TfrmSupplierEdit : public TfrmClientEdit {
    Q_OBJECT
public:
    TfrmSupplierEdit(PagedListScreen *list, int mode, QWidget *parent = nullptr);
};
