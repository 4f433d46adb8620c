/*
 * A database console screen with three panes: the tables and the fields of the current table; a
 * statement editor with keyword buttons over a result grid; and a library of stored statements
 * with title, content and note. Double-clicking a table, field or library entry pastes text into
 * the editor. runStatement hands the editor text to SqlConsole::run and shows either the rows it
 * returned or the error or affected count. Library entries are changed through the frame's binder:
 * new, edit and copy switch to edit mode with SetEdit, and save or delete post the changes and
 * apply them with SqlConsole::applyStatements before SetDefault returns to browsing.
 */
#include "SqlMngFrm.h"

#include "core/DbError.h"
#include "core/RecordSet.h"
#include "core/SqlConsole.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FieldBinder.h"
#include "ui/FixedColumns.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Shown whenever a run returns no rows, with the error or outcome added below it.
const QString kNoResult = QStringLiteral("当前语句(Update/Inser into)无需返回结果或语句执行有误，请自行核实。");
using Guard = ScreenFrame::Guard;

// The keyword buttons: object name, caption, text inserted at the caret.
struct Keyword {
    const char *name;
    const char *caption;
    const char *text;
};
// The constructor lays these out eight to a row in this order. Where the inserted text has no
// trailing space, as with "%" or "(", it joins the next token directly.
const Keyword Keywords[] = {
    {"btnKeySelect", "Select", "Select "},       {"btnKeyInsert", "Insert Into", "Insert Into "}, {"btnKeyUpdate", "Update", "UpDate "},
    {"btnKeyDelete", "Delete", "Delete "},       {"btnKeyCount", "Count", "Count "},             {"btnKeyFrom", "From", "From "},
    {"btnKeyAnd", "And", "And "},                {"btnKeyOr", "Or", "Or "},                       {"btnKeyLike", "Like", "Like "},
    {"btnKeyWhere", "Where", "Where "},          {"btnKeyEq", "=", "= "},                         {"btnKeyGt", ">", "> "},
    {"btnKeyLt", "<", "< "},                     {"btnKeyNe", "<>", "<>"},                        {"btnKeyGe", ">=", ">= "},
    {"btnKeyLe", "<=", "<= "},                   {"btnKeyPercent", "%", "%"},                     {"btnKeyStar", "*", "* "},
    {"btnKeyLParen", "(", "("},                  {"btnKeyRParen", ")", ")"},                      {"btnKeyGroupBy", "Group By", "Group By "},
    {"btnKeyOrderBy", "Order By", "Order By "},  {"btnKeyDesc", "desc", "Desc "},                 {"btnKeyLeftJoin", "Left Join", "Left Join "},
    {"btnKeyRightJoin", "Right Join", "Right Join "}, {"btnKeyInnerJoin", "Inner Join", "Inner Join "}, {"btnKeyFullJoin", "Full Join", "Full Join "},
    {"btnKeyHash", "#", "#"},                    {"btnKeyPlus", "+", "+"},                        {"btnKeyMinus", "-", "-"},
    {"btnKeySet", "Set", "Set "},
};

QLabel *heading(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return l;
}
}

TfrmSqlMng::TfrmSqlMng(QWidget *parent) : ModuleScreen("TfrmSqlMng", QStringLiteral("数据库后台"), parent)
{
    ScreenFrame *f = frame();
    auto *tableLabel = f->make<QLabel>("lblTables");
    tableLabel->setText(QStringLiteral("【表格明细表】"));
    f->toolBar()->addWidget(tableLabel);
    f->addSeparator();
    f->addCommand({"btnRun", QStringLiteral("运行 &R"), QString(), Guard::Silent, "media-playback-start"}, [this] { runStatement(); });
    f->addCommand({"btnClear", QStringLiteral("清空 &L"), QString(), Guard::Silent, "edit-clear"}, [this] { clearStatement(); });
    f->addSeparator();
    f->addCommand({"btnNew", QStringLiteral("新建 &N"), QString(), Guard::Silent, "document-new"}, [this] { newStatement(); });
    f->addCommand({"btnEdit", QStringLiteral("编辑 &E"), QString(), Guard::Silent, "document-properties"}, [this] { editStatement(); });
    f->addCommand({"btnCopy", QStringLiteral("复制 &C"), QString(), Guard::Silent, "edit-copy"}, [this] { copyStatement(); });
    f->addCommand({"btnDelete", QStringLiteral("删除 &D"), QString(), Guard::Silent, "edit-delete"}, [this] { deleteStatement(); });
    f->addCommand({"btnSave", QStringLiteral("保存 &S"), QString(), Guard::Silent, "document-save"}, [this] { saveStatement(); });
    f->addSeparator();
    f->addCommand({"btnClose", QStringLiteral("关闭 &C"), QString(), Guard::Silent, "window-close"}, [this] { closeScreen(); });

    m_tables = f->addRecordSet("cdsTables");
    m_statements = f->addRecordSet("cdsStatement");
    m_result = f->addRecordSet("cdsResult");
    // Tool grids: the common colouring of the grid engine, no stored layout.
    m_tableGrid = f->addGrid("dbgrdhTables", -1, m_tables);
    m_tableGrid->setColumns(FixedColumns({{"ShowText", "表名", 110}, {"FormName", "窗体名", 110}, {"TableName", "表格名", 110}}));
    m_tableGrid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_statementGrid = f->addGrid("dbgrdhStatement", -1, m_statements);
    // The id column stays hidden and read-only, so the title is the only column the user sees.
    GridColumn id;
    id.field = QStringLiteral("SmID");
    id.caption = QStringLiteral("语句ID");
    id.visible = false;
    id.readOnly = true;
    QList<GridColumn> libraryColumns{id};
    libraryColumns << FixedColumns({{"SmTitle", "语句标题", 220}});
    m_statementGrid->setColumns(libraryColumns);
    m_statementGrid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_resultGrid = f->addGrid("dbgrdhResult", -1, m_result);
    m_resultGrid->setEmptyText(QStringLiteral("运行返回记录的语句后，结果显示在这里。"));

    m_fields = f->make<QListWidget>("lstFields");
    m_sql = f->make<QPlainTextEdit>("mmoSQL");
    m_sql->setPlaceholderText(QStringLiteral("在这里输入要执行的语句"));
    m_title = f->make<QLineEdit>("edtSmTitle");
    m_content = f->make<QPlainTextEdit>("mmoSmContent");
    m_memo = f->make<QPlainTextEdit>("mmoSmMemo");
    m_memo->setMaximumHeight(60);
    f->bind(m_title, m_statements, QStringLiteral("SmTitle"));
    f->bind(m_content, m_statements, QStringLiteral("SmContent"));
    f->bind(m_memo, m_statements, QStringLiteral("SmMemo"));

    auto *warning = f->make<QLabel>("lblWarning");
    warning->setText(QStringLiteral("【修改后台是极其危险的操作，请慎重！】"));
    warning->setStyleSheet(QStringLiteral("color: #E74C3C; font-weight: bold;"));

    // Left: tables over their fields.
    auto *left = new QSplitter(Qt::Vertical, this);
    left->addWidget(m_tableGrid);
    auto *fieldBox = new QWidget(left);
    auto *fl = new QVBoxLayout(fieldBox);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(heading(fieldBox, QStringLiteral("【字段明细表】")));
    fl->addWidget(m_fields, 1);
    left->addWidget(fieldBox);

    // Middle: keyword buttons, the statement to run and the result.
    auto *keys = new QWidget(this);
    keys->setObjectName(QStringLiteral("pnlKeywords"));
    auto *kl = new QGridLayout(keys);
    kl->setContentsMargins(0, 0, 0, 0);
    kl->setSpacing(2);
    int i = 0;
    for (const Keyword &k : Keywords) {
        auto *b = f->make<QPushButton>(k.name);
        b->setText(QString::fromUtf8(k.caption));
        // Without focus the buttons do not take the caret from the editor, so the text goes where
        // the user was typing.
        b->setFocusPolicy(Qt::NoFocus);
        // Row i / 8 and column i % 8: the eleventh keyword, "=" at i = 10, goes to row 1, column
        // 2.
        kl->addWidget(b, i / 8, i % 8);
        // The text is converted once and captured by value, so each button inserts its own string.
        connect(b, &QPushButton::clicked, this, [this, text = QString::fromUtf8(k.text)] { insertText(text); });
        ++i;
    }
    auto *statementBox = new QWidget(this);
    auto *sl = new QVBoxLayout(statementBox);
    sl->setContentsMargins(0, 0, 0, 0);
    auto *sqlHead = new QHBoxLayout;
    sqlHead->addWidget(heading(statementBox, QStringLiteral("【待执行查询语句】")));
    sqlHead->addStretch(1);
    sqlHead->addWidget(warning);
    sl->addLayout(sqlHead);
    sl->addWidget(keys);
    sl->addWidget(m_sql, 1);
    auto *middle = new QSplitter(Qt::Vertical, this);
    middle->addWidget(statementBox);
    middle->addWidget(m_resultGrid);
    middle->setStretchFactor(0, 2);
    middle->setStretchFactor(1, 3);
    middle->setSizes({260, 420});

    // Right: the library with the stored statement and its note.
    auto *library = new QWidget(this);
    auto *ll = new QVBoxLayout(library);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(m_statementGrid, 2);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("标题 "), library));
    titleRow->addWidget(m_title, 1);
    ll->addLayout(titleRow);
    ll->addWidget(heading(library, QStringLiteral("【供参考查询语句】")));
    ll->addWidget(m_content, 2);
    ll->addWidget(new QLabel(QStringLiteral("备注："), library));
    ll->addWidget(m_memo);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(middle);
    split->addWidget(library);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 5);
    split->setStretchFactor(2, 2);
    split->setSizes({330, 700, 280});
    f->content()->setContentsMargins(2, 2, 2, 2);
    f->content()->addWidget(split, 1);
    auto *status = f->make<QLabel>("lblResult");
    f->statusBar()->addWidget(status, 1);

    // New, edit, copy, close and the library grid have their flags set the opposite way to delete
    // and save. deleteStatement and saveStatement also return early unless editing(), which
    // matches this split.
    f->declareStates({{"btnNew", true, false},
                      {"btnEdit", true, false},
                      {"btnCopy", true, false},
                      {"btnDelete", false, true},
                      {"btnSave", false, true},
                      {"btnClose", true, false},
                      {m_statementGrid, true, false}});
    f->declareInputs({m_title, m_content, m_memo});

    // Changing the current table reloads the field list.
    connect(m_tables, &RecordSet::currentChanged, this, [this] { TryDb([this] { loadFields(); }); });
    connect(m_tableGrid->view(), &QAbstractItemView::doubleClicked, this, [this] { insertTableName(); });
    connect(m_fields, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { insertFieldName(item->text()); });
    connect(m_statementGrid->view(), &QAbstractItemView::doubleClicked, this, [this] { takeLibraryStatement(); });
    // A plain text edit receives mouse events on its viewport, so the filter is installed there
    // rather than on the widget.
    m_content->viewport()->installEventFilter(this);
    // Keeps the title, content and note inputs in step with the library row that is current.
    connect(m_statements, &RecordSet::currentChanged, this, [this] { frame()->binder(m_statements)->refresh(); });

    TryDb([this] {
        // The library is opened before its grid and binder are attached; SetDefault afterwards
        // puts the screen in browse mode.
        SqlConsole::openStatements(m_statements);
        m_statementGrid->setRecordSet(m_statements);
        frame()->binder(m_statements)->refresh();
        SqlConsole::openTables(m_tables);
        m_tableGrid->setRecordSet(m_tables);
    });
    SetDefault();
}

bool TfrmSqlMng::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click on the stored statement takes it, as on its library row.
    if (watched == m_content->viewport() && event->type() == QEvent::MouseButtonDblClick && !editing()) {
        takeLibraryStatement();
        return true;
    }
    return ModuleScreen::eventFilter(watched, event);
}

void TfrmSqlMng::loadFields()
{
    m_fields->clear();
    // With no current table the field list is simply left empty.
    if (m_tables->currentRow() < 0)
        return;
    const QString table = m_tables->fieldValue(QStringLiteral("TableName")).toString();
    try {
        m_fields->addItems(SqlConsole::fieldNames(table));
    } catch (const DbError &) {
        Messages::info(QStringLiteral("当前表为虚拟表名，并不存在，所以无法加载字段名。"));
    }
}

void TfrmSqlMng::insertText(const QString &text)
{
    m_sql->insertPlainText(text);
    m_sql->setFocus();
}

void TfrmSqlMng::insertTableName()
{
    if (m_tables->currentRow() >= 0)
        insertText(m_tables->fieldValue(QStringLiteral("TableName")).toString());
}

void TfrmSqlMng::insertFieldName(const QString &field)
{
    // A comma is appended so several fields clicked in a row form a column list.
    insertText(field + QLatin1Char(','));
}

void TfrmSqlMng::takeLibraryStatement()
{
    // Replaces the whole editor text, unlike the keyword and name inserts, which insert at the
    // caret.
    if (m_statements->currentRow() >= 0)
        m_sql->setPlainText(m_statements->fieldValue(QStringLiteral("SmContent")).toString());
}

void TfrmSqlMng::runStatement()
{
    auto *status = findChild<QLabel *>(QStringLiteral("lblResult"));
    const SqlConsole::RunOutcome r = SqlConsole::run(m_result, m_sql->toPlainText());
    // The grid takes the columns of whatever the statement returned, as
    // wide as what was read needs (within reason).
    m_resultGrid->setRecordSet(m_result);
    if (r.rows) {
        m_resultGrid->view()->resizeColumnsToContents();
        for (int c = 0; c < m_resultGrid->columnCount(); ++c)
            m_resultGrid->view()->setColumnWidth(c, qBound(60, m_resultGrid->view()->columnWidth(c) + 8, 320));
        // The count covers only the rows read so far; the note is added when more can still be
        // fetched.
        status->setText(QStringLiteral("返回 %1 条记录").arg(m_result->rowCount()) + (m_result->canFetchMore() ? QStringLiteral("（滚动可读取更多）") : QString()));
        return;
    }
    // The database's own words, or what a change did, under the usual message.
    QString detail;
    // An error message takes priority; a negative affected count means no count, so the plain
    // message is used.
    if (!r.error.isEmpty())
        detail = QStringLiteral("数据库返回的错误：") + r.error;
    else if (r.affected >= 0)
        detail = QStringLiteral("语句已执行，影响了 %1 条记录。").arg(r.affected);
    else
        detail = QStringLiteral("语句已执行。");
    status->setText(detail);
    Messages::info(kNoResult + QStringLiteral("\n\n") + detail);
}

void TfrmSqlMng::clearStatement()
{
    m_sql->clear();
    // The result is closed and then reattached so the grid shows empty instead of the old rows.
    m_result->close();
    m_resultGrid->setRecordSet(m_result);
    findChild<QLabel *>(QStringLiteral("lblResult"))->clear();
}

void TfrmSqlMng::newStatement()
{
    // After the insert, refreshing the binder shows the new row's empty fields in the inputs.
    m_statements->insert();
    frame()->binder(m_statements)->refresh();
    SetEdit();
    m_title->setFocus();
}

void TfrmSqlMng::editStatement()
{
    if (m_statements->currentRow() < 0)
        return;
    m_statements->edit();
    SetEdit();
}

void TfrmSqlMng::copyStatement()
{
    if (m_statements->currentRow() < 0)
        return;
    // The values are read before insert, because insert makes the new row current.
    const QVariant title = m_statements->fieldValue(QStringLiteral("SmTitle"));
    const QVariant content = m_statements->fieldValue(QStringLiteral("SmContent"));
    const QVariant memo = m_statements->fieldValue(QStringLiteral("SmMemo"));
    m_statements->insert();
    m_statements->setFieldValue(QStringLiteral("SmTitle"), title);
    m_statements->setFieldValue(QStringLiteral("SmContent"), content);
    m_statements->setFieldValue(QStringLiteral("SmMemo"), memo);
    frame()->binder(m_statements)->refresh();
    SetEdit();
    m_content->setFocus();
}

bool TfrmSqlMng::saveStatement()
{
    if (!editing())
        return false;
    // Edits in the inputs are written back into the row, switching it to edit state first if it is
    // only being browsed.
    if (m_statements->currentRow() >= 0) {
        if (m_statements->state() == RecordSet::State::Browse)
            m_statements->edit();
        frame()->binder(m_statements)->store();
    }
    m_statements->post();
    // A positive return is treated as failure: the first error is shown and the screen stays in
    // edit mode.
    if (SqlConsole::applyStatements(m_statements) > 0) {
        Messages::error(m_statements->lastErrors().first().message);
        return false;
    }
    SetDefault();
    return true;
}

void TfrmSqlMng::deleteStatement()
{
    if (!editing() || m_statements->currentRow() < 0)
        return;
    if (!Messages::ask(QStringLiteral("您确定要删除当前的查询语句示例吗？")))
        return;
    // A row never written just goes; a stored one is deleted at once.
    if (m_statements->state() == RecordSet::State::Insert) {
        m_statements->cancel();
    } else {
        if (m_statements->state() == RecordSet::State::Edit)
            m_statements->cancel();
        m_statements->remove();
        if (SqlConsole::applyStatements(m_statements) > 0) {
            Messages::error(m_statements->lastErrors().first().message);
            return;
        }
    }
    // Refreshes the inputs to whichever row is current now.
    frame()->binder(m_statements)->refresh();
    SetDefault();
}
