/*
 * Quotation editor that adds a 项目参数 page to DocumentEditor's line pages. The page holds a second
 * ScreenFrame with line-item commands and three tabs: the current line's details, its two stored
 * pictures, and a ChargeSheetPane. Details and pictures are bound to lineItems(), and signals from
 * that set refresh the pictures and reload the charge sheet when the current line changes. While
 * the component pane or the charge sheet is being edited, the toolbars and grid that could move
 * the current line are disabled. A configuration option can hide the whole page.
 */
#include "QuoteFrm.h"
#include "ChargeSheetPane.h"
#include "ComponentPane.h"

#include "core/Config.h"
#include "core/RecordSet.h"
#include "ui/ComboRefill.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FieldGrid.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/NullableDateEdit.h"
#include "ui/PictureView.h"
#include "ui/WidgetFills.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
using Guard = ScreenFrame::Guard;
// A picture kept with the line stays small enough to travel with every read.
constexpr qint64 MaxPictureBytes = 4 * 1024 * 1024;

// Builds the line column for picture n with a two-digit, zero-padded number: 1 gives QuosImage01
// and 2 gives QuosImage02.
QString pictureField(int n)
{
    return QStringLiteral("QuosImage%1").arg(n, 2, 10, QLatin1Char('0'));
}
} // namespace

TfrmQuote::TfrmQuote(QWidget *parent) : DocumentEditor("TfrmQuote", DocumentKind::quotation(), QStringLiteral("报价管理"), parent)
{
    m_params = new QWidget(this);
    m_params->setObjectName(QStringLiteral("tsProjParam"));
    m_detailFrame = new ScreenFrame(m_params);
    ScreenFrame *d = m_detailFrame;
    d->toolBar()->setObjectName(QStringLiteral("tlbProjParam"));
    d->toolBar()->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    d->toolBar()->setIconSize(QSize(16, 16));
    // By declareStates below, adding and deleting lines is enabled only in the edit state, and
    // navigation and 汇算 only while browsing.
    d->addCommand({"btnProjAdd", QStringLiteral("增项 &U"), QString(), Guard::Logged, "list-add"}, [this] { addLine(); });
    d->addCommand({"btnProjDelete", QStringLiteral("删项 &I"), QString(), Guard::Logged, "list-remove"}, [this] { deleteLine(); });
    d->addSeparator();
    d->addCommand({"btnProjFirst", QStringLiteral("首项 &F"), QString(), Guard::Logged, "go-first"}, [this] { moveToLine(0); });
    d->addCommand({"btnProjPrior", QStringLiteral("前项 &P"), QString(), Guard::Logged, "go-previous"},
                  [this] { moveToLine(lineItems()->currentRow() - 1); });
    d->addCommand({"btnProjNext", QStringLiteral("后项 &N"), QString(), Guard::Logged, "go-next"},
                  [this] { moveToLine(lineItems()->currentRow() + 1); });
    d->addCommand({"btnProjLast", QStringLiteral("末项 &L"), QString(), Guard::Logged, "go-last"},
                  [this] { moveToLine(lineItems()->rowCount() - 1); });
    d->addSeparator();
    d->addCommand({"btnRollUp", QStringLiteral("汇算 &S"), kind().rights.rollUp, Guard::Logged, "accessories-calculator"},
                  [this] { rollUpPrice(false); });
    m_detailPages = d->make<QTabWidget>("pgcProjParam");
    d->content()->setContentsMargins(0, 0, 0, 0);
    d->content()->addWidget(m_detailPages, 1);

    // The details scroll when the page is lower than they are.
    auto *scroll = new QScrollArea(m_detailPages);
    scroll->setObjectName(QStringLiteral("tsProjDetail"));
    // Resizable so the details take the page's width and scroll only when the page is lower than
    // they are.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *details = new QWidget(scroll);
    buildDetails(details);
    scroll->setWidget(details);
    m_detailPages->addTab(scroll, QStringLiteral("项目细节"));
    auto *pictures = new QWidget(m_detailPages);
    pictures->setObjectName(QStringLiteral("tsProjPicture"));
    buildPictures(pictures);
    m_detailPages->addTab(pictures, QStringLiteral("项目图片"));
    m_charges = new ChargeSheetPane(this, m_detailPages);
    m_detailPages->addTab(m_charges, QStringLiteral("附加费用"));

    d->declareStates({
        {"btnProjAdd", false, true},
        {"btnProjDelete", false, true},
        {"btnProjFirst", true, false},
        {"btnProjPrior", true, false},
        {"btnProjNext", true, false},
        {"btnProjLast", true, false},
        {"btnRollUp", true, false},
    });

    linePages()->addTab(m_params, QStringLiteral("项目参数"));
    // The page stays shown if the option cannot be read, since shown starts true and only a
    // completed read changes it.
    bool shown = true;
    TryDb([&] { shown = GetConfigValue(kind().optDetailPage); });
    // The tab is added first and removed again when hidden, so indexOf finds it; the widget is
    // also hidden, since removeTab keeps it alive.
    if (!shown)
        linePages()->removeTab(linePages()->indexOf(m_params));
    m_params->setVisible(shown);

    // Pictures are refreshed on a new current row, on a reset of the set, and on a change to a
    // row, so a picture written by choosePicture or clearPicture shows at once.
    connect(lineItems(), &RecordSet::currentChanged, this, &TfrmQuote::showPictures);
    connect(lineItems(), &RecordSet::reset, this, &TfrmQuote::showPictures);
    connect(lineItems(), &RecordSet::rowChanged, this, &TfrmQuote::showPictures);
    // While components are being edited, the detail toolbar and the charge sheet toolbar are off,
    // so the line cannot be moved and its sheet cannot be edited meanwhile.
    connect(this, &DocumentEditor::componentsEditingChanged, this, [this](bool on) {
        m_detailFrame->toolBar()->setEnabled(!on);
        m_charges->frame()->toolBar()->setEnabled(!on);
    });
    // Moving to another line item reads its charge sheet.
    auto loadSheet = [this] {
        // The sheet is not read while it is being edited, so a sheet being edited is not
        // overwritten.
        if (!m_charges->editing())
            TryDb([this] { m_charges->load(); });
    };
    connect(lineItems(), &RecordSet::currentChanged, this, loadSheet);
    connect(lineItems(), &RecordSet::reset, this, loadSheet);
    connect(m_charges, &ChargeSheetPane::editingChanged, this, &TfrmQuote::chargeSheetEditing);
    // Called once directly, so the sheet of the line that is current at start is shown without
    // waiting for a signal.
    loadSheet();
    SetDefault();
}

// The component pane is available only when neither the sheet nor the document is being edited and
// the document has line items.
void TfrmQuote::chargeSheetEditing(bool on)
{
    // The line item stays put while its sheet is edited.
    frame()->toolBar()->setEnabled(!on);
    lineGrid()->setEnabled(!on);
    m_detailFrame->toolBar()->setEnabled(!on);
    componentPane()->setAvailable(!on && !editing() && hasLineItems());
}

void TfrmQuote::buildDetails(QWidget *page)
{
    // The widgets are made through the editor's main frame but declared as inputs of
    // m_detailFrame, so the detail frame's edit state decides whether they can be typed in.
    ScreenFrame *f = frame();
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(4, 4, 4, 4);
    FieldGrid g(lay, 2);
    QList<QWidget *> inputs;
    // Read-only fields are kept out of inputs, so editing never unlocks them.
    auto shown = [&](const char *name, const QString &field) {
        auto *e = f->make<QLineEdit>(name);
        e->setReadOnly(true);
        bindLine(e, field);
        return e;
    };
    auto text = [&](const char *name, const QString &field) {
        auto *e = f->make<QLineEdit>(name);
        bindLine(e, field);
        inputs << e;
        return e;
    };
    auto number = [&](const char *name, const QString &field) {
        QLineEdit *e = numberEdit(f, name);
        bindLine(e, field, 2);
        inputs << e;
        return e;
    };
    auto staff = [&](const char *name, const QString &field) {
        auto *c = f->make<QComboBox>(name);
        bindLine(c, field);
        // The staff list is refilled from 雇员资料 when Enter is pressed.
        RefillOnEnter(c, [](QComboBox *box) { FillOtherCombo(QStringLiteral("雇员资料"), false, box); });
        inputs << c;
        return c;
    };
    auto date = [&](const char *name, const QString &field) {
        auto *e = f->make<NullableDateEdit>(name);
        bindLine(e, field);
        inputs << e;
        return e;
    };
    // The goods' own columns: shown, never typed here.
    g.add(QStringLiteral("商品编号："), shown("edtBillGoodsCode", QStringLiteral("BillGoodsCode")));
    g.add(QStringLiteral("商品名称："), shown("edtGoodsName", QStringLiteral("GoodsName")));
    g.add(QStringLiteral("商品规格："), shown("edtGoodsSpec", QStringLiteral("GoodsSpec")));
    g.add(QStringLiteral("商品型号："), shown("edtGoodsModel", QStringLiteral("GoodsModel")));
    g.add(QStringLiteral("商品单位："), shown("edtGoodsUnits", QStringLiteral("GoodsUnits")));
    g.add(QStringLiteral("项目别名："), text("edtQuosGoodsName", QStringLiteral("QuosGoodsName")));
    g.add(QStringLiteral("项目单价："), number("edtQuosPrice", QStringLiteral("QuosPrice")));
    g.add(QStringLiteral("项目数量："), number("edtQuosNumber", QStringLiteral("QuosNumber")));
    g.add(QStringLiteral("项目汇率："), number("edtQuosExchange", QStringLiteral("QuosExchange")));
    g.add(QStringLiteral("项目金额："), number("edtQuosMoney", QStringLiteral("QuosMoney")));
    g.add(QStringLiteral("项目成本："), number("edtQuosCost", QStringLiteral("QuosCost")));
    g.add(QStringLiteral("项目折扣："), number("edtQuosDiscount", QStringLiteral("QuosDiscount")));
    g.add(QStringLiteral("项目税金："), number("edtQuosTax", QStringLiteral("QuosTax")));
    g.add(QStringLiteral("项目利润："), number("edtQuosGain", QStringLiteral("QuosGain")));
    g.add(QStringLiteral("项目图号："), text("edtProjPicNo", QStringLiteral("ProjPicNo")));
    g.add(QStringLiteral("项目屏号："), text("edtProjPinNo", QStringLiteral("ProjPinNo")));
    g.add(QStringLiteral("编  制  人："), staff("cbbProjMaker", QStringLiteral("ProjMaker")));
    g.add(QStringLiteral("编制日期："), date("edtProjMakerDate", QStringLiteral("ProjMakerDate")));
    g.add(QStringLiteral("复  核  人："), staff("cbbProjAuditer", QStringLiteral("ProjAuditer")));
    g.add(QStringLiteral("复核日期："), date("edtProjAuditerDate", QStringLiteral("ProjAuditerDate")));
    g.add(QStringLiteral("项目附件1："), text("edtQuosFileName01", QStringLiteral("QuosFileName01")));
    g.add(QStringLiteral("项目附件2："), text("edtQuosFileName02", QStringLiteral("QuosFileName02")));
    auto *memo = f->make<QPlainTextEdit>("mmoQuosMemo");
    // Fixed to three text lines plus 12 pixels.
    memo->setFixedHeight(memo->fontMetrics().height() * 3 + 12);
    bindLine(memo, QStringLiteral("QuosMemo"));
    inputs << memo;
    // The memo spans both grid columns.
    g.add(QStringLiteral("项目备注："), memo, 2);
    lay->addStretch(1);
    m_detailFrame->declareInputs(inputs);
}

void TfrmQuote::buildPictures(QWidget *page)
{
    auto *lay = new QHBoxLayout(page);
    lay->setContentsMargins(4, 4, 4, 4);
    // Two picture slots, n = 1 and 2, each named with the same two-digit number as its column.
    for (int n = 1; n <= 2; ++n) {
        auto *box = m_detailFrame->make<PictureView>(QStringLiteral("imgQuosImage%1").arg(n, 2, 10, QLatin1Char('0')).toLatin1().constData());
        box->setPlaceholderText(QStringLiteral("数据库图片%1，单击添加，右键菜单进入清空").arg(n));
        box->setMinimumSize(160, 120);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        // Left clicks reach choosePicture through eventFilter; right clicks open the slot's menu,
        // whose 清除图片 action calls clearPicture.
        box->installEventFilter(this);
        auto *menu = m_detailFrame->make<QMenu>(QStringLiteral("pmImage%1").arg(n).toLatin1().constData());
        QAction *clear = menu->addAction(QStringLiteral("清除图片%1").arg(n));
        clear->setObjectName(QStringLiteral("mniClearImage%1").arg(n));
        connect(clear, &QAction::triggered, this, [this, n] { clearPicture(n); });
        connect(box, &QWidget::customContextMenuRequested, this, [menu, box](const QPoint &pos) { menu->exec(box->mapToGlobal(pos)); });
        m_pictures[n - 1] = box;
        lay->addWidget(box, 1);
    }
    // Shows the current line's pictures once both views exist.
    showPictures();
}

void TfrmQuote::showPictures()
{
    // Each view gets its column's bytes; a slot with no view is skipped.
    for (int n = 1; n <= 2; ++n)
        if (PictureView *box = m_pictures[n - 1])
            box->setImageData(lineItems()->fieldValue(pictureField(n)).toByteArray());
}

void TfrmQuote::choosePicture(int n)
{
    // Pictures change only while the document is edited and a line is current.
    if (!editing() || lineItems()->currentRow() < 0)
        return;
    QString file;
    QByteArray bytes;
    // Nothing changes unless openAndRead returns true with the file's name and bytes.
    if (!FileDialogs::openAndRead(this, QStringLiteral("选择图片"), QString(), {QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.bmp)")}, &file, &bytes))
        return;
    // Example: a 5,000,000-byte file exceeds the 4,194,304-byte limit and is refused with its
    // name.
    if (bytes.size() > MaxPictureBytes) {
        Messages::info(QStringLiteral("图片文件“%1”超过 4 MB，请选择较小的图片。").arg(file));
        return;
    }
    // An empty format from PictureView::imageFormat marks bytes that are not a picture it
    // recognises.
    if (PictureView::imageFormat(bytes).isEmpty()) {
        Messages::info(QStringLiteral("文件“%1”不是 JPEG、PNG 或 BMP 图片。").arg(file));
        return;
    }
    // The bytes are written to the line's picture column and posted to lineItems, then shown at
    // once.
    lineItems()->setFieldValue(pictureField(n), bytes);
    lineItems()->post();
    showPictures();
}

void TfrmQuote::clearPicture(int n)
{
    if (!editing() || lineItems()->currentRow() < 0)
        return;
    // A null QVariant empties the column, and showPictures then gives the view an empty byte
    // array.
    lineItems()->setFieldValue(pictureField(n), QVariant());
    lineItems()->post();
    showPictures();
}

bool TfrmQuote::eventFilter(QObject *watched, QEvent *event)
{
    for (int n = 1; n <= 2; ++n)
        if (watched == m_pictures[n - 1]) {
            // Only a left-button release on a picture view starts choosing; the event still goes
            // on to DocumentEditor and is not consumed here.
            if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                choosePicture(n);
        }
    return DocumentEditor::eventFilter(watched, event);
}

void TfrmQuote::SetDefault()
{
    DocumentEditor::SetDefault();
    // m_detailFrame stays null until the constructor creates it, so SetDefault and SetEdit check
    // it before applying the state.
    if (m_detailFrame)
        m_detailFrame->applyState(EditState::Browse);
}

void TfrmQuote::SetEdit()
{
    DocumentEditor::SetEdit();
    if (m_detailFrame)
        m_detailFrame->applyState(EditState::Edit);
}
