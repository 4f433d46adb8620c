#pragma once
// Pages that the preview window shows, prints and exports: a prepared report
// or a printed grid. Each page paints itself at any resolution, so screen,
// printer and files show the same pages; printing and the exports are written
// once, here, for every kind of pages.

#include <QImage>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;
class QPagedPaintDevice;

class PreviewPages {
public:
    virtual ~PreviewPages() = default;

    // Window title and default file name.
    virtual QString name() const = 0;
    virtual int pageCount() const = 0;
    // Paper width and height in millimetres as the pages are painted.
    virtual QSizeF paperSize() const = 0;
    // Paints page `index` with the painter's origin at the paper's corner;
    // `dotsPerMm` is the device resolution. Margins are the pages' own.
    virtual void paintPage(QPainter &painter, int index, double dotsPerMm) const = 0;
    // Font families the pages write text in (for the PDF's text layer).
    virtual QStringList fontFamilies() const { return {}; }
    // Writes every page to a PDF file whose text can be searched and copied;
    // throws ReportError and leaves no half file behind.
    void exportPdf(const QString &fileName) const;

    // The paper for a printer: the size upright with the orientation, margins 0.
    QPageLayout printLayout() const;
    QImage renderPage(int index, double dpi) const;
    // Paints every page on a printer or PDF writer (set up with printLayout());
    // throws ReportError.
    void print(QPagedPaintDevice *device) const;
    // One file per page: name.png becomes name_1.png, name_2.png ... (a single
    // page keeps the name). Returns the files written; throws ReportError.
    QStringList exportImages(const QString &fileName, const char *format, double dpi = 150) const;

private:
    // False when the device cannot be painted on.
    bool paintAll(QPagedPaintDevice *device) const;
};
