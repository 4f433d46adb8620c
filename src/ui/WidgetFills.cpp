/*
 * Fills combo boxes and category trees from lookup lists, and filters a grid by the chosen tree
 * node. Combo fills rebuild the items with signals blocked, then restore the text shown before.
 * The other-type and operator fills skip combos that are disabled or have a read-only line edit.
 * Tree fills build items from a flat node list whose parent indexes point back to earlier entries.
 */
#include "WidgetFills.h"
#include "ConfiguredGrid.h"
#include "core/RecordSet.h"
#include "TypeTreeHelper.h"
#include "core/Lookups.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace {
bool readOnly(QComboBox *combo)
{
    return !combo->isEnabled() || (combo->isEditable() && combo->lineEdit() && combo->lineEdit()->isReadOnly());
}

// An editable combo keeps its old text even with no matching item; a non-editable one gets index
// -1 when the old text is gone. withKeys stores each value as item data, emptyFirst puts a blank
// item first.
void fill(QComboBox *combo, const QStringList &values, bool withKeys, bool emptyFirst)
{
    const QString text = combo->currentText();
    QSignalBlocker block(combo);
    combo->clear();
    if (emptyFirst)
        combo->addItem(QString(), withKeys ? QVariant(QString()) : QVariant());
    for (const QString &v : values)
        combo->addItem(v, withKeys ? QVariant(v) : QVariant());
    const int at = combo->findText(text);
    if (combo->isEditable())
        combo->setCurrentText(text);
    else
        combo->setCurrentIndex(at);
}
} // namespace

void FillOtherCombo(const QString &otherType, bool withKeys, QComboBox *combo)
{
    if (readOnly(combo))
        return;
    fill(combo, OtherComboItems(otherType), withKeys, true);
}

void FillOperatorCombo(bool withKeys, QComboBox *combo)
{
    if (readOnly(combo))
        return;
    fill(combo, OperatorComboItems(), withKeys, true);
}

void FillDistinctCombo(const QString &table, const QString &field, QComboBox *combo)
{
    fill(combo, DistinctValues(table, field), false, false);
}

void FillClientSupplierNames(QComboBox *combo)
{
    const QString typed = combo->currentText();
    const QStringList names = ClientSupplierNames(typed);
    QSignalBlocker block(combo);
    // Exactly one match: the typed text is replaced by it and the list is left as it was.
    if (names.size() == 1) {
        combo->setEditText(names.first());
        return;
    }
    combo->clear();
    combo->addItems(names);
    combo->setEditText(typed);
}

void FillTreeNodes(TypeTreeHelper *helper, QTreeWidget *tree, const QList<TypeTreeNode> &nodes)
{
    tree->clear();
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QList<QTreeWidgetItem *> items;
    items.reserve(nodes.size());
    for (int i = 0; i < nodes.size(); ++i) {
        const TypeTreeNode &n = nodes.at(i);
        // n.parent must be -1 for a top node or the index of an earlier node, already in items.
        QTreeWidgetItem *parent = n.parent >= 0 ? items.at(n.parent) : nullptr;
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, n.text());
        items << item;
        // Every 200 nodes, pending events other than user input are processed, so large trees keep
        // the window painting.
        if (i % 200 == 0)
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    for (QTreeWidgetItem *item : std::as_const(items))
        TypeTreeHelper::setImage(item, item->childCount() > 0 ? 0 : 2);
    if (helper)
        helper->attach(tree);
}

void FillTypeTree(TypeTreeHelper *helper, QTreeWidget *tree, const QString &typeGroup)
{
    FillTreeNodes(helper, tree, TypeTreeNodes(typeGroup));
}

QString TypeNodeCode(TypeTreeHelper *, QTreeWidget *tree)
{
    QTreeWidgetItem *i = tree->currentItem();
    return i ? TypeNodeCode(i->text(0)) : QString();
}

QString TypeNodeName(TypeTreeHelper *, QTreeWidget *tree)
{
    QTreeWidgetItem *i = tree->currentItem();
    return i ? TypeNodeName(i->text(0)) : QString();
}

void FilterGridByTypeNode(TypeTreeHelper *helper, QTreeWidget *tree, ConfiguredGrid *grid, bool byCode, const QString &field)
{
    RecordSet *rs = grid->recordSet();
    if (!rs)
        return;
    const QString v = byCode ? TypeNodeCode(helper, tree) : TypeNodeName(helper, tree);
    // The record set is closed before the prefix filter is set and reopened to apply it.
    rs->close();
    rs->setPrefixFilter(field, v);
    rs->open();
}
