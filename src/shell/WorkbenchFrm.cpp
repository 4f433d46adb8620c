/*
 * Runs the 工作台 tab, a dashboard of figure cards, six grids fed by five record sets, and five
 * charts. The constructor builds the layout through the card, grid and panel helpers. refresh then
 * reads the session's access and business date, opens each record set through the Workbench
 * queries and fills the cards and grid footers. After that, drawCharts rebuilds every chart from
 * those record sets and colourCharts recolours them to the widget palette. Double-clicks on grids
 * and clicks on bars go to openWarning, openAgeBand and openClient, which open other tabs through
 * ScreenRegistry and call their slots by name. A change of business date is debounced by
 * m_dateSettle before followBusinessDate refreshes.
 */
#include "WorkbenchFrm.h"

#include "core/DocumentKind.h"
#include "core/RecordSet.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "ui/BusinessDate.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FileDialogs.h"
#include "ui/GridExport.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>
#include <QToolButton>
#include <QValueAxis>
#include <cmath>

namespace {
using Guard = ScreenFrame::Guard;

// Series colours of middle lightness: readable on the light schemes and on
// the dark ones alike.
const QColor kBlue(0x4e, 0x79, 0xa7);
const QColor kOrange(0xf2, 0x8e, 0x2b);
const QColor kGreen(0x59, 0xa1, 0x4f);
const QColor kRed(0xe1, 0x57, 0x59);
const QColor kPurple(0x9c, 0x75, 0xb5);

// QLocale() is the default locale, so the group separators follow whatever locale was installed as
// the default; always two decimals.
QString money(double v)
{
    return QLocale().toString(v, 'f', 2);
}

// "0.##" as the other screens write counts and rates.
QString figure(double v, int decimals = 0)
{
    return QLocale().toString(v, 'f', decimals);
}

// A long name shortened for an axis (the table shows it whole).
QString shortName(const QString &s, int most = 12)
{
    // With the default limit of 12, a 15-character name becomes its first 11 characters plus the
    // ellipsis, so the result never exceeds `most` characters.
    return s.size() <= most ? s : s.left(most - 1) + QStringLiteral("…");
}

// The largest value rounded up to a readable axis end.
double niceTop(double v)
{
    // Zero, negative or empty data gives 1, so the axis range is never zero-wide. Otherwise `step`
    // is the power of ten at or below v. For v = 3400, step is 1000 and 3400 ≤ 5×1000, so the axis
    // ends at 5000. For v = 9200, the end is 10000.
    if (v <= 0)
        return 1;
    const double step = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (v <= m * step)
            return m * step;
    return 10 * step;
}

// DocumentScope::Own, and any value not listed, falls through to 本人.
QString scopeText(DocumentScope s)
{
    switch (s) {
    case DocumentScope::All:
        return QStringLiteral("全部");
    case DocumentScope::Department:
        return QStringLiteral("本部门");
    case DocumentScope::Own:
        break;
    }
    return QStringLiteral("本人");
}

// The total of a column over the few aggregated rows of a table (the four
// age bands, the twelve months).
double total(const RecordSet *rs, const char *field)
{
    // A missing or null field converts to 0 and adds nothing, so a closed or empty record set
    // totals 0.
    double sum = 0;
    for (int r = 0; r < rs->rowCount(); ++r)
        sum += rs->value(r, QString::fromLatin1(field)).toDouble();
    return sum;
}

// The border takes the fill colour, so bars show no contrasting outline on any scheme.
QBarSet *barSet(const QString &label, const QColor &colour)
{
    auto *set = new QBarSet(label);
    set->setColor(colour);
    set->setBorderColor(colour);
    return set;
}

// Points are drawn as well as the 2px line, so a month standing alone between empty neighbours
// still shows as a dot.
QLineSeries *lineSeries(const QString &name, const QColor &colour)
{
    auto *s = new QLineSeries;
    s->setName(name);
    QPen pen(colour);
    pen.setWidth(2);
    s->setPen(pen);
    s->setPointsVisible(true);
    return s;
}
} // namespace

TfrmWorkbench::TfrmWorkbench(QWidget *parent) : ModuleScreen("TfrmWorkbench", QStringLiteral("工作台"), parent)
{
    ScreenFrame *f = frame();
    f->addCommand({"btnRefresh", QStringLiteral("刷新 &R"), QString(), Guard::Silent, "view-refresh"}, [this] { refresh(); });
    f->addSeparator();
    f->addCommand({"btnClose", QStringLiteral("关闭 &C"), QString(), Guard::Silent, "window-close"}, [this] { closeScreen(); });

    m_heading = f->make<QLabel>("lblWorkbenchDate");
    f->content()->addWidget(m_heading);

    // The figures at a glance.
    auto *cards = new QHBoxLayout;
    cards->setSpacing(8);
    // Builds one card: a group box holding a large bold centred label, which is returned. Because
    // the label is added to the box's layout, its parentWidget() is the box, and refresh hides a
    // whole card through that.
    auto card = [&](const char *name, const QString &caption) {
        auto *box = new QGroupBox(caption, this);
        auto *l = new QVBoxLayout(box);
        auto *value = f->make<QLabel>(name);
        QFont big = value->font();
        big.setPointSize(big.pointSize() + 5);
        big.setBold(true);
        value->setFont(big);
        value->setAlignment(Qt::AlignCenter);
        l->addWidget(value);
        cards->addWidget(box, 1);
        return value;
    };
    m_overdue = card("lblOverdueWarnings", QStringLiteral("已逾期预警"));
    m_due = card("lblDueWarnings", QStringLiteral("7天内到期预警"));
    m_open = card("lblOpenReceivables", QStringLiteral("未收合同款"));
    m_conversion = card("lblConversion", QStringLiteral("近12个月报价转化率"));
    m_balance = card("lblBalance", QStringLiteral("近12个月收支结余"));
    f->content()->addLayout(cards);

    m_warnings = f->addRecordSet("cdsWarnings");
    m_ageing = f->addRecordSet("cdsAgeing");
    m_clients = f->addRecordSet("cdsClients");
    m_months = f->addRecordSet("cdsMonths");
    m_goods = f->addRecordSet("cdsGoods");
    // The sum flag marks a column for the footer total; grid() turns the footer on only when at
    // least one column has it.
    auto col = [](const char *field, const QString &caption, int width, int dots = 0, bool sum = false) {
        GridColumn c = ConfiguredGrid::shownColumn(QString::fromLatin1(field), caption, width, dots);
        c.sum = sum;
        return c;
    };
    m_warningGrid = grid("grdWarnings", m_warnings,
                         {col("PwStateText", QStringLiteral("状态"), 60), col("PwEDate", QStringLiteral("截止日期"), 84),
                          col("PwTitle", QStringLiteral("预警主题"), 140), col("QuoTitle", QStringLiteral("合同主题"), 180),
                          col("ClientName", QStringLiteral("对方单位"), 160), col("PwACode", QStringLiteral("预警编号"), 120),
                          col("QuoACode", QStringLiteral("合同编号"), 120)});
    // Rows whose state text is 已逾期 are drawn in red; an invalid QColor leaves every other row in
    // the default colour.
    m_warningGrid->setRowTextColour([this](int row) {
        return m_warnings->value(row, QStringLiteral("PwStateText")).toString() == QStringLiteral("已逾期") ? kRed : QColor();
    });
    m_warningGrid->setEmptyText(QStringLiteral("没有逾期或7天内到期的预警。"));
    m_ageingGrid = grid("grdAgeing", m_ageing,
                        {col("BandText", QStringLiteral("账龄"), 80), col("OpenContracts", QStringLiteral("未收合同数"), 80, 0, true),
                         col("OpenAmount", QStringLiteral("未收金额"), 110, 2, true), col("Contracts", QStringLiteral("合同数"), 70, 0, true),
                         col("Amount", QStringLiteral("合同金额"), 110, 2, true), col("Received", QStringLiteral("已收金额"), 110, 2, true)});
    m_clientGrid = grid("grdClients", m_clients,
                        {col("ClientName", QStringLiteral("对方单位"), 200), col("OpenContracts", QStringLiteral("未收合同数"), 80, 0, true),
                         col("OpenAmount", QStringLiteral("未收金额"), 110, 2, true), col("ClientCode", QStringLiteral("单位编号"), 90)});
    m_clientGrid->setEmptyText(QStringLiteral("没有未收完的合同款。"));
    m_monthGrid = grid("grdMonths", m_months,
                       {col("Month", QStringLiteral("月份"), 70), col("Quotations", QStringLiteral("报价单数"), 70, 0, true),
                        col("QuotationAmount", QStringLiteral("报价金额"), 110, 2, true), col("Contracts", QStringLiteral("合同数"), 60, 0, true),
                        col("ContractAmount", QStringLiteral("合同金额"), 110, 2, true),
                        col("Converted", QStringLiteral("转为合同的报价"), 96, 0, true), col("Conversion", QStringLiteral("转化率%"), 70, 1)});
    // The finance grid shares m_months with the month grid, showing other columns of the same
    // rows, so both footers are refreshed after m_months is opened.
    m_financeGrid = grid("grdFinance", m_months,
                         {col("Month", QStringLiteral("月份"), 70), col("Income", QStringLiteral("收入"), 110, 2, true),
                          col("Expense", QStringLiteral("支出"), 110, 2, true), col("Balance", QStringLiteral("结余"), 110, 2, true)});
    m_goodsGrid = grid("grdGoods", m_goods,
                       {col("GoodsName", QStringLiteral("商品名称"), 150), col("GoodsSpec", QStringLiteral("规格"), 100),
                        col("Quotations", QStringLiteral("报价次数"), 70), col("Quantity", QStringLiteral("报价数量"), 80, 2),
                        col("GoodsUnits", QStringLiteral("单位"), 50), col("Amount", QStringLiteral("报价金额"), 110, 2),
                        col("GoodsCode", QStringLiteral("商品编号"), 110)});
    m_goodsGrid->setEmptyText(QStringLiteral("近90天没有报价的商品。"));

    // Each handler passes the grid's current source row, which the open* methods range-check, so a
    // double-click with no current row does nothing.
    connect(m_warningGrid->view(), &QAbstractItemView::doubleClicked, this, [this] { openWarning(m_warningGrid->currentSourceRow()); });
    connect(m_ageingGrid->view(), &QAbstractItemView::doubleClicked, this, [this] { openAgeBand(m_ageingGrid->currentSourceRow()); });
    connect(m_clientGrid->view(), &QAbstractItemView::doubleClicked, this, [this] { openClient(m_clientGrid->currentSourceRow()); });

    auto *panels = new QGridLayout;
    panels->setSpacing(8);
    // Layout of the grid: the warnings panel spans both columns of row 0, the paired panels fill
    // rows 1 and 2, and goods spans row 3. The two equal column stretches keep the pairs the same
    // width.
    panels->addWidget(panel("gbWarnings", QStringLiteral("合同预警（已逾期及7天内到期）"), QString(), m_warningGrid, QStringLiteral("合同预警")), 0, 0, 1, 2);
    panels->addWidget(panel("gbAgeing", QStringLiteral("应收账龄"), QStringLiteral("chtAgeing"), m_ageingGrid, QStringLiteral("应收账龄")), 1, 0);
    panels->addWidget(panel("gbClients", QStringLiteral("未收款最多的十家单位"), QStringLiteral("chtClients"), m_clientGrid,
                            QStringLiteral("未收款最多的单位")),
                      1, 1);
    panels->addWidget(panel("gbMonths", QStringLiteral("近12个月报价与合同"), QStringLiteral("chtMonths"), m_monthGrid,
                            QStringLiteral("每月报价与合同")),
                      2, 0);
    panels->addWidget(panel("gbFinance", QStringLiteral("近12个月收支"), QStringLiteral("chtFinance"), m_financeGrid, QStringLiteral("每月收支")),
                      2, 1);
    panels->addWidget(panel("gbGoods", QStringLiteral("近90天报价最多的商品"), QStringLiteral("chtGoods"), m_goodsGrid,
                            QStringLiteral("近90天常报商品")),
                      3, 0, 1, 2);
    panels->setColumnStretch(0, 1);
    panels->setColumnStretch(1, 1);
    f->content()->addLayout(panels, 1);

    // The first load runs inside TryDb, so a database error is handled there instead of escaping
    // the constructor.
    SetDefault();
    TryDb([this] { refresh(); });

    // A new business date on the status line is a new "today": the page
    // computes again once the date has settled (typing a date changes it
    // digit by digit), or, when it is not in sight, as it comes back.
    m_dateSettle = new QTimer(this);
    // Single-shot and restarted on every change, it fires only DateSettleMs after the last change.
    // Typing a date digit by digit therefore triggers a single refresh.
    m_dateSettle->setSingleShot(true);
    m_dateSettle->setInterval(DateSettleMs);
    connect(m_dateSettle, &QTimer::timeout, this, [this] { followBusinessDate(); });
    connect(BusinessDate::instance(), &BusinessDate::changed, this, [this] {
        // While the tab is hidden, changes are ignored; showEvent catches up through
        // followBusinessDate.
        if (isVisible())
            m_dateSettle->start();
    });
}

void TfrmWorkbench::followBusinessDate()
{
    // Refreshes only for a valid date that differs from the one the page was last computed for, so
    // showing the tab again costs no query when nothing changed.
    const QDate d = BusinessDate::current();
    if (d.isValid() && d != m_today)
        TryDb([this] { refresh(); });
}

void TfrmWorkbench::showEvent(QShowEvent *event)
{
    ModuleScreen::showEvent(event);
    followBusinessDate();
}

ConfiguredGrid *TfrmWorkbench::grid(const char *name, RecordSet *rs, const QList<GridColumn> &columns)
{
    ConfiguredGrid *g = frame()->addGrid(name, -1, rs);
    g->setColumns(columns);
    g->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The footer is shown only when some column sums, with the caption 合计 in column 0.
    g->setFooter(std::any_of(columns.cbegin(), columns.cend(), [](const GridColumn &c) { return c.sum; }), 0, QStringLiteral("合计"));
    g->setMinimumHeight(150);
    return g;
}

QGroupBox *TfrmWorkbench::panel(const char *name, const QString &title, const QString &chart, ConfiguredGrid *grid, const QString &exportName)
{
    auto *box = new QGroupBox(title, this);
    box->setObjectName(QLatin1String(name));
    auto *l = new QVBoxLayout(box);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The name minus its two-letter prefix names the panel's buttons: "gbAgeing" gives
    // "btnSaveChartAgeing" and "btnExportAgeing".
    const QString stem = QString::fromLatin1(name).mid(2);
    if (!chart.isEmpty()) {
        auto *view = new QChartView(new QChart, box);
        view->setObjectName(chart);
        view->setRenderHint(QPainter::Antialiasing);
        // Ten named bars need their room, or the axis drops their names.
        view->setMinimumHeight(chart == QLatin1String("chtGoods") || chart == QLatin1String("chtClients") ? 340 : 280);
        view->chart()->setAnimationOptions(QChart::NoAnimation);
        view->chart()->legend()->setAlignment(Qt::AlignBottom);
        view->chart()->setMargins(QMargins(4, 4, 4, 4));
        // Charts are keyed by their object name, the key drawCharts, saveChart and saveChartAs
        // use. A panel given no chart name, such as the warnings panel, has no entry and no save
        // button.
        m_charts.insert(chart, view);
        m_chartNames.insert(chart, exportName);
        l->addWidget(view, 2);
        auto *save = new QToolButton(box);
        save->setObjectName(QStringLiteral("btnSaveChart") + stem);
        save->setText(QStringLiteral("保存图表"));
        save->setToolTip(QStringLiteral("把图表保存为 PNG 图片或 PDF 文件"));
        connect(save, &QToolButton::clicked, this, [this, chart] { saveChartAs(chart); });
        buttons->addWidget(save);
    }
    auto *exportButton = new QToolButton(box);
    exportButton->setObjectName(QStringLiteral("btnExport") + stem);
    exportButton->setText(QStringLiteral("导出表格"));
    exportButton->setToolTip(QStringLiteral("把表格导出为 Excel 等文件"));
    // The outer lambda copies the grid pointer and export name. The inner one captures by
    // reference, which holds because TryDb runs it before returning.
    connect(exportButton, &QToolButton::clicked, this, [grid, exportName] { TryDb([&] { ExportGrid(grid, exportName, true); }); });
    buttons->addWidget(exportButton);
    l->addLayout(buttons);
    l->addWidget(grid, 1);
    // Panels are keyed by group box name; refresh looks up gbAgeing, gbClients and gbFinance here
    // to show or hide them.
    m_panels.insert(QString::fromLatin1(name), box);
    return box;
}

void TfrmWorkbench::refresh()
{
    // Without a business date in the session, the system's current date is used as today.
    const QDate d = Session::current().businessDate;
    m_today = d.isValid() ? d : QDate::currentDate();
    // The access is kept in m_access so that drawCharts later decides which charts to build from
    // the same access the data was read with.
    m_access = Workbench::sessionAccess();
    const WorkbenchAccess &a = m_access;
    m_heading->setText(QStringLiteral("业务日期：%1　　操作员：%2　　报价范围：%3　　合同范围：%4")
                           .arg(m_today.toString(QStringLiteral("yyyy-MM-dd")), a.operatorName, scopeText(a.quotationScope),
                                scopeText(a.contractScope)));

    Workbench::open(m_warnings, Workbench::warningRows(a, m_today));
    // A local record set for the counts query; only row 0 is read, for the Overdue and Due
    // figures.
    RecordSet counts;
    Workbench::open(&counts, Workbench::warningCounts(a, m_today));
    m_overdue->setText(figure(counts.value(0, QStringLiteral("Overdue")).toDouble()));
    m_due->setText(figure(counts.value(0, QStringLiteral("Due")).toDouble()));

    // Without the receivables right, the two panels and the open-amount card are hidden and their
    // record sets closed. drawCharts then leaves those two charts untouched.
    m_panels.value(QStringLiteral("gbAgeing"))->setVisible(a.receivables);
    m_panels.value(QStringLiteral("gbClients"))->setVisible(a.receivables);
    m_open->parentWidget()->setVisible(a.receivables);
    if (a.receivables) {
        Workbench::open(m_ageing, Workbench::ageing(a, m_today));
        Workbench::open(m_clients, Workbench::topClients(a, m_today));
        m_ageingGrid->refreshFooter();
        m_clientGrid->refreshFooter();
        m_open->setText(money(total(m_ageing, "OpenAmount")));
    } else {
        m_ageing->close();
        m_clients->close();
    }
    Workbench::open(m_months, Workbench::months(a, m_today));
    m_monthGrid->refreshFooter();
    m_financeGrid->refreshFooter();
    m_panels.value(QStringLiteral("gbFinance"))->setVisible(a.finance);
    m_balance->parentWidget()->setVisible(a.finance);
    const double quoted = total(m_months, "Quotations");
    // Conversion is converted quotations over all quotations in the twelve months: 13 of 40 gives
    // 32.5%. With no quotations, a dash stands in place of a division by zero.
    m_conversion->setText(quoted > 0 ? figure(100.0 * total(m_months, "Converted") / quoted, 1) + QStringLiteral("%") : QStringLiteral("—"));
    m_balance->setText(money(total(m_months, "Balance")));
    Workbench::open(m_goods, Workbench::topGoods(a, m_today));
    for (ConfiguredGrid *g : {m_warningGrid, m_ageingGrid, m_clientGrid, m_monthGrid, m_financeGrid, m_goodsGrid})
        g->fitColumnsToContents(260);
    drawCharts();
}

void TfrmWorkbench::drawCharts()
{
    // removeAllSeries deletes the series, but removeAxis only detaches an axis, so each axis is
    // deleted here. Without that, every refresh would leave the old axes behind.
    auto reset = [this](const QString &name, const QString &title) {
        QChart *c = m_charts.value(name)->chart();
        c->removeAllSeries();
        for (QAbstractAxis *axis : c->axes()) {
            c->removeAxis(axis);
            delete axis;
        }
        c->setTitle(title);
        return c;
    };
    // Builds a value axis running from bottom to top with the given label format and title, and
    // adds it to the chart on the given side.
    auto valueAxis = [](QChart *c, double top, double bottom, Qt::Alignment side, const QString &title, const char *format) {
        auto *axis = new QValueAxis;
        axis->setRange(bottom, top);
        axis->setLabelFormat(QString::fromLatin1(format));
        axis->setTitleText(title);
        // Whole counts below six get a tick each, never two of one label.
        axis->setTickCount(top <= 5 && bottom == 0 && QByteArray(format) == "%.0f" ? qMax(2, int(top) + 1) : 6);
        c->addAxis(axis, side);
        return axis;
    };

    if (m_access.receivables) {
        QChart *c = reset(QStringLiteral("chtAgeing"), QStringLiteral("未收金额（元），按合同日期计"));
        auto *set = barSet(QStringLiteral("未收金额"), kBlue);
        QStringList bands;
        double top = 0;
        for (int r = 0; r < m_ageing->rowCount(); ++r) {
            const double v = m_ageing->value(r, QStringLiteral("OpenAmount")).toDouble();
            *set << v;
            top = qMax(top, v);
            bands << m_ageing->value(r, QStringLiteral("BandText")).toString();
        }
        auto *series = new QBarSeries;
        series->append(set);
        series->setLabelsVisible(true);
        series->setLabelsFormat(QStringLiteral("@value"));
        c->addSeries(series);
        auto *x = new QBarCategoryAxis;
        x->append(bands);
        c->addAxis(x, Qt::AlignBottom);
        series->attachAxis(x);
        // The 15% headroom leaves room for the value labels above the bars: a largest band of 8000
        // becomes 9200, which rounds up to 10000.
        series->attachAxis(valueAxis(c, niceTop(top * 1.15), 0, Qt::AlignLeft, QString(), "%.0f"));
        c->legend()->hide();
        // Bars were appended in row order, so the clicked index is the age band's row.
        connect(set, &QBarSet::clicked, this, [this](int index) { openAgeBand(index); });

        QChart *k = reset(QStringLiteral("chtClients"), QStringLiteral("未收金额（元）"));
        auto *owed = barSet(QStringLiteral("未收金额"), kOrange);
        QStringList names;
        top = 0;
        // The largest at the top.
        for (int r = m_clients->rowCount() - 1; r >= 0; --r) {
            const double v = m_clients->value(r, QStringLiteral("OpenAmount")).toDouble();
            *owed << v;
            top = qMax(top, v);
            names << shortName(m_clients->value(r, QStringLiteral("ClientName")).toString());
        }
        auto *bars = new QHorizontalBarSeries;
        bars->append(owed);
        k->addSeries(bars);
        auto *y = new QBarCategoryAxis;
        y->append(names);
        k->addAxis(y, Qt::AlignLeft);
        bars->attachAxis(y);
        bars->attachAxis(valueAxis(k, niceTop(top * 1.05), 0, Qt::AlignBottom, QString(), "%.0f"));
        k->legend()->hide();
        const int shown = m_clients->rowCount();
        // Bars were appended last row first, so index 0 is the last row. With 10 rows, clicking
        // index 0 opens row 9. The row count is captured now because it matches these bars.
        connect(owed, &QBarSet::clicked, this, [this, shown](int index) { openClient(shown - 1 - index); });
    }

    {
        QChart *c = reset(QStringLiteral("chtMonths"), QStringLiteral("单据数（柱）与金额（线，万元）"));
        auto *quotes = barSet(QStringLiteral("报价单数"), kBlue);
        auto *pacts = barSet(QStringLiteral("合同数"), kGreen);
        auto *quoteAmount = lineSeries(QStringLiteral("报价金额"), kOrange);
        auto *pactAmount = lineSeries(QStringLiteral("合同金额"), kPurple);
        QStringList months;
        double topCount = 0, topAmount = 0;
        for (int r = 0; r < m_months->rowCount(); ++r) {
            const double q = m_months->value(r, QStringLiteral("Quotations")).toDouble();
            const double p = m_months->value(r, QStringLiteral("Contracts")).toDouble();
            // Amounts are scaled to 万元 so that they fit the right-hand axis titled 万元 next to the
            // counts.
            const double qa = m_months->value(r, QStringLiteral("QuotationAmount")).toDouble() / 10000.0;
            const double pa = m_months->value(r, QStringLiteral("ContractAmount")).toDouble() / 10000.0;
            *quotes << q;
            *pacts << p;
            quoteAmount->append(r, qa);
            pactAmount->append(r, pa);
            topCount = qMax(topCount, qMax(q, p));
            topAmount = qMax(topAmount, qMax(qa, pa));
            // Takes the characters after the fifth and reads them as a number: a month in
            // "yyyy-MM" form such as "2024-03" becomes "3月".
            months << QString::number(m_months->value(r, QStringLiteral("Month")).toString().mid(5).toInt()) + QStringLiteral("月");
        }
        auto *bars = new QBarSeries;
        bars->append(quotes);
        bars->append(pacts);
        c->addSeries(bars);
        c->addSeries(quoteAmount);
        c->addSeries(pactAmount);
        auto *x = new QBarCategoryAxis;
        x->append(months);
        c->addAxis(x, Qt::AlignBottom);
        bars->attachAxis(x);
        quoteAmount->attachAxis(x);
        pactAmount->attachAxis(x);
        // Two vertical axes: the bars are plotted against counts on the left, the two amount lines
        // against 万元 on the right, and all share the month axis.
        bars->attachAxis(valueAxis(c, niceTop(topCount * 1.1), 0, Qt::AlignLeft, QStringLiteral("单据数"), "%.0f"));
        QValueAxis *amounts = valueAxis(c, niceTop(topAmount * 1.1), 0, Qt::AlignRight, QStringLiteral("万元"), "%.1f");
        quoteAmount->attachAxis(amounts);
        pactAmount->attachAxis(amounts);
        c->legend()->show();
    }

    if (m_access.finance) {
        QChart *c = reset(QStringLiteral("chtFinance"), QStringLiteral("收入、支出（柱）与结余（线），元"));
        auto *income = barSet(QStringLiteral("收入"), kGreen);
        auto *expense = barSet(QStringLiteral("支出"), kRed);
        auto *balance = lineSeries(QStringLiteral("结余"), kBlue);
        QStringList months;
        double top = 0, bottom = 0;
        for (int r = 0; r < m_months->rowCount(); ++r) {
            const double in = m_months->value(r, QStringLiteral("Income")).toDouble();
            const double out = m_months->value(r, QStringLiteral("Expense")).toDouble();
            const double b = m_months->value(r, QStringLiteral("Balance")).toDouble();
            *income << in;
            *expense << out;
            balance->append(r, b);
            top = qMax(top, qMax(qMax(in, out), b));
            // The lower end comes from the balance only. A balance of −3000 gives −niceTop(3300) =
            // −5000; with no negative balance, the axis starts at 0.
            bottom = qMin(bottom, b);
            months << QString::number(m_months->value(r, QStringLiteral("Month")).toString().mid(5).toInt()) + QStringLiteral("月");
        }
        auto *bars = new QBarSeries;
        bars->append(income);
        bars->append(expense);
        c->addSeries(bars);
        c->addSeries(balance);
        auto *x = new QBarCategoryAxis;
        x->append(months);
        c->addAxis(x, Qt::AlignBottom);
        bars->attachAxis(x);
        balance->attachAxis(x);
        QValueAxis *y = valueAxis(c, niceTop(top * 1.1), bottom < 0 ? -niceTop(-bottom * 1.1) : 0, Qt::AlignLeft, QString(), "%.0f");
        bars->attachAxis(y);
        balance->attachAxis(y);
        c->legend()->show();
    }

    {
        QChart *c = reset(QStringLiteral("chtGoods"), QStringLiteral("报价次数"));
        auto *times = barSet(QStringLiteral("报价次数"), kBlue);
        QStringList names;
        double top = 0;
        // Rows are added in reverse so the largest goods come out at the top, as in the clients
        // chart. This chart has no click handler.
        for (int r = m_goods->rowCount() - 1; r >= 0; --r) {
            const double v = m_goods->value(r, QStringLiteral("Quotations")).toDouble();
            *times << v;
            top = qMax(top, v);
            names << shortName(m_goods->value(r, QStringLiteral("GoodsName")).toString(), 12);
        }
        auto *bars = new QHorizontalBarSeries;
        bars->append(times);
        bars->setLabelsVisible(true);
        c->addSeries(bars);
        auto *y = new QBarCategoryAxis;
        y->append(names);
        QFont small = y->labelsFont();
        // Ten product names at 85% of the label size fit the 340-pixel view without the axis
        // dropping names.
        small.setPointSizeF(small.pointSizeF() * 0.85);
        y->setLabelsFont(small);
        c->addAxis(y, Qt::AlignLeft);
        bars->attachAxis(y);
        bars->attachAxis(valueAxis(c, niceTop(top * 1.15), 0, Qt::AlignBottom, QString(), "%.0f"));
        c->legend()->hide();
    }
    // New series and axes come with the chart's default colours, so every rebuild ends with a
    // recolouring.
    colourCharts();
}

void TfrmWorkbench::colourCharts()
{
    // The chart's own colours follow the style: light or dark, its texts
    // and lines stay readable.
    m_colouring = true;
    const QPalette p = palette();
    const QColor text = p.color(QPalette::WindowText);
    const QColor base = p.color(QPalette::Base);
    QColor grid = text;
    // Grid lines use the text colour at alpha 60 of 255, faint on light and dark schemes alike.
    grid.setAlpha(60);
    for (QChartView *v : std::as_const(m_charts)) {
        QChart *c = v->chart();
        v->setBackgroundBrush(base);
        c->setBackgroundBrush(base);
        c->setBackgroundPen(QPen(p.color(QPalette::Mid)));
        c->setPlotAreaBackgroundVisible(false);
        c->setTitleBrush(text);
        c->legend()->setLabelColor(text);
        for (QAbstractAxis *axis : c->axes()) {
            axis->setLabelsColor(text);
            axis->setTitleBrush(text);
            axis->setLinePenColor(text);
            axis->setGridLineColor(grid);
        }
        // Only bar series carry value labels; line series have no bar sets and are passed over.
        for (QAbstractSeries *s : c->series())
            if (auto *bars = qobject_cast<QAbstractBarSeries *>(s))
                for (QBarSet *set : bars->barSets())
                    set->setLabelColor(text);
    }
    m_colouring = false;
}

void TfrmWorkbench::changeEvent(QEvent *event)
{
    ModuleScreen::changeEvent(event);
    // A new scheme arrives as a palette or style change, so the charts are recoloured whenever the
    // style is switched.
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) && !m_colouring)
        colourCharts();
}

bool TfrmWorkbench::saveChart(const QString &name, const QString &fileName)
{
    QChartView *v = m_charts.value(name);
    if (!v)
        return false;
    bool ok = false;
    // The file's suffix, in any case, picks the format: ".pdf" writes a PDF, anything else a PNG.
    if (fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        QPdfWriter pdf(fileName);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        // An A4 landscape page at 150 dpi. The view size is scaled to fit the page viewport with
        // its aspect ratio kept and drawn at the page's top left.
        pdf.setResolution(150);
        pdf.setTitle(v->chart()->title());
        QPainter painter;
        if (painter.begin(&pdf)) {
            // The chart as large as the page allows, in its own proportions.
            const QRect page = painter.viewport();
            QSize size = v->size();
            size.scale(page.size(), Qt::KeepAspectRatio);
            v->render(&painter, QRectF(QPointF(page.x(), page.y()), size), v->viewport()->rect().adjusted(0, 0, 0, 0));
            ok = painter.end();
        }
    } else {
        // Rendered at twice the view size with device pixel ratio 2, so the logical size stays the
        // same but the pixels double: a 600×340 view saves as 1200×680. The fill comes first
        // because a new ARGB32 image holds undefined pixels.
        QImage image(v->size() * 2, QImage::Format_ARGB32);
        image.setDevicePixelRatio(2);
        image.fill(v->palette().color(QPalette::Base));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        v->render(&painter);
        painter.end();
        ok = image.save(fileName, "PNG");
    }
    // Both formats report failure the same way: a painter that did not start or finish, or an
    // image that did not save.
    if (!ok)
        Messages::error(QStringLiteral("图表没有保存：无法写入文件“%1”。").arg(fileName));
    return ok;
}

void TfrmWorkbench::saveChartAs(const QString &name)
{
    QChartView *v = m_charts.value(name);
    if (!v)
        return;
    const FileDialogs::Choice c = FileDialogs::save(this, QStringLiteral("保存图表"), QString(),
                                                    {QStringLiteral("PNG 图片 (*.png)"), QStringLiteral("PDF 文件 (*.pdf)")},
                                                    m_chartNames.value(name), QStringLiteral("png"));
    if (!c.accepted || c.fileName.isEmpty())
        return;
    QString file = c.fileName;
    // The filter index follows the order of the filter list: 1 is PDF, anything else PNG. The
    // suffix is added only when the typed name ends in neither, so "a.png" stays PNG under the PDF
    // filter.
    const QString suffix = c.filterIndex == 1 ? QStringLiteral(".pdf") : QStringLiteral(".png");
    if (!file.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) && !file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        file += suffix;
    saveChart(name, file);
}

void TfrmWorkbench::openContractSearch(const QVariantMap &criteria)
{
    // The search tab is called by slot name with the criteria map; if no tab is returned, nothing
    // happens.
    QWidget *search = ScreenRegistry::openTab(QStringLiteral("TfrmSeachPact"));
    if (search)
        QMetaObject::invokeMethod(search, "searchFor", Q_ARG(QVariantMap, criteria));
}

void TfrmWorkbench::openAgeBand(int band)
{
    // The band is checked against the band count, since it arrives from a bar index or a grid row.
    if (band < 0 || band >= WorkbenchFigures::AgeBands)
        return;
    const QPair<QDate, QDate> dates = Workbench::bandDates(band, m_today);
    openContractSearch({{QStringLiteral("from"), dates.first}, {QStringLiteral("to"), dates.second}});
}

void TfrmWorkbench::openClient(int row)
{
    if (row < 0 || row >= m_clients->rowCount())
        return;
    openContractSearch({{QStringLiteral("ClientName"), m_clients->value(row, QStringLiteral("ClientName"))}});
}

void TfrmWorkbench::openWarning(int row)
{
    if (row < 0 || row >= m_warnings->rowCount())
        return;
    const QString code = m_warnings->value(row, QStringLiteral("QuoACode")).toString();
    const QString number = m_warnings->value(row, QStringLiteral("PwACode")).toString();
    // The contract editor under its own right, as its menu item asks it.
    bool refused = true;
    // refused starts true, so a TryDb that fails before the check finishes also stops here, like a
    // denied right.
    if (!TryDb([&] { refused = NoAuthority(DocumentKind::contract().rights.open); }) || refused)
        return;
    QWidget *pact = ScreenRegistry::openTab(QStringLiteral("TfrmPact"));
    if (!pact)
        return;
    bool shown = false;
    // shown stays false if the slot cannot be invoked, and then the same notice about an edited
    // document is shown.
    QMetaObject::invokeMethod(pact, "showWarning", Q_RETURN_ARG(bool, shown), Q_ARG(QString, code), Q_ARG(QString, number));
    if (!shown)
        Messages::info(QStringLiteral("合同管理中的单据正在编辑，请先保存或取消。"));
}

void RegisterWorkbenchScreens()
{
    // Registers the class as a tab screen under its class name and the caption 工作台, together with
    // "TsWorkbench".
    ScreenRegistry::registerTabScreen<TfrmWorkbench>(QStringLiteral("TfrmWorkbench"), QStringLiteral("工作台"), QStringLiteral("TsWorkbench"));
}
