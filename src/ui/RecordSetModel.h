#pragma once
// Table model over a RecordSet for grids. Columns are the grid's columns
// (all fields when none are set); more rows are fetched packet by packet as
// the view scrolls (canFetchMore / fetchMore).


#include "core/GridDefinition.h"
#include <QAbstractTableModel>
#include <QPointer>

#include "core/RecordSet.h"

class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Role that gives the raw value (sorting, sums, export).
    static constexpr int RawRole = Qt::UserRole + 1;

    explicit RecordSetModel(QObject *parent = nullptr);
    void setRecordSet(RecordSet *rs);
    RecordSet *recordSet() const { return m_rs; }
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    // Field index in the record set of a model column (-1 when the field is missing).
    int fieldOf(int column) const;
    // A column of a number field (not a switch).
    bool isNumberColumn(int column) const;
    void setEditable(bool on) { m_editable = on; }
    void setDrawMemoText(bool on);
    // Columns of these fields are switches: a check box, "是"/"否" as text
    // (exports, prints, filters), whatever the engine stores (0/1, booleans).
    // Columns declared as switches in the schema are so without being named.
    void setCheckFields(const QStringList &fields);
    bool isCheckColumn(int column) const;
    static bool isOn(const QVariant &v);

    // Display text of a value with a column's decimals.
    static QString formatValue(const QVariant &v, int dotSize, bool multiLine = true);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    void rebuildFieldMap();
    QPointer<RecordSet> m_rs;
    QList<GridColumn> m_columns;
    QList<int> m_fieldMap;
    bool m_editable = false;
    bool m_drawMemo = true;
    QStringList m_checkFields;   // lower-cased
    QList<bool> m_checkColumns;  // by model column
};
