#pragma once
// The two column dialogs of the grid style editor. Both show the column rows
// of one layout in two lists by a flag and move rows between them, writing
// every change at once: 设置字段显隐性 (Show, with the order of the shown
// columns) and 设置合计字段[数字类型] (SumField).

#include "core/GridDefinition.h"
#include "ui/RecordWindow.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class ColumnFlagDialog : public RecordWindow {
    Q_OBJECT
public:
    QTreeWidget *offList() const { return m_off; }
    QTreeWidget *onList() const { return m_on; }
    // Moves the selected row, or every row, into the other list.
    void moveSelected(bool toOn);
    void moveAll(bool toOn);
    void reload(int keepGridsId = 0);
    // Selects the row of that field in whichever list holds it.
    bool selectField(const QString &fieldName);

protected:
    struct Names {
        const char *offList, *onList;
        QString offCaption, onCaption;
    };
    ColumnFlagDialog(const char *className, const QString &caption, int gridId, GridDefinitions::ColumnFlag flag, const Names &names,
                     QWidget *parent);
    QVBoxLayout *middleButtons() const { return m_middle; }
    int gridId() const { return m_gridId; }
    static int gridsIdOf(QTreeWidgetItem *item);

private:
    void fill(QTreeWidget *list, bool on, int keepGridsId);
    int m_gridId;
    GridDefinitions::ColumnFlag m_flag;
    QTreeWidget *m_off;
    QTreeWidget *m_on;
    QVBoxLayout *m_middle;
};

class TfrmSetGridField : public ColumnFlagDialog {
    Q_OBJECT
public:
    TfrmSetGridField(int gridId, QWidget *parent = nullptr);
    // Up and down in the shown list.
    void moveUp();
    void moveDown();

private:
    void move(int offset);
};

class TfrmSetSumField : public ColumnFlagDialog {
    Q_OBJECT
public:
    TfrmSetSumField(int gridId, QWidget *parent = nullptr);
};
