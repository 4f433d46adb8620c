#include "GridDefinition.h"
#include "Database.h"
#include "Lookups.h"

namespace {
int intOf(const QVariantMap &row, const char *name)
{
    return Db::value(row, QLatin1String(name)).toInt();
}
QString textOf(const QVariantMap &row, const char *name)
{
    return Db::value(row, QLatin1String(name)).toString();
}
} // namespace

bool GridDefinitions::readOptions(int gridId, TDicGrid &def)
{
    if (gridId < 0)
        return false;
    const QVariantMap r = Db::firstRow(QStringLiteral("select * from DicGrid where GridID = ?"), {gridId});
    if (r.isEmpty())
        return false;
    TDicGrid d;
    d.showHiddenColumns = def.showHiddenColumns;
    d.GridID = intOf(r, "GridID");
    d.ShowText = textOf(r, "ShowText");
    d.FormName = textOf(r, "FormName");
    d.GridName = textOf(r, "GridName");
    d.TableName = textOf(r, "TableName");
    d.ShowFlag = intOf(r, "ShowFlag");
    d.FlatFlag = intOf(r, "FlatFlag");
    d.Editing = intOf(r, "Editing");
    d.RowSelect = intOf(r, "RowSelect");
    d.MultiTitle = intOf(r, "MultiTitle");
    d.AutoFitColWidths = intOf(r, "AutoFitColWidths");
    d.EhAutoSortMarking = intOf(r, "EhAutoSortMarking");
    d.EhMultiSortMarking = intOf(r, "EhMultiSortMarking");
    d.EhShowRecNo = intOf(r, "EhShowRecNo");
    d.EhSortLocal = intOf(r, "EhSortLocal");
    d.EhDrawMemoText = intOf(r, "EhDrawMemoText");
    d.EhRowHighlight = intOf(r, "EhRowHighlight");
    d.EhDialogFind = intOf(r, "EhDialogFind");
    const QVariant sumList = Db::value(r, QStringLiteral("EhSumList"));
    d.EhSumList = sumList.isNull() ? -1 : sumList.toInt();
    d.EhFootText = textOf(r, "EhFootText");
    d.EhSumListCol = textOf(r, "EhSumListCol");
    d.EhColumnMove = intOf(r, "EhColumnMove");
    d.FrozenCols = intOf(r, "FrozenCols");
    d.STFilter = intOf(r, "STFilter");
    d.EhFixed3D = intOf(r, "EhFixed3D");
    d.OneStyle = intOf(r, "OneStyle");
    d.PacketRec = intOf(r, "PacketRec");
    d.Formula = textOf(r, "Formula");
    d.loaded = true;
    def = d;
    return true;
}

QList<GridColumn> GridDefinitions::readColumns(int gridId, bool withHidden)
{
    QString sql = QStringLiteral("select * from DicGrids where GridID = ?");
    if (!withHidden)
        sql += QStringLiteral(" and Show = 1");
    sql += QStringLiteral(" order by ShowID, GridsID");
    QList<GridColumn> cols;
    for (const QVariantMap &row : Db::rows(sql, {gridId})) {
        GridColumn c;
        c.width = intOf(row, "Width");
        c.sum = intOf(row, "SumField") == 1;
        c.titleButton = intOf(row, "TitleButton") == 1;
        if (c.titleButton)
            c.width += 10;
        c.visible = intOf(row, "Show") == 1;
        c.caption = textOf(row, "Caption");
        c.field = textOf(row, "FieldName");
        c.dotSize = qMax(0, intOf(row, "DotSize"));
        c.buttonStyle = intOf(row, "ButtonStyle");
        c.ddPassFieldNames = textOf(row, "DDPassFieldNames");
        c.ddAssignBackFieldNames = textOf(row, "DDAssignBackFieldNames");
        c.readOnly = intOf(row, "ReadOnly") == 1 || intOf(row, "TrueField") == 0;
        const QString colour = textOf(row, "Color");
        if (!colour.trimmed().isEmpty())
            c.color = HtmlToColor(colour);
        cols << c;
    }
    return cols;
}

int GridDefinitions::packetRec(int gridId)
{
    const int n = Db::scalar(QStringLiteral("select PacketRec from DicGrid where GridID = ?"), {gridId}).toInt();
    return n > 0 ? n : 60;
}

void GridDefinitions::setPacketRec(int gridId, int rows)
{
    Db::exec(QStringLiteral("update DicGrid set PacketRec = ? where GridID = ?"), {rows, gridId});
}

QString GridDefinitions::formula(int gridId)
{
    return Db::scalar(QStringLiteral("select Formula from DicGrid where GridID = ?"), {gridId}).toString();
}

QString GridDefinitions::caption(int gridId, const QString &field)
{
    return Db::scalar(QStringLiteral("select Caption from DicGrids where GridID = ? and FieldName = ? and GridUser = ? order by GridsID"),
                      {gridId, field, QStringLiteral("系统默认")})
        .toString();
}
