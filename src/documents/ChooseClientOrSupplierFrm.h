#pragma once
// The counterpart picker of the document headers (TfrmChooseClientOrSupplier):
// drops down under the counterpart field, lists clients and suppliers alike,
// searches their names, legal persons and contacts and hands back the chosen
// counterpart under the header's column names. Its menu opens the duplicate
// search ("合并往来") with the search text or the current name. One picker
// serves the whole program.

#include "DocumentPicker.h"

class QMenu;

class TfrmChooseClientOrSupplier : public DocumentPicker {
    Q_OBJECT
public:
    static TfrmChooseClientOrSupplier *instance();
    // Frees the picker if one was made (its rows go with the connection);
    // never makes one.
    static void release();
    // Drops the picker down under `anchor` and waits; the values handed back
    // (ClientName, BillClientCode, QuoClientContact, QuoClientContactMP,
    // QuoClientTel, QuoClientFax), empty when nothing was chosen.
    static QVariantMap choose(QWidget *anchor);

    explicit TfrmChooseClientOrSupplier(QWidget *parent = nullptr);

    // "合并往来[关键字]" (`byKeyword`) and "合并往来[当前项]": closes the
    // picker without a choice; the duplicate search opens after it.
    void mergeSearch(bool byKeyword);
    RecordSet *counterparts() const { return rows(); }
    QMenu *menu() const { return m_menu; }

protected:
    void runSearch(const QString &text) override;
    QVariantMap handBack() const override;

private:
    void prepare();

    QMenu *m_menu;
    QString m_mergeText;
};
