#include "GridStyle.h"
#include "ConfiguredGrid.h"
#include "GridTableView.h"
#include "core/Database.h"
#include "core/Lookups.h"

#include <QPainter>

namespace {
int intOf(const QVariantMap &row, const char *name)
{
    return Db::value(row, QLatin1String(name)).toInt();
}
QString textOf(const QVariantMap &row, const char *name)
{
    return Db::value(row, QLatin1String(name)).toString();
}

void fillDefinition(TDicGrid &d, const QVariantMap &r)
{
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
}
} // namespace

QColor GridBackground()
{
    return QColor(247, 251, 255);
}

void LoadDicGrid(TDicGrid &def, int gridId)
{
    if (gridId < 0)
        return;
    const QVariantMap r = Db::firstRow(QStringLiteral("select * from DicGrid where GridID = ?"), {gridId});
    if (r.isEmpty())
        return;
    fillDefinition(def, r);
}

void ApplyGridStyle(TDicGrid &def, ConfiguredGrid *grid, int gridId)
{
    // The common painter is always attached; the background is set here for -1 too.
    QPalette pal = grid->view()->palette();
    pal.setColor(QPalette::Base, GridBackground());
    grid->view()->setPalette(pal);
    if (gridId < 0)
        return;

    grid->clearColumns();
    TDicGrid fresh;
    fresh.showHiddenColumns = def.showHiddenColumns;
    const QVariantMap r = Db::firstRow(QStringLiteral("select * from DicGrid where GridID = ?"), {gridId});
    if (!r.isEmpty()) {
        fillDefinition(fresh, r);
        def = fresh;
    }

    QString sql = QStringLiteral("select * from DicGrids where GridID = ?");
    if (!def.showHiddenColumns)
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
    grid->setColumns(cols);

    if (r.isEmpty())
        return;   // columns only; options and footer stay as they were
    grid->applyOptions(def);
    grid->setTitleFilters(def.STFilter == 1);
    grid->setPacketRec(def.PacketRec);
    if (def.EhSumList < 0) {
        grid->setFooter(false);
    } else {
        const QColor colour = def.EhSumListCol.trimmed().isEmpty() ? QColor() : HtmlToColor(def.EhSumListCol);
        const bool label = def.EhSumList < cols.size() && !def.EhFootText.isEmpty();
        grid->setFooter(true, label ? def.EhSumList : -1, label ? def.EhFootText : QString(), colour);
    }
}

int GetPacketRec(int gridId)
{
    const int n = Db::scalar(QStringLiteral("select PacketRec from DicGrid where GridID = ?"), {gridId}).toInt();
    return n > 0 ? n : 60;
}

void SetPacketRec(int gridId, int rows)
{
    Db::exec(QStringLiteral("update DicGrid set PacketRec = ? where GridID = ?"), {rows, gridId});
}

QString GetGridFormula(int gridId)
{
    return Db::scalar(QStringLiteral("select Formula from DicGrid where GridID = ?"), {gridId}).toString();
}

QString GetGridCaption(int gridId, const QString &field)
{
    return Db::scalar(QStringLiteral("select Caption from DicGrids where GridID = ? and FieldName = ? and GridUser = ? order by GridsID"),
                      {gridId, field, QStringLiteral("系统默认")})
        .toString();
}

QString DecimalFormat(int n)
{
    return n >= 1 ? QStringLiteral("0.") + QString(n, QLatin1Char('0')) : QString();
}

void StripedRowColors(int recordNumber, bool selected, QColor *background, QColor *text)
{
    if (selected) {
        *background = HtmlToColor(QStringLiteral("#C0504D"));
        *text = Qt::white;
        return;
    }
    *background = (recordNumber % 2 == 1) ? QColor(Qt::white) : HtmlToColor(QStringLiteral("#FDE9D9"));
    *text = Qt::black;
}

void PaintStripedRow(QPainter *painter, const QRect &rect, int recordNumber, bool selected)
{
    QColor back, fore;
    StripedRowColors(recordNumber, selected, &back, &fore);
    painter->fillRect(rect, back);
    painter->setPen(fore);
}
