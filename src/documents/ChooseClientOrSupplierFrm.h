#pragma once
// The counterpart picker of the document headers (TfrmChooseClientOrSupplier):
// drops down under the counterpart field, lists clients and suppliers alike,
// searches their names, legal persons and contacts (" 查询 &S" or Enter) and
// hands back the chosen counterpart under the header's column names. Its
// menu opens the duplicate search ("合并往来") with the search text or the
// current name. One picker serves the whole program.

#include "ui/DropDownWindow.h"

#include <QVariantMap>

class ConfiguredGrid;
class QLineEdit;
class QMenu;
class RecordSet;

class TfrmChooseClientOrSupplier : public DropDownWindow {
    Q_OBJECT
public:
    static TfrmChooseClientOrSupplier *instance();
    // Drops the picker down under `anchor` and waits; the values handed back
    // (ClientName, BillClientCode, QuoClientContact, QuoClientContactMP,
    // QuoClientTel, QuoClientFax), empty when nothing was chosen.
    static QVariantMap choose(QWidget *anchor);

    explicit TfrmChooseClientOrSupplier(QWidget *parent = nullptr);

    void search();
    void chooseCurrent();
    // "合并往来[关键字]" (`byKeyword`) and "合并往来[当前项]": closes the
    // picker without a choice; the duplicate search opens after it.
    void mergeSearch(bool byKeyword);
    QVariantMap chosen() const { return m_result; }
    RecordSet *counterparts() const { return m_rs; }
    ConfiguredGrid *grid() const { return m_grid; }
    QMenu *menu() const { return m_menu; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void prepare();
    bool hasRows() const;

    RecordSet *m_rs;
    ConfiguredGrid *m_grid;
    QLineEdit *m_key;
    QMenu *m_menu;
    QVariantMap m_result;
    QString m_lastKey;
    QString m_mergeText;
};
