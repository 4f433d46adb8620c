#pragma once
// 邮件区域管理 (TfrmPostalArea): provinces, cities and towns with their postal
// and telephone area codes.

#include "DictionaryWindow.h"

class TfrmPostalArea : public DictionaryWindow {
    Q_OBJECT
public:
    explicit TfrmPostalArea(QWidget *parent = nullptr);

protected:
    void openRows() override;
    int applyRows() override;
};
