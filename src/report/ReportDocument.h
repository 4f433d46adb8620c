#pragma once
// A prepared report: its pages as lists of placed items (millimetres from the
// page's top-left corner). It paints its own pages; printing, PDF and image
// export are those of every set of preview pages, so preview, printer and
// files show the same pages.

#include "PreviewPages.h"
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

class ReportDocument : public PreviewPages {
public:
    QSharedPointer<const ReportTemplate> reportTemplate;
    QList<ReportPage> pages;
    // Where rich text finds its pictures (the only folder it may read).
    QString imagesFolder;

    QString name() const override { return reportTemplate ? reportTemplate->name : QString(); }
    int pageCount() const override { return int(pages.size()); }
    QSizeF paperSize() const override { return QSizeF(paperWidth(), paperHeight()); }
    double paperWidth() const { return reportTemplate ? reportTemplate->paperWidth() : 210; }
    double paperHeight() const { return reportTemplate ? reportTemplate->paperHeight() : 297; }
    // Paints page `index` with the painter's origin at the page's corner;
    // `dotsPerMm` is the device resolution.
    void paintPage(QPainter &painter, int index, double dotsPerMm) const override;
    // The template's faces and those its objects name.
    QStringList fontFamilies() const override;

    // The texts of a page in placing order (for checks and searches).
    QStringList pageTexts(int index) const;
    QString allText() const;

    // Font used for a text item, sized in hundredths of a millimetre.
    static QFont fontFor(const ReportObject &obj, const ReportTemplate &t);
};
