/*
 * Builds a document register screen from a RegisterDef. A header record set is shown as tabbed
 * pages of fields above a list of documents, optionally with a lines grid beside the list and a
 * side menu of dictionaries. Commands are added according to the definition's rights and features;
 * the state rules declared in the constructor decide which work while browsing and which while
 * editing. New, edit, save, delete and audit run through a RecordLifecycle whose steps call back
 * into this class (prepareNew, storeDocument, the lock checks). Closing, copying, lines and
 * refresh are handled here directly. Moving the current header row reloads its lines and the audit
 * and close captions, and hooks.edit runs last, on the finished screen.
 */
#include "RegisterEditScreen.h"

#include "core/GridDefinition.h"
#include "core/MailDocuments.h"
#include "core/RecordSet.h"
#include "core/RegisterStore.h"
#include "core/Rights.h"
#include "core/RowValues.h"
#include "core/Session.h"
#include "report/RecordSetDataset.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FieldGrid.h"
#include "ui/GridExport.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "ui/NullableDateEdit.h"
#include "ui/NullableDateTimeEdit.h"
#include "ui/RadioChoice.h"
#include "ui/RecordFields.h"
#include "ui/RecordLifecycle.h"
#include "ui/RecordNavigation.h"
#include "ui/SendMailDialog.h"
#include "ui/ScreenRegistry.h"
#include "ui/SideMenu.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using Guard = ScreenFrame::Guard;

// Shown when a close finds the stored document changed or removed since it was read; it is also
// given to the lifecycle as its audit message for that case.
const QString kGone = QStringLiteral("该记录已被其他用户修改或删除。");
const QString kCloseCaption = QStringLiteral("结案 &O");
const QString kReopenCaption = QStringLiteral("反结 &O");

// The dataset's current row alone.
ReportDataset CurrentRowOnly(const ReportDataset &all)
{
    // Keeps the dataset's name and columns. A current row outside the range yields a dataset with
    // no rows.
    ReportDataset one(all.name(), all.columns());
    if (all.current() >= 0 && all.current() < all.rowCount())
        one.appendRow(all.row(all.current()));
    return one;
}

// Packets of 30 rows unless the grid definition gives its own size.
void setRegisterPacket(ScreenFrame *f, ConfiguredGrid *grid)
{
    // A PacketRec of zero or below falls back to 30. For example, 0 gives 30 and 50 gives 50.
    const int rows = f->gridDefinition(grid).PacketRec;
    grid->setPacketRec(rows > 0 ? rows : 30);
}
} // namespace

RegisterEditScreen::RegisterEditScreen(const RegisterDef &def, const RegisterHooks &hooks, QWidget *parent)
    : ModuleScreen(def.editClass.toLatin1().constData(), def.windowCaption.isEmpty() ? def.caption : def.windowCaption, parent), m_def(def)
{
    ScreenFrame *f = frame();
    const RegisterDef::Rights &r = m_def.rights;
    m_header = f->addRecordSet("cdsList");

    f->addCommand({"btnNew", QStringLiteral("新建 &N"), r.create, Guard::Logged, "document-new"}, [this] { startNew(false); });
    f->addCommand({"btnEdit", QStringLiteral("编辑 &E"), r.edit, Guard::Logged, "document-properties"}, [this] { editDocument(); });
    // Inert adds a Copy button that does nothing and asks no right, while None adds no Copy button
    // at all.
    if (m_def.copyMode == RegisterDef::CopyMode::Inert)
        f->addCommand({"btnCopy", QStringLiteral("复制 &C"), QString(), Guard::Silent, "edit-copy"}, [] {});
    else if (m_def.copyMode != RegisterDef::CopyMode::None)
        f->addCommand({"btnCopy", QStringLiteral("复制 &C"), r.copy, Guard::Logged, "edit-copy"}, [this] { copyDocument(); });
    f->addCommand({"btnDelete", QStringLiteral("删除 &D"), QString(), Guard::Logged, "edit-delete"}, [this] { deleteDocument(); });
    if (m_def.hasLines()) {
        f->addCommand({"btnAddLine", QStringLiteral("增行 &U"), QString(), Guard::Logged, "list-add"}, [this] { addLine(); });
        f->addCommand({"btnDeleteLine", QStringLiteral("删行 &I"), QString(), Guard::Logged, "list-remove"}, [this] { deleteLine(); });
    }
    f->addCommand({"btnSave", QStringLiteral("保存 &S"), QString(), Guard::Logged, "document-save"}, [this] { saveDocument(); });
    f->addCommand({"btnCancel", QStringLiteral("取消 &U"), QString(), Guard::Logged, "edit-undo"}, [this] { cancelDocument(); });
    f->addSeparator();
    AddRecordNavigation(f, m_header);
    f->addSeparator();
    // With a search screen, Find opens it in a tab; with only findWithoutSearch, Find is present
    // but does nothing.
    if (m_def.hasSearch())
        f->addCommand({"btnFind", QStringLiteral("查找 &F"), QString(), Guard::Logged, "edit-find"},
                      [this] { ScreenRegistry::openTab(m_def.searchClass); });
    else if (m_def.findWithoutSearch)
        f->addCommand({"btnFind", QStringLiteral("查找 &F"), QString(), Guard::Silent, "edit-find"}, [] {});
    // A negative printEdit means this screen offers neither print nor mail.
    if (m_def.printEdit >= 0)
        f->addPrintCommand({"btnPrint", QStringLiteral("打印 &P"), r.print, Guard::Enable, "document-print"}, m_def.printEdit,
                           [this]() -> QList<ReportDataset> {
                               // The header dataset holds every loaded row unless printCurrentOnly
                               // cuts it to the current one. A named lines dataset is added even
                               // without a lines record set, as an empty dataset with no columns.
                               QList<ReportDataset> out{DatasetFromRecordSet(m_def.editListDataset, m_header)};
                               if (m_def.printCurrentOnly)
                                   out.first() = CurrentRowOnly(out.first());
                               if (!m_def.editLinesDataset.isEmpty())
                                   out << (m_lines ? DatasetFromRecordSet(m_def.editLinesDataset, m_lines)
                                                   : ReportDataset(m_def.editLinesDataset, {}));
                               return out;
                           });
    if (m_def.printEdit >= 0)
        AddSendMailCommand(f, r.print, [this]() -> std::optional<MailDocument> {
            // Mail is built from stored values only, so an unsaved document or no selected row
            // stops it with a message.
            if (frame()->editing()) {
                Messages::info(QStringLiteral("请先保存当前单据，再发送邮件。"));
                return std::nullopt;
            }
            const int row = m_header->currentRow();
            if (row < 0 || row >= m_header->rowCount()) {
                Messages::info(QStringLiteral("请先选择要发送的单据。"));
                return std::nullopt;
            }
            QVariantMap values;
            // Every header column of the current row is passed by its name.
            for (int c = 0; c < m_header->fieldCount(); ++c)
                values.insert(m_header->fieldName(c), m_header->value(row, c));
            return MailDocuments::registerDocument(m_def, values, m_def.rights.print);
        });
    if (m_def.hasAudit())
        f->addCommand({"btnAudit", m_def.auditCaption, QString(), Guard::Logged, "emblem-default"}, [this] { toggleAudit(); });
    if (m_def.hasClosing())
        f->addCommand({"btnFinish", kCloseCaption, QString(), Guard::Logged, "changes-prevent"}, [this] { toggleClose(); });
    if (!r.importList.isEmpty())
        f->addCommand({"btnImport", QStringLiteral("导入 &I"), r.importList, Guard::Logged, "document-open"}, [this] { importList(); });
    if (!r.exportList.isEmpty())
        f->addCommand({"btnExport", QStringLiteral("导出 &E"), r.exportList, Guard::Logged, "document-save-as"},
                      [this] { ExportGrid(m_list, m_def.exportEdit, true); });
    f->addCommand({"btnRefresh", QStringLiteral("刷新 &R"), QString(), Guard::Logged, "view-refresh"}, [this] { refresh(); });
    f->addCommand({"btnClose", QStringLiteral("关闭 &C"), QString(), Guard::Logged, "window-close"}, [this] { closeScreen(); });

    // Header fields on their pages; the list and the lines below them.
    auto *pages = f->make<QTabWidget>("pgcBase");
    // The fields scroll when the screen is low, so that the lists keep rows
    // to show; the lines stand beside the list of documents.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scbBase"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(pages);
    buildFields(pages);
    m_list = f->addGrid("dbgrdhList", m_def.gridList, m_header);
    setRegisterPacket(f, m_list);
    m_list->setSearchPanel(true);
    m_list->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The vertical splitter keeps the fields at index 0 and the grids at index 1; showEvent relies
    // on that order when it sizes them.
    m_split = new QSplitter(Qt::Vertical, this);
    auto *right = m_split;
    right->setObjectName(QStringLiteral("splRight"));
    right->addWidget(scroll);
    if (m_def.hasLines()) {
        m_lines = f->addRecordSet("cdsLines");
        m_linesGrid = f->addGrid("dbgrdhLines", m_def.gridLines, m_lines);
        m_linesGrid->setEditing(false);
        auto *grids = new QSplitter(Qt::Horizontal, this);
        grids->setObjectName(QStringLiteral("splGrids"));
        grids->addWidget(m_list);
        grids->addWidget(m_linesGrid);
        // The document list takes three parts of the width to the lines' two, and neither can be
        // collapsed away.
        grids->setStretchFactor(0, 3);
        grids->setStretchFactor(1, 2);
        grids->setChildrenCollapsible(false);
        right->addWidget(grids);
    } else {
        right->addWidget(m_list);
    }
    // Extra height goes to the grids, not to the fields.
    right->setStretchFactor(0, 0);
    right->setStretchFactor(1, 1);
    right->setChildrenCollapsible(false);

    QList<SideMenuEntry> side;
    // A list without dictionaries has no side bar.
    for (const RegisterSideItem &item : std::as_const(m_def.sideBar)) {
        // An item marked separatorBefore gets an empty entry ahead of it.
        if (item.separatorBefore)
            side << SideMenuEntry{};
        // Each entry opens a dictionary through a ShowOtherForm command built from the item's
        // other type and window caption.
        side << SideMenuEntry{item.name, item.caption, item.right,
                              QStringLiteral("ShowOtherForm|%1|%2").arg(item.otherType, item.windowCaption)};
    }
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("splMain"));
    if (!side.isEmpty())
        split->addWidget(BuildSideMenu(f, this, QStringLiteral("基础资料"), side));
    split->addWidget(right);
    // Without a side menu, the right part is the only widget; with one, the menu starts 150 wide
    // and keeps its width when the window grows.
    split->setStretchFactor(0, side.isEmpty() ? 1 : 0);
    split->setStretchFactor(1, 1);
    if (!side.isEmpty())
        split->setSizes({150, 1000});
    f->content()->addWidget(split, 1);
    m_count = f->make<QLabel>("lblCount");
    f->statusBar()->addWidget(m_count, 1);

    QList<ScreenFrame::StateRule> rules;
    // These work while browsing only. Each is added only if it exists, since Copy, Print, Audit,
    // Finish, Import, Export and the navigation depend on the definition.
    for (const char *name : {"btnNew", "btnEdit", "btnCopy", "btnDelete", "btnFirst", "btnPrior", "btnNext", "btnLast", "btnPrint", "btnAudit",
                             "btnFinish", "btnImport", "btnExport", "btnRefresh"})
        if (f->command(QLatin1String(name)))
            rules << ScreenFrame::StateRule(name, true, false);
    // These work while editing only; the line commands exist only for registers with lines.
    for (const char *name : {"btnAddLine", "btnDeleteLine", "btnSave", "btnCancel"})
        if (f->command(QLatin1String(name)))
            rules << ScreenFrame::StateRule(name, false, true);
    // Find and Close work in both states.
    for (const char *name : {"btnFind", "btnClose"})
        if (f->command(QLatin1String(name)))
            rules << ScreenFrame::StateRule(name, true, true);
    // Only the Now buttons of writable fields follow the edit state; those of read-only fields
    // keep their initial state.
    for (QToolButton *b : std::as_const(m_nowButtons))
        rules << ScreenFrame::StateRule(b, false, true);
    // The list is locked while a document is edited: it is left by 保存 or 取消 only.
    rules << ScreenFrame::StateRule(m_list->view(), true, false) << ScreenFrame::StateRule(m_list->searchField(), true, false);
    f->declareStates(rules);

    // Moving to another row reloads lines and captions. A value change updates captions only when
    // it is on the current row, so audit and close stamps show at once.
    connect(m_header, &RecordSet::currentChanged, this, [this] { currentDocumentChanged(); });
    connect(m_header, &RecordSet::rowChanged, this, [this](int row) {
        if (row == m_header->currentRow())
            updateCaptions();
    });
    buildLifecycle();
    // A failed first load is caught here, and the screen still opens with an empty list.
    TryDb([this] { loadList(); });
    // Runs after the load so the screen starts browsing with picker buttons hidden and the lines
    // grid not editable.
    SetDefault();
    if (hooks.edit)
        hooks.edit(this);
}

void RegisterEditScreen::buildFields(QTabWidget *pages)
{
    ScreenFrame *f = frame();
    RecordFields make(f, m_header);
    QHash<QString, FieldGrid *> grids;
    QList<FieldGrid *> owned;
    QList<QWidget *> inputs;
    // Returns the page's FieldGrid, creating its tab on first use; an empty page name means 基本信息.
    // The first tab is tsBase, and later ones are numbered by how many grids exist, e.g. the
    // second is tsPage2.
    auto gridFor = [&](const QString &page) {
        const QString name = page.isEmpty() ? QStringLiteral("基本信息") : page;
        if (FieldGrid *g = grids.value(name))
            return g;
        auto *w = new QWidget;
        w->setObjectName(grids.isEmpty() ? QStringLiteral("tsBase") : QStringLiteral("tsPage%1").arg(grids.size() + 1));
        auto *lay = new QVBoxLayout(w);
        auto *g = new FieldGrid(lay, m_def.pairsPerRow);
        lay->addStretch(1);
        pages->addTab(w, name);
        grids.insert(name, g);
        owned << g;
        return g;
    };
    // The firm's names of the columns, read once at open.
    QHash<QString, QString> gridCaptions;
    // Captions from the list grid's definition replace the register's own, with "：" added. A blank
    // one, or a failed read, keeps fd.caption.
    if (m_def.captionsFromGrid)
        TryDb([&] {
            for (const RegisterField &fd : std::as_const(m_def.fields)) {
                const QString c = GridDefinitions::caption(m_def.gridList, fd.column).trimmed();
                if (!c.isEmpty())
                    gridCaptions.insert(fd.column, c + QStringLiteral("："));
            }
        });
    for (const RegisterField &fd : std::as_const(m_def.fields)) {
        FieldGrid *g = gridFor(fd.page);
        if (fd.newRow)
            g->newRow();
        QWidget *w = nullptr;
        QLayout *withButton = nullptr;
        QString caption = gridCaptions.value(fd.column, fd.caption);
        switch (fd.kind) {
        case RegisterField::Text:
            w = make.text(fd.column);
            break;
        case RegisterField::Choice:
            w = make.other(fd.column, fd.source);
            break;
        case RegisterField::Distinct:
            w = make.distinct(fd.column, m_def.table);
            break;
        case RegisterField::ClientNames:
            w = make.clientNames(fd.column);
            break;
        // The picker button is collected so SetDefault and SetEdit can hide and show it; it sits
        // right of the field in one row.
        case RegisterField::Picker: {
            QToolButton *button = nullptr;
            w = make.picked(fd.column, fd.source, fd.pickBack, &button);
            m_pickerButtons << button;
            auto *row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(2);
            row->addWidget(w, 1);
            row->addWidget(button);
            withButton = row;
            break;
        }
        case RegisterField::Number:
            // A negative decimals uses make.number with 2; zero or more uses fixedNumber with that
            // count.
            w = fd.decimals < 0 ? make.number(fd.column, 2) : make.fixedNumber(fd.column, fd.decimals);
            break;
        case RegisterField::Date:
            w = make.date(fd.column);
            break;
        case RegisterField::DateTime: {
            auto *dt = make.dateTime(fd.column);
            w = dt;
            if (fd.nowButton) {
                auto *button = f->make<QToolButton>(("btnNow" + fd.column.toLatin1()).constData());
                button->setText(QStringLiteral("现在"));
                button->setFocusPolicy(Qt::NoFocus);
                // Browsing, a date field is disabled rather than read-only:
                // the button asks the screen's state.
                connect(button, &QToolButton::clicked, dt, [this, dt] {
                    // Does nothing while browsing or when the field is read-only.
                    if (editing() && !dt->isReadOnly())
                        dt->setValue(QDateTime::currentDateTime());
                });
                if (!fd.readOnly)
                    m_nowButtons << button;
                auto *row = new QHBoxLayout;
                row->setContentsMargins(0, 0, 0, 0);
                row->setSpacing(2);
                row->addWidget(dt, 1);
                row->addWidget(button);
                withButton = row;
            }
            break;
        }
        case RegisterField::Memo: {
            auto *m = make.memo(fd.column);
            // Two text lines high plus 14 pixels, whatever the font.
            m->setFixedHeight(m->fontMetrics().lineSpacing() * 2 + 14);
            w = m;
            break;
        }
        case RegisterField::Check:
            // A check box carries its caption itself, so the label beside it is left empty.
            w = make.check(fd.column, fd.caption);
            caption.clear();
            break;
        case RegisterField::Radio:
            w = make.radio(fd.column, fd.choices);
            break;
        }
        if (withButton)
            g->add(caption, withButton, fd.span);
        else
            g->add(caption, w, fd.span);
        // Keyed by the lower-cased column; a later field on the same column replaces the earlier
        // entry.
        m_fieldWidgets.insert(fd.column.toLower(), w);
        // Only the line edit of the code column, matched without regard to case, gets this minimum
        // width.
        if (fd.column.compare(m_def.codeColumn, Qt::CaseInsensitive) == 0)
            if (auto *e = qobject_cast<QLineEdit *>(w))
                // A whole number (prefix, date and serial) stays in view,
                // however many fields share its row.
                e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("QJ-20240618-000000")) + 16);
        // A line edit or spin box becomes read-only and stays readable; any other widget is
        // disabled.
        if (fd.readOnly) {
            // Written by the program only: readable, never editable.
            if (auto *e = qobject_cast<QLineEdit *>(w))
                e->setReadOnly(true);
            else if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
                s->setReadOnly(true);
            else
                w->setEnabled(false);
        }
    }
    // Inputs given to the frame leave out read-only fields, found through the column each widget
    // is stored under. A widget not in m_fieldWidgets has no field and stays an input.
    for (QWidget *w : make.inputs()) {
        const QString column = m_fieldWidgets.key(w);
        const RegisterField *fd = m_def.field(column);
        if (!fd || !fd->readOnly)
            inputs << w;
    }
    f->declareInputs(inputs);
    // Narrower than its rows of fields (the navigation shown on a small
    // screen), a page takes fewer fields per row instead of cutting them off.
    if (QWidget *room = pages->parentWidget())
        for (FieldGrid *g : std::as_const(owned))
            g->reflowWithin(room, pages);
    // The FieldGrid helpers collected in owned are deleted here, once reflow has been set up.
    qDeleteAll(owned);
}

QString RegisterEditScreen::currentCode() const
{
    // Empty when the register has no code column or there is no current row; otherwise the current
    // code without surrounding spaces.
    if (m_def.codeColumn.isEmpty() || m_header->currentRow() < 0)
        return QString();
    return m_header->fieldValue(m_def.codeColumn).toString().trimmed();
}

void RegisterEditScreen::loadList(const QString &keepCode)
{
    // m_onlyCode, once showDocument sets it, narrows both the rows and the count.
    RegisterStore::openList(m_header, m_def, m_onlyCode);
    m_total = RegisterStore::countList(m_def, m_onlyCode);
    // Selects the first row whose code equals keepCode exactly. If none matches, the record set
    // keeps whatever row opening left current.
    if (!keepCode.isEmpty()) {
        for (int r = 0; r < m_header->rowCount(); ++r)
            if (m_header->value(r, m_def.codeColumn).toString() == keepCode) {
                m_header->setCurrentRow(r);
                break;
            }
    }
    updateCount();
    updateCaptions();
    m_list->fitColumnsToContents(260);
}

void RegisterEditScreen::showEvent(QShowEvent *event)
{
    ModuleScreen::showEvent(event);
    // Sizing happens on the first show only, when the splitter has its real height; later shows
    // keep the sizes the user set.
    if (m_sized)
        return;
    m_sized = true;
    // The fields as tall as they need, up to three fifths of the screen; the lists below take the rest.
    QWidget *fields = m_split->widget(0);
    // Index 0 is the scroll area built in the constructor, so the cast holds; the page's size hint
    // gives the height the fields want.
    const int wanted = qobject_cast<QScrollArea *>(fields)->widget()->sizeHint().height() + 4;
    const int total = m_split->height();
    // For example, a total of 800 with fields wanting 600: the top is min(600, 480) = 480 and the
    // lists get 320. The lists never get under 120.
    const int top = qMin(wanted, total * 3 / 5);
    m_split->setSizes({top, qMax(120, total - top)});
}

void RegisterEditScreen::currentDocumentChanged()
{
    if (m_lines) {
        // The lines are reopened for the new current code; TryDb catches a database failure.
        TryDb([this] { RegisterStore::openLines(m_lines, m_def, currentCode()); });
        m_linesGrid->fitColumnsToContents(200);
    }
    updateCaptions();
}

void RegisterEditScreen::updateCaptions()
{
    // With no row, neither audited nor closed applies, so the captions show 审核-style audit and 结案.
    const bool hasRow = m_header->currentRow() >= 0;
    if (QAction *a = frame()->command(QStringLiteral("btnAudit"))) {
        // Audited means the auditor column is filled; the button then offers unaudit.
        const bool audited = hasRow && !isEmptyValue(m_header->fieldValue(m_def.auditorColumn));
        a->setText(audited ? m_def.unauditCaption : m_def.auditCaption);
    }
    if (QAction *a = frame()->command(QStringLiteral("btnFinish"))) {
        const bool closed = hasRow && !isEmptyValue(m_header->fieldValue(m_def.closeDateColumn));
        a->setText(closed ? kReopenCaption : kCloseCaption);
    }
}

void RegisterEditScreen::updateCount()
{
    m_count->setText(QStringLiteral("记录总数：%1").arg(m_total));
}

bool RegisterEditScreen::isEmptyValue(const QVariant &v) const
{
    // Null, invalid and blank-after-trimming all count as empty. For example, "  " is empty while
    // "0" is not.
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty();
}

bool RegisterEditScreen::anyFilled(const QStringList &columns) const
{
    for (const QString &c : columns)
        if (!isEmptyValue(m_header->fieldValue(c)))
            return true;
    return false;
}

QString RegisterEditScreen::missingRequired() const
{
    // Returns the first failing column in definition order, or an empty string when all pass.
    for (const RegisterDef::Requirement &req : m_def.required) {
        const QVariant v = m_header->fieldValue(req.column);
        if (isEmptyValue(v))
            return req.column;
        // A positive minimum also needs a number no smaller than it; for example, minimum 1
        // rejects "0.5" and "abc".
        if (req.minimum > 0) {
            bool ok = false;
            const double d = v.toString().trimmed().toDouble(&ok);
            if (!ok || d < req.minimum)
                return req.column;
        }
    }
    return QString();
}

void RegisterEditScreen::SetDefault()
{
    ModuleScreen::SetDefault();
    // Picker buttons are hidden while browsing.
    for (QToolButton *b : std::as_const(m_pickerButtons))
        b->setVisible(false);
    if (m_linesGrid)
        m_linesGrid->setEditing(false);
}

void RegisterEditScreen::SetEdit()
{
    ModuleScreen::SetEdit();
    // A picker that is not part of this program leaves its field to typing.
    for (QToolButton *b : std::as_const(m_pickerButtons))
        b->setVisible(ScreenRegistry::hasPicker(b->property("pickerKind").toString()));
    if (m_linesGrid)
        m_linesGrid->setEditing(true);
}

void RegisterEditScreen::buildLifecycle()
{
    RecordLifecycle::Steps st;
    // The lifecycle reads the current code through this step for its messages and checks.
    st.current = [this] { return currentCode(); };
    st.setEditing = [this](bool edit) { edit ? SetEdit() : SetDefault(); };
    st.startNew = [this] { return prepareNew(); };
    st.startEdit = [this] {
        // A numbered document needs its number; a list row may have every field empty.
        if (m_header->currentRow() < 0 || (m_def.isNumbered() && currentCode().isEmpty()))
            return false;
        // Any filled edit-lock column refuses editing with the definition's message.
        if (anyFilled(m_def.editLocks())) {
            Messages::info(m_def.editLockMessage);
            return false;
        }
        m_header->edit();
        return true;
    };
    st.store = [this] { return storeDocument(); };
    // After a save, the lines are reread for the stored code, which may differ from the shown one
    // after renumbering.
    st.stored = [this] {
        if (m_lines)
            RegisterStore::openLines(m_lines, m_def, currentCode());
        updateCount();
        updateCaptions();
    };
    // Pending grid edits are committed before the header is cancelled; cancelDocument then rereads
    // the lines as stored.
    st.discard = [this] {
        if (m_linesGrid)
            m_linesGrid->commitEdits();
        m_header->cancel();
    };
    st.mayRemove = [this](const QString &) {
        if (NoAuthority(m_def.rights.remove))
            return false;
        // Removal needs the remove right, and no filled delete-lock column when any are defined.
        if (!m_def.deleteLockColumns.isEmpty() && anyFilled(m_def.deleteLockColumns)) {
            Messages::info(m_def.deleteLockMessage);
            return false;
        }
        return true;
    };
    st.remove = [this](const QString &code) {
        RegisterStore::remove(m_def, m_header->fieldValue(m_def.idColumn), code);
        m_header->remove();
        // The count never goes below zero.
        m_total = qMax<qint64>(0, m_total - 1);
        updateCount();
        return true;
    };
    st.mayAudit = [this](const QString &) {
        const bool hasRow = m_header->currentRow() >= 0;
        if (hasRow && m_def.hasClosing() && !isEmptyValue(m_header->fieldValue(m_def.closeDateColumn))) {
            Messages::info(m_def.closedAuditMessage);
            return false;
        }
        const bool audited = hasRow && !isEmptyValue(m_header->fieldValue(m_def.auditorColumn));
        // Taking an audit away asks the unaudit right when one is defined, otherwise the audit
        // right.
        const QString right = audited && !m_def.rights.unaudit.isEmpty() ? m_def.rights.unaudit : m_def.rights.audit;
        // Without a document there is nothing to mark and nothing to say.
        return !NoAuthority(right) && !currentCode().isEmpty();
    };
    st.audit = [this](const QString &, int version) -> std::optional<QVariantMap> {
        // Toggles from the current state: an empty auditor column sets the audit, a filled one
        // clears it.
        const bool audited = !isEmptyValue(m_header->fieldValue(m_def.auditorColumn));
        QVariantMap stamped;
        // A false return from the store, checked against version, yields nullopt and nothing is
        // stamped.
        if (!RegisterStore::setAudit(m_def, m_header->fieldValue(m_def.idColumn), !audited, &stamped, version))
            return std::nullopt;
        return stamped;
    };
    st.auditGone = kGone;
    st.audited = [this] { updateCaptions(); };
    m_life = new RecordLifecycle(frame(), std::move(st), this);
    // Saves and audits are checked against this version column of the header.
    m_life->setRecord(m_header, RegisterStore::versionColumn(m_def));
}

bool RegisterEditScreen::isNewDocument() const
{
    // A document counts as new when the lifecycle created it or a RightAndFlag copy marked it.
    return m_life->isNew() || m_copyMarksNew;
}

bool RegisterEditScreen::startNew(bool askRight)
{
    if (editing())
        return false;
    // Only a Copy that asks for it checks the create right here; the New command has its own
    // right.
    if (askRight && NoAuthority(m_def.rights.create))
        return false;
    // Any earlier copy mark is cleared so a plain New is not treated as a flagged copy.
    m_copyMarksNew = false;
    return m_life->beginNew();
}

bool RegisterEditScreen::prepareNew()
{
    const QDate today = Session::businessDay();
    // Numbered first: a missing rule leaves the screen as it was.
    const QString code = m_def.isNumbered() ? RegisterStore::nextNumber(m_def, today) : QString();
    // Edit state before the new row: its widgets take the new values writable.
    SetEdit();
    m_header->insert();
    if (!m_def.dateColumn.isEmpty())
        m_header->setFieldValue(m_def.dateColumn, today);
    if (!m_def.codeColumn.isEmpty() && m_def.isNumbered())
        m_header->setFieldValue(m_def.codeColumn, code);
    if (!m_def.makerColumn.isEmpty())
        m_header->setFieldValue(m_def.makerColumn, Session::current().operatorName);
    // Definition defaults apply after the date, code and maker, so a default on the same column
    // wins.
    for (const RegisterDef::Default &d : std::as_const(m_def.newDefaults)) {
        switch (d.value) {
        case RegisterDef::DefaultValue::BusinessDate:
            m_header->setFieldValue(d.column, today);
            break;
        case RegisterDef::DefaultValue::Now:
            // Combines the business day with the current time of day, not the current date.
            m_header->setFieldValue(d.column, QDateTime(today, QTime::currentTime()));
            break;
        case RegisterDef::DefaultValue::Text:
            m_header->setFieldValue(d.column, d.text);
            break;
        }
    }
    updateCaptions();
    emit documentStarted();
    return true;
}

bool RegisterEditScreen::newDocument()
{
    return startNew(false);
}

bool RegisterEditScreen::copyDocument()
{
    if (editing())
        return false;
    // RightOnly and RightAndFlag copy nothing here and return true; RightAndFlag only marks the
    // next save as new.
    switch (m_def.copyMode) {
    case RegisterDef::CopyMode::None:
    case RegisterDef::CopyMode::Inert:
        return false;
    case RegisterDef::CopyMode::RightOnly:
        return true;
    case RegisterDef::CopyMode::RightAndFlag:
        m_copyMarksNew = true;
        return true;
    case RegisterDef::CopyMode::Buffer:
        break;
    }
    QVariantMap buffer;
    // With no current row the buffer stays empty, and Copy acts as a plain New.
    if (m_header->currentRow() >= 0)
        for (const QString &c : std::as_const(m_def.copyColumns))
            buffer.insert(c, m_header->fieldValue(c));
    // The New that Copy performs asks its own right when Copy has another one.
    const bool ask = m_def.rights.copy.isEmpty() || m_def.rights.copy != m_def.rights.create;
    if (!startNew(ask))
        return false;
    // Every buffered field, empty ones too: what the source left empty stays
    // empty in the copy instead of taking the new document's defaults.
    for (auto it = buffer.constBegin(); it != buffer.constEnd(); ++it)
        m_header->setFieldValue(it.key(), it.value());
    return true;
}

bool RegisterEditScreen::editDocument()
{
    m_copyMarksNew = false;
    return m_life->beginEdit();
}

bool RegisterEditScreen::deleteDocument()
{
    return m_life->remove();
}

bool RegisterEditScreen::addLine()
{
    if (!editing() || !m_lines)
        return false;
    // A document without a code cannot take lines; the new line is tied to it through the lines'
    // code column.
    const QString code = currentCode();
    if (code.isEmpty())
        return false;
    m_linesGrid->commitEdits();
    m_lines->insert();
    m_lines->setFieldValue(m_def.lines.codeColumn, code);
    m_linesGrid->enterCurrentRow({m_def.lines.codeColumn});
    return true;
}

bool RegisterEditScreen::deleteLine()
{
    // Needs editing, a lines record set and a current line.
    if (!editing() || !m_lines || m_lines->rowCount() == 0 || m_lines->currentRow() < 0)
        return false;
    m_linesGrid->commitEdits();
    m_lines->remove();
    return true;
}

bool RegisterEditScreen::saveDocument()
{
    return m_life->save();
}

bool RegisterEditScreen::storeDocument()
{
    if (m_linesGrid)
        m_linesGrid->commitEdits();
    // Any missing or too-small required field stops the save with one message, before anything is
    // stored.
    if (!missingRequired().isEmpty()) {
        Messages::info(m_def.requiredMessage);
        return false;
    }
    // Read before storing, because the flag decides whether the id is written back and the count
    // grows.
    const bool isNew = isNewDocument();
    const QString shown = currentCode();
    const QDate date = m_def.dateColumn.isEmpty() ? QDate() : VariantToDate(m_header->fieldValue(m_def.dateColumn));
    // A failure throws before anything below: the document stays in the edit state.
    const RegisterStore::Saved saved = RegisterStore::save(m_def, m_header, m_lines, isNew, date);
    const int row = m_header->currentRow();
    // The stored code replaces the shown one, since the store may have renumbered it.
    if (m_def.isNumbered())
        m_header->setValue(row, m_def.codeColumn, saved.code);
    // The id is written back for new documents only, and only when the store returned one.
    if (isNew && saved.id.isValid())
        m_header->setValue(row, m_def.idColumn, saved.id);
    m_header->markStored(row);
    // The next save compares with what this one stored.
    m_life->setVersion(saved.version);
    if (isNew)
        ++m_total;
    m_copyMarksNew = false;
    emit documentSaved(saved.code);
    // For example, shown "X" taken meanwhile by another user: the document was stored as
    // saved.code, and the user is told both numbers.
    if (saved.renumbered)
        Messages::info(QStringLiteral("单据编号“%1”已被其他用户使用，本单据已保存为“%2”。").arg(shown, saved.code));
    return true;
}

void RegisterEditScreen::cancelDocument()
{
    m_life->cancel();
    // The copy mark ends with the cancel, so the next save is not taken as new.
    m_copyMarksNew = false;
    // The lines as stored.
    currentDocumentChanged();
}

void RegisterEditScreen::putStamped(const QVariantMap &stamped)
{
    const int row = m_header->currentRow();
    for (auto it = stamped.constBegin(); it != stamped.constEnd(); ++it)
        m_header->setValue(row, it.key(), it.value());
    m_header->markStored(row);
    updateCaptions();
}

void RegisterEditScreen::toggleAudit()
{
    if (m_def.hasAudit())
        m_life->toggleAudit();
}

void RegisterEditScreen::toggleClose()
{
    // Not while editing, and only for registers with closing.
    if (editing() || !m_def.hasClosing())
        return;
    const bool hasRow = m_header->currentRow() >= 0;
    const bool closed = hasRow && !isEmptyValue(m_header->fieldValue(m_def.closeDateColumn));
    // Reopening asks the reopen right and closing the close right, decided by whether the close
    // date is filled.
    if (NoAuthority(closed ? m_def.rights.reopen : m_def.rights.close))
        return;
    if (currentCode().isEmpty())
        return;
    // When the definition gives closeNeedsAuditMessage, closing needs a filled auditor column;
    // reopening never does.
    if (!closed && !m_def.closeNeedsAuditMessage.isEmpty() && isEmptyValue(m_header->fieldValue(m_def.auditorColumn))) {
        Messages::info(m_def.closeNeedsAuditMessage);
        return;
    }
    QVariantMap stamped;
    // The store checks the version now in the row; a false return means the document changed or
    // was removed, and kGone is shown.
    if (!RegisterStore::setClosed(m_def, m_header->fieldValue(m_def.idColumn), !closed, &stamped, RegisterStore::versionOf(m_def, m_header))) {
        Messages::info(kGone);
        return;
    }
    putStamped(stamped);
}

void RegisterEditScreen::refresh()
{
    // Ignored while editing, so unsaved changes are not thrown away.
    if (editing())
        return;
    // The current code is kept so loadList can reselect it after reopening.
    const QString keep = currentCode();
    if (m_lines)
        m_lines->close();
    m_header->close();
    loadList(keep);
}

bool RegisterEditScreen::showDocument(const QString &code)
{
    if (editing()) {
        Messages::info(QStringLiteral("请先保存或取消正在编辑的单据。"));
        return false;
    }
    // m_onlyCode stays set for later loads, so refresh also shows only this document.
    m_onlyCode = code;
    SetDefault();
    loadList(code);
    return true;
}

void RegisterEditScreen::importList()
{
    if (editing())
        return;
    // The import window belongs to the administration; without it the command says so.
    if (!ScreenRegistry::hasDialog(QStringLiteral("TfrmImport"))) {
        Messages::info(QStringLiteral("该功能尚未提供"));
        return;
    }
    // The list grid's number is passed to the import dialog, and the list is refreshed after it
    // returns, whatever it did.
    ScreenRegistry::runDialog(QStringLiteral("TfrmImport|%1").arg(m_def.gridList), this);
    refresh();
}
