/*
 * Finds the caption shown for an input by searching its window: first a label whose buddy it is,
 * then a label left of it, or of a widget containing it, in a grid layout, then its accessible
 * name and last its tooltip. Label text is stripped of mnemonic ampersands, all whitespace and
 * trailing colons before it is returned.
 */
#include "FieldCaption.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace {
QString cleaned(QString text)
{
    // Captions are spaced out to line up ("年　　龄"); a message names the
    // field without the spacing.
    text.remove(QLatin1Char('&'));
    text.removeIf([](QChar c) { return c.isSpace(); });
    while (text.endsWith(QChar(0xFF1A)) || text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// True when the item is `w` or a nested layout holds it, so a field inside a row of buttons still
// counts as in its grid cell.
bool holds(QLayoutItem *item, const QWidget *w)
{
    if (!item)
        return false;
    if (item->widget())
        return item->widget() == w;
    if (QLayout *l = item->layout()) {
        for (int i = 0; i < l->count(); ++i)
            if (holds(l->itemAt(i), w))
                return true;
    }
    return false;
}

// The label left of the cell holding `w` in a grid layout under `layout`.
QString gridNeighbour(QLayout *layout, const QWidget *w)
{
    if (!layout)
        return {};
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        for (int i = 0; i < grid->count(); ++i) {
            if (!holds(grid->itemAt(i), w))
                continue;
            int row, column, rows, columns;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            if (column > 0)
                if (QLayoutItem *left = grid->itemAtPosition(row, column - 1))
                    if (auto *label = qobject_cast<QLabel *>(left->widget()))
                        return cleaned(label->text());
            // The first cell holding the widget decides; with no label left of it this grid gives
            // nothing.
            return {};
        }
    }
    // Nested layouts are searched depth first for a grid holding the widget.
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout *inner = layout->itemAt(i)->layout())
            if (const QString found = gridNeighbour(inner, w); !found.isEmpty())
                return found;
    return {};
}
} // namespace

QString FieldCaption(const QWidget *field)
{
    if (!field)
        return {};
    const QWidget *window = field->window();
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy() == field)
            return cleaned(label->text());
    // Each step looks in the parent's layout for the widget itself or the container holding it, so
    // a field inside a frame placed in a grid still finds the frame's label.
    for (const QWidget *w = field; w && w != window; w = w->parentWidget())
        if (const QString found = gridNeighbour(w->parentWidget() ? w->parentWidget()->layout() : nullptr, w); !found.isEmpty())
            return found;
    if (!field->accessibleName().isEmpty())
        return field->accessibleName();
    return field->toolTip();
}
