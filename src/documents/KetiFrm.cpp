/*
 * Shows the casing catalogue: a category tree on the left filters the casing grid, and the fields
 * below the grid are bound to its current row. The frame's declared states enable the commands and
 * the tree for browse or edit state; SetDefault and SetEdit also hide or show the category button.
 * New and edit enter edit state. Save checks the required fields and writes through
 * Casings::apply, while delete asks for the right and a confirmation first. The record count label
 * follows each reset, insert and remove of the casings. When choosing, the menu items build a text
 * from the current casing, keep its price and accept the dialog.
 */
#include "KetiFrm.h"
#include "KetiTypeFrm.h"

#include "core/Casings.h"
#include "core/RecordSet.h"
#include "core/Rights.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FieldBinder.h"
#include "ui/FieldGrid.h"
#include "ui/GridExport.h"
#include "ui/GridPrint.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "ui/RecordLifecycle.h"
#include "ui/TypeTreeHelper.h"
#include "ui/WidgetFills.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
using Guard = ScreenFrame::Guard;
// The grid definition number handed to addGrid for the casing grid.
constexpr int CasingGrid = 34;
const QString kTitle = QStringLiteral("壳体资料列表");
// Caption of the extra top-level node that shows every casing; filterBy recognises it by this text
// on a node without a parent.
const QString kAll = QStringLiteral("全部壳体");
} // namespace

TfrmKeTi::TfrmKeTi(QWidget *parent, bool choosing) : RecordWindow("TfrmKeTi", QStringLiteral("壳体资料管理"), parent), m_choosing(choosing)
{
    resize(960, 600);
    ScreenFrame *f = frame();
    f->addCommand({"btnNew", QStringLiteral("新建 &N"), QStringLiteral("Y01Y02A3B02B1"), Guard::Logged, "document-new"}, [this] { newCasing(); });
    // 编辑 needs an open casing set with a current row.
    f->addCommand({"btnEdit", QStringLiteral("编辑 &E"), QStringLiteral("Y01Y02A3B02B2"), Guard::Logged, "document-properties",
                   [this] { return m_rs->isOpen() && m_rs->currentRow() >= 0; }},
                  [this] { editCasing(); });
    // The right is asked after the check for a casing.
    f->addCommand({"btnDelete", QStringLiteral("删除 &D"), QString(), Guard::Logged, "edit-delete"}, [this] { deleteCasing(); });
    f->addCommand({"btnSave", QStringLiteral("保存 &S"), QString(), Guard::Logged, "document-save"}, [this] { saveCasing(); });
    auto *menu = f->make<QMenu>("pmChoose");
    // Each menu entry pairs a widget name and caption with the Choice it hands to choose().
    const struct {
        const char *name;
        const char *caption;
        Choice choice;
    } items[] = {
        {"mniSpec", "只选择规格", Choice::Spec},           {"mniCode", "只选择编号", Choice::Code},
        {"mniName", "只选择名称", Choice::Name},           {"mniModel", "只选择型号", Choice::Model},
        {"mniNameSpec", "名称及规格", Choice::NameSpec},   {"mniNameCode", "名称及编号", Choice::NameCode},
        {"mniNameModel", "名称及型号", Choice::NameModel}, {"mniAll", "全部都填写", Choice::All},
    };
    for (const auto &i : items) {
        QAction *a = menu->addAction(QString::fromUtf8(i.caption));
        a->setObjectName(QLatin1String(i.name));
        // The choice is copied for the lambda, so each action keeps its own value rather than the
        // loop variable.
        const Choice c = i.choice;
        connect(a, &QAction::triggered, this, [this, c] { choose(c); });
    }
    // The choose menu appears only when the window was opened for choosing.
    f->addMenuCommand({"btnChoose", QStringLiteral("选择 &C"), QString(), Guard::Logged, "object-select"}, menu)->setVisible(m_choosing);
    f->addCommand({"btnClose", QStringLiteral("关闭 &C"), QString(), Guard::Logged, "window-close"}, [this] { reject(); });
    f->addSeparator();
    f->addCommand({"btnExport", QStringLiteral("导出 &E"), QStringLiteral("Y01Y02A3B02B1"), Guard::Logged, "document-save-as"},
                  [this] { ExportGrid(m_grid, kTitle, true); });
    f->addCommand({"btnPrint", QStringLiteral("打印 &P"), QString(), Guard::Logged, "document-print"}, [this] { PrintGrid(m_grid, kTitle); });

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("splKeTi"));
    split->setChildrenCollapsible(false);
    m_tree = f->make<QTreeWidget>("tvKeTiType");
    m_helper = new TypeTreeHelper(this);
    split->addWidget(m_tree);
    auto *right = new QWidget(split);
    auto *lay = new QVBoxLayout(right);
    lay->setContentsMargins(0, 0, 0, 0);
    m_rs = f->addRecordSet("cdsKeTi");
    m_grid = f->addGrid("dbgrdhKeTi", CasingGrid, m_rs);
    m_grid->setSearchPanel(true);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    lay->addWidget(m_grid, 1);

    FieldGrid fields(lay, 3);
    QList<QWidget *> inputs;
    // Creates a line edit bound to `field`, adds it to the inputs declared to the frame and to the
    // field grid under `caption`.
    auto text = [&](const char *name, const QString &field, const QString &caption) {
        auto *e = f->make<QLineEdit>(name);
        f->bind(e, m_rs, field);
        inputs << e;
        fields.add(caption, e);
        return e;
    };
    // The category is picked, never typed; its code stays hidden.
    m_typeName = f->make<QLineEdit>("edtTypeName");
    // Read-only, so the category can only change through pickCategory; the button takes no focus,
    // so tabbing skips it.
    m_typeName->setReadOnly(true);
    f->bind(m_typeName, m_rs, QStringLiteral("TypeName"));
    m_typeButton = f->make<QToolButton>("btnKtType");
    m_typeButton->setText(QStringLiteral("..."));
    m_typeButton->setToolTip(QStringLiteral("选择壳体类别"));
    m_typeButton->setFocusPolicy(Qt::NoFocus);
    auto *type = new QHBoxLayout;
    type->setSpacing(2);
    type->addWidget(m_typeName, 1);
    type->addWidget(m_typeButton);
    fields.add(QStringLiteral("壳体类别："), type);
    // Bound but hidden, so the category code chosen in pickCategory is written into the row
    // without being shown.
    auto *code = f->make<QLineEdit>("edtKtType");
    f->bind(code, m_rs, QStringLiteral("KtType"));
    code->setReadOnly(true);
    code->hide();
    text("edtKtCode", QStringLiteral("KtCode"), QStringLiteral("壳体编号："));
    text("edtKtName", QStringLiteral("KtName"), QStringLiteral("壳体名称："));
    text("edtKtSpec", QStringLiteral("KtSpec"), QStringLiteral("壳体规格："));
    text("edtKtModel", QStringLiteral("KtModel"), QStringLiteral("壳体型号："));
    auto *price = f->make<QLineEdit>("edtKtPrice");
    price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The stored price with its decimals (two at most), not rounded for show.
    f->binder(m_rs)->bindNumber(price, QStringLiteral("KtPrice"), 2);
    inputs << price;
    fields.add(QStringLiteral("壳体单价："), price);

    split->addWidget(right);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 760});
    f->content()->addWidget(split, 1);

    m_count = f->make<QLabel>("lblRecordCount");
    f->statusBar()->addWidget(m_count, 1);

    f->declareStates({
        {"btnNew", true, false},
        {"btnEdit", true, false},
        {"btnPrint", true, false},
        {"btnExport", true, false},
        {"btnDelete", false, true},
        {"btnSave", false, true},
        // Filtering reads the casings again: not while one is being edited.
        {m_tree, true, false},
    });
    f->declareInputs(inputs);

    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { TryDb([this, item] { filterBy(item); }); });
    connect(m_typeButton, &QToolButton::clicked, this, [this] { TryDb([this] { pickCategory(); }); });
    // Keeps the record count in step with every reload, insert and removal of casings.
    connect(m_rs, &RecordSet::reset, this, &TfrmKeTi::showCount);
    connect(m_rs, &RecordSet::rowsInserted, this, &TfrmKeTi::showCount);
    connect(m_rs, &RecordSet::rowsRemoved, this, &TfrmKeTi::showCount);

    // The tree is filled from the group "壳体", then the "全部壳体" node is put first. All casings are
    // fetched, so rowCount gives the full count, not only the rows fetched so far.
    TryDb([this] {
        FillTypeTree(m_helper, m_tree, QStringLiteral("壳体"));
        auto *all = new QTreeWidgetItem;
        all->setText(0, kAll);
        m_tree->insertTopLevelItem(0, all);
        TypeTreeHelper::setImage(all, 1);
        m_tree->expandAll();
        Casings::open(m_rs);
        m_rs->fetchAll();
    });
    // Columns are fitted after loading, so their widths follow the loaded data.
    m_grid->fitColumnsToContents();
    showCount();
    SetDefault();
}

// The category button is hidden outside edit state; pickCategory also refuses when not editing.
void TfrmKeTi::SetDefault()
{
    RecordWindow::SetDefault();
    m_typeButton->setVisible(false);
}

void TfrmKeTi::SetEdit()
{
    RecordWindow::SetEdit();
    m_typeButton->setVisible(true);
}

void TfrmKeTi::showCount()
{
    // Shows 0 while the casing set is closed.
    m_count->setText(QStringLiteral("记录总数：%1").arg(m_rs->isOpen() ? m_rs->rowCount() : 0));
}

// Ignored while a casing is edited. The "全部壳体" node reopens the set with the prefix filter
// cleared; any other node filters the grid by KtType through FilterGridByTypeNode. Both ways fetch
// every row before counting.
void TfrmKeTi::filterBy(QTreeWidgetItem *item)
{
    if (!item || editing())
        return;
    if (item->text(0) == kAll && !item->parent()) {
        m_rs->close();
        m_rs->setPrefixFilter(QString(), QString());
        m_rs->open();
    } else {
        FilterGridByTypeNode(m_helper, m_tree, m_grid, true, QStringLiteral("KtType"));
    }
    m_rs->fetchAll();
    showCount();
}

// The row is inserted before SetEdit, and the binder is refreshed last, so the fields show the new
// empty row.
void TfrmKeTi::newCasing()
{
    m_rs->insert();
    SetEdit();
    frame()->binder(m_rs)->refresh();
}

void TfrmKeTi::editCasing()
{
    m_rs->edit();
    SetEdit();
}

// Refuses unless a current row with a non-empty KtCode exists, then checks the right and asks for
// confirmation. A row still being inserted is only cancelled, with nothing written; a stored
// casing is removed and the change written through Casings::apply.
void TfrmKeTi::deleteCasing()
{
    if (m_rs->currentRow() < 0 || m_rs->fieldValue(QStringLiteral("KtCode")).toString().isEmpty()) {
        Messages::info(QStringLiteral("没有可删除的数据！"));
        return;
    }
    if (NoAuthority(QStringLiteral("Y01Y02A3B02B3")))
        return;
    if (!RecordLifecycle::askRemove())
        return;
    if (m_rs->state() == RecordSet::State::Insert) {
        m_rs->cancel();
    } else {
        m_rs->post();
        m_rs->remove();
        Casings::apply(m_rs);
    }
    SetDefault();
    showCount();
}

// Posts first, so the typed values are in the row before the check. An empty category or number
// (after trimming) shows the message and returns false: nothing is applied and the window stays in
// edit state. The result is true only after the apply and the return to browse state.
bool TfrmKeTi::saveCasing()
{
    m_rs->post();
    if (m_rs->fieldValue(QStringLiteral("TypeName")).toString().trimmed().isEmpty()
        || m_rs->fieldValue(QStringLiteral("KtCode")).toString().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("“壳体类别”及“壳体编号”不能为空！"));
        return false;
    }
    Casings::apply(m_rs);
    SetDefault();
    showCount();
    return true;
}

// Works only in edit state with a current row. The picker drops down under the category name
// field; an empty result, from cancelling, leaves both fields as they were.
void TfrmKeTi::pickCategory()
{
    if (!editing() || m_rs->currentRow() < 0)
        return;
    const QVariantMap back = TfrmKeTiType::choose(m_typeName);
    if (back.isEmpty())
        return;
    // The name is shown; the code is what the casing keeps.
    m_rs->setFieldValue(QStringLiteral("TypeName"), back.value(QStringLiteral("TypeName")));
    m_rs->setFieldValue(QStringLiteral("KtType"), back.value(QStringLiteral("TypeCode")));
}

// Builds the chosen text from the current casing. With name "A", spec "B" and model "C", All gives
// "A/B/C" and NameCode gives "A/" plus the number; an empty part still keeps its slash, e.g.
// NameSpec with an empty spec gives "A/". The price is kept as the stored value.
void TfrmKeTi::choose(Choice choice)
{
    if (!m_choosing)
        return;
    if (!m_rs->isOpen() || m_rs->currentRow() < 0) {
        Messages::info(QStringLiteral("没有可选择的壳体资料！"));
        return;
    }
    const QString name = m_rs->fieldValue(QStringLiteral("KtName")).toString();
    const QString spec = m_rs->fieldValue(QStringLiteral("KtSpec")).toString();
    const QString code = m_rs->fieldValue(QStringLiteral("KtCode")).toString();
    const QString model = m_rs->fieldValue(QStringLiteral("KtModel")).toString();
    const QString slash = QStringLiteral("/");
    switch (choice) {
    case Choice::Spec: m_text = spec; break;
    case Choice::Code: m_text = code; break;
    case Choice::Name: m_text = name; break;
    case Choice::Model: m_text = model; break;
    case Choice::NameSpec: m_text = name + slash + spec; break;
    case Choice::NameCode: m_text = name + slash + code; break;
    case Choice::NameModel: m_text = name + slash + model; break;
    case Choice::All: m_text = name + slash + spec + slash + model; break;
    }
    m_price = m_rs->fieldValue(QStringLiteral("KtPrice"));
    accept();
}

// If confirmCloseAll refuses, the window stays open and nothing is cancelled.
void TfrmKeTi::reject()
{
    if (!ScreenFrame::confirmCloseAll(this))
        return;
    // Closing drops what was not saved.
    if (m_rs->state() == RecordSet::State::Edit || m_rs->state() == RecordSet::State::Insert)
        m_rs->cancel();
    RecordWindow::reject();
}
