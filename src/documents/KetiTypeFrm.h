#pragma once
// The casing category picker (TfrmKeTiType): the category tree of the group
// "壳体" dropped down under the casing window's category field, with
// "确定 &O" (or a double-click on a node) and "取消 &C". It hands back the
// chosen node's name (TypeName) and code (TypeCode).

#include "ui/DropDownWindow.h"

#include <QVariantMap>

class QTreeWidget;
class TypeTreeHelper;

class TfrmKeTiType : public DropDownWindow {
    Q_OBJECT
public:
    explicit TfrmKeTiType(QWidget *parent = nullptr);
    QTreeWidget *tree() const { return m_tree; }
    // Hands back the selected node and closes; nothing without one.
    void chooseCurrent();
    QVariantMap chosen() const { return m_chosen; }
    // Drops the picker down under `field`; empty when cancelled.
    static QVariantMap choose(QWidget *field);

private:
    QTreeWidget *m_tree;
    TypeTreeHelper *m_helper;
    QVariantMap m_chosen;
};
