/*
 * Builds the modal contract-warning screen, a tab widget with three pages. The queue page lists
 * the warnings that reload reads into m_queue. The detail page edits and acts on the queue's
 * current row. The search page fills m_found from the criteria gathered in m_criteria. After a
 * detail command changes a warning, the code calls reload and then selectId or moveTo, so the
 * cursor lands on the same warning or on the row now at its position; while a warning is edited,
 * SetEdit disables the queue grid and the search toolbar, and moveTo and openContract do nothing.
 * Both grids open the row's contract in the contract editor on double-click or Enter, then close
 * this screen.
 */
#include "PactWarningFrm.h"
#include "ContractRecordPane.h"
#include "DocumentSearchFrm.h"
#include "PactFrm.h"

#include "core/RecordSet.h"
#include "core/ReportData.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "ui/ComboRefill.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FieldBinder.h"
#include "ui/FieldGrid.h"
#include "ui/GridExport.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "ui/RecordLifecycle.h"
#include "ui/NullableDateEdit.h"
#include "ui/ScreenRegistry.h"
#include "ui/WidgetFills.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>

namespace {
using Guard = ScreenFrame::Guard;
// Record kind whose idField identifies a warning for update, removal and reselection, and whose
// numberField is the warning number used in messages and matched when printing.
const ContractRecordKind &kWarnings = ContractRecordKind::warnings();
// Shown by edit, delete and finish when the queue has no current row.
const QString kNoWarning = QStringLiteral("当前没有预警记录。");


// Makes a ScreenFrame on a page with a named toolbar of text-under-icon buttons and 16-pixel
// icons; the detail and search pages use it, while the queue page builds its frame without this
// styling.
ScreenFrame *pageFrame(QWidget *page, const char *toolBarName)
{
    auto *f = new ScreenFrame(page);
    f->toolBar()->setObjectName(QLatin1String(toolBarName));
    f->toolBar()->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    f->toolBar()->setIconSize(QSize(16, 16));
    return f;
}
} // namespace

// The record sets are created before the pages so the builders can bind grids and fields to them,
// and the pages are built before reload so that reload finds m_queueGrid.
TfrmPactWarning::TfrmPactWarning(QWidget *parent) : RecordWindow("TfrmPactWarning", QStringLiteral("合同预警"), parent)
{
    resize(1040, 640);
    m_pages = frame()->make<QTabWidget>("pgcPactWarning");
    frame()->content()->addWidget(m_pages, 1);
    m_queue = frame()->addRecordSet("cdsWarningQueue");
    m_found = frame()->addRecordSet("cdsWarningFound");

    auto *detail = new QWidget(m_pages);
    detail->setObjectName(QStringLiteral("tsDetail"));
    auto *queue = new QWidget(m_pages);
    queue->setObjectName(QStringLiteral("tsQueue"));
    auto *search = new QWidget(m_pages);
    search->setObjectName(QStringLiteral("tsSearch"));
    m_pages->addTab(detail, QStringLiteral("详情"));
    m_pages->addTab(queue, QStringLiteral("队列"));
    m_pages->addTab(search, QStringLiteral("查询"));
    buildDetail(detail);
    buildQueue(queue);
    buildSearch(search);
    // A double-click on a page's free area closes the screen.
    for (QWidget *p : {detail, queue, search})
        p->installEventFilter(this);

    TryDb([this] { reload(); });
    // The queue first: what needs attention.
    m_pages->setCurrentIndex(1);
    // Puts the detail toolbar in its browse state and enables the queue grid and the search
    // toolbar.
    SetDefault();
}

// Checks the contract search rights from widest to narrowest: the first one the operator holds
// (NoAuthority false) gives the scope, and holding neither gives Own.
DocumentScope TfrmPactWarning::scope() const
{
    const DocumentKind::Search &s = DocumentKind::contract().search;
    if (!NoAuthority(s.all, false))
        return DocumentScope::All;
    if (!NoAuthority(s.department, false))
        return DocumentScope::Department;
    return DocumentScope::Own;
}

void TfrmPactWarning::buildDetail(QWidget *page)
{
    m_detail = pageFrame(page, "tlbDetail");
    ScreenFrame *f = m_detail;
    // Every detail command acts on m_queue's current row, whichever page that row was chosen on.
    f->addCommand({"btnEdit", QStringLiteral("编辑 &E"), QString(), Guard::Logged, "document-properties"}, [this] { editWarning(); });
    f->addCommand({"btnDelete", QStringLiteral("删除 &D"), QString(), Guard::Logged, "edit-delete"}, [this] { deleteWarning(); });
    f->addCommand({"btnSave", QStringLiteral("保存 &S"), QString(), Guard::Logged, "document-save"}, [this] { saveWarning(); });
    f->addCommand({"btnCancel", QStringLiteral("取消 &C"), QString(), Guard::Logged, "edit-undo"}, [this] { cancelWarning(); });
    f->addCommand({"btnFinish", QStringLiteral("完成 &F"), QString(), Guard::Logged, "emblem-default"}, [this] { finishWarning(); });
    f->addSeparator();
    // The datasets to print are gathered by printDatasets when the command runs.
    f->addPrintCommand({"btnPrint", QStringLiteral("打印 &P"), QString(), Guard::Enable, "document-print"}, 21, [this] { return printDatasets(); });
    // moveTo clamps, so 前项 on the first row and 后项 on the last row leave the cursor where it is.
    f->addCommand({"btnPrior", QStringLiteral("前项 &P"), QString(), Guard::Logged, "go-previous"}, [this] { moveTo(m_queue->currentRow() - 1); });
    f->addCommand({"btnNext", QStringLiteral("后项 &X"), QString(), Guard::Logged, "go-next"}, [this] { moveTo(m_queue->currentRow() + 1); });
    f->addSeparator();
    f->addCommand({"btnOpenPact", QStringLiteral("打开合同 &O"), QString(), Guard::Logged, "document-open"},
                  [this] { openContract(m_queue, m_queue->currentRow()); });
    f->addCommand({"btnClose", QStringLiteral("关闭 &C"), QString(), Guard::Logged, "window-close"}, [this] { reject(); });

    auto *fields = new QWidget(page);
    auto *lay = new QVBoxLayout(fields);
    lay->setContentsMargins(6, 6, 6, 6);
    FieldGrid g(lay, 3);
    // The contract it belongs to, for orientation.
    auto *title = f->make<QLineEdit>("edtQuoTitle");
    title->setReadOnly(true);
    // The three read-only fields show columns of the queue row, so they follow its current row;
    // they are not declared as inputs and stay read-only while editing.
    f->bind(title, m_queue, QStringLiteral("QuoTitle"));
    auto *client = f->make<QLineEdit>("edtClientName");
    client->setReadOnly(true);
    f->bind(client, m_queue, QStringLiteral("ClientName"));
    auto *state = f->make<QLineEdit>("edtPwStateText");
    state->setReadOnly(true);
    f->bind(state, m_queue, QStringLiteral("PwStateText"));
    g.add(QStringLiteral("合同主题："), title);
    g.add(QStringLiteral("对方单位："), client);
    g.add(QStringLiteral("预警状态："), state);
    // Only the fields from ContractRecordPane's warnings layout are declared as inputs, so only
    // they change with the edit state.
    f->declareInputs(ContractRecordPane::addFields(f, m_queue, ContractRecordPane::Layout::warnings().fields, g, 3));
    lay->addStretch(1);
    f->content()->setContentsMargins(0, 0, 0, 0);
    f->content()->addWidget(fields, 1);
    // 保存 and 取消 are the only commands marked for the edit state; every other command is marked
    // only for browsing.
    f->declareStates({
        {"btnEdit", true, false},    {"btnDelete", true, false}, {"btnFinish", true, false},  {"btnPrint", true, false},
        {"btnPrior", true, false},   {"btnNext", true, false},   {"btnOpenPact", true, false}, {"btnClose", true, false},
        {"btnSave", false, true},    {"btnCancel", false, true},
    });
}

ConfiguredGrid *TfrmPactWarning::addWarningGrid(ScreenFrame *f, const char *name, RecordSet *rs)
{
    // The queue grid and the search grid are both built here, so their columns, colouring and
    // opening behaviour match.
    ConfiguredGrid *grid = f->addGrid(name, 33, rs);
    // Where each warning stands against the business date, and whose contract it is.
    grid->insertColumnsAfter(QString(), {ConfiguredGrid::shownColumn(QStringLiteral("PwStateText"), QStringLiteral("状态"), 60)});
    grid->insertColumnsAfter(QStringLiteral("PwACode"), {ConfiguredGrid::shownColumn(QStringLiteral("QuoTitle"), QStringLiteral("合同主题"), 160)});
    grid->setEditing(false);
    grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A row is red only when PwState holds a value equal to 0; the isValid test keeps a null
    // PwState, which toInt would also turn into 0, uncoloured.
    grid->setRowTextColour([rs](int row) {
        return rs->value(row, QStringLiteral("PwState")).toInt() == 0 && rs->value(row, QStringLiteral("PwState")).isValid()
                   ? QColor(0xC0, 0x00, 0x00)
                   : QColor();
    });
    // Key presses on the view go through eventFilter, where Enter opens the row's contract.
    grid->view()->installEventFilter(this);
    // The row comes from grid->currentSourceRow and is checked by openContract, which ignores a
    // row outside rs.
    connect(grid->view(), &QAbstractItemView::doubleClicked, this, [this, rs, grid] { openContract(rs, grid->currentSourceRow()); });
    return grid;
}

void TfrmPactWarning::buildQueue(QWidget *page)
{
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    // This frame has no commands of its own; the queue's warnings are acted on from the detail
    // page.
    auto *f = new ScreenFrame(new QWidget(page));
    lay->addWidget(f->host(), 1);
    m_queueGrid = addWarningGrid(f, "grdWarningQueue", m_queue);
    m_queueGrid->setEmptyText(QStringLiteral("当前没有需要处理的合同预警。"));
    f->content()->setContentsMargins(0, 0, 0, 0);
    f->content()->addWidget(m_queueGrid, 1);
}

void TfrmPactWarning::buildSearch(QWidget *page)
{
    m_search = pageFrame(page, "tlbSearch");
    ScreenFrame *f = m_search;
    f->addCommand({"btnSeachFind", QStringLiteral("查询 &F"), QString(), Guard::Logged, "edit-find"}, [this] { searchWarnings(); });
    f->addCommand({"btnSeachClear", QStringLiteral("清空 &L"), QString(), Guard::Logged, "edit-clear"}, [this] { clearSearch(); });
    f->addCommand({"btnSeachExport", QStringLiteral("导出 &E"), QString(), Guard::Logged, "document-save-as"},
                  [this] { ExportGrid(m_foundGrid, QStringLiteral("合同预警列表"), true); });

    auto *fields = new QWidget(page);
    auto *lay = new QVBoxLayout(fields);
    lay->setContentsMargins(6, 6, 6, 2);
    FieldGrid g(lay, 4);
    // Each text criterion is recorded with its column in m_criteria, which TypedCriteria turns
    // into the search texts and clearSearch empties; the filter lets Enter in it start a search.
    auto text = [&](const char *name, const QString &column) {
        auto *e = f->make<QLineEdit>(name);
        e->setClearButtonEnabled(true);
        e->installEventFilter(this);
        m_criteria.append({column, e});
        return e;
    };
    // Choice criteria are editable combos refilled from the named dictionary on Enter; the filter
    // sits on the combo's line edit because that widget receives the keys of an editable combo.
    auto choice = [&](const char *name, const QString &column, const QString &dictionary) {
        auto *c = f->make<QComboBox>(name);
        c->setEditable(true);
        RefillOnEnter(c, [dictionary](QComboBox *box) { FillOtherCombo(dictionary, false, box); });
        c->lineEdit()->installEventFilter(this);
        m_criteria.append({column, c});
        return c;
    };
    g.add(QStringLiteral("预警编号："), text("edtSeachPwACode", QStringLiteral("PwACode")));
    g.add(QStringLiteral("合同编号："), text("edtSeachQuoACode", QStringLiteral("QuoACode")));
    g.add(QStringLiteral("预警类别："), choice("cbbSeachPwType", QStringLiteral("PwType"), QStringLiteral("预警类别")));
    g.add(QStringLiteral("预警主题："), text("edtSeachPwTitle", QStringLiteral("PwTitle")));
    m_from = f->make<NullableDateEdit>("edtSeachPwBDate");
    m_to = f->make<NullableDateEdit>("edtSeachPwEDate");
    // Both dates start cleared, so a search starts with no date bound until one is picked.
    m_from->clear();
    m_to->clear();
    g.add(QStringLiteral("有效日期："), m_from);
    g.add(QStringLiteral("至"), m_to);
    g.add(QStringLiteral("责任部门："), choice("cbbSeachPwDept", QStringLiteral("PwDept"), QStringLiteral("部门资料")));
    g.add(QStringLiteral("责任人："), choice("cbbSeachPwDeptMen", QStringLiteral("PwDeptMen"), QStringLiteral("雇员资料")));
    g.add(QStringLiteral("处理进程："), choice("cbbSeachPwProcess", QStringLiteral("PwProcess"), QStringLiteral("处理进程")));
    g.add(QStringLiteral("制单人："), text("edtSeachPwMaker", QStringLiteral("PwMaker")));
    g.add(QStringLiteral("修改人："), text("edtSeachPwUpDateMen", QStringLiteral("PwUpDateMen")));
    g.add(QStringLiteral("内容："), text("edtSeachPwContent", QStringLiteral("PwContent")));
    // Each mark: either (the middle state), set, or not set.
    m_overAll = f->make<QCheckBox>("ckbSeachPwOverAll");
    m_overAll->setText(QStringLiteral("全局预警"));
    m_finished = f->make<QCheckBox>("ckbSeachPwFinish");
    m_finished->setText(QStringLiteral("完成"));
    auto *marks = new QWidget(fields);
    auto *row = new QHBoxLayout(marks);
    row->setContentsMargins(0, 0, 0, 0);
    // Every mark starts in the middle state, which searchWarnings turns into -1.
    for (QCheckBox *c : {m_overAll, m_finished}) {
        c->setTristate(true);
        c->setCheckState(Qt::PartiallyChecked);
        row->addWidget(c);
    }
    row->addStretch(1);
    g.add(QString(), marks, 4);
    f->content()->setContentsMargins(0, 0, 0, 0);
    f->content()->addWidget(fields);
    // The result grid is added after the criteria with stretch 1, so it takes the rest of the
    // page's height.
    m_foundGrid = addWarningGrid(f, "grdWarningFound", m_found);
    m_foundGrid->setEmptyText(QStringLiteral("请输入条件后按“查询”。"));
    f->content()->addWidget(m_foundGrid, 1);
}

void TfrmPactWarning::reload()
{
    // The queue is read with the operator's scope, name and department and the business day;
    // unlike searchWarnings, it leaves the queue flag, criteria and marks at their defaults.
    WarningQuery q;
    q.scope = scope();
    q.operatorName = Session::current().operatorName;
    q.department = Session::current().department;
    q.today = Session::businessDay();
    ContractRecords::openWarnings(m_queue, q);
    // Columns are fitted to their contents, with 200 passed as the limit.
    m_queueGrid->fitColumnsToContents(200);
}

void TfrmPactWarning::selectId(const QVariant &id)
{
    // When the loaded rows run out, the loop fetches more while the set can, so a warning beyond
    // the first fetched block is still found; if no row has the id, the current row is left
    // unchanged.
    for (int r = 0; r < m_queue->rowCount() || (m_queue->canFetchMore() && m_queue->fetchMore() > 0); ++r)
        if (m_queue->value(r, kWarnings.idField) == id) {
            m_queue->setCurrentRow(r);
            return;
        }
}

void TfrmPactWarning::SetDefault()
{
    RecordWindow::SetDefault();
    m_detail->applyState(EditState::Browse);
    m_queueGrid->setEnabled(true);
    m_search->toolBar()->setEnabled(true);
}

void TfrmPactWarning::SetEdit()
{
    RecordWindow::SetEdit();
    m_detail->applyState(EditState::Edit);
    // The warning being edited stays the current one.
    m_queueGrid->setEnabled(false);
    m_search->toolBar()->setEnabled(false);
}

void TfrmPactWarning::editWarning()
{
    // A second 编辑 while already editing is ignored.
    if (m_detail->editing())
        return;
    if (m_queue->currentRow() < 0) {
        Messages::info(kNoWarning);
        return;
    }
    m_queue->edit();
    // The modifier and date go into the row before SetEdit and the binder refresh, so the detail
    // fields show them from the start of the edit.
    m_queue->setFieldValue(QStringLiteral("PwUpDateMen"), Session::current().operatorName);
    m_queue->setFieldValue(QStringLiteral("PwUpDate"), Session::businessDay().toString(QStringLiteral("yyyy-MM-dd")));
    SetEdit();
    m_detail->binder(m_queue)->refresh();
    // Switches to the detail page, where the bound fields are.
    m_pages->setCurrentIndex(0);
}

bool TfrmPactWarning::saveWarning()
{
    // Returns false only when nothing is being edited; once an edit reaches the save it returns
    // true whether or not ContractRecords::update succeeded.
    if (!m_detail->editing())
        return false;
    // store moves the detail fields into the row and post ends the row edit, before the values are
    // collected from the row.
    m_detail->binder(m_queue)->store();
    m_queue->post();
    QVariantMap values;
    // Every field of the current row is sent, keyed by field name, not only the changed ones.
    for (int c = 0; c < m_queue->fieldCount(); ++c)
        values.insert(m_queue->fieldName(c), m_queue->value(m_queue->currentRow(), c));
    const QVariant id = m_queue->fieldValue(kWarnings.idField);
    // A failure leaves the warning on screen, still being edited.
    if (!ContractRecords::update(kWarnings, id, values))
        Messages::info(QStringLiteral("当前预警记录已被删除，不能保存。"));
    SetDefault();
    // The position is taken before reload, so moveTo can pick the row now at it when the saved
    // warning is gone. Example: a warning saved at row 3 drops out, selectId finds nothing, and
    // moveTo(3) selects the new row 3, or the last row if fewer remain.
    const int row = m_queue->currentRow();
    reload();
    selectId(id);
    // A warning finished now leaves the queue; the next one takes its place.
    if (m_queue->currentRow() < 0 || m_queue->fieldValue(kWarnings.idField) != id)
        moveTo(row);
    return true;
}

void TfrmPactWarning::cancelWarning()
{
    if (!m_detail->editing())
        return;
    // The id is read before cancel, while the row is still the edited one, so selectId can return
    // to it after reload.
    const QVariant id = m_queue->fieldValue(kWarnings.idField);
    m_queue->cancel();
    SetDefault();
    // Read again: a warning whose save failed is still on the list as edited.
    reload();
    selectId(id);
}

void TfrmPactWarning::deleteWarning()
{
    if (m_queue->currentRow() < 0) {
        Messages::info(kNoWarning);
        return;
    }
    if (!RecordLifecycle::askRemove())
        return;
    const int row = m_queue->currentRow();
    // Example: with five warnings, deleting row 4 leaves four, and moveTo(4) clamps to row 3, the
    // new last one.
    ContractRecords::remove(kWarnings, m_queue->fieldValue(kWarnings.idField));
    reload();
    moveTo(row);
}

void TfrmPactWarning::finishWarning()
{
    if (m_queue->currentRow() < 0) {
        Messages::info(kNoWarning);
        return;
    }
    const int row = m_queue->currentRow();
    // Marks the warning finished with the operator and the business day; after reload, moveTo(row)
    // takes the row now at the same position.
    ContractRecords::setWarningFinished(m_queue->fieldValue(kWarnings.idField), true, Session::current().operatorName, Session::businessDay());
    reload();
    moveTo(row);
}

void TfrmPactWarning::moveTo(int row)
{
    // Ignored while editing, so the edited row stays current, and on an empty set, where the upper
    // bound rowCount()-1 would be -1.
    if (m_detail->editing() || m_queue->rowCount() == 0)
        return;
    // Example: with 4 rows, -1 becomes 0 and 7 becomes 3.
    m_queue->setCurrentRow(qBound(0, row, m_queue->rowCount() - 1));
}

void TfrmPactWarning::openContract(RecordSet *rs, int row)
{
    // Enter on a grid with no current row passes -1 and stops here, as does any call during an
    // edit or on a set not yet opened.
    if (m_detail->editing() || !rs->isOpen() || row < 0 || row >= rs->rowCount())
        return;
    const QString code = rs->value(row, QStringLiteral("QuoACode")).toString();
    const QString number = rs->value(row, kWarnings.numberField).toString();
    // Checked before opening the contract editor, so a warning whose contract is gone only gives a
    // message naming the warning number.
    if (!ContractRecords::contractStored(code)) {
        Messages::info(QStringLiteral("预警记录“%1”所属的合同已不存在。").arg(number));
        return;
    }
    // If the tab returned is not a TfrmPact, the cast gives null and nothing more happens.
    auto *pact = qobject_cast<TfrmPact *>(ScreenRegistry::openTab(QStringLiteral("TfrmPact")));
    if (!pact)
        return;
    // When the contract editor refuses, this screen stays open with a message asking to save or
    // cancel the editor's document first.
    if (!pact->showWarning(code, number)) {
        Messages::info(QStringLiteral("合同管理中的单据正在编辑，请先保存或取消。"));
        return;
    }
    // The contract is shown in the main window, under this screen.
    accept();
}

void TfrmPactWarning::searchWarnings()
{
    WarningQuery q;
    // Unlike reload, the query is marked as not the queue and carries the typed criteria, the date
    // range and the two marks.
    q.queue = false;
    q.scope = scope();
    q.operatorName = Session::current().operatorName;
    q.department = Session::current().department;
    q.today = Session::businessDay();
    q.texts = TypedCriteria(m_criteria);
    q.from = m_from->nullableDate();
    q.to = m_to->nullableDate();
    // Middle state gives -1, checked gives 1, unchecked gives 0.
    auto mark = [](QCheckBox *c) { return c->checkState() == Qt::PartiallyChecked ? -1 : (c->isChecked() ? 1 : 0); };
    q.overAll = mark(m_overAll);
    q.finished = mark(m_finished);
    ContractRecords::openWarnings(m_found, q);
    // After the first search, the empty text no longer asks for criteria but says that nothing
    // matched.
    m_foundGrid->setEmptyText(QStringLiteral("没有符合条件的合同预警。"));
    m_foundGrid->fitColumnsToContents(200);
}

void TfrmPactWarning::clearSearch()
{
    // Each criterion widget is a QLineEdit or an editable QComboBox, whose edit text is what gets
    // cleared.
    for (const auto &c : std::as_const(m_criteria)) {
        if (auto *e = qobject_cast<QLineEdit *>(c.second))
            e->clear();
        else if (auto *b = qobject_cast<QComboBox *>(c.second))
            b->setEditText(QString());
    }
    m_from->clear();
    m_to->clear();
    // The marks return to the middle state they start in.
    m_overAll->setCheckState(Qt::PartiallyChecked);
    m_finished->setCheckState(Qt::PartiallyChecked);
}

// Returns no datasets when there is no current warning or its contract is gone; otherwise returns
// the contract's report datasets, with the dataset 预警明细表 set on this warning's row.
QList<ReportDataset> TfrmPactWarning::printDatasets() const
{
    if (m_queue->currentRow() < 0)
        return {};
    const QString code = m_queue->fieldValue(QStringLiteral("QuoACode")).toString();
    if (!ContractRecords::contractStored(code))
        return {};
    QList<ReportDataset> out = ReportData::document(code);
    const QString number = m_queue->fieldValue(kWarnings.numberField).toString();
    // If several rows share the number, the last one becomes current.
    for (ReportDataset &ds : out)
        if (ds.name() == QLatin1String("预警明细表"))
            for (int r = 0; r < ds.rowCount(); ++r)
                if (ds.value(r, kWarnings.numberField).toString() == number)
                    ds.setCurrent(r);
    return out;
}

bool TfrmPactWarning::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click delivered to one of the three pages closes the screen by reject and is
    // consumed.
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < m_pages->count(); ++i)
            if (watched == m_pages->widget(i)) {
                reject();
                return true;
            }
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and Enter are treated alike.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_queueGrid->view()) {
                openContract(m_queue, m_queueGrid->currentSourceRow());
                return true;
            }
            if (watched == m_foundGrid->view()) {
                openContract(m_found, m_foundGrid->currentSourceRow());
                return true;
            }
            // Enter in a criterion searches.
            if (m_pages->currentIndex() == 2) {
                // Runs the search command by name, just as clicking 查询 does.
                m_search->trigger(QStringLiteral("btnSeachFind"));
                return true;
            }
        }
    }
    // Every other event goes on to RecordWindow.
    return RecordWindow::eventFilter(watched, event);
}
