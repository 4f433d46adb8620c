#pragma once
// 报价查询 (TfrmSeachQuote): the search screen of quotations.

#include "DocumentSearchFrm.h"

class TfrmSeachQuote : public DocumentSearchScreen {
    Q_OBJECT
public:
    explicit TfrmSeachQuote(QWidget *parent = nullptr);
};
