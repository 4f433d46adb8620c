/*
 * A modal dialog that shows one page of a PreviewPages at a time as an image in a scroll area.
 * Toolbar actions and PageUp/PageDown/Ctrl+Home/Ctrl+End move between pages. The zoom box chooses
 * a fixed scale or a fit mode. Every change of page or zoom ends in refresh, which renders the
 * current page again. In fit modes the zoom is worked out again from the viewport on show and on
 * resize. Printing and export are left to the PreviewPages object, and dialogs and errors go
 * through ReportServices.
 */
#include "ReportPreview.h"
#include "ReportServices.h"
#include "ThemeIcon.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Zoom list entries that follow the window.
constexpr double FitWidthData = -1;
// Both fit entries use negative data, so they cannot clash with the positive scale factors of the
// fixed entries. The combo's data alone tells the two kinds apart.
constexpr double FitPageData = -2;
// Room around the page inside the scroll area.
constexpr int PageMargin = 16;
}

// Wraps a copy of the document in a shared pointer, so the dialog does not depend on the caller's
// object living on.
ReportPreview::ReportPreview(const ReportDocument &document, QWidget *parent)
    : ReportPreview(std::make_shared<ReportDocument>(document), parent)
{
}

ReportPreview::ReportPreview(std::shared_ptr<const PreviewPages> pages, QWidget *parent)
    : QDialog(parent), m_pages(std::move(pages))
{
    // build connects the zoom box only after choosing its 100% entry. That first selection
    // therefore triggers no handler, and the dialog starts in FixedZoom at 1.0.
    build();
}

void ReportPreview::build()
{
    setObjectName(QStringLiteral("ReportPreview"));
    const QString name = m_pages->name();
    setWindowTitle(QStringLiteral("打印预览") + (name.isEmpty() ? QString() : QStringLiteral(" - ") + name));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(980, 900);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbPreview"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Builds a toolbar action with its icon, object name and tooltip, and returns it for
    // connecting.
    auto add = [&](const char *objectName, const QString &text, const QString &tip, const char *icon) {
        QAction *a = bar->addAction(ThemeIcon::get(QLatin1String(icon)), text);
        a->setObjectName(QLatin1String(objectName));
        a->setToolTip(tip);
        return a;
    };
    QAction *print = add("actPrint", QStringLiteral("打印 &P"), QStringLiteral("选择打印机并打印"), "document-print");
    QAction *pdf = add("actExportPdf", QStringLiteral("导出PDF &F"), QStringLiteral("把全部页面导出为一个 PDF 文件"), "document-save-as");
    QAction *img = add("actExportImage", QStringLiteral("导出图片 &I"), QStringLiteral("每页导出为一张 PNG 或 JPEG 图片"), "image-x-generic");
    bar->addSeparator();
    m_first = add("actFirst", QStringLiteral("首页"), QStringLiteral("第一页 (Ctrl+Home)"), "go-first");
    m_prior = add("actPrior", QStringLiteral("上页"), QStringLiteral("上一页 (PageUp)"), "go-previous");
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setMinimumWidth(90);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pageLabel);
    m_next = add("actNext", QStringLiteral("下页"), QStringLiteral("下一页 (PageDown)"), "go-next");
    m_last = add("actLast", QStringLiteral("末页"), QStringLiteral("最后一页 (Ctrl+End)"), "go-last");
    bar->addSeparator();
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cbbZoom"));
    m_zoomBox->setToolTip(QStringLiteral("显示比例"));
    m_zoomBox->addItem(QStringLiteral("适合宽度"), FitWidthData);
    m_zoomBox->addItem(QStringLiteral("整页"), FitPageData);
    // Each fixed entry stores its scale factor, so 125 is stored as 1.25.
    for (int z : {50, 75, 100, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(1.0));
    m_zoomBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    bar->addWidget(m_zoomBox);
    bar->addSeparator();
    QAction *close = add("actClose", QStringLiteral("关闭 &C"), QStringLiteral("关闭预览"), "window-close");

    m_image = new QLabel;
    m_image->setObjectName(QStringLiteral("lblPageImage"));
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setMargin(PageMargin);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPages"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_image);
    // Not resizable, so the label keeps the size of the rendered page and scroll bars appear when
    // the page is larger than the view.
    m_scroll->setWidgetResizable(false);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(bar);
    lay->addWidget(m_scroll, 1);

    connect(print, &QAction::triggered, this, &ReportPreview::print);
    connect(pdf, &QAction::triggered, this, &ReportPreview::exportPdf);
    connect(img, &QAction::triggered, this, &ReportPreview::exportImages);
    connect(close, &QAction::triggered, this, &QDialog::accept);
    // Out-of-range targets, such as the page before the first, are clamped by setPage.
    connect(m_first, &QAction::triggered, this, [this] { setPage(0); });
    connect(m_prior, &QAction::triggered, this, [this] { setPage(m_page - 1); });
    connect(m_next, &QAction::triggered, this, [this] { setPage(m_page + 1); });
    connect(m_last, &QAction::triggered, this, [this] { setPage(m_pages->pageCount() - 1); });
    // Turns the chosen entry's data back into a fit mode or a fixed scale.
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        const double d = m_zoomBox->itemData(i).toDouble();
        if (d == FitWidthData)
            setFit(FitWidth);
        else if (d == FitPageData)
            setFit(FitPage);
        else
            setZoom(d);
    });
    refresh();
}

void ReportPreview::setPage(int index)
{
    const int n = m_pages->pageCount();
    // Clamps to the valid pages: with 5 pages, 7 becomes 4 and -1 becomes 0. With no pages the
    // index stays 0.
    m_page = qBound(0, index, qMax(0, n - 1));
    refresh();
}

void ReportPreview::setZoom(double zoom)
{
    m_fit = FixedZoom;
    // Keeps the zoom between 10% and 800%.
    m_zoom = qBound(0.1, zoom, 8.0);
    // Blocking signals stops the index change below from re-entering the combo handler. A scale
    // that is not listed, such as 0.8, finds no entry and leaves the box showing its old choice.
    const QSignalBlocker block(m_zoomBox);
    const int i = m_zoomBox->findData(m_zoom);
    if (i >= 0)
        m_zoomBox->setCurrentIndex(i);
    refresh();
}

void ReportPreview::setFit(Fit fit)
{
    // FixedZoom has no entry of its own, so it leaves the current scale as a fixed zoom.
    if (fit == FixedZoom) {
        setZoom(m_zoom);
        return;
    }
    m_fit = fit;
    const QSignalBlocker block(m_zoomBox);
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(fit == FitWidth ? FitWidthData : FitPageData));
    // m_fit is set before this call, because fittedZoom reads it to decide whether the height
    // counts.
    m_zoom = fittedZoom();
    refresh();
}

double ReportPreview::fittedZoom() const
{
    const QSizeF paper = m_pages->paperSize();
    // The paper size is in millimetres and is turned into pixels at 96 per inch, so 210 mm gives
    // about 793.7 px.
    const double pageW = paper.width() / 25.4 * 96.0;
    const double pageH = paper.height() / 25.4 * 96.0;
    // A paper size of zero or less cannot be fitted, so the current zoom is kept.
    if (pageW <= 0 || pageH <= 0)
        return m_zoom;
    // Room of the scroll area less the page's margins; room for the scroll
    // bars is kept free so that a fitted page never calls for them.
    const QSize room = m_scroll->maximumViewportSize();
    const int bar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    // With a viewport 900 px wide and 16 px scroll bars, the room is 900 - 32 - 16 = 852 px, and
    // 852 / 793.7 gives a zoom of about 1.07.
    const double w = room.width() - 2 * PageMargin - bar;
    const double h = room.height() - 2 * PageMargin - bar;
    double z = w / pageW;
    // Whole-page fit takes the smaller of the width and height factors, so the full page is
    // visible.
    if (m_fit == FitPage)
        z = qMin(z, h / pageH);
    return qBound(0.1, z, 8.0);
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_fit != FixedZoom) {
        const double z = fittedZoom();
        // Changes below 0.001 skip a new render while the window is being dragged.
        if (qAbs(z - m_zoom) > 0.001) {
            m_zoom = z;
            refresh();
        }
    }
}

void ReportPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_fit != FixedZoom) {
        // The viewport has its real size only once the dialog is shown, so the fitted zoom is
        // worked out again here.
        m_zoom = fittedZoom();
        refresh();
    }
}

void ReportPreview::refresh()
{
    const int n = m_pages->pageCount();
    // With no pages the label reads 0 of 0.
    m_pageLabel->setText(QStringLiteral("第 %1 / %2 页").arg(n ? m_page + 1 : 0).arg(n));
    m_first->setEnabled(m_page > 0);
    m_prior->setEnabled(m_page > 0);
    // With no pages, n - 1 is -1, so the forward actions are disabled as well.
    m_next->setEnabled(m_page < n - 1);
    m_last->setEnabled(m_page < n - 1);
    if (n == 0) {
        m_image->setText(QStringLiteral("没有可显示的页面。"));
        m_image->adjustSize();
        return;
    }
    const double ratio = devicePixelRatioF();
    // Rendering at 96 × zoom × pixel ratio dpi, with the ratio set on the image, keeps the logical
    // size at the chosen zoom while using the screen's full resolution. A zoom of 1.25 at ratio 2
    // renders at 240 dpi.
    QImage img = m_pages->renderPage(m_page, 96.0 * m_zoom * ratio);
    img.setDevicePixelRatio(ratio);
    m_image->setPixmap(QPixmap::fromImage(img));
    m_image->adjustSize();
    // Every refresh, zoom changes included, scrolls back to the top of the page.
    m_scroll->verticalScrollBar()->setValue(0);
}

bool ReportPreview::exportPdf()
{
    int filter = 0;
    const QString name = m_pages->name();
    // The default file name comes from the document's name, or a fixed name when the document has
    // none.
    const QString file = ReportServices::chooseSaveFile(this, QStringLiteral("导出PDF"), {QStringLiteral("PDF 文件 (*.pdf)")},
                                                        name.isEmpty() ? QStringLiteral("报表.pdf") : name + QStringLiteral(".pdf"),
                                                        QStringLiteral("pdf"), &filter);
    if (file.isEmpty())
        return false;
    try {
        m_pages->exportPdf(file);
    } catch (const ReportError &e) {
        ReportServices::showError(e.message());
        return false;
    }
    return true;
}

bool ReportPreview::exportImages()
{
    int filter = 0;
    const QString name = m_pages->name();
    const QString file = ReportServices::chooseSaveFile(this, QStringLiteral("导出图片"),
                                                        {QStringLiteral("PNG 图片 (*.png)"), QStringLiteral("JPEG 图片 (*.jpg)")},
                                                        name.isEmpty() ? QStringLiteral("报表.png") : name + QStringLiteral(".png"),
                                                        QStringLiteral("png"), &filter);
    if (file.isEmpty())
        return false;
    // JPEG is used when the second filter was chosen or the typed name ends in .jpg or .jpeg.
    // Otherwise PNG is used.
    const bool jpeg = filter == 1 || file.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)
        || file.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
    try {
        m_pages->exportImages(file, jpeg ? "JPEG" : "PNG");
    } catch (const ReportError &e) {
        ReportServices::showError(e.message());
        return false;
    }
    return true;
}

void ReportPreview::print()
{
    // The printer takes the document's own page layout, and full-page mode measures from the
    // paper's edge rather than from the printable area.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_pages->printLayout());
    printer.setFullPage(true);
    printer.setDocName(m_pages->name());
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    dialog.setWindowTitle(QStringLiteral("打印"));
    // execDialog lets an installed dialog runner replace exec(). Cancelling prints nothing.
    if (ReportServices::execDialog(&dialog) != QDialog::Accepted)
        return;
    try {
        m_pages->print(&printer);
    } catch (const ReportError &e) {
        ReportServices::showError(e.message());
    }
}

// The bare Home and End keys are left to QDialog; only their Ctrl forms change page.
void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: setPage(m_page + 1); return;
    case Qt::Key_PageUp: setPage(m_page - 1); return;
    case Qt::Key_Home: if (event->modifiers() & Qt::ControlModifier) { setPage(0); return; } break;
    case Qt::Key_End: if (event->modifiers() & Qt::ControlModifier) { setPage(m_pages->pageCount() - 1); return; } break;
    default: break;
    }
    // All other keys, Escape among them, keep the dialog's default handling.
    QDialog::keyPressEvent(event);
}
