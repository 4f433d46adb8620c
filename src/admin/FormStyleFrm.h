#pragma once
// 设置皮肤: the visual styles of DicStyle; a click applies one to the whole
// program at once, and sample controls show how it looks. The window stays
// open while styles are switched.

#include "ui/RecordWindow.h"

class QListWidget;

class TfrmFormStyle : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmFormStyle(QWidget *parent = nullptr);
    QListWidget *styleList() const { return m_list; }
    // Applies the style of a row; returns the style applied.
    QString applyRow(int row);

private:
    QListWidget *m_list;
};
