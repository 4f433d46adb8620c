/*
 * Shows and edits the properties of the current design selection: an object, a band, or the report
 * itself when nothing is selected. rebuild() runs on every selection or template change. If the
 * shown ref and its kind are unchanged, it only calls refresh(); otherwise it replaces the form
 * rows with editors that makeEditor() builds from the list propsFor() returns. Editors pass user
 * input to write(), which checks it and applies it through DesignDocument::change, so each edit is
 * one undoable step. refresh() then copies the stored values back with signals blocked and
 * m_refreshing set, so showing a value never writes it.
 */
#include "DesignInspector.h"
#include "ReportServices.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// These keys apply only to the current object. Any other object property is applied to every
// selected object.
const QStringList kGeometry = {QStringLiteral("name"), QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("width"),
                               QStringLiteral("height"), QStringLiteral("text")};

// A text object named Total shows as 文本“Total”. An unnamed one shows only its kind.
QString title(const ReportObject &o)
{
    return o.name.isEmpty() ? DesignNames::object(o.type) : QStringLiteral("%1“%2”").arg(DesignNames::object(o.type), o.name);
}

// An unset colour reads as an empty string. write() turns that back into no colour for fill, or
// black for font and frame colour.
QString colourText(const QColor &c)
{
    return c.isValid() ? c.name() : QString();
}
} // namespace

DesignInspector::DesignInspector(DesignDocument *doc, QWidget *parent) : QWidget(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("pnlInspector"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblInspectorTitle"));
    QFont f = m_title->font();
    f.setBold(true);
    m_title->setFont(f);
    lay->addWidget(m_title);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrInspector"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_body = new QWidget;
    m_form = new QFormLayout(m_body);
    m_form->setContentsMargins(2, 2, 2, 2);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    scroll->setWidget(m_body);
    lay->addWidget(scroll, 1);
    // Both signals go to rebuild(), which itself chooses between a full rebuild and a refresh of
    // the values.
    connect(doc, &DesignDocument::selectionChanged, this, &DesignInspector::rebuild);
    connect(doc, &DesignDocument::changed, this, &DesignInspector::rebuild);
    rebuild();
}

void DesignInspector::setDatasetNames(const QStringList &names)
{
    // Called after every change of the template, also while an editor of
    // this inspector is still inside its own key or focus handler: the
    // lists are refilled in place, the editors stay.
    if (names == m_datasets)
        return;
    m_datasets = names;
    // Only dataset combos take the list. Their typed text is saved and put back, so refilling does
    // not replace the value shown.
    for (const Prop &p : std::as_const(m_props)) {
        if (p.kind != Dataset)
            continue;
        auto *cb = qobject_cast<QComboBox *>(m_editors.value(p.key));
        if (!cb)
            continue;
        // Keeps the combo's own signals quiet while its items are replaced.
        const QSignalBlocker block(cb);
        const QString text = cb->currentText();
        cb->clear();
        cb->addItems(m_datasets);
        cb->setEditText(text);
    }
    // Puts the stored value back in case the refill changed what a combo shows.
    refresh();
}

QList<DesignInspector::Prop> DesignInspector::propsFor(const DesignRef &ref) const
{
    const QStringList hAlign = {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right"), QStringLiteral("justify")};
    const QStringList hAlignCaps = {QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐"), QStringLiteral("两端对齐")};
    const QStringList vAlign = {QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom")};
    const QStringList vAlignCaps = {QStringLiteral("顶端"), QStringLiteral("居中"), QStringLiteral("底端")};
    const QStringList stretch = {QStringLiteral("none"), QStringLiteral("grow"), QStringLiteral("band")};
    const QStringList stretchCaps = {QStringLiteral("不伸展"), QStringLiteral("随内容伸展"), QStringLiteral("伸展到数据带底")};
    // Each Prop is built by position: key, label, editor kind, then stored values and captions for
    // a choice, then minimum and maximum for a number.
    QList<Prop> p;
    if (ref.isObject()) {
        // The ref comes from the document's selection, which holds only refs that valid()
        // accepted.
        const ReportObject *o = m_doc->object(ref);
        p << Prop{"name", QStringLiteral("名称"), Text};
        p << Prop{"left", QStringLiteral("左(mm)"), Number} << Prop{"top", QStringLiteral("上(mm)"), Number};
        // Lines may have a negative width or height (drawn left or up), so their lower bound is
        // -1000 mm. Other objects start at 0.
        p << Prop{"width", QStringLiteral("宽(mm)"), Number, {}, {}, o->type == ReportObject::Line ? -1000.0 : 0.0}
          << Prop{"height", QStringLiteral("高(mm)"), Number, {}, {}, o->type == ReportObject::Line ? -1000.0 : 0.0};
        const bool text = o->type == ReportObject::Text;
        // The same text key is offered as barcode content, as a text expression, or as HTML,
        // depending on the kind.
        if (text || o->type == ReportObject::Barcode)
            p << Prop{"text", o->type == ReportObject::Barcode ? QStringLiteral("条码内容") : QStringLiteral("文本"), Expression};
        if (o->type == ReportObject::RichText)
            p << Prop{"text", QStringLiteral("HTML"), Expression};
        if (text || o->type == ReportObject::RichText) {
            p << Prop{"fontFamily", QStringLiteral("字体"), Text} << Prop{"fontSize", QStringLiteral("字号(磅)"), Number, {}, {}, 0, 200};
        }
        if (text) {
            p << Prop{"bold", QStringLiteral("粗体"), Bool} << Prop{"italic", QStringLiteral("斜体"), Bool}
              << Prop{"underline", QStringLiteral("下划线"), Bool} << Prop{"fontColor", QStringLiteral("文字颜色"), Color};
            p << Prop{"align", QStringLiteral("水平对齐"), Choice, hAlign, hAlignCaps}
              << Prop{"valign", QStringLiteral("垂直对齐"), Choice, vAlign, vAlignCaps};
            p << Prop{"wordWrap", QStringLiteral("自动换行"), Bool};
            p << Prop{"format", QStringLiteral("显示格式"), Text};
        }
        if (text || o->type == ReportObject::RichText)
            p << Prop{"stretch", QStringLiteral("伸展"), Choice, stretch, stretchCaps};
        if (text || o->type == ReportObject::Picture)
            p << Prop{"frame", QStringLiteral("边框(LTRB)"), Text};
        // Every object kind gets a frame width and colour. For a line these describe its own
        // stroke.
        p << Prop{"frameWidth", o->type == ReportObject::Line ? QStringLiteral("线宽(mm)") : QStringLiteral("边框宽(mm)"), Number, {}, {}, 0, 10};
        p << Prop{"frameColor", o->type == ReportObject::Line ? QStringLiteral("线条颜色") : QStringLiteral("边框颜色"), Color};
        if (text || o->type == ReportObject::Rect)
            p << Prop{"fill", QStringLiteral("填充颜色"), Color};
        if (text || o->type == ReportObject::RichText)
            p << Prop{"padding", QStringLiteral("内边距(mm)"), Number, {}, {}, 0, 50};
        if (o->type == ReportObject::Picture) {
            // Stored values come first and captions second; makeEditor() pairs them by index.
            p << Prop{"source", QStringLiteral("图片来源"), Choice, {QStringLiteral("file"), QStringLiteral("field"), QStringLiteral("logo")},
                      {QStringLiteral("Images 文件夹中的文件"), QStringLiteral("数据集字段"), QStringLiteral("企业标志")}};
            p << Prop{"file", QStringLiteral("图片文件"), Text} << Prop{"field", QStringLiteral("图片字段"), Text};
            p << Prop{"keepAspect", QStringLiteral("保持比例"), Bool};
        }
        if (o->type == ReportObject::Barcode) {
            p << Prop{"symbology", QStringLiteral("条码类型"), Choice, {QStringLiteral("code128"), QStringLiteral("ean13"), QStringLiteral("qr")},
                      {QStringLiteral("Code 128"), QStringLiteral("EAN-13"), QStringLiteral("二维码")}};
            p << Prop{"showText", QStringLiteral("显示文字"), Bool};
        }
        p << Prop{"hideIf", QStringLiteral("隐藏条件"), Expression};
    } else if (ref.isBand()) {
        // Which band properties appear depends on the band kind. Every band gets height, print
        // condition and start-on-new-page.
        const ReportBand &b = m_doc->reportTemplate().bands.at(ref.band);
        p << Prop{"height", QStringLiteral("高度(mm)"), Number, {}, {}, 0, 1000};
        switch (b.type) {
        case ReportBand::MasterData:
            p << Prop{"dataset", QStringLiteral("数据集"), Dataset} << Prop{"keepTogether", QStringLiteral("与明细同页"), Bool}
              << Prop{"columns", QStringLiteral("分栏数"), Number, {}, {}, 1, 20};
            break;
        case ReportBand::DetailData:
            p << Prop{"dataset", QStringLiteral("数据集"), Dataset} << Prop{"master", QStringLiteral("主数据集"), Dataset}
              << Prop{"masterKey", QStringLiteral("主数据字段"), Text} << Prop{"detailKey", QStringLiteral("明细关联字段"), Text};
            break;
        case ReportBand::GroupHeader:
            p << Prop{"dataset", QStringLiteral("数据集"), Dataset} << Prop{"condition", QStringLiteral("分组条件"), Expression};
            break;
        case ReportBand::GroupFooter:
        case ReportBand::DataFooter:
            p << Prop{"dataset", QStringLiteral("数据集"), Dataset};
            break;
        case ReportBand::ColumnHeader:
            p << Prop{"dataset", QStringLiteral("数据集"), Dataset} << Prop{"repeat", QStringLiteral("每页重复"), Bool};
            break;
        case ReportBand::PageHeader:
            p << Prop{"printOnFirstPage", QStringLiteral("首页打印"), Bool};
            break;
        default:
            break;
        }
        p << Prop{"printIf", QStringLiteral("打印条件"), Expression} << Prop{"startNewPage", QStringLiteral("从新页开始"), Bool};
    } else {
        // With nothing selected, the report's name, default font and page setup are shown.
        p << Prop{"reportName", QStringLiteral("报表名称"), Text} << Prop{"reportFont", QStringLiteral("默认字体"), Text}
          << Prop{"reportFontSize", QStringLiteral("默认字号(磅)"), Number, {}, {}, 1, 200};
        p << Prop{"pageWidth", QStringLiteral("纸张宽(mm)"), Number, {}, {}, 20, 2000} << Prop{"pageHeight", QStringLiteral("纸张高(mm)"), Number, {}, {}, 20, 2000};
        p << Prop{"landscape", QStringLiteral("横向"), Bool};
        p << Prop{"marginLeft", QStringLiteral("左边距(mm)"), Number, {}, {}, 0, 500} << Prop{"marginTop", QStringLiteral("上边距(mm)"), Number, {}, {}, 0, 500}
          << Prop{"marginRight", QStringLiteral("右边距(mm)"), Number, {}, {}, 0, 500} << Prop{"marginBottom", QStringLiteral("下边距(mm)"), Number, {}, {}, 0, 500};
    }
    return p;
}

QVariant DesignInspector::read(const DesignRef &ref, const QString &k) const
{
    const ReportTemplate &t = m_doc->reportTemplate();
    if (ref.isObject()) {
        // Each key maps to one field. A key not listed returns an invalid QVariant, which editors
        // show as empty, zero or unchecked.
        const ReportObject &o = *m_doc->object(ref);
        if (k == QLatin1String("name")) return o.name;
        if (k == QLatin1String("left")) return o.left;
        if (k == QLatin1String("top")) return o.top;
        if (k == QLatin1String("width")) return o.width;
        if (k == QLatin1String("height")) return o.height;
        if (k == QLatin1String("text")) return o.text;
        if (k == QLatin1String("fontFamily")) return o.font.family;
        if (k == QLatin1String("fontSize")) return o.font.size;
        if (k == QLatin1String("bold")) return o.font.bold;
        if (k == QLatin1String("italic")) return o.font.italic;
        if (k == QLatin1String("underline")) return o.font.underline;
        if (k == QLatin1String("fontColor")) return colourText(o.font.color);
        if (k == QLatin1String("align")) return o.align;
        if (k == QLatin1String("valign")) return o.valign;
        if (k == QLatin1String("wordWrap")) return o.wordWrap;
        // The stretch enum is shown by index as the same strings the choice editor stores: none,
        // grow, band.
        if (k == QLatin1String("stretch")) return QStringList{"none", "grow", "band"}.at(int(o.stretch));
        if (k == QLatin1String("frame")) return o.frame;
        if (k == QLatin1String("frameWidth")) return o.frameWidth;
        if (k == QLatin1String("frameColor")) return colourText(o.frameColor);
        if (k == QLatin1String("fill")) return colourText(o.fill);
        if (k == QLatin1String("padding")) return o.padding;
        if (k == QLatin1String("format")) return o.format;
        if (k == QLatin1String("hideIf")) return o.hideIf;
        if (k == QLatin1String("source")) return o.source;
        if (k == QLatin1String("file")) return o.file;
        if (k == QLatin1String("field")) return o.field;
        if (k == QLatin1String("keepAspect")) return o.keepAspect;
        if (k == QLatin1String("symbology")) return o.symbology;
        if (k == QLatin1String("showText")) return o.showText;
        return {};
    }
    if (ref.isBand()) {
        const ReportBand &b = t.bands.at(ref.band);
        if (k == QLatin1String("height")) return b.height;
        if (k == QLatin1String("dataset")) return b.dataset;
        if (k == QLatin1String("master")) return b.master;
        if (k == QLatin1String("masterKey")) return b.masterKey;
        if (k == QLatin1String("detailKey")) return b.detailKey;
        if (k == QLatin1String("condition")) return b.condition;
        if (k == QLatin1String("printIf")) return b.printIf;
        if (k == QLatin1String("repeat")) return b.repeat;
        if (k == QLatin1String("printOnFirstPage")) return b.printOnFirstPage;
        if (k == QLatin1String("startNewPage")) return b.startNewPage;
        if (k == QLatin1String("keepTogether")) return b.keepTogether;
        if (k == QLatin1String("columns")) return b.columns;
        return {};
    }
    if (k == QLatin1String("reportName")) return t.name;
    if (k == QLatin1String("reportFont")) return t.fontFamily;
    if (k == QLatin1String("reportFontSize")) return t.fontSize;
    if (k == QLatin1String("pageWidth")) return t.pageWidth;
    if (k == QLatin1String("pageHeight")) return t.pageHeight;
    if (k == QLatin1String("landscape")) return t.landscape;
    if (k == QLatin1String("marginLeft")) return t.marginLeft;
    if (k == QLatin1String("marginTop")) return t.marginTop;
    if (k == QLatin1String("marginRight")) return t.marginRight;
    if (k == QLatin1String("marginBottom")) return t.marginBottom;
    return {};
}

void DesignInspector::write(const QString &k, const QVariant &v)
{
    // refresh() sets editor values. This check stops any write those settings trigger from
    // becoming a change.
    if (m_refreshing)
        return;
    const DesignRef ref = m_doc->current();
    QColor colour;
    // Text such as #ff0000 or red parses. Unrecognised text is refused with a message, and the
    // stored value is shown again. Empty text means no colour, which is kept only for fill; font
    // and frame colour fall back to black.
    if (k == QLatin1String("fontColor") || k == QLatin1String("frameColor") || k == QLatin1String("fill")) {
        const QString s = v.toString().trimmed();
        colour = s.isEmpty() ? QColor() : QColor::fromString(s);
        if (!s.isEmpty() && !colour.isValid()) {
            ReportServices::showError(QStringLiteral("颜色“%1”无法识别，请写作 #RRGGBB 或颜色名称。").arg(s));
            refresh();
            return;
        }
        if (!colour.isValid() && k != QLatin1String("fill"))
            colour = Qt::black;
    }
    QString frame;
    if (k == QLatin1String("frame")) {
        // ' l t l ' becomes LT: letters are upper-cased, spaces removed and repeats dropped in
        // first-seen order. Any other letter is refused.
        const QString s = v.toString().toUpper().remove(QLatin1Char(' '));
        for (const QChar c : s) {
            if (!QStringLiteral("LTRB").contains(c)) {
                ReportServices::showError(QStringLiteral("边框只能由 L（左）、T（上）、R（右）、B（下）组成。"));
                refresh();
                return;
            }
            if (!frame.contains(c))
                frame += c;
        }
    }
    // Geometry, name and text belong to the current object; looks go to
    // every selected object that has them.
    QList<DesignRef> targets;
    // A band or report ref, or an empty list of selected objects, falls back to the current ref
    // alone.
    if (ref.isObject() && !kGeometry.contains(k))
        targets = m_doc->selectedObjects();
    if (targets.isEmpty())
        targets = {ref};
    const Prop *prop = nullptr;
    int merge = -1;
    // The key's position in the current list gives the merge id. Repeated spin steps on one number
    // field with an unchanged selection join into one undo step, while another field starts a new
    // one. Other kinds never merge.
    for (int i = 0; i < m_props.size(); ++i)
        if (m_props.at(i).key == k) {
            prop = &m_props.at(i);
            // Steps of a number field follow each other: undone as one.
            merge = prop->kind == Number ? 100 + i : -1;
        }
    // The undo text uses the field's label, or the raw key if the key is not in the list. The
    // empty selection argument leaves the selection as it is.
    m_doc->change(QStringLiteral("修改属性：%1").arg(prop ? prop->label : k), [&](ReportTemplate &t) {
        for (const DesignRef &r : targets) {
            if (r.isObject()) {
                ReportObject &o = t.bands[r.band].objects[r.object];
                if (k == QLatin1String("name")) o.name = v.toString().trimmed();
                else if (k == QLatin1String("left")) o.left = v.toDouble();
                else if (k == QLatin1String("top")) o.top = v.toDouble();
                else if (k == QLatin1String("width")) o.width = v.toDouble();
                else if (k == QLatin1String("height")) o.height = v.toDouble();
                else if (k == QLatin1String("text")) o.text = v.toString();
                else if (k == QLatin1String("fontFamily")) o.font.family = v.toString().trimmed();
                else if (k == QLatin1String("fontSize")) o.font.size = v.toDouble();
                else if (k == QLatin1String("bold")) o.font.bold = v.toBool();
                else if (k == QLatin1String("italic")) o.font.italic = v.toBool();
                else if (k == QLatin1String("underline")) o.font.underline = v.toBool();
                else if (k == QLatin1String("fontColor")) o.font.color = colour;
                else if (k == QLatin1String("align")) o.align = v.toString();
                else if (k == QLatin1String("valign")) o.valign = v.toString();
                else if (k == QLatin1String("wordWrap")) o.wordWrap = v.toBool();
                else if (k == QLatin1String("stretch")) o.stretch = ReportObject::Stretch(QStringList{"none", "grow", "band"}.indexOf(v.toString()));
                else if (k == QLatin1String("frame")) o.frame = frame;
                else if (k == QLatin1String("frameWidth")) o.frameWidth = v.toDouble();
                else if (k == QLatin1String("frameColor")) o.frameColor = colour;
                else if (k == QLatin1String("fill")) o.fill = colour;
                else if (k == QLatin1String("padding")) o.padding = v.toDouble();
                else if (k == QLatin1String("format")) o.format = v.toString().trimmed();
                else if (k == QLatin1String("hideIf")) o.hideIf = v.toString().trimmed();
                else if (k == QLatin1String("source")) o.source = v.toString();
                else if (k == QLatin1String("file")) o.file = v.toString().trimmed();
                else if (k == QLatin1String("field")) o.field = v.toString().trimmed();
                else if (k == QLatin1String("keepAspect")) o.keepAspect = v.toBool();
                else if (k == QLatin1String("symbology")) o.symbology = v.toString();
                else if (k == QLatin1String("showText")) o.showText = v.toBool();
            } else if (r.isBand()) {
                // For bands, columns is rounded and held to 1..20: 3.6 becomes 4 and 25 becomes
                // 20.
                ReportBand &b = t.bands[r.band];
                if (k == QLatin1String("height")) b.height = v.toDouble();
                else if (k == QLatin1String("dataset")) b.dataset = v.toString().trimmed();
                else if (k == QLatin1String("master")) b.master = v.toString().trimmed();
                else if (k == QLatin1String("masterKey")) b.masterKey = v.toString().trimmed();
                else if (k == QLatin1String("detailKey")) b.detailKey = v.toString().trimmed();
                else if (k == QLatin1String("condition")) b.condition = v.toString().trimmed();
                else if (k == QLatin1String("printIf")) b.printIf = v.toString().trimmed();
                else if (k == QLatin1String("repeat")) b.repeat = v.toBool();
                else if (k == QLatin1String("printOnFirstPage")) b.printOnFirstPage = v.toBool();
                else if (k == QLatin1String("startNewPage")) b.startNewPage = v.toBool();
                else if (k == QLatin1String("keepTogether")) b.keepTogether = v.toBool();
                else if (k == QLatin1String("columns")) b.columns = qBound(1, qRound(v.toDouble()), 20);
            } else {
                // Report-wide page values do not move objects by themselves, because keepOnPage
                // fits only objects whose place or size changed.
                if (k == QLatin1String("reportName")) t.name = v.toString().trimmed();
                else if (k == QLatin1String("reportFont")) t.fontFamily = v.toString().trimmed();
                else if (k == QLatin1String("reportFontSize")) t.fontSize = v.toDouble();
                else if (k == QLatin1String("pageWidth")) t.pageWidth = v.toDouble();
                else if (k == QLatin1String("pageHeight")) t.pageHeight = v.toDouble();
                else if (k == QLatin1String("landscape")) t.landscape = v.toBool();
                else if (k == QLatin1String("marginLeft")) t.marginLeft = v.toDouble();
                else if (k == QLatin1String("marginTop")) t.marginTop = v.toDouble();
                else if (k == QLatin1String("marginRight")) t.marginRight = v.toDouble();
                else if (k == QLatin1String("marginBottom")) t.marginBottom = v.toDouble();
            }
        }
    }, {}, merge);
    // A refused change shows the stored value again.
    refresh();
}

QWidget *DesignInspector::makeEditor(const Prop &prop)
{
    // Editor object names are prop plus the key, for example propleft. rebuild() clears the names
    // of old editors, so each name is held only by the new editor.
    const QString name = QStringLiteral("prop") + prop.key;
    const QString key = prop.key;
    switch (prop.kind) {
    case Number: {
        auto *e = new QDoubleSpinBox(m_body);
        e->setObjectName(name);
        e->setDecimals(1);
        e->setRange(prop.min, prop.max);
        // Font sizes step by 0.5: fontSize is caught by its prefix and reportFontSize by its
        // suffix. Other numbers step by 1.
        e->setSingleStep(key.startsWith(QLatin1String("font")) || key.endsWith(QLatin1String("FontSize")) ? 0.5 : 1.0);
        // Without keyboard tracking, a typed number is written once, on Enter or focus loss, not
        // at every digit. Each arrow step still writes a change, and the merge id joins those
        // steps.
        e->setKeyboardTracking(false);
        connect(e, &QDoubleSpinBox::valueChanged, this, [this, key](double v) { write(key, v); });
        return e;
    }
    case Bool: {
        auto *e = new QCheckBox(m_body);
        e->setObjectName(name);
        connect(e, &QCheckBox::toggled, this, [this, key](bool v) { write(key, v); });
        return e;
    }
    case Choice: {
        auto *e = new QComboBox(m_body);
        e->setObjectName(name);
        for (int i = 0; i < prop.values.size(); ++i)
            e->addItem(prop.captions.value(i, prop.values.at(i)), prop.values.at(i));
        // activated fires only on a user's choice, not when refresh() sets the index.
        connect(e, &QComboBox::activated, this, [this, key, e](int i) { write(key, e->itemData(i)); });
        return e;
    }
    case Dataset: {
        auto *e = new QComboBox(m_body);
        e->setObjectName(name);
        e->setEditable(true);
        e->addItems(m_datasets);
        connect(e, &QComboBox::activated, this, [this, key, e](int i) { write(key, e->itemText(i)); });
        // A typed name is written when editing ends, and only if it differs from the stored value,
        // so leaving the field unchanged makes no change call.
        connect(e->lineEdit(), &QLineEdit::editingFinished, this, [this, key, e] {
            if (e->currentText() != read(m_doc->current(), key).toString())
                write(key, e->currentText());
        });
        return e;
    }
    case Text:
    case Expression:
    case Color: {
        auto *e = new QLineEdit(m_body);
        e->setObjectName(name);
        // As with dataset combos, only text that differs from the stored value is written.
        connect(e, &QLineEdit::editingFinished, this, [this, key, e] {
            if (e->text() != read(m_doc->current(), key).toString())
                write(key, e->text());
        });
        // Plain text fields stand alone. Expression and colour fields get a … button beside them,
        // inside a box.
        if (prop.kind == Text)
            return e;
        auto *box = new QWidget(m_body);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        h->addWidget(e, 1);
        auto *more = new QToolButton(box);
        more->setObjectName(name + QStringLiteral("Button"));
        more->setText(QStringLiteral("…"));
        h->addWidget(more);
        const QString label = prop.label;
        if (prop.kind == Color) {
            more->setToolTip(QStringLiteral("选择颜色"));
            connect(more, &QToolButton::clicked, this, [this, key, e, label] {
                // The dialog starts from the colour in the field. Cancelling returns an invalid
                // colour, and nothing is written.
                const QColor c = QColorDialog::getColor(QColor::fromString(e->text()), this, label);
                if (c.isValid())
                    write(key, c.name());
            });
        } else {
            more->setToolTip(QStringLiteral("表达式编辑器"));
            connect(more, &QToolButton::clicked, this, [this, key, e, label] {
                // Without an expression-editor callback, the button does nothing.
                if (!m_editExpression)
                    return;
                // Only the text key asks the editor for bracketed use. A null result is not
                // written, while an empty string clears the property.
                const bool inBrackets = key == QLatin1String("text");
                const QString s = m_editExpression(label, e->text(), inBrackets);
                if (!s.isNull())
                    write(key, s);
            });
        }
        // The line edit, not the box, is registered, so refresh() finds a QLineEdit to fill;
        // rebuild() then skips inserting the box under the same key.
        m_editors.insert(key, e);
        return box;
    }
    }
    return nullptr;
}

void DesignInspector::rebuild()
{
    const DesignRef ref = m_doc->current();
    const ReportObject *o = m_doc->object(ref);
    // The kind is the object type, 100 plus the band type for a band, or -1 for the report. An
    // undo that keeps the same indices but puts another kind there therefore still rebuilds the
    // form.
    const int type = o ? int(o->type) : (ref.isBand() ? 100 + int(m_doc->reportTemplate().bands.at(ref.band).type) : -1);
    if (ref == m_shown && type == m_shownType) {
        refresh();
        return;
    }
    m_shown = ref;
    m_shownType = type;
    // The old editors go later, not now: this may run inside one of their
    // own handlers (a typed value taken when the field loses the focus),
    // which must not return into a deleted widget.
    while (m_form->rowCount() > 0) {
        const QFormLayout::TakeRowResult row = m_form->takeRow(0);
        for (QLayoutItem *item : {row.labelItem, row.fieldItem}) {
            if (!item)
                continue;
            if (QWidget *w = item->widget()) {
                // Nothing it sends any more reaches the new selection, and
                // its name is free for the new editor.
                w->disconnect(this);
                w->setObjectName(QString());
                // Children matter for expression and colour boxes, whose inner line edit and
                // button are connected to this inspector.
                for (QWidget *child : w->findChildren<QWidget *>()) {
                    child->disconnect(this);
                    child->setObjectName(QString());
                }
                w->hide();
                w->deleteLater();
            }
            // Deleting the layout item leaves the widget itself to deleteLater().
            delete item;
        }
    }
    // The editor map is cleared before the new editors register, so no key points at an old
    // widget.
    m_editors.clear();
    m_props = propsFor(ref);
    for (const Prop &p : m_props) {
        QWidget *w = makeEditor(p);
        // makeEditor() may already have registered an inner line edit, and the returned box must
        // not replace it.
        if (!m_editors.contains(p.key))
            m_editors.insert(p.key, w);
        m_form->addRow(p.label + QStringLiteral("："), w);
    }
    if (o)
        m_title->setText(title(*o));
    else if (ref.isBand())
        m_title->setText(DesignNames::band(m_doc->reportTemplate().bands.at(ref.band).type));
    else
        m_title->setText(QStringLiteral("报表"));
    refresh();
}

void DesignInspector::refresh()
{
    const DesignRef ref = m_doc->current();
    // Values are filled only into the form built for the current ref. Any other form is left alone
    // until rebuild() runs.
    if (!(ref == m_shown))
        return;
    // Together with the signal blocker below, this keeps filled-in values from going back into
    // write().
    m_refreshing = true;
    for (const Prop &p : m_props) {
        QWidget *w = m_editors.value(p.key);
        const QVariant v = read(ref, p.key);
        const QSignalBlocker block(w);
        if (auto *s = qobject_cast<QDoubleSpinBox *>(w))
            s->setValue(v.toDouble());
        else if (auto *c = qobject_cast<QCheckBox *>(w))
            c->setChecked(v.toBool());
        else if (auto *cb = qobject_cast<QComboBox *>(w)) {
            // Dataset combos are editable and show the stored name even when it is not in the
            // list. Choice combos select by stored value and fall back to the first item when it
            // is not found.
            if (cb->isEditable())
                cb->setEditText(v.toString());
            else
                cb->setCurrentIndex(qMax(0, cb->findData(v)));
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->setText(v.toString());
            // Long text is shown from its start.
            e->setCursorPosition(0);
        }
    }
    // The title follows a renamed object without needing a rebuild.
    if (const ReportObject *o = m_doc->object(ref))
        m_title->setText(title(*o));
    m_refreshing = false;
}
