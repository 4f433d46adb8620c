/*
 * Reads and writes grid layouts held in two tables. DicGrid has one options row per GridID, and
 * DicGrids has that grid's column rows, ordered by ShowID and then GridsID. Screens read layouts
 * through readOptions and readColumns. The style editor opens layouts and columns into RecordSets,
 * saves column rows with applyColumns and options with writeOptions, and changes visibility, sums
 * and order through the flag and ShowID helpers. Changes made of several statements run inside a
 * Transaction that is committed last. VisualStyles lists the DicStyle rows.
 */
#include "GridDefinition.h"
#include "Database.h"
#include "Lookups.h"
#include "RecordSet.h"

namespace {
int intOf(const QVariantMap &row, const char *name)
{
    // A null or missing column converts to 0 here, and to an empty string in textOf.
    return Db::value(row, QLatin1String(name)).toInt();
}
QString textOf(const QVariantMap &row, const char *name)
{
    return Db::value(row, QLatin1String(name)).toString();
}
} // namespace

bool GridDefinitions::readOptions(int gridId, TDicGrid &def)
{
    // A negative id is rejected before any query is run.
    if (gridId < 0)
        return false;
    const QVariantMap r = Db::firstRow(QStringLiteral("select * from DicGrid where GridID = ?"), {gridId});
    if (r.isEmpty())
        return false;
    // Fills a fresh TDicGrid so that `def` is assigned only on success. showHiddenColumns has no
    // DicGrid column and is carried over from the caller.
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
    // A null EhSumList is kept as -1, apart from a stored 0; the other int columns read null as 0.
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
    // Without withHidden, only rows whose Show is exactly 1 are read.
    if (!withHidden)
        sql += QStringLiteral(" and Show = 1");
    sql += QStringLiteral(" order by ShowID, GridsID");
    QList<GridColumn> cols;
    for (const QVariantMap &row : Db::rows(sql, {gridId})) {
        GridColumn c;
        c.width = intOf(row, "Width");
        c.sum = intOf(row, "SumField") == 1;
        c.titleButton = intOf(row, "TitleButton") == 1;
        // The width grows only for title-button columns: a stored 80 becomes 90.
        if (c.titleButton)
            c.width += 10;
        c.visible = intOf(row, "Show") == 1;
        c.caption = textOf(row, "Caption");
        c.field = textOf(row, "FieldName");
        // A negative DotSize is clamped to 0.
        c.dotSize = qMax(0, intOf(row, "DotSize"));
        c.buttonStyle = intOf(row, "ButtonStyle");
        c.ddPassFieldNames = textOf(row, "DDPassFieldNames");
        c.ddAssignBackFieldNames = textOf(row, "DDAssignBackFieldNames");
        // A column is read-only when ReadOnly is 1 or TrueField is 0. A null TrueField also reads
        // as 0, so it makes the column read-only.
        c.readOnly = intOf(row, "ReadOnly") == 1 || intOf(row, "TrueField") == 0;
        const QString colour = textOf(row, "Color");
        // A blank Color leaves `color` invalid.
        if (!colour.trimmed().isEmpty())
            c.color = HtmlToColor(colour);
        cols << c;
    }
    return cols;
}

int GridDefinitions::packetRec(int gridId)
{
    const int n = Db::scalar(QStringLiteral("select PacketRec from DicGrid where GridID = ?"), {gridId}).toInt();
    // A zero, null or negative PacketRec gives 60.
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
    // Only rows for the fixed default-layout user are read; among several matches, the GridsID
    // order decides which Caption comes first.
    return Db::scalar(QStringLiteral("select Caption from DicGrids where GridID = ? and FieldName = ? and GridUser = ? order by GridsID"),
                      {gridId, field, QStringLiteral("系统默认")})
        .toString();
}

void GridDefinitions::openLayouts(RecordSet *rs, bool all, const QString &filter)
{
    QString sql = QStringLiteral("select * from DicGrid");
    QStringList where;
    QVariantList binds;
    if (!all)
        where << QStringLiteral("ShowFlag = 1");
    const QString text = filter.trimmed();
    if (!text.isEmpty()) {
        QStringList any;
        // The escaped text is wrapped in % on both sides, so each column matches it anywhere in
        // the value.
        const QString pattern = QLatin1Char('%') + Db::likeEscape(text) + QLatin1Char('%');
        // Each of the five ORed conditions gets its own bind. GridID is cast to text so it matches
        // by substring: "12" finds 12, 112 and 120.
        for (const char *column : {"cast(GridID as text)", "ShowText", "FormName", "GridName", "TableName"}) {
            any << Db::matchSql(QLatin1String(column));
            binds << pattern;
        }
        where << QLatin1Char('(') + any.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    // When both filters apply, ShowFlag = 1 and the OR group are joined with "and".
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by GridID");
    rs->setQuery(sql, binds);
    rs->open();
    rs->fetchAll();
}

void GridDefinitions::openColumns(RecordSet *rs, int gridId)
{
    rs->setQuery(QStringLiteral("select * from DicGrids where GridID = ? order by ShowID, GridsID"), {gridId});
    rs->open();
    rs->fetchAll();
}

int GridDefinitions::applyColumns(RecordSet *rs)
{
    // Rows are written back to DicGrids keyed by GridsID.
    return rs->applyUpdates(QStringLiteral("DicGrids"), {QStringLiteral("GridsID")});
}

void GridDefinitions::renumberColumns(int gridId)
{
    Transaction tx;
    const QList<QVariantMap> rows = Db::rows(QStringLiteral("select GridsID, ShowID from DicGrids where GridID = ? order by ShowID, GridsID"), {gridId});
    int k = 0;
    for (const QVariantMap &r : rows) {
        ++k;
        // Only rows whose ShowID is null or out of place are updated. ShowIDs 1, 3, 3, 7 become 1,
        // 2, 3, 4, with the tie kept in GridsID order.
        if (Db::value(r, QStringLiteral("ShowID")).isNull() || intOf(r, "ShowID") != k)
            Db::exec(QStringLiteral("update DicGrids set ShowID = ? where GridsID = ?"), {k, intOf(r, "GridsID")});
    }
    tx.commit();
}

bool GridDefinitions::writeOptions(const TDicGrid &d)
{
    // ShowText, FormName, GridName, TableName, ShowFlag and PacketRec are not written here. An
    // EhSumList read as -1 from a null is written back as -1.
    const QSqlQuery q = Db::exec(QStringLiteral(
        "update DicGrid set EhFootText = ?, EhSumList = ?, EhSumListCol = ?, FrozenCols = ?, FlatFlag = ?, Editing = ?,"
        " AutoFitColWidths = ?, RowSelect = ?, EhAutoSortMarking = ?, EhMultiSortMarking = ?, EhShowRecNo = ?, EhSortLocal = ?,"
        " EhDrawMemoText = ?, EhRowHighlight = ?, EhDialogFind = ?, EhFixed3D = ?, STFilter = ?, MultiTitle = ?, EhColumnMove = ?,"
        " OneStyle = ?, Formula = ? where GridID = ?"),
        {d.EhFootText, d.EhSumList, d.EhSumListCol, d.FrozenCols, d.FlatFlag, d.Editing, d.AutoFitColWidths, d.RowSelect,
         d.EhAutoSortMarking, d.EhMultiSortMarking, d.EhShowRecNo, d.EhSortLocal, d.EhDrawMemoText, d.EhRowHighlight, d.EhDialogFind,
         d.EhFixed3D, d.STFilter, d.MultiTitle, d.EhColumnMove, d.OneStyle, d.Formula, d.GridID});
    return q.numRowsAffected() > 0;
}

void GridDefinitions::setFooterColour(const QList<int> &gridIds, const QString &colour)
{
    Transaction tx;
    // One update per listed id; all of them commit together or not at all.
    for (int id : gridIds)
        Db::exec(QStringLiteral("update DicGrid set EhSumListCol = ? where GridID = ?"), {colour, id});
    tx.commit();
}

namespace {
QString flagColumn(GridDefinitions::ColumnFlag flag)
{
    // Any flag other than Show maps to SumField.
    return flag == GridDefinitions::ColumnFlag::Show ? QStringLiteral("Show") : QStringLiteral("SumField");
}
}

QList<GridDefinitions::ColumnEntry> GridDefinitions::columnsByFlag(int gridId, ColumnFlag flag, bool on)
{
    // A flag other than 1 counts as off, as the grid builder reads it.
    const QString cond = on ? QStringLiteral("%1 = 1").arg(flagColumn(flag))
                            : QStringLiteral("(%1 is null or %1 <> 1)").arg(flagColumn(flag));
    QList<ColumnEntry> out;
    for (const QVariantMap &r : Db::rows(QStringLiteral("select GridsID, ShowID, FieldName, Caption from DicGrids where GridID = ? and %1"
                                                        " order by ShowID, GridsID").arg(cond),
                                         {gridId})) {
        ColumnEntry e;
        e.gridsId = intOf(r, "GridsID");
        e.showId = intOf(r, "ShowID");
        e.fieldName = textOf(r, "FieldName");
        e.caption = textOf(r, "Caption");
        out << e;
    }
    return out;
}

void GridDefinitions::setColumnFlag(int gridsId, ColumnFlag flag, bool on)
{
    // The flag is stored as exactly 1 or 0.
    Db::exec(QStringLiteral("update DicGrids set %1 = ? where GridsID = ?").arg(flagColumn(flag)), {on ? 1 : 0, gridsId});
}

void GridDefinitions::setAllColumnsFlag(int gridId, ColumnFlag flag, bool on)
{
    // Sets the flag on every column row of the layout at once.
    Db::exec(QStringLiteral("update DicGrids set %1 = ? where GridID = ?").arg(flagColumn(flag)), {on ? 1 : 0, gridId});
}

void GridDefinitions::swapShowIds(int gridsIdA, int gridsIdB)
{
    Transaction tx;
    // Both values are read before either write: ShowIDs 3 and 5 become 5 and 3.
    const QVariant a = Db::scalar(QStringLiteral("select ShowID from DicGrids where GridsID = ?"), {gridsIdA});
    const QVariant b = Db::scalar(QStringLiteral("select ShowID from DicGrids where GridsID = ?"), {gridsIdB});
    Db::exec(QStringLiteral("update DicGrids set ShowID = ? where GridsID = ?"), {b, gridsIdA});
    Db::exec(QStringLiteral("update DicGrids set ShowID = ? where GridsID = ?"), {a, gridsIdB});
    tx.commit();
}

QList<StyleEntry> VisualStyles()
{
    QList<StyleEntry> out;
    // The styles come back in StyleID order.
    for (const QVariantMap &r : Db::rows(QStringLiteral("select * from DicStyle order by StyleID"))) {
        StyleEntry e;
        e.name = textOf(r, "StyleName");
        e.caption = textOf(r, "StyleCaption");
        out << e;
    }
    return out;
}
