#include "MergeClientOrSupplierFrm.h"
#include "ClientFields.h"

#include "core/Clients.h"
#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridStyle.h"
#include "ui/GridTableView.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using Guard = ScreenFrame::Guard;
}

TfrmMergeClientOrSupplier::TfrmMergeClientOrSupplier(QWidget *parent)
    : ModuleScreen("TfrmMergeClientOrSupplier", QStringLiteral("合并往来"), parent), m_kind(QStringLiteral("客户"))
{
    ScreenFrame *f = frame();
    f->addCommand({"btnSearch", QStringLiteral("查询 &F"), QString(), Guard::Logged, "edit-find"}, [this] { search(); });
    f->addSeparator();
    // Merging two counterparts is not offered: these stay visibly unavailable.
    for (const auto &c : {std::pair{"btnEdit", "编辑 &E"}, {"btnDelete", "删除 &D"}, {"btnSave", "保存 &S"}, {"btnCancel", "取消 &C"}}) {
        QAction *a = f->addCommand({c.first, QString::fromUtf8(c.second), QString(), Guard::Logged, ""}, {});
        a->setEnabled(false);
        a->setToolTip(QStringLiteral("合并功能尚未提供"));
    }
    f->addSeparator();
    f->addCommand({"btnClose", QStringLiteral("关闭 &Q"), QString(), Guard::Logged, "window-close"}, [this] { closeScreen(); });

    auto *target = f->make<QGroupBox>("grpTarget");
    target->setTitle(QStringLiteral("合并对象"));
    auto *tl = new QHBoxLayout(target);
    m_clients = f->make<QRadioButton>("rbClient");
    m_clients->setText(QStringLiteral("对客户进行合并"));
    m_clients->setChecked(true);
    m_suppliers = f->make<QRadioButton>("rbSupplier");
    m_suppliers->setText(QStringLiteral("对供应商进行合并"));
    tl->addWidget(m_clients);
    tl->addWidget(m_suppliers);
    tl->addSpacing(20);
    tl->addWidget(new QLabel(QStringLiteral("关键字："), target));
    m_search = f->make<QLineEdit>("edtSearch");
    m_search->setClearButtonEnabled(true);
    tl->addWidget(m_search, 1);
    f->content()->addWidget(target);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { frame()->trigger(QStringLiteral("btnSearch")); });
    connect(m_clients, &QRadioButton::toggled, this, [this](bool on) { setKind(on ? QStringLiteral("客户") : QStringLiteral("供应商")); });

    m_rs = f->addRecordSet("cdsClient");
    m_grid = f->addGrid("dbgrdhClient", 9, m_rs);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto *typeField = f->make<QLineEdit>("edtTypeName");
    typeField->setReadOnly(true);
    f->bind(typeField, m_rs, QStringLiteral("TypeName"));
    auto *typeButton = f->make<QToolButton>("btnClientType");
    typeButton->setText(QStringLiteral("..."));
    typeButton->setEnabled(false);
    m_fields = new ClientFields(f, m_rs, ClientFields::mergeLabels(), typeField, typeButton);
    auto *strategy = f->make<QGroupBox>("grpStrategy");
    strategy->setTitle(QStringLiteral("合并策略"));
    strategy->setMinimumHeight(60);
    auto *right = new QWidget(this);
    auto *rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(m_fields->pages(), 1);
    rl->addWidget(strategy);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(m_grid);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    f->content()->addWidget(split, 1);
    f->declareInputs(m_fields->inputs());
    SetDefault();
}

void TfrmMergeClientOrSupplier::setKind(const QString &kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    {
        const QSignalBlocker b1(m_clients), b2(m_suppliers);
        m_clients->setChecked(kind == QStringLiteral("客户"));
        m_suppliers->setChecked(kind != QStringLiteral("客户"));
    }
    m_rs->close();
    TryDb([this] {
        TDicGrid def;
        ApplyGridStyle(def, m_grid, m_kind == QStringLiteral("客户") ? 9 : 10);
    });
}

void TfrmMergeClientOrSupplier::search()
{
    Clients::openByName(m_rs, m_kind, m_search->text(), 200);
}

void TfrmMergeClientOrSupplier::searchFor(const QString &keyword)
{
    setKind(QStringLiteral("客户"));
    m_search->setText(keyword);
    frame()->trigger(QStringLiteral("btnSearch"));
}
