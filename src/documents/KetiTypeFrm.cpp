/*
 * Drops down the casing category tree of the group "壳体" with 确定 and 取消 buttons. chooseCurrent
 * turns the current node's text into a name and a code and accepts. The static choose() opens a
 * picker on the field's window at least 280 wide, e.g. 350 for a 350-wide field and 280 for a
 * 200-wide one. It returns the chosen pair, or an empty map when the drop-down is cancelled.
 */
#include "KetiTypeFrm.h"

#include "core/Lookups.h"
#include "ui/TypeTreeHelper.h"
#include "ui/WidgetFills.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>

TfrmKeTiType::TfrmKeTiType(QWidget *parent) : DropDownWindow("TfrmKeTiType", QStringLiteral("壳体类别"), parent)
{
    ScreenFrame *f = frame();
    f->content()->setContentsMargins(4, 4, 4, 4);
    m_tree = f->make<QTreeWidget>("tvKeTiType");
    m_tree->setHeaderHidden(true);
    m_helper = new TypeTreeHelper(this);
    f->content()->addWidget(m_tree, 1);
    auto *ok = f->make<QPushButton>("btnOK");
    ok->setText(QStringLiteral("确定 &O"));
    auto *cancel = f->make<QPushButton>("btnCancel");
    cancel->setText(QStringLiteral("取消 &C"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    f->content()->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TfrmKeTiType::chooseCurrent);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &TfrmKeTiType::chooseCurrent);
    TryDb([this] { FillTypeTree(m_helper, m_tree, QStringLiteral("壳体")); });
    m_tree->expandAll();
    resize(280, 320);
}

void TfrmKeTiType::chooseCurrent()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item)
        return;
    // Name and code both come from the same node text, through TypeNodeName and TypeNodeCode.
    m_chosen = {{QStringLiteral("TypeName"), TypeNodeName(item->text(0))}, {QStringLiteral("TypeCode"), TypeNodeCode(item->text(0))}};
    accept();
}

QVariantMap TfrmKeTiType::choose(QWidget *field)
{
    TfrmKeTiType picker(field->window());
    picker.resize(qMax(field->width(), 280), 320);
    return picker.dropDown(field) ? picker.chosen() : QVariantMap();
}
