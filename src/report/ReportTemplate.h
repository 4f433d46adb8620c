#pragma once
// The report template: a versioned JSON document of our own. Geometry is in
// millimetres, font sizes in points. A template file carries the extension
// of ReportTemplate::FileSuffix; the same bytes are stored in DicPrints.mniFr3file.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <stdexcept>

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }
private:
    QString m_message;
};

struct ReportFont {
    QString family;          // empty: the template's default
    double size = 0;         // points; 0: the template's default
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
};

struct ReportObject {
    enum Type { Text, Line, Rect, Picture, Barcode, RichText };
    enum Stretch { NoStretch, Grow, GrowToBand };
    Type type = Text;
    QString name;
    double left = 0, top = 0, width = 0, height = 0;
    QString text;            // text with [expression] parts; barcode data; rich text HTML
    ReportFont font;
    QString align = QStringLiteral("left");     // left, center, right
    QString valign = QStringLiteral("top");     // top, middle, bottom
    bool wordWrap = false;
    Stretch stretch = NoStretch;
    QString frame;           // sides out of "LTRB"
    double frameWidth = 0.2;
    QColor frameColor = Qt::black;
    QColor fill;             // invalid: none
    double padding = 0.6;
    QString format;          // "number:#,##0.00" or "date:yyyy年M月d日"
    QString hideIf;          // expression; true hides the object
    // Picture
    QString source = QStringLiteral("file");    // file, field, logo
    QString file;
    QString field;           // "数据集.字段" holding bytes
    bool keepAspect = true;
    // Barcode
    QString symbology = QStringLiteral("code128"); // code128, ean13, qr
    bool showText = true;
    // Designer grouping: objects of one band with the same number above 0
    // are selected and moved together. Printing ignores it.
    int group = 0;
};

struct ReportBand {
    enum Type { ReportTitle, PageHeader, ColumnHeader, MasterData, DetailData, GroupHeader, GroupFooter, DataFooter, Summary, PageFooter };
    Type type = MasterData;
    double height = 10;
    QString dataset;         // data bands, group bands, data footers, a column header of one dataset
    QString master;          // detail data: the master dataset
    QString masterKey;       // detail data: field of the master row
    QString detailKey;       // detail data: field of the detail rows that must equal it
    QString condition;       // group header: expression whose change starts a group
    QString printIf;         // expression; false skips the band
    bool repeat = true;      // column header of a dataset: again on each new page
    bool printOnFirstPage = true; // page header
    bool startNewPage = false;
    bool keepTogether = false;
    // Master data: rows side by side in this many columns of equal width
    // (a sheet of labels), filled left to right, then downwards.
    int columns = 1;
    QList<ReportObject> objects;
};

struct ReportTemplate {
    static constexpr int CurrentVersion = 1;
    static const char *FormatTag;     // "vantor-report"
    static const char *FileSuffix;    // "vrp"
    static QString fileFilter();      // "报表模板文件 (*.vrp)"

    int version = CurrentVersion;
    QString name;
    double pageWidth = 210, pageHeight = 297;   // portrait sizes; landscape swaps them
    bool landscape = false;
    double marginLeft = 15, marginTop = 12, marginRight = 15, marginBottom = 12;
    QString fontFamily = QStringLiteral("Noto Sans CJK SC");
    double fontSize = 9;
    QList<ReportBand> bands;

    double paperWidth() const { return landscape ? pageHeight : pageWidth; }
    double paperHeight() const { return landscape ? pageWidth : pageHeight; }

    // Reads template bytes; an empty or damaged template throws ReportError
    // naming what is wrong.
    static ReportTemplate fromJson(const QByteArray &bytes);
    QByteArray toJson() const;
    static QString bandTypeName(ReportBand::Type type);
};
