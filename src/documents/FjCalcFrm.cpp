/*
 * Builds the 附加费用设定 window as two tab pages: the rate sets in an editable grid with a tool bar of
 * its own, and a settings table whose fields are bound to the one settings row, ChargeSheets::Rows
 * rows of name, formula and source text. The rate page's commands move between browse and edit
 * state through SetDefault and SetEdit, which also switch the grid's editing; deleting and saving
 * write the rate sets through ChargeSheets::applyRateSets. "默认" and "确定" check kFormulaRight first
 * and write the settings row through ChargeSheets::applyCaptions. When opened for choosing,
 * choose() copies the current rate row into m_chosen and accepts the dialog.
 */
#include "FjCalcFrm.h"

#include "core/ChargeSheets.h"
#include "core/RecordSet.h"
#include "core/Rights.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FieldBinder.h"
#include "ui/GridExport.h"
#include "ui/GridPrint.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"

#include <QGridLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
using Guard = ScreenFrame::Guard;
// The grid definition number handed to addGrid for the rate grid.
constexpr int RateGrid = 35;
// Title shared by printing and exporting the rate grid.
const QString kTitle = QStringLiteral("附加费用列表");
// Storing formulas: the maintenance right of the rate sets.
const QString kFormulaRight = QStringLiteral("Y01Y02A3B03");

// A framed note: "【说明】" over its text (a group box title cuts the closing bracket off).
QFrame *helpBox(QWidget *parent, const char *name, const QString &text)
{
    auto *box = new QFrame(parent);
    box->setObjectName(QLatin1String(name));
    box->setFrameShape(QFrame::StyledPanel);
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(8, 4, 8, 6);
    lay->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("【说明】"), box);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    lay->addWidget(title);
    auto *l = new QLabel(text, box);
    l->setWordWrap(true);
    lay->addWidget(l);
    return box;
}

// A plain label for the settings table; `head` centres it and makes it bold for the header row.
QLabel *cell(QWidget *parent, const QString &text, bool head = false)
{
    auto *l = new QLabel(text, parent);
    if (head) {
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}
} // namespace

// Both pages are built before the database is touched, because buildRates and buildSettings create
// m_rates and m_settings, which TryDb then opens.
TfrmFjCalc::TfrmFjCalc(QWidget *parent, bool choosing) : RecordWindow("TfrmFjCalc", QStringLiteral("附加费用设定"), parent), m_choosing(choosing)
{
    resize(960, 560);
    m_pages = frame()->make<QTabWidget>("pgcFjCalc");
    frame()->content()->addWidget(m_pages, 1);
    auto *rates = new QWidget(m_pages);
    rates->setObjectName(QStringLiteral("tsRate"));
    buildRates(rates);
    m_pages->addTab(rates, QStringLiteral("费率"));
    auto *settings = new QWidget(m_pages);
    settings->setObjectName(QStringLiteral("tsFormula"));
    buildSettings(settings);
    m_pages->addTab(settings, QStringLiteral("公式及界面"));

    TryDb([this] {
        ChargeSheets::openRateSets(m_rates);
        // The settings row stays open for editing as long as the window.
        ChargeSheets::openCaptions(m_settings);
    });
    // The bound line edits are refreshed only after the settings row is open, so they show its
    // values; SetDefault then puts the rate page into browse state.
    frame()->binder(m_settings)->refresh();
    SetDefault();
}

void TfrmFjCalc::buildRates(QWidget *page)
{
    // The rate page has its own ScreenFrame, so its commands and declared states act on this page
    // only; the settings page works on the window's frame().
    m_rateFrame = new ScreenFrame(page);
    ScreenFrame *f = m_rateFrame;
    f->toolBar()->setObjectName(QStringLiteral("tlbRate"));
    f->addCommand({"btnAdd", QStringLiteral("新增&A"), QStringLiteral("Y01Y02A3B03B1"), Guard::Logged, "list-add"}, [this] { addRateSet(); });
    f->addCommand({"btnEdit", QStringLiteral("编辑&E"), QStringLiteral("Y01Y02A3B03B2"), Guard::Logged, "document-properties"},
                  [this] { editRateSets(); });
    // The predicate given with 删除 requires an open rate set with a current row.
    f->addCommand({"btnDelete", QStringLiteral("删除&D"), QStringLiteral("Y01Y02A3B03B3"), Guard::Logged, "edit-delete",
                   [this] { return m_rates->isOpen() && m_rates->currentRow() >= 0; }},
                  [this] { deleteRateSet(); });
    f->addCommand({"btnSave", QStringLiteral("保存&S"), QString(), Guard::Logged, "document-save"}, [this] { saveRateSets(); });
    // 选择 is shown only when the window was opened for choosing a rate set.
    f->addCommand({"btnChoose", QStringLiteral("选择&R"), QString(), Guard::Logged, "object-select"}, [this] { choose(); })
        ->setVisible(m_choosing);
    f->addSeparator();
    f->addCommand({"btnPrint", QStringLiteral("打印 &P"), QStringLiteral("Y01Y02A3B03B4"), Guard::Logged, "document-print"},
                  [this] { PrintGrid(m_grid, kTitle); });
    f->addCommand({"btnExport", QStringLiteral("导出 &E"), QStringLiteral("Y01Y02A3B03B5"), Guard::Logged, "document-save-as"},
                  [this] { ExportGrid(m_grid, kTitle, true); });
    f->addSeparator();
    f->addCommand({"btnExit", QStringLiteral("退出&C"), QString(), Guard::Logged, "window-close"}, [this] { reject(); });

    m_rates = f->addRecordSet("cdsCalc");
    m_grid = f->addGrid("dbgrdhCalc", RateGrid, m_rates);
    // The default mark Tdefault and the columns IsCalc2 to IsCalc11 are shown as check boxes.
    m_grid->setCheckColumns({QStringLiteral("Tdefault"), QStringLiteral("IsCalc2"), QStringLiteral("IsCalc3"), QStringLiteral("IsCalc4"),
                             QStringLiteral("IsCalc5"), QStringLiteral("IsCalc6"), QStringLiteral("IsCalc7"), QStringLiteral("IsCalc8"),
                             QStringLiteral("IsCalc9"), QStringLiteral("IsCalc10"), QStringLiteral("IsCalc11")});
    f->content()->addWidget(m_grid, 1);
    f->content()->addWidget(helpBox(page, "gbRateHelp",
                                    QStringLiteral("1、用户可以自建费率条目；2、费率中的“名称”可以自定义；3、第一个被选择的费率则为默认值，"
                                                   "新建报价项目时，即被自动引用到报价中；4、双击某费率项目即完成选择操作。")));
    connect(m_grid->view(), &QAbstractItemView::doubleClicked, this, [this] {
        // A double-click chooses only for a charge sheet, and not while the sets are edited.
        if (m_choosing && !m_rateFrame->editing())
            TryDb([this] { choose(); });
    });
    // Paired with applyState in SetDefault and SetEdit: 新增 and 编辑 are on in browse state, 删除 and
    // 保存 only while the rate sets are edited.
    f->declareStates({{"btnAdd", true, false}, {"btnEdit", true, false}, {"btnDelete", false, true}, {"btnSave", false, true}});
}

void TfrmFjCalc::buildSettings(QWidget *page)
{
    // The settings fields are bound through the window's frame, not m_rateFrame, so the rate
    // page's browse and edit states do not govern them.
    ScreenFrame *f = frame();
    m_settings = f->addRecordSet("cdsFjCaption");
    auto *lay = new QVBoxLayout(page);
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(3);
    const QStringList heads{QStringLiteral("序  号"), QStringLiteral("数值代码"), QStringLiteral("名      称"), QStringLiteral("计  算  公  式"),
                            QStringLiteral("费率代码"), QStringLiteral("部分计算公式显示")};
    for (int c = 0; c < heads.size(); ++c)
        g->addWidget(cell(page, heads.at(c), true), 0, c);
    // One table row per charge row; `two` pads the number to two digits, so n = 3 gives the widget
    // names edtFjXM03, edtFjGS03 and edtFjLY03.
    for (int n = 1; n <= ChargeSheets::Rows; ++n) {
        const QString two = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        g->addWidget(cell(page, QStringLiteral("(%1)").arg(n)), n, 0, Qt::AlignCenter);
        g->addWidget(cell(page, ChargeSheets::amountColumn(n)), n, 1);
        auto *name = f->make<QLineEdit>(("edtFjXM" + two).toLatin1().constData());
        f->bind(name, m_settings, ChargeSheets::nameColumn(n));
        g->addWidget(name, n, 2);
        // Rows 1 and 4 get a fixed text instead of a formula field, and no source field in column
        // 5.
        if (n == 1 || n == 4) {
            g->addWidget(cell(page, n == 1 ? QStringLiteral("承继元件合计金额") : QStringLiteral("手工录入此金额")), n, 3);
        } else {
            auto *formula = f->make<QLineEdit>(("edtFjGS" + two).toLatin1().constData());
            f->bind(formula, m_settings, ChargeSheets::formulaColumn(n));
            g->addWidget(formula, n, 3);
            auto *source = f->make<QLineEdit>(("edtFjLY" + two).toLatin1().constData());
            f->bind(source, m_settings, ChargeSheets::sourceColumn(n));
            g->addWidget(source, n, 5);
        }
        // Only these six rows show a rate code, the text "pp" with the row number, e.g. "pp6" for
        // n = 6.
        if (n == 2 || n == 3 || n == 6 || n == 7 || n == 9 || n == 10)
            g->addWidget(cell(page, QStringLiteral("pp%1").arg(n)), n, 4, Qt::AlignCenter);
    }
    g->setColumnStretch(2, 2);
    g->setColumnStretch(3, 3);
    g->setColumnStretch(5, 2);
    lay->addLayout(g);
    lay->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(helpBox(page, "gbFormulaHelp", QStringLiteral("1、公式必须为英文半角字符；2、“名称”及“部分计算公式显示”可以自动引用至报表中。")), 1);
    auto *buttons = new QVBoxLayout;
    auto *def = f->make<QPushButton>("btnDefault");
    def->setText(QStringLiteral("默认"));
    auto *ok = f->make<QPushButton>("btnOK");
    ok->setText(QStringLiteral("确定"));
    buttons->addStretch(1);
    buttons->addWidget(def);
    buttons->addWidget(ok);
    bottom->addLayout(buttons);
    lay->addLayout(bottom);
    // Both buttons run through TryDb, so a database failure is reported instead of escaping the
    // click handler.
    connect(def, &QPushButton::clicked, this, [this] { TryDb([this] { restoreDefaults(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { TryDb([this] { saveSettings(); }); });
}

// The base state is set first; the rate frame is then put into browse state and the grid made
// read-only.
void TfrmFjCalc::SetDefault()
{
    RecordWindow::SetDefault();
    m_rateFrame->applyState(EditState::Browse);
    m_grid->setEditing(false);
}

void TfrmFjCalc::SetEdit()
{
    RecordWindow::SetEdit();
    m_rateFrame->applyState(EditState::Edit);
    m_grid->setEditing(true);
}

// SetEdit comes before insert, so the grid is already editable when the new row appears, and it
// takes the focus for typing.
void TfrmFjCalc::addRateSet()
{
    SetEdit();
    m_rates->insert();
    m_grid->view()->setFocus();
}

void TfrmFjCalc::editRateSets()
{
    SetEdit();
}

// A confirmed delete is written at once by applyRateSets; SetDefault runs whether or not the
// question was confirmed, so the window leaves edit state either way.
void TfrmFjCalc::deleteRateSet()
{
    if (Messages::ask(QStringLiteral("此操作不可逆转。您确定要删除当前的费率设置吗？"), QStringLiteral("警告"))) {
        m_rates->remove();
        ChargeSheets::applyRateSets(m_rates);
    }
    SetDefault();
}

void TfrmFjCalc::saveRateSets()
{
    // Commits a value still open in a grid cell editor into m_rates before the rate sets are
    // written.
    m_grid->commitEdits();
    // A failure is shown and the edit state stays, with what was typed.
    ChargeSheets::applyRateSets(m_rates);
    SetDefault();
}

// Does nothing unless the window is choosing and a current row exists. The open cell edit is
// committed first, then every field of the current row is stored under its field name, and the
// dialog is accepted.
void TfrmFjCalc::choose()
{
    if (!m_choosing || !m_rates->isOpen() || m_rates->currentRow() < 0)
        return;
    m_grid->commitEdits();
    QVariantMap m;
    for (int c = 0; c < m_rates->fieldCount(); ++c)
        m.insert(m_rates->fieldName(c), m_rates->value(m_rates->currentRow(), c));
    m_chosen = m;
    accept();
}

// Only fields listed in defaultCaptions are overwritten in the settings row; any others keep their
// values. The row is stored, then the bound edits are refreshed, because the values were set on
// the record set and not through the edits.
void TfrmFjCalc::restoreDefaults()
{
    if (NoAuthority(kFormulaRight))
        return;
    const QVariantMap d = ChargeSheets::defaultCaptions();
    for (auto it = d.constBegin(); it != d.constEnd(); ++it)
        m_settings->setFieldValue(it.key(), it.value());
    ChargeSheets::applyCaptions(m_settings);
    frame()->binder(m_settings)->refresh();
    Messages::info(QStringLiteral("恢复默认设置成功！公式的引用即时有效。"));
}

// Stores the settings row as the bound fields have left it, after the same right check as
// restoring the defaults.
void TfrmFjCalc::saveSettings()
{
    if (NoAuthority(kFormulaRight))
        return;
    ChargeSheets::applyCaptions(m_settings);
    Messages::info(QStringLiteral("保存设置成功！公式的引用即时有效。"));
}
