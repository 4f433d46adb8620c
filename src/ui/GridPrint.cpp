#include "GridPrint.h"
#include "ConfiguredGrid.h"
#include "FileDialogs.h"
#include "GridTableView.h"
#include "Messages.h"
#include "core/RecordSet.h"
#include "RecordSetModel.h"

#include <QAction>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace {
struct Layout {
    QList<int> columns;
    QList<double> widths;
    QStringList titles;
    QStringList footer;
};

Layout layoutFor(ConfiguredGrid *grid, double pageWidth)
{
    Layout l;
    double total = 0;
    for (int c : grid->visibleColumns()) {
        l.columns << c;
        const double w = qMax(20, grid->view()->columnWidth(c));
        l.widths << w;
        total += w;
        l.titles << grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
        l.footer << grid->footerText(c);
    }
    // Columns are scaled to the page width, keeping their proportions.
    const double k = total > 0 ? pageWidth / total : 1.0;
    for (double &w : l.widths)
        w *= k;
    bool anyFooter = false;
    for (const QString &f : l.footer)
        anyFooter = anyFooter || !f.isEmpty();
    if (!anyFooter)
        l.footer.clear();
    return l;
}
} // namespace

QPageLayout::Orientation GridPrintOrientation(ConfiguredGrid *grid)
{
    int width = 0;
    for (int c : grid->visibleColumns())
        width += grid->view()->columnWidth(c);
    // About the printable width of portrait A4 at screen resolution.
    return width > 720 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

int PaintGridPages(ConfiguredGrid *grid, const QString &title, QPagedPaintDevice *device)
{
    if (RecordSet *rs = grid->recordSet(); rs && rs->isOpen())
        rs->fetchAll();
    QPainter p;
    if (!p.begin(device))
        return 0;
    const QRect page = device->pageLayout().paintRectPixels(device->logicalDpiX());
    const QRect area(0, 0, page.width(), page.height());
    const double dpi = device->logicalDpiX();
    QFont body(QStringLiteral("Noto Sans CJK SC"));
    body.setPointSizeF(9);
    QFont head = body;
    head.setBold(true);
    QFont titleFont = body;
    titleFont.setPointSizeF(14);
    titleFont.setBold(true);
    p.setFont(body);
    const Layout l = layoutFor(grid, area.width());
    // Text shrinks with the columns when the grid is wider than the page.
    double gridPx = 0;
    for (int c : l.columns)
        gridPx += qMax(20, grid->view()->columnWidth(c));
    const double scale = gridPx > 0 ? area.width() / (gridPx * dpi / 96.0) : 1.0;
    if (scale < 1.0) {
        const double pt = 9 * qMax(0.5, scale);
        body.setPointSizeF(pt);
        head.setPointSizeF(pt);
        head.setBold(true);
        p.setFont(body);
    }
    const int rowH = int(QFontMetricsF(body, device).height() * 1.6);
    const int titleH = int(QFontMetricsF(titleFont, device).height() * 2.0);
    const int footH = int(QFontMetricsF(body, device).height() * 1.8);
    const QList<int> rows = grid->shownSourceRows();
    const int usable = area.height() - titleH - rowH - footH;
    const int perPage = qMax(1, usable / rowH - (l.footer.isEmpty() ? 0 : 0));
    // The footer needs one row on the last page.
    const int lines = int(rows.size()) + (l.footer.isEmpty() ? 0 : 1);
    const int pages = qMax(1, (lines + perPage - 1) / perPage);
    const double pad = dpi / 40.0;

    auto drawRow = [&](int y, const QStringList &texts, bool header, const QList<bool> &numeric, const QColor &back) {
        double x = 0;
        for (int i = 0; i < l.widths.size(); ++i) {
            const QRectF cell(x, y, l.widths.at(i), rowH);
            if (back.isValid())
                p.fillRect(cell, back);
            p.setPen(QPen(Qt::black, dpi / 150.0));
            p.drawRect(cell);
            Qt::Alignment a = header ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
            if (!header && numeric.value(i))
                a = Qt::AlignRight | Qt::AlignVCenter;
            const QString t = p.fontMetrics().elidedText(texts.value(i), Qt::ElideRight, int(cell.width() - 2 * pad));
            p.drawText(cell.adjusted(pad, 0, -pad, 0), a, t);
            x += l.widths.at(i);
        }
    };

    RecordSetModel *m = grid->model();
    int next = 0;
    for (int pg = 0; pg < pages; ++pg) {
        if (pg > 0)
            device->newPage();
        p.setFont(titleFont);
        p.setPen(Qt::black);
        p.drawText(QRect(0, 0, area.width(), titleH), Qt::AlignCenter, title);
        p.setFont(head);
        int y = titleH;
        drawRow(y, l.titles, true, {}, QColor(0xDC, 0xE6, 0xF1));
        y += rowH;
        p.setFont(body);
        for (int n = 0; n < perPage && next < rows.size(); ++n, ++next) {
            QStringList texts;
            QList<bool> numeric;
            for (int c : l.columns) {
                const QModelIndex idx = m->index(rows.at(next), c);
                texts << idx.data(Qt::DisplayRole).toString();
                const int t = idx.data(RecordSetModel::RawRole).typeId();
                numeric << (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Float);
            }
            drawRow(y, texts, false, numeric, QColor());
            y += rowH;
        }
        if (pg == pages - 1 && !l.footer.isEmpty()) {
            p.setFont(head);
            QList<bool> numeric;
            for (const QString &f : l.footer) {
                bool ok = false;
                f.toDouble(&ok);
                numeric << ok;
            }
            drawRow(y, l.footer, false, numeric, QColor(0xFD, 0xE9, 0xD9));
            p.setFont(body);
        }
        p.drawText(QRect(0, area.height() - footH, area.width(), footH), Qt::AlignCenter,
                   QStringLiteral("第 %1 页 共 %2 页").arg(pg + 1).arg(pages));
    }
    p.end();
    return pages;
}

bool ExportGridPdf(ConfiguredGrid *grid, const QString &title, const QString &fileName)
{
    QPdfWriter w(fileName);
    w.setResolution(300);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    w.setPageOrientation(GridPrintOrientation(grid));
    w.setTitle(title);
    return PaintGridPages(grid, title, &w) > 0;
}

void PrintGrid(ConfiguredGrid *grid, const QString &title)
{
    RecordSet *rs = grid->recordSet();
    if (!rs || !rs->isOpen()) {
        Messages::error(QStringLiteral("请先查询资料！"), QStringLiteral("错误"));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    printer.setPageOrientation(GridPrintOrientation(grid));
    printer.setDocName(title);
    QPrintPreviewDialog dlg(&printer, grid);
    dlg.setObjectName(QStringLiteral("GridPrintPreview"));
    dlg.setWindowTitle(QStringLiteral("打印预览 - ") + title);
    dlg.resize(1000, 760);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, grid, [grid, title](QPrinter *pr) { PaintGridPages(grid, title, pr); });
    if (QToolBar *bar = dlg.findChild<QToolBar *>()) {
        bar->addSeparator();
        QAction *pdf = bar->addAction(QStringLiteral("导出PDF"));
        pdf->setObjectName(QStringLiteral("actExportPdf"));
        QObject::connect(pdf, &QAction::triggered, &dlg, [&dlg, grid, title] {
            const FileDialogs::Choice c = FileDialogs::save(&dlg, QStringLiteral("导出PDF"), QStringLiteral("."),
                                                            {QStringLiteral("PDF (*.pdf)")}, title, QStringLiteral("pdf"));
            if (!c.accepted)
                return;
            QString file = c.fileName;
            if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
                file += QStringLiteral(".pdf");
            if (!ExportGridPdf(grid, title, file))
                Messages::error(QStringLiteral("无法写入文件：") + file);
        });
    }
    dlg.exec();
}
