#pragma once
// The duplicate search over clients or suppliers (TfrmMergeClientOrSupplier,
// tab "合并往来"): rows of the chosen kind whose name contains the keyword,
// the fields of the current match, and the merge strategy ("合并策略"): the
// counterpart kept and the duplicates folded into it, merged by core in one
// transaction after the user's consent.

#include "ui/ModuleScreen.h"

class ClientFields;
class ConfiguredGrid;
class QLineEdit;
class QListWidget;
class QRadioButton;
class RecordSet;

class TfrmMergeClientOrSupplier : public ModuleScreen {
    Q_OBJECT
public:
    explicit TfrmMergeClientOrSupplier(QWidget *parent = nullptr);
    // What the pickers' "合并往来[...]" entries do: clients, this keyword, search.
    Q_INVOKABLE void searchFor(const QString &keyword);
    // "客户" or "供应商": clears the matches and lays the grid out for the kind.
    void setKind(const QString &kind);
    QString kind() const { return m_kind; }
    void search();
    RecordSet *matches() const { return m_rs; }
    ConfiguredGrid *grid() const { return m_grid; }
    // The strategy: the current match becomes the one kept, or a duplicate.
    void keepCurrent();
    void addCurrentDuplicate();
    void removeDuplicate();
    QString keptCode() const { return m_keep; }
    QStringList duplicateCodes() const;
    // Asks, then merges the duplicates into the one kept.
    void merge();

private:
    QString m_kind;
    RecordSet *m_rs;
    ConfiguredGrid *m_grid;
    QLineEdit *m_search;
    QRadioButton *m_clients;
    QRadioButton *m_suppliers;
    ClientFields *m_fields;
    QString m_keep;
    QLineEdit *m_keepText;
    QListWidget *m_duplicates;

    QString currentText() const;
    void clearStrategy();
};
