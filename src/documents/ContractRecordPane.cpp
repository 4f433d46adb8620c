/*
 * Shows one kind of contract record, payments or warnings as chosen by a Layout, as a grid beside
 * a panel of bound fields, with its own command bar and its own browse and edit states. The two
 * Layout tables are built once as function-local statics. The constructor names every command from
 * the layout prefix, creates the record set and grid, places the field widgets through addFields
 * and then declares which commands work in each state. m_contract holds the contract whose records
 * are loaded. Every write (insert, update, remove, audit) goes straight to ContractRecords and is
 * followed by a reopen and a reselection by record number, so the grid always shows what is
 * stored.
 */
#include "ContractRecordPane.h"
#include "DocumentEditor.h"

#include "core/RecordSet.h"
#include "core/ReportData.h"
#include "core/RowValues.h"
#include "core/Session.h"
#include "ui/ComboRefill.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FieldBinder.h"
#include "ui/FieldGrid.h"
#include "ui/GridExport.h"
#include "ui/Messages.h"
#include "ui/RecordLifecycle.h"
#include "ui/NullableDateEdit.h"
#include "ui/WidgetFills.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolBar>

namespace {
using Guard = ScreenFrame::Guard;
using F = ContractRecordPane::Field;


// The brace initializer follows the Layout member order: kind, page name, prefix, record set,
// grid, grid id, empty text, export title, dataset, editMissing, editorField, editDateField,
// fields. Payment records leave editorField and editDateField empty, so editRecord stamps no
// editor on them.
ContractRecordPane::Layout makePayments()
{
    ContractRecordPane::Layout l{&ContractRecordKind::payments(), "pnlPactPAndRs", "Ppr", "cdsPactPAndRs", "grdPactPAndRs", 32,
                                 QStringLiteral("当前合同中，暂无收付记录"), QStringLiteral("合同收付记录列表"), QStringLiteral("合同收付款列表"),
                                 QStringLiteral("当前合同没有收付记录，不能进行编辑操作。"), QString(), QString(), {}};
    // The order of this list is the order of placement in the three-column FieldGrid. Rows marked
    // false are still shown, as read-only text, but are not declared as inputs.
    l.fields = {
        {"edtPprACode", QStringLiteral("PprACode"), QStringLiteral("收付编号"), F::Text, false},
        {"edtPprDate", QStringLiteral("PprDate"), QStringLiteral("制单日期"), F::Text, false},
        {"edtPprMaker", QStringLiteral("PprMaker"), QStringLiteral("制单员"), F::Text, false},
        {"cbbPprType", QStringLiteral("PprType"), QStringLiteral("收付类别"), F::Choice, true, QStringLiteral("收付类别")},
        {"cbbPprPayMode", QStringLiteral("PprPayMode"), QStringLiteral("交易方式"), F::Choice, true, QStringLiteral("付款方式")},
        {"edtPprSCode", QStringLiteral("PprSCode"), QStringLiteral("票据编号"), F::Text, true},
        {"cbbPprCoin", QStringLiteral("PprCoin"), QStringLiteral("交易货币"), F::Choice, true, QStringLiteral("交易货币")},
        {"cbbPprCoinSign", QStringLiteral("PprCoinSign"), QStringLiteral("货币符号"), F::Choice, true, QStringLiteral("货币符号")},
        {"edtPprPJMoney", QStringLiteral("PprPJMoney"), QStringLiteral("票据余额"), F::Number, true},
        {"edtPprSJMoney", QStringLiteral("PprSJMoney"), QStringLiteral("实际金额"), F::Number, true},
        {"cbbPprBankName", QStringLiteral("PprBankName"), QStringLiteral("银行"), F::Text, true},
        {"cbbPprBankAccount", QStringLiteral("PprBankAccount"), QStringLiteral("账户"), F::Text, true},
        {"cbbPprBankNo", QStringLiteral("PprBankNo"), QStringLiteral("账号"), F::Text, true},
        {"edtPprAuditor", QStringLiteral("PprAuditor"), QStringLiteral("审核员"), F::Text, false},
        {"edtPprAuditDate", QStringLiteral("PprAuditDate"), QStringLiteral("审核日期"), F::Text, false},
        {"mmoPprMemo", QStringLiteral("PprMemo"), QStringLiteral("备注"), F::Memo, true},
    };
    return l;
}

// Unlike payments, warnings name PwUpDateMen and PwUpDate as editor fields, so editRecord stamps
// the operator and the business day into them.
ContractRecordPane::Layout makeWarnings()
{
    ContractRecordPane::Layout l{&ContractRecordKind::warnings(), "pnlPactWarning", "Pw", "cdsPactWarning", "grdPactWarning", 33,
                                 QStringLiteral("当前合同中，暂无预警记录"), QStringLiteral("合同预警列表"), QStringLiteral("预警明细表"),
                                 QStringLiteral("当前合同没有预警记录，不能进行编辑操作。"), QStringLiteral("PwUpDateMen"), QStringLiteral("PwUpDate"), {}};
    // edtPwQuoACode shows QuoACode, the field newRecord fills with the contract code; it is
    // read-only.
    l.fields = {
        {"edtPwACode", QStringLiteral("PwACode"), QStringLiteral("预警编号"), F::Text, false},
        {"edtPwQuoACode", QStringLiteral("QuoACode"), QStringLiteral("合同编号"), F::Text, false},
        {"cbbPwType", QStringLiteral("PwType"), QStringLiteral("预警类别"), F::Choice, true, QStringLiteral("预警类别")},
        {"edtPwBDate", QStringLiteral("PwBDate"), QStringLiteral("有效日期"), F::Date, true},
        {"edtPwEDate", QStringLiteral("PwEDate"), QStringLiteral("至"), F::Date, true},
        {"edtPwTitle", QStringLiteral("PwTitle"), QStringLiteral("预警主题"), F::Text, true},
        {"cbbPwDept", QStringLiteral("PwDept"), QStringLiteral("责任部门"), F::Choice, true, QStringLiteral("部门资料")},
        {"cbbPwDeptMen", QStringLiteral("PwDeptMen"), QStringLiteral("责任人"), F::Choice, true, QStringLiteral("雇员资料")},
        {"cbbPwProcess", QStringLiteral("PwProcess"), QStringLiteral("处理进程"), F::Choice, true, QStringLiteral("处理进程")},
        {"edtPwMaker", QStringLiteral("PwMaker"), QStringLiteral("制单人"), F::Text, false},
        {"edtPwDate", QStringLiteral("PwDate"), QStringLiteral("制单日"), F::Text, false},
        {"edtPwUpDateMen", QStringLiteral("PwUpDateMen"), QStringLiteral("修改人"), F::Text, false},
        {"edtPwUpDate", QStringLiteral("PwUpDate"), QStringLiteral("修改日"), F::Text, false},
        {"ckbPwOverAll", QStringLiteral("PwOverAll"), QStringLiteral("全局预警"), F::Flag, true},
        {"ckbPwFinish", QStringLiteral("PwFinish"), QStringLiteral("完成"), F::Flag, true},
        {"mmoPwContent", QStringLiteral("PwContent"), QStringLiteral("内容"), F::Memo, true},
    };
    return l;
}
} // namespace

// The static is built on the first call and lives to the end of the program. The pane keeps
// m_layout and m_kind as references, so they depend on this lifetime.
const ContractRecordPane::Layout &ContractRecordPane::Layout::payments()
{
    static const Layout l = makePayments();
    return l;
}

const ContractRecordPane::Layout &ContractRecordPane::Layout::warnings()
{
    static const Layout l = makeWarnings();
    return l;
}

// Builds "btn" + prefix + short name; for example prefix "Ppr" with "Audit" gives "btnPprAudit".
// Registration in the constructor and the lookup in showAuditCaption both go through here, so the
// two always agree.
QString ContractRecordPane::commandName(const char *what) const
{
    return QStringLiteral("btn%1%2").arg(QLatin1String(m_layout.prefix), QLatin1String(what));
}

// m_kind is bound to *layout.kind. The layout, and the kind it points to, must outlive the pane.
ContractRecordPane::ContractRecordPane(DocumentEditor *editor, const Layout &layout, QWidget *parent)
    : StatePane(parent), m_editor(editor), m_layout(layout), m_kind(*layout.kind)
{
    setObjectName(QLatin1String(layout.objectName));
    ScreenFrame *f = m_frame;
    f->toolBar()->setObjectName(QStringLiteral("tlb%1").arg(QLatin1String(layout.prefix)));
    f->toolBar()->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    f->toolBar()->setIconSize(QSize(16, 16));
    // The lambda returns the Latin-1 bytes of the full command name. The QByteArrays below keep
    // those bytes alive while constData() pointers are handed to the command declarations.
    auto name = [this](const char *what) { return commandName(what).toLatin1(); };
    // The names must outlive the commands' declaration only.
    const QByteArray nNew = name("New"), nEdit = name("Edit"), nDelete = name("Delete"), nCancel = name("Cancel"), nSave = name("Save"),
                     nExport = name("Export"), nPrint = name("Print"), nPrior = name("Prior"), nNext = name("Next"), nAudit = name("Audit");
    // The command lambdas call the methods unconditionally; each method checks the editing state
    // and the current record itself.
    f->addCommand({nNew.constData(), QStringLiteral("新建 &N"), QString(), Guard::Logged, "document-new"}, [this] { newRecord(); });
    f->addCommand({nEdit.constData(), QStringLiteral("编辑 &E"), QString(), Guard::Logged, "document-properties"}, [this] { editRecord(); });
    f->addCommand({nDelete.constData(), QStringLiteral("删除 &D"), QString(), Guard::Logged, "edit-delete"}, [this] { deleteRecord(); });
    f->addCommand({nCancel.constData(), QStringLiteral("取消 &C"), QString(), Guard::Logged, "edit-undo"}, [this] { cancel(); });
    f->addCommand({nSave.constData(), QStringLiteral("保存 &S"), QString(), Guard::Logged, "document-save"}, [this] { save(); });
    f->setEditCommands(QString::fromLatin1(nSave), QString::fromLatin1(nCancel));
    f->addSeparator();
    f->addCommand({nExport.constData(), QStringLiteral("导出 &E"), QString(), Guard::Logged, "document-save-as"}, [this] { exportRecords(); });
    // The print command gets its datasets from printDatasets at the moment it runs, so it prints
    // the current contract and record as they are then.
    f->addPrintCommand({nPrint.constData(), QStringLiteral("打印 &P"), QString(), Guard::Enable, "document-print"}, 21,
                       [this] { return printDatasets(); });
    f->addSeparator();
    f->addCommand({nPrior.constData(), QStringLiteral("前项 &P"), QString(), Guard::Logged, "go-previous"}, [this] { moveTo(m_rs->currentRow() - 1); });
    f->addCommand({nNext.constData(), QStringLiteral("后项 &X"), QString(), Guard::Logged, "go-next"}, [this] { moveTo(m_rs->currentRow() + 1); });
    // Each rule pairs a command with its state in browse and in edit. The record and navigation
    // commands work only in browse; 保存 and 取消 work only in edit.
    QList<ScreenFrame::StateRule> states = {
        {nNew.constData(), true, false},   {nEdit.constData(), true, false},  {nDelete.constData(), true, false},
        {nPrior.constData(), true, false}, {nNext.constData(), true, false},  {nPrint.constData(), true, false},
        {nExport.constData(), true, false}, {nSave.constData(), false, true}, {nCancel.constData(), false, true},
    };
    // Only kinds with an auditor field get the audit command. showAuditCaption tests the same
    // condition before it looks the command up.
    if (!m_kind.auditorField.isEmpty()) {
        f->addSeparator();
        f->addCommand({nAudit.constData(), QStringLiteral("审核 &A"), QString(), Guard::Logged, "emblem-default"}, [this] { toggleAudit(); });
        states << ScreenFrame::StateRule(nAudit.constData(), true, false);
    }

    // The record set must exist before addFields, which binds every widget to m_rs.
    m_rs = f->addRecordSet(layout.recordSet);
    m_grid = f->addGrid(layout.grid, layout.gridId, m_rs);
    m_grid->setEmptyText(layout.emptyText);

    // The fields of the current record beside the list.
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("spl%1").arg(QLatin1String(layout.prefix)));
    split->setChildrenCollapsible(false);
    auto *fields = new QWidget(split);
    auto *lay = new QVBoxLayout(fields);
    lay->setContentsMargins(2, 2, 2, 2);
    // The FieldGrid has three columns. The span of 3 passed to addFields lets the flag row and the
    // memo take the full width.
    FieldGrid g(lay, 3);
    // Only what addFields returns becomes editable in the edit state: the editable fields, plus
    // every flag and memo.
    f->declareInputs(addFields(f, m_rs, layout.fields, g, 3));
    lay->addStretch(1);
    split->addWidget(fields);
    split->addWidget(m_grid);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    f->content()->setContentsMargins(0, 0, 0, 0);
    f->content()->addWidget(split, 1);

    f->declareStates(states);
    // Keeps the audit caption in step with the selected record as the user moves through the grid.
    connect(m_rs, &RecordSet::currentChanged, this, &ContractRecordPane::showAuditCaption);
    SetDefault();
}

// Text, Number, Date and Choice fields each take a caption and a widget in the grid. Flags are
// gathered into one horizontal row widget, created on the first flag. That row is placed, with an
// empty caption and the full span, just before the next memo. Flags and memos are always returned
// as inputs; other kinds are returned only when editable.
QList<QWidget *> ContractRecordPane::addFields(ScreenFrame *f, RecordSet *rs, const QList<Field> &fields, FieldGrid &g, int span)
{
    QList<QWidget *> inputs;
    QWidget *flags = nullptr;
    QHBoxLayout *flagRow = nullptr;
    for (const Field &d : fields) {
        QWidget *w = nullptr;
        switch (d.type) {
        case Field::Text: {
            // The bank fields keep their drop-down names; they are free text.
            auto *e = f->make<QLineEdit>(d.name);
            e->setReadOnly(!d.editable);
            // Numbers are shown whole.
            if (d.field.endsWith(QLatin1String("ACode")))
                e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("HT-20240618-00000")) + 12);
            f->bind(e, rs, d.field);
            w = e;
            break;
        }
        case Field::Number: {
            QLineEdit *e = DocumentEditor::numberEdit(f, d.name);
            // Numbers are bound with 2 decimals.
            f->bind(e, rs, d.field, 2);
            w = e;
            break;
        }
        case Field::Date: {
            auto *e = f->make<NullableDateEdit>(d.name);
            f->bind(e, rs, d.field);
            w = e;
            break;
        }
        case Field::Choice: {
            auto *c = f->make<QComboBox>(d.name);
            f->bind(c, rs, d.field);
            // The dictionary name is copied into the lambda by value, so the refill does not
            // depend on the Field element that was passed in.
            const QString dictionary = d.dictionary;
            RefillOnEnter(c, [dictionary](QComboBox *box) { FillOtherCombo(dictionary, false, box); });
            w = c;
            break;
        }
        case Field::Flag: {
            auto *c = f->make<QCheckBox>(d.name);
            c->setText(d.caption);
            f->bind(c, rs, d.field);
            if (!flagRow) {
                flags = new QWidget(f->host());
                flagRow = new QHBoxLayout(flags);
                flagRow->setContentsMargins(0, 0, 0, 0);
            }
            flagRow->addWidget(c);
            inputs << c;
            // continue skips the shared tail, so a flag is never added to the grid as a row of its
            // own.
            continue;
        }
        case Field::Memo: {
            auto *m = f->make<QPlainTextEdit>(d.name);
            m->setFixedHeight(m->fontMetrics().height() * 2 + 12);
            f->bind(m, rs, d.field);
            inputs << m;
            // A pending flag row is closed with a stretch and placed before the memo. The row
            // pointer is then reset, so later flags start a new row.
            if (flagRow) {
                flagRow->addStretch(1);
                g.add(QString(), flags, span);
                flagRow = nullptr;
            }
            g.add(d.caption + QStringLiteral("："), m, span);
            continue;
        }
        }
        if (d.editable)
            inputs << w;
        // The caption gets the full-width colon "：" here; flags and memos take their captions in
        // their own branches.
        g.add(d.caption + QStringLiteral("："), w);
    }
    return inputs;
}

void ContractRecordPane::SetDefault()
{
    // Browse state: the grid is enabled again so the user can choose records, and the audit
    // caption shows the current record's state.
    m_frame->applyState(EditState::Browse);
    m_grid->setEnabled(true);
    showAuditCaption();
}

void ContractRecordPane::SetEdit()
{
    m_frame->applyState(EditState::Edit);
    // The record being edited stays the current one.
    m_grid->setEnabled(false);
}


void ContractRecordPane::load()
{
    // While editing, the reload is skipped, because reopening would throw away the unsaved record.
    if (editing())
        return;
    m_contract = m_editor->currentCode();
    ContractRecords::open(m_rs, m_kind, m_contract);
    // Columns are fitted to their contents, capped at 160.
    m_grid->fitColumnsToContents(160);
    showAuditCaption();
}

bool ContractRecordPane::selectNumber(const QString &number)
{
    // The search is linear and takes the first row whose number matches. When nothing matches, the
    // current row is left unchanged.
    for (int r = 0; r < m_rs->rowCount(); ++r)
        if (m_rs->value(r, m_kind.numberField).toString() == number) {
            m_rs->setCurrentRow(r);
            return true;
        }
    return false;
}

void ContractRecordPane::showAuditCaption()
{
    if (m_kind.auditorField.isEmpty())
        return;
    QAction *a = m_frame->command(commandName("Audit"));
    // A record counts as audited only when the set is open and its auditor field is non-empty.
    // With no records open, the caption reads 审核.
    const bool audited = m_rs->isOpen() && !m_rs->fieldValue(m_kind.auditorField).toString().isEmpty();
    a->setText(audited ? QStringLiteral("反审 &A") : QStringLiteral("审核 &A"));
}

void ContractRecordPane::newRecord()
{
    if (editing())
        return;
    const QString contract = m_editor->currentCode();
    // A record belongs to a stored contract: one not saved yet may still be
    // cancelled, or stored under another number.
    if (contract.isEmpty() || m_editor->isNewDocument() || !ContractRecords::contractStored(contract)) {
        Messages::info(m_kind.unsavedContractMessage());
        return;
    }
    // The set is reopened only when the contract changed or the set is closed. This way the new
    // row goes into the current contract's records and not into those of the previously shown
    // contract.
    if (m_contract != contract || !m_rs->isOpen())
        ContractRecords::open(m_rs, m_kind, contract);
    m_contract = contract;
    const QDate date = Session::businessDay();
    // The number is proposed from the business day before the insert. The same day is stored as
    // yyyy-MM-dd text in the date field.
    const QString number = ContractRecords::proposedNumber(m_kind, date);
    m_rs->insert();
    m_rs->setFieldValue(QStringLiteral("QuoACode"), contract);
    m_rs->setFieldValue(m_kind.dateField, date.toString(QStringLiteral("yyyy-MM-dd")));
    m_rs->setFieldValue(m_kind.numberField, number);
    m_rs->setFieldValue(m_kind.makerField, Session::current().operatorName);
    setEditing(true);
    // The fields were written straight into the record set, so the binder is refreshed to show
    // them in the widgets.
    m_frame->binder(m_rs)->refresh();
}

void ContractRecordPane::editRecord()
{
    if (editing())
        return;
    // Editing needs a current row that has a number. Otherwise the layout's editMissing message is
    // shown.
    if (m_rs->currentRow() < 0 || m_rs->fieldValue(m_kind.numberField).toString().isEmpty()) {
        Messages::info(m_layout.editMissing);
        return;
    }
    m_rs->edit();
    // Only layouts with an editor field (warnings) stamp the operator and the business day at the
    // start of an edit.
    if (!m_layout.editorField.isEmpty()) {
        m_rs->setFieldValue(m_layout.editorField, Session::current().operatorName);
        m_rs->setFieldValue(m_layout.editDateField, Session::businessDay().toString(QStringLiteral("yyyy-MM-dd")));
    }
    setEditing(true);
    m_frame->binder(m_rs)->refresh();
}

void ContractRecordPane::deleteRecord()
{
    // This returns silently, with no message, while editing or when there is no numbered current
    // record.
    if (editing() || m_rs->currentRow() < 0 || m_rs->fieldValue(m_kind.numberField).toString().isEmpty())
        return;
    if (!RecordLifecycle::askRemove())
        return;
    const int row = m_rs->currentRow();
    ContractRecords::remove(m_kind, m_rs->fieldValue(m_kind.idField));
    ContractRecords::open(m_rs, m_kind, m_contract);
    // The same row index is kept, clamped to the new end. For example, deleting row 4 of five rows
    // leaves four, and min(4, 3) selects row 3.
    if (m_rs->rowCount() > 0)
        m_rs->setCurrentRow(qMin(row, m_rs->rowCount() - 1));
    SetDefault();
}

void ContractRecordPane::cancel()
{
    if (!editing())
        return;
    // The number is read before cancel() because the reopen below resets the rows. A new record
    // that was never stored is not listed, so selectNumber finds nothing and leaves the reopened
    // set's current row.
    const QString number = m_rs->fieldValue(m_kind.numberField).toString();
    m_rs->cancel();
    setEditing(false);
    // Read again: a record whose save failed is still on the list as edited.
    ContractRecords::open(m_rs, m_kind, m_contract);
    selectNumber(number);
    showAuditCaption();
}

bool ContractRecordPane::save()
{
    if (!editing())
        return false;
    // The widgets are written into the record set and the row is posted before its values are
    // copied out. The map therefore holds every field of the current row under its field name.
    m_frame->binder(m_rs)->store();
    m_rs->post();
    QVariantMap values;
    for (int c = 0; c < m_rs->fieldCount(); ++c)
        values.insert(m_rs->fieldName(c), m_rs->value(m_rs->currentRow(), c));
    const QVariant id = m_rs->fieldValue(m_kind.idField);
    QString number = m_rs->fieldValue(m_kind.numberField).toString();
    // A failure reaches the user as the database's message; the record stays
    // on screen, still being edited, for another try.
    if (id.isNull() || !id.isValid()) {
        number = ContractRecords::insert(m_kind, m_contract, values).number;
    } else if (!ContractRecords::update(m_kind, id, values)) {
        Messages::info(QStringLiteral("当前%1已被删除，不能保存。").arg(m_kind.noun));
    }
    setEditing(false);
    ContractRecords::open(m_rs, m_kind, m_contract);
    selectNumber(number);
    showAuditCaption();
    return true;
}

void ContractRecordPane::toggleAudit()
{
    if (m_rs->currentRow() < 0 || m_rs->fieldValue(m_kind.numberField).toString().isEmpty())
        return;
    const QString number = m_rs->fieldValue(m_kind.numberField).toString();
    // The audit toggles on the stored auditor field. An audited record is cleared with an empty
    // name and a null date; an unaudited one gets the operator and the business day.
    const bool audited = !m_rs->fieldValue(m_kind.auditorField).toString().isEmpty();
    if (!ContractRecords::setAudit(m_kind, m_rs->fieldValue(m_kind.idField), audited ? QString() : Session::current().operatorName,
                                   audited ? QDate() : Session::businessDay()))
        Messages::info(QStringLiteral("当前%1已被删除。").arg(m_kind.noun));
    // The list is reread whether the call succeeded or not, and the record is reselected by its
    // number.
    ContractRecords::open(m_rs, m_kind, m_contract);
    selectNumber(number);
    showAuditCaption();
}

void ContractRecordPane::exportRecords()
{
    ExportGrid(m_grid, m_layout.exportTitle, true);
}

void ContractRecordPane::moveTo(int row)
{
    if (editing() || m_rs->rowCount() == 0)
        return;
    // The target row is clamped. For example, 前项 on row 0 asks for -1 and stays on 0; 后项 on the
    // last row stays there.
    m_rs->setCurrentRow(qBound(0, row, m_rs->rowCount() - 1));
}

QList<ReportDataset> ContractRecordPane::printDatasets() const
{
    // Nothing is printed for an empty or unstored contract.
    if (m_contract.isEmpty() || !ContractRecords::contractStored(m_contract))
        return {};
    QList<ReportDataset> out = ReportData::document(m_contract);
    // The templates see the record shown as the current one.
    for (ReportDataset &ds : out)
        if (ds.name() == m_layout.dataset && m_rs->currentRow() >= 0)
            ds.setCurrent(m_rs->currentRow());
    return out;
}
