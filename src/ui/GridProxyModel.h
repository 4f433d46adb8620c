#pragma once
// Sorting by several columns and value-list filters of the column titles,
// both over the rows already loaded (in memory).

#include <QHash>
#include <QSortFilterProxyModel>

class GridProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    struct SortKey {
        int column;
        Qt::SortOrder order;
    };
    explicit GridProxyModel(QObject *parent = nullptr);
    // Replaces the sort keys (empty: loaded order).
    void setSortKeys(const QList<SortKey> &keys);
    QList<SortKey> sortKeys() const { return m_keys; }
    // Shows only rows whose display text of `column` equals `value`; a null value clears it.
    void setValueFilter(int column, const QString &value);
    QString valueFilter(int column) const { return m_filters.value(column); }
    bool hasValueFilters() const { return !m_filters.isEmpty(); }
    void clearValueFilters();
    // Shows only rows where one of `columns` contains `text` (any letter
    // case); an empty text shows every row.
    void setSearchText(const QString &text, const QList<int> &columns);
    QString searchText() const { return m_search; }
    // Titles carry ▲/▼ (with the key's number when sorting by several columns).
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    static int compare(const QVariant &a, const QVariant &b);
    QList<SortKey> m_keys;
    QHash<int, QString> m_filters;
    QString m_search;
    QList<int> m_searchColumns;
};
