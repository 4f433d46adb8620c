#pragma once
// The report designer that a window embeds: the design surface with rulers
// and guides, the object inspector, the data tree (datasets handed over by
// the printing screen, with their fields, to drag into a band), the report
// tree, and tool bars for objects, text, frames and alignment. Its commands
// are actions named "act..." for the window's menus; files, preview and
// closing are the window's.

#include "DesignDocument.h"
#include "DesignerDialogs.h"
#include "ReportEngine.h"

#include <QHash>
#include <QMainWindow>

class DesignInspector;
class DesignSurface;
class FindDialog;
class QComboBox;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;

class ReportDesigner : public QMainWindow {
    Q_OBJECT
public:
    // The mime type of objects on the clipboard: a template holding them.
    static const char *ObjectsMime;

    explicit ReportDesigner(QWidget *parent = nullptr);

    DesignDocument *document() const { return m_doc; }
    DesignSurface *surface() const { return m_surface; }
    DesignInspector *inspector() const { return m_inspector; }
    QTreeWidget *dataTree() const { return m_dataTree; }
    QTreeWidget *reportTree() const { return m_reportTree; }
    QAction *action(const QString &name) const { return m_actions.value(name); }
    QList<QAction *> bandActions() const { return m_bandActions; }
    QMenu *toolbarsMenu() const { return m_toolbarsMenu; }

    // A template to edit: history cleared, unmodified.
    void setTemplate(const ReportTemplate &t);
    const ReportTemplate &reportTemplate() const;
    bool isModified() const;
    void setClean();
    // The datasets the printing screen hands over (names, fields, rows).
    void setDatasets(const QList<ReportDataset> &datasets);
    QList<ReportDataset> datasets() const { return m_datasets; }
    // The report functions listed in the expression editor.
    void setFunctions(const QList<Report::FunctionInfo> &functions);
    QList<DesignDataset> designDatasets() const;

    // Commands (also reachable through their actions).
    void addBand(ReportBand::Type type);
    bool insertBand(const ReportBand &band);
    void moveBand(int delta);
    void deleteSelection();
    void copy();
    void cut();
    void paste();
    void selectAll();
    void group();
    void ungroup();
    void bringToFront();
    void sendToBack();
    enum Align { Lefts, HCenters, Rights, Tops, VCenters, Bottoms, SameWidth, SameHeight, CenterInBand };
    void align(Align how);
    bool findNext(const QString &text, bool caseSensitive);
    bool replaceCurrent(const QString &text, const QString &with, bool caseSensitive);
    int replaceAll(const QString &text, const QString &with, bool caseSensitive);
    // A text object at the top left of the current band showing the field.
    bool insertField(const QString &dataset, const QString &field);
    void editCurrent();
    void showPageSettings();
    void showOptions();
    void showData();
    void showVariables();
    void showFind(bool replace);
    FindDialog *findDialog() const { return m_find; }
    // Runs the expression editor; a null string when cancelled.
    QString editExpression(const QString &title, const QString &text, bool inBrackets);
    DesignerOptions options() const { return m_options; }
    void setOptions(const DesignerOptions &o);

signals:
    void modifiedChanged(bool modified);
    // Something to tell the user (not found, how many replaced).
    void notice(const QString &text);

private:
    QAction *makeAction(const char *name, const QString &text, const char *icon = "", const QKeySequence &key = {});
    void buildActions();
    void buildToolBars();
    void buildDocks();
    void refreshDataTree();
    void refreshReportTree();
    void syncReportTree();
    void updateActions();
    void applyToText(const QString &what, const std::function<void(ReportObject &)> &edit);
    void toggleFrame(QChar side);
    void reorder(bool toFront);

    DesignDocument *m_doc;
    DesignSurface *m_surface;
    QScrollArea *m_scroll;
    QWidget *m_hRuler, *m_vRuler, *m_corner;
    DesignInspector *m_inspector;
    QTreeWidget *m_dataTree;
    QTreeWidget *m_reportTree;
    QComboBox *m_fontName = nullptr, *m_fontSize = nullptr, *m_zoom = nullptr;
    QMenu *m_toolbarsMenu = nullptr;
    FindDialog *m_find = nullptr;
    QHash<QString, QAction *> m_actions;
    QList<QAction *> m_bandActions;
    QList<ReportDataset> m_datasets;
    QList<Report::FunctionInfo> m_functions;
    DesignerOptions m_options;
    bool m_syncing = false;
};
