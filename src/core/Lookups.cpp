/*
 * Serves small look-ups and conversions on the shared connection, plus pure text helpers for
 * colours and category codes. Table and column names are quoted through Db::ident because
 * identifiers cannot be bound, while values are always bound as "?" parameters. TypeTreeNodes
 * reads the category rows in code order and passes them to PlaceTreeNodes, which derives each
 * level from TypeLevel. The drop-down lists go through firstColumn, which collects the first
 * column of every row in query order.
 */
#include "Lookups.h"
#include "Database.h"
#include "Rights.h"
#include "Session.h"

bool RecordExists(const QString &table, const QString &field, const QString &value)
{
    const QString sql = QStringLiteral("select 1 from %1 where %2 = ?").arg(Db::ident(table), Db::ident(field));
    // The record exists when the scalar query returns a valid value. Only the first match matters.
    return Db::scalar(sql, {value}).isValid();
}

QStringList GetTips(const QString &tipsType)
{
    QStringList out;
    QSqlQuery q = Db::exec(QStringLiteral("select TipsMsg from DicTips where TipsType = ? order by TipsID"), {tipsType});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QColor HtmlToColor(const QString &text)
{
    QString s = text;
    s.remove(QLatin1Char('#'));
    // For example, "#1a2B3c" leaves "1a2B3c" and gives (26, 43, 60), since 1*16+10 = 26. "#12"
    // gives (18, 0, 0) because the missing pairs are empty and count as 0.
    s.remove(QStringLiteral("   "));
    s.remove(QLatin1Char('"'));
    // Characters 1-2, 3-4 and 5-6 are the pairs, however many of them are
    // left; a pair with anything but hexadecimal digits (a sign too) is 0.
    auto pair = [&](int i) {
        const QString p = s.mid(i, 2);
        int v = 0;
        for (const QChar c : p) {
            const int d = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
            if (d < 0)
                return 0;
            v = v * 16 + d;
        }
        return v;
    };
    return QColor(pair(0), pair(2), pair(4));
}

QString ColorToHtml(const QColor &colour)
{
    const QColor c = colour.toRgb();
    // Each channel is padded to two hexadecimal digits and the result is upper-cased. For example,
    // (255, 0, 16) gives "#FF0010".
    return QStringLiteral("#%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString TypeNodeCode(const QString &nodeText)
{
    const int at = nodeText.indexOf(QLatin1Char('-'));
    // For example, "0101-Steel-bar" gives "0101", and a text with no "-" is returned whole.
    return at < 0 ? nodeText : nodeText.left(at);
}

QString TypeNodeName(const QString &nodeText)
{
    const int at = nodeText.indexOf(QLatin1Char('-'));
    // For "0101-Steel-bar" this gives "Steel-bar". A text with no "-" has an empty name.
    return at < 0 ? QString() : nodeText.mid(at + 1);
}

int TypeLevel(const QString &code)
{
    const int len = code.size();
    int q = len / 2;
    // Worked lengths: 3 gives 1, rounded up to 2; 5 gives 2; 6 gives 3; 7 gives 3, rounded up to
    // 4. Even lengths are simply halved.
    if (len % 2 == 1 && q % 2 == 1)
        ++q;
    return q;
}

QList<TypeTreeNode> PlaceTreeNodes(const QList<QPair<QString, QString>> &rows)
{
    QList<TypeTreeNode> out;
    // There is one slot for each level from 0 to 1024, which matches the qBound below, so indexing
    // can never go out of range.
    QList<int> lastAtLevel(1025, -1);
    for (const auto &r : rows) {
        TypeTreeNode n;
        n.code = r.first;
        n.name = r.second;
        n.level = qBound(0, TypeLevel(n.code), 1024);
        const int up = n.level - 1;
        // Levels 0 and 1 are roots. For example, the rows "01", "0101", "0102", "02" get parents
        // -1, 0, 0 and -1.
        n.parent = (up >= 1) ? lastAtLevel[up] : -1;
        out.append(n);
        // This slot is overwritten by every node read at this level. Children of a later node at
        // this level attach to that later node.
        lastAtLevel[n.level] = out.size() - 1;
    }
    return out;
}

QList<TypeTreeNode> TypeTreeNodes(const QString &typeGroup)
{
    QList<QPair<QString, QString>> rows;
    QSqlQuery q = Db::exec(QStringLiteral("select TypeCode, TypeName from DicType where TypeGroup = ? order by TypeCode"), {typeGroup});
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString()});
    return PlaceTreeNodes(rows);
}

static QStringList firstColumn(QSqlQuery q)
{
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QStringList OtherComboItems(const QString &otherType)
{
    return firstColumn(Db::exec(QStringLiteral("select OtherName from DicOther where OtherType = ? order by OtherID"), {otherType}));
}

QStringList OperatorComboItems()
{
    return firstColumn(Db::exec(
        QStringLiteral("select OperatorName from DicOperator where OperatorType = ? and OperatorEnabled = ? order by OperatorCode"),
        {QStringLiteral("操作员"), true}));
}

QStringList DistinctValues(const QString &table, const QString &field)
{
    const QString f = Db::ident(field);
    // The quoted field is used twice, as %1 in both the select list and the order by clause.
    return firstColumn(Db::exec(QStringLiteral("select distinct %1 from %2 order by %1").arg(f, Db::ident(table))));
}

QStringList ClientSupplierNames(const QString &partial)
{
    // What the user typed is matched literally: "%" and "_" are no wildcards.
    const QString p = QLatin1Char('%') + Db::likeEscape(partial) + QLatin1Char('%');
    const QString me = Session::current().operatorName;
    QString sql = QStringLiteral("select ClientName from TClient where (") + Db::matchSql(QStringLiteral("ClientName")) + QStringLiteral(" and ClientFlag = ?");
    QVariantList binds{p, QStringLiteral("客户")};
    // The bind list is built in the same order as the placeholders. Each optional salesman
    // condition adds "?" and the operator's name together.
    if (!NoAuthority(QStringLiteral("S03B02B08"), false)) {
        sql += QStringLiteral(" and ClientSalesman = ?");
        binds << me;
    }
    sql += QStringLiteral(") or (") + Db::matchSql(QStringLiteral("ClientName")) + QStringLiteral(" and ClientFlag = ?");
    binds << p << QStringLiteral("供应商");
    if (!NoAuthority(QStringLiteral("S03B03B08"), false)) {
        sql += QStringLiteral(" and ClientSalesman = ?");
        binds << me;
    }
    // The salesman limit applies only inside its own bracket, so one kind can be limited while the
    // other is not.
    sql += QStringLiteral(") order by ClientID");
    return firstColumn(Db::exec(sql, binds));
}
