#pragma once
// The client list (TfrmClient, tab "客户管理"): the shared paged list over the
// clients of TClient, grid layout 9, print group 3. The supplier list is the
// same list over the other kind.

#include "PagedListFrm.h"

class TfrmClient : public PagedListScreen {
    Q_OBJECT
public:
    explicit TfrmClient(QWidget *parent = nullptr);
    // The list of clients ("客户") or suppliers ("供应商").
    static PagedListSpec spec(const QString &kind);
};
