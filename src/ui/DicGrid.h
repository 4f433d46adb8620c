#pragma once
// The options of one grid (one DicGrid row) held while a screen builds it,
// plus the caller's "show hidden columns" flag (on only in the style editor).

#include <QString>

struct TDicGrid {
    int GridID = -1;
    QString ShowText, FormName, GridName, TableName;
    int ShowFlag = 0;
    int FlatFlag = 0;
    int Editing = 0;
    int RowSelect = 0;
    int MultiTitle = 0;
    int AutoFitColWidths = 0;
    int EhAutoSortMarking = 0;
    int EhMultiSortMarking = 0;
    int EhShowRecNo = 0;
    int EhSortLocal = 0;
    int EhDrawMemoText = 0;
    int EhRowHighlight = 0;
    int EhDialogFind = 0;
    int EhSumList = -1;
    QString EhFootText;
    QString EhSumListCol;
    int EhColumnMove = 0;
    int FrozenCols = 0;
    int STFilter = 0;
    int EhFixed3D = 0;
    int OneStyle = 0;
    int PacketRec = 0;
    QString Formula;

    bool showHiddenColumns = false;
    bool loaded = false;   // a DicGrid row was read
};
