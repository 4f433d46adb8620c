/*
 * Edits one document of a DocumentKind (quotation or contract) through a header record set, a line
 * record set and a ComponentPane for the current line's components. m_codes is the list of
 * document codes the user moves through, and m_pos is the index of the one on screen; loadCurrent
 * opens the header and lines for it. New, edit, save, cancel, delete and audit run through a
 * RecordLifecycle, which calls back into the Steps set up in buildLifecycle. storeDocument sends
 * the header, the lines, the ids of deleted lines and the line formula to Documents::save in one
 * call, then rereads. While the component pane edits, componentsEditing locks this screen's tool
 * bar and line grid.
 */
#include "DocumentEditor.h"
#include "ChooseClientOrSupplierFrm.h"
#include "ChooseGoodsForBillFrm.h"
#include "ComponentPane.h"

#include "core/Config.h"
#include "core/DocumentWorkbook.h"
#include "core/Documents.h"
#include "core/MailDocuments.h"
#include "core/RecordSet.h"
#include "core/ReportData.h"
#include "core/Rights.h"
#include "core/RowValues.h"
#include "core/Session.h"
#include "ui/ComboRefill.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FieldBinder.h"
#include "ui/FieldGrid.h"
#include "ui/FileDialogs.h"
#include "ui/GridExport.h"
#include "ui/GridProxyModel.h"
#include "ui/GridStyle.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "ui/NullableDateEdit.h"
#include "ui/NumberInput.h"
#include "ui/PrintMenuCommands.h"
#include "ui/RecordLifecycle.h"
#include "ui/RecordSetModel.h"
#include "ui/SendMailDialog.h"
#include "ui/ScreenRegistry.h"
#include "ui/WidgetFills.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDoubleValidator>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
using Guard = ScreenFrame::Guard;

const QString kAudited = QStringLiteral("单据已经被审核，不能进行编辑！");
const QString kNotStored = QStringLiteral("单据未保存，不能审核或反审核。");
const QString kUnknownClient = QStringLiteral("往来资料中不存在您输入的对方单位名称！");
const QString kCopyNotStored = QStringLiteral("单据未保存，不能复制。");
// The copy's number is said at once: a copy of the other kind is not shown here.
const QString kCopied = QStringLiteral("单据已复制并保存，新单号：%1。");
const QString kFirstLine = QStringLiteral("当前选择的行已经显示在首行！");
const QString kLastLine = QStringLiteral("当前选择的行已经显示在最后行！");

// Business day as yyyy-MM-dd text, the format used for QuoDate and QuoUpDateDate.
QString today()
{
    return Session::businessDay().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

DocumentEditor::DocumentEditor(const char *className, const DocumentKind &kind, const QString &caption, QWidget *parent)
    : ModuleScreen(className, caption, parent), m_kind(kind)
{
    // The two record sets are created first, because the widgets built by buildHeaderPages and
    // buildLines bind to them.
    ScreenFrame *f = frame();
    m_header = f->addRecordSet("cdsQuo");
    m_lines = f->addRecordSet("cdsQuos");
    buildCommands();

    // Side bar | header pages over the lines and components.
    auto *outer = new QSplitter(Qt::Horizontal, this);
    outer->setObjectName(QStringLiteral("splMain"));
    outer->setChildrenCollapsible(false);
    m_sideBar = f->make<QToolBox>("nbQuote");
    outer->addWidget(m_sideBar);
    auto *main = new QSplitter(Qt::Vertical, outer);
    main->setChildrenCollapsible(false);
    m_headerPages = f->make<QTabWidget>("pgcQuo");
    main->addWidget(m_headerPages);
    auto *lower = new QSplitter(Qt::Horizontal, main);
    lower->setObjectName(QStringLiteral("splLines"));
    lower->setChildrenCollapsible(false);
    m_linePages = f->make<QTabWidget>("pgcQuos");
    m_componentPages = f->make<QTabWidget>("pgcQuosItem");
    lower->addWidget(m_linePages);
    lower->addWidget(m_componentPages);
    lower->setStretchFactor(0, 1);
    lower->setStretchFactor(1, 1);
    main->addWidget(lower);
    main->setStretchFactor(0, 0);
    main->setStretchFactor(1, 1);
    outer->addWidget(main);
    outer->setStretchFactor(0, 0);
    outer->setStretchFactor(1, 1);
    f->content()->setContentsMargins(2, 2, 2, 0);
    f->content()->addWidget(outer, 1);

    // The order matters. The builders fill m_inputs, m_editButtons and m_components before
    // declareStates and the connections below use them. m_count must exist before reloadList calls
    // showCount.
    buildHeaderPages();
    buildLines();
    buildSideBar();
    declareStates();

    m_count = f->make<QLabel>("lblRecordCount");
    f->statusBar()->addWidget(m_count, 1);

    // Opening: the formulas of the lines, the configured captions, the
    // optional areas, the list.
    TryDb([this] {
        m_lineFormula = GetGridFormula(m_kind.lineGrid);
        m_componentFormula = GetGridFormula(m_kind.componentGrid);
    });
    if (m_lineFormula.trimmed().isEmpty())
        Messages::info(m_kind.emptyLineFormulaMessage());
    if (m_componentFormula.trimmed().isEmpty())
        Messages::info(m_kind.emptyComponentFormulaMessage());
    TryDb([this] { applyConfiguredCaptions(); });
    // The component pages stay visible when the option cannot be read.
    bool components = true;
    TryDb([&] { components = GetConfigValue(m_kind.optComponents); });
    m_componentPages->setVisible(components);

    // Moving to another line reloads its components, except while the component pane is editing,
    // where a reload would discard its changes.
    connect(m_lines, &RecordSet::currentChanged, this, [this] {
        if (!m_components->editing())
            TryDb([this] { m_components->load(); });
    });
    connect(m_components, &ComponentPane::editingChanged, this, &DocumentEditor::componentsEditing);

    buildLifecycle();
    TryDb([this] { reloadList(); });
    SetDefault();
}

void DocumentEditor::buildCommands()
{
    ScreenFrame *f = frame();
    const DocumentKind::Rights &r = m_kind.rights;
    // Commands with a right from the kind pass it to the frame; those given QString() declare no
    // right of their own here.
    f->addCommand({"btnNew", QStringLiteral("新建 &N"), r.add, Guard::Logged, "document-new"}, [this] { newDocument(); });
    f->addCommand({"btnEdit", QStringLiteral("编辑 &E"), r.edit, Guard::Logged, "document-properties"}, [this] { editDocument(); });
    auto *copyMenu = f->make<QMenu>("pmCopy");
    QAction *toQuote = copyMenu->addAction(QStringLiteral("复制为报价"));
    toQuote->setObjectName(QStringLiteral("mniCopyToQuote"));
    QAction *toPact = copyMenu->addAction(QStringLiteral("复制为合同"));
    toPact->setObjectName(QStringLiteral("mniCopyToPact"));
    // Copies run inside TryDb, so a database failure is reported and the screen stays as it was.
    connect(toQuote, &QAction::triggered, this, [this] { TryDb([this] { copyTo(DocumentKind::quotation()); }); });
    connect(toPact, &QAction::triggered, this, [this] { TryDb([this] { copyTo(DocumentKind::contract()); }); });
    f->addMenuCommand({"btnCopy", QStringLiteral("复制 &K"), QString(), Guard::Logged, "edit-copy"}, copyMenu);
    // The right is asked after the check for a document.
    f->addCommand({"btnDelete", QStringLiteral("删除 &D"), QString(), Guard::Logged, "edit-delete"}, [this] { deleteDocument(); });
    f->addSeparator();
    f->addCommand({"btnAddLine", QStringLiteral("增行 &U"), QString(), Guard::Logged, "list-add"}, [this] { addLine(); });
    f->addCommand({"btnDeleteLine", QStringLiteral("删行 &I"), QString(), Guard::Logged, "list-remove"}, [this] { deleteLine(); });
    // The extra callable adds a further condition for line up and down: there must be line items.
    f->addCommand({"btnLineUp", QStringLiteral("上移 &U"), r.moveUp, Guard::Logged, "go-up", [this] { return hasLineItems(); }},
                  [this] { moveLine(-1); });
    f->addCommand({"btnLineDown", QStringLiteral("下移 &D"), r.moveDown, Guard::Logged, "go-down", [this] { return hasLineItems(); }},
                  [this] { moveLine(1); });
    f->addSeparator();
    f->addCommand({"btnSave", QStringLiteral("保存 &S"), QString(), Guard::Logged, "document-save"}, [this] { saveDocument(); });
    f->addCommand({"btnCancel", QStringLiteral("取消 &C"), QString(), Guard::Logged, "edit-undo"}, [this] { cancelDocument(); });
    f->addSeparator();
    f->addCommand({"btnFirst", QStringLiteral("首项 &F"), QString(), Guard::Logged, "go-first"}, [this] { moveTo(0); });
    f->addCommand({"btnPrior", QStringLiteral("前项 &P"), QString(), Guard::Logged, "go-previous"}, [this] { moveTo(m_pos - 1); });
    f->addCommand({"btnNext", QStringLiteral("后项 &X"), QString(), Guard::Logged, "go-next"}, [this] { moveTo(m_pos + 1); });
    // With an empty list this asks for -1, and moveTo returns before using it.
    f->addCommand({"btnLast", QStringLiteral("末项 &L"), QString(), Guard::Logged, "go-last"}, [this] { moveTo(int(m_codes.size()) - 1); });
    f->addSeparator();
    f->addCommand({"btnAudit", QStringLiteral("审核 &A"), r.audit, Guard::Logged, "emblem-default"}, [this] { toggleAudit(); });
    f->addPrintCommand({"btnPrint", QStringLiteral("打印 &P"), r.print, Guard::Enable, "document-print"}, m_kind.headerPrintId,
                       [this] { return printDatasets(); });
    // Under the print menu: the document as a workbook, and the document sent by e-mail.
    AddPrintMenuCommand(f, {"mniExportWorkbook", QStringLiteral("导出Excel工作簿"), r.print, Guard::Logged, "x-office-spreadsheet"},
                           [this] { exportWorkbook(); });
    // Mail is offered only for a stored document that is not being edited; otherwise a message is
    // shown and nothing is returned.
    AddSendMailCommand(f, r.print, [this]() -> std::optional<MailDocument> {
        const QString code = currentCode();
        if (frame()->editing()) {
            Messages::info(QStringLiteral("请先保存当前单据，再发送邮件。"));
            return std::nullopt;
        }
        if (code.isEmpty() || !Documents::exists(code)) {
            Messages::info(QStringLiteral("请先选择要发送的单据。"));
            return std::nullopt;
        }
        return MailDocuments::document(code, m_kind.rights.print);
    });
    f->addSeparator();
    f->addCommand({"btnExport", QStringLiteral("导出 &E"), r.exportLines, Guard::Logged, "document-save-as"}, [this] { exportLines(); });
    f->addCommand({"btnRefresh", QStringLiteral("刷新 &R"), r.refresh, Guard::Logged, "view-refresh"}, [this] { refresh(); });
    f->addSeparator();
    f->addCommand({"btnClose", QStringLiteral("关闭 &C"), QString(), Guard::Logged, "window-close"}, [this] { closeScreen(); });
}

void DocumentEditor::buildHeaderPages()
{
    ScreenFrame *f = frame();
    // text() only binds a line edit. The other helpers, and explicit input() calls, also add the
    // widget to m_inputs, which become the fields that are editable in the edit state.
    auto text = [&](const char *name, const QString &field) {
        auto *e = f->make<QLineEdit>(name);
        f->bind(e, m_header, field);
        return e;
    };
    auto input = [&](QWidget *w) {
        m_inputs << w;
        return w;
    };
    auto number = [&](const char *name, const QString &field) {
        QLineEdit *e = numberEdit(f, name);
        // Amounts listed in trimmedAmounts go through the binder's bindNumber; all other numbers
        // are bound with 2 decimals.
        if (m_kind.trimmedAmounts.contains(field))
            f->binder(m_header)->bindNumber(e, field, 2);
        else
            f->bind(e, m_header, field, 2);
        return input(e);
    };
    auto combo = [&](const char *name, const QString &field, const QString &dictionary, bool editable = false) {
        auto *c = f->make<QComboBox>(name);
        c->setEditable(editable);
        f->bind(c, m_header, field);
        // The combo refills its items from the named dictionary on Enter. The dictionary name is
        // copied into the lambda.
        RefillOnEnter(c, [dictionary](QComboBox *box) { FillOtherCombo(dictionary, false, box); });
        return input(c);
    };
    auto date = [&](const char *name, const QString &field) {
        auto *d = f->make<NullableDateEdit>(name);
        f->bind(d, m_header, field);
        return input(d);
    };
    auto memo = [&](const char *name, const QString &field) {
        auto *m = f->make<QPlainTextEdit>(name);
        f->bind(m, m_header, field);
        return input(m);
    };
    // Each page scrolls when the header is made lower than its fields, so
    // that the splitter can give the lines and the charge sheet the room.
    auto page = [&](const QString &title) {
        auto *scroll = new QScrollArea(m_headerPages);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *w = new QWidget(scroll);
        auto *lay = new QVBoxLayout(w);
        lay->setContentsMargins(6, 6, 6, 6);
        scroll->setWidget(w);
        m_headerPages->addTab(scroll, title);
        return lay;
    };
    // label() keeps the caption QLabel of a field, so applyConfiguredCaptions can rename it later.
    auto label = [&](const QString &field, QLabel *l) { m_labels.insert(field, l); };

    // 基本信息: the header fields in five columns.
    {
        QVBoxLayout *lay = page(QStringLiteral("基本信息"));
        // Kept for the statements and the pickers, never shown.
        text("edtQuoFlag", QStringLiteral("QuoFlag"))->hide();
        text("edtBillClientCode", QStringLiteral("BillClientCode"))->hide();
        FieldGrid g(lay, 5);
        QLineEdit *code = text("edtQuoACode", QStringLiteral("QuoACode"));
        code->setReadOnly(true);
        // The code field is made wide enough to show a sample number in full, plus 12 pixels.
        code->setMinimumWidth(code->fontMetrics().horizontalAdvance(QStringLiteral("BJ-20240618-00000")) + 12);
        g.add(QStringLiteral("系统编号："), code);
        g.add(QStringLiteral("原始编号："), input(text("edtQuoSCode", QStringLiteral("QuoSCode"))));
        g.add(m_kind.typeDictionary + QStringLiteral("："), combo("cbbQuoType", QStringLiteral("QuoType"), m_kind.typeDictionary));
        g.add(m_kind.word + QStringLiteral("主题："), input(text("edtQuoTitle", QStringLiteral("QuoTitle"))), 2);

        // The client combo is editable so a name can be typed. storeDocument checks the typed name
        // against the counterparts before saving.
        m_clientName = f->make<QComboBox>("cbbClientName");
        m_clientName->setEditable(true);
        f->bind(m_clientName, m_header, QStringLiteral("ClientName"));
        input(m_clientName);
        m_chooseClient = f->make<QToolButton>("btnChooseClient");
        m_chooseClient->setText(QStringLiteral("…"));
        m_chooseClient->setToolTip(QStringLiteral("选择往来单位"));
        auto *clientRow = new QHBoxLayout;
        clientRow->setSpacing(2);
        clientRow->addWidget(m_clientName, 1);
        clientRow->addWidget(m_chooseClient);
        g.add(QStringLiteral("对方单位："), clientRow, 2);
        g.add(QStringLiteral("对方联系人："), input(text("edtQuoClientContact", QStringLiteral("QuoClientContact"))));
        g.add(QStringLiteral("联系电话："), input(text("edtQuoClientContactMP", QStringLiteral("QuoClientContactMP"))));
        g.add(QStringLiteral("企业电话："), input(text("edtQuoClientTel", QStringLiteral("QuoClientTel"))));

        g.add(QStringLiteral("企业传真："), input(text("edtQuoClientFax", QStringLiteral("QuoClientFax"))));
        QLineEdit *made = text("edtQuoDate", QStringLiteral("QuoDate"));
        made->setReadOnly(true);
        g.add(QStringLiteral("制单日期："), made);
        g.add(QStringLiteral("有效日期："), date("edtQuoVDate", QStringLiteral("QuoVDate")));
        g.add(QStringLiteral("开始日期："), date("edtQuoBDate", QStringLiteral("QuoBDate")));
        g.add(QStringLiteral("截止日期："), date("edtQuoEDate", QStringLiteral("QuoEDate")));

        label(QStringLiteral("QuoDeliverMode"),
              g.add(QStringLiteral("交货方式："), combo("cbbQuoDeliverMode", QStringLiteral("QuoDeliverMode"), QStringLiteral("交货方式"))));
        label(QStringLiteral("QuoDeliverPlace"),
              g.add(QStringLiteral("交货地点："), combo("cbbQuoDeliverPlace", QStringLiteral("QuoDeliverPlace"), QStringLiteral("交货地点"))));
        label(QStringLiteral("QuoPayMode"), g.add(QStringLiteral("付款方式："), combo("cbbQuoPayMode", QStringLiteral("QuoPayMode"), QStringLiteral("付款方式"))));
        label(QStringLiteral("QuoPayPlace"),
              g.add(QStringLiteral("付款地点："), combo("cbbQuoPayPlace", QStringLiteral("QuoPayPlace"), QStringLiteral("付款地点"))));
        g.add(QStringLiteral("交易货币："), combo("cbbQuoCoin", QStringLiteral("QuoCoin"), QStringLiteral("交易货币")));

        g.add(QStringLiteral("货币符号："), combo("cbbQuoCoinSign", QStringLiteral("QuoCoinSign"), QStringLiteral("货币符号")));
        g.add(QStringLiteral("总金额："), number("edtQuoMoney", QStringLiteral("QuoMoney")));
        g.add(QStringLiteral("总余额："), number("edtQuoBalance", QStringLiteral("QuoBalance")));
        // Each rate beside its own caption.
        g.add(QStringLiteral("业务税率："), number("edtQuoTaxRate", QStringLiteral("QuoTaxRate")));
        g.add(QStringLiteral("业务折扣："), number("edtQuoDiscount", QStringLiteral("QuoDiscount")));

        const QString staff = QStringLiteral("雇员资料");
        g.add(QStringLiteral("业务员："), combo("cbbQuoOperation", QStringLiteral("QuoOperation"), staff));
        g.add(m_kind.quoterCaption, combo("cbbQuoter", QStringLiteral("Quoter"), staff));
        QLineEdit *maker = text("edtQuoMaker", QStringLiteral("QuoMaker"));
        maker->setReadOnly(true);
        g.add(QStringLiteral("制单员："), maker);
        g.add(QStringLiteral("业务状态："), combo("cbbQuoEstate", QStringLiteral("QuoEstate"), m_kind.estateDictionary));
        QLineEdit *auditor = text("edtAuditer", QStringLiteral("Auditer"));
        auditor->setReadOnly(true);
        g.add(QStringLiteral("审核员："), auditor);

        QLineEdit *auditDate = text("edtAuditDate", QStringLiteral("AuditDate"));
        auditDate->setReadOnly(true);
        g.add(QStringLiteral("审核日期："), auditDate);
        QLineEdit *editor = text("edtQuoUpDateMen", QStringLiteral("QuoUpDateMen"));
        editor->setReadOnly(true);
        g.add(QStringLiteral("修改人："), editor);
        QLineEdit *edited = text("edtQuoUpDateDate", QStringLiteral("QuoUpDateDate"));
        edited->setReadOnly(true);
        g.add(QStringLiteral("修改日期："), edited);
        g.add(QStringLiteral("阅览者："), input(text("edtQuoOwner", QStringLiteral("QuoOwner"))));
        g.add(QStringLiteral("编辑者："), input(text("edtQuoEditer", QStringLiteral("QuoEditer"))));

        // memo() returns the widget as QWidget; it is the QPlainTextEdit made inside it.
        auto *brief = static_cast<QPlainTextEdit *>(memo("mmoQuoBriefNote", QStringLiteral("QuoBriefNote")));
        brief->setFixedHeight(brief->fontMetrics().height() * 2 + 12);
        // A contract copied from a quotation shows where it came from.
        if (m_kind.flag == DocumentKind::contract().flag) {
            QLineEdit *from = text("edtQuoFromACode", QStringLiteral("QuoFromACode"));
            from->setReadOnly(true);
            g.add(QStringLiteral("来源报价："), from);
            g.add(QStringLiteral("简要说明："), brief, 4);
        } else {
            g.add(QStringLiteral("简要说明："), brief, 5);
        }
        lay->addStretch(1);
    }
    page(QStringLiteral("备注"))->addWidget(memo("mmoQuoMemo", QStringLiteral("QuoMemo")));
    // 自定义字段: twelve texts and six numbers, named by the grid configuration.
    {
        QVBoxLayout *lay = page(QStringLiteral("自定义字段"));
        FieldGrid g(lay, 4);
        for (int i = 1; i <= 12; ++i) {
            // The number is padded to two digits; for example i = 3 gives field QuoText03 and
            // object name edtQuoText03.
            const QString field = QStringLiteral("QuoText%1").arg(i, 2, 10, QLatin1Char('0'));
            label(field, g.add(QStringLiteral("文本%1：").arg(i, 2, 10, QLatin1Char('0')),
                               input(text(("edt" + field).toLatin1().constData(), field))));
        }
        for (int i = 1; i <= 6; ++i) {
            const QString field = QStringLiteral("QuoNumber%1").arg(i, 2, 10, QLatin1Char('0'));
            label(field, g.add(QStringLiteral("数值%1：").arg(i, 2, 10, QLatin1Char('0')), number(("edt" + field).toLatin1().constData(), field)));
        }
        lay->addStretch(1);
    }
    // 附件: two file names, each with a choice, 打开 and 删除.
    {
        QVBoxLayout *lay = page(QStringLiteral("附件"));
        auto *grid = new QGridLayout;
        for (int i = 1; i <= 2; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            const QString field = QStringLiteral("QuoFileName") + n;
            QLineEdit *e = text(("edt" + field).toLatin1().constData(), field);
            input(e);
            auto *pick = f->make<QToolButton>(("btnChoose" + field).toLatin1().constData());
            pick->setText(QStringLiteral("…"));
            pick->setToolTip(QStringLiteral("选择文件"));
            auto *open = f->make<QPushButton>(("btnOpen" + field).toLatin1().constData());
            open->setText(QStringLiteral("打开"));
            auto *clear = f->make<QPushButton>(("btnDelete" + field).toLatin1().constData());
            clear->setText(QStringLiteral("删除"));
            // These buttons are declared later to work only in the edit state.
            m_editButtons << pick << open << clear;
            grid->addWidget(new QLabel(QStringLiteral("附件%1：").arg(i), this), i - 1, 0);
            grid->addWidget(e, i - 1, 1);
            grid->addWidget(pick, i - 1, 2);
            grid->addWidget(open, i - 1, 3);
            grid->addWidget(clear, i - 1, 4);
            // The chosen file name goes both into the widget and straight into the header field,
            // so it is in the record set even before the binder stores.
            connect(pick, &QToolButton::clicked, this, [this, e, field] {
                const FileDialogs::Choice c = FileDialogs::open(this, QStringLiteral("选择附件"), QString(), {QStringLiteral("所有文件 (*)")});
                if (!c.accepted || c.fileName.isEmpty())
                    return;
                e->setText(c.fileName);
                m_header->setFieldValue(field, c.fileName);
            });
            connect(clear, &QPushButton::clicked, this, [this, e, field] {
                e->clear();
                m_header->setFieldValue(field, QString());
            });
            // An empty name does nothing. A name that is not an existing file, or that is
            // executable, only gets a message.
            connect(open, &QPushButton::clicked, this, [e] {
                const QFileInfo fi(e->text().trimmed());
                if (e->text().trimmed().isEmpty())
                    return;
                // Only documents are opened; a program named here is not started.
                if (!fi.isFile()) {
                    Messages::info(QStringLiteral("附件“%1”不存在。").arg(fi.filePath()));
                    return;
                }
                if (fi.isExecutable()) {
                    Messages::info(QStringLiteral("附件“%1”是可执行文件，不能直接打开。").arg(fi.filePath()));
                    return;
                }
                QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
            });
        }
        grid->setColumnStretch(1, 1);
        lay->addLayout(grid);
        lay->addStretch(1);
    }
    // Three clause pages are made, for fields QuoParagraph01 to QuoParagraph03, each titled with
    // the kind's word and its number.
    for (int i = 1; i <= 3; ++i) {
        const QString field = QStringLiteral("QuoParagraph%1").arg(i, 2, 10, QLatin1Char('0'));
        page(m_kind.word + QStringLiteral("条款%1").arg(i))->addWidget(memo(("mmo" + field).toLatin1().constData(), field));
    }
    // 结算分期: the prepayment and four instalments.
    {
        QVBoxLayout *lay = page(QStringLiteral("结算分期"));
        FieldGrid g(lay, 2);
        g.add(QStringLiteral("预付款项："), number("edtQuoPrepayMents", QStringLiteral("QuoPrepayMents")));
        g.add(QStringLiteral("预付比例："), number("edtQuoPrepayMentsPC", QStringLiteral("QuoPrepayMentsPC")));
        for (int i = 1; i <= 4; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            // Each instalment has an amount field and a proportion field, numbered 01 to 04.
            g.add(QStringLiteral("分期金额%1：").arg(i), number(("edtInstallMent" + n).toLatin1().constData(), QStringLiteral("InstallMent") + n));
            g.add(QStringLiteral("分期比例%1：").arg(i),
                  number(("edtInstallMenttPC" + n).toLatin1().constData(), QStringLiteral("InstallMenttPC") + n));
        }
        lay->addStretch(1);
    }
    // The header pages are capped at their size hint, so the vertical splitter gives the remaining
    // height to the lines and components.
    m_headerPages->setMaximumHeight(m_headerPages->sizeHint().height());

    connect(m_chooseClient, &QToolButton::clicked, this, [this] {
        // The client picker works only while editing. Its result maps field names to values, which
        // are written into the header and then shown through a binder refresh.
        if (!editing())
            return;
        const QVariantMap back = TfrmChooseClientOrSupplier::choose(m_clientName);
        if (back.isEmpty())
            return;
        for (auto it = back.constBegin(); it != back.constEnd(); ++it)
            m_header->setFieldValue(it.key(), it.value());
        frame()->binder(m_header)->refresh();
    });
}

void DocumentEditor::buildLines()
{
    ScreenFrame *f = frame();
    m_lineGrid = f->addGrid("dbgrdhQuos", m_kind.lineGrid, m_lines);
    m_lineGrid->setEmptyText(QStringLiteral("当前单据暂无明细项目，编辑状态下，按“↓”可新建明细项目。"));
    // The goods picker opens from a line cell only while the document is being edited.
    m_lineGrid->setPickerHook([this](ConfiguredGrid *grid, int row, const GridColumn &column) {
        if (editing())
            pickGoods(grid, row, column);
    });
    // The filter is for eventFilter, where ↓ on the last line appends a new one.
    m_lineGrid->view()->installEventFilter(this);
    m_linePages->addTab(m_lineGrid, QStringLiteral("项目清单"));

    m_components = new ComponentPane(this, m_componentPages);
    m_componentPages->addTab(m_components, QStringLiteral("项目构件"));
    // Room for the component tool bar's nine commands beside the line items.
    m_components->setMinimumWidth(m_components->frame()->toolBar()->sizeHint().width() + 8);
}

void DocumentEditor::buildSideBar()
{
    ScreenFrame *f = frame();
    m_sideBar->setMinimumWidth(112);
    m_sideBar->setMaximumWidth(150);
    // n runs across all groups, so item names go mniSide01, mniSide02, and so on without
    // restarting per group. Group names come from the count before addItem, starting at rzgrp1.
    int n = 0;
    for (const DocumentKind::SideGroup &group : m_kind.sideBar) {
        auto *page = new QWidget(m_sideBar);
        page->setObjectName(QStringLiteral("rzgrp%1").arg(m_sideBar->count() + 1));
        auto *lay = new QVBoxLayout(page);
        lay->setContentsMargins(2, 2, 2, 2);
        lay->setSpacing(1);
        for (const DocumentKind::SideItem &item : group.items) {
            const QByteArray name = QStringLiteral("mniSide%1").arg(++n, 2, 10, QLatin1Char('0')).toLatin1();
            QAction *a = f->makeCommand({name.constData(), item.caption, item.right, Guard::Logged, "folder"}, [this, item] {
                // The caption is looked up when the item is clicked, so a configured caption
                // applies even though it is read after this is built. Every "%1" in the dialog
                // name is replaced with it.
                const QString caption = m_configured.value(item.captionField, item.caption);
                ScreenRegistry::runDialog(QString(item.dialog).replace(QStringLiteral("%1"), caption), this);
            });
            // The captionField property is what applyConfiguredCaptions uses to find and rename
            // this action.
            a->setProperty("captionField", item.captionField);
            auto *b = new QToolButton(page);
            b->setObjectName(QString::fromLatin1(name));
            b->setDefaultAction(a);
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->setAutoRaise(true);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            lay->addWidget(b);
        }
        lay->addStretch(1);
        m_sideBar->addItem(page, group.caption);
    }
}

void DocumentEditor::declareStates()
{
    ScreenFrame *f = frame();
    f->declareStates({
        {"btnNew", true, false},
        {"btnEdit", true, false},
        {"btnDelete", true, false},
        {"btnAddLine", false, true},
        {"btnDeleteLine", false, true},
        {"btnLineUp", true, false},
        {"btnLineDown", true, false},
        {"btnSave", false, true},
        {"btnCancel", false, true},
        {"btnFirst", true, false},
        {"btnPrior", true, false},
        {"btnNext", true, false},
        {"btnLast", true, false},
        {"btnAudit", true, false},
        {"btnPrint", true, false},
        {"btnExport", true, false},
        {"btnRefresh", true, false},
        // Closing while editing asks first whether to save what was changed.
        {"btnClose", true, true},
    });
    // Each attachment button is declared on its own: off in browse, on in edit.
    for (QWidget *b : std::as_const(m_editButtons))
        f->declareStates({{b, false, true}});
    f->declareInputs(m_inputs);
}

void DocumentEditor::applyConfiguredCaptions()
{
    for (auto it = m_labels.constBegin(); it != m_labels.constEnd(); ++it) {
        // The QuoText and QuoNumber fields take their captions from the custom caption grid; all
        // others take theirs from the caption grid. An empty configured caption keeps the built-in
        // label, and the field is not stored in m_configured.
        const bool custom = it.key().startsWith(QLatin1String("QuoText")) || it.key().startsWith(QLatin1String("QuoNumber"));
        const QString caption = GetGridCaption(custom ? m_kind.customCaptionGrid : m_kind.captionGrid, it.key()).trimmed();
        if (caption.isEmpty())
            continue;
        m_configured.insert(it.key(), caption);
        it.value()->setText(caption + QStringLiteral("："));
    }
    // The side bar's delivery and payment items carry the same names.
    for (QAction *a : frame()->commands()) {
        const QString field = a->property("captionField").toString();
        if (!field.isEmpty() && m_configured.contains(field))
            a->setText(m_configured.value(field));
    }
}

QString DocumentEditor::currentCode() const
{
    // The code is empty when the header is closed or has no row, for example after the last
    // document is removed.
    return m_header->isOpen() && m_header->currentRow() >= 0 ? m_header->fieldValue(QStringLiteral("QuoACode")).toString() : QString();
}

QVariant DocumentEditor::currentLineId() const
{
    return m_lines->isOpen() && m_lines->currentRow() >= 0 ? m_lines->fieldValue(QStringLiteral("QuosItemID")) : QVariant();
}

int DocumentEditor::documentVersion() const
{
    return m_life->version();
}

void DocumentEditor::setDocumentVersion(int version)
{
    m_life->setVersion(version);
}

bool DocumentEditor::isNewDocument() const
{
    return m_life->isNew();
}

bool DocumentEditor::hasLineItems() const
{
    return m_lines->isOpen() && m_lines->rowCount() > 0;
}

QStringList DocumentEditor::listFor() const
{
    // With m_onlyCode set, the list is just that code, or empty if its header cannot be read.
    if (!m_onlyCode.isEmpty())
        return Documents::readHeader(m_onlyCode).isEmpty() ? QStringList() : QStringList{m_onlyCode};
    // Without the right to see all, the operator's own documents only.
    const bool all = !NoAuthority(m_kind.rights.listAll, false);
    // An empty operator name asks for every document of the kind.
    return Documents::listCodes(m_kind, all ? QString() : Session::current().operatorName);
}

void DocumentEditor::reloadList(const QString &code)
{
    m_codes = listFor();
    // A code that exists but is not in the operator's list is put first, so it can still be shown.
    if (!code.isEmpty() && !m_codes.contains(code) && Documents::exists(code))
        m_codes.prepend(code);
    // indexOf gives -1 for a missing or empty code, and qMax turns that into 0, the first
    // document.
    m_pos = m_codes.isEmpty() ? -1 : qMax(0, int(m_codes.indexOf(code)));
    loadCurrent();
}

void DocumentEditor::loadCurrent()
{
    // An out-of-range position, such as -1 on an empty list, opens the header with an empty code.
    const QString code = m_pos >= 0 && m_pos < m_codes.size() ? m_codes.at(m_pos) : QString();
    Documents::openHeader(m_header, m_kind, code);
    loadLines(0);
    showCount();
    showAuditCaption();
}

void DocumentEditor::loadLines(int keepRow)
{
    Documents::openLineItems(m_lines, m_kind, currentCode());
    // keepRow is clamped to the new lines. For example, keepRow 7 with five lines selects row 4.
    if (m_lines->rowCount() > 0)
        m_lines->setCurrentRow(qBound(0, keepRow, m_lines->rowCount() - 1));
    // The components can be used only in browse and when the document has line items.
    m_components->setAvailable(!editing() && hasLineItems());
}

void DocumentEditor::showCount()
{
    m_count->setText(QStringLiteral("记录总数：%1").arg(m_codes.size()));
}

void DocumentEditor::showAuditCaption()
{
    // An auditor name on the header means audited, so the command offers 反审 (undo audit).
    const bool audited = !m_header->fieldValue(QStringLiteral("Auditer")).toString().isEmpty();
    frame()->command(QStringLiteral("btnAudit"))->setText(audited ? QStringLiteral("反审 &A") : QStringLiteral("审核 &A"));
}

void DocumentEditor::SetDefault()
{
    ModuleScreen::SetDefault();
    // Browse state: the line grid stops editing, the client picker hides, and the components
    // become available again when there are line items.
    m_lineGrid->setEditing(false);
    m_chooseClient->setVisible(false);
    m_components->setAvailable(hasLineItems());
    showAuditCaption();
}

void DocumentEditor::SetEdit()
{
    ModuleScreen::SetEdit();
    m_lineGrid->setEditing(true);
    m_chooseClient->setVisible(true);
    // While the header is edited, the component tool bar is off, so components are never edited at
    // the same time.
    m_components->setAvailable(false);
}

void DocumentEditor::componentsEditing(bool on)
{
    // While components are edited, the whole editor tool bar is off, so no header command can
    // reload or move away from the line being edited.
    frame()->toolBar()->setEnabled(!on);
    // The line items stay put while their components are edited.
    m_lineGrid->setEnabled(!on);
    emit componentsEditingChanged(on);
}

void DocumentEditor::buildLifecycle()
{
    RecordLifecycle::Steps st;
    st.current = [this] { return currentCode(); };
    st.setEditing = [this](bool edit) { edit ? SetEdit() : SetDefault(); };
    // A new document starts from empty header and line sets. m_rule.BillDate is set before
    // NextBillNoByID is given m_rule, and QuoFlag is read from m_rule.BillCaption after that call.
    st.startNew = [this] {
        Documents::openHeader(m_header, m_kind, QString());
        Documents::openLineItems(m_lines, m_kind, QString());
        m_header->insert();
        m_rule.BillDate = Session::businessDay();
        m_header->setFieldValue(QStringLiteral("QuoDate"), today());
        m_header->setFieldValue(QStringLiteral("QuoACode"), NextBillNoByID(m_rule, m_kind.billId));
        m_header->setFieldValue(QStringLiteral("QuoMaker"), Session::current().operatorName);
        m_header->setFieldValue(QStringLiteral("QuoFlag"), m_rule.BillCaption);
        m_deletedLines.clear();
        return true;
    };
    // An edit needs a document on screen, and that document must not be audited.
    st.startEdit = [this] {
        if (currentCode().isEmpty())
            return false;
        if (!m_header->fieldValue(QStringLiteral("Auditer")).toString().isEmpty()) {
            Messages::info(kAudited);
            return false;
        }
        m_header->edit();
        m_header->setFieldValue(QStringLiteral("QuoUpDateMen"), Session::current().operatorName);
        m_header->setFieldValue(QStringLiteral("QuoUpDateDate"), today());
        m_deletedLines.clear();
        return true;
    };
    st.store = [this] { return storeDocument(); };
    st.discard = [this] {
        m_header->cancel();
        m_deletedLines.clear();
        // What was added or deleted since the edit began is read again from the database.
        loadCurrent();
    };
    // Contracts ask the right before anything else; the check logs the attempt.
    st.mayRemove = [this](const QString &) { return m_kind.deleteAsksRightFirst || !NoAuthority(m_kind.rights.remove); };
    st.remove = [this](const QString &code) {
        Documents::remove(m_kind, code);
        m_codes.removeAll(code);
        // The position is clamped to the shorter list. For example, removing the last of three
        // documents at position 2 leaves min(2, 1) = 1; removing the only one leaves -1 and an
        // empty screen.
        m_pos = qMin(m_pos, int(m_codes.size()) - 1);
        loadCurrent();
        SetDefault();
        return true;
    };
    // The audit is toggled against the version read with the document.
    st.audit = [](const QString &code, int version) { return Documents::toggleAudit(code, version); };
    st.auditGone = kNotStored;
    st.audited = [this] {
        frame()->binder(m_header)->refresh();
        showAuditCaption();
    };
    m_life = new RecordLifecycle(frame(), std::move(st), this);
    // The lifecycle reads the document version from this column of the header.
    m_life->setRecord(m_header, Documents::versionColumn());
}

void DocumentEditor::newDocument()
{
    if (m_life->beginNew()) {
        frame()->binder(m_header)->refresh();
        showAuditCaption();
    }
}

void DocumentEditor::editDocument()
{
    if (m_life->beginEdit())
        frame()->binder(m_header)->refresh();
}

bool DocumentEditor::saveDocument()
{
    return m_life->save();
}

bool DocumentEditor::storeDocument()
{
    // The widgets are stored, and both sets posted, before the checks. The values below are then
    // read from the record sets, not from half-edited widgets.
    frame()->binder(m_header)->store();
    if (m_lines->currentRow() >= 0)
        frame()->binder(m_lines)->store();
    m_lines->post();
    m_header->post();
    const QString client = m_clientName->currentText().trimmed();
    // The client name and the document type are required; a failed check returns false without
    // saving.
    if (client.isEmpty() || m_header->fieldValue(QStringLiteral("QuoType")).toString().trimmed().isEmpty()) {
        Messages::info(m_kind.requiredMessage());
        return false;
    }
    if (!Documents::counterpartNameExists(client)) {
        Messages::info(kUnknownClient);
        return false;
    }
    DocumentSave s;
    s.kind = &m_kind;
    s.isNew = m_life->isNew();
    s.code = currentCode();
    // Refused, with who changed it and when, if another workstation saved
    // or deleted the document since it was read: the edits stay on screen.
    s.version = m_life->version();
    s.date = VariantToDate(m_header->fieldValue(QStringLiteral("QuoDate")));
    s.header = Documents::headerOf(m_header);
    s.lines = Documents::linesOf(m_lines);
    s.deletedLines = m_deletedLines;
    s.lineFormula = m_lineFormula;
    // The current line index is taken before the save, so loadLines can return to the same row
    // after the reread.
    const int keepLine = m_lines->currentRow();
    // A failure throws here and leaves the screen as it is, still editing.
    const DocumentSaved saved = Documents::save(s);
    m_deletedLines.clear();
    // After saving, the list is read again. The saved code is put first when the list leaves it
    // out, so m_pos always finds it.
    m_codes = listFor();
    if (!m_codes.contains(saved.code))
        m_codes.prepend(saved.code);
    m_pos = int(m_codes.indexOf(saved.code));
    Documents::openHeader(m_header, m_kind, saved.code);
    loadLines(keepLine);
    showCount();
    return true;
}

void DocumentEditor::cancelDocument()
{
    m_life->cancel();
}

void DocumentEditor::deleteDocument()
{
    // The rights check logs the attempt; contracts ask it before anything else.
    if (!m_life->editing() && m_kind.deleteAsksRightFirst && NoAuthority(m_kind.rights.remove))
        return;
    m_life->remove();
}

void DocumentEditor::toggleAudit()
{
    m_life->toggleAudit();
}

void DocumentEditor::refresh()
{
    if (editing())
        return;
    // Another workstation's saves and deletes show: the list and the
    // document on screen are read again, staying on that document and line.
    const QString code = currentCode();
    // The line index is taken before the reread so the same line can be shown again.
    const int keepLine = m_lines->currentRow();
    m_codes = listFor();
    // The position is set to the shown code's place in the new list, or to 0 when the code is no
    // longer listed.
    m_pos = m_codes.isEmpty() ? -1 : qMax(0, int(m_codes.indexOf(code)));
    const bool same = !code.isEmpty() && currentCode() == code;
    Documents::openHeader(m_header, m_kind, currentCode());
    loadLines(same ? keepLine : 0);
    showCount();
    SetDefault();
}

void DocumentEditor::moveTo(int position)
{
    if (editing() || m_codes.isEmpty())
        return;
    // The target is clamped to the list. Moving to the document already shown reloads nothing.
    const int to = qBound(0, position, int(m_codes.size()) - 1);
    if (to == m_pos)
        return;
    m_pos = to;
    loadCurrent();
    SetDefault();
}

void DocumentEditor::copyTo(const DocumentKind &target)
{
    const QString source = currentCode();
    if (source.isEmpty())
        return;
    // An empty returned code means the source was not copied, and the not-stored message is shown.
    const QString copy = Documents::copy(target, source, Session::current().operatorName, Session::businessDay());
    if (copy.isEmpty()) {
        Messages::info(kCopyNotStored);
        return;
    }
    // The kinds are compared by address, so own means a copy into this screen's own kind.
    const bool own = &target == &m_kind;
    if (!editing()) {
        m_codes = listFor();
        // Outside editing, a copy of the own kind is shown when it is listed; otherwise the first
        // document is shown.
        m_pos = own && m_codes.contains(copy) ? int(m_codes.indexOf(copy)) : (m_codes.isEmpty() ? -1 : 0);
        loadCurrent();
        SetDefault();
    } else {
        // The document being edited stays on screen; the list takes the copy.
        m_codes = listFor();
        m_pos = qMax(0, int(m_codes.indexOf(source)));
        showCount();
    }
    Messages::info(kCopied.arg(copy));
    if (!own)
        Messages::info(m_kind.copiedElsewhereMessage(target));
}

void DocumentEditor::addLine()
{
    if (!editing())
        return;
    // The new row is inserted, then the grid opens its cell editing at once.
    m_lines->insert();
    m_lineGrid->enterCurrentRow();
}

void DocumentEditor::deleteLine()
{
    if (!editing() || m_lines->currentRow() < 0)
        return;
    // A row still being inserted is posted first, so remove() acts on a posted row.
    if (m_lines->state() == RecordSet::State::Insert)
        m_lines->post();
    // Stored lines go when the document is saved; 取消 brings them back.
    const QVariant id = currentLineId();
    // A line that was never stored has a null id, so only stored lines are recorded for deletion
    // at save.
    if (!id.isNull() && id.isValid())
        m_deletedLines << id;
    m_lines->remove();
}

QVariant DocumentEditor::swapPositions(RecordSet *rs, int delta)
{
    const int row = rs->currentRow();
    if (row < 0)
        return {};
    // For a first or last row, a message is shown and an invalid QVariant is returned.
    if (delta < 0 && row == 0) {
        Messages::info(kFirstLine);
        return {};
    }
    if (delta > 0 && row >= rs->rowCount() - 1) {
        Messages::info(kLastLine);
        return {};
    }
    // The moved row and its neighbour swap positions; only those two are
    // written and redrawn, the others keep theirs.
    const int other = row + delta;
    const QString show = QStringLiteral("QuosShowID");
    const QVariant moved = rs->value(row, QStringLiteral("QuosItemID"));
    // Positions are 1-based and written to the database at once. For example, moving row 2 up
    // (delta -1) swaps with row 1: the moved line gets 2 and its neighbour gets 3.
    Documents::writePositions({{moved, other + 1}, {rs->value(other, QStringLiteral("QuosItemID")), row + 1}});
    rs->setStoredValue(row, show, other + 1);
    rs->setStoredValue(other, show, row + 1);
    rs->swapRows(row, other);
    return moved;
}

void DocumentEditor::moveLine(int delta)
{
    // The id returned by swapPositions is not used here.
    swapPositions(m_lines, delta);
}

void DocumentEditor::exportWorkbook()
{
    // The workbook is written from what is stored.
    if (frame()->editing()) {
        Messages::info(QStringLiteral("请先保存当前单据，再导出Excel工作簿。"));
        return;
    }
    const QString code = currentCode();
    if (code.isEmpty() || !Documents::exists(code)) {
        Messages::info(QStringLiteral("请先选择要导出的单据。"));
        return;
    }
    const FileDialogs::Choice c = FileDialogs::save(this, QStringLiteral("导出Excel工作簿"), QStringLiteral("."),
                                                    {QStringLiteral("Excel 工作簿 (*.xlsx)")}, DocumentWorkbook::fileNameFor(m_kind.flag, code),
                                                    QStringLiteral("xlsx"));
    if (!c.accepted)
        return;
    QString file = c.fileName;
    // The extension is appended when missing; for example "BJ-001" is saved as "BJ-001.xlsx",
    // while "a.XLSX" is kept as it is.
    if (!file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        file += QStringLiteral(".xlsx");
    DocumentWorkbook::write(code, file);
    Messages::info(QStringLiteral("已导出到：%1").arg(QDir::toNativeSeparators(file)));
}

void DocumentEditor::exportLines()
{
    ExportGrid(m_lineGrid, m_kind.lineExportTitle(), true);
}

void DocumentEditor::moveToLine(int row)
{
    // The row is clamped; with no line items nothing changes.
    if (m_lines->rowCount() == 0)
        return;
    m_lines->setCurrentRow(qBound(0, row, m_lines->rowCount() - 1));
}

void DocumentEditor::rollUpPrice(bool askRight)
{
    // Nothing happens unless the kind defines a roll-up right and the current line is stored.
    if (m_kind.rights.rollUp.isEmpty())
        return;
    const QVariant id = currentLineId();
    if (id.isNull() || !id.isValid())
        return;
    if (askRight && NoAuthority(m_kind.rights.rollUp))
        return;
    // The call writes the new document version into version. Keeping it as the lifecycle's version
    // lets a later save pass the version check.
    int version = -1;
    Documents::rollUpItemPrice(currentCode(), id, GetConfigText(m_kind.optPriceFormula), m_lineFormula, documentVersion(), &version);
    setDocumentVersion(version);
    // The lines are reread, keeping the current row, to show the rolled-up price.
    loadLines(m_lines->currentRow());
}

bool DocumentEditor::showOnlyDocument(const QString &code)
{
    // This is refused while the header or the components are being edited.
    if (editing() || m_components->editing())
        return false;
    // m_onlyCode stays set, so later calls to listFor (refresh, save, copy) keep the list to this
    // one code.
    m_onlyCode = code;
    return TryDb([this, code] {
        reloadList(code);
        SetDefault();
    });
}

void DocumentEditor::bindLine(QWidget *widget, const QString &field, int decimals)
{
    frame()->bind(widget, m_lines, field, decimals);
}

QList<ReportDataset> DocumentEditor::printDatasets() const
{
    const QString code = currentCode();
    if (code.isEmpty() || !Documents::exists(code))
        return {};
    QList<ReportDataset> out = ReportData::document(code);
    // The templates see the line item shown as the current one.
    for (ReportDataset &ds : out)
        if (ds.name() == m_kind.linesDataset && m_lines->currentRow() >= 0)
            ds.setCurrent(m_lines->currentRow());
    return out;
}

QLineEdit *DocumentEditor::numberEdit(ScreenFrame *frame, const char *name)
{
    auto *e = frame->make<QLineEdit>(name);
    // The line edit is turned into a number input before it is returned for binding.
    NumberInput::makeNumberEdit(e);
    return e;
}

void DocumentEditor::pickGoods(ConfiguredGrid *grid, int sourceRow, const GridColumn &column)
{
    RecordSet *rs = grid->recordSet();
    if (!rs || sourceRow < 0 || sourceRow >= rs->rowCount())
        return;
    GridTableView *view = grid->view();
    const int col = grid->columnOfField(column.field);
    // The source row is mapped through the proxy to the visible cell. A field that is not shown,
    // with column -1, falls back to column 0.
    const QModelIndex index = grid->proxy()->mapFromSource(grid->model()->index(sourceRow, qMax(0, col)));
    // An open cell editor would write its old text over the choice.
    if (QWidget *editor = view->indexWidget(index))
        emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    // The picker opens over the cell's rectangle. An empty result means nothing was chosen, and
    // the line is left as it is.
    const QVariantMap back = TfrmChooseGoodsForBill::choose(view->viewport(), view->visualRect(index));
    if (back.isEmpty())
        return;
    rs->setCurrentRow(sourceRow);
    // The column lists its fields separated by ";". For example "GoodsCode; GoodsPrice" writes
    // those two, trimmed, but only the ones the result holds.
    for (const QString &name : column.ddAssignBackFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (back.contains(name.trimmed()))
            rs->setFieldValue(name.trimmed(), back.value(name.trimmed()));
    // The goods' own columns are shown beside the line (they stay in the catalogue).
    for (const QString &name : {QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"), QStringLiteral("GoodsSpec"), QStringLiteral("GoodsModel"),
                                QStringLiteral("GoodsUnits"), QStringLiteral("GoodsBarcode"), QStringLiteral("GoodsSafety"),
                                QStringLiteral("GoodsClientCode"), QStringLiteral("GoodsSupplier"), QStringLiteral("GoodsProduct")})
        if (rs->fieldIndex(name) >= 0)
            rs->setFieldValue(name, back.value(name));
    // The goods' in-price becomes the line's cost when the goods has one (the
    // charge sheet sums the components' costs); otherwise the cost stays.
    if (back.contains(QStringLiteral("QuosCost")) && rs->fieldIndex(QStringLiteral("QuosCost")) >= 0)
        rs->setFieldValue(QStringLiteral("QuosCost"), back.value(QStringLiteral("QuosCost")));
    // A line without its own name is named after the goods.
    if (rs->fieldValue(QStringLiteral("QuosGoodsName")).toString().trimmed().isEmpty())
        rs->setFieldValue(QStringLiteral("QuosGoodsName"), back.value(QStringLiteral("GoodsName")));
    // The line is posted, so the picked values are part of the row before the next edit.
    rs->post();
}

bool DocumentEditor::eventFilter(QObject *watched, QEvent *event)
{
    // ↓ on the last line item appends one while editing.
    if (watched == m_lineGrid->view() && event->type() == QEvent::KeyPress && editing()) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Only a plain ↓, on the last line or in an empty grid, appends a line. Returning true
        // swallows the key so the view does not move as well.
        if (k->key() == Qt::Key_Down && k->modifiers() == Qt::NoModifier && (m_lines->rowCount() == 0 || m_lines->currentRow() == m_lines->rowCount() - 1)) {
            addLine();
            return true;
        }
    }
    return ModuleScreen::eventFilter(watched, event);
}
