#pragma once
// The category tree of one type group dropped down under a field: a
// double-click on a node hands over its code and name and closes it; a click
// elsewhere closes it without a choice. Rebuilt each time it drops down.

#include <QFrame>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class TypeTreeHelper;

class TypeTreeDropDown : public QFrame {
    Q_OBJECT
public:
    TypeTreeDropDown(const QString &typeGroup, QWidget *parent);
    void setTypeGroup(const QString &typeGroup) { m_group = typeGroup; }
    QString typeGroup() const { return m_group; }
    QTreeWidget *tree() const { return m_tree; }
    // Fills the tree and shows it under `field` with the focus in it.
    void dropDown(QWidget *field);
    // What a double-click on `item` does.
    void pick(QTreeWidgetItem *item);

signals:
    void picked(const QString &code, const QString &name);

private:
    QString m_group;
    QTreeWidget *m_tree;
    TypeTreeHelper *m_helper;
};
