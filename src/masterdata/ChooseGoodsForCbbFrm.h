#pragma once
// The small goods picker that drops down under a goods-code field
// (TfrmChooseGoodsForCbb): all goods in grid layout 4, narrowed while the
// user types into its search field; "确定 &O" or a double-click hands back
// the chosen article as SpGoodsCode, SpGoodsName, SpGoodsSpec, SpGoodsModel
// and SpGoodsUnits.

#include "ui/RecordWindow.h"

#include <QVariantMap>

class ConfiguredGrid;
class QLineEdit;
class QTimer;
class RecordSet;

class TfrmChooseGoodsForCbb : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmChooseGoodsForCbb(QWidget *parent = nullptr);
    // Reloads the goods, shows the picker under `field` and waits for the
    // choice; true when one was made.
    bool dropDown(QWidget *field);
    // Reloads the goods matching the search text.
    void reload();
    void choose();
    // The chosen article under the names the samples register assigns.
    QVariantMap result() const { return m_result; }
    RecordSet *goods() const { return m_rs; }
    ConfiguredGrid *grid() const { return m_grid; }

private:
    ConfiguredGrid *m_grid;
    RecordSet *m_rs;
    QLineEdit *m_search;
    QTimer *m_typing;
    QVariantMap m_result;
};
