#pragma once
// 附加费用设定 (TfrmFjCalc): the rate sets of the charge sheets (page "费率",
// grid definition 35, with the default mark) and the one settings row of
// their names, formulas and shown source texts (page "公式及界面"), with
// "默认" restoring the delivered ones. Opened from a charge sheet's
// "费率 &Y" it also offers "选择&R" (or a double-click) to hand a rate set
// back to the sheet.
//
// The formulas are SQL run by the database: storing them ("确定", "默认")
// asks the maintenance right of the rate sets, whoever opened the window.

#include "ui/RecordWindow.h"

#include <QVariantMap>

class ConfiguredGrid;
class QTabWidget;
class RecordSet;

class TfrmFjCalc : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmFjCalc(QWidget *parent = nullptr, bool choosing = false);

    RecordSet *rateSets() const { return m_rates; }
    RecordSet *settings() const { return m_settings; }
    ConfiguredGrid *grid() const { return m_grid; }
    ScreenFrame *rateFrame() const { return m_rateFrame; }
    QTabWidget *pages() const { return m_pages; }
    // The rate set chosen with "选择&R" (every column of its row).
    QVariantMap chosen() const { return m_chosen; }

    void SetDefault() override;
    void SetEdit() override;

    void addRateSet();
    void editRateSets();
    void deleteRateSet();
    void saveRateSets();
    void choose();
    void restoreDefaults();
    void saveSettings();

private:
    void buildRates(QWidget *page);
    void buildSettings(QWidget *page);

    bool m_choosing;
    QTabWidget *m_pages = nullptr;
    ScreenFrame *m_rateFrame = nullptr;
    RecordSet *m_rates = nullptr;
    RecordSet *m_settings = nullptr;
    ConfiguredGrid *m_grid = nullptr;
    QVariantMap m_chosen;
};
