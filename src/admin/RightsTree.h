#pragma once
// The rights catalogue as a tree with check boxes, for one operator or role.
// Its check states are the screen's own: checking a node checks everything
// below it, and a node shows "partly checked" while only some of the rights
// below it are checked. States by AuthorityID: 1 unchecked, 2 checked, 3 partly.

#include "core/RightsCatalogue.h"

#include <QHash>
#include <QTreeWidget>

class TypeTreeHelper;

class RightsTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit RightsTree(QWidget *parent = nullptr);

    // "AuthorityID-AuthorityName", and with a remark the ideographic spaces
    // that fill the name to 20 characters, then "|注释：" and the remark.
    static QString nodeText(const RightEntry &entry);

    // Builds one node per right, placed by AuthorityID as category trees are.
    void build(const QList<RightEntry> &entries);
    // Shows stored grant states by rights code; a right without one is unchecked.
    void showStates(const QHash<QString, int> &byCode);
    // The state of every node by AuthorityID.
    QHash<QString, int> states() const;
    int state(const QString &authorityId) const;
    QTreeWidgetItem *node(const QString &authorityId) const;
    // "全选" / "全否".
    void checkAll(bool checked);
    // Outside edit mode the check boxes cannot be changed.
    void setEditable(bool on);
    bool isEditable() const { return m_editable; }

private:
    TypeTreeHelper *m_helper;
    QHash<QString, QTreeWidgetItem *> m_nodes;
    bool m_editable = false;
};
