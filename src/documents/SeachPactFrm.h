#pragma once
// 合同查询 (TfrmSeachPact): the search screen of contracts, also the way to
// the contracts older than the twenty that the contract editor lists.

#include "DocumentSearchFrm.h"

class TfrmSeachPact : public DocumentSearchScreen {
    Q_OBJECT
public:
    explicit TfrmSeachPact(QWidget *parent = nullptr);
};
