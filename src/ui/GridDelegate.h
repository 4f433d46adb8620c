#pragma once
// Cell painter of every configured grid: striped rows, the selected-cell
// colour, column colours, the current-row highlight and the always-visible
// edit buttons (ellipsis / drop-down) of columns that have them, and the
// check boxes of switch columns.

#include <QStyledItemDelegate>
#include <functional>

class ConfiguredGrid;

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(ConfiguredGrid *grid);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index) override;
    // Where the button of a cell is drawn.
    static QRect buttonRect(const QRect &cell);
    // Where the check box of a switch cell is drawn.
    static QRect checkRect(const QRect &cell);

private:
    ConfiguredGrid *m_grid;
};
