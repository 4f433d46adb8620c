#include "LogFrm.h"
#include "ChooseAuthorityForLogFrm.h"
#include "core/Database.h"
#include "core/Rights.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridExport.h"
#include "ui/GridPrint.h"
#include "ui/GridStyle.h"
#include "ui/GridTableView.h"
#include "ui/GuardedAction.h"
#include "ui/Messages.h"
#include "ui/NullableDateEdit.h"
#include "core/RecordSet.h"
#include "ui/ScreenRegistry.h"
#include "ui/WidgetFills.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}
} // namespace

TfrmLog::TfrmLog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmLog"));
    setWindowTitle(QStringLiteral("操作日志"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(900, 600);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tlbLog"));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    lay->addWidget(bar);
    auto addButton = [&](QAction *a, const char *name, const char *icon) {
        a->setIcon(QIcon::fromTheme(QLatin1String(icon)));
        bar->addAction(a);
        auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(a));
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto *actSearch = new GuardedAction(QStringLiteral("查询 &F"), QStringLiteral("S01M05E01"), true, this);
    connect(actSearch, &GuardedAction::granted, this, [this] {
        try {
            reopen();
        } catch (const DbError &e) {
            Messages::error(e.message());
        }
    });
    addButton(actSearch, "btnSearch", "edit-find");
    // Delete and clear check their rights themselves: they act only on a list with rows.
    auto *actDelete = new QAction(QStringLiteral("删除 &D"), this);
    connect(actDelete, &QAction::triggered, this, &TfrmLog::deleteCurrent);
    addButton(actDelete, "btnDelete", "edit-delete");
    auto *actClear = new QAction(QStringLiteral("清空 &T"), this);
    connect(actClear, &QAction::triggered, this, &TfrmLog::clearAll);
    addButton(actClear, "btnClear", "edit-clear");
    auto *actExport = new GuardedAction(QStringLiteral("导出 &E"), QStringLiteral("S01M05E04"), true, this);
    connect(actExport, &GuardedAction::granted, this, [this] { ExportGrid(m_grid, QStringLiteral("操作日志"), true); });
    addButton(actExport, "btnExport", "document-save-as");
    auto *actPrint = new QAction(QStringLiteral("打印 &P"), this);
    connect(actPrint, &QAction::triggered, this, &TfrmLog::printList);
    m_print = addButton(actPrint, "btnPrint", "document-print");
    auto *actHelp = new QAction(QStringLiteral("帮助 &H"), this);
    addButton(actHelp, "btnHelp", "help-contents");
    auto *actClose = new QAction(QStringLiteral("关闭 &C"), this);
    connect(actClose, &QAction::triggered, this, &QDialog::reject);
    addButton(actClose, "btnClose", "window-close");

    auto *fields = new QGridLayout;
    lay->addLayout(fields);
    m_oCode = new QLineEdit(this);
    m_oCode->setObjectName(QStringLiteral("edtLogOCode"));
    m_oName = new QComboBox(this);
    m_oName->setObjectName(QStringLiteral("cbbLogOName"));
    m_oName->setEditable(true);
    m_oDept = new QComboBox(this);
    m_oDept->setObjectName(QStringLiteral("cbbLogODept"));
    m_oDept->setEditable(true);
    m_aCode = new QLineEdit(this);
    m_aCode->setObjectName(QStringLiteral("edtLogACode"));
    m_aName = new QComboBox(this);
    m_aName->setObjectName(QStringLiteral("cbbAuthorityName"));
    m_aName->setEditable(true);
    m_from = new NullableDateEdit(this);
    m_from->setObjectName(QStringLiteral("dtpLogDateBegin"));
    m_to = new NullableDateEdit(this);
    m_to->setObjectName(QStringLiteral("dtpLogDateEnd"));
    fields->addWidget(caption(QStringLiteral("用户编号："), this), 0, 0);
    fields->addWidget(m_oCode, 0, 1);
    fields->addWidget(caption(QStringLiteral("用户名称："), this), 0, 2);
    fields->addWidget(m_oName, 0, 3);
    fields->addWidget(caption(QStringLiteral("用户部门："), this), 0, 4);
    fields->addWidget(m_oDept, 0, 5);
    fields->addWidget(caption(QStringLiteral("权限代码："), this), 1, 0);
    fields->addWidget(m_aCode, 1, 1);
    fields->addWidget(caption(QStringLiteral("权限名称："), this), 1, 2);
    fields->addWidget(m_aName, 1, 3);
    fields->addWidget(caption(QStringLiteral("日期始于："), this), 1, 4);
    fields->addWidget(m_from, 1, 5);
    fields->addWidget(caption(QStringLiteral("日期止于："), this), 1, 6);
    fields->addWidget(m_to, 1, 7);
    for (int c : {1, 3, 5, 7})
        fields->setColumnStretch(c, 1);

    // Entering a drop-down refreshes its list; the rights drop-down opens the tree.
    m_oName->installEventFilter(this);
    m_oName->lineEdit()->installEventFilter(this);
    m_oDept->installEventFilter(this);
    m_oDept->lineEdit()->installEventFilter(this);
    m_aName->installEventFilter(this);
    m_aName->lineEdit()->installEventFilter(this);

    m_grid = new ConfiguredGrid(this);
    m_grid->setObjectName(QStringLiteral("grdLog"));
    lay->addWidget(m_grid, 1);
    m_rs = new RecordSet(this);
    m_grid->setRecordSet(m_rs);
    // The list's columns are fixed here; only the common colouring applies.
    TDicGrid def;
    ApplyGridStyle(def, m_grid, -1);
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
    m_grid->setColumns(cols);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Footer with the row count and value lists in the titles to narrow what was found.
    m_grid->setFooter(true, 0, QStringLiteral("合计"));
    m_grid->setFooterCountColumn(1);
    m_grid->setTitleFilters(true);
    m_grid->setEmptyText(QStringLiteral("请输入条件后点击“查询”。"));

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    m_count = new QLabel(QStringLiteral("记录总数：0"), this);
    m_count->setObjectName(QStringLiteral("lblCount"));
    status->addWidget(m_count);
    lay->addWidget(status);

    m_print->setEnabled(!NoAuthority(QStringLiteral("S01M05E05"), false));
}

bool TfrmLog::eventFilter(QObject *watched, QEvent *event)
{
    const bool enter = event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress;
    if (enter) {
        if (watched == m_oName || watched == m_oName->lineEdit()) {
            if (event->type() == QEvent::FocusIn || m_oName->count() == 0) {
                const QString text = m_oName->currentText();
                QSignalBlocker block(m_oName);
                m_oName->clear();
                m_oName->addItem(QString());
                for (const QVariantMap &r : Db::rows(QStringLiteral("select OperatorName from DicOperator where OperatorType = ? order by OperatorCode"),
                                                     {QStringLiteral("操作员")}))
                    m_oName->addItem(Db::value(r, QStringLiteral("OperatorName")).toString());
                m_oName->setCurrentText(text);
            }
        } else if (watched == m_oDept || watched == m_oDept->lineEdit()) {
            if (event->type() == QEvent::FocusIn || m_oDept->count() == 0) {
                const QString text = m_oDept->currentText();
                FillOtherCombo(QStringLiteral("部门资料"), true, m_oDept);
                m_oDept->setCurrentText(text);
            }
        } else if ((watched == m_aName || watched == m_aName->lineEdit()) && event->type() == QEvent::MouseButtonPress) {
            chooseAuthority();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && (watched == m_aName || watched == m_aName->lineEdit())) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier)) {
            chooseAuthority();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmLog::chooseAuthority()
{
    TfrmChooseAuthorityForLog dlg(this);
    dlg.move(m_aName->mapToGlobal(QPoint(0, m_aName->height())));
    if (dlg.exec() == QDialog::Accepted)
        setAuthority(dlg.authorityCode(), dlg.authorityName());
}

void TfrmLog::setAuthority(const QString &code, const QString &name)
{
    m_aCode->setText(code);
    m_aName->setCurrentText(name);
}

void TfrmLog::searchStatement(QString *sql, QVariantList *binds) const
{
    QString s = QStringLiteral("select * from SysLog left join DicAuthority on SysLog.LogACode = DicAuthority.AuthorityCode where 1=1");
    QVariantList b;
    auto add = [&](const QString &text, const char *column) {
        if (text.isEmpty())
            return;
        s += QStringLiteral(" and %1 = ?").arg(QLatin1String(column));
        b << text;
    };
    add(m_oCode->text(), "LogOCode");
    add(m_oName->currentText(), "LogOName");
    add(m_oDept->currentText(), "LogODept");
    // The right's name only shows the choice; the code filters.
    add(m_aCode->text(), "LogACode");
    // Whole days: from the start of the first day to before the day after the last.
    const QDate from = m_from->nullableDate();
    const QDate to = m_to->nullableDate();
    if (from.isValid()) {
        s += QStringLiteral(" and LogDate >= ?");
        b << QDateTime(from, QTime(0, 0));
    }
    if (to.isValid()) {
        s += QStringLiteral(" and LogDate < ?");
        b << QDateTime(to.addDays(1), QTime(0, 0));
    }
    s += QStringLiteral(" order by LogID");
    *sql = s;
    *binds = b;
}

void TfrmLog::reopen()
{
    QString sql;
    QVariantList binds;
    searchStatement(&sql, &binds);
    m_rs->setQuery(sql, binds);
    m_rs->open();
    m_rs->fetchAll();   // the count shows every row found
    fitColumns();
    showCount();
}

void TfrmLog::fitColumns()
{
    // The fixed widths are the minimum; a larger font widens what would be cut.
    const QList<GridColumn> cols = m_grid->columns();
    for (int c = 0; c < cols.size(); ++c) {
        m_grid->view()->resizeColumnToContents(c);
        m_grid->view()->setColumnWidth(c, qBound(cols.at(c).width, m_grid->view()->columnWidth(c), 400));
    }
}

void TfrmLog::showCount()
{
    m_count->setText(QStringLiteral("记录总数：%1").arg(m_rs->rowCount()));
}

void TfrmLog::search()
{
    if (NoAuthority(QStringLiteral("S01M05E01"), true))
        return;
    try {
        reopen();
    } catch (const DbError &e) {
        Messages::error(e.message());
    }
}

void TfrmLog::deleteCurrent()
{
    if (!m_rs->isOpen() || m_rs->rowCount() == 0)
        return;
    const int row = m_grid->currentSourceRow() >= 0 ? m_grid->currentSourceRow() : m_rs->currentRow();
    if (row < 0)
        return;
    if (NoAuthority(QStringLiteral("S01M05E02"), true))
        return;
    if (!Messages::ask(QStringLiteral("删除操作不可恢复，您确定要删除当前操作日志吗？"), QStringLiteral("询问")))
        return;
    const QVariant id = m_rs->value(row, QStringLiteral("LogID"));
    try {
        Db::exec(QStringLiteral("delete from SysLog where LogID = ?"), {id});
        // Same statement and values again.
        m_rs->open();
        m_rs->fetchAll();
        showCount();
    } catch (const DbError &e) {
        Messages::error(e.message());
    }
}

void TfrmLog::clearAll()
{
    if (!m_rs->isOpen() || m_rs->rowCount() == 0)
        return;
    if (NoAuthority(QStringLiteral("S01M05E03"), true))
        return;
    if (!Messages::ask(QStringLiteral("清空操作不可恢复，您确定要清空所有操作日志吗？"), QStringLiteral("询问")))
        return;
    try {
        Db::exec(QStringLiteral("delete from SysLog"));
    } catch (const DbError &e) {
        Messages::error(e.message());
        return;
    }
    search();
}

void TfrmLog::exportList()
{
    if (NoAuthority(QStringLiteral("S01M05E04"), true))
        return;
    ExportGrid(m_grid, QStringLiteral("操作日志"), true);
}

void TfrmLog::printList()
{
    PrintGrid(m_grid, QStringLiteral("操作日志查询结果"));
}

void RegisterLogScreens()
{
    ScreenRegistry::registerDialog(QStringLiteral("TfrmLog"), [](QWidget *parent) {
        TfrmLog dlg(parent);
        dlg.exec();
    });
}
