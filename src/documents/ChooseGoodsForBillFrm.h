#pragma once
// The goods picker of the document lines (TfrmChooseGoodsForBill): drops down
// under the goods cell of a line or component, searches the goods catalogue
// by name, specification or model (" 查询 &S" or Enter), offers a price
// (the goods' quoted price) and a quantity, and hands back the chosen goods
// by name. One picker serves the whole program and keeps its last search.

#include "ui/DropDownWindow.h"

#include <QVariantMap>

class ConfiguredGrid;
class QLineEdit;
class QPushButton;
class RecordSet;

class TfrmChooseGoodsForBill : public DropDownWindow {
    Q_OBJECT
public:
    // The program's one picker (created on first use).
    static TfrmChooseGoodsForBill *instance();
    // Drops the picker down under `cell` of `anchor` and waits; the values
    // handed back, empty when nothing was chosen.
    static QVariantMap choose(QWidget *anchor, const QRect &cell = QRect());

    explicit TfrmChooseGoodsForBill(QWidget *parent = nullptr);

    void search();
    // "确定 &O": hands back the current goods and closes.
    void chooseCurrent();
    QVariantMap chosen() const { return m_result; }
    RecordSet *goods() const { return m_rs; }
    ConfiguredGrid *grid() const { return m_grid; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void prepare();
    void showAmount();
    bool hasRows() const;

    RecordSet *m_rs;
    ConfiguredGrid *m_grid;
    QLineEdit *m_key;
    QLineEdit *m_quick;
    QLineEdit *m_price;
    QLineEdit *m_number;
    QLineEdit *m_money;
    QVariantMap m_result;
    bool m_searched = false;
    QString m_lastKey;
};
