#pragma once
// Small shared look-ups: existence tests, tips, colours, category codes and the
// value lists behind the program's drop-downs.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

bool RecordExists(const QString &table, const QString &field, const QString &value);
QStringList GetTips(const QString &tipsType);
QColor HtmlToColor(const QString &text);
QString ColorToHtml(const QColor &colour);

// Node texts of category trees are "code-name"; only the first "-" splits.
QString TypeNodeCode(const QString &nodeText);
QString TypeNodeName(const QString &nodeText);
// Level of a category code: its length divided by 2, halves rounded to even.
int TypeLevel(const QString &code);

// One row of a category tree in display order, with the index of its parent
// row (-1 for a root), placed by the rule "last node read at the level above".
struct TypeTreeNode {
    QString code;
    QString name;
    int level = 0;
    int parent = -1;
    QString text() const { return code + QLatin1Char('-') + name; }
};
QList<TypeTreeNode> TypeTreeNodes(const QString &typeGroup);
// Places already-read (code, name) rows the same way (shared with the rights tree).
QList<TypeTreeNode> PlaceTreeNodes(const QList<QPair<QString, QString>> &rows);

// Values of a DicOther list in stored order.
QStringList OtherComboItems(const QString &otherType);
// Names of the enabled operators (not roles).
QStringList OperatorComboItems();
// Distinct values of one column of one table.
QStringList DistinctValues(const QString &table, const QString &field);
// Client and supplier names containing `partial`; an operator holding
// S03B02B08 (clients) or S03B03B08 (suppliers) sees only his own of that kind.
QStringList ClientSupplierNames(const QString &partial);
