#pragma once
// How a screen hands a record set to the report engine: every row under the
// dataset's Chinese name, with the screen's current row as the dataset's
// current row. Written as a template so that the engine does not depend on
// the screen toolkit that owns the record set.

#include "core/ReportDataset.h"

template <class RecordSetType>
ReportDataset DatasetFromRecordSet(const QString &name, RecordSetType *rs)
{
    rs->fetchAll();
    QStringList columns;
    for (int c = 0; c < rs->fieldCount(); ++c)
        columns << rs->fieldName(c);
    ReportDataset ds(name, columns);
    for (int r = 0; r < rs->rowCount(); ++r) {
        QVariantList values;
        values.reserve(columns.size());
        for (int c = 0; c < columns.size(); ++c)
            values << rs->value(r, c);
        ds.appendRow(values);
    }
    ds.setCurrent(rs->currentRow() < 0 ? 0 : rs->currentRow());
    return ds;
}
