/*
 * Searches the documents of one kind and shows each matching line item as a row. The constructor
 * builds the commands, then the criteria: text fields and editable combos, each recorded in
 * m_texts with the column it filters, plus two nullable dates. search() gathers these into
 * DocumentSearchCriteria, with a scope taken from the user's rights, and opens the rows through
 * DocumentSearch::open. When more rows remain than were fetched, a BackgroundCount finishes the
 * total without blocking the window. 显示 or a double-click opens the kind's editor tab on the
 * chosen document, and searchFor lets other code fill the criteria and search.
 */
#include "DocumentSearchFrm.h"
#include "ChooseClientOrSupplierFrm.h"
#include "DocumentEditor.h"

#include "core/RecordSet.h"
#include "core/Rights.h"
#include "core/Session.h"
#include "report/RecordSetDataset.h"
#include "ui/ComboRefill.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FieldGrid.h"
#include "ui/GridExport.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "ui/NullableDateEdit.h"
#include "ui/ScreenRegistry.h"
#include "ui/WidgetFills.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace {
// Beyond ten thousand rows nobody reads on; counting them all would take as
// long as reading them.
constexpr int EnoughToCount = 10000;

// An n above EnoughToCount shows the cap with a "+". For example, 12000 gives "10000+", while
// exactly 10000 gives "10000" because the test is strict.
QString countCaption(int n)
{
    return n > EnoughToCount ? QStringLiteral("符合条件的记录数为：%1+").arg(EnoughToCount) : QStringLiteral("符合条件的记录数为：%1").arg(n);
}
} // namespace

namespace {
using Guard = ScreenFrame::Guard;


// A date field with a button that empties it.
QHBoxLayout *withClear(ScreenFrame *f, NullableDateEdit *date, const char *buttonName)
{
    auto *clear = f->make<QToolButton>(buttonName);
    clear->setText(QStringLiteral("清空"));
    clear->setToolTip(QStringLiteral("清空日期"));
    QObject::connect(clear, &QToolButton::clicked, date, [date] { date->clear(); });
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(date, 1);
    row->addWidget(clear);
    return row;
}
} // namespace

// Keeps the order of `fields`. A line edit or combo gives its trimmed text, and a widget of any
// other type gives nothing. Empty values are dropped, so "  abc " under QuoTitle becomes
// ("QuoTitle", "abc") and a blank field adds no condition.
QList<QPair<QString, QString>> TypedCriteria(const QList<QPair<QString, QWidget *>> &fields)
{
    QList<QPair<QString, QString>> out;
    for (const auto &f : fields) {
        QString value;
        if (auto *e = qobject_cast<QLineEdit *>(f.second))
            value = e->text().trimmed();
        else if (auto *b = qobject_cast<QComboBox *>(f.second))
            value = b->currentText().trimmed();
        if (!value.isEmpty())
            out.append({f.first, value});
    }
    return out;
}

// m_rs and m_grid are created after the commands, but the command lambdas use them only when they
// run, which is after construction.
DocumentSearchScreen::DocumentSearchScreen(const char *className, const DocumentKind &kind, const QString &caption, QWidget *parent)
    : ModuleScreen(className, caption, parent), m_kind(kind)
{
    ScreenFrame *f = frame();
    const DocumentKind::Search &s = kind.search;
    f->addCommand({"btnSearch", QStringLiteral("查询 &F"), QString(), Guard::Logged, "edit-find"}, [this] { search(); });
    // 显示 is enabled only while the results are open and a row is current.
    f->addCommand({"btnShow", QStringLiteral("显示 &V"), s.open, Guard::Logged, "document-open",
                   [this] { return m_rs->isOpen() && m_grid->currentSourceRow() >= 0; }},
                  [this] { showCurrent(); });
    f->addCommand({"btnExport", QStringLiteral("导出 &E"), s.exportRows, Guard::Logged, "document-save-as"}, [this] { exportResults(); });
    // Before the first search the record set is closed, so printing gets no dataset.
    f->addPrintCommand({"btnPrint", QStringLiteral("打印 &P"), s.print, Guard::Enable, "document-print"}, s.printId, [this] {
        return m_rs->isOpen() ? QList<ReportDataset>{DatasetFromRecordSet(m_kind.search.dataset, m_rs)} : QList<ReportDataset>();
    });
    f->addSeparator();
    f->addCommand({"btnClose", QStringLiteral("关闭 &C"), QString(), Guard::Logged, "window-close"}, [this] { closeScreen(); });

    // Criteria: every one optional; Enter in any of them searches.
    auto *criteria = new QWidget(this);
    criteria->setObjectName(QStringLiteral("pnlCriteria"));
    auto *lay = new QVBoxLayout(criteria);
    lay->setContentsMargins(4, 4, 4, 4);
    FieldGrid g(lay, 5);
    const QString staff = QStringLiteral("雇员资料");
    g.add(kind.word + QStringLiteral("主题："), text("edtQuoTitle", QStringLiteral("QuoTitle")));
    // Not built by choice(), so it has no refill from a list. It is registered in m_texts by hand
    // under ClientName, and both the combo and its line edit are filtered so that Enter searches.
    m_clientName = f->make<QComboBox>("cbbClientName");
    m_clientName->setEditable(true);
    m_clientName->installEventFilter(this);
    m_clientName->lineEdit()->installEventFilter(this);
    m_texts.append({QStringLiteral("ClientName"), m_clientName});
    auto *choose = f->make<QToolButton>("btnChooseClient");
    choose->setText(QStringLiteral("…"));
    choose->setToolTip(QStringLiteral("选择往来单位"));
    connect(choose, &QToolButton::clicked, this, [this] {
        const QVariantMap back = TfrmChooseClientOrSupplier::choose(m_clientName);
        // The picker hands back an empty map when nothing was chosen, and then the typed text
        // stays.
        if (!back.isEmpty())
            m_clientName->setEditText(back.value(QStringLiteral("ClientName")).toString());
    });
    auto *clientRow = new QHBoxLayout;
    clientRow->setSpacing(2);
    clientRow->addWidget(m_clientName, 1);
    clientRow->addWidget(choose);
    g.add(QStringLiteral("对方单位："), clientRow);
    g.add(QStringLiteral("原始编号："), text("edtQuoSCode", QStringLiteral("QuoSCode")));
    g.add(kind.typeDictionary + QStringLiteral("："), choice("cbbQuoType", QStringLiteral("QuoType"), kind.typeDictionary));
    g.add(QStringLiteral("业务状态："), choice("cbbQuoEstate", QStringLiteral("QuoEstate"), kind.estateDictionary));
    g.add(QStringLiteral("业务员："), choice("cbbQuoOperation", QStringLiteral("QuoOperation"), staff));
    g.add(kind.quoterCaption, choice("cbbQuoter", QStringLiteral("Quoter"), staff));
    g.add(QStringLiteral("制单员："), choice("cbbQuoMaker", QStringLiteral("QuoMaker"), QString()));
    g.add(QStringLiteral("系统编号："), text("edtQuoACode", QStringLiteral("QuoACode")));
    // A contract copied from a quotation is found by the quotation's number.
    if (kind.flag == DocumentKind::contract().flag)
        g.add(QStringLiteral("来源报价："), text("edtQuoFromACode", QStringLiteral("QuoFromACode")));
    g.add(QStringLiteral("交货方式："), choice("cbbQuoDeliverMode", QStringLiteral("QuoDeliverMode"), QStringLiteral("交货方式")));
    g.add(QStringLiteral("交货地点："), choice("cbbQuoDeliverPlace", QStringLiteral("QuoDeliverPlace"), QStringLiteral("交货地点")));
    g.add(QStringLiteral("付款方式："), choice("cbbQuoPayMode", QStringLiteral("QuoPayMode"), QStringLiteral("付款方式")));
    g.add(QStringLiteral("付款地点："), choice("cbbQuoPayPlace", QStringLiteral("QuoPayPlace"), QStringLiteral("付款地点")));
    g.add(QStringLiteral("商品编号："), text("edtGoodsCode", QStringLiteral("GoodsCode")));
    g.add(QStringLiteral("商品名称："), text("edtGoodsName", QStringLiteral("GoodsName")));
    g.add(QStringLiteral("商品规格："), text("edtGoodsSpec", QStringLiteral("GoodsSpec")));
    g.add(QStringLiteral("商品型号："), text("edtGoodsModel", QStringLiteral("GoodsModel")));
    g.add(QStringLiteral("供应商："), text("edtGoodsSupplier", QStringLiteral("GoodsSupplier")));
    g.add(QStringLiteral("生产厂家："), text("edtGoodsProduct", QStringLiteral("GoodsProduct")));
    // The dates start a row of their own below the text criteria.
    g.newRow();
    m_from = f->make<NullableDateEdit>("edtQuoBDate");
    m_to = f->make<NullableDateEdit>("edtQuoEDate");
    g.add(QStringLiteral("日期始于："), withClear(f, m_from, "btnClearBDate"));
    g.add(QStringLiteral("日期止于："), withClear(f, m_to, "btnClearEDate"));
    for (QWidget *w : {static_cast<QWidget *>(m_from), static_cast<QWidget *>(m_to)})
        w->installEventFilter(this);
    f->content()->addWidget(criteria);

    m_rs = f->addRecordSet("cdsSeach");
    m_grid = f->addGrid("dbgrdhSeach", s.gridId, m_rs);
    // This hint is shown only until the first search, which replaces it with a not-found text.
    m_grid->setEmptyText(QStringLiteral("请输入条件后按“查询”。"));
    // A result row is a line: its counterpart and goods beside the header,
    // so that the rows of one document can be told apart.
    auto added = QList<GridColumn>{
        ConfiguredGrid::shownColumn(QStringLiteral("ClientName"), QStringLiteral("对方单位"), 160),
        ConfiguredGrid::shownColumn(QStringLiteral("GoodsName"), QStringLiteral("商品名称"), 100),
        ConfiguredGrid::shownColumn(QStringLiteral("QuosGoodsName"), QStringLiteral("项目别名"), 120),
        ConfiguredGrid::shownColumn(QStringLiteral("QuosNumber"), QStringLiteral("项目数量"), 74, 2),
        ConfiguredGrid::shownColumn(QStringLiteral("QuosPrice"), QStringLiteral("项目单价"), 80, 2),
        ConfiguredGrid::shownColumn(QStringLiteral("QuosMoney"), QStringLiteral("项目金额"), 90, 2),
    };
    // Only contracts get the source-quotation column, matching the extra criterion above.
    if (kind.flag == DocumentKind::contract().flag)
        added << ConfiguredGrid::shownColumn(QStringLiteral("QuoFromACode"), QStringLiteral("来源报价"), 130);
    m_grid->insertColumnsAfter(QStringLiteral("QuoTitle"), added);
    m_grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Runs the 显示 command by its name, the same path its button takes.
    connect(m_grid->view(), &QAbstractItemView::doubleClicked, this, [this] { frame()->trigger(QStringLiteral("btnShow")); });
    f->content()->addWidget(m_grid, 1);

    m_count = f->make<QLabel>("lblRecordCount");
    m_counter = new BackgroundCount(this);
    // Each finished background count updates the label through countCaption, so a large total
    // shows the capped form.
    connect(m_counter, &BackgroundCount::counted, this, [this](int n) { m_count->setText(countCaption(n)); });
    connect(m_counter, &BackgroundCount::failed, this, [](const QString &message) { Messages::error(message); });
    m_count->setText(QStringLiteral("记录总数："));
    f->statusBar()->addWidget(m_count, 1);

    // The last thirty days, both ends included.
    const QDate today = Session::businessDay();
    // For example, a business day of 31 March gives a range of 1 March to 31 March.
    m_from->setNullableDate(today.addDays(-30));
    m_to->setNullableDate(today);
    // Runs last, after every widget it may touch exists.
    SetDefault();
}

// Registering the column here is what makes the field visible to TypedCriteria and searchFor.
QLineEdit *DocumentSearchScreen::text(const char *name, const QString &column)
{
    auto *e = frame()->make<QLineEdit>(name);
    e->setClearButtonEnabled(true);
    e->installEventFilter(this);
    m_texts.append({column, e});
    return e;
}

QComboBox *DocumentSearchScreen::choice(const char *name, const QString &column, const QString &dictionary)
{
    auto *c = frame()->make<QComboBox>(name);
    // A part of a value may be typed as well as chosen.
    c->setEditable(true);
    // An empty dictionary means the operator list; 制单员 is the only field passed one.
    if (dictionary.isEmpty())
        RefillOnEnter(c, [](QComboBox *box) { FillOperatorCombo(false, box); });
    else
        RefillOnEnter(c, [dictionary](QComboBox *box) { FillOtherCombo(dictionary, false, box); });
    c->installEventFilter(this);
    c->lineEdit()->installEventFilter(this);
    m_texts.append({column, c});
    return c;
}

DocumentSearchCriteria DocumentSearchScreen::criteria() const
{
    DocumentSearchCriteria c;
    c.texts = TypedCriteria(m_texts);
    c.from = m_from->nullableDate();
    c.to = m_to->nullableDate();
    const Session &s = Session::current();
    c.operatorName = s.operatorName;
    c.department = s.department;
    // The broadest right held decides the scope: the all-documents right first, then the
    // department right, and otherwise only the user's own documents.
    if (!NoAuthority(m_kind.search.all, false))
        c.scope = DocumentScope::All;
    else if (!NoAuthority(m_kind.search.department, false))
        c.scope = DocumentScope::Department;
    else
        c.scope = DocumentScope::Own;
    return c;
}

void DocumentSearchScreen::search()
{
    // The criteria are kept in m_last. The packet size is never below 60: a grid packet of 20
    // reads 60, and one of 100 reads 100. open also fills m_countStatements for the background
    // count.
    m_last = criteria();
    DocumentSearch::open(m_rs, m_kind, m_last, qMax(60, m_grid->packetRec()), &m_countStatements, EnoughToCount);
    m_grid->setEmptyText(QStringLiteral("没有符合条件的单据。"));
    m_grid->fitColumnsToContents(200);
    // The label shows the rows read so far at once, with "+" while more can be fetched.
    m_count->setText(QStringLiteral("符合条件的记录数为：%1%2").arg(m_rs->rowCount()).arg(m_rs->canFetchMore() ? QStringLiteral("+") : QString()));
    // The count of every match comes later, without holding the window.
    m_counter->cancel();
    if (m_rs->canFetchMore())
        showCount();
}

// Keys match column names without regard to case. Every text criterion is set, and a missing key
// blanks it, so earlier criteria do not linger. When two keys differ only by case, the last one in
// map order wins.
void DocumentSearchScreen::searchFor(const QVariantMap &criteria)
{
    for (const auto &f : std::as_const(m_texts)) {
        QString value;
        for (auto it = criteria.cbegin(); it != criteria.cend(); ++it)
            if (it.key().compare(f.first, Qt::CaseInsensitive) == 0)
                value = it.value().toString();
        if (auto *e = qobject_cast<QLineEdit *>(f.second))
            e->setText(value);
        else if (auto *b = qobject_cast<QComboBox *>(f.second))
            b->setEditText(value);
    }
    // Dates come from the keys "from" and "to". An absent or invalid date clears its field instead
    // of keeping the default range.
    const QDate from = criteria.value(QStringLiteral("from")).toDate();
    const QDate to = criteria.value(QStringLiteral("to")).toDate();
    if (from.isValid())
        m_from->setNullableDate(from);
    else
        m_from->clear();
    if (to.isValid())
        m_to->setNullableDate(to);
    else
        m_to->clear();
    // Database errors in the search go through TryDb.
    TryDb([this] { search(); });
}


// Does nothing before a search. When every row is already fetched, the exact count is rowCount and
// any background count is cancelled. Otherwise the statements from the last search are counted up
// to EnoughToCount.
void DocumentSearchScreen::showCount()
{
    if (!m_rs->isOpen())
        return;
    if (!m_rs->canFetchMore()) {
        m_counter->cancel();
        m_count->setText(countCaption(m_rs->rowCount()));
        return;
    }
    // The statements worked out by the search itself.
    m_counter->start(m_countStatements, EnoughToCount);
}

// Uses the document number (QuoACode) of the current row. An empty number or an editor that fails
// to open ends the call silently.
void DocumentSearchScreen::showCurrent()
{
    const int row = m_grid->currentSourceRow();
    if (!m_rs->isOpen() || row < 0)
        return;
    const QString code = m_rs->value(row, QStringLiteral("QuoACode")).toString();
    if (code.isEmpty())
        return;
    auto *editor = qobject_cast<DocumentEditor *>(ScreenRegistry::openTab(m_kind.search.editor));
    if (!editor)
        return;
    // The editor refuses while one of its documents is being edited, and the user is told to save
    // or cancel first.
    if (!editor->showOnlyDocument(code))
        Messages::info(QStringLiteral("%1管理中的单据正在编辑，请先保存或取消。").arg(m_kind.word));
}

void DocumentSearchScreen::exportResults()
{
    // The same default name on both searches.
    ExportGrid(m_grid, QStringLiteral("报价查询结果"), true);
}

// Every widget that installed this filter searches on Return or Enter. The key is consumed, so a
// combo or line edit does not also act on it. All other events pass to ModuleScreen.
bool DocumentSearchScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            frame()->trigger(QStringLiteral("btnSearch"));
            return true;
        }
    }
    return ModuleScreen::eventFilter(watched, event);
}
