/*
 * A modal goods picker. dropDown loads the goods that match the search text, places the dialog
 * under its field and runs it. Each edit of the search text restarts a 250 ms single-shot timer
 * whose timeout reloads, so one query runs per pause in typing. Return reloads at once and moves
 * the focus to the grid. Choosing copies five columns of the current row into m_result under
 * Sp-prefixed names and then accepts.
 */
#include "ChooseGoodsForCbbFrm.h"

#include "core/GoodsCatalogue.h"
#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridTableView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

namespace {
using Guard = ScreenFrame::Guard;
}

TfrmChooseGoodsForCbb::TfrmChooseGoodsForCbb(QWidget *parent) : RecordWindow("TfrmChooseGoodsForCbb", QStringLiteral("选择商品"), parent)
{
    ScreenFrame *f = frame();
    // The predicate makes "确定 &O" depend on an open record set with a current row, which choose
    // reads from.
    f->addCommand({"btnOK", QStringLiteral("确定 &O"), QString(), Guard::Logged, "dialog-ok",
                   [this] { return m_rs->isOpen() && m_rs->currentRow() >= 0; }},
                  [this] { choose(); });
    f->addCommand({"btnCancel", QStringLiteral("取消 &C"), QString(), Guard::Logged, "dialog-cancel"}, [this] { reject(); });

    m_search = f->make<QLineEdit>("edtSearch");
    m_search->setClearButtonEnabled(true);
    m_search->setPlaceholderText(QStringLiteral("输入编号、名称、规格或型号的一部分"));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("查找："), this));
    row->addWidget(m_search, 1);
    f->content()->addLayout(row);

    m_rs = f->addRecordSet("cdsGoods");
    m_grid = f->addGrid("dbgrdhGoods", 4, m_rs);
    m_grid->setEditing(false);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    f->content()->addWidget(m_grid, 1);
    // A double-click runs the "确定 &O" command by name rather than calling choose directly.
    connect(m_grid->view(), &QAbstractItemView::doubleClicked, this, [this] { frame()->trigger(QStringLiteral("btnOK")); });

    // The list narrows while typing, once the typing pauses.
    m_typing = new QTimer(this);
    m_typing->setSingleShot(true);
    m_typing->setInterval(250);
    connect(m_typing, &QTimer::timeout, this, [this] { TryDb([this] { reload(); }); });
    // Every keystroke restarts the timer, so the reload comes 250 ms after the last one.
    connect(m_search, &QLineEdit::textEdited, m_typing, qOverload<>(&QTimer::start));
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        // Stopping the pending timer keeps a second reload from following the one done here.
        m_typing->stop();
        TryDb([this] { reload(); });
        m_grid->view()->setFocus();
    });
    resize(760, 360);
}

void TfrmChooseGoodsForCbb::reload()
{
    GoodsCatalogue::openMatching(m_rs, m_search->text(), 60);
}

void TfrmChooseGoodsForCbb::choose()
{
    m_result = {{QStringLiteral("SpGoodsCode"), m_rs->fieldValue(QStringLiteral("GoodsCode"))},
                {QStringLiteral("SpGoodsName"), m_rs->fieldValue(QStringLiteral("GoodsName"))},
                {QStringLiteral("SpGoodsSpec"), m_rs->fieldValue(QStringLiteral("GoodsSpec"))},
                {QStringLiteral("SpGoodsModel"), m_rs->fieldValue(QStringLiteral("GoodsModel"))},
                {QStringLiteral("SpGoodsUnits"), m_rs->fieldValue(QStringLiteral("GoodsUnits"))}};
    accept();
}

bool TfrmChooseGoodsForCbb::dropDown(QWidget *field)
{
    // Cleared first, so a cancelled or failed drop-down hands back no earlier choice.
    m_result.clear();
    if (!TryDb([this] { reload(); }))
        return false;
    if (field) {
        QPoint at = field->mapToGlobal(QPoint(0, field->height()));
        if (QScreen *s = field->screen()) {
            const QRect avail = s->availableGeometry();
            // Example: the field's bottom is at y 900, the dialog is 360 high and the screen
            // bottom is 1040; 900 + 360 > 1040, so the dialog moves up to the field's top minus
            // 360.
            if (at.y() + height() > avail.bottom())
                at.setY(field->mapToGlobal(QPoint(0, 0)).y() - height());
            // Keeps the left edge between the screen's left and its right minus the dialog width;
            // qMax keeps that upper bound from falling below the lower one when the dialog is
            // wider than the screen.
            at.setX(qBound(avail.left(), at.x(), qMax(avail.left(), avail.right() - width())));
        }
        move(at);
    }
    m_search->setFocus();
    return exec() == QDialog::Accepted;
}
