#pragma once
// 单据设置: the numbering rules (DicBill) edited in place, with the number
// the current rule would give next shown under the grid as it is edited.

#include "ui/RecordWindow.h"

class ConfiguredGrid;
class QLabel;
class RecordSet;

class TfrmBillSet : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmBillSet(QWidget *parent = nullptr);
    RecordSet *rules() const { return m_rules; }
    ConfiguredGrid *grid() const { return m_grid; }
    QString sampleText() const;

    void editRules();
    // True when every row was written.
    bool saveRules();

private:
    void load();
    void showSample();
    RecordSet *m_rules;
    ConfiguredGrid *m_grid;
    QLabel *m_sample;
};
