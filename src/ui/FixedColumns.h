#pragma once
// Columns written into a screen rather than read from a grid definition
// (tool grids styled without one): field, title, width, editable or not.

#include "core/GridDefinition.h"

#include <QList>

struct FixedColumn {
    const char *field;
    const char *caption;   // UTF-8
    int width;
    bool editable = false;
};

QList<GridColumn> FixedColumns(const QList<FixedColumn> &columns);
