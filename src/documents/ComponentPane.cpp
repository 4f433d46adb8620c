/*
 * Shows and edits the components of the editor's current line item in a grid over the record set
 * m_rs, with a tool bar for new, edit, delete, save, cancel, export, moving and printing. load()
 * reopens m_rs for the current document code and line id and reselects a row. New and edit enter
 * the edit state, which also makes the grid editable and lets its goods picker open. save() posts
 * the grid's row, writes all rows under the document version, keeps the returned version, reloads
 * and rolls the price up to the line. cancel() reloads and also cancels a pending edit of the
 * editor's line items.
 */
#include "ComponentPane.h"
#include "DocumentEditor.h"

#include "core/Documents.h"
#include "core/RecordSet.h"
#include "core/ReportData.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridExport.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"

#include <QToolBar>

namespace {
using Guard = ScreenFrame::Guard;
const QString kNoLineItems = QStringLiteral("当前单据没有项目明细，不能添加项目构件。");
const QString kNoComponents = QStringLiteral("当前单据没项目构件，不能进行编辑操作。");
}

ComponentPane::ComponentPane(DocumentEditor *editor, QWidget *parent) : StatePane(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("pnlQuosItem"));
    const DocumentKind &kind = editor->kind();
    const DocumentKind::Rights &r = kind.rights;
    ScreenFrame *f = m_frame;
    f->toolBar()->setObjectName(QStringLiteral("tlbQuosItem"));
    // Nine commands in half the width: small icons over their captions.
    f->toolBar()->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    f->toolBar()->setIconSize(QSize(16, 16));
    f->addCommand({"btnItemNew", QStringLiteral("新建 &N"), r.componentNew, Guard::Logged, "document-new"}, [this] { newComponent(); });
    f->addCommand({"btnItemEdit", QStringLiteral("编辑 &E"), r.componentEdit, Guard::Logged, "document-properties"}, [this] { editComponent(); });
    // 删除 needs an open record set with a current row; 上移 and 下移 need only a current row.
    f->addCommand({"btnItemDelete", QStringLiteral("删除 &D"), r.componentDelete, Guard::Logged, "edit-delete",
                   [this] { return m_rs->isOpen() && m_rs->currentRow() >= 0; }},
                  [this] { deleteComponent(); });
    f->addCommand({"btnItemCancel", QStringLiteral("取消 &C"), QString(), Guard::Logged, "edit-undo"}, [this] { cancel(); });
    f->addCommand({"btnItemSave", QStringLiteral("保存 &S"), QString(), Guard::Logged, "document-save"}, [this] { save(); });
    f->setEditCommands(QStringLiteral("btnItemSave"), QStringLiteral("btnItemCancel"));
    f->addSeparator();
    f->addCommand({"btnItemExport", QStringLiteral("导出 &E"), r.componentExport, Guard::Logged, "document-save-as"},
                  [this] { exportComponents(); });
    f->addCommand({"btnItemUp", QStringLiteral("上移 &U"), r.moveUp, Guard::Logged, "go-up", [this] { return m_rs->currentRow() >= 0; }},
                  [this] { moveComponent(-1); });
    f->addCommand({"btnItemDown", QStringLiteral("下移 &D"), r.moveDown, Guard::Logged, "go-down", [this] { return m_rs->currentRow() >= 0; }},
                  [this] { moveComponent(1); });
    // The print data are empty when there is no current code or the document no longer exists.
    f->addPrintCommand({"btnItemPrint", QStringLiteral("打印 &P"), r.print, Guard::Enable, "document-print"}, kind.componentPrintId, [this] {
        const QString code = m_editor->currentCode();
        QList<ReportDataset> out = code.isEmpty() || !Documents::exists(code) ? QList<ReportDataset>() : ReportData::document(code);
        for (ReportDataset &ds : out)
            if (ds.name() == m_editor->kind().linesDataset)
                ds.setCurrent(qMax(0, m_editor->lineItems()->currentRow()));
        return out;
    });

    m_rs = f->addRecordSet("cdsQuosItem");
    m_grid = f->addGrid("dbgrdhQuosItem", kind.componentGrid, m_rs);
    m_grid->setEmptyText(QStringLiteral("当前明细项目中，暂无项目构件"));
    m_grid->setPickerHook([this](ConfiguredGrid *grid, int row, const GridColumn &column) {
        // The goods picker opens only in the edit state; while browsing, the cells stay closed to
        // it.
        if (editing())
            DocumentEditor::pickGoods(grid, row, column);
    });
    f->content()->setContentsMargins(0, 0, 0, 0);
    f->content()->addWidget(m_grid, 1);

    // 新建 and 删除 are flagged for both states, the others for one state each.
    f->declareStates({
        {"btnItemNew", true, true},
        {"btnItemDelete", true, true},
        {"btnItemEdit", true, false},
        {"btnItemUp", true, false},
        {"btnItemDown", true, false},
        {"btnItemExport", true, false},
        {"btnItemPrint", true, false},
        {"btnItemCancel", false, true},
        {"btnItemSave", false, true},
    });
    SetDefault();
}

void ComponentPane::SetDefault()
{
    m_frame->applyState(EditState::Browse);
    m_grid->setEditing(false);
}

void ComponentPane::SetEdit()
{
    m_frame->applyState(EditState::Edit);
    m_grid->setEditing(true);
}


void ComponentPane::setAvailable(bool on)
{
    // Enables or disables the whole tool bar, every command at once.
    m_frame->toolBar()->setEnabled(on);
}

void ComponentPane::load(int keepRow)
{
    Documents::openComponents(m_rs, m_editor->currentCode(), m_editor->currentLineId());
    if (m_rs->rowCount() > 0)
        m_rs->setCurrentRow(qBound(0, keepRow, m_rs->rowCount() - 1));
}

void ComponentPane::newComponent()
{
    if (!m_editor->hasLineItems()) {
        Messages::info(kNoLineItems);
        return;
    }
    const QVariant item = m_editor->currentLineId();
    // A line item without an id gets no component, and no message is shown.
    if (item.isNull() || !item.isValid())
        return;
    setEditing(true);
    // The new row is inserted after entering the edit state, and the grid takes focus for typing.
    m_rs->insert();
    m_grid->view()->setFocus();
}

void ComponentPane::editComponent()
{
    if (editing())
        return;
    if (m_rs->rowCount() == 0) {
        Messages::info(kNoComponents);
        return;
    }
    setEditing(true);
    m_rs->edit();
}

void ComponentPane::deleteComponent()
{
    if (m_rs->currentRow() < 0)
        return;
    // A row still being inserted is posted first, so it can be removed like any other.
    if (m_rs->state() == RecordSet::State::Insert)
        m_rs->post();
    // Written at once (an unstored row deletes nothing); 保存 is the next step.
    Documents::deleteComponent(m_rs->fieldValue(QStringLiteral("QuosItemID")));
    // The row leaves m_rs after the database delete, and the pane stays in the edit state with 取消
    // disabled, because cancelling would not bring the deleted row back.
    m_rs->remove();
    setEditing(true);
    m_frame->command(QStringLiteral("btnItemCancel"))->setEnabled(false);
}

void ComponentPane::cancel()
{
    if (!editing())
        return;
    // Unposted changes are dropped, then the components are read again at the same row.
    m_rs->cancel();
    load(m_rs->currentRow());
    // The editor's line items are cancelled too whenever they are not browsing.
    if (m_editor->lineItems()->state() != RecordSet::State::Browse)
        m_editor->lineItems()->cancel();
    setEditing(false);
}

bool ComponentPane::save()
{
    if (!editing())
        return false;
    // Posting first puts the edited row into the record set that linesOf reads.
    m_rs->post();
    // The row is taken before the reload, so the same position is selected again.
    const int keep = m_rs->currentRow();
    // Under the version of the document: refused, with who changed it, when
    // another workstation saved or deleted the document meanwhile.
    m_editor->setDocumentVersion(Documents::saveComponents(m_editor->currentCode(), m_editor->currentLineId(), Documents::linesOf(m_rs), {},
                                                           m_editor->componentFormula(), m_editor->documentVersion()));
    load(keep);
    setEditing(false);
    // Once the components are stored, the line's price is rolled up from them.
    m_editor->rollUpPrice(true);
    return true;
}

void ComponentPane::moveComponent(int delta)
{
    // A delta of -1 moves the current component up, +1 moves it down.
    DocumentEditor::swapPositions(m_rs, delta);
}

void ComponentPane::exportComponents()
{
    ExportGrid(m_grid, m_editor->kind().componentExportTitle(), true);
}
