#pragma once
// 合同预警 (TfrmPactWarning), modal: the warnings that need attention.
//   "队列"  the unfinished warnings of the contracts the operator may see
//           (own, the department's or all, as the contract search) and every
//           unfinished global warning: overdue ones first and marked, then
//           those whose period includes the business date, then the coming
//           ones;
//   "详情"  the current warning of the queue with its commands (编辑, 删除,
//           保存, 取消, 完成, 打印, 前项, 后项, 打开合同, 关闭);
//   "查询"  warnings found by the fields shown, finished or not.
// "打开合同" (or Enter on a row) shows the warning's contract on the page
// "预警" of the contract editor. A double-click on the page area closes the
// screen, as Esc does.

#include "core/ContractRecords.h"
#include "ui/RecordWindow.h"

class ConfiguredGrid;
class NullableDateEdit;
class QCheckBox;
class QTabWidget;
class RecordSet;

class TfrmPactWarning : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmPactWarning(QWidget *parent = nullptr);

    RecordSet *queue() const { return m_queue; }
    RecordSet *found() const { return m_found; }
    ConfiguredGrid *queueGrid() const { return m_queueGrid; }
    ConfiguredGrid *foundGrid() const { return m_foundGrid; }
    QTabWidget *pages() const { return m_pages; }
    ScreenFrame *detailFrame() const { return m_detail; }
    ScreenFrame *searchFrame() const { return m_search; }
    // The scope of the operator's rights.
    DocumentScope scope() const;

    void reload();
    void editWarning();
    bool saveWarning();
    void cancelWarning();
    void deleteWarning();
    void finishWarning();
    void moveTo(int row);
    // Opens the contract of the warning at `row` of `rs` on its page "预警".
    void openContract(RecordSet *rs, int row);
    void searchWarnings();
    void clearSearch();

    void SetDefault() override;
    void SetEdit() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDetail(QWidget *page);
    void buildQueue(QWidget *page);
    void buildSearch(QWidget *page);
    ConfiguredGrid *addWarningGrid(ScreenFrame *f, const char *name, RecordSet *rs);
    void selectId(const QVariant &id);
    QList<ReportDataset> printDatasets() const;

    QTabWidget *m_pages = nullptr;
    ScreenFrame *m_detail = nullptr;
    ScreenFrame *m_search = nullptr;
    RecordSet *m_queue = nullptr;
    RecordSet *m_found = nullptr;
    ConfiguredGrid *m_queueGrid = nullptr;
    ConfiguredGrid *m_foundGrid = nullptr;
    QList<QPair<QString, QWidget *>> m_criteria;
    NullableDateEdit *m_from = nullptr;
    NullableDateEdit *m_to = nullptr;
    QCheckBox *m_overAll = nullptr;
    QCheckBox *m_finished = nullptr;
};
