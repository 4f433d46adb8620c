/*
 * Provides two dialogs that split the columns of one grid layout into two lists by a column flag.
 * ColumnFlagDialog lays out both lists and four move buttons. Each move writes the flag through
 * GridDefinitions at once, then reload refills both lists from columnsByFlag and reselects the
 * moved row by the gridsId kept in Qt::UserRole. TfrmSetGridField adds up and down buttons and
 * double-click moves for the Show flag, and reorders shown columns by swapping their show ids.
 * Each subclass calls reload itself, because the base constructor leaves the lists empty.
 */
#include "SetGridFieldFrm.h"

#include "ui/Messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Made through the frame so the button carries the given object name; the tooltip is empty unless
// one is passed.
QPushButton *button(ScreenFrame *f, const char *name, const QString &text, const QString &tip = QString())
{
    auto *b = f->make<QPushButton>(name);
    b->setText(text);
    b->setToolTip(tip);
    return b;
}

// Column 0 holds the caption and column 1 the field name, which selectField matches on.
QTreeWidget *list(ScreenFrame *f, const char *name)
{
    auto *l = f->make<QTreeWidget>(name);
    l->setHeaderLabels({QStringLiteral("标题"), QStringLiteral("字段")});
    l->setRootIsDecorated(false);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->header()->setSectionResizeMode(QHeaderView::Stretch);
    return l;
}
}

ColumnFlagDialog::ColumnFlagDialog(const char *className, const QString &caption, int gridId, GridDefinitions::ColumnFlag flag,
                                   const Names &names, QWidget *parent)
    : RecordWindow(className, caption, parent), m_gridId(gridId), m_flag(flag)
{
    resize(620, 440);
    ScreenFrame *f = frame();
    m_off = list(f, names.offList);
    m_on = list(f, names.onList);
    auto *row = new QHBoxLayout;
    auto *offBox = new QVBoxLayout;
    offBox->addWidget(new QLabel(names.offCaption, this));
    offBox->addWidget(m_off, 1);
    auto *onBox = new QVBoxLayout;
    onBox->addWidget(new QLabel(names.onCaption, this));
    onBox->addWidget(m_on, 1);
    m_middle = new QVBoxLayout;
    m_middle->addStretch(1);
    // The single-row buttons take the caption of the list they move into as their tooltip.
    auto *one = button(f, "btnOnOne", QStringLiteral(">"), names.onCaption);
    auto *all = button(f, "btnOnAll", QStringLiteral(">>"));
    auto *back = button(f, "btnOffOne", QStringLiteral("<"), names.offCaption);
    auto *backAll = button(f, "btnOffAll", QStringLiteral("<<"));
    for (QPushButton *b : {one, all, back, backAll})
        m_middle->addWidget(b);
    m_middle->addStretch(1);
    row->addLayout(offBox, 1);
    row->addLayout(m_middle);
    row->addLayout(onBox, 1);
    f->content()->addLayout(row, 1);

    auto *ok = button(f, "btnOK", QStringLiteral("确定 (&O)"));
    auto *cancel = button(f, "btnCancel", QStringLiteral("取消 (&C)"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    f->content()->addLayout(buttons);

    // Every move touches the database, so each one runs inside TryDb.
    connect(one, &QPushButton::clicked, this, [this] { TryDb([this] { moveSelected(true); }); });
    connect(back, &QPushButton::clicked, this, [this] { TryDb([this] { moveSelected(false); }); });
    connect(all, &QPushButton::clicked, this, [this] { TryDb([this] { moveAll(true); }); });
    connect(backAll, &QPushButton::clicked, this, [this] { TryDb([this] { moveAll(false); }); });
    // Accepting does not write anything more; every move has already been stored.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Changes were written as they were made: cancelling only closes.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int ColumnFlagDialog::gridsIdOf(QTreeWidgetItem *item)
{
    // Returns 0 when there is no item; moveSelected treats 0 as nothing selected.
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void ColumnFlagDialog::fill(QTreeWidget *list, bool on, int keepGridsId)
{
    // The list is cleared first, then filled from the stored flags. Since a row sits in only one
    // list, only that list selects keepGridsId.
    list->clear();
    for (const GridDefinitions::ColumnEntry &e : GridDefinitions::columnsByFlag(m_gridId, m_flag, on)) {
        auto *item = new QTreeWidgetItem(list, {e.caption, e.fieldName});
        item->setData(0, Qt::UserRole, e.gridsId);
        if (e.gridsId == keepGridsId)
            list->setCurrentItem(item);
    }
}

void ColumnFlagDialog::reload(int keepGridsId)
{
    fill(m_off, false, keepGridsId);
    fill(m_on, true, keepGridsId);
}

bool ColumnFlagDialog::selectField(const QString &fieldName)
{
    for (QTreeWidget *l : {m_off, m_on})
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->text(1) == fieldName) {
                l->setCurrentItem(l->topLevelItem(i));
                l->setFocus();
                return true;
            }
    return false;
}

void ColumnFlagDialog::moveSelected(bool toOn)
{
    QTreeWidget *from = toOn ? m_off : m_on;
    const int id = gridsIdOf(from->currentItem());
    if (!id)
        return;
    // The flag is written first and reload then reads it back, so the row shows up selected in the
    // other list.
    GridDefinitions::setColumnFlag(id, m_flag, toOn);
    reload(id);
}

void ColumnFlagDialog::moveAll(bool toOn)
{
    // Changes the flag for the whole layout, then reloads with no row to keep.
    GridDefinitions::setAllColumnsFlag(m_gridId, m_flag, toOn);
    reload();
}

TfrmSetGridField::TfrmSetGridField(int gridId, QWidget *parent)
    : ColumnFlagDialog("TfrmSetGridField", QStringLiteral("设置字段显隐性"), gridId, GridDefinitions::ColumnFlag::Show,
                       {"lstHidden", "lstShown", QStringLiteral("隐藏的字段"), QStringLiteral("显示的字段")}, parent)
{
    ScreenFrame *f = frame();
    auto *up = button(f, "btnUp", QStringLiteral("上移"));
    auto *down = button(f, "btnDown", QStringLiteral("下移"));
    // The last item in the middle layout is the trailing stretch, so count() - 1 puts up and down
    // after the four move buttons and above that stretch.
    middleButtons()->insertWidget(middleButtons()->count() - 1, up);
    middleButtons()->insertWidget(middleButtons()->count() - 1, down);
    connect(up, &QPushButton::clicked, this, [this] { TryDb([this] { moveUp(); }); });
    connect(down, &QPushButton::clicked, this, [this] { TryDb([this] { moveDown(); }); });
    // A double-click moves a row into the other list.
    connect(offList(), &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Made current first because moveSelected acts on the current item.
        offList()->setCurrentItem(item);
        TryDb([this] { moveSelected(true); });
    });
    connect(onList(), &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        onList()->setCurrentItem(item);
        TryDb([this] { moveSelected(false); });
    });
    // The base constructor does not fill the lists, so this dialog loads its own rows.
    TryDb([this] { reload(); });
}

void TfrmSetGridField::moveUp()
{
    move(-1);
}

void TfrmSetGridField::moveDown()
{
    move(1);
}

void TfrmSetGridField::move(int offset)
{
    // Up and down work only within the shown list.
    QTreeWidget *shown = onList();
    QTreeWidgetItem *item = shown->currentItem();
    if (!item)
        return;
    const int at = shown->indexOfTopLevelItem(item);
    // With at = 0 and offset -1 there is nothing above the row, so a message is shown and nothing
    // is written; the last row and offset +1 are handled the same way.
    if (offset < 0 && at == 0) {
        Messages::info(QStringLiteral("当前选择的字段已经显示在第一位！"));
        return;
    }
    if (offset > 0 && at == shown->topLevelItemCount() - 1) {
        Messages::info(QStringLiteral("当前选择的字段已经显示在最后！"));
        return;
    }
    // The neighbour among the shown columns: hidden ones in between do not count.
    const int id = gridsIdOf(item);
    // For example, at = 2 with offset -1 pairs the row with the one at index 1. Their show ids are
    // swapped and reload reselects the moved row by its id.
    GridDefinitions::swapShowIds(id, gridsIdOf(shown->topLevelItem(at + offset)));
    reload(id);
}

TfrmSetSumField::TfrmSetSumField(int gridId, QWidget *parent)
    : ColumnFlagDialog("TfrmSetSumField", QStringLiteral("设置合计字段[数字类型]"), gridId, GridDefinitions::ColumnFlag::SumField,
                       {"lstNoSum", "lstSum", QStringLiteral("非合计字段"), QStringLiteral("合计字段")}, parent)
{
    // The sum dialog uses the base buttons as they are and only loads its rows.
    TryDb([this] { reload(); });
}
