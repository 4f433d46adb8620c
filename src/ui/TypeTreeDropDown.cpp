/*
 * Shows a popup frame holding the category tree of one type group. dropDown refills the tree from
 * the database each time and places it under the field, moving it above when it would run past the
 * bottom of the screen. A double-click goes through pick, which hides the popup and emits the code
 * and name taken from the node's text.
 */
#include "TypeTreeDropDown.h"
#include "ScreenFrame.h"
#include "TypeTreeHelper.h"
#include "WidgetFills.h"
#include "core/Lookups.h"

#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

TypeTreeDropDown::TypeTreeDropDown(const QString &typeGroup, QWidget *parent)
    : QFrame(parent, Qt::Popup), m_group(typeGroup)
{
    setObjectName(QStringLiteral("pnlTypeDropDown"));
    setFrameShape(QFrame::StyledPanel);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvTypeDropDown"));
    lay->addWidget(m_tree);
    m_helper = new TypeTreeHelper(this);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { pick(item); });
    hide();
}

void TypeTreeDropDown::dropDown(QWidget *field)
{
    // If filling fails the popup stays hidden.
    if (!TryDb([this] { FillTypeTree(m_helper, m_tree, m_group); }))
        return;
    m_tree->expandAll();
    const int width = qMax(field->width(), 260);
    resize(width, 300);
    QPoint at = field->mapToGlobal(QPoint(0, field->height()));
    if (QScreen *s = field->screen()) {
        const QRect avail = s->availableGeometry();
        // Example: screen bottom 1079, field bottom at 900, height 300: 1200 passes 1079, so the
        // popup opens above the field.
        if (at.y() + height() > avail.bottom())
            at.setY(field->mapToGlobal(QPoint(0, 0)).y() - height());
        // Keeps the whole width on screen; on a screen narrower than the popup, qMax pins it to
        // the left edge.
        at.setX(qBound(avail.left(), at.x(), qMax(avail.left(), avail.right() - width)));
    }
    move(at);
    show();
    m_tree->setFocus();
}

void TypeTreeDropDown::pick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString text = item->text(0);
    hide();
    emit picked(TypeNodeCode(text), TypeNodeName(text));
}
