#pragma once
// 数据初始化: the clearing actions of DicClearData in a check list; the
// ticked ones run together, all of them or none.

#include "ui/RecordWindow.h"

class QListWidget;
class QPushButton;

class TfrmClearData : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmClearData(QWidget *parent = nullptr);
    QListWidget *actionList() const { return m_list; }
    // "清除(&D)".
    void clearTicked();

private:
    void load();
    QListWidget *m_list;
};
