#include "ReportPreview.h"
#include "ReportServices.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

ReportPreview::ReportPreview(const ReportDocument &document, QWidget *parent)
    : QDialog(parent), m_doc(document)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("报表预览") + (m_doc.reportTemplate && !m_doc.reportTemplate->name.isEmpty()
                                                  ? QStringLiteral(" - ") + m_doc.reportTemplate->name : QString()));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(980, 900);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbPreview"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto add = [&](const char *name, const QString &text, const char *icon) {
        QAction *a = bar->addAction(QIcon::fromTheme(QLatin1String(icon)), text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    QAction *print = add("actPrint", QStringLiteral("打印 &P"), "document-print");
    QAction *pdf = add("actExportPdf", QStringLiteral("导出PDF &F"), "document-save-as");
    QAction *img = add("actExportImage", QStringLiteral("导出图片 &I"), "image-x-generic");
    bar->addSeparator();
    m_first = add("actFirst", QStringLiteral("首页"), "go-first");
    m_prior = add("actPrior", QStringLiteral("上页"), "go-previous");
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setMinimumWidth(90);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pageLabel);
    m_next = add("actNext", QStringLiteral("下页"), "go-next");
    m_last = add("actLast", QStringLiteral("末页"), "go-last");
    bar->addSeparator();
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cbbZoom"));
    for (int z : {50, 75, 100, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    m_zoomBox->setCurrentIndex(2);
    bar->addWidget(m_zoomBox);
    bar->addSeparator();
    QAction *close = add("actClose", QStringLiteral("关闭 &C"), "window-close");

    m_image = new QLabel;
    m_image->setObjectName(QStringLiteral("lblPageImage"));
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setMargin(16);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPages"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_image);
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
    connect(m_first, &QAction::triggered, this, [this] { setPage(0); });
    connect(m_prior, &QAction::triggered, this, [this] { setPage(m_page - 1); });
    connect(m_next, &QAction::triggered, this, [this] { setPage(m_page + 1); });
    connect(m_last, &QAction::triggered, this, [this] { setPage(m_doc.pageCount() - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, [this](int i) { setZoom(m_zoomBox->itemData(i).toDouble()); });
    refresh();
}

void ReportPreview::setPage(int index)
{
    const int n = m_doc.pageCount();
    m_page = qBound(0, index, qMax(0, n - 1));
    refresh();
}

void ReportPreview::setZoom(double zoom)
{
    m_zoom = qBound(0.1, zoom, 8.0);
    const QSignalBlocker block(m_zoomBox);
    const int i = m_zoomBox->findData(m_zoom);
    if (i >= 0)
        m_zoomBox->setCurrentIndex(i);
    refresh();
}

void ReportPreview::refresh()
{
    const int n = m_doc.pageCount();
    m_pageLabel->setText(QStringLiteral("第 %1 / %2 页").arg(n ? m_page + 1 : 0).arg(n));
    m_first->setEnabled(m_page > 0);
    m_prior->setEnabled(m_page > 0);
    m_next->setEnabled(m_page < n - 1);
    m_last->setEnabled(m_page < n - 1);
    if (n == 0) {
        m_image->setText(QStringLiteral("没有可显示的页面。"));
        m_image->adjustSize();
        return;
    }
    const double ratio = devicePixelRatioF();
    QImage img = m_doc.renderPage(m_page, 96.0 * m_zoom * ratio);
    img.setDevicePixelRatio(ratio);
    m_image->setPixmap(QPixmap::fromImage(img));
    m_image->adjustSize();
    m_scroll->verticalScrollBar()->setValue(0);
}

bool ReportPreview::exportPdf()
{
    int filter = 0;
    const QString name = m_doc.reportTemplate ? m_doc.reportTemplate->name : QString();
    const QString file = ReportServices::chooseSaveFile(this, QStringLiteral("导出PDF"), {QStringLiteral("PDF 文件 (*.pdf)")},
                                                        name.isEmpty() ? QStringLiteral("报表.pdf") : name + QStringLiteral(".pdf"),
                                                        QStringLiteral("pdf"), &filter);
    if (file.isEmpty())
        return false;
    try {
        m_doc.exportPdf(file);
    } catch (const ReportError &e) {
        ReportServices::showError(e.message());
        return false;
    }
    return true;
}

bool ReportPreview::exportImages()
{
    int filter = 0;
    const QString name = m_doc.reportTemplate ? m_doc.reportTemplate->name : QString();
    const QString file = ReportServices::chooseSaveFile(this, QStringLiteral("导出图片"),
                                                        {QStringLiteral("PNG 图片 (*.png)"), QStringLiteral("JPEG 图片 (*.jpg)")},
                                                        name.isEmpty() ? QStringLiteral("报表.png") : name + QStringLiteral(".png"),
                                                        QStringLiteral("png"), &filter);
    if (file.isEmpty())
        return false;
    const bool jpeg = filter == 1 || file.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)
        || file.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
    try {
        m_doc.exportImages(file, jpeg ? "JPEG" : "PNG");
    } catch (const ReportError &e) {
        ReportServices::showError(e.message());
        return false;
    }
    return true;
}

void ReportPreview::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QSizeF(m_doc.paperWidth(), m_doc.paperHeight()), QPageSize::Millimeter));
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        m_doc.print(&printer);
    } catch (const ReportError &e) {
        ReportServices::showError(e.message());
    }
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: setPage(m_page + 1); return;
    case Qt::Key_PageUp: setPage(m_page - 1); return;
    case Qt::Key_Home: if (event->modifiers() & Qt::ControlModifier) { setPage(0); return; } break;
    case Qt::Key_End: if (event->modifiers() & Qt::ControlModifier) { setPage(m_doc.pageCount() - 1); return; } break;
    default: break;
    }
    QDialog::keyPressEvent(event);
}
