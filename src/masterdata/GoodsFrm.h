#pragma once
// The goods list (TfrmGoods, tab "商品管理"): the shared paged list over
// TGoods, grid layout 4, print group 0.

#include "PagedListFrm.h"

class TfrmGoods : public PagedListScreen {
    Q_OBJECT
public:
    explicit TfrmGoods(QWidget *parent = nullptr);
    static PagedListSpec spec();
};
