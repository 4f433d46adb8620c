#pragma once
// Filling drop-downs and trees from the database: choice lists, operators,
// distinct values, client/supplier names, category trees; and filtering a
// grid by the chosen tree node. Key items are kept as the items' data.

#include <QString>

class ConfiguredGrid;
class QComboBox;
class QTreeWidget;
class TypeTreeHelper;

// Empty first item, then the values of the DicOther list; a read-only
// (disabled) drop-down is left as it is.
void FillOtherCombo(const QString &otherType, bool withKeys, QComboBox *combo);
// Empty first item, then the enabled operators.
void FillOperatorCombo(bool withKeys, QComboBox *combo);
// The distinct values of one column (no empty item; read-only ones too).
void FillDistinctCombo(const QString &table, const QString &field, QComboBox *combo);
// Completes the typed part of a name when exactly one client/supplier
// matches, otherwise lists the matches.
void FillClientSupplierNames(QComboBox *combo);
// Fills a category tree of one TypeGroup with its images; read-only.
void FillTypeTree(TypeTreeHelper *helper, QTreeWidget *tree, const QString &typeGroup);
QString TypeNodeCode(TypeTreeHelper *helper, QTreeWidget *tree);
QString TypeNodeName(TypeTreeHelper *helper, QTreeWidget *tree);
// Reopens the grid's record set keeping rows whose `field` starts with the
// node's code (byCode) or name.
void FilterGridByTypeNode(TypeTreeHelper *helper, QTreeWidget *tree, ConfiguredGrid *grid, bool byCode, const QString &field);
// Builds tree items for already placed (code, name) nodes; shared with the
// rights tree of the log viewer.
struct TypeTreeNode;
void FillTreeNodes(TypeTreeHelper *helper, QTreeWidget *tree, const QList<TypeTreeNode> &nodes);
