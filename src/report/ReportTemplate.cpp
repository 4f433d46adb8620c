/*
 * Reads and writes report templates as JSON. fromJson checks the format tag and version, then the
 * page, the default font and each band with its objects, and throws ReportError naming the faulty
 * place and key. toJson writes the same layout back. The name tables translate between enum values
 * and the JSON names in both directions. The small readers (number, text, flag, color) give every
 * key its default when it is absent or null. writeObject leaves out most keys that match what
 * readObject would default them to, so saved files stay short and still read back to the same
 * object.
 */
#include "ReportTemplate.h"

#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

const char *ReportTemplate::FormatTag = "vantor-report";
const char *ReportTemplate::FileSuffix = "vrp";

// The suffix in the filter text matches FileSuffix.
QString ReportTemplate::fileFilter()
{
    return QStringLiteral("报表模板文件 (*.vrp)");
}

namespace {

// One row of a two-way table between a JSON name and an enum value. lookup and nameOf scan the
// rows in order, so a name or value listed twice resolves to its first row.
struct Named { const char *name; int value; };
const Named kBandTypes[] = {
    {"reportTitle", ReportBand::ReportTitle}, {"pageHeader", ReportBand::PageHeader}, {"columnHeader", ReportBand::ColumnHeader},
    {"masterData", ReportBand::MasterData}, {"detailData", ReportBand::DetailData}, {"groupHeader", ReportBand::GroupHeader},
    {"groupFooter", ReportBand::GroupFooter}, {"dataFooter", ReportBand::DataFooter}, {"summary", ReportBand::Summary},
    {"pageFooter", ReportBand::PageFooter},
};
const Named kObjectTypes[] = {
    {"text", ReportObject::Text}, {"line", ReportObject::Line}, {"rect", ReportObject::Rect},
    {"picture", ReportObject::Picture}, {"barcode", ReportObject::Barcode}, {"richtext", ReportObject::RichText},
};
const Named kStretch[] = {{"none", ReportObject::NoStretch}, {"grow", ReportObject::Grow}, {"band", ReportObject::GrowToBand}};

// Finds the enum value for a JSON name by exact, case-sensitive match; for example "grow" in
// kStretch gives Grow. Returns -1 when no row matches, and every caller treats that as an error.
template <size_t N>
int lookup(const Named (&table)[N], const QString &name)
{
    for (const Named &n : table)
        if (name == QLatin1String(n.name))
            return n.value;
    return -1;
}

// Finds the JSON name for an enum value, or returns an empty QString when the value is in no row.
template <size_t N>
QString nameOf(const Named (&table)[N], int value)
{
    for (const Named &n : table)
        if (n.value == value)
            return QString::fromLatin1(n.name);
    return QString();
}

// The page sizes printers have, in millimetres (from labels to plotter rolls).
constexpr int MinPageMm = 10;
constexpr int MaxPageMm = 5000;

// Reads a numeric key. An absent key and a JSON null both give def. Any other non-number, such as
// "12", throws and names the place (where) and the key.
double number(const QJsonObject &o, const char *key, double def, const QString &where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return def;
    if (!v.isDouble())
        throw ReportError(QStringLiteral("报表模板已损坏：%1的“%2”应为数字。").arg(where, QLatin1String(key)));
    return v.toDouble();
}

// Reads a string key, following the same absent/null/wrong-type rules as number().
QString text(const QJsonObject &o, const char *key, const QString &def, const QString &where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return def;
    if (!v.isString())
        throw ReportError(QStringLiteral("报表模板已损坏：%1的“%2”应为文字。").arg(where, QLatin1String(key)));
    return v.toString();
}

// Unlike number() and text(), a value that is present but not a boolean falls back to def silently
// instead of throwing.
bool flag(const QJsonObject &o, const char *key, bool def)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isBool() ? v.toBool() : def;
}

// An absent, null or empty string gives def. Otherwise the string must parse with
// QColor::fromString, which accepts forms such as "#rrggbb" and named colours, or the template is
// refused.
QColor color(const QJsonObject &o, const char *key, const QColor &def, const QString &where)
{
    const QString s = text(o, key, QString(), where);
    if (s.isEmpty())
        return def;
    QColor c = QColor::fromString(s);
    if (!c.isValid())
        throw ReportError(QStringLiteral("报表模板已损坏：%1的颜色“%2”无法识别。").arg(where, s));
    return c;
}

// Builds one band object from JSON and rejects unknown types, stretch modes, picture sources and
// barcode symbologies. Defaults that depend on the type (frame width, padding) are chosen after
// the type is known, so "type" must be read first.
ReportObject readObject(const QJsonObject &o, const QString &where)
{
    ReportObject obj;
    const QString type = text(o, "type", QString(), where);
    const int t = lookup(kObjectTypes, type);
    if (t < 0)
        throw ReportError(QStringLiteral("报表模板已损坏：%1的类型“%2”无法识别。").arg(where, type));
    obj.type = ReportObject::Type(t);
    obj.name = text(o, "name", QString(), where);
    obj.left = number(o, "left", 0, where);
    obj.top = number(o, "top", 0, where);
    obj.width = number(o, "width", 0, where);
    obj.height = number(o, "height", 0, where);
    // A line may have negative width or height; every other type must have both at or above zero.
    if (obj.type != ReportObject::Line && (obj.width < 0 || obj.height < 0))
        throw ReportError(QStringLiteral("报表模板已损坏：%1的宽度或高度为负数。").arg(where));
    // Rich text keeps its content under "html"; all other types use "text". writeObject follows
    // the same split.
    obj.text = text(o, obj.type == ReportObject::RichText ? "html" : "text", QString(), where);
    const QJsonObject f = o.value(QLatin1String("font")).toObject();
    obj.font.family = text(f, "family", QString(), where);
    obj.font.size = number(f, "size", 0, where);
    obj.font.bold = flag(f, "bold", false);
    obj.font.italic = flag(f, "italic", false);
    obj.font.underline = flag(f, "underline", false);
    obj.font.color = color(f, "color", Qt::black, where);
    obj.align = text(o, "align", QStringLiteral("left"), where);
    obj.valign = text(o, "valign", QStringLiteral("top"), where);
    obj.wordWrap = flag(o, "wrap", false);
    const QString st = text(o, "stretch", QStringLiteral("none"), where);
    const int s = lookup(kStretch, st);
    if (s < 0)
        throw ReportError(QStringLiteral("报表模板已损坏：%1的伸展方式“%2”无法识别。").arg(where, st));
    obj.stretch = ReportObject::Stretch(s);
    // Frame sides are upper-cased, so "lt" reads as "LT".
    obj.frame = text(o, "frame", QString(), where).toUpper();
    // A line defaults to 0.3 mm and other types to 0.2 mm when the key is absent.
    obj.frameWidth = number(o, "frameWidth", obj.type == ReportObject::Line ? 0.3 : 0.2, where);
    obj.frameColor = color(o, "frameColor", Qt::black, where);
    obj.fill = color(o, "fill", QColor(), where);
    // The padding default is 0.6 only for Text and 0 for every other type. This is why writeObject
    // always writes padding and frameWidth: the struct defaults do not match what this reader
    // would assume for every type.
    obj.padding = number(o, "padding", obj.type == ReportObject::Text ? 0.6 : 0, where);
    obj.format = text(o, "format", QString(), where);
    obj.hideIf = text(o, "hideIf", QString(), where);
    obj.source = text(o, "source", QStringLiteral("file"), where);
    obj.file = text(o, "file", QString(), where);
    obj.field = text(o, "field", QString(), where);
    obj.keepAspect = flag(o, "keepAspect", true);
    // Lower-cased before validation, so "QR" is accepted as "qr".
    obj.symbology = text(o, "symbology", QStringLiteral("code128"), where).toLower();
    obj.showText = flag(o, "showText", true);
    // Negative group numbers become 0 (no group), and fractions are truncated, so 2.9 becomes 2.
    obj.group = qMax(0, int(number(o, "group", 0, where)));
    // Source and symbology are checked only for the type that uses them. Other types may carry any
    // value, which is still stored.
    if (obj.type == ReportObject::Picture && obj.source != QLatin1String("file") && obj.source != QLatin1String("field")
        && obj.source != QLatin1String("logo"))
        throw ReportError(QStringLiteral("报表模板已损坏：%1的图片来源“%2”无法识别。").arg(where, obj.source));
    if (obj.type == ReportObject::Barcode && obj.symbology != QLatin1String("code128") && obj.symbology != QLatin1String("ean13")
        && obj.symbology != QLatin1String("qr"))
        throw ReportError(QStringLiteral("报表模板已损坏：%1的条码类型“%2”无法识别。").arg(where, obj.symbology));
    return obj;
}

// The default-constructed def supplies the align/valign defaults. A key is skipped only where
// readObject would restore the same value.
QJsonObject writeObject(const ReportObject &obj)
{
    const ReportObject def;
    QJsonObject o;
    o.insert(QStringLiteral("type"), nameOf(kObjectTypes, obj.type));
    if (!obj.name.isEmpty())
        o.insert(QStringLiteral("name"), obj.name);
    o.insert(QStringLiteral("left"), obj.left);
    o.insert(QStringLiteral("top"), obj.top);
    o.insert(QStringLiteral("width"), obj.width);
    o.insert(QStringLiteral("height"), obj.height);
    if (!obj.text.isEmpty())
        o.insert(obj.type == ReportObject::RichText ? QStringLiteral("html") : QStringLiteral("text"), obj.text);
    QJsonObject f;
    if (!obj.font.family.isEmpty()) f.insert(QStringLiteral("family"), obj.font.family);
    if (obj.font.size > 0) f.insert(QStringLiteral("size"), obj.font.size);
    if (obj.font.bold) f.insert(QStringLiteral("bold"), true);
    if (obj.font.italic) f.insert(QStringLiteral("italic"), true);
    if (obj.font.underline) f.insert(QStringLiteral("underline"), true);
    // Black is the reader's default, so only other colours are written, as "#rrggbb".
    if (obj.font.color != QColor(Qt::black)) f.insert(QStringLiteral("color"), obj.font.color.name());
    // The font key is omitted entirely when every font field is at its default.
    if (!f.isEmpty()) o.insert(QStringLiteral("font"), f);
    if (obj.align != def.align) o.insert(QStringLiteral("align"), obj.align);
    if (obj.valign != def.valign) o.insert(QStringLiteral("valign"), obj.valign);
    if (obj.wordWrap) o.insert(QStringLiteral("wrap"), true);
    if (obj.stretch != ReportObject::NoStretch) o.insert(QStringLiteral("stretch"), nameOf(kStretch, obj.stretch));
    if (!obj.frame.isEmpty()) o.insert(QStringLiteral("frame"), obj.frame);
    o.insert(QStringLiteral("frameWidth"), obj.frameWidth);
    if (obj.frameColor != QColor(Qt::black)) o.insert(QStringLiteral("frameColor"), obj.frameColor.name());
    // An invalid fill means no fill and writes no key; readObject's default of QColor() gives an
    // invalid colour back.
    if (obj.fill.isValid()) o.insert(QStringLiteral("fill"), obj.fill.name());
    o.insert(QStringLiteral("padding"), obj.padding);
    if (!obj.format.isEmpty()) o.insert(QStringLiteral("format"), obj.format);
    if (!obj.hideIf.isEmpty()) o.insert(QStringLiteral("hideIf"), obj.hideIf);
    // Picture and barcode keys are written only for their own type, even if another type holds
    // values in those fields.
    if (obj.type == ReportObject::Picture) {
        o.insert(QStringLiteral("source"), obj.source);
        if (!obj.file.isEmpty()) o.insert(QStringLiteral("file"), obj.file);
        if (!obj.field.isEmpty()) o.insert(QStringLiteral("field"), obj.field);
        o.insert(QStringLiteral("keepAspect"), obj.keepAspect);
    }
    if (obj.type == ReportObject::Barcode) {
        o.insert(QStringLiteral("symbology"), obj.symbology);
        o.insert(QStringLiteral("showText"), obj.showText);
    }
    if (obj.group > 0)
        o.insert(QStringLiteral("group"), obj.group);
    return o;
}

} // namespace

QString ReportTemplate::bandTypeName(ReportBand::Type type)
{
    return nameOf(kBandTypes, type);
}

// Checks run in a fixed order: empty input, JSON syntax, root is an object, format tag, version,
// page, margins, font, bands. The first failure throws, so a damaged file reports only its first
// problem.
ReportTemplate ReportTemplate::fromJson(const QByteArray &bytes)
{
    // Whitespace-only input counts as empty and gets its own message rather than a parse error.
    if (bytes.trimmed().isEmpty())
        throw ReportError(QStringLiteral("报表模板为空，无法加载。"));
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
    if (pe.error != QJsonParseError::NoError)
        throw ReportError(QStringLiteral("报表模板已损坏：第 %1 个字符处%2。").arg(pe.offset).arg(pe.errorString()));
    if (!doc.isObject())
        throw ReportError(QStringLiteral("报表模板已损坏：内容不是模板对象。"));
    const QJsonObject root = doc.object();
    const QString where = QStringLiteral("模板");
    if (text(root, "format", QString(), where) != QLatin1String(FormatTag))
        throw ReportError(QStringLiteral("不是本系统的报表模板（缺少格式标记“%1”）。").arg(QLatin1String(FormatTag)));
    ReportTemplate t;
    // A missing version reads as 0 and is refused. A fractional version is truncated, so 1.7 reads
    // as 1.
    t.version = int(number(root, "version", 0, where));
    if (t.version < 1)
        throw ReportError(QStringLiteral("报表模板已损坏：缺少版本号。"));
    // Versions newer than CurrentVersion are refused, with a message telling the user to upgrade
    // the program.
    if (t.version > CurrentVersion)
        throw ReportError(QStringLiteral("报表模板版本(%1)高于本程序支持的版本(%2)，请升级程序。").arg(t.version).arg(CurrentVersion));
    t.name = text(root, "name", QString(), where);
    // A missing or non-object "page" reads as an empty object, which gives the A4 portrait
    // defaults of 210 × 297.
    const QJsonObject page = root.value(QLatin1String("page")).toObject();
    const QString pw = QStringLiteral("页面设置");
    t.pageWidth = number(page, "width", 210, pw);
    t.pageHeight = number(page, "height", 297, pw);
    t.landscape = text(page, "orientation", QStringLiteral("portrait"), pw) == QLatin1String("landscape");
    const QJsonArray m = page.value(QLatin1String("margins")).toArray();
    // Margins are applied only when there are exactly four, in left, top, right, bottom order. Any
    // other count keeps the struct defaults. A non-numeric entry reads as 0.
    if (m.size() == 4) {
        t.marginLeft = m.at(0).toDouble();
        t.marginTop = m.at(1).toDouble();
        t.marginRight = m.at(2).toDouble();
        t.marginBottom = m.at(3).toDouble();
    }
    // A page no printer has would be printed on the printer's paper without
    // a word: such a template is refused, naming it.
    for (const double side : {t.pageWidth, t.pageHeight})
        if (!std::isfinite(side) || side < MinPageMm || side > MaxPageMm)
            throw ReportError(QStringLiteral("报表模板“%1”的页面尺寸 %2 × %3 毫米无法打印：页面的宽和高应在 %4 到 %5 毫米之间。")
                                  .arg(t.name.isEmpty() ? QStringLiteral("（未命名）") : t.name)
                                  .arg(t.pageWidth, 0, 'g', 6)
                                  .arg(t.pageHeight, 0, 'g', 6)
                                  .arg(MinPageMm)
                                  .arg(MaxPageMm));
    // Margins are compared with the paper size after orientation is applied. For example,
    // landscape A4 has paperWidth 297, so left+right margins of 30 pass, while margins of 150+150
    // would not.
    if (!std::isfinite(t.marginLeft) || !std::isfinite(t.marginTop) || !std::isfinite(t.marginRight) || !std::isfinite(t.marginBottom)
        || t.pageWidth < 20 || t.pageHeight < 20 || t.marginLeft < 0 || t.marginTop < 0 || t.marginRight < 0 || t.marginBottom < 0
        || t.marginLeft + t.marginRight >= t.paperWidth() || t.marginTop + t.marginBottom >= t.paperHeight())
        throw ReportError(QStringLiteral("报表模板已损坏：页面尺寸或页边距不合理。"));
    const QJsonObject font = root.value(QLatin1String("font")).toObject();
    // The current struct values serve as defaults, so a template without "font" keeps the built-in
    // family and size.
    t.fontFamily = text(font, "family", t.fontFamily, where);
    t.fontSize = number(font, "size", t.fontSize, where);
    const QJsonValue bandsValue = root.value(QLatin1String("bands"));
    // "bands" must be present and be an array, though it may be empty.
    if (!bandsValue.isArray())
        throw ReportError(QStringLiteral("报表模板已损坏：缺少数据带列表（bands）。"));
    const QJsonArray bands = bandsValue.toArray();
    for (int i = 0; i < bands.size(); ++i) {
        // An entry that is not an object reads as an empty object; its empty type then fails the
        // lookup below.
        const QJsonObject b = bands.at(i).toObject();
        // bw names the band by its 1-based position. The type is appended once known, so later
        // messages read like "第 2 个数据带（masterData）".
        QString bw = QStringLiteral("第 %1 个数据带").arg(i + 1);
        ReportBand band;
        const QString type = text(b, "type", QString(), bw);
        const int bt = lookup(kBandTypes, type);
        if (bt < 0)
            throw ReportError(QStringLiteral("报表模板已损坏：%1的类型“%2”无法识别。").arg(bw, type));
        band.type = ReportBand::Type(bt);
        bw += QStringLiteral("（%1）").arg(type);
        band.height = number(b, "height", 10, bw);
        if (band.height < 0)
            throw ReportError(QStringLiteral("报表模板已损坏：%1的高度为负数。").arg(bw));
        band.dataset = text(b, "dataset", QString(), bw);
        band.master = text(b, "master", QString(), bw);
        band.masterKey = text(b, "masterKey", QString(), bw);
        band.detailKey = text(b, "detailKey", QString(), bw);
        band.condition = text(b, "condition", QString(), bw);
        band.printIf = text(b, "printIf", QString(), bw);
        band.repeat = flag(b, "repeat", true);
        band.printOnFirstPage = flag(b, "printOnFirstPage", true);
        band.startNewPage = flag(b, "startNewPage", false);
        band.keepTogether = flag(b, "keepTogether", false);
        const double columns = number(b, "columns", 1, bw);
        // Fractions are refused: 2.5 fails the comparison with int(columns), while 3 passes.
        if (columns < 1 || columns > 20 || columns != int(columns))
            throw ReportError(QStringLiteral("报表模板已损坏：%1的列数应为 1 到 20 的整数。").arg(bw));
        band.columns = int(columns);
        // These band types iterate or summarise rows, so each must name a dataset.
        const bool needsData = band.type == ReportBand::MasterData || band.type == ReportBand::DetailData
            || band.type == ReportBand::GroupHeader || band.type == ReportBand::GroupFooter || band.type == ReportBand::DataFooter;
        if (needsData && band.dataset.isEmpty())
            throw ReportError(QStringLiteral("报表模板已损坏：%1未指定数据集。").arg(bw));
        // A detail band links its rows to the master's current row through masterKey and
        // detailKey, so all three are required.
        if (band.type == ReportBand::DetailData && (band.master.isEmpty() || band.masterKey.isEmpty() || band.detailKey.isEmpty()))
            throw ReportError(QStringLiteral("报表模板已损坏：%1未指定主数据集及关联字段。").arg(bw));
        // A condition made only of spaces counts as missing.
        if (band.type == ReportBand::GroupHeader && band.condition.trimmed().isEmpty())
            throw ReportError(QStringLiteral("报表模板已损坏：%1未指定分组条件。").arg(bw));
        // A missing "objects" key gives an empty band. Unlike band entries, an entry here that is
        // not an object throws explicitly.
        const QJsonArray objects = b.value(QLatin1String("objects")).toArray();
        for (int j = 0; j < objects.size(); ++j) {
            if (!objects.at(j).isObject())
                throw ReportError(QStringLiteral("报表模板已损坏：%1的第 %2 个对象不是对象。").arg(bw).arg(j + 1));
            band.objects.append(readObject(objects.at(j).toObject(), QStringLiteral("%1的第 %2 个对象").arg(bw).arg(j + 1)));
        }
        t.bands.append(band);
    }
    return t;
}

// Always writes CurrentVersion, whatever version was read. The page, font, margins and name are
// always written. Band keys are written only when they differ from the reader's defaults.
QByteArray ReportTemplate::toJson() const
{
    QJsonObject root;
    root.insert(QStringLiteral("format"), QLatin1String(FormatTag));
    root.insert(QStringLiteral("version"), CurrentVersion);
    root.insert(QStringLiteral("name"), name);
    QJsonObject page;
    page.insert(QStringLiteral("width"), pageWidth);
    page.insert(QStringLiteral("height"), pageHeight);
    page.insert(QStringLiteral("orientation"), landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    page.insert(QStringLiteral("margins"), QJsonArray{marginLeft, marginTop, marginRight, marginBottom});
    root.insert(QStringLiteral("page"), page);
    root.insert(QStringLiteral("font"), QJsonObject{{QStringLiteral("family"), fontFamily}, {QStringLiteral("size"), fontSize}});
    QJsonArray bs;
    for (const ReportBand &band : bands) {
        QJsonObject b;
        b.insert(QStringLiteral("type"), bandTypeName(band.type));
        b.insert(QStringLiteral("height"), band.height);
        if (!band.dataset.isEmpty()) b.insert(QStringLiteral("dataset"), band.dataset);
        if (!band.master.isEmpty()) b.insert(QStringLiteral("master"), band.master);
        if (!band.masterKey.isEmpty()) b.insert(QStringLiteral("masterKey"), band.masterKey);
        if (!band.detailKey.isEmpty()) b.insert(QStringLiteral("detailKey"), band.detailKey);
        if (!band.condition.isEmpty()) b.insert(QStringLiteral("condition"), band.condition);
        if (!band.printIf.isEmpty()) b.insert(QStringLiteral("printIf"), band.printIf);
        if (!band.repeat) b.insert(QStringLiteral("repeat"), false);
        if (!band.printOnFirstPage) b.insert(QStringLiteral("printOnFirstPage"), false);
        if (band.startNewPage) b.insert(QStringLiteral("startNewPage"), true);
        if (band.keepTogether) b.insert(QStringLiteral("keepTogether"), true);
        if (band.columns > 1) b.insert(QStringLiteral("columns"), band.columns);
        QJsonArray os;
        for (const ReportObject &o : band.objects)
            os.append(writeObject(o));
        b.insert(QStringLiteral("objects"), os);
        bs.append(b);
    }
    root.insert(QStringLiteral("bands"), bs);
    // Indented output keeps saved templates readable as text.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
