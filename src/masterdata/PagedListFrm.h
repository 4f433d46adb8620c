#pragma once
// The list screen shared by clients, suppliers and goods: a category tree
// with the side menu "基础资料" on the left; the search box, the grid and the
// page bar on the right. The table is read one page at a time in key order;
// what differs between the three lists is a PagedListSpec.

#include "core/PagedTable.h"
#include "ui/ModuleScreen.h"

#include <QList>
#include <functional>

class ConfiguredGrid;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTreeWidget;
class RecordSet;
class TypeTreeHelper;

class PagedListScreen;

struct PagedListSpec {
    const char *className;      // "TfrmClient"
    QString caption;            // tab caption "客户管理"
    PagedSource source;
    int gridId = -1;
    const char *gridName;       // "dbgrdhClient"
    int printId = 0;
    QString datasetName;        // report dataset "客户明细表"
    QString title;              // tool-bar title "【客户明细表】"
    QString exportName;         // default export file name
    QString tipsKey;
    // Rights of the commands.
    QString viewRight, newRight, editRight, findRight, exportRight, printRight;
    // The side menu: a dictionary command, or a separator (no name).
    struct SideEntry {
        const char *name;       // objectName of the command
        QString caption;
        QString right;
        QString dialog;         // registry kind ("ShowTypeForm|客户")
    };
    QList<SideEntry> sideMenu;
    // Opens the record window on the list's rows: 0 view, 1 new, 2 edit.
    std::function<void(PagedListScreen *list, int mode)> openRecord;
};

class PagedListScreen : public ModuleScreen {
    Q_OBJECT
public:
    PagedListScreen(const PagedListSpec &spec, QWidget *parent);

    enum class Page { First, Prior, Next, Last, Goto };
    // Where a page command leads from page `current` of `pageCount`: the
    // page number, its first row number, and whether it runs to the end.
    struct PageTarget {
        int page = 1;
        qint64 firstRow = 1;
        bool toEnd = false;
    };
    static PageTarget pageTarget(Page command, int current, int pageCount, int rowsPerPage);
    static int pageCountFor(qint64 total, int rowsPerPage);

    // The commands (each also reachable through its action by name).
    void showFirstPage();
    void turnPage(Page command);
    void search();
    void showAll();
    void savePageSize();
    void openRecord(int mode);

    const PagedListSpec &spec() const { return m_spec; }
    RecordSet *rows() const { return m_rs; }
    ConfiguredGrid *grid() const { return m_grid; }
    QTreeWidget *tree() const { return m_tree; }
    // The chosen category (empty: all).
    QString typeCode() const { return m_typeCode; }
    void chooseType(const QString &code);
    int rowsPerPage() const;
    int currentPage() const;
    qint64 total() const { return m_total; }
    int pageCount() const { return m_pages; }
    QString countText() const;
    // After a record window saved or deleted a row: "记录总数：" + loaded rows + " 条".
    void showLoadedCount();
    // Replaces how record windows are opened (tests).
    void setRecordOpener(std::function<void(int mode)> opener) { m_opener = std::move(opener); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void recount();
    void loadRows(qint64 firstRow, int rows);
    bool hasCurrentRow() const;
    QWidget *buildSideMenu();
    QWidget *buildPageBar();

    PagedListSpec m_spec;
    RecordSet *m_rs;
    ConfiguredGrid *m_grid;
    QTreeWidget *m_tree;
    TypeTreeHelper *m_treeHelper;
    QLineEdit *m_search;
    QLabel *m_count;
    QSpinBox *m_pageSize;
    QSpinBox *m_page;
    QString m_typeCode;
    qint64 m_total = 0;
    int m_pages = 1;
    bool m_shown = false;
    std::function<void(int mode)> m_opener;
};
