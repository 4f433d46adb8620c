#pragma once
// The editor of quotations and contracts: one document at a time from the
// kind's list, its header pages, its line items (grid of the kind) and the
// components of the current line item (ComponentPane), with the header
// lifecycle (new, edit, save, cancel, delete, audit, copy, navigation,
// print) and the line commands (add, delete, move, export). Everything that
// differs between the kinds comes from the DocumentKind; TfrmQuote and the
// contract editor add only what their kind alone has.
//
// Line items are written with the header by "保存 &S" (one transaction with
// the line formula); a line deleted while editing goes only when that save
// commits, so "取消 &C" brings it back.

#include "core/DocumentKind.h"
#include "core/Numbering.h"
#include "core/ReportDataset.h"
#include "ui/ModuleScreen.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

class ComponentPane;
class ConfiguredGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolBox;
class QToolButton;
class RecordLifecycle;
class RecordSet;
struct GridColumn;

class DocumentEditor : public ModuleScreen {
    Q_OBJECT
public:
    DocumentEditor(const char *className, const DocumentKind &kind, const QString &caption, QWidget *parent);

    const DocumentKind &kind() const { return m_kind; }
    RecordSet *header() const { return m_header; }
    RecordSet *lineItems() const { return m_lines; }
    ConfiguredGrid *lineGrid() const { return m_lineGrid; }
    ComponentPane *componentPane() const { return m_components; }
    QTabWidget *headerPages() const { return m_headerPages; }
    QTabWidget *linePages() const { return m_linePages; }
    QToolBox *sideBar() const { return m_sideBar; }
    // The numbers in the editor's list and the position of the one shown.
    QStringList codes() const { return m_codes; }
    int position() const { return m_pos; }
    QString currentCode() const;
    QVariant currentLineId() const;
    bool hasLineItems() const;
    bool isNewDocument() const;
    QString lineFormula() const { return m_lineFormula; }
    QString componentFormula() const { return m_componentFormula; }
    // The version of the shown document as read; what its lines and
    // components save under. A save of them hands back the version stored.
    int documentVersion() const;
    void setDocumentVersion(int version);
    // The caption a configured field shows, without "：" ("" when not configured).
    QString configuredCaption(const QString &field) const { return m_configured.value(field); }

    void SetDefault() override;
    void SetEdit() override;

    // Header commands (the tool bar's actions run these after their rights).
    void newDocument();
    void editDocument();
    bool saveDocument();
    void cancelDocument();
    void deleteDocument();
    void toggleAudit();
    void refresh();
    void moveTo(int position);
    void copyTo(const DocumentKind &target);
    // Line commands.
    void addLine();
    void deleteLine();
    void moveLine(int delta);
    void exportLines();
    // 导出Excel工作簿: the stored document as a workbook, to a file the user names.
    void exportWorkbook();
    void moveToLine(int row);
    // The price of the current line item from its components; `askRight`
    // asks the roll-up right first (after a component save).
    void rollUpPrice(bool askRight);

    // Shows only this document (the searches open a found one so); false
    // while a document is being edited.
    Q_INVOKABLE virtual bool showOnlyDocument(const QString &code);
    // Reads the list again and shows `code` (the first document when absent).
    void reloadList(const QString &code = QString());

    // A line edit for numbers (named `name`): digits only, right-aligned.
    static QLineEdit *numberEdit(ScreenFrame *frame, const char *name);
    // Fills a line of `grid` from the goods picker dropped down under its cell.
    static void pickGoods(ConfiguredGrid *grid, int sourceRow, const GridColumn &column);
    // Moves the current line of `rs` up (-1) or down (1) among its siblings,
    // writing the positions; the moved line's QuosItemID, or an invalid
    // value when it is at the end already (the user is told).
    static QVariant swapPositions(RecordSet *rs, int delta);

signals:
    // Components are being edited (the header and the line details wait).
    void componentsEditingChanged(bool editing);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Binds an edit widget of the current line item (the detail fields).
    void bindLine(QWidget *widget, const QString &field, int decimals = -1);

private:
    void buildCommands();
    void buildLifecycle();
    // The save's own part: checks and writes; false or a throw keeps the edit.
    bool storeDocument();
    void buildHeaderPages();
    void buildLines();
    void buildSideBar();
    void declareStates();
    void applyConfiguredCaptions();
    void loadCurrent();
    void loadLines(int keepRow);
    void showCount();
    void showAuditCaption();
    void componentsEditing(bool editing);
    QStringList listFor() const;
    QList<ReportDataset> printDatasets() const;

    const DocumentKind &m_kind;
    RecordSet *m_header;
    RecordSet *m_lines;
    ConfiguredGrid *m_lineGrid = nullptr;
    ComponentPane *m_components = nullptr;
    QTabWidget *m_headerPages = nullptr;
    QTabWidget *m_linePages = nullptr;
    QTabWidget *m_componentPages = nullptr;
    QToolBox *m_sideBar = nullptr;
    QLabel *m_count = nullptr;
    QComboBox *m_clientName = nullptr;
    QToolButton *m_chooseClient = nullptr;
    QList<QWidget *> m_inputs;
    QList<QWidget *> m_editButtons;
    QHash<QString, QLabel *> m_labels;
    QHash<QString, QString> m_configured;

    QStringList m_codes;
    int m_pos = -1;
    QString m_onlyCode;
    QList<QVariant> m_deletedLines;
    QString m_lineFormula;
    QString m_componentFormula;
    ThlRecNo m_rule;
    RecordLifecycle *m_life = nullptr;
};
