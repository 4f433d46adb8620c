#pragma once
// The goods picker of the document lines (TfrmChooseGoodsForBill): drops down
// under the goods cell of a line or component, searches the goods catalogue
// by name, specification or model, offers a price (the goods' quoted price)
// and a quantity, and hands back the chosen goods by name. One picker serves
// the whole program and keeps its last search.

#include "DocumentPicker.h"

class QLineEdit;

class TfrmChooseGoodsForBill : public DocumentPicker {
    Q_OBJECT
public:
    // The program's one picker (created on first use).
    static TfrmChooseGoodsForBill *instance();
    // Frees the picker if one was made (its rows go with the connection);
    // never makes one.
    static void release();
    // Drops the picker down under `cell` of `anchor` and waits; the values
    // handed back, empty when nothing was chosen.
    static QVariantMap choose(QWidget *anchor, const QRect &cell = QRect());

    explicit TfrmChooseGoodsForBill(QWidget *parent = nullptr);
    RecordSet *goods() const { return rows(); }

protected:
    void runSearch(const QString &text) override;
    QVariantMap handBack() const override;

private:
    void prepare();
    void showAmount();

    QLineEdit *m_quick;
    QLineEdit *m_price;
    QLineEdit *m_number;
    QLineEdit *m_money;
    bool m_searched = false;
};
