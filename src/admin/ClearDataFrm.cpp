/*
 * Shows the clearing actions from ClearData::actions() as checkable list items, each preset from
 * the action's ticked flag and carrying its id in Qt::UserRole. The clear button collects the ids
 * of the checked items, asks for confirmation and passes them to ClearData::run(). It then reports
 * each action that run() returned and asks for a restart. The exit button rejects the dialog.
 */
#include "ClearDataFrm.h"

#include "core/ClearData.h"
#include "ui/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TfrmClearData::TfrmClearData(QWidget *parent) : RecordWindow("TfrmClearData", QStringLiteral("数据初始化"), parent)
{
    resize(560, 480);
    ScreenFrame *f = frame();
    m_list = f->make<QListWidget>("chklstClearData");
    auto *warning = f->make<QLabel>("lblWarning");
    warning->setText(QStringLiteral("        警告：您现在的操作可能对本软件造成严重的危害，甚至导致本软件不能正常运作！您将要删除本软件的某些重要数据，"
                                    "如果您并非第一次使用本软件，我们强烈建议您在进行相关操作前，对本软件的数据进行必要的备份。如需要协助，请联系我们。"));
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: #E74C3C;"));
    auto *clear = f->make<QPushButton>("btnClear");
    clear->setText(QStringLiteral("清除(&D)"));
    auto *exit = f->make<QPushButton>("btnExit");
    exit->setText(QStringLiteral("退出(&Q)"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(clear);
    buttons->addWidget(exit);
    f->content()->addWidget(m_list, 1);
    f->content()->addWidget(warning);
    f->content()->addLayout(buttons);

    connect(clear, &QPushButton::clicked, this, [this] { TryDb([this] { clearTicked(); }); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    TryDb([this] { load(); });
}

void TfrmClearData::load()
{
    m_list->clear();
    for (const ClearAction &a : ClearData::actions()) {
        auto *item = new QListWidgetItem(a.caption, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(a.ticked ? Qt::Checked : Qt::Unchecked);
        // The action id travels with the item, so clearTicked() sends ids rather than captions to
        // ClearData::run().
        item->setData(Qt::UserRole, a.id);
    }
}

void TfrmClearData::clearTicked()
{
    QList<int> ids;
    // Ids are collected in list order, which is the order of ClearData::actions().
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            ids << m_list->item(i)->data(Qt::UserRole).toInt();
    // With nothing ticked, the user is told so, and neither the question nor the run happens.
    if (ids.isEmpty()) {
        Messages::info(QStringLiteral("您没有勾选任何要清除的数据，没有清除任何数据。"));
        return;
    }
    // Declining the question leaves everything untouched.
    if (!Messages::ask(QStringLiteral("程序将清空您选定的数据，您确定需要继续吗？")))
        return;
    // All ticked actions land together or none does (a failure names the action).
    const QList<ClearAction> done = ClearData::run(ids);
    // Only the actions that run() returns are reported, one message each, with 已经 before the
    // caption.
    for (const ClearAction &a : done)
        Messages::info(QStringLiteral("已经") + a.caption);
    Messages::info(QStringLiteral("您选择的数据已经被清除，请重新启动系统。"));
}
