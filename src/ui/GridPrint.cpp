/*
 * Lays out a configured grid as printable table pages and hands them to the report preview, the
 * PDF export or the print preview. GridPages takes a snapshot in its constructor: column widths,
 * titles, footer texts and the display text of every shown row, so painting never reads the grid
 * again. paintPage draws one page from that snapshot in units of 1/1200 inch, scaled to the target
 * device. Rows fill fixed-size pages, the column titles repeat on every page and the footer row
 * follows the last data row on the final page.
 */
#include "GridPrint.h"
#include "ConfiguredGrid.h"
#include "GridTableView.h"
#include "Messages.h"
#include "core/RecordSet.h"
#include "RecordSetModel.h"
#include "report/PreviewPages.h"
#include "report/ReportPreview.h"
#include "report/ReportServices.h"
#include "report/ReportTemplate.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
// Pages are laid out in printer dots of 1/1200 inch and scaled to the device,
// so that preview, printer and PDF break the rows alike.
constexpr double DotsPerMm = 1200 / 25.4;
constexpr double MarginMm = 10;

class GridPages : public PreviewPages {
public:
    GridPages(ConfiguredGrid *grid, const QString &title);
    QString name() const override { return m_title; }
    int pageCount() const override { return m_pages; }
    QSizeF paperSize() const override { return m_landscape ? QSizeF(297, 210) : QSizeF(210, 297); }
    QStringList fontFamilies() const override { return {m_body.family()}; }
    void paintPage(QPainter &painter, int index, double dotsPerMm) const override;

private:
    struct Row {
        QStringList texts;
        QList<bool> numeric;
    };
    void drawRow(QPainter &p, double y, const Row &row, bool header, const QColor &back) const;

    QString m_title;
    bool m_landscape = false;
    QList<double> m_widths;
    Row m_titles;
    Row m_footer;
    QList<Row> m_rows;
    QFont m_body, m_head, m_titleFont;
    double m_width = 0;
    double m_rowH = 0, m_titleH = 0, m_footH = 0, m_pad = 0;
    int m_perPage = 1;
    int m_pages = 1;
};

// The size is in pixels of the 1/1200-inch layout, so 9 pt becomes 9/72*1200 = 150 pixels; the
// minimum of 1 keeps very small scales valid.
QFont pixelFont(double points, bool bold)
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(qMax(1, qRound(points / 72.0 * 1200)));
    f.setBold(bold);
    return f;
}

GridPages::GridPages(ConfiguredGrid *grid, const QString &title) : m_title(title)
{
    // An open record set is asked for all its rows before the snapshot, so the printout is not
    // limited to the rows fetched so far.
    if (RecordSet *rs = grid->recordSet(); rs && rs->isOpen())
        rs->fetchAll();
    QList<int> columns;
    double gridPx = 0;
    for (int c : grid->visibleColumns()) {
        columns << c;
        // Columns narrower than 20 px count as 20, so none shrinks to nothing on paper.
        const double w = qMax(20, grid->view()->columnWidth(c));
        m_widths << w;
        gridPx += w;
    }
    // About the printable width of portrait A4 at screen resolution.
    m_landscape = gridPx > 720;
    const QSizeF paper = paperSize();
    m_width = (paper.width() - 2 * MarginMm) * DotsPerMm;
    const double height = (paper.height() - 2 * MarginMm) * DotsPerMm;
    // Columns keep their proportions across the page width; text shrinks with
    // them when the grid is wider than the page.
    const double k = gridPx > 0 ? m_width / gridPx : 1.0;
    for (double &w : m_widths)
        w *= k;
    // scale compares the page width with the grid printed at 96 px per inch (12.5 dots per pixel).
    // For 900 px it is about 1.16, so the text stays at 9 pt; for 1500 px it is about 0.70, giving
    // about 6.3 pt, and it never drops below 4.5 pt.
    const double scale = gridPx > 0 ? m_width / (gridPx * 1200 / 96.0) : 1.0;
    const double pt = scale < 1.0 ? 9 * qMax(0.5, scale) : 9;
    m_body = pixelFont(pt, false);
    m_head = pixelFont(pt, true);
    m_titleFont = pixelFont(14, true);

    RecordSetModel *m = grid->model();
    bool anyFooter = false;
    for (int c : columns) {
        m_titles.texts << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
        m_titles.numeric << false;
        const QString f = grid->footerText(c);
        bool ok = false;
        // A footer cell right-aligns only when its whole text parses as a number.
        f.toDouble(&ok);
        m_footer.texts << f;
        m_footer.numeric << ok;
        anyFooter = anyFooter || !f.isEmpty();
    }
    // Without any footer text the footer row is dropped, so it takes no line in the page count and
    // is never drawn.
    if (!anyFooter)
        m_footer = Row();
    for (int r : grid->shownSourceRows()) {
        Row row;
        for (int c : columns) {
            const QModelIndex idx = m->index(r, c);
            row.texts << idx.data(Qt::DisplayRole).toString();
            // Alignment follows the type of the raw value rather than the display text, so
            // formatted numbers still right-align.
            const int t = idx.data(RecordSetModel::RawRole).typeId();
            row.numeric << (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Float);
        }
        m_rows << row;
    }

    const double line = QFontMetricsF(m_body).height();
    m_rowH = line * 1.6;
    m_titleH = QFontMetricsF(m_titleFont).height() * 2.0;
    m_footH = line * 1.8;
    m_pad = 1200 / 40.0;
    // The usable height loses the title band, the repeated column-title row and the page-number
    // band; what remains is split into whole rows, at least one per page.
    const double usable = height - m_titleH - m_rowH - m_footH;
    m_perPage = qMax(1, int(usable / m_rowH));
    // The footer needs one row on the last page.
    const int lines = int(m_rows.size()) + (m_footer.texts.isEmpty() ? 0 : 1);
    // Ceiling division: 45 rows plus the footer line at 20 rows per page give 46 lines and 3
    // pages, and an empty grid still gets one page.
    m_pages = qMax(1, (lines + m_perPage - 1) / m_perPage);
}

void GridPages::drawRow(QPainter &p, double y, const Row &row, bool header, const QColor &back) const
{
    // The metrics come from the painter's current font, so callers set the title or body font
    // before each call.
    const QFontMetricsF fm(p.font());
    double x = 0;
    for (int i = 0; i < m_widths.size(); ++i) {
        const QRectF cell(x, y, m_widths.at(i), m_rowH);
        if (back.isValid())
            p.fillRect(cell, back);
        p.setPen(QPen(Qt::black, 1200 / 150.0));
        p.drawRect(cell);
        Qt::Alignment a = header ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
        if (!header && row.numeric.value(i))
            a = Qt::AlignRight | Qt::AlignVCenter;
        // Text wider than the cell minus padding on both sides is cut with an ellipsis instead of
        // spilling into the next cell.
        const QString t = fm.elidedText(row.texts.value(i), Qt::ElideRight, cell.width() - 2 * m_pad);
        p.drawText(cell.adjusted(m_pad, 0, -m_pad, 0), a, t);
        x += m_widths.at(i);
    }
}

void GridPages::paintPage(QPainter &p, int index, double dotsPerMm) const
{
    if (index < 0 || index >= m_pages)
        return;
    p.save();
    // The layout density is scaled to the device's, so preview, printer and PDF break the rows at
    // the same places.
    p.scale(dotsPerMm / DotsPerMm, dotsPerMm / DotsPerMm);
    p.translate(MarginMm * DotsPerMm, MarginMm * DotsPerMm);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);
    p.setFont(m_titleFont);
    p.drawText(QRectF(0, 0, m_width, m_titleH), Qt::AlignCenter, m_title);
    double y = m_titleH;
    p.setFont(m_head);
    drawRow(p, y, m_titles, true, QColor(0xDC, 0xE6, 0xF1));
    y += m_rowH;
    p.setFont(m_body);
    // With 20 rows per page, index 1 paints rows 20 to 39, and the last page gets whatever is
    // left.
    const int first = index * m_perPage;
    const int end = qMin(int(m_rows.size()), first + m_perPage);
    for (int r = first; r < end; ++r) {
        drawRow(p, y, m_rows.at(r), false, QColor());
        y += m_rowH;
    }
    if (index == m_pages - 1 && !m_footer.texts.isEmpty()) {
        p.setFont(m_head);
        drawRow(p, y, m_footer, false, QColor(0xFD, 0xE9, 0xD9));
        p.setFont(m_body);
    }
    // The page number sits at the bottom of the printable area, however many rows the page holds.
    const double height = (paperSize().height() - 2 * MarginMm) * DotsPerMm;
    p.setPen(Qt::black);
    p.drawText(QRectF(0, height - m_footH, m_width, m_footH), Qt::AlignCenter,
               QStringLiteral("第 %1 页 共 %2 页").arg(index + 1).arg(m_pages));
    p.restore();
}
} // namespace

std::shared_ptr<PreviewPages> GridPreviewPages(ConfiguredGrid *grid, const QString &title)
{
    return std::make_shared<GridPages>(grid, title);
}

bool ExportGridPdf(ConfiguredGrid *grid, const QString &title, const QString &fileName)
{
    try {
        // A temporary page set serves only this export, and a ReportError raised while writing
        // becomes false.
        GridPages(grid, title).exportPdf(fileName);
    } catch (const ReportError &) {
        return false;
    }
    return true;
}

void PrintGrid(ConfiguredGrid *grid, const QString &title)
{
    RecordSet *rs = grid->recordSet();
    // Without an open record set there is nothing to lay out, so the user gets an error message
    // instead of an empty preview.
    if (!rs || !rs->isOpen()) {
        Messages::error(QStringLiteral("请先查询资料！"), QStringLiteral("错误"));
        return;
    }
    ReportPreview preview(GridPreviewPages(grid, title), grid->window());
    preview.setFit(ReportPreview::FitWidth);
    ReportServices::execDialog(&preview);
}
