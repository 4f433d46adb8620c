/*
 * The paged list behind the goods, client and supplier lists. It lays out the category tree, the
 * side menu, the search field, the grid and the page bar. PagedTable::count totals the chosen
 * category. The static pageCountFor and pageTarget turn a page command into a page number and a
 * first row, and loadRows opens that slice. search leaves paging aside. openRecord hands the mode
 * to m_opener or to spec.openRecord, and record windows call showLoadedCount after a save or a
 * delete.
 */
#include "PagedListFrm.h"

#include "core/Lookups.h"
#include "core/RecordSet.h"
#include "report/RecordSetDataset.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridExport.h"
#include "ui/GridStyle.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "ui/RecordNavigation.h"
#include "ui/ScreenRegistry.h"
#include "ui/SideMenu.h"
#include "ui/TypeTreeHelper.h"
#include "ui/WidgetFills.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <limits>

namespace {
using Guard = ScreenFrame::Guard;

} // namespace

PagedListScreen::PagedListScreen(const PagedListSpec &spec, QWidget *parent)
    : ModuleScreen(spec.className, spec.caption, parent), m_spec(spec)
{
    ScreenFrame *f = frame();
    auto *title = f->make<QLabel>("lblTitle");
    title->setText(spec.title);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setContentsMargins(6, 0, 10, 0);
    f->toolBar()->addWidget(title);

    // 查看 and 编辑 are enabled only while the record set is open with a current row.
    const auto hasRow = [this] { return hasCurrentRow(); };
    // The numbers passed are the record window's modes: 0 view, 1 new, 2 edit.
    f->addCommand({"btnView", QStringLiteral("查看 &V"), spec.viewRight, Guard::Logged, "document-open", hasRow}, [this] { openRecord(0); });
    f->addCommand({"btnNew", QStringLiteral("新建 &N"), spec.newRight, Guard::Logged, "document-new"}, [this] { openRecord(1); });
    f->addCommand({"btnEdit", QStringLiteral("编辑 &E"), spec.editRight, Guard::Logged, "document-edit", hasRow}, [this] { openRecord(2); });
    f->addCommand({"btnAll", QStringLiteral("全部 &A"), QString(), Guard::Logged, "view-list-bullet"}, [this] { showAll(); });
    f->addSeparator();
    f->addSeparator();
    m_rs = f->addRecordSet("cdsList");
    AddRecordNavigation(f, m_rs);
    f->addSeparator();
    f->addCommand({"btnFind", QStringLiteral("查找 &F"), spec.findRight, Guard::Logged, "edit-find"}, [this] { search(); });
    f->addPrintCommand({"btnPrint", QStringLiteral("打印 &P"), spec.printRight, Guard::Enable, "document-print"}, spec.printId,
                       [this]() -> QList<ReportDataset> { return {DatasetFromRecordSet(m_spec.datasetName, m_rs)}; });
    f->addCommand({"btnExport", QStringLiteral("导出 &E"), spec.exportRight, Guard::Logged, "document-save-as"},
                  [this] { ExportGrid(m_grid, m_spec.exportName, true); });
    f->addCommand({"btnRefresh", QStringLiteral("刷新 &R"), QString(), Guard::Logged, "view-refresh"}, [this] { showFirstPage(); });
    f->addCommand({"btnClose", QStringLiteral("关闭 &C"), QString(), Guard::Logged, "window-close"}, [this] { closeScreen(); });

    m_grid = f->addGrid(spec.gridName, spec.gridId, m_rs);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double-click goes through 查看 in the frame, so the same right and row check apply.
    connect(m_grid->view(), &QAbstractItemView::doubleClicked, this, [this] { frame()->trigger(QStringLiteral("btnView")); });

    m_tree = f->make<QTreeWidget>("tvType");
    m_treeHelper = new TypeTreeHelper(this);
    auto pickNode = [this](QTreeWidgetItem *item) {
        if (!item)
            return;
        // The node's text is turned into a category code by TypeNodeCode; choosing it reloads from
        // page 1.
        chooseType(TypeNodeCode(item->text(0)));
    };
    connect(m_tree, &QTreeWidget::itemClicked, this, pickNode);
    connect(m_tree, &QTreeWidget::itemActivated, this, pickNode);

    m_search = f->make<QLineEdit>("edtSearch");
    m_search->setClearButtonEnabled(true);
    // The hint depends on how many columns the source searches.
    m_search->setPlaceholderText(m_spec.source.searchColumns.size() > 1 ? QStringLiteral("输入编号、名称、规格或型号的一部分，回车查找")
                                                                        : QStringLiteral("输入名称的一部分，回车查找"));
    connect(m_search, &QLineEdit::returnPressed, this, [this] { frame()->trigger(QStringLiteral("btnFind")); });

    // Left: the category tree over the side menu; right: search, grid, page bar.
    auto *left = new QSplitter(Qt::Vertical, this);
    left->setObjectName(QStringLiteral("splLeft"));
    left->addWidget(m_tree);
    left->addWidget(buildSideMenu());
    left->setStretchFactor(0, 3);
    left->setStretchFactor(1, 1);
    auto *right = new QWidget(this);
    auto *rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    auto *searchRow = new QHBoxLayout;
    auto *searchLabel = new QLabel(QStringLiteral("查找："), right);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    rl->addLayout(searchRow);
    rl->addWidget(m_grid, 1);
    rl->addWidget(buildPageBar());
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("splMain"));
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 4);
    split->setSizes({220, 900});
    f->content()->addWidget(split, 1);
    f->addTipLine(spec.tipsKey);

    // Only the tree, the page size stored for this grid and the count are read here. The rows
    // themselves load on the first show.
    TryDb([this] {
        FillTypeTree(m_treeHelper, m_tree, m_spec.source.typeGroup);
        m_pageSize->setValue(GetPacketRec(m_spec.gridId));
        recount();
    });
    SetDefault();
}

QWidget *PagedListScreen::buildSideMenu()
{
    QList<SideMenuEntry> entries;
    for (const PagedListSpec::SideEntry &e : std::as_const(m_spec.sideMenu))
        entries << SideMenuEntry{e.name ? QString::fromLatin1(e.name) : QString(), e.caption, e.right, e.dialog};
    return BuildSideMenu(frame(), this, QStringLiteral("基础资料"), entries);
}

QWidget *PagedListScreen::buildPageBar()
{
    ScreenFrame *f = frame();
    auto *bar = f->make<QWidget>("pnlPage");
    auto *lay = new QHBoxLayout(bar);
    lay->setContentsMargins(0, 2, 0, 2);
    m_count = f->make<QLabel>("lblCount");
    lay->addWidget(m_count);
    lay->addStretch(1);

    lay->addWidget(new QLabel(QStringLiteral("每页："), bar));
    m_pageSize = f->make<QSpinBox>("edtPageRec");
    // 500 holds only until the constructor reads the stored size.
    m_pageSize->setRange(30, 100000);
    m_pageSize->setValue(500);
    m_pageSize->setAccelerated(true);
    lay->addWidget(m_pageSize);
    QAction *save = f->makeCommand({"btnSavePageRec", QStringLiteral("保存“每页记录数量”参数"), QString(), Guard::Logged, "document-save"},
                                   [this] { savePageSize(); });
    lay->addWidget(ToolButtonFor(bar, save, Qt::ToolButtonIconOnly));

    lay->addSpacing(12);
    lay->addWidget(new QLabel(QStringLiteral("当前页："), bar));
    m_page = f->make<QSpinBox>("edtPageNo");
    m_page->setRange(1, std::numeric_limits<int>::max());
    m_page->setMinimumWidth(70);
    lay->addWidget(m_page);
    QAction *go = f->makeCommand({"btnGoPage", QStringLiteral("转到指定页"), QString(), Guard::Logged, "go-jump"}, [this] { turnPage(Page::Goto); });
    lay->addWidget(ToolButtonFor(bar, go, Qt::ToolButtonIconOnly));
    // editingFinished also fires when focus leaves. After a focus loss the box no longer has
    // focus, so only Enter turns the page.
    connect(m_page, &QSpinBox::editingFinished, this, [this] {
        if (m_page->hasFocus())
            frame()->trigger(QStringLiteral("btnGoPage"));
    });

    lay->addSpacing(12);
    const struct {
        const char *name;
        const char *hint;
        const char *icon;
        Page page;
    } pages[] = {{"btnFirstPage", "首页", "go-first", Page::First},
                 {"btnPriorPage", "上一页", "go-previous", Page::Prior},
                 {"btnNextPage", "下一页", "go-next", Page::Next},
                 {"btnLastPage", "末页", "go-last", Page::Last}};
    for (const auto &p : pages) {
        const Page which = p.page;
        // `which` is copied into each lambda, one per button.
        QAction *a = f->makeCommand({p.name, QString::fromUtf8(p.hint), QString(), Guard::Logged, p.icon}, [this, which] { turnPage(which); });
        lay->addWidget(ToolButtonFor(bar, a, Qt::ToolButtonIconOnly));
    }
    return bar;
}

void PagedListScreen::showEvent(QShowEvent *event)
{
    ModuleScreen::showEvent(event);
    // Done on the first show only: later shows keep the page the user is on.
    if (m_shown)
        return;
    m_shown = true;
    showFirstPage();
    // The stored widths are a minimum: what the first page holds is not cut.
    m_grid->fitColumnsToContents();
}

int PagedListScreen::pageCountFor(qint64 total, int rowsPerPage)
{
    // Worked numbers: a total of 0 gives 1 page, and a page size of 0 also gives 1. A total of
    // 1001 at 500 rows gives (1001+499)/500 = 3 pages.
    if (rowsPerPage <= 0 || total < rowsPerPage)
        return 1;
    return int((total + rowsPerPage - 1) / rowsPerPage);
}

PagedListScreen::PageTarget PagedListScreen::pageTarget(Page command, int current, int pageCount, int rowsPerPage)
{
    const auto first = PageTarget{1, 1, false};
    const auto last = [&] {
        if (pageCount <= 1)
            return first;
        // With 3 pages of 500, the last page is page 3 from row 1001 with toEnd set. With one page
        // or none, it is the first page.
        return PageTarget{pageCount, qint64(pageCount - 1) * rowsPerPage + 1, true};
    };
    switch (command) {
    case Page::First:
        return first;
    case Page::Prior:
        // From page 2 or page 1 this goes to the first page. From page 4 at 500 rows, it goes to
        // page 3 starting at row 1001.
        if (current <= 2)
            return first;
        return PageTarget{current - 1, qint64(current - 2) * rowsPerPage + 1, false};
    case Page::Next:
        // Past the end this goes to the last page. From page 1 at 500 rows, it goes to page 2
        // starting at row 501.
        if (current >= pageCount)
            return last();
        return PageTarget{current + 1, qint64(current) * rowsPerPage + 1, false};
    case Page::Goto:
        // A typed page number is clamped to the range 1 … pageCount.
        if (current <= 1)
            return first;
        if (current >= pageCount)
            return last();
        return PageTarget{current, qint64(current - 1) * rowsPerPage + 1, false};
    case Page::Last:
        return last();
    }
    // Reached only for a value outside the enumerators.
    return first;
}

int PagedListScreen::rowsPerPage() const
{
    return m_pageSize->value();
}

int PagedListScreen::currentPage() const
{
    return m_page->value();
}

bool PagedListScreen::hasCurrentRow() const
{
    return m_rs->isOpen() && m_rs->currentRow() >= 0;
}

void PagedListScreen::recount()
{
    // An empty m_typeCode counts the whole list.
    m_total = PagedTable::count(m_spec.source, m_typeCode);
    m_pages = pageCountFor(m_total, rowsPerPage());
    m_count->setText(countText());
}

QString PagedListScreen::countText() const
{
    // For example, "总记录数：1001条(3页)" for the whole list, or "此类记录数：…" under a category.
    return (m_typeCode.isEmpty() ? QStringLiteral("总记录数：") : QStringLiteral("此类记录数：")) + QString::number(m_total) + QStringLiteral("条(")
         + QString::number(m_pages) + QStringLiteral("页)");
}

void PagedListScreen::loadRows(qint64 firstRow, int rows)
{
    // The count was just taken: a page in the second half is found from the end.
    PagedTable::openRows(m_rs, m_spec.source, m_typeCode, firstRow, rows, m_total);
}

void PagedListScreen::showFirstPage()
{
    TryDb([this] {
        // Takes in a size that was typed but not yet committed.
        m_pageSize->interpretText();
        recount();
        m_page->setValue(1);
        loadRows(1, rowsPerPage());
    });
}

void PagedListScreen::turnPage(Page command)
{
    TryDb([this, command] {
        m_pageSize->interpretText();
        m_page->interpretText();
        // Recounted before the target is worked out, so the page count matches the current rows
        // and page size.
        recount();
        const PageTarget t = pageTarget(command, m_page->value(), m_pages, rowsPerPage());
        // Page 1 without toEnd reloads through showFirstPage, which also sets the box back to 1.
        if (t.page == 1 && !t.toEnd) {
            showFirstPage();
            return;
        }
        m_page->setValue(t.page);
        // The last page passes 0 rows, so it loads up to the end.
        loadRows(t.firstRow, t.toEnd ? 0 : rowsPerPage());
    });
}

void PagedListScreen::chooseType(const QString &code)
{
    m_typeCode = code;
    showFirstPage();
}

void PagedListScreen::showAll()
{
    // The tree loses its choice, so no node looks chosen while all rows are shown.
    m_tree->setCurrentItem(nullptr);
    m_tree->clearSelection();
    m_tree->collapseAll();
    m_typeCode.clear();
    showFirstPage();
}

void PagedListScreen::search()
{
    // Every match of the whole list, whatever node is chosen; the grid reads
    // them a page at a time as it scrolls.
    PagedTable::openSearch(m_rs, m_spec.source, m_search->text(), rowsPerPage());
}

void PagedListScreen::savePageSize()
{
    m_pageSize->interpretText();
    // Stored for this grid id; the constructor reads it back through GetPacketRec.
    SetPacketRec(m_spec.gridId, rowsPerPage());
    Messages::info(QStringLiteral("成功保存“每页记录数量”参数。"));
}

void PagedListScreen::openRecord(int mode)
{
    // An opener set on the screen takes precedence over the spec's step.
    if (m_opener) {
        m_opener(mode);
        return;
    }
    if (m_spec.openRecord)
        m_spec.openRecord(this, mode);
}

void PagedListScreen::showLoadedCount()
{
    // This shows the rows loaded in the record set, not the table total from recount. For example,
    // a page of 500 shows "记录总数：500 条".
    m_count->setText(QStringLiteral("记录总数：%1 条").arg(m_rs->rowCount()));
}
