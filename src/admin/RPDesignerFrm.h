#pragma once
// 报表设计器: the report designer in a window of its own, with the tabs
// "报表设计" (the designer) and "报表预览" (the report prepared with the
// datasets handed over), the menus 文件, 编辑, 报表, 查看 and 帮助, and
// template files of the report engine. Opened from the main window on a blank
// report, or from 报表配置 on an item's template with that menu's datasets;
// then "保存到报表配置" writes the design back into the item.

#include "report/ReportDocument.h"
#include "report/ReportEngine.h"
#include "ui/RecordWindow.h"

#include <functional>

class QLabel;
class QMenuBar;
class QTabWidget;
class ReportDesigner;
class ReportPreview;

class TfrmRPDesigner : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmRPDesigner(QWidget *parent = nullptr);
    ~TfrmRPDesigner() override;

    ReportDesigner *designer() const { return m_designer; }
    QTabWidget *pages() const { return m_pages; }
    // The preview of the last preparing; nullptr before or after a failure.
    ReportPreview *preview() const { return m_preview; }
    QString fileName() const { return m_fileName; }

    // The datasets of the printing screen ("企业资料" and "操作员资料" come
    // with every report and need not be given).
    void setDatasets(const QList<ReportDataset> &datasets);
    // Edits `t`, named after the file it came from (no folder).
    void openTemplate(const ReportTemplate &t, const QString &fileName = QString());
    // Offers "保存到报表配置" for the item `caption`; `store` writes the
    // template bytes into it and says whether that worked.
    void setWriteBack(const QString &caption, std::function<bool(const QString &fileName, const QByteArray &bytes)> store);

    // The File menu's commands.
    bool newReport();
    bool openFile();
    bool save();
    bool saveAs();
    bool saveToItem();
    // Prepares the report and shows it in "报表预览"; false when the engine refuses.
    bool preparePreview();

    static ReportTemplate blankTemplate();

public slots:
    void reject() override;

private:
    void buildMenus();
    bool writeFile(const QString &fileName);
    bool askDiscard(const QString &question);
    void showStatus();

    Report m_report;
    ReportDesigner *m_designer;
    QTabWidget *m_pages;
    QWidget *m_previewPage;
    QLabel *m_previewError;
    ReportPreview *m_preview = nullptr;
    QMenuBar *m_menuBar;
    QLabel *m_status;
    QString m_fileName;
    QList<ReportDataset> m_datasets;
    QList<ReportDataset> m_common;
    QString m_itemCaption;
    std::function<bool(const QString &, const QByteArray &)> m_store;
};
