/*
 * Keeps a named table of rows whose columns are found by name in any letter case. Values pass
 * through normalised on the way in, so valid dates and date-times become fixed text and invalid
 * ones become empty text. Reads outside the table give an invalid QVariant.
 */
#include "ReportDataset.h"

#include <QDate>
#include <QDateTime>

ReportDataset::ReportDataset(const QString &name, const QStringList &columns)
    : m_name(name), m_columns(columns)
{
    // When two names differ only in case, the later index replaces the earlier in the lookup.
    for (int i = 0; i < columns.size(); ++i)
        m_index.insert(columns.at(i).toLower(), i);
}

static QVariant normalised(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().isValid() ? QVariant(v.toDate().toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(QString());
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? QVariant(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(QString());
    default:
        return v;
    }
}

ReportDataset ReportDataset::fromRows(const QString &name, const QList<QVariantMap> &rows, const QStringList &columnsWhenEmpty)
{
    // The columns follow the first row's keys in the map's sorted order. A later row's extra keys
    // are dropped, and its missing ones read as invalid values.
    QStringList cols = rows.isEmpty() ? columnsWhenEmpty : rows.first().keys();
    ReportDataset ds(name, cols);
    for (const QVariantMap &r : rows) {
        QVariantList values;
        values.reserve(cols.size());
        for (const QString &c : cols)
            values.append(normalised(r.value(c)));
        ds.m_rows.append(values);
    }
    return ds;
}

int ReportDataset::column(const QString &name) const
{
    return m_index.value(name.toLower(), -1);
}

QVariant ReportDataset::value(int row, int column) const
{
    // Rows and columns outside the table, including the -1 column that column() gives for an
    // unknown name, read as an invalid QVariant.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return QVariant();
    return m_rows.at(row).at(column);
}

QVariant ReportDataset::value(int row, const QString &name) const
{
    return value(row, column(name));
}

void ReportDataset::appendRow(const QVariantList &values)
{
    QVariantList v;
    v.reserve(m_columns.size());
    // A shorter value list is padded with invalid values and a longer one is cut to the column
    // count.
    for (int i = 0; i < m_columns.size(); ++i)
        v.append(i < values.size() ? normalised(values.at(i)) : QVariant());
    m_rows.append(v);
}
