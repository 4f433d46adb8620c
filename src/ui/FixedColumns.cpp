/*
 * Turns each FixedColumn into a GridColumn in order, decoding the caption from UTF-8 and marking
 * the column read-only unless it is editable.
 */
#include "FixedColumns.h"

QList<GridColumn> FixedColumns(const QList<FixedColumn> &columns)
{
    QList<GridColumn> out;
    for (const FixedColumn &f : columns) {
        GridColumn c;
        c.field = QLatin1String(f.field);
        c.caption = QString::fromUtf8(f.caption);
        c.width = f.width;
        c.readOnly = !f.editable;
        out << c;
    }
    return out;
}
