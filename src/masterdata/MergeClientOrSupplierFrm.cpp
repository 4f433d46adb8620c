/*
 * Builds the merge screen and runs a merge of duplicate clients or suppliers. search fills the
 * matches record set, whose current row the grid and ClientFields show. keepCurrent and
 * addCurrentDuplicate build the strategy from the current row's ClientCode. merge first asks
 * CounterpartMerge for a preview and checks the mixed-kind right. It then asks for consent and
 * merges. Afterwards it empties the strategy and runs the search again. setKind closes the matches
 * and lays the grid out for the kind.
 */
#include "MergeClientOrSupplierFrm.h"
#include "ClientFields.h"

#include "core/Clients.h"
#include "core/CounterpartMerge.h"
#include "core/Rights.h"
#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridStyle.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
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
    // The toolbar command is guarded by login only. Enter in the keyword field reaches it through
    // the frame.
    f->addCommand({"btnSearch", QStringLiteral("查询 &F"), QString(), Guard::Logged, "edit-find"}, [this] { search(); });
    f->addSeparator();
    // The matches are edited in their own record windows, not here.
    for (const auto &c : {std::pair{"btnEdit", "编辑 &E"}, {"btnDelete", "删除 &D"}, {"btnSave", "保存 &S"}, {"btnCancel", "取消 &C"}}) {
        QAction *a = f->addCommand({c.first, QString::fromUtf8(c.second), QString(), Guard::Logged, ""}, {});
        a->setEnabled(false);
        a->setToolTip(QStringLiteral("往来资料请在客户管理或供应商管理中编辑"));
    }
    f->addSeparator();
    // Without the right to merge the command stays disabled; core asks again.
    QAction *mergeAction =
        f->addCommand({"btnMerge", QStringLiteral("合并 &M"), CounterpartMerge::MergeRight, Guard::Enable, "go-jump"}, [this] { merge(); });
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
    // Only the client button is connected. Checking the supplier button unchecks it, which sends
    // toggled(false) and so selects "供应商".
    connect(m_clients, &QRadioButton::toggled, this, [this](bool on) { setKind(on ? QStringLiteral("客户") : QStringLiteral("供应商")); });

    m_rs = f->addRecordSet("cdsClient");
    // Grid layout 9 is the client layout; setKind switches to 10 for suppliers.
    m_grid = f->addGrid("dbgrdhClient", 9, m_rs);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);

    // The category is shown only: the field is read-only and its button is disabled.
    auto *typeField = f->make<QLineEdit>("edtTypeName");
    typeField->setReadOnly(true);
    f->bind(typeField, m_rs, QStringLiteral("TypeName"));
    auto *typeButton = f->make<QToolButton>("btnClientType");
    typeButton->setText(QStringLiteral("..."));
    typeButton->setEnabled(false);
    m_fields = new ClientFields(f, m_rs, ClientFields::mergeLabels(), typeField, typeButton);
    // The strategy stands under the matches it is picked from: the one
    // kept, the duplicates, and the buttons that fill and run it.
    auto *strategy = f->make<QGroupBox>("grpStrategy");
    strategy->setTitle(QStringLiteral("合并策略"));
    auto *sl = new QGridLayout(strategy);
    sl->addWidget(new QLabel(QStringLiteral("保留项："), strategy), 0, 0);
    m_keepText = f->make<QLineEdit>("edtKeep");
    m_keepText->setReadOnly(true);
    m_keepText->setPlaceholderText(QStringLiteral("选中一行后点击“设为保留项”"));
    sl->addWidget(m_keepText, 0, 1, 1, 2);
    auto *keepButton = f->make<QPushButton>("btnSetKeep");
    keepButton->setText(QStringLiteral("设为保留项"));
    sl->addWidget(keepButton, 1, 1);
    sl->addWidget(new QLabel(QStringLiteral("重复项："), strategy), 2, 0, Qt::AlignTop);
    m_duplicates = f->make<QListWidget>("lstDuplicates");
    // Tall enough for four text lines plus 8 pixels.
    m_duplicates->setFixedHeight(4 * m_duplicates->fontMetrics().height() + 8);
    sl->addWidget(m_duplicates, 2, 1, 1, 2);
    auto *addButton = f->make<QPushButton>("btnAddDuplicate");
    addButton->setText(QStringLiteral("加入重复项"));
    sl->addWidget(addButton, 3, 1);
    auto *removeButton = f->make<QPushButton>("btnRemoveDuplicate");
    removeButton->setText(QStringLiteral("移出重复项"));
    sl->addWidget(removeButton, 3, 2);
    // The tool bar's 合并 command, as a button beside what it merges.
    auto *mergeButton = f->make<QPushButton>("btnMergeNow");
    mergeButton->setText(QStringLiteral("合并到保留项"));
    mergeButton->setIcon(mergeAction->icon());
    // The button mirrors the action's enabled state and fires the action itself, so both paths
    // pass the same guard.
    mergeButton->setEnabled(mergeAction->isEnabled());
    connect(mergeAction, &QAction::changed, mergeButton, [mergeButton, mergeAction] { mergeButton->setEnabled(mergeAction->isEnabled()); });
    connect(mergeButton, &QPushButton::clicked, mergeAction, &QAction::trigger);
    sl->addWidget(mergeButton, 4, 1, 1, 2);
    auto *note = new QLabel(QStringLiteral("合并后，报价单与合同、收付记录、各类登记、样品与寄送中引用重复项的编号或名称都改为保留项，重复项随后删除。"), strategy);
    note->setWordWrap(true);
    sl->addWidget(note, 5, 0, 1, 3);
    sl->setColumnStretch(1, 1);
    sl->setColumnStretch(2, 1);
    connect(keepButton, &QPushButton::clicked, this, [this] { keepCurrent(); });
    connect(addButton, &QPushButton::clicked, this, [this] { addCurrentDuplicate(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { removeDuplicate(); });
    auto *right = new QWidget(this);
    auto *rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(m_fields->pages(), 1);
    auto *split = new QSplitter(Qt::Horizontal, this);
    auto *left = new QWidget(this);
    auto *ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(m_grid, 1);
    ll->addWidget(strategy);
    split->addWidget(left);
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
        // Blocked so that the checks made here send no toggled signal back into setKind.
        const QSignalBlocker b1(m_clients), b2(m_suppliers);
        m_clients->setChecked(kind == QStringLiteral("客户"));
        m_suppliers->setChecked(kind != QStringLiteral("客户"));
    }
    // Matches of the other kind are dropped; the user searches again.
    m_rs->close();
    TryDb([this] {
        TDicGrid def;
        // The grid style is applied inside TryDb: layout 9 for clients, 10 for suppliers.
        ApplyGridStyle(def, m_grid, m_kind == QStringLiteral("客户") ? 9 : 10);
    });
}

void TfrmMergeClientOrSupplier::search()
{
    Clients::openByName(m_rs, m_kind, m_search->text(), 200);
}

void TfrmMergeClientOrSupplier::searchFor(const QString &keyword)
{
    // Always switches to clients before the keyword is searched.
    setKind(QStringLiteral("客户"));
    m_search->setText(keyword);
    frame()->trigger(QStringLiteral("btnSearch"));
}

QString TfrmMergeClientOrSupplier::currentText() const
{
    // For example, code K001 and name 甲公司 on the client screen give "K001 甲公司（客户）".
    return QStringLiteral("%1 %2（%3）")
        .arg(m_rs->fieldValue(QStringLiteral("ClientCode")).toString(), m_rs->fieldValue(QStringLiteral("ClientName")).toString(), m_kind);
}

void TfrmMergeClientOrSupplier::keepCurrent()
{
    // Needs an open record set with a current row.
    if (!m_rs->isOpen() || m_rs->rowCount() == 0 || m_rs->currentRow() < 0) {
        Messages::info(QStringLiteral("请先查询并选中要保留的往来单位。"));
        return;
    }
    const QString code = m_rs->fieldValue(QStringLiteral("ClientCode")).toString();
    // The one kept is no longer a duplicate.
    for (int i = m_duplicates->count() - 1; i >= 0; --i)
        if (m_duplicates->item(i)->data(Qt::UserRole).toString() == code)
            delete m_duplicates->takeItem(i);
    // A new kept code replaces the last one.
    m_keep = code;
    m_keepText->setText(currentText());
}

void TfrmMergeClientOrSupplier::addCurrentDuplicate()
{
    if (!m_rs->isOpen() || m_rs->rowCount() == 0 || m_rs->currentRow() < 0) {
        Messages::info(QStringLiteral("请先查询并选中要合并的重复往来单位。"));
        return;
    }
    const QString code = m_rs->fieldValue(QStringLiteral("ClientCode")).toString();
    // Together with the removal in keepCurrent, this keeps the kept code out of the duplicate
    // list.
    if (code == m_keep) {
        Messages::info(QStringLiteral("保留的往来单位不能同时作为重复项合并。"));
        return;
    }
    // A code already listed is ignored without a message.
    if (duplicateCodes().contains(code))
        return;
    auto *item = new QListWidgetItem(currentText(), m_duplicates);
    item->setData(Qt::UserRole, code);
    // Selected, so that 移出重复项 right after removes it.
    m_duplicates->setCurrentItem(item);
}

void TfrmMergeClientOrSupplier::removeDuplicate()
{
    // With nothing selected, currentRow is -1 and takeItem returns nullptr, so the delete does
    // nothing.
    delete m_duplicates->takeItem(m_duplicates->currentRow());
}

QStringList TfrmMergeClientOrSupplier::duplicateCodes() const
{
    QStringList out;
    for (int i = 0; i < m_duplicates->count(); ++i)
        out << m_duplicates->item(i)->data(Qt::UserRole).toString();
    return out;
}

void TfrmMergeClientOrSupplier::clearStrategy()
{
    m_keep.clear();
    m_keepText->clear();
    m_duplicates->clear();
}

void TfrmMergeClientOrSupplier::merge()
{
    // The preview resolves the codes into counterparts and the number of referencing rows, used
    // for the checks and questions below.
    const CounterpartMerge::Preview p = CounterpartMerge::preview(m_keep, duplicateCodes());
    const QString kept = QStringLiteral("%1 %2").arg(p.keep.code, p.keep.name);
    if (p.mixedKinds) {
        // Mixing clients and suppliers needs MixedKindsRight. Without it, the merge stops before
        // any question is asked.
        if (NoAuthority(CounterpartMerge::MixedKindsRight, false)) {
            Messages::warn(QStringLiteral("不能将客户与供应商合并：只有拥有“合并客户与供应商”权限的管理员才能执行。"));
            return;
        }
        if (!Messages::ask(QStringLiteral("要合并的往来单位中既有客户又有供应商。\n\n确定以管理员身份把它们合并为%1“%2”吗？")
                               .arg(p.keep.kind, kept)))
            return;
    }
    QStringList lines;
    for (const CounterpartMerge::Counterpart &d : p.duplicates)
        lines << QStringLiteral("　%1 %2（%3）").arg(d.code, d.name, d.kind);
    // The final question lists each duplicate with its kind and the number of rows that will be
    // rewritten.
    if (!Messages::ask(QStringLiteral("确定把以下往来单位合并到“%1”吗？\n\n%2\n\n引用它们的 %3 条单据和登记将改为引用保留项，重复项随后删除，合并后不能撤消。")
                           .arg(kept, lines.join(QLatin1Char('\n')))
                           .arg(p.rows())))
        return;
    // The duplicate codes are read again from the list. The merge's own result, not the preview,
    // supplies the counts in the last message.
    const CounterpartMerge::Preview done = CounterpartMerge::merge(m_keep, duplicateCodes(), p.mixedKinds);
    // The strategy is cleared and the search runs again, so duplicates already merged vanish from
    // the matches.
    clearStrategy();
    search();
    Messages::info(QStringLiteral("合并完成：%1 个往来单位已并入“%2”，改写引用 %3 条。").arg(done.duplicates.size()).arg(kept).arg(done.rows()));
}
