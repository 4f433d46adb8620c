/*
 * Shows the operation log: criteria fields above a read-only grid bound to the record set
 * "cdsLog". The search command hands the criteria to OperationLog::search, which fills that record
 * set. Delete and clear change the log and then load the list again. The status label recounts on
 * every reset, layout change or row change of the grid's proxy. An event filter fills the operator
 * and department drop-downs lazily, and makes the rights drop-down open the catalogue tree instead
 * of a list.
 */
#include "LogFrm.h"
#include "ChooseAuthorityForLogFrm.h"
#include "core/RecordSet.h"
#include "core/Rights.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FieldGrid.h"
#include "ui/GridExport.h"
#include "ui/GridProxyModel.h"
#include "ui/GridPrint.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "ui/NullableDateEdit.h"
#include "ui/ScreenRegistry.h"
#include "ui/WidgetFills.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

TfrmLog::TfrmLog(QWidget *parent) : RecordWindow("TfrmLog", QStringLiteral("操作日志"), parent)
{
    resize(900, 600);
    ScreenFrame *f = frame();
    f->addCommand({"btnSearch", QStringLiteral("查询 &F"), QStringLiteral("S01M05E01"), ScreenFrame::Guard::Logged, "edit-find"},
                  [this] { reopen(); });
    // Delete and clear act only on a list with rows; only then is the right asked.
    f->addCommand({"btnDelete", QStringLiteral("删除 &D"), QStringLiteral("S01M05E02"), ScreenFrame::Guard::Logged, "edit-delete",
                   [this] { return hasRows() && m_grid->currentSourceRow() >= 0; }},
                  [this] { deleteCurrent(); });
    f->addCommand({"btnClear", QStringLiteral("清空 &T"), QStringLiteral("S01M05E03"), ScreenFrame::Guard::Logged, "edit-clear-all",
                   [this] { return hasRows(); }},
                  [this] { clearAll(); });
    f->addCommand({"btnExport", QStringLiteral("导出 &E"), QStringLiteral("S01M05E04"), ScreenFrame::Guard::Logged, "document-save-as"},
                  [this] { exportList(); });
    f->addCommand({"btnPrint", QStringLiteral("打印 &P"), QStringLiteral("S01M05E05"), ScreenFrame::Guard::Enable, "document-print"},
                  [this] { printList(); });
    // Help is registered with no action of its own here.
    f->addCommand({"btnHelp", QStringLiteral("帮助 &H"), QString(), ScreenFrame::Guard::Logged, "help-contents"}, {});
    f->addCommand({"btnClose", QStringLiteral("关闭 &C"), QString(), ScreenFrame::Guard::Logged, "window-close"}, [this] { reject(); });

    m_oCode = f->make<QLineEdit>("edtLogOCode");
    m_oName = f->make<QComboBox>("cbbLogOName");
    m_oDept = f->make<QComboBox>("cbbLogODept");
    m_aCode = f->make<QLineEdit>("edtLogACode");
    m_aName = f->make<QComboBox>("cbbAuthorityName");
    m_from = f->make<NullableDateEdit>("dtpLogDateBegin");
    m_to = f->make<NullableDateEdit>("dtpLogDateEnd");
    // The boxes are editable, so typed text is used as a criterion, not only items picked from the
    // list.
    for (QComboBox *c : {m_oName, m_oDept, m_aName})
        c->setEditable(true);
    // The chosen right can be cleared again with the field's clear button.
    m_aName->lineEdit()->setClearButtonEnabled(true);
    FieldGrid fields(f->content(), 4);
    fields.add(QStringLiteral("用户编号："), m_oCode);
    fields.add(QStringLiteral("用户名称："), m_oName);
    fields.add(QStringLiteral("用户部门："), m_oDept);
    fields.newRow();
    fields.add(QStringLiteral("权限代码："), m_aCode);
    fields.add(QStringLiteral("权限名称："), m_aName);
    fields.add(QStringLiteral("日期始于："), m_from);
    fields.add(QStringLiteral("日期止于："), m_to);

    // Entering a drop-down refreshes its list; the rights drop-down opens the tree.
    for (QComboBox *c : {m_oName, m_oDept, m_aName}) {
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
    }
    // Emptying the shown name also empties the code field, so a cleared choice stops filtering.
    connect(m_aName, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            m_aCode->clear();
    });

    m_rs = f->addRecordSet("cdsLog");
    // The list's columns are fixed here; only the common colouring applies.
    m_grid = f->addGrid("grdLog", -1, m_rs);
    f->content()->addWidget(m_grid, 1);
    QList<GridColumn> cols;
    auto col = [&](const char *field, const char *title, int width) {
        GridColumn c;
        c.field = QLatin1String(field);
        c.caption = QString::fromUtf8(title);
        c.width = width;
        c.readOnly = true;
        cols << c;
    };
    col("LogID", "序号", 47);
    col("LogDate", "操作时间", 120);
    col("LogOCode", "用户编号", 57);
    col("LogOName", "用户名称", 57);
    col("LogODept", "用户部门", 55);
    col("LogACode", "权限代码", 54);
    col("AuthorityName", "权限名称", 218);
    col("LogNote", "操作内容", 260);
    m_grid->setColumns(cols);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Footer with the row count and value lists in the titles to narrow what was found.
    m_grid->setFooter(true, 0, QStringLiteral("合计"));
    m_grid->setFooterCountColumn(1);
    m_grid->setTitleFilters(true);
    m_grid->setEmptyText(QStringLiteral("请输入条件后点击“查询”。"));
    // The status line counts what the grid shows, as the footer does.
    const auto count = [this] { showCount(); };
    connect(m_grid->proxy(), &QAbstractItemModel::modelReset, this, count);
    connect(m_grid->proxy(), &QAbstractItemModel::layoutChanged, this, count);
    connect(m_grid->proxy(), &QAbstractItemModel::rowsInserted, this, count);
    connect(m_grid->proxy(), &QAbstractItemModel::rowsRemoved, this, count);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblCount"));
    f->statusBar()->addWidget(m_count);
    showCount();
    SetDefault();
}

bool TfrmLog::hasRows() const
{
    // A closed record set counts as having no rows, which keeps delete and clear off before the
    // first search.
    return m_rs->isOpen() && m_rs->rowCount() > 0;
}

bool TfrmLog::eventFilter(QObject *watched, QEvent *event)
{
    const bool enter = event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress;
    if (enter) {
        if (watched == m_oName || watched == m_oName->lineEdit()) {
            // Gaining focus always reloads the names; a mouse press reloads only while the list is
            // still empty, so clicking an already focused box does not rebuild it each time.
            if (event->type() == QEvent::FocusIn || m_oName->count() == 0) {
                TryDb([this] {
                    const QStringList names = OperationLog::operatorNames();
                    const QString text = m_oName->currentText();
                    // Signals are blocked while the box is cleared and refilled. The leading empty
                    // item allows "any operator", and the typed text is put back afterwards.
                    QSignalBlocker block(m_oName);
                    m_oName->clear();
                    m_oName->addItem(QString());
                    m_oName->addItems(names);
                    m_oName->setCurrentText(text);
                });
            }
        } else if (watched == m_oDept || watched == m_oDept->lineEdit()) {
            if (event->type() == QEvent::FocusIn || m_oDept->count() == 0) {
                TryDb([this] {
                    const QString text = m_oDept->currentText();
                    FillOtherCombo(QStringLiteral("部门资料"), true, m_oDept);
                    // FillOtherCombo replaces the items, so the text the user had typed is set
                    // again afterwards.
                    m_oDept->setCurrentText(text);
                });
            }
        } else if ((watched == m_aName || watched == m_aName->lineEdit()) && event->type() == QEvent::MouseButtonPress) {
            chooseAuthority();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && (watched == m_aName || watched == m_aName->lineEdit())) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Alt+Down, the keyboard way to open a combo list, opens the rights tree as well.
        if (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier)) {
            chooseAuthority();
            return true;
        }
    }
    return RecordWindow::eventFilter(watched, event);
}

void TfrmLog::chooseAuthority()
{
    TryDb([this] {
        TfrmChooseAuthorityForLog dlg(this);
        // Placed just below the combo so that the tree reads as its drop-down.
        dlg.move(m_aName->mapToGlobal(QPoint(0, m_aName->height())));
        // A cancelled dialog leaves the earlier code and name as they were.
        if (dlg.exec() == QDialog::Accepted)
            setAuthority(dlg.authorityCode(), dlg.authorityName());
    });
}

void TfrmLog::setAuthority(const QString &code, const QString &name)
{
    m_aCode->setText(code);
    m_aName->setCurrentText(name);
}

LogCriteria TfrmLog::criteria() const
{
    LogCriteria c;
    c.operatorCode = m_oCode->text();
    c.operatorName = m_oName->currentText();
    c.department = m_oDept->currentText();
    // The right's name only shows the choice; the code filters.
    c.rightCode = m_aCode->text();
    c.from = m_from->nullableDate();
    c.to = m_to->nullableDate();
    return c;
}

void TfrmLog::reopen()
{
    OperationLog::search(m_rs, criteria());   // every row, so that the count is complete
    fitColumns();
    showCount();
}

void TfrmLog::fitColumns()
{
    // The fixed widths are the minimum; a larger font widens what would be cut.
    m_grid->fitColumnsToContents(400);
}

void TfrmLog::showCount()
{
    // A closed record set shows 0; otherwise the grid's own count is used, not the record set's.
    if (m_count)
        m_count->setText(QStringLiteral("记录总数：%1").arg(m_rs->isOpen() ? m_grid->rowCount() : 0));
}

void TfrmLog::search()
{
    // Runs the search as the btnSearch command, the same path as clicking the button.
    frame()->trigger(QStringLiteral("btnSearch"));
}

void TfrmLog::deleteCurrent()
{
    // Falls back to the record set's current row when the grid has none; when both give -1,
    // nothing happens.
    const int row = m_grid->currentSourceRow() >= 0 ? m_grid->currentSourceRow() : m_rs->currentRow();
    if (row < 0)
        return;
    if (!Messages::ask(QStringLiteral("删除操作不可恢复，您确定要删除当前操作日志吗？"), QStringLiteral("询问")))
        return;
    // The entry is removed by its LogID, and only after the user confirmed.
    OperationLog::deleteEntry(m_rs->value(row, QStringLiteral("LogID")));
    // Same statement and values again.
    m_rs->open();
    // Every row is fetched again, so the count stays complete as it does after a search.
    m_rs->fetchAll();
    showCount();
}

void TfrmLog::clearAll()
{
    if (!Messages::ask(QStringLiteral("清空操作不可恢复，您确定要清空所有操作日志吗？"), QStringLiteral("询问")))
        return;
    OperationLog::clear();
    // The search runs again through its command, so the list shows the now empty result.
    search();
}

void TfrmLog::exportList()
{
    ExportGrid(m_grid, QStringLiteral("操作日志"), true);
}

void TfrmLog::printList()
{
    PrintGrid(m_grid, QStringLiteral("操作日志查询结果"));
}

void RegisterLogScreens()
{
    // Registered as a modal screen under the same name the window gives itself.
    ScreenRegistry::registerModal<TfrmLog>(QStringLiteral("TfrmLog"));
}
