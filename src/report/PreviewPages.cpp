/*
 * Printing, image export and PDF export are built here on top of what each kind of pages supplies:
 * page count, paper size in millimetres and paintPage. Every output path ends in paintPage with a
 * dots-per-millimetre figure: renderPage derives it from a requested dpi, paintAll from the
 * device's logical dpi. exportPdf paints into a memory buffer, rewrites the text layer with
 * MendPdfText for the pages' font families, then writes the bytes through QSaveFile.
 */
#include "PreviewPages.h"
#include "PdfText.h"
#include "ReportTemplate.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

QPageLayout PreviewPages::printLayout() const
{
    const QSizeF paper = paperSize();
    // Landscape is read from the painted paper itself: a page wider than tall is handed to the
    // layout upright with a Landscape orientation, so 297 x 210 mm becomes a 210 x 297 mm size
    // marked Landscape.
    const bool landscape = paper.width() > paper.height();
    const QSizeF upright = landscape ? paper.transposed() : paper;
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QImage PreviewPages::renderPage(int index, double dpi) const
{
    // At 150 dpi this gives 150 / 25.4 ≈ 5.91 dots per mm, so a 210 mm wide page becomes
    // qRound(1240.2) = 1240 pixels.
    const double dpmm = dpi / 25.4;
    const QSizeF paper = paperSize();
    QImage img(qRound(paper.width() * dpmm), qRound(paper.height() * dpmm), QImage::Format_RGB32);
    // Dots per metre let saved files carry the resolution: 5.91 dots/mm x 1000 ≈ 5906.
    img.setDotsPerMeterX(qRound(dpmm * 1000));
    img.setDotsPerMeterY(qRound(dpmm * 1000));
    // A new QImage holds undefined pixels; the pages paint over white paper.
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, index, dpmm);
    p.end();
    return img;
}

bool PreviewPages::paintAll(QPagedPaintDevice *device) const
{
    QPainter p;
    if (!p.begin(device))
        return false;
    // The device's own resolution is used, so the 600 dpi PDF writer gets about 23.6 dots per mm.
    const double dpmm = device->logicalDpiX() / 25.4;
    for (int i = 0; i < pageCount(); ++i) {
        // The first page exists once the painter has begun; a new page is started only between
        // pages.
        if (i > 0)
            device->newPage();
        paintPage(p, i, dpmm);
    }
    return p.end();
}

void PreviewPages::print(QPagedPaintDevice *device) const
{
    if (!paintAll(device))
        throw ReportError(QStringLiteral("无法开始打印。"));
}

void PreviewPages::exportPdf(const QString &fileName) const
{
    // Written to memory first: a failure leaves no half file behind.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own scope so the PDF is finished into the buffer before
        // buffer.data() is read.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Vantor"));
        writer.setTitle(name());
        writer.setResolution(600);
        writer.setPageLayout(printLayout());
        if (!paintAll(&writer))
            throw ReportError(QStringLiteral("无法写入文件“%1”。").arg(fileName));
    }
    QByteArray pdf = buffer.data();
    // The text layer is mended in memory, before anything reaches the disk.
    MendPdfText(pdf, fontFamilies());
    QSaveFile out(fileName);
    // QSaveFile writes to a temporary file; commit replaces the target only after every byte was
    // written, so a short write or failed commit leaves any old file untouched.
    if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size() || !out.commit())
        throw ReportError(QStringLiteral("无法写入文件“%1”：%2").arg(fileName, out.errorString()));
}

QStringList PreviewPages::exportImages(const QString &fileName, const char *format, double dpi) const
{
    QStringList written;
    const QFileInfo fi(fileName);
    const int n = pageCount();
    for (int i = 0; i < n; ++i) {
        QString name = fileName;
        // With several pages the number goes before the last suffix: "out/a.b.png" becomes
        // "out/a.b_1.png", "out/a.b_2.png", because completeBaseName keeps everything up to the
        // last dot.
        if (n > 1)
            name = fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral("_%1.").arg(i + 1) + fi.suffix();
        if (!renderPage(i, dpi).save(name, format))
            throw ReportError(QStringLiteral("无法写入文件“%1”。").arg(name));
        written << name;
    }
    return written;
}
