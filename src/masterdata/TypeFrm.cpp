/*
 * Runs the category dialog for one type group: a tree of "code-name" nodes filled by FillTypeTree,
 * and two edits showing the selected node's code and name. m_param records whether a new node or
 * an edit is pending. The new commands propose a code through the NextTypeCode helpers, editNode
 * opens the name, and saveNode inserts or renames through DicTypes. It then rebuilds the tree and
 * returns to browsing. m_rows is reread from DicTypes before each code is computed and after each
 * change.
 */
#include "TypeFrm.h"

#include "core/Lookups.h"
#include "ui/FieldGrid.h"
#include "ui/Messages.h"
#include "ui/RecordLifecycle.h"
#include "ui/TypeTreeHelper.h"
#include "ui/WidgetFills.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {
using Guard = ScreenFrame::Guard;
// Shown when the proposed NextTypeCode carries its limit flag.
const QString kLimit = QStringLiteral("每级类别不能超过99个。");
}

const QStringList &TfrmType::groups()
{
    static const QStringList g{QStringLiteral("商品"), QStringLiteral("客户"), QStringLiteral("供应商"), QStringLiteral("壳体")};
    return g;
}

TfrmType::TfrmType(const QString &typeGroup, QWidget *parent) : RecordWindow("TfrmType", typeGroup + QStringLiteral("类别管理"), parent)
{
    // Set before anything else, since UpdateDidType and rebuildTree read the group.
    m_param.typeGroup = typeGroup;
    resize(560, 460);
    ScreenFrame *f = frame();
    auto *newMenu = f->make<QMenu>("pmNew");
    newMenu->addAction(f->makeCommand({"mniSameLevel", QStringLiteral("新增同级节点"), QString(), Guard::Logged, ""}, [this] { newSameLevel(); }));
    newMenu->addAction(f->makeCommand({"mniLowerLevel", QStringLiteral("新增下级节点"), QString(), Guard::Logged, ""}, [this] { newLowerLevel(); }));
    // Pressing the button itself adds a node at the same level.
    f->addSplitCommand({"btnNew", QStringLiteral("新建 &N"), QString(), Guard::Logged, "document-new"}, newMenu, [this] { newSameLevel(); });
    f->addCommand({"btnEdit", QStringLiteral("编辑 &E"), QString(), Guard::Logged, "document-properties"}, [this] { editNode(); });
    f->addCommand({"btnDelete", QStringLiteral("删除 &D"), QString(), Guard::Logged, "edit-delete"}, [this] { deleteNode(); });
    f->addCommand({"btnSave", QStringLiteral("保存 &S"), QString(), Guard::Logged, "document-save"}, [this] { saveNode(); });
    f->addSeparator();
    f->addCommand({"btnHelp", QStringLiteral("帮助 &H"), QString(), Guard::Logged, "help-contents"}, {});
    f->addCommand({"btnClose", QStringLiteral("关闭 &C"), QString(), Guard::Logged, "window-close"}, [this] { reject(); });

    m_helper = new TypeTreeHelper(this);
    m_tree = f->make<QTreeWidget>("tvType");
    m_helper->attach(m_tree);
    m_code = f->make<QLineEdit>("edtTypeCode");
    m_name = f->make<QLineEdit>("edtTypeName");
    auto *panel = new QVBoxLayout;
    FieldGrid fields(panel, 1);
    fields.add(QStringLiteral("编号："), m_code);
    fields.add(QStringLiteral("名称："), m_name);
    panel->addStretch(1);
    auto *body = new QHBoxLayout;
    body->addWidget(m_tree, 3);
    body->addLayout(panel, 2);
    f->content()->addLayout(body, 1);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { showNode(item); });

    f->declareStates({{"btnNew", true, false},
                      {"mniSameLevel", true, false},
                      {"mniLowerLevel", true, false},
                      {"btnEdit", true, false},
                      {"btnDelete", false, true},
                      {"btnSave", false, true}});
    f->declareInputs({m_code, m_name});
    f->addTipLine(QStringLiteral("Type"));

    // The first node is selected on opening, so the commands always have one.
    TryDb([this] {
        UpdateDidType();
        rebuildTree(QString(), 0);
    });
    SetDefault();
}

TfrmType::~TfrmType() = default;

QList<QTreeWidgetItem *> TfrmType::nodes() const
{
    QList<QTreeWidgetItem *> out;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        out << *it;
    return out;
}

void TfrmType::UpdateDidType()
{
    // codes() and the next-code helpers work from this list, not from the tree items.
    m_rows = DicTypes::rows(m_param.typeGroup);
}

QStringList TfrmType::codes() const
{
    QStringList out;
    for (const TypeRow &r : m_rows)
        out << r.code;
    return out;
}

QString TfrmType::selectedCode() const
{
    // With no current item the selection is empty, and the code helpers get an empty string.
    return m_tree->currentItem() ? TypeNodeCode(m_helper, m_tree) : QString();
}

NextTypeCode TfrmType::getSameLevelCode()
{
    // Reread first, so the proposal uses the codes stored now rather than those read when the
    // window opened.
    UpdateDidType();
    return SameLevelTypeCode(codes(), selectedCode());
}

NextTypeCode TfrmType::getLowerLevelCode()
{
    UpdateDidType();
    return LowerLevelTypeCode(codes(), selectedCode());
}

void TfrmType::showNode(QTreeWidgetItem *item)
{
    // A null item, as from an empty tree, blanks both fields.
    m_code->setText(item ? TypeNodeCode(item->text(0)) : QString());
    m_name->setText(item ? TypeNodeName(item->text(0)) : QString());
}

void TfrmType::rebuildTree(const QString &selectText, int fallbackIndex)
{
    FillTypeTree(nullptr, m_tree, m_param.typeGroup);
    const QList<QTreeWidgetItem *> all = nodes();
    // Branches open; leaves are not "expanded", so they keep their leaf image.
    for (QTreeWidgetItem *i : all)
        if (i->childCount() > 0)
            i->setExpanded(true);
    // The item whose text equals selectText wins. An empty selectText never matches, so the
    // fallback index decides.
    QTreeWidgetItem *pick = nullptr;
    for (QTreeWidgetItem *i : all)
        if (!selectText.isEmpty() && i->text(0) == selectText) {
            pick = i;
            break;
        }
    // The index is clamped: with 5 nodes, -1 picks node 0 and 9 picks node 4. An empty tree leaves
    // pick null and the fields blank.
    if (!pick && !all.isEmpty())
        pick = all.at(qBound(0, fallbackIndex, int(all.size()) - 1));
    m_tree->setCurrentItem(pick);
    showNode(pick);
}

void TfrmType::backToBrowse()
{
    m_param.newPending = false;
    m_param.editPending = false;
    SetDefault();
}

void TfrmType::beginNew(const NextTypeCode &next, bool codeEditable)
{
    // At the limit nothing is started, and any pending flag is cleared.
    if (next.limit) {
        Messages::info(kLimit);
        backToBrowse();
        return;
    }
    m_code->setText(next.code);
    m_name->clear();
    m_param.newPending = true;
    SetEdit();
    // A new node cannot be deleted before it exists.
    frame()->command(QStringLiteral("btnDelete"))->setEnabled(false);
    // Only a same-level proposal may be typed over; a lower-level code stays fixed.
    m_code->setReadOnly(!codeEditable);
    m_name->setFocus();
}

void TfrmType::newSameLevel()
{
    beginNew(getSameLevelCode(), true);
}

void TfrmType::newLowerLevel()
{
    // Checked before any code is computed, so an empty tree gives a message instead of a proposal.
    if (m_tree->topLevelItemCount() == 0) {
        Messages::info(QStringLiteral("没有任何可以作为父节点的节点，不能创建下级节点。"));
        return;
    }
    beginNew(getLowerLevelCode(), false);
}

void TfrmType::editNode()
{
    if (m_tree->topLevelItemCount() == 0) {
        Messages::info(QStringLiteral("没有任何节点可供编辑。"));
        return;
    }
    m_param.editPending = true;
    SetEdit();
    m_name->setFocus();
}

void TfrmType::saveNode()
{
    const QString code = m_code->text().trimmed();
    const QString name = m_name->text();
    // '-' joins code and name in the node text, so a name holding it would break the split in
    // showNode and the reselect below.
    if (name.contains(QLatin1Char('-'))) {
        Messages::info(QStringLiteral("类别名称不能包含“-”。"));
        return;
    }
    if (m_param.newPending) {
        UpdateDidType();
        // A code typed over the proposal must still fit the tree.
        if (const QString problem = TypeCodeProblem(codes(), code); !problem.isEmpty()) {
            Messages::info(problem);
            return;
        }
        // A failed insert keeps the edit state, so the user can change the code or name and save
        // again.
        if (!DicTypes::insert(m_param.typeGroup, code, name)) {
            Messages::info(QStringLiteral("您期望新建的节点的编号或名称已经存在！"));
            return;
        }
    } else if (m_param.editPending) {
        // The code is the key: a code typed over the shown one names no row,
        // which is said instead of closing the edit as if it had been saved.
        if (DicTypes::rename(m_param.typeGroup, code, name) == 0) {
            Messages::info(QStringLiteral("编号为“%1”的类别不存在，请在类别树中选择要修改的类别。").arg(code));
            return;
        }
    }
    // Rebuilt from the stored rows, with the saved node reselected by its "code-name" text; if
    // none matches, the first node is picked.
    UpdateDidType();
    rebuildTree(code + QLatin1Char('-') + name, 0);
    backToBrowse();
}

void TfrmType::deleteNode()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    // With no current item both the child check and the empty-tree check pass, and the null test
    // below ends the command.
    if (item && item->childCount() > 0) {
        Messages::info(QStringLiteral("包含子类的节点不允许删除！"));
        return;
    }
    if (m_tree->topLevelItemCount() == 0) {
        Messages::info(QStringLiteral("没有任何节点可供删除。"));
        return;
    }
    if (!item)
        return;
    const QString text = item->text(0);
    const QString code = TypeNodeCode(text);
    const QString name = TypeNodeName(text);
    // The pre-order position is kept so the tree can reselect near the same place whether the
    // delete fails or succeeds.
    const int position = int(nodes().indexOf(item));
    auto refuseInUse = [&](const QString &what) {
        Messages::info(QStringLiteral("该类别已被%1引用，不允许删除。").arg(what));
    };
    // Goods, clients, suppliers and casings keep the code: a category still
    // in use would leave them pointing at nothing.
    if (const QString what = DicTypes::usedBy(m_param.typeGroup, code); !what.isEmpty()) {
        refuseInUse(what);
        return;
    }
    // Asked only after the usage check, so a delete that would be refused is never confirmed
    // first.
    if (!RecordLifecycle::askRemove())
        return;
    QString what;
    // remove can still refuse; then what names the user of the category, as in the usage check.
    const DicTypes::RemoveResult r = DicTypes::remove(m_param.typeGroup, code, name, &what);
    UpdateDidType();
    if (r == DicTypes::RemoveResult::HasChildren || r == DicTypes::RemoveResult::InUse) {
        // Changed meanwhile at another workstation: the tree shows it now.
        rebuildTree(text, position);
        if (r == DicTypes::RemoveResult::HasChildren)
            Messages::info(QStringLiteral("包含子类的节点不允许删除！"));
        else
            refuseInUse(what);
        return;
    }
    // The node before the deleted one (the first when it was first).
    rebuildTree(QString(), position - 1);
    backToBrowse();
}

void ShowTypeForm(const QString &typeGroup, QWidget *parent)
{
    // Any group not in groups() returns silently without opening a window.
    if (!TfrmType::groups().contains(typeGroup))
        return;
    // exec blocks until the dialog closes, and the window is destroyed when the function returns.
    TfrmType w(typeGroup, parent);
    w.exec();
}
