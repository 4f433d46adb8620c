/*
 * Sorts and filters the loaded rows of a record-set model in memory. setSortKeys keeps a list of
 * keys and calls sort() with the first key only, to set the direction and the header mark, while
 * lessThan compares every key in turn. filterAcceptsRow checks the exact-value filters of each
 * column and then the search text over the chosen columns, and every setter invalidates the proxy
 * so the view refreshes. headerData numbers the rows as shown and, when the "sortMarks" property
 * is set, adds arrow marks to sorted titles.
 */
#include "GridProxyModel.h"
#include "RecordSetModel.h"

GridProxyModel::GridProxyModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Rows re-sort and re-filter only through the setters below, not on every change of the source
    // data.
    setDynamicSortFilter(false);
}

void GridProxyModel::setSortKeys(const QList<SortKey> &keys)
{
    m_keys = keys;
    if (m_keys.isEmpty()) {
        // sort(-1) returns the proxy to the source order.
        sort(-1);
        invalidate();
        emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
        return;
    }
    // sort() runs lessThan, which uses every key; column and order only set the mark.
    invalidate();
    sort(m_keys.first().column, m_keys.first().order);
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void GridProxyModel::setValueFilter(int column, const QString &value)
{
    if (value.isNull())
        m_filters.remove(column);
    else
        m_filters.insert(column, value);
    invalidateFilter();
}

void GridProxyModel::clearValueFilters()
{
    m_filters.clear();
    invalidateFilter();
}

void GridProxyModel::setSearchText(const QString &text, const QList<int> &columns)
{
    m_search = text;
    m_searchColumns = columns;
    invalidateFilter();
}

int GridProxyModel::compare(const QVariant &a, const QVariant &b)
{
    // Nulls sort before any value, and two nulls are equal.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    bool oka = false, okb = false;
    const double da = a.toDouble(&oka), db = b.toDouble(&okb);
    const int ta = a.typeId();
    // The comparison is numeric only when the left value holds a number type and both sides
    // convert; otherwise values such as "10" and "9" compare as text by locale collation.
    const bool numeric = ta == QMetaType::Double || ta == QMetaType::Int || ta == QMetaType::LongLong;
    if (numeric && oka && okb)
        return da < db ? -1 : (da > db ? 1 : 0);
    return QString::localeAwareCompare(a.toString(), b.toString());
}

bool GridProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const auto *m = sourceModel();
    for (const SortKey &k : m_keys) {
        const int c = compare(m->index(left.row(), k.column).data(RecordSetModel::RawRole),
                              m->index(right.row(), k.column).data(RecordSetModel::RawRole));
        if (c == 0)
            continue;
        // The view flips the whole order for the first key's direction.
        const bool firstDesc = m_keys.first().order == Qt::DescendingOrder;
        const bool desc = k.order == Qt::DescendingOrder;
        // With keys (A descending, B ascending), B's comparison is inverted, so that after the
        // view reverses the whole order for A, B still comes out ascending.
        return (desc != firstDesc) ? c > 0 : c < 0;
    }
    // Rows equal on every key keep their source order, so the sort is stable.
    return left.row() < right.row();
}

bool GridProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    // Each value filter must match the display text exactly, including letter case, before the
    // search is considered.
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        const QString text = sourceModel()->index(sourceRow, it.key()).data(Qt::DisplayRole).toString();
        if (text != it.value())
            return false;
    }
    if (m_search.isEmpty())
        return true;
    // A row passes when any listed column contains the search text, so a non-empty search with no
    // columns hides every row.
    for (int c : m_searchColumns) {
        const QString text = sourceModel()->index(sourceRow, c).data(Qt::DisplayRole).toString();
        if (text.contains(m_search, Qt::CaseInsensitive))
            return true;
        // An amount is found as typed, without its thousands separators.
        if (text.contains(QLatin1Char(',')) && QString(text).remove(QLatin1Char(',')).contains(m_search, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QVariant GridProxyModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Record numbers count the rows as shown.
    if (o == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    QVariant v = QSortFilterProxyModel::headerData(section, o, role);
    if (o != Qt::Horizontal || role != Qt::DisplayRole || !property("sortMarks").toBool())
        return v;
    // With keys (column 3 ascending, column 1 descending), title T of column 1 shows as "T ▼2";
    // with a single key no number is added.
    for (int i = 0; i < m_keys.size(); ++i) {
        if (m_keys.at(i).column != section)
            continue;
        QString mark = m_keys.at(i).order == Qt::AscendingOrder ? QStringLiteral(" ▲") : QStringLiteral(" ▼");
        if (m_keys.size() > 1)
            mark += QString::number(i + 1);
        return v.toString() + mark;
    }
    return v;
}
