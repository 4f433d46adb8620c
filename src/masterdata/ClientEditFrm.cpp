/*
 * Builds the client record window over the client list's current row; the protected constructor
 * takes another Kind for the supplier window. The constructor adds the commands, lays out
 * ClientFields with the category field and its button, and may relabel fields from grid layout 9.
 * It then declares which commands and inputs are live in browse and in edit state, and starts in
 * browse state. save runs its checks inside saveRow in this order: required fields, then the
 * C01QP002 salesman check, then, for new rows, unique code and name. After that it either inserts
 * and takes the new ClientID, or updates against the version column.
 */
#include "ClientEditFrm.h"
#include "ClientFields.h"
#include "PagedListFrm.h"

#include "core/Clients.h"
#include "core/Config.h"
#include "core/RecordSet.h"
#include "report/RecordSetDataset.h"
#include "ui/Messages.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {
using Guard = ScreenFrame::Guard;

const QString kDuplicateCode = QStringLiteral("客户编号或供应商编号不能重复：\n\n"
                                              "　1、请重新编辑客户编号或供应商编号，并重试；\n"
                                              "　2、建议客户编号及供应商编号前分别增加不同的前缀。");
}

// The client texts and the rights S03B02B02 to S03B02B05, with grid captions turned on.
TfrmClientEdit::Kind TfrmClientEdit::clientKind()
{
    return {"TfrmClientEdit", QStringLiteral("客户"), QStringLiteral("客户资料"), QStringLiteral("S03B02B02"), QStringLiteral("S03B02B03"),
            QStringLiteral("S03B02B04"), QStringLiteral("S03B02B05"), true};
}

TfrmClientEdit::TfrmClientEdit(PagedListScreen *list, int mode, QWidget *parent) : TfrmClientEdit(clientKind(), list, mode, parent) {}

TfrmClientEdit::TfrmClientEdit(const Kind &kind, PagedListScreen *list, int mode, QWidget *parent)
    : MasterRecordWindow(kind.className, QStringLiteral("编辑") + kind.noun, list, mode, parent), m_kind(kind)
{
    ScreenFrame *f = frame();
    // Only "编辑 &E" is given this enable predicate.
    const auto hasRow = [this] { return rows()->isOpen() && rows()->currentRow() >= 0; };
    f->addCommand({"btnNew", QStringLiteral("新建 &N"), kind.newRight, Guard::Logged, "document-new"}, [this] { newRow(); });
    f->addCommand({"btnEdit", QStringLiteral("编辑 &E"), kind.editRight, Guard::Logged, "document-edit", hasRow}, [this] { editRow(); });
    f->addCommand({"btnDelete", QStringLiteral("删除 &D"), kind.deleteRight, Guard::Logged, "edit-delete"}, [this] { deleteRow(); });
    f->addCommand({"btnSave", QStringLiteral("保存 &S"), QString(), Guard::Logged, "document-save"}, [this] { save(); });
    f->addCommand({"btnCancel", QStringLiteral("取消 &C"), QString(), Guard::Logged, "edit-undo"}, [this] { cancel(); });
    f->addSeparator();
    addNavigation();
    f->addSeparator();
    // Print group 3 prints the current rows as the dataset 客户明细表, whatever the kind.
    f->addPrintCommand({"btnPrint", QStringLiteral("打印 &P"), kind.printRight, Guard::Enable, "document-print"}, 3,
                       [this]() -> QList<ReportDataset> { return {DatasetFromRecordSet(QStringLiteral("客户明细表"), rows())}; });
    f->addCommand({"btnClose", QStringLiteral("关闭 &Q"), QString(), Guard::Logged, "window-close"}, [this] { reject(); });

    QToolButton *typeButton = nullptr;
    QLineEdit *typeField = makeCategoryField("edtTypeName", "btnClientType", kind.kind, &typeButton, true);
    // Any kind other than 客户 gets the supplier labels.
    const ClientFields::Labels labels = kind.kind == QStringLiteral("客户") ? ClientFields::clientLabels() : ClientFields::supplierLabels();
    m_fields = new ClientFields(f, rows(), labels, typeField, typeButton);
    // The category field is bound to TypeName here; ClientFields only places it in the layout.
    f->bind(typeField, rows(), QStringLiteral("TypeName"));
    if (kind.gridCaptions) {
        // Only the seven first-page columns listed can take captions from layout 9; the other
        // labels keep their fixed text.
        TryDb([this] {
            m_fields->useGridCaptions(9, {QStringLiteral("ClientGrade"), QStringLiteral("ClientAbbr"), QStringLiteral("ClientLegal"),
                                          QStringLiteral("ClientContact"), QStringLiteral("ClientContactMP"), QStringLiteral("ClientTel"),
                                          QStringLiteral("ClientFax")});
        });
    }
    f->content()->addWidget(m_fields->pages(), 1);
    f->addTipLine(QStringLiteral("ClientEdit"));
    f->setTipInterval(8000);

    // Each rule names a command, or the type button, with whether it is enabled in browse state
    // and in edit state. For example, btnSave is off while browsing and on while editing, and
    // btnClose is on in both.
    QList<ScreenFrame::StateRule> states{{"btnNew", true, false},   {"btnEdit", true, false},  {"btnDelete", true, false},
                                         {"btnSave", false, true},  {"btnCancel", false, true}, {"btnFirst", true, false},
                                         {"btnPrior", true, false}, {"btnNext", true, false},  {"btnLast", true, false},
                                         {"btnPrint", true, false}, {"btnClose", true, true},  {typeButton, false, true}};
    f->declareStates(states);
    f->declareInputs(m_fields->inputs());
    resize(780, 560);
    // Entering browse state here makes the commands match the rule table from the start.
    SetDefault();
}

void TfrmClientEdit::SetEdit()
{
    MasterRecordWindow::SetEdit();
    // The code is the key of the saved row; the name follows C01QP001.
    if (!isNewRow()) {
        m_fields->code()->setReadOnly(true);
        bool renames = false;
        // If the read fails, renames stays false, and the name stays read-only.
        TryDb([&] { renames = GetConfigValue(QStringLiteral("C01QP001")); });
        m_fields->name()->setReadOnly(!renames);
    }
}

void TfrmClientEdit::updateCaption()
{
    if (!editing())
        setWindowTitle(QStringLiteral("查看") + m_kind.noun);
    else
        setWindowTitle((isNewRow() ? QStringLiteral("新建") : QStringLiteral("编辑")) + m_kind.noun);
}

void TfrmClientEdit::newRow()
{
    if (!rows()->isOpen())
        return;
    // ClientFlag is set on the new row so that it carries this window's kind from the start; a
    // false return from beginNewRow ends here.
    if (!beginNewRow([this] { setValue(QStringLiteral("ClientFlag"), m_kind.kind); }))
        return;
    m_fields->pages()->setCurrentIndex(0);
    m_fields->code()->setFocus();
}

void TfrmClientEdit::editRow()
{
    if (beginEdit())
        m_fields->pages()->setCurrentIndex(0);
}

void TfrmClientEdit::typePicked(const QString &code, const QString &name)
{
    setValue(QStringLiteral("TypeName"), name);
    setValue(QStringLiteral("ClientType"), code);
}

void TfrmClientEdit::save()
{
    saveRow([this] {
        // The trimmed texts are checked and written back, so a name typed as " 大华 " is stored as
        // "大华".
        const QString code = text(QStringLiteral("ClientCode")).trimmed();
        const QString name = text(QStringLiteral("ClientName")).trimmed();
        if (code.isEmpty() || name.isEmpty() || text(QStringLiteral("TypeName")).trimmed().isEmpty()) {
            Messages::info(QStringLiteral("编号、名称、类别为必填项目！"));
            return false;
        }
        // The salesman is required only while the setting C01QP002 is on.
        if (GetConfigValue(QStringLiteral("C01QP002")) && text(QStringLiteral("ClientSalesman")).trimmed().isEmpty()) {
            Messages::info(QStringLiteral("系统已经启动专管检测，请为当前往来分配专管操作员！"));
            return false;
        }
        // Uniqueness of code and name is checked only for new rows.
        if (isNewRow()) {
            if (Clients::codeExists(code)) {
                Messages::info(kDuplicateCode);
                return false;
            }
            if (Clients::nameExists(name)) {
                Messages::info(QStringLiteral("客户名称或供应商名称不能重复！"));
                return false;
            }
            setValue(QStringLiteral("ClientCode"), code);
        }
        setValue(QStringLiteral("ClientName"), name);
        setValue(QStringLiteral("ClientFlag"), m_kind.kind);
        const QVariantMap values = currentValues(Clients::columns());
        if (isNewRow()) {
            QVariant id;
            // A refused insert shows the same duplicate-code message as the check above.
            if (!Clients::insert(m_kind.kind, values, &id)) {
                Messages::info(kDuplicateCode);
                return false;
            }
            setValue(QStringLiteral("ClientID"), id);
            // The new row starts at version 0, which the next update passes as the version it
            // read.
            setValue(Clients::versionColumn(), 0);
        } else {
            // Refused with who changed it and when if another workstation saved
            // or deleted the row meanwhile; the edits stay on screen.
            const QString column = Clients::versionColumn();
            // update gets the version read with the row, and its result becomes the row's version.
            setValue(column, Clients::update(m_kind.kind, values, version(column)));
        }
        return true;
    });
}

void TfrmClientEdit::cancel()
{
    discard();
}

void TfrmClientEdit::deleteRow()
{
    // Deletion is refused with this message when usedByDocuments reports the row's ClientCode as
    // in use.
    deleteCurrentRow(QStringLiteral("ClientCode"), Clients::usedByDocuments, Clients::remove,
                     QStringLiteral("该记录在报价单或合同中已经被引用，不允许删除。"));
}
