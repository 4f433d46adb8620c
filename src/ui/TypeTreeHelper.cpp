/*
 * Supplies the four node images of category trees and records each node's image index in an item
 * data role, so the index can be read back. attach makes a tree switch branch images on expand and
 * collapse, and mark the current leaf with the selected-leaf image while the previous leaf gets
 * the plain one back.
 */
#include "TypeTreeHelper.h"
#include "report/ThemeIcon.h"

#include <QPainter>
#include <QTreeWidget>

namespace {
// Custom role in column 0 holding the image index.
constexpr int ImageRole = Qt::UserRole + 7;

// Draws a 16x16 fallback: a page with two lines for a leaf, otherwise a folder with a lighter
// front flap when open.
QIcon drawn(const QColor &fill, bool open, bool leaf)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(fill.darker(150));
    p.setBrush(fill);
    if (leaf) {
        p.drawRect(3, 1, 10, 13);
        p.drawLine(5, 5, 11, 5);
        p.drawLine(5, 8, 11, 8);
    } else {
        p.drawRect(1, 4, 14, 10);
        p.drawRect(1, 2, 6, 3);
        if (open) {
            p.setBrush(fill.lighter(130));
            p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 14), QPoint(1, 14)}));
        }
    }
    return QIcon(pm);
}

QIcon themed(const char *name, const QIcon &fallback)
{
    const QIcon i = ThemeIcon::get(QLatin1String(name));
    // The theme icon wins; the drawn one is used only when the theme has none.
    return i.isNull() ? fallback : i;
}
} // namespace

TypeTreeHelper::TypeTreeHelper(QObject *parent) : QObject(parent) {}

QList<QIcon> TypeTreeHelper::images()
{
    // Built once on first call; the selected-leaf image is always drawn.
    static const QList<QIcon> list{
        themed("folder", drawn(QColor(0xF0, 0xC0, 0x50), false, false)),
        themed("folder-open", drawn(QColor(0xF0, 0xC0, 0x50), true, false)),
        themed("text-x-generic", drawn(QColor(0xFF, 0xFF, 0xFF), false, true)),
        drawn(QColor(0xC0, 0x50, 0x4D), false, true),
    };
    return list;
}

int TypeTreeHelper::imageIndex(QTreeWidgetItem *item)
{
    // A node never given an image reads 0, a null item -1.
    return item ? item->data(0, ImageRole).toInt() : -1;
}

void TypeTreeHelper::setImage(QTreeWidgetItem *item, int index)
{
    item->setData(0, ImageRole, index);
    // An index outside 0 to 3 gives a null icon through value().
    item->setIcon(0, images().value(index));
}

void TypeTreeHelper::attach(QTreeWidget *tree)
{
    connect(tree, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *i) { setImage(i, 1); });
    connect(tree, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem *i) { setImage(i, 0); });
    connect(tree, &QTreeWidget::currentItemChanged, this, [](QTreeWidgetItem *cur, QTreeWidgetItem *prev) {
        if (prev && prev->childCount() == 0)
            setImage(prev, 2);
        if (cur && cur->childCount() == 0)
            setImage(cur, 3);
    });
}
