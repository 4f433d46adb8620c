#pragma once
// A prepared report: its pages as lists of placed items (millimetres from the
// page's top-left corner). Painting, PDF and image export work from here, so
// preview, printer and files show the same pages.

#include "ReportTemplate.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSharedPointer>
#include <QStringList>

class QPainter;
class QPagedPaintDevice;

struct ReportItem {
    enum Kind { Text, Line, Rect, Image, Barcode, RichText };
    Kind kind = Text;
    QRectF rect;                     // mm on the page
    QString text;                    // text, rich text HTML
    const ReportObject *style = nullptr;
    QImage image;
    QList<QRectF> bars;              // barcode modules, mm relative to rect
    struct BarText { QString text; QPointF pos; double size; };   // baseline centre, mm
    QList<BarText> barTexts;
    QColor fill;                     // rectangles drawn by the engine itself
};

struct ReportPage {
    QList<ReportItem> items;
};

class ReportDocument {
public:
    QSharedPointer<const ReportTemplate> reportTemplate;
    QList<ReportPage> pages;
    // Where rich text finds its pictures (the only folder it may read).
    QString imagesFolder;

    int pageCount() const { return int(pages.size()); }
    double paperWidth() const { return reportTemplate ? reportTemplate->paperWidth() : 210; }
    double paperHeight() const { return reportTemplate ? reportTemplate->paperHeight() : 297; }

    // Paints page `index` with the painter's origin at the page's corner;
    // `dotsPerMm` is the device resolution.
    void paintPage(QPainter &painter, int index, double dotsPerMm) const;
    QImage renderPage(int index, double dpi) const;
    // Paints every page on a printer or PDF writer (page size already set).
    void print(QPagedPaintDevice *device) const;
    // Throws ReportError when the file cannot be written.
    void exportPdf(const QString &fileName) const;
    // One file per page: name.png becomes name_1.png, name_2.png ... (a single
    // page keeps the name). Returns the files written; throws ReportError.
    QStringList exportImages(const QString &fileName, const char *format, double dpi = 150) const;
    // The texts of a page in placing order (for checks and searches).
    QStringList pageTexts(int index) const;
    QString allText() const;

    // Font used for a text item, sized in hundredths of a millimetre.
    static QFont fontFor(const ReportObject &obj, const ReportTemplate &t);
};
