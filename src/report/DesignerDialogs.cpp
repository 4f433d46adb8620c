/*
 * Builds the report designer's dialogs: an expression editor, page settings, designer options, a
 * dataset list, a variable picker, a new-band form and a find/replace box. Each constructor
 * creates its child widgets and a layout, and most end with the shared Ok/Cancel box from
 * okCancel, which closes them through accept or reject. The caller reads the result after the
 * dialog closes, through text(), apply(), options(), chosen() or band(). The expression editor
 * keeps its insertion text, cursor step-back and hint on tree items under the ItemRole data roles.
 * The kPapers table feeds the paper combo, and the page dialog keeps that combo and the size spin
 * boxes in step.
 */
#include "DesignerDialogs.h"
#include "ReportServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QHash>
#include <QRegularExpression>
#include <QTextCursor>
#include <iterator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The box is parented to `d`, so `d` owns it. Ok is wired to accept and Cancel to reject, so a
// dialog that overrides accept (as BandDialog does) gets its check on Ok. The fixed object names
// let the box and its buttons be looked up by name.
QDialogButtonBox *okCancel(QDialog *d)
{
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
    box->setObjectName(QStringLiteral("bbxButtons"));
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return box;
}

// The range is set before the value, so QDoubleSpinBox clamps a value that is out of range. For
// example, 2500 with a maximum of 2000 shows as 2000.0 mm. The spin box shows one decimal.
QDoubleSpinBox *millimetres(QWidget *parent, const char *name, double min, double max, double value)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setDecimals(1);
    s->setRange(min, max);
    s->setValue(value);
    s->setSuffix(QStringLiteral(" mm"));
    return s;
}

// Lists the families that support Simplified Chinese and skips private system families. The
// template's current family is put first when the system lacks it, so the editable combo can still
// show it. An empty current family is not added.
QStringList fontFamilies(const QString &current)
{
    QStringList out;
    for (const QString &f : QFontDatabase::families(QFontDatabase::SimplifiedChinese))
        if (!QFontDatabase::isPrivateFamily(f))
            out << f;
    if (!current.isEmpty() && !out.contains(current))
        out.prepend(current);
    return out;
}

// Item data for the expression tree: InsertRole holds the text to insert, CursorBackRole holds how
// many characters the cursor steps back after inserting (1 lands between "()"), and HintRole holds
// the text shown in the hint label.
enum ItemRole { InsertRole = Qt::UserRole, CursorBackRole, HintRole };

// Paper sizes in millimetres, width then height.
struct Paper { const char *name; double w, h; };
// The combo lists these in this order, and the entry after them is "custom", at index
// std::size(kPapers). So a combo index below that count is also an index into this table.
const Paper kPapers[] = {{"A4", 210, 297}, {"A3", 297, 420}, {"A5", 148, 210}, {"B5", 176, 250}, {"Letter", 215.9, 279.4}};

} // namespace

// ---------------------------------------------------------------- expression editor

ExpressionEditor::ExpressionEditor(const QString &title, const QString &text, bool inBrackets, const QList<DesignDataset> &datasets,
                                   const QList<Report::FunctionInfo> &functions, QWidget *parent)
    : QDialog(parent), m_inBrackets(inBrackets)
{
    // m_inBrackets tells insertItem whether the edited text is plain text with [ ] expressions or
    // one whole expression.
    setObjectName(QStringLiteral("dlgExpressionEditor"));
    setWindowTitle(QStringLiteral("表达式编辑器 - %1").arg(title));
    resize(760, 460);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("mmoExpression"));
    m_text->setPlainText(text);
    m_items = new QTreeWidget(this);
    m_items->setObjectName(QStringLiteral("tvExpressionItems"));
    m_items->setHeaderHidden(true);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("lblExpressionHint"));
    m_hint->setWordWrap(true);
    m_hint->setText(inBrackets ? QStringLiteral("文本中方括号 [ ] 内的部分是表达式；双击右侧项目插入到光标处。")
                               : QStringLiteral("整段是一个表达式；双击右侧项目插入到光标处。"));

    // Creates a child under `parentItem` and stores the three roles on column 0. The hint is also
    // set as the tooltip.
    auto add = [](QTreeWidgetItem *parentItem, const QString &caption, const QString &insert, int back, const QString &hint) {
        auto *it = new QTreeWidgetItem(parentItem, {caption});
        it->setData(0, InsertRole, insert);
        it->setData(0, CursorBackRole, back);
        it->setData(0, HintRole, hint);
        it->setToolTip(0, hint);
        return it;
    };
    // Each field inserts "dataset.field" with no step-back.
    auto *data = new QTreeWidgetItem(m_items, {QStringLiteral("数据")});
    for (const DesignDataset &ds : datasets) {
        auto *node = new QTreeWidgetItem(data, {ds.name});
        for (const QString &f : ds.fields)
            add(node, f, ds.name + QLatin1Char('.') + f, 0, ds.name + QLatin1Char('.') + f);
    }
    // The report functions by category, as they are declared.
    QHash<QString, QTreeWidgetItem *> categories;
    // categories[f.category] makes a null entry on first lookup, so each category node is created
    // once and reused by later functions in the same category. Functions keep the order in which
    // they are declared.
    for (const Report::FunctionInfo &f : functions) {
        QTreeWidgetItem *&cat = categories[f.category];
        if (!cat)
            cat = new QTreeWidgetItem(m_items, {f.category.isEmpty() ? QStringLiteral("函数") : f.category});
        QString decl = f.declaration;
        // The caption drops a leading "function" keyword. The inserted text is "name()" with a
        // step-back of 1, so the cursor lands between the parentheses.
        decl.remove(QRegularExpression(QStringLiteral("^\\s*function\\s+")));
        add(cat, decl, f.name + QStringLiteral("()"), 1, f.declaration + QStringLiteral("\n") + f.description);
    }
    // The aggregates step back 1 so the argument can be typed inside the parentheses. COUNT takes
    // none, so it steps back 0.
    auto *totals = new QTreeWidgetItem(m_items, {QStringLiteral("合计函数")});
    add(totals, QStringLiteral("SUM(表达式)"), QStringLiteral("SUM()"), 1, QStringLiteral("合计：所在数据带范围内各行表达式之和"));
    add(totals, QStringLiteral("COUNT()"), QStringLiteral("COUNT()"), 0, QStringLiteral("计数：所在数据带范围内的行数"));
    add(totals, QStringLiteral("AVG(表达式)"), QStringLiteral("AVG()"), 1, QStringLiteral("平均值"));
    add(totals, QStringLiteral("MIN(表达式)"), QStringLiteral("MIN()"), 1, QStringLiteral("最小值"));
    add(totals, QStringLiteral("MAX(表达式)"), QStringLiteral("MAX()"), 1, QStringLiteral("最大值"));
    auto *vars = new QTreeWidgetItem(m_items, {QStringLiteral("系统变量")});
    add(vars, QStringLiteral("Page（页码）"), QStringLiteral("Page"), 0, QStringLiteral("当前页码"));
    add(vars, QStringLiteral("TotalPages（总页数）"), QStringLiteral("TotalPages"), 0, QStringLiteral("报表的总页数"));
    // Only the data node and the function categories start expanded.
    m_items->expandItem(data);
    for (QTreeWidgetItem *c : categories)
        m_items->expandItem(c);

    connect(m_items, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *it) { insertItem(it); });
    // Items with an empty hint, such as category nodes, leave the last hint in place instead of
    // blanking the label.
    connect(m_items, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *it) {
        if (it && !it->data(0, HintRole).toString().isEmpty())
            m_hint->setText(it->data(0, HintRole).toString());
    });

    auto *split = new QSplitter(this);
    split->addWidget(m_text);
    split->addWidget(m_items);
    split->setSizes({400, 340});
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(split, 1);
    lay->addWidget(m_hint);
    lay->addWidget(okCancel(this));
    // The cursor starts at the end, so an insert with no prior click appends to the existing text.
    m_text->setFocus();
    m_text->moveCursor(QTextCursor::End);
}

QString ExpressionEditor::text() const
{
    return m_text->toPlainText();
}

// Category nodes carry no InsertRole, so double-clicking them does nothing.
void ExpressionEditor::insertItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    QString insert = item->data(0, InsertRole).toString();
    if (insert.isEmpty())
        return;
    int back = item->data(0, CursorBackRole).toInt();
    // In a text, an expression goes inside brackets unless the cursor already is.
    if (m_inBrackets) {
        // The cursor is inside brackets when the last '[' before it comes after the last ']'. When
        // neither exists, both are -1 and the test treats the cursor as outside. For example, in
        // "Total [" with the cursor at the end, 6 > -1, so there is no wrap. In "a", -1 <= -1, so
        // SUM() becomes "[SUM()]" and the step-back grows from 1 to 2 to skip the added ']'.
        const QString before = m_text->toPlainText().left(m_text->textCursor().position());
        if (before.lastIndexOf(QLatin1Char('[')) <= before.lastIndexOf(QLatin1Char(']'))) {
            insert = QLatin1Char('[') + insert + QLatin1Char(']');
            back += 1;
        }
    }
    // insertText leaves the cursor after the new text, and setPosition then moves it back. For
    // example, inserting "[SUM()]" at position 1 ends at 8, and a step-back of 2 puts the cursor
    // at 6, between the parentheses.
    QTextCursor c = m_text->textCursor();
    c.insertText(insert);
    c.setPosition(c.position() - back);
    m_text->setTextCursor(c);
    m_text->setFocus();
}

// ---------------------------------------------------------------- page settings

PageSettingsDialog::PageSettingsDialog(const ReportTemplate &t, QWidget *parent) : QDialog(parent)
{
    // The paper combo, the width and height boxes and the orientation combo each show the
    // template's values.
    setObjectName(QStringLiteral("dlgPageSettings"));
    setWindowTitle(QStringLiteral("页面设置"));
    m_name = new QLineEdit(t.name, this);
    m_name->setObjectName(QStringLiteral("edtReportName"));
    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("cbbPaper"));
    for (const Paper &p : kPapers)
        m_paper->addItem(QStringLiteral("%1（%2 × %3 mm）").arg(QLatin1String(p.name)).arg(p.w).arg(p.h));
    m_paper->addItem(QStringLiteral("自定义"));
    m_width = millimetres(this, "spnPageWidth", 20, 2000, t.pageWidth);
    m_height = millimetres(this, "spnPageHeight", 20, 2000, t.pageHeight);
    // The default is the "custom" index. The loop then picks the last preset whose width and
    // height match exactly. A swapped pair, such as 297 × 210, matches no preset and shows as
    // custom.
    int paper = int(std::size(kPapers));
    for (int i = 0; i < int(std::size(kPapers)); ++i)
        if (qFuzzyCompare(kPapers[i].w, t.pageWidth) && qFuzzyCompare(kPapers[i].h, t.pageHeight))
            paper = i;
    m_paper->setCurrentIndex(paper);
    m_orientation = new QComboBox(this);
    m_orientation->setObjectName(QStringLiteral("cbbOrientation"));
    m_orientation->addItems({QStringLiteral("纵向"), QStringLiteral("横向")});
    m_orientation->setCurrentIndex(t.landscape ? 1 : 0);
    m_left = millimetres(this, "spnMarginLeft", 0, 500, t.marginLeft);
    m_top = millimetres(this, "spnMarginTop", 0, 500, t.marginTop);
    m_right = millimetres(this, "spnMarginRight", 0, 500, t.marginRight);
    m_bottom = millimetres(this, "spnMarginBottom", 0, 500, t.marginBottom);
    m_font = new QComboBox(this);
    m_font->setObjectName(QStringLiteral("cbbFontName"));
    m_font->setEditable(true);
    m_font->addItems(fontFamilies(t.fontFamily));
    m_font->setCurrentText(t.fontFamily);
    m_fontSize = new QDoubleSpinBox(this);
    m_fontSize->setObjectName(QStringLiteral("spnFontSize"));
    m_fontSize->setRange(1, 200);
    m_fontSize->setDecimals(1);
    m_fontSize->setValue(t.fontSize);
    m_fontSize->setSuffix(QStringLiteral(" 磅"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("报表名称："), m_name);
    form->addRow(QStringLiteral("纸张："), m_paper);
    form->addRow(QStringLiteral("宽度："), m_width);
    form->addRow(QStringLiteral("高度："), m_height);
    form->addRow(QStringLiteral("方向："), m_orientation);
    form->addRow(QStringLiteral("左边距："), m_left);
    form->addRow(QStringLiteral("上边距："), m_top);
    form->addRow(QStringLiteral("右边距："), m_right);
    form->addRow(QStringLiteral("下边距："), m_bottom);
    form->addRow(QStringLiteral("默认字体："), m_font);
    form->addRow(QStringLiteral("默认字号："), m_fontSize);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(okCancel(this));
    connect(m_paper, &QComboBox::activated, this, &PageSettingsDialog::paperChosen);
    // After a manual width or height edit, selects the matching preset, or else the last item,
    // which is "custom".
    auto custom = [this] {
        for (int i = 0; i < int(std::size(kPapers)); ++i)
            if (qFuzzyCompare(kPapers[i].w, m_width->value()) && qFuzzyCompare(kPapers[i].h, m_height->value())) {
                m_paper->setCurrentIndex(i);
                return;
            }
        m_paper->setCurrentIndex(m_paper->count() - 1);
    };
    // The activated signal fires only on user choice, so the setCurrentIndex calls here never run
    // paperChosen again.
    connect(m_width, &QDoubleSpinBox::valueChanged, this, custom);
    connect(m_height, &QDoubleSpinBox::valueChanged, this, custom);
}

// Choosing "custom" (the last index) is outside the table and leaves the sizes as they are.
void PageSettingsDialog::paperChosen(int index)
{
    if (index < 0 || index >= int(std::size(kPapers)))
        return;
    // Without blocking, setting the width alone would fire `custom` while the height was still the
    // old one, and the combo would jump to "custom".
    const QSignalBlocker a(m_width), b(m_height);
    m_width->setValue(kPapers[index].w);
    m_height->setValue(kPapers[index].h);
}

// Writes only the fields this dialog edits and leaves the rest of the template alone. Orientation
// index 1 means landscape.
void PageSettingsDialog::apply(ReportTemplate &t) const
{
    t.name = m_name->text().trimmed();
    t.pageWidth = m_width->value();
    t.pageHeight = m_height->value();
    t.landscape = m_orientation->currentIndex() == 1;
    t.marginLeft = m_left->value();
    t.marginTop = m_top->value();
    t.marginRight = m_right->value();
    t.marginBottom = m_bottom->value();
    // An empty or blank font entry keeps the template's previous family.
    t.fontFamily = m_font->currentText().trimmed().isEmpty() ? t.fontFamily : m_font->currentText().trimmed();
    t.fontSize = m_fontSize->value();
}

// ---------------------------------------------------------------- options

DesignerOptionsDialog::DesignerOptionsDialog(const DesignerOptions &o, QWidget *parent) : QDialog(parent)
{
    // The grid size is limited to 0.1 to 20 mm.
    setObjectName(QStringLiteral("dlgDesignerOptions"));
    setWindowTitle(QStringLiteral("设计器选项"));
    m_grid = millimetres(this, "spnGridSize", 0.1, 20, o.gridSize);
    m_show = new QCheckBox(QStringLiteral("显示网格"), this);
    m_show->setObjectName(QStringLiteral("chkShowGrid"));
    m_show->setChecked(o.showGrid);
    m_snap = new QCheckBox(QStringLiteral("对齐到网格"), this);
    m_snap->setObjectName(QStringLiteral("chkSnapToGrid"));
    m_snap->setChecked(o.snapToGrid);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("网格大小："), m_grid);
    form->addRow(QString(), m_show);
    form->addRow(QString(), m_snap);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(okCancel(this));
}

DesignerOptions DesignerOptionsDialog::options() const
{
    // Brace initialisation fills DesignerOptions in member order: grid size, show grid, snap to
    // grid.
    return {m_grid->value(), m_show->isChecked(), m_snap->isChecked()};
}

// ---------------------------------------------------------------- data

DataDialog::DataDialog(const QList<DesignDataset> &datasets, QWidget *parent) : QDialog(parent)
{
    // Lists the datasets for viewing only. The single Close button rejects, so exec never returns
    // Accepted.
    setObjectName(QStringLiteral("dlgData"));
    setWindowTitle(QStringLiteral("报表数据"));
    resize(560, 360);
    auto *tree = new QTreeWidget(this);
    tree->setObjectName(QStringLiteral("tvDatasets"));
    tree->setHeaderLabels({QStringLiteral("数据集"), QStringLiteral("字段数"), QStringLiteral("记录数"), QStringLiteral("说明")});
    for (const DesignDataset &d : datasets) {
        // A negative row count marks a dataset that the template names but that has no data. It
        // shows a dash and a note saying so.
        auto *it = new QTreeWidgetItem(tree, {d.name, QString::number(d.fields.size()), d.rows < 0 ? QStringLiteral("—") : QString::number(d.rows),
                                              d.rows < 0 ? QStringLiteral("模板中引用，当前没有提供数据") : QStringLiteral("由打印的屏幕提供")});
        for (const QString &f : d.fields)
            new QTreeWidgetItem(it, {f});
    }
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto *note = new QLabel(QStringLiteral("报表只能使用打印它的屏幕所提供的数据集以及“企业资料”和“操作员资料”；"
                                           "数据集名称写在数据带的“数据集”属性和表达式中。"), this);
    note->setWordWrap(true);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Close, this);
    box->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(tree, 1);
    lay->addWidget(note);
    lay->addWidget(box);
}

// ---------------------------------------------------------------- variables

VariablesDialog::VariablesDialog(QWidget *parent) : QDialog(parent)
{
    // A fixed list of variables and aggregates. The first row is made current, so chosen() has a
    // value unless the user changes that.
    setObjectName(QStringLiteral("dlgVariables"));
    setWindowTitle(QStringLiteral("报表变量"));
    resize(460, 320);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("tvVariables"));
    m_list->setHeaderLabels({QStringLiteral("变量"), QStringLiteral("说明")});
    const QList<QStringList> rows = {
        {QStringLiteral("Page"), QStringLiteral("当前页码")},
        {QStringLiteral("TotalPages"), QStringLiteral("报表的总页数")},
        {QStringLiteral("COUNT()"), QStringLiteral("所在数据带范围内的行数")},
        {QStringLiteral("SUM()"), QStringLiteral("所在数据带范围内表达式之和，括号内写表达式")},
    };
    for (const QStringList &r : rows)
        new QTreeWidgetItem(m_list, r);
    m_list->setCurrentItem(m_list->topLevelItem(0));
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto *box = okCancel(this);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("插入"));
    // Double-clicking accepts with the clicked item as current. The Ok button is relabelled to
    // mean insert.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("选择要插入到当前文本对象中的变量："), this));
    lay->addWidget(m_list, 1);
    lay->addWidget(box);
}

// Wraps the name in brackets ready for a text object, for example "[Page]" or "[SUM()]". With no
// current item it returns an empty string.
QString VariablesDialog::chosen() const
{
    const QTreeWidgetItem *it = m_list->currentItem();
    return it ? QLatin1Char('[') + it->text(0) + QLatin1Char(']') : QString();
}

// ---------------------------------------------------------------- new band

BandDialog::BandDialog(ReportBand::Type type, const QList<DesignDataset> &datasets, QWidget *parent) : QDialog(parent), m_type(type)
{
    // Only the widgets that apply to `type` are built. band() and accept() test each pointer
    // before reading it.
    setObjectName(QStringLiteral("dlgBand"));
    setWindowTitle(QStringLiteral("插入%1").arg(DesignNames::band(type)));
    QStringList names;
    for (const DesignDataset &d : datasets)
        names << d.name;
    auto combo = [&](const char *name) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->addItems(names);
        return c;
    };
    auto *form = new QFormLayout;
    // Master and detail data bands default to 6 mm, and other bands to 10 mm.
    m_height = millimetres(this, "spnBandHeight", 0, 1000, type == ReportBand::MasterData || type == ReportBand::DetailData ? 6 : 10);
    const bool data = type == ReportBand::MasterData || type == ReportBand::DetailData || type == ReportBand::GroupHeader
                   || type == ReportBand::GroupFooter || type == ReportBand::DataFooter || type == ReportBand::ColumnHeader;
    if (data) {
        m_dataset = combo("cbbBandDataset");
        // An editable combo selects its first added item, so the text is cleared here to leave the
        // column header's dataset empty by default.
        if (type == ReportBand::ColumnHeader)
            m_dataset->setCurrentText(QString());
        form->addRow(type == ReportBand::ColumnHeader ? QStringLiteral("数据集（可空）：") : QStringLiteral("数据集："), m_dataset);
    }
    if (type == ReportBand::DetailData) {
        m_master = combo("cbbBandMaster");
        m_masterKey = new QLineEdit(this);
        m_masterKey->setObjectName(QStringLiteral("edtBandMasterKey"));
        m_detailKey = new QLineEdit(this);
        m_detailKey->setObjectName(QStringLiteral("edtBandDetailKey"));
        form->addRow(QStringLiteral("主数据集："), m_master);
        form->addRow(QStringLiteral("主数据字段："), m_masterKey);
        form->addRow(QStringLiteral("明细关联字段："), m_detailKey);
    }
    if (type == ReportBand::GroupHeader) {
        m_condition = new QLineEdit(this);
        m_condition->setObjectName(QStringLiteral("edtBandCondition"));
        m_condition->setPlaceholderText(QStringLiteral("例如 报价项目.GoodsType"));
        form->addRow(QStringLiteral("分组条件："), m_condition);
    }
    form->addRow(QStringLiteral("高度："), m_height);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(okCancel(this));
}

// Builds the band from whichever widgets exist, trimming each text. Fields that have no widget
// keep ReportBand's defaults.
ReportBand BandDialog::band() const
{
    ReportBand b;
    b.type = m_type;
    b.height = m_height->value();
    if (m_dataset)
        b.dataset = m_dataset->currentText().trimmed();
    if (m_master)
        b.master = m_master->currentText().trimmed();
    if (m_masterKey)
        b.masterKey = m_masterKey->text().trimmed();
    if (m_detailKey)
        b.detailKey = m_detailKey->text().trimmed();
    if (m_condition)
        b.condition = m_condition->text().trimmed();
    return b;
}

// Checks run in order and only the first missing item is reported. On failure the error is shown
// and the dialog stays open, because QDialog::accept is not reached.
void BandDialog::accept()
{
    const ReportBand b = band();
    QString missing;
    if (m_dataset && m_type != ReportBand::ColumnHeader && b.dataset.isEmpty())
        missing = QStringLiteral("数据集");
    else if (m_type == ReportBand::DetailData && (b.master.isEmpty() || b.masterKey.isEmpty() || b.detailKey.isEmpty()))
        missing = QStringLiteral("主数据集及关联字段");
    else if (m_type == ReportBand::GroupHeader && b.condition.isEmpty())
        missing = QStringLiteral("分组条件");
    if (!missing.isEmpty()) {
        ReportServices::showError(QStringLiteral("请指定%1！").arg(missing));
        return;
    }
    QDialog::accept();
}

// ---------------------------------------------------------------- find

FindDialog::FindDialog(QWidget *parent) : QDialog(parent)
{
    // The replace row is built but hidden. setReplacing(false) runs last because it touches
    // widgets created above.
    setObjectName(QStringLiteral("dlgFind"));
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("edtFindText"));
    m_replace = new QLineEdit(this);
    m_replace->setObjectName(QStringLiteral("edtReplaceText"));
    m_case = new QCheckBox(QStringLiteral("区分大小写"), this);
    m_case->setObjectName(QStringLiteral("chkCaseSensitive"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("查找内容："), m_find);
    m_replaceLabel = new QLabel(QStringLiteral("替换为："), this);
    form->addRow(m_replaceLabel, m_replace);
    form->addRow(QString(), m_case);
    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    QPushButton *next = button("btnFindNext", QStringLiteral("查找下一个"));
    // As the default button, find next is triggered by Enter in the text fields.
    next->setDefault(true);
    QPushButton *one = button("btnReplace", QStringLiteral("替换"));
    QPushButton *all = button("btnReplaceAll", QStringLiteral("全部替换"));
    QPushButton *close = button("btnClose", QStringLiteral("关闭"));
    m_replaceButtons = new QWidget(this);
    auto *rb = new QHBoxLayout(m_replaceButtons);
    rb->setContentsMargins(0, 0, 0, 0);
    rb->addWidget(one);
    rb->addWidget(all);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(next);
    buttons->addWidget(m_replaceButtons);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    connect(next, &QPushButton::clicked, this, &FindDialog::findNext);
    connect(one, &QPushButton::clicked, this, &FindDialog::replaceOne);
    connect(all, &QPushButton::clicked, this, &FindDialog::replaceAll);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    setReplacing(false);
}

// Switches between find and replace mode by showing or hiding the replace field, its label and the
// replace buttons. adjustSize then resizes the dialog to fit.
void FindDialog::setReplacing(bool on)
{
    setWindowTitle(on ? QStringLiteral("替换") : QStringLiteral("查找"));
    m_replace->setVisible(on);
    m_replaceLabel->setVisible(on);
    m_replaceButtons->setVisible(on);
    adjustSize();
}

// These read the widgets' current state at each call, so they reflect edits made while the dialog
// is open.
QString FindDialog::findText() const { return m_find->text(); }
QString FindDialog::replaceText() const { return m_replace->text(); }
bool FindDialog::caseSensitive() const { return m_case->isChecked(); }
