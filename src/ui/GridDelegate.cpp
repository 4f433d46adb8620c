/*
 * Paints, edits and handles clicks for the cells of a ConfiguredGrid. paint lays down the striped
 * colours, which the current-row highlight or a column colour may replace when the cell is not
 * selected, then grid lines, the button of a button or pick-list column, and either a centred
 * check box or elided text. createEditor chooses the editor by a fixed priority, and setEditorData
 * and setModelData recognise those editors by widget type. editorEvent uses the same buttonRect
 * and checkRect geometry that paint draws with, so clicks hit exactly what is drawn.
 */
#include "GridDelegate.h"
#include "ConfiguredGrid.h"
#include "GridProxyModel.h"
#include "GridStyle.h"
#include "GridTableView.h"
#include "NumberInput.h"
#include "RecordSetModel.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>

// Parenting to the grid gives the grid ownership of the delegate; m_grid answers every column, row
// and pick-list question below.
GridDelegate::GridDelegate(ConfiguredGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QRect GridDelegate::buttonRect(const QRect &cell)
{
    // The button is at most 16 pixels wide and never wider than half the cell: a 100-pixel cell
    // gets 16, a 20-pixel cell gets 10. With cell left 0 and width 100, right() is 99, so the
    // button starts at x 84, is 15 wide and is inset one pixel at top and bottom.
    const int w = qMin(16, cell.width() / 2);
    return QRect(cell.right() - w + 1, cell.top() + 1, w - 1, cell.height() - 2);
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool selected = option.state & QStyle::State_Selected;
    const GridColumn *col = m_grid->columnAt(index.column());
    QColor back, fore;
    // The row handed over is the one-based view row; the colours written here are the defaults
    // that the unselected rules below may replace.
    StripedRowColors(index.row() + 1, selected, &back, &fore);
    if (!selected) {
        // The current-row highlight takes priority over a column colour. The text colour is looked
        // up by source row and applies on top of either background.
        if (m_grid->rowHighlight() && m_grid->view()->currentIndex().row() == index.row())
            back = GridCellTint(QColor(0xF2, 0xDC, 0xDB));
        else if (col && col->color.isValid())
            back = GridCellTint(col->color);
        const QColor marked = m_grid->rowTextColour(m_grid->sourceRow(index.row()));
        if (marked.isValid())
            fore = marked;
    }
    // save/restore brackets every pen and font change; both return paths restore.
    painter->save();
    painter->fillRect(opt.rect, back);
    painter->setPen(GridLineColour());
    // Only the bottom and right edges are drawn; the neighbouring cells draw the others.
    painter->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
    painter->drawLine(opt.rect.topRight(), opt.rect.bottomRight());
    QRect textRect = opt.rect.adjusted(3, 0, -3, 0);
    // A pick list forces the drop-down look whatever the column's buttonStyle is. Style 1 draws an
    // ellipsis and styles 2 and 18 draw an arrow; the text area is cut back so the text never runs
    // under the button.
    const int style = m_grid->hasPickList(index.column()) ? 2 : (col ? col->buttonStyle : 0);
    if (style == 1 || style == 2 || style == 18) {
        const QRect b = buttonRect(opt.rect);
        textRect.setRight(b.left() - 2);
        QStyleOptionButton bo;
        bo.rect = b;
        bo.state = QStyle::State_Enabled | QStyle::State_Raised;
        QApplication::style()->drawControl(QStyle::CE_PushButtonBevel, &bo, painter);
        painter->setPen(Qt::black);
        if (style == 1) {
            painter->drawText(b, Qt::AlignCenter, QStringLiteral("…"));
        } else {
            QStyleOption ao;
            ao.rect = b.adjusted(3, 4, -3, -4);
            ao.palette = opt.palette;
            ao.palette.setColor(QPalette::ButtonText, Qt::black);
            QApplication::style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &ao, painter);
        }
    }
    // A valid check state marks a switch cell. The box is drawn enabled only when the cell is
    // user-checkable, and the early return means no text is drawn.
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid()) {
        // A switch: its box in the middle of the cell instead of 是/否.
        QStyleOptionButton box;
        box.rect = checkRect(opt.rect);
        box.state = (check.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off)
                    | ((index.flags() & Qt::ItemIsUserCheckable) ? QStyle::State_Enabled : QStyle::State_None);
        box.palette = opt.palette;
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
        painter->restore();
        return;
    }
    painter->setPen(fore);
    painter->setFont(opt.font);
    // The text is elided on the right to fit what remains after the 3-pixel padding and any
    // button.
    const QString text = opt.fontMetrics.elidedText(opt.text, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, int(opt.displayAlignment), text);
    painter->restore();
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The order of the tests matters: a pick list wins over every button style, and an ellipsis or
    // picker-form button wins over the number editor, so a numeric column with a button still gets
    // its button.
    const GridColumn *col = m_grid->columnAt(index.column());
    const int style = col ? col->buttonStyle : 0;
    const int sourceRow = m_grid->sourceRow(index.row());
    if (m_grid->hasPickList(index.column())) {
        auto *cb = new QComboBox(parent);
        cb->setObjectName(QStringLiteral("cbbPickList"));
        // Editable with NoInsert lets the user type a value that is not in the list without that
        // value being added to it; setModelData reads currentText either way.
        cb->setEditable(true);
        cb->setInsertPolicy(QComboBox::NoInsert);
        cb->addItems(m_grid->pickList(index.column()));
        cb->setMaxVisibleItems(m_grid->pickListRows(index.column()));
        return cb;
    }
    if (style == 1 || style == 18) {
        auto *e = new QLineEdit(parent);
        QAction *a = e->addAction(QIcon(), QLineEdit::TrailingPosition);
        a->setText(QStringLiteral("…"));
        a->setToolTip(QStringLiteral("选择"));
        const QString field = col->field;
        ConfiguredGrid *grid = m_grid;
        const int column = index.column();
        // The action's triggered signal calls pressEditButton with the source row captured when
        // the editor was created and the view column.
        connect(a, &QAction::triggered, e, [grid, sourceRow, column, field] { grid->pressEditButton(sourceRow, column); });
        return e;
    }
    // A number is typed as in every number field: digits as written, no
    // spin arrows, no rounding to the editor's own decimals, and a number
    // the column cannot keep exactly refused.
    if (m_grid->model()->isNumberColumn(m_grid->proxy()->mapToSource(index).column())) {
        auto *e = new QLineEdit(parent);
        // setEditorData recognises the number editor by this object name.
        e->setObjectName(QStringLiteral("edtNumberCell"));
        e->setFrame(false);
        NumberInput::makeNumberEdit(e);
        e->setAccessibleName(m_grid->proxy()->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString());
        return e;
    }
    if (style == 2) {
        auto *cb = new QComboBox(parent);
        cb->setEditable(true);
        cb->addItems(m_grid->columnValues(index.column()));
        return cb;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Combos get the display text, so the text matches the entries the lists show.
    if (auto *cb = qobject_cast<QComboBox *>(editor)) {
        cb->setCurrentText(index.data(Qt::DisplayRole).toString());
        return;
    }
    if (auto *e = qobject_cast<QLineEdit *>(editor)) {
        // For the number editor a double is written with 'g' and NumberInput::kMaxDigits
        // significant digits; any other value is shown as its string form.
        const QVariant v = index.data(Qt::EditRole);
        // A stored number shows all its digits, never in exponent form.
        if (e->objectName() == QLatin1String("edtNumberCell") && !v.isNull() && v.isValid() && v.typeId() == QMetaType::Double)
            e->setText(QString::number(v.toDouble(), 'g', NumberInput::kMaxDigits));
        else
            e->setText(v.toString());
        // validator() returns a const pointer, so const_cast is needed to hand the starting text
        // to the NumberValidator.
        if (auto *number = qobject_cast<NumberValidator *>(const_cast<QValidator *>(e->validator())))
            number->setStartText(e->text());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *cb = qobject_cast<QComboBox *>(editor)) {
        // Whatever the combo shows, chosen or typed, is written as the edit value.
        model->setData(index, cb->currentText(), Qt::EditRole);
        return;
    }
    if (auto *e = qobject_cast<QLineEdit *>(editor)) {
        // A refused number leaves the cell as it was.
        if (auto *number = qobject_cast<const NumberValidator *>(e->validator()); number && number->refused())
            return;
        model->setData(index, e->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

QRect GridDelegate::checkRect(const QRect &cell)
{
    QStyleOptionButton box;
    // The indicator size comes from the application style with a default option. With a cell
    // centred at (50, 10) and a 13 by 13 indicator, 13 / 2 is 6, so the box is placed at (44, 4).
    const QRect r = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box);
    return QRect(cell.center().x() - r.width() / 2, cell.center().y() - r.height() / 2, r.width(), r.height());
}

bool GridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // In a user-checkable switch cell, a release inside the box grown by 3 pixels on each side
    // toggles the state, and the result of setData is returned. Every other press or release in
    // such a cell returns false without reaching the base class, so only the centred box that
    // paint draws decides a toggle.
    if (index.data(Qt::CheckStateRole).isValid() && (index.flags() & Qt::ItemIsUserCheckable)) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonRelease && checkRect(option.rect).adjusted(-3, -3, 3, 3).contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
        if (type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonPress)
            return false;
    }
    // The always-visible button works without entering the cell first.
    if (event->type() == QEvent::MouseButtonRelease) {
        const GridColumn *col = m_grid->columnAt(index.column());
        const int style = col ? col->buttonStyle : 0;
        auto *me = static_cast<QMouseEvent *>(event);
        if ((style == 1 || style == 18) && buttonRect(option.rect).contains(me->position().toPoint())) {
            m_grid->pressEditButton(m_grid->sourceRow(index.row()), index.column());
            return true;
        }
        if ((style == 2 || m_grid->hasPickList(index.column())) && buttonRect(option.rect).contains(me->position().toPoint())
            && (index.flags() & Qt::ItemIsEditable)) {
            m_grid->view()->edit(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
