/*
 * Builds a tree of rights with check boxes. build has the helper place one node per entry by id
 * and name, then rewrites each node's text, stores the AuthorityID and rights code in item roles,
 * and indexes the items in m_nodes by AuthorityID. Only childless nodes get a check state of their
 * own; auto-tristate parents take theirs from their children. showStates, states, state, node and
 * setEditable all work through m_nodes, so build must run first.
 */
#include "RightsTree.h"

#include "core/Lookups.h"
#include "ui/TypeTreeHelper.h"
#include "ui/WidgetFills.h"

#include <QTreeWidgetItemIterator>

namespace {
constexpr int IdRole = Qt::UserRole + 1;
constexpr int CodeRole = Qt::UserRole + 2;

// Maps a check state to a stored state: Checked gives 2, PartiallyChecked 3, and anything else 1.
// state() uses 0, not 1, for an unknown id.
int stateOf(Qt::CheckState s)
{
    switch (s) {
    case Qt::Checked:
        return 2;
    case Qt::PartiallyChecked:
        return 3;
    default:
        return 1;
    }
}
} // namespace

RightsTree::RightsTree(QWidget *parent) : QTreeWidget(parent), m_helper(new TypeTreeHelper(this)) {}

QString RightsTree::nodeText(const RightEntry &e)
{
    QString t = e.id + QLatin1Char('-') + e.name;
    if (!e.remark.isEmpty()) {
        // For example, id "0101" and name "用户管理" are 4 characters each, so 12 ideographic spaces
        // follow. When id and name already reach 20 characters, no padding is added.
        const int pad = 20 - int(e.id.size()) - int(e.name.size());
        if (pad > 0)
            t += QString(pad, QChar(0x3000));
        t += QStringLiteral("|注释：") + e.remark;
    }
    return t;
}

void RightsTree::build(const QList<RightEntry> &entries)
{
    QList<QPair<QString, QString>> rows;
    rows.reserve(entries.size());
    for (const RightEntry &e : entries)
        rows.append({e.id, e.name});
    // The index is emptied before the refill, so items from an earlier build are not kept in it.
    m_nodes.clear();
    FillTreeNodes(m_helper, this, PlaceTreeNodes(rows));

    // Each node's text starts with its AuthorityID, which is unique.
    QHash<QString, const RightEntry *> byId;
    for (const RightEntry &e : entries)
        byId.insert(e.id, &e);
    QList<QTreeWidgetItem *> items;   // parents before their children
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        items << *it;
    // The blocker lives until the function returns, so the text, data, flag and check-state
    // changes below, and setEditable, all run without item-change signals.
    const QSignalBlocker block(this);
    for (QTreeWidgetItem *item : std::as_const(items)) {
        // The code is read from the text the helper wrote, before that text is replaced. An item
        // whose code matches no entry keeps its placed text, gets no roles and is left out of
        // m_nodes.
        const RightEntry *e = byId.value(TypeNodeCode(item->text(0)));
        if (!e)
            continue;
        item->setText(0, nodeText(*e));
        item->setData(0, IdRole, e->id);
        item->setData(0, CodeRole, e->code);
        // User-checkable is left off here; the setEditable call at the end adds it according to
        // the current mode.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsAutoTristate);
        m_nodes.insert(e->id, item);
    }
    // Children before parents: a parent shows what its children hold.
    for (auto it = items.crbegin(); it != items.crend(); ++it)
        if ((*it)->childCount() == 0)
            (*it)->setCheckState(0, Qt::Unchecked);
    // Reapplies the current edit mode to the freshly built nodes.
    setEditable(m_editable);
}

void RightsTree::showStates(const QHash<QString, int> &byCode)
{
    // Only rights without rights below them are set; the nodes above follow.
    for (QTreeWidgetItem *item : std::as_const(m_nodes)) {
        if (item->childCount() > 0)
            continue;
        // A code with no stored state counts as 1. Only values above 1 mean granted, so a stored 3
        // on a leaf shows as checked.
        const bool granted = byCode.value(item->data(0, CodeRole).toString(), 1) > 1;
        item->setCheckState(0, granted ? Qt::Checked : Qt::Unchecked);
    }
}

QHash<QString, int> RightsTree::states() const
{
    QHash<QString, int> out;
    // Parent nodes are included too, so a partly granted branch is reported as 3.
    for (auto it = m_nodes.cbegin(); it != m_nodes.cend(); ++it)
        out.insert(it.key(), stateOf(it.value()->checkState(0)));
    return out;
}

int RightsTree::state(const QString &authorityId) const
{
    QTreeWidgetItem *item = m_nodes.value(authorityId);
    return item ? stateOf(item->checkState(0)) : 0;
}

QTreeWidgetItem *RightsTree::node(const QString &authorityId) const
{
    return m_nodes.value(authorityId);
}

void RightsTree::checkAll(bool checked)
{
    // Only top-level items are set; because every node is auto-tristate, Qt carries the state down
    // to every child.
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void RightsTree::setEditable(bool on)
{
    m_editable = on;
    // Only indexed nodes change; items that matched no entry keep their flags.
    for (QTreeWidgetItem *item : std::as_const(m_nodes)) {
        Qt::ItemFlags f = item->flags();
        f.setFlag(Qt::ItemIsUserCheckable, on);
        item->setFlags(f);
    }
}
