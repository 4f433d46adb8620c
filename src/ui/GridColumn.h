#pragma once
// One column of a configured grid, as a DicGrids row describes it.

#include <QColor>
#include <QString>

struct GridColumn {
    QString field;
    QString caption;
    int width = 80;
    bool visible = true;
    bool sum = false;
    int dotSize = 0;            // decimals of the display format; 0 keeps the field's own
    bool titleButton = false;
    int buttonStyle = 0;        // 0 none, 1 ellipsis, 2 drop-down, 18 drop-down picker form
    QString ddPassFieldNames;
    QString ddAssignBackFieldNames;
    bool readOnly = false;
    QColor color;               // invalid: the striped default
};
