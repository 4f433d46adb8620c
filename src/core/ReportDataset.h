#pragma once
// One named table of rows handed to the report engine ("报价列表", "企业资料"...).
// Values are kept as the engines give them, except dates, which become
// 'yyyy-MM-dd' text so that SQLite and PostgreSQL print the same.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class ReportDataset {
public:
    ReportDataset() = default;
    ReportDataset(const QString &name, const QStringList &columns);
    static ReportDataset fromRows(const QString &name, const QList<QVariantMap> &rows, const QStringList &columnsWhenEmpty = {});

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    const QStringList &columns() const { return m_columns; }
    int rowCount() const { return int(m_rows.size()); }
    // Column index by name in any letter case, -1 when absent.
    int column(const QString &name) const;
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &name) const;
    void appendRow(const QVariantList &values);
    const QVariantList &row(int r) const { return m_rows.at(r); }

    // The row a screen shows; bands that are not bound to the dataset read it.
    int current() const { return m_current; }
    void setCurrent(int row) { m_current = row; }

private:
    QString m_name;
    QStringList m_columns;
    QHash<QString, int> m_index;   // lower-cased name -> column
    QList<QVariantList> m_rows;
    int m_current = 0;
};
