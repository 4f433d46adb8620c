#pragma once
// 工作台 (TfrmWorkbench): the start page. The warnings due, what clients
// owe by age and by client, quotations and contracts per month with their
// conversion, income and expense per month, and the goods quoted most, for
// the logged-in operator within his rights and scope (see core/Workbench.h).
// Every figure comes from core; the page draws them. "刷新 &R" computes them
// again on the business date of the status line, and so does a change of
// that date. Each chart is saved as a PNG picture or a PDF file, each table
// exported like every grid.

#include "core/Workbench.h"
#include "ui/ModuleScreen.h"

#include <QHash>

class ConfiguredGrid;
class QChart;
class QChartView;
class QGroupBox;
class QLabel;
class QTimer;
class RecordSet;

class TfrmWorkbench : public ModuleScreen {
    Q_OBJECT
public:
    explicit TfrmWorkbench(QWidget *parent = nullptr);

    // Computes every part again; the business date is "today".
    void refresh();
    QDate today() const { return m_today; }
    const WorkbenchAccess &access() const { return m_access; }

    // The charts by name: "chtAgeing", "chtClients", "chtMonths",
    // "chtFinance", "chtGoods".
    QChartView *chartView(const QString &name) const { return m_charts.value(name); }
    // Writes a chart as a PNG picture or (for ".pdf") a PDF page; false with
    // an error message when the file cannot be written.
    bool saveChart(const QString &name, const QString &fileName);
    // Asks for the file (FileDialogs), then saves.
    void saveChartAs(const QString &name);

    // What a chart bar or table row opens: the contract search on the
    // contracts of an age band or of a client; a warning's contract on its
    // page "预警".
    void openAgeBand(int band);
    void openClient(int row);
    void openWarning(int row);

    // How long the status line's date must stay put before the page follows it.
    static constexpr int DateSettleMs = 400;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QGroupBox *panel(const char *name, const QString &title, const QString &chart, ConfiguredGrid *grid, const QString &exportName);
    ConfiguredGrid *grid(const char *name, RecordSet *rs, const QList<GridColumn> &columns);
    void drawCharts();
    void colourCharts();
    void openContractSearch(const QVariantMap &criteria);
    // Computes again when the business date is not the page's "today".
    void followBusinessDate();

    WorkbenchAccess m_access;
    QDate m_today;
    QLabel *m_heading = nullptr;
    QLabel *m_overdue = nullptr;
    QLabel *m_due = nullptr;
    QLabel *m_open = nullptr;
    QLabel *m_conversion = nullptr;
    QLabel *m_balance = nullptr;
    RecordSet *m_warnings = nullptr;
    RecordSet *m_ageing = nullptr;
    RecordSet *m_clients = nullptr;
    RecordSet *m_months = nullptr;
    RecordSet *m_goods = nullptr;
    ConfiguredGrid *m_warningGrid = nullptr;
    ConfiguredGrid *m_ageingGrid = nullptr;
    ConfiguredGrid *m_clientGrid = nullptr;
    ConfiguredGrid *m_monthGrid = nullptr;
    ConfiguredGrid *m_financeGrid = nullptr;
    ConfiguredGrid *m_goodsGrid = nullptr;
    QHash<QString, QChartView *> m_charts;
    QHash<QString, QString> m_chartNames;   // default file names
    QHash<QString, QGroupBox *> m_panels;
    bool m_colouring = false;
    QTimer *m_dateSettle = nullptr;
};

void RegisterWorkbenchScreens();
