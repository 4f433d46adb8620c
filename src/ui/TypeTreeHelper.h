#pragma once
// Owner of the expand/collapse handlers of category trees (ThlTV): it keeps
// the node images right — 0 for a collapsed branch, 1 for an open one, 2 for
// a leaf and 3 for a selected leaf.

#include <QIcon>
#include <QList>
#include <QObject>

class QTreeWidget;
class QTreeWidgetItem;

class TypeTreeHelper : public QObject {
    Q_OBJECT
public:
    explicit TypeTreeHelper(QObject *parent = nullptr);
    // The four images of type trees (shared by every tree).
    static QList<QIcon> images();
    // Image index a node shows now.
    static int imageIndex(QTreeWidgetItem *item);
    void attach(QTreeWidget *tree);
    static void setImage(QTreeWidgetItem *item, int index);
};
