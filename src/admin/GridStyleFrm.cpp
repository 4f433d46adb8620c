/*
 * Edits one grid layout at a time. The chooser popup picks a GridID, and chooseLayout() loads that
 * layout's TDicGrid options into the controls and its column rows into an editable grid; a preview
 * grid is rebuilt for the layout id. 编辑 only marks the caption and enters the edit state. 保存
 * writes the column rows, then the options read back from the controls, then an optional footer
 * colour for every listed layout, and any failure marks the caption as protected. A negative
 * m_gridId means no layout is chosen, and most commands stop with a prompt then. F12 toggles a
 * hidden 后台 command that widens the list to every layout.
 */
#include "GridStyleFrm.h"
#include "ChooseGridIDFrm.h"
#include "SetGridFieldFrm.h"

#include "core/DbError.h"
#include "core/Lookups.h"
#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FieldGrid.h"
#include "ui/GridStyle.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using Guard = ScreenFrame::Guard;
const QString kChooseFirst = QStringLiteral("请先选择目标表。");

// The option flags of the page "基本设置", in the order they are laid out.
struct FlagBox {
    const char *column;
    const char *caption;
};
// The constructor lays these out eight to a row: the fifteen flags fill row 0 and seven cells of
// row 1, so OneStyle, added after them, lands at row 1, column 7, spanning two cells.
const FlagBox Flags[] = {
    {"FlatFlag", "Flat风格"},         {"Editing", "编辑状态"},          {"AutoFitColWidths", "自动填充列宽"},
    {"RowSelect", "整行选择"},        {"EhAutoSortMarking", "分类功能"}, {"EhMultiSortMarking", "标题排序"},
    {"EhShowRecNo", "记录序号列"},    {"EhSortLocal", "本地分类"},       {"EhDrawMemoText", "富文本显示"},
    {"EhRowHighlight", "被选行高亮"}, {"EhDialogFind", "查询窗口"},      {"EhFixed3D", "3D效果"},
    {"STFilter", "过滤功能"},         {"MultiTitle", "多行标题"},        {"EhColumnMove", "列可移动"},
};

// The definition's flag of a column name, for reading and writing alike.
int *flagOf(TDicGrid &d, const QString &column)
{
    // Pointers to members let one table serve both fillControls() and storeControls(); every
    // column named in Flags has an entry, and so does OneStyle.
    static const QHash<QString, int TDicGrid::*> members = {
        {QStringLiteral("FlatFlag"), &TDicGrid::FlatFlag},
        {QStringLiteral("Editing"), &TDicGrid::Editing},
        {QStringLiteral("AutoFitColWidths"), &TDicGrid::AutoFitColWidths},
        {QStringLiteral("RowSelect"), &TDicGrid::RowSelect},
        {QStringLiteral("EhAutoSortMarking"), &TDicGrid::EhAutoSortMarking},
        {QStringLiteral("EhMultiSortMarking"), &TDicGrid::EhMultiSortMarking},
        {QStringLiteral("EhShowRecNo"), &TDicGrid::EhShowRecNo},
        {QStringLiteral("EhSortLocal"), &TDicGrid::EhSortLocal},
        {QStringLiteral("EhDrawMemoText"), &TDicGrid::EhDrawMemoText},
        {QStringLiteral("EhRowHighlight"), &TDicGrid::EhRowHighlight},
        {QStringLiteral("EhDialogFind"), &TDicGrid::EhDialogFind},
        {QStringLiteral("EhFixed3D"), &TDicGrid::EhFixed3D},
        {QStringLiteral("STFilter"), &TDicGrid::STFilter},
        {QStringLiteral("MultiTitle"), &TDicGrid::MultiTitle},
        {QStringLiteral("EhColumnMove"), &TDicGrid::EhColumnMove},
        {QStringLiteral("OneStyle"), &TDicGrid::OneStyle},
    };
    return &(d.*members.value(column));
}

QString swatchStyle(const QString &colour)
{
    // The colour button shows the footer colour as its own background.
    return QStringLiteral("QToolButton { background: %1; border: 1px solid #7F8C8D; min-width: 22px; }").arg(colour);
}
}

QCheckBox *TfrmGridStyle::flag(const char *column, const QString &caption)
{
    // The checkbox is named chk plus the column, and m_flags maps the column to it for
    // fillControls() and storeControls().
    auto *c = frame()->make<QCheckBox>(qPrintable(QStringLiteral("chk") + QLatin1String(column)));
    c->setText(caption);
    m_flags.insert(QLatin1String(column), c);
    return c;
}

TfrmGridStyle::TfrmGridStyle(QWidget *parent) : ModuleScreen("TfrmGridStyle", QStringLiteral("网格风格"), parent)
{
    ScreenFrame *f = frame();
    f->addCommand({"btnEdit", QStringLiteral("编辑 &E"), QString(), Guard::Silent, "document-properties"}, [this] { editLayout(); });
    f->addCommand({"btnSave", QStringLiteral("保存 &S"), QString(), Guard::Silent, "document-save"}, [this] { saveLayout(); });
    f->addSeparator();
    f->addCommand({"btnShow", QStringLiteral("显隐 &F"), QString(), Guard::Silent, "view-reveal"}, [this] { showFields(); });
    f->addCommand({"btnSum", QStringLiteral("合计 &U"), QString(), Guard::Silent, "accessories-calculator"}, [this] { sumFields(); });
    f->addCommand({"btnView", QStringLiteral("预览 &V"), QString(), Guard::Silent, "document-print-preview"}, [this] { rebuildPreview(); })
        ->setVisible(false);
    f->addCommand({"btnAdmin", QStringLiteral("后台 &A"), QString(), Guard::Silent, "preferences-system"}, [this] { showAllLayouts(); })
        ->setVisible(false);
    f->addSeparator();
    f->addCommand({"btnHelp", QStringLiteral("帮助 &H"), QString(), Guard::Silent, "help-contents"}, {});
    f->addCommand({"btnClose", QStringLiteral("关闭 &C"), QString(), Guard::Silent, "window-close"}, [this] { closeScreen(); });
    // This command has no toolbar button; it is reached only through the F12 binding below.
    f->makeCommand({"actAdminView", QStringLiteral("后台切换"), QString(), Guard::Silent}, [this] { toggleAdminView(); });
    f->bindKey(Qt::Key_F12, QStringLiteral("actAdminView"));

    m_layouts = f->addRecordSet("cdsGrid");
    m_columns = f->addRecordSet("cdsGrids");

    // Page 基本设置: the layout's names, footer and options.
    auto *pages = f->make<QTabWidget>("pgcGridStyle");
    auto *basic = new QWidget(pages);
    basic->setObjectName(QStringLiteral("tsBasic"));
    auto *bl = new QVBoxLayout(basic);
    m_showText = f->make<QLineEdit>("edtShowText");
    // This field is filled only by the chooser and fillControls(), never typed.
    m_showText->setReadOnly(true);
    m_showText->setPlaceholderText(QStringLiteral("点击右侧按钮选择要调整的表格"));
    m_choose = f->make<QToolButton>("btnChooseGrid");
    m_choose->setArrowType(Qt::DownArrow);
    m_choose->setToolTip(QStringLiteral("选择表格"));
    auto *chooseRow = new QHBoxLayout;
    chooseRow->setSpacing(0);
    chooseRow->addWidget(m_showText, 1);
    chooseRow->addWidget(m_choose);
    m_tableName = f->make<QLineEdit>("edtTableName");
    m_gridName = f->make<QLineEdit>("edtGridName");
    m_formName = f->make<QLineEdit>("edtFormName");
    for (QLineEdit *e : {m_tableName, m_gridName, m_formName})
        e->setReadOnly(true);
    m_footText = f->make<QLineEdit>("edtEhFootText");
    m_sumList = f->make<QSpinBox>("edtEhSumList");
    // -1 is allowed because EhSumList is -1 for no footer; see storeControls().
    m_sumList->setRange(-1, 999);
    m_sumOn = f->make<QCheckBox>("chkEhSumList");
    m_sumOn->setText(QStringLiteral("合计行，颜色："));
    m_colour = f->make<QToolButton>("btnColor");
    m_colour->setToolTip(QStringLiteral("选择合计行颜色"));
    m_colourText = f->make<QLineEdit>("edtEhSumListCol");
    m_colourText->setReadOnly(true);
    m_colourText->setMaximumWidth(90);
    auto *unify = f->make<QPushButton>("btnUnify");
    unify->setText(QStringLiteral("统一"));
    unify->setToolTip(QStringLiteral("保存时把所有表格的合计行颜色设为当前颜色"));
    m_frozen = f->make<QSpinBox>("edtFrozenCols");
    m_frozen->setRange(0, 99);

    FieldGrid names(bl, 4);
    names.add(QStringLiteral("表名[中文]："), chooseRow);
    names.add(QStringLiteral("表名[英文]："), m_tableName);
    names.add(QStringLiteral("网格名称："), m_gridName);
    names.add(QStringLiteral("所属窗体："), m_formName);
    names.add(QStringLiteral("合计文本："), m_footText);
    names.add(QStringLiteral("合计文本列号："), m_sumList);
    auto *colourRow = new QHBoxLayout;
    colourRow->addWidget(m_sumOn);
    colourRow->addWidget(m_colour);
    colourRow->addStretch(1);
    // The colour row is placed straight into the grid layout at row 1, column 4, two columns wide,
    // beside the fields added before it.
    names.layout()->addLayout(colourRow, 1, 4, 1, 2);
    names.newRow();
    auto *colourTextRow = new QHBoxLayout;
    colourTextRow->addWidget(m_colourText);
    colourTextRow->addWidget(unify);
    colourTextRow->addStretch(1);
    names.add(QStringLiteral("合计行颜色："), colourTextRow);
    names.add(QStringLiteral("冻结列号："), m_frozen);

    auto *options = new QGroupBox(QStringLiteral("网格选项"), basic);
    auto *ol = new QGridLayout(options);
    int i = 0;
    for (const FlagBox &b : Flags) {
        ol->addWidget(flag(b.column, QString::fromUtf8(b.caption)), i / 8, i % 8);
        ++i;
    }
    ol->addWidget(flag("OneStyle", QStringLiteral("唯一用户，当前风格属于：")), i / 8, i % 8, 1, 2);
    bl->addWidget(options);
    pages->addTab(basic, QStringLiteral("基本设置"));

    auto *formulaPage = new QWidget(pages);
    formulaPage->setObjectName(QStringLiteral("tsFormula"));
    auto *fl = new QVBoxLayout(formulaPage);
    m_formula = f->make<QPlainTextEdit>("mmoFormula");
    m_formula->setPlaceholderText(QStringLiteral("本表格的计算公式（报价、合同明细使用）"));
    fl->addWidget(m_formula);
    pages->addTab(formulaPage, QStringLiteral("计算公式"));

    // The column rows (grid layout 1) beside the preview.
    m_columnGrid = f->addGrid("dbgrdhGrids", 1, m_columns);
    // With layout -1 and no record set, the preview starts empty; rebuildPreview() styles it once
    // a layout is chosen.
    m_preview = f->addGrid("dbgrdhView", -1, nullptr);
    m_preview->setEmptyText(QStringLiteral("（预览不显示数据）"));
    auto *previewBox = new QWidget(this);
    auto *pl = new QVBoxLayout(previewBox);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(new QLabel(QStringLiteral("效果预览："), previewBox));
    pl->addWidget(m_preview, 1);

    // The preview's menu: its entries show in the edit state only.
    m_previewMenu = {
        f->makeCommand({"mniSaveWidth", QStringLiteral("保存列宽 &S"), QString(), Guard::Silent}, [this] { saveWidths(); }),
        f->makeCommand({"mniShowField", QStringLiteral("显隐字段 &E"), QString(), Guard::Silent}, [this] { showFields(); }),
        f->makeCommand({"mniSumField", QStringLiteral("合计字体 &U"), QString(), Guard::Silent}, [this] { sumFields(); }),
    };
    // Right-clicking the preview shows these three actions; SetDefault() and SetEdit() switch
    // their visibility.
    m_preview->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_preview->view()->addActions(m_previewMenu);

    auto *lower = new QSplitter(Qt::Vertical, this);
    lower->addWidget(m_columnGrid);
    lower->addWidget(previewBox);
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 2);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(pages);
    split->addWidget(lower);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    f->content()->addWidget(split, 1);

    m_marker = f->make<QLabel>("lblCaption");
    f->statusBar()->addPermanentWidget(m_marker);
    f->addTipLine(QStringLiteral("GridStyle"), 8000);

    m_chooser = new TfrmChooseGridID(this);
    // The popup's choice fills the Chinese name at once and loads that layout.
    connect(m_chooser, &TfrmChooseGridID::chosen, this, [this](int id, const QString &text) {
        m_showText->setText(text);
        chooseLayout(id);
    });
    // m_allLayouts decides whether the popup lists every layout or only the filtered ones.
    connect(m_choose, &QToolButton::clicked, this, [this] { m_chooser->dropDown(m_showText, m_allLayouts); });
    connect(m_colour, &QToolButton::clicked, this, [this] { pickColour(); });
    connect(unify, &QPushButton::clicked, this, [this] { unifyColour(); });

    // As elsewhere, the first flag is the browse state and the second the editing state, so the
    // chooser is locked while a layout is being edited.
    f->declareStates({{"btnEdit", true, false},
                      {"btnSave", false, true},
                      {"btnShow", false, true},
                      {"btnSum", false, true},
                      {"btnClose", true, false},
                      {m_choose, true, false},
                      {m_colour, false, true},
                      {unify, false, true}});
    // The option checkboxes unlock with the other inputs, while the read-only name fields stay
    // locked.
    QList<QWidget *> inputs{m_footText, m_sumList, m_sumOn, m_frozen, m_formula};
    for (QCheckBox *c : std::as_const(m_flags))
        inputs << c;
    f->declareInputs(inputs);

    // The list is opened filtered at first; showAllLayouts() reopens it with every layout.
    TryDb([this] { GridDefinitions::openLayouts(m_layouts, false); });
    SetDefault();
}

void TfrmGridStyle::SetDefault()
{
    ModuleScreen::SetDefault();
    // Column rows are editable only in the edit state.
    m_columnGrid->setEditing(false);
    for (QAction *a : std::as_const(m_previewMenu))
        a->setVisible(false);
}

void TfrmGridStyle::SetEdit()
{
    ModuleScreen::SetEdit();
    m_columnGrid->setEditing(true);
    for (QAction *a : std::as_const(m_previewMenu))
        a->setVisible(true);
}

bool TfrmGridStyle::layoutChosen()
{
    // A negative id means no layout has been chosen yet.
    if (m_gridId >= 0)
        return true;
    Messages::info(kChooseFirst, QString());
    return false;
}

void TfrmGridStyle::markCaption(const QString &marker)
{
    QString caption = windowTitle();
    // Both markers are stripped first, so at most one is ever shown; an empty marker just clears
    // them.
    caption.remove(editingMarker());
    caption.remove(protectedMarker());
    if (!marker.isEmpty())
        caption += marker;
    setWindowTitle(caption);
    m_marker->setText(marker);
}

void TfrmGridStyle::chooseLayout(int gridId)
{
    // The editor's list follows the choice (the chooser may list what it does not).
    for (int r = 0; r < m_layouts->rowCount(); ++r)
        if (m_layouts->value(r, QStringLiteral("GridID")).toInt() == gridId)
            m_layouts->setCurrentRow(r);
    m_gridId = gridId;
    // A pending 统一 colour belonged to the previous layout and is dropped.
    m_unifyColour.clear();
    markCaption(QString());
    TryDb([this] { loadLayout(); });
    // The new layout always starts in the browse state.
    SetDefault();
}

void TfrmGridStyle::loadLayout()
{
    TDicGrid def;
    // A layout without stored options keeps TDicGrid's defaults, with only GridID set.
    if (!GridDefinitions::readOptions(m_gridId, def))
        def.GridID = m_gridId;
    m_def = def;
    fillControls();
    // Positions 1, 2, 3 ... written at once, whatever gaps or twins were stored.
    GridDefinitions::renumberColumns(m_gridId);
    // The columns are opened after the renumbering, so the grid shows the new positions.
    GridDefinitions::openColumns(m_columns, m_gridId);
    m_columnGrid->setRecordSet(m_columns);
    rebuildPreview();
}

void TfrmGridStyle::fillControls()
{
    m_showText->setText(m_def.ShowText);
    m_tableName->setText(m_def.TableName);
    m_gridName->setText(m_def.GridName);
    m_formName->setText(m_def.FormName);
    m_footText->setText(m_def.EhFootText);
    m_sumList->setValue(m_def.EhSumList);
    // A negative EhSumList means no footer, so the checkbox follows its sign: -1 unchecked, 0 or
    // more checked.
    m_sumOn->setChecked(m_def.EhSumList >= 0);
    m_colourText->setText(m_def.EhSumListCol);
    // #FDE9D9 is shown when no colour is stored; a stored colour goes through HtmlToColor and back
    // through ColorToHtml before it is used in the style sheet.
    m_colour->setStyleSheet(swatchStyle(m_def.EhSumListCol.isEmpty() ? QStringLiteral("#FDE9D9") : ColorToHtml(HtmlToColor(m_def.EhSumListCol))));
    m_frozen->setValue(m_def.FrozenCols);
    for (auto it = m_flags.cbegin(); it != m_flags.cend(); ++it)
        it.value()->setChecked(*flagOf(m_def, it.key()) == 1);
    m_formula->setPlainText(m_def.Formula);
}

void TfrmGridStyle::storeControls()
{
    m_def.EhFootText = m_footText->text();
    // Checked: the label's column number (1 when none is set); unchecked: no footer.
    m_def.EhSumList = m_sumOn->isChecked() ? (m_sumList->value() <= -1 ? 1 : m_sumList->value()) : -1;
    m_def.EhSumListCol = m_colourText->text();
    m_def.FrozenCols = m_frozen->value();
    for (auto it = m_flags.cbegin(); it != m_flags.cend(); ++it)
        *flagOf(m_def, it.key()) = it.value()->isChecked() ? 1 : 0;
    m_def.Formula = m_formula->toPlainText();
}

void TfrmGridStyle::rebuildPreview()
{
    if (m_gridId < 0)
        return;
    // Every column row has its preview column, hidden ones too.
    TDicGrid def;
    def.showHiddenColumns = true;
    TryDb([&] { ApplyGridStyle(def, m_preview, m_gridId); });
    // The preview's own menu, whatever the definition asks of grids.
    m_preview->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TfrmGridStyle::editLayout()
{
    if (!layoutChosen())
        return;
    if (!windowTitle().contains(editingMarker()))
        markCaption(editingMarker());
    SetEdit();
}

bool TfrmGridStyle::saveLayout()
{
    if (!layoutChosen())
        return false;
    const auto conflict = [this] {
        Messages::warn(QStringLiteral("编辑冲突，保存操作被终止！"));
        markCaption(protectedMarker());
        return false;
    };
    // Pending cell edits reach the record set, and the row is posted before the columns are
    // written.
    m_columnGrid->commitEdits();
    if (m_columns->state() != RecordSet::State::Browse)
        m_columns->post();
    try {
        // The column rows go first; a result above zero stops the save before any option is
        // written.
        if (GridDefinitions::applyColumns(m_columns) > 0)
            return conflict();
        m_columnGrid->setEditing(false);
        markCaption(QString());
        // The controls are copied into m_def only at this point, after the columns are stored.
        storeControls();
        if (!GridDefinitions::writeOptions(m_def))
            return conflict();
        // The 统一 colour goes to every layout now in m_layouts, which holds every layout only in
        // the 后台 view.
        if (!m_unifyColour.isEmpty()) {
            QList<int> ids;
            for (int r = 0; r < m_layouts->rowCount(); ++r)
                ids << m_layouts->value(r, QStringLiteral("GridID")).toInt();
            GridDefinitions::setFooterColour(ids, m_unifyColour);
            m_unifyColour.clear();
        }
    } catch (const DbError &) {
        // A DbError from any of these steps is reported the same way as a conflict.
        return conflict();
    }
    SetDefault();
    rebuildPreview();
    return true;
}

void TfrmGridStyle::showFields()
{
    if (!layoutChosen())
        return;
    // The dialog is modal, and the layout is reloaded only when it is accepted.
    TfrmSetGridField dlg(m_gridId, this);
    if (dlg.exec() == QDialog::Accepted)
        TryDb([this] { loadLayout(); });
}

void TfrmGridStyle::sumFields()
{
    if (!layoutChosen())
        return;
    TfrmSetSumField dlg(m_gridId, this);
    if (dlg.exec() == QDialog::Accepted)
        TryDb([this] { loadLayout(); });
}

void TfrmGridStyle::setFooterColour(const QColor &colour)
{
    // QColorDialog::getColor returns an invalid colour when cancelled, and that changes nothing.
    if (!colour.isValid())
        return;
    const QString text = ColorToHtml(colour);
    m_colourText->setText(text);
    m_colour->setStyleSheet(swatchStyle(text));
}

void TfrmGridStyle::pickColour()
{
    // This uses the same #FDE9D9 default as fillControls() when no colour is set.
    const QColor start = m_colourText->text().isEmpty() ? QColor(0xFD, 0xE9, 0xD9) : HtmlToColor(m_colourText->text());
    setFooterColour(QColorDialog::getColor(start, this, QStringLiteral("合计行颜色")));
}

void TfrmGridStyle::unifyColour()
{
    // This works only in the edit state with a colour set; the colour is written at the next 保存,
    // not here.
    if (!editing() || m_colourText->text().isEmpty())
        return;
    m_unifyColour = m_colourText->text();
    frame()->statusBar()->showMessage(QStringLiteral("保存时，所列表格的合计行颜色都将设为 %1。").arg(m_unifyColour), 8000);
}

void TfrmGridStyle::saveWidths()
{
    if (!editing() || m_columns->rowCount() == 0)
        return;
    // The current row is kept so it can be set back after the widths are written.
    const int keep = m_columns->currentRow();
    // Preview column k is written to column row k, and the loop stops at the shorter of the two
    // lists.
    const QList<GridColumn> shown = m_preview->columns();
    for (int k = 0; k < shown.size() && k < m_columns->rowCount(); ++k) {
        // A hidden column keeps the width it was built with; the 10 pixels a
        // title button adds are the builder's, not the row's.
        int width = m_preview->isColumnVisible(k) ? m_preview->view()->columnWidth(k) : shown.at(k).width;
        if (shown.at(k).titleButton)
            width -= 10;
        // Example: a visible column 90 pixels wide with a title button stores 80; a negative
        // result is stored as 0.
        m_columns->setValue(k, QStringLiteral("Width"), qMax(0, width));
    }
    if (keep >= 0)
        m_columns->setCurrentRow(keep);
}

void TfrmGridStyle::showAllLayouts()
{
    m_allLayouts = true;
    TryDb([this] { GridDefinitions::openLayouts(m_layouts, true); });
}

void TfrmGridStyle::toggleAdminView()
{
    QAction *admin = frame()->command(QStringLiteral("btnAdmin"));
    // The first press only reveals 后台. The second hides it, returns to the filtered list, restyles
    // the column grid with layout 1 and binds m_columns to it again.
    if (!admin->isVisible()) {
        admin->setVisible(true);
    } else {
        admin->setVisible(false);
        m_allLayouts = false;
        TryDb([this] {
            GridDefinitions::openLayouts(m_layouts, false);
            TDicGrid def;
            ApplyGridStyle(def, m_columnGrid, 1);
            m_columnGrid->setRecordSet(m_columns);
        });
    }
    rebuildPreview();
    SetDefault();
}
