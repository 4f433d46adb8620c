/*
 * Runs one tab of the operator manager; the same code builds the operators tab or the roles tab,
 * told apart by m_kind. The constructor builds the commands, the edit panel bound to the record
 * set's Operator* columns, the grid, the rights tree with its pop-up menu, and the status label.
 * It then declares which controls are live in browse and in edit state. New, edit, save, cancel
 * and delete go through a RecordLifecycle built from the callbacks in buildLifecycle, and that
 * object calls SetEdit and SetDefault back. loadList reopens the list and picks the row to show;
 * showCurrent resets the password field and reads that row's rights into the tree.
 */
#include "OperatorMngPage.h"
#include "RightsTree.h"

#include "core/Operators.h"
#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"
#include "ui/FieldBinder.h"
#include "ui/FieldGrid.h"
#include "ui/Messages.h"
#include "ui/RecordLifecycle.h"
#include "ui/WidgetFills.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

namespace {
using Guard = ScreenFrame::Guard;

// Reads the enabled flag from a field that may hold a bool or text. A real bool is returned as it
// is. Otherwise only "1" or "true" count as true, ignoring case and surrounding spaces, so "yes",
// "0" or an empty value give false.
bool truthy(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString s = v.toString().trimmed().toLower();
    return s == QLatin1String("1") || s == QLatin1String("true");
}
} // namespace

OperatorMngPage::OperatorMngPage(Kind kind, const QList<RightEntry> &catalogue, const QString &connection, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_connection(connection)
{
    // Every operator-only widget and command below is created only when this is true; the roles
    // tab leaves those pointers null.
    const bool ops = isOperators();
    // Component names of the two tabs: the operator one, or the role one.
    auto n = [ops](const char *op, const char *role) { return ops ? op : role; };
    setObjectName(QLatin1String(n("tsOperator", "tsRole")));
    m_frame = new ScreenFrame(this);
    ScreenFrame *f = m_frame;

    // Each command gets a component name, a caption with accelerator, a right code, a guard and an
    // icon name. New, edit, delete and choose carry a right code. Edit, delete and choose also
    // pass hasCurrent as an extra condition, so they need a current row.
    f->addCommand({n("btnOperatorNew", "btnRoleNew"), QStringLiteral("新建 &N"), QLatin1String(n("S01M03A01", "S01M03B01")), Guard::Logged,
                   "document-new"},
                  [this] { newRecord(); });
    f->addCommand({n("btnOperatorEdit", "btnRoleEdit"), QStringLiteral("编辑 &E"), QLatin1String(n("S01M03A02", "S01M03B02")), Guard::Logged,
                   "document-properties", [this] { return hasCurrent(); }},
                  [this] { editRecord(); });
    f->addCommand({n("btnOperatorDelete", "btnRoleDelete"), QStringLiteral("删除 &D"), QLatin1String(n("S01M03A03", "S01M03B03")),
                   Guard::Logged, "edit-delete", [this] { return hasCurrent(); }},
                  [this] { deleteRecord(); });
    // Refresh reloads the list through loadList, keeping the current code; only the operators tab
    // has it.
    if (ops)
        f->addCommand({"btnOperatorRefresh", QStringLiteral("刷新 &R"), QString(), Guard::Logged, "view-refresh"}, [this] { loadList(); });
    f->addCommand({n("btnOperatorClose", "btnRoleClose"), QStringLiteral("关闭 &C"), QString(), Guard::Logged, "window-close"},
                  [this] { emit closeRequested(); });
    f->addSeparator();
    // Save and cancel come after the separator; setEditCommands registers them with the frame
    // below.
    f->addCommand({n("btnOperatorSave", "btnRoleSave"), QStringLiteral("保存 &S"), QString(), Guard::Logged, "document-save"},
                  [this] { saveRecord(); });
    f->addCommand({n("btnOperatorCancel", "btnRoleCancel"), QStringLiteral("取消 &U"), QString(), Guard::Logged, "edit-undo"},
                  [this] { cancelRecord(); });
    if (ops)
        f->addCommand({"btnOperatorRead", QStringLiteral("读取"), QString(), Guard::Logged, "document-revert"}, [this] { readRights(); });
    // "选择 &K" runs the edit command of its own tab again (with its right).
    f->addCommand({n("btnOperatorChoose", "btnRoleChoose"), QStringLiteral("选择 &K"), QLatin1String(n("S01M03A02", "S01M03B02")),
                   Guard::Logged, "edit-select-all", [this] { return hasCurrent(); }},
                  [this] { editRecord(); });
    f->toolBar()->setObjectName(QLatin1String(n("tlbOperator", "tlbRole")));
    // The frame is told which of its commands are save and cancel.
    f->setEditCommands(QLatin1String(n("btnOperatorSave", "btnRoleSave")), QLatin1String(n("btnOperatorCancel", "btnRoleCancel")));

    // Edit panel.
    m_code = f->make<QLineEdit>(n("edtOperatorCode", "edtRoleCode"));
    m_name = f->make<QLineEdit>(n("edtOperatorName", "edtRoleName"));
    m_remark = f->make<QPlainTextEdit>(n("mmoOperatorRemark", "mmoRoleRemark"));
    // Caps the remark box at 56 pixels. Tab moves focus on to the next field instead of inserting
    // a tab character.
    m_remark->setMaximumHeight(56);
    m_remark->setTabChangesFocus(true);
    m_enabled = f->make<QCheckBox>(n("chkOperatorEnabled", "chkRoleEnabled"));
    m_enabled->setText(ops ? QStringLiteral("启用当前用户") : QStringLiteral("启用当前角色"));
    // These widgets are handed to declareInputs at the end of the constructor. The operators tab
    // appends its extra inputs further down.
    QList<QWidget *> inputs{m_code, m_name, m_remark, m_enabled};
    QList<QLineEdit *> contacts;
    if (ops) {
        // The operators panel uses three columns and the roles panel two; in both, the remark
        // spans two cells.
        FieldGrid fields(f->content(), 3);
        fields.add(QStringLiteral("操作员编号："), m_code);
        fields.add(QStringLiteral("操作员名称："), m_name);
        // The stored password is never read back: the field is for a new one.
        m_password = f->make<QLineEdit>("edtPassWord");
        m_password->setEchoMode(QLineEdit::Password);
        m_clearPassword = f->make<QCheckBox>("chkClearPassWord");
        m_clearPassword->setText(QStringLiteral("清除密码"));
        auto *pw = new QHBoxLayout;
        pw->addWidget(m_password, 1);
        pw->addWidget(m_clearPassword);
        fields.add(QStringLiteral("操作员密码："), pw);
        m_role = f->make<QComboBox>("cbbOperatorRole");
        m_dept = f->make<QComboBox>("cbbOperatorDept");
        // The department box is editable, so a department not in the list can be typed.
        m_dept->setEditable(true);
        fields.add(QStringLiteral("操作员角色："), m_role);
        fields.add(QStringLiteral("操作员部门："), m_dept);
        auto *tel = f->make<QLineEdit>("edtOperatorTel");
        auto *mail = f->make<QLineEdit>("edtOperatorMail");
        auto *im = f->make<QLineEdit>("edtOperatorIM");
        auto *mp = f->make<QLineEdit>("edtOperatorMP");
        fields.add(QStringLiteral("操作员电话："), tel);
        fields.add(QStringLiteral("操作员邮箱："), mail);
        fields.add(QStringLiteral("操作员ＩＭ："), im);
        fields.add(QStringLiteral("操作员手机："), mp);
        fields.add(QStringLiteral("注　　　释："), m_remark, 2);
        fields.add(QString(), m_enabled);
        // The order here must match the column names bound by index further down: tel, mail, IM,
        // mobile.
        contacts = {tel, mail, im, mp};
        inputs << m_password << m_clearPassword << m_role << m_dept << tel << mail << im << mp;
        // Clearing the password and typing a new one exclude each other.
        connect(m_clearPassword, &QCheckBox::toggled, this, [this](bool on) {
            if (on)
                m_password->clear();
            m_password->setEnabled(!on);
        });
        // The filter goes on both drop-downs and on the editable department box's line edit. Focus
        // and clicks inside the typed text then reach eventFilter too. The role box is not
        // editable, so it has no line edit.
        for (QComboBox *c : {m_role, m_dept}) {
            c->installEventFilter(this);
            if (c->lineEdit())
                c->lineEdit()->installEventFilter(this);
        }
    } else {
        FieldGrid fields(f->content(), 2);
        fields.add(QStringLiteral("角色编号："), m_code);
        fields.add(QStringLiteral("角色名称："), m_name);
        fields.add(QStringLiteral("注　　释："), m_remark, 2);
        fields.add(QString(), m_enabled);
    }

    // Both tabs bind to the same Operator* column names. The kind of row is told apart by the
    // OperatorType value set on new rows and by the type passed to openList.
    m_rs = f->addRecordSet(n("cdsOperator", "cdsRole"));
    m_grid = f->addGrid(n("grdOperator", "grdRole"), ops ? 7 : 8, m_rs);
    f->bind(m_code, m_rs, QStringLiteral("OperatorCode"));
    f->bind(m_name, m_rs, QStringLiteral("OperatorName"));
    f->bind(m_remark, m_rs, QStringLiteral("OperatorRemark"));
    f->bind(m_enabled, m_rs, QStringLiteral("OperatorEnabled"));
    if (ops) {
        f->bind(m_role, m_rs, QStringLiteral("OperatorRole"));
        f->bind(m_dept, m_rs, QStringLiteral("OperatorDept"));
        // Paired with contacts by index, so both lists must keep the same four entries in the same
        // order.
        const char *fields[] = {"OperatorTel", "OperatorMail", "OperatorIM", "OperatorMP"};
        for (int i = 0; i < contacts.size(); ++i)
            f->bind(contacts.at(i), m_rs, QLatin1String(fields[i]));
    }

    // The rights tree beside the list, with its pop-up menu while editing.
    m_tree = new RightsTree(this);
    m_tree->setObjectName(QLatin1String(n("tvOperator", "tvRole")));
    // The tree is built from the shared catalogue, but its check states belong to this tab alone.
    m_tree->build(catalogue);
    m_treeMenu = new QMenu(this);
    m_treeMenu->setObjectName(QLatin1String(n("pmOperatorTree", "pmRoleTree")));
    // The menu entries are commands made by the frame and are not put on the tool bar. Their
    // edit-only state is declared together with the buttons below.
    m_treeMenu->addAction(f->makeCommand({n("mniOperatorCheckAll", "mniRoleCheckAll"), QStringLiteral("全选"), QString(), Guard::Logged},
                                         [this] { m_tree->checkAll(true); }));
    m_treeMenu->addAction(f->makeCommand({n("mniOperatorCheckNone", "mniRoleCheckNone"), QStringLiteral("全否"), QString(), Guard::Logged},
                                         [this] { m_tree->checkAll(false); }));
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens only while editing. SetDefault also hides its actions, so even a menu left
    // open does nothing in browse state.
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (editing())
            m_treeMenu->popup(m_tree->viewport()->mapToGlobal(at));
    });

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QLatin1String(n("splOperator", "splRole")));
    split->addWidget(m_grid);
    split->addWidget(m_tree);
    // The grid gets three parts of the width and the tree two, for example 600 and 400 pixels of
    // 1000.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    f->content()->addWidget(split, 1);

    // Check marks and a typed password are edits too, beside the bound fields.
    f->watchChanges([this] {
        QStringList marks;
        const QHash<QString, int> states = m_tree->states();
        for (auto it = states.cbegin(); it != states.cend(); ++it)
            marks << it.key() + QLatin1Char('=') + QString::number(it.value());
        marks.sort();
        return QVariant(marks);
    });
    if (m_password)
        f->watchChanges([this] { return QVariant(m_password->text() + (m_clearPassword->isChecked() ? QStringLiteral("\n清空") : QString())); });

    m_count = new QLabel(this);
    m_count->setObjectName(QLatin1String(n("lblOperatorCount", "lblRoleCount")));
    f->statusBar()->setObjectName(QLatin1String(n("stbOperator", "stbRole")));
    f->statusBar()->addWidget(m_count);

    // Each entry gives a control, then whether it is on while browsing, then whether it is on
    // while editing. Choose and the tree menu work only in edit mode.
    f->declareStates({
        {n("btnOperatorNew", "btnRoleNew"), true, false},
        {n("btnOperatorEdit", "btnRoleEdit"), true, false},
        {n("btnOperatorDelete", "btnRoleDelete"), true, false},
        {n("btnOperatorClose", "btnRoleClose"), true, false},
        {n("btnOperatorSave", "btnRoleSave"), false, true},
        {n("btnOperatorCancel", "btnRoleCancel"), false, true},
        {n("btnOperatorChoose", "btnRoleChoose"), false, true},
        {n("mniOperatorCheckAll", "mniRoleCheckAll"), false, true},
        {n("mniOperatorCheckNone", "mniRoleCheckNone"), false, true},
        {m_grid, true, false},
    });
    if (ops)
        f->declareStates({{"btnOperatorRefresh", true, false}, {"btnOperatorRead", true, true}});
    f->declareInputs(inputs);

    // While editing, a row change must not overwrite the edited panel or the tree. In browse state
    // it resets the password field and shows the new row's rights.
    connect(m_rs, &RecordSet::currentChanged, this, [this] {
        if (!editing())
            showCurrent();
    });

    // The lifecycle must exist before anything reaches SetEdit, which uses m_life without a check.
    // readRights, run by loadList, already copes with a null m_life.
    buildLifecycle();
    TryDb([this] { loadList(); });
    SetDefault();
}

// The type string decides which rows openList and remove work on, and which type a new row gets.
QString OperatorMngPage::type() const
{
    return isOperators() ? Operators::TypeOperator : Operators::TypeRole;
}

bool OperatorMngPage::hasCurrent() const
{
    // A current row of -1 means none, for example on an empty list.
    return m_rs->isOpen() && m_rs->currentRow() >= 0;
}

QString OperatorMngPage::currentCode() const
{
    return hasCurrent() ? m_rs->fieldValue(QStringLiteral("OperatorCode")).toString() : QString();
}

void OperatorMngPage::SetDefault()
{
    // Returns to browse state: the tree becomes read-only, its menu is hidden, and any typed
    // password, clear mark and placeholder are dropped. The screen is then told through
    // editingChanged(false).
    m_frame->applyState(EditState::Browse);
    m_tree->setEditable(false);
    for (QAction *a : m_treeMenu->actions())
        a->setVisible(false);
    if (m_password) {
        m_clearPassword->setChecked(false);
        m_password->clear();
        m_password->setPlaceholderText(QString());
    }
    emit editingChanged(false);
}

void OperatorMngPage::SetEdit()
{
    m_frame->applyState(EditState::Edit);
    // A stored row keeps its code and name: grants and documents refer to them.
    m_code->setReadOnly(!m_life->isNew());
    m_name->setReadOnly(!m_life->isNew());
    m_tree->setEditable(true);
    for (QAction *a : m_treeMenu->actions())
        a->setVisible(true);
    if (m_password)
        m_password->setPlaceholderText(m_life->isNew() ? QString() : QStringLiteral("不修改请留空"));
    emit editingChanged(true);
}

void OperatorMngPage::loadList(const QString &code)
{
    // The row to show is sought first by code, then by position. For example, with A, B and C
    // shown and B current at row 1, deleting B reloads A and C. No code matches, so row becomes
    // qBound(0, 1, 1) = 1, which is C.
    const QString keep = code.isEmpty() ? currentCode() : code;
    // When the list was not open yet, the position falls back to the first row.
    const int keepRow = m_rs->isOpen() ? m_rs->currentRow() : 0;
    Operators::openList(m_rs, type(), m_connection);
    int row = -1;
    // The loop stops at the first matching code. An empty keep code never matches, so the position
    // rule decides.
    for (int r = 0; r < m_rs->rowCount() && row < 0; ++r)
        if (!keep.isEmpty() && m_rs->value(r, QStringLiteral("OperatorCode")).toString() == keep)
            row = r;
    // A row that is gone leaves its place to the next one.
    if (row < 0 && m_rs->rowCount() > 0)
        row = qBound(0, keepRow, m_rs->rowCount() - 1);
    // On an empty list row stays -1, leaving no current row, so edit, delete and choose stay off.
    m_rs->setCurrentRow(row);
    // The binder refresh is needed because the current row was set directly; without it the panel
    // would still show the old row.
    m_frame->binder(m_rs)->refresh();
    showCurrent();
    showCount();
}

void OperatorMngPage::showCurrent()
{
    // Each row change drops a typed password and clear mark, so they never carry over to another
    // operator.
    if (m_password) {
        m_clearPassword->setChecked(false);
        m_password->clear();
    }
    readRights();
}

void OperatorMngPage::readRights()
{
    // A row not saved yet has no stored rights.
    const QString code = m_life && m_life->isNew() ? QString() : currentCode();
    // An empty code gives an empty hash, which clears the tree instead of reading grants.
    m_tree->showStates(code.isEmpty() ? QHash<QString, int>() : Operators::grantStates(code, m_connection));
}

void OperatorMngPage::showCount()
{
    m_count->setText(QStringLiteral("记录总数：%1").arg(m_rs->isOpen() ? m_rs->rowCount() : 0));
}

bool OperatorMngPage::eventFilter(QObject *watched, QEvent *event)
{
    // Entering a drop-down in edit mode refreshes its list.
    if (m_role && editing() && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)) {
        if (watched == m_role)
            TryDb([this] { fillRoles(); });
        else if (watched == m_dept || watched == m_dept->lineEdit())
            TryDb([this] { FillOtherCombo(QStringLiteral("部门资料"), false, m_dept); });
    }
    return QWidget::eventFilter(watched, event);
}

void OperatorMngPage::fillRoles()
{
    // The enabled roles; a role the operator already has stays listed even
    // when it has been disabled since.
    const QString current = m_role->currentText();
    // The empty first entry lets an operator have no role.
    QStringList names{QString()};
    names << Operators::enabledRoleNames(m_connection);
    if (!current.isEmpty() && !names.contains(current))
        names << current;
    // The combo emits no signals while it is cleared and refilled.
    const QSignalBlocker block(m_role);
    m_role->clear();
    m_role->addItems(names);
    // Picks the remembered text again; an empty text finds the empty first entry at index 0.
    m_role->setCurrentIndex(m_role->findText(current));
}

void OperatorMngPage::buildLifecycle()
{
    // The lifecycle calls these steps for the tab; each returns false to stop its action.
    RecordLifecycle::Steps st;
    st.current = [this] { return currentCode(); };
    st.setEditing = [this](bool edit) { edit ? SetEdit() : SetDefault(); };
    // A new row starts enabled and with this tab's type. All tree marks are cleared, and the count
    // is shown again because the inserted row already counts.
    st.startNew = [this] {
        m_rs->insert();
        m_rs->setFieldValue(QStringLiteral("OperatorEnabled"), true);
        m_rs->setFieldValue(QStringLiteral("OperatorType"), type());
        m_frame->binder(m_rs)->refresh();
        m_tree->checkAll(false);
        showCount();
        return true;
    };
    st.startEdit = [this] {
        m_rs->edit();
        return true;
    };
    st.store = [this] {
        // The panel is stored into the record set first, so the values read below include the
        // user's edits.
        m_frame->binder(m_rs)->store();
        const auto text = [this](const char *field) { return m_rs->fieldValue(QLatin1String(field)).toString(); };
        OperatorSave s;
        s.isNew = m_life->isNew();
        // Refused with who changed it and when if another workstation saved it meanwhile.
        bool known = false;
        // The version sent for the concurrency check is -1 for a new row or when the column holds
        // no number. Otherwise it is the number read, for example 7 from "7".
        const int read = m_rs->fieldValue(Operators::versionColumn()).toInt(&known);
        s.version = m_life->isNew() || !known ? -1 : read;
        OperatorRecord &r = s.record;
        r.code = text("OperatorCode");
        r.name = text("OperatorName");
        r.type = type();
        r.role = text("OperatorRole");
        r.dept = text("OperatorDept");
        r.tel = text("OperatorTel");
        r.fax = text("OperatorFax");
        r.mail = text("OperatorMail");
        r.im = text("OperatorIM");
        r.mp = text("OperatorMP");
        r.remark = text("OperatorRemark");
        r.enabled = truthy(m_rs->fieldValue(QStringLiteral("OperatorEnabled")));
        // The clear mark wins over typed text. With neither, s.password keeps its default and no
        // password is sent.
        if (m_password) {
            if (m_clearPassword->isChecked()) {
                s.password = OperatorSave::Password::Clear;
            } else if (!m_password->text().isEmpty()) {
                s.password = OperatorSave::Password::Set;
                s.plainPassword = m_password->text();
            }
        }
        // The check states go in the same save call, so the row and its grants are written
        // together.
        s.states = m_tree->states();

        const OperatorOutcome o = Operators::save(s, m_connection);
        if (!o.ok()) {
            // The edits stay on screen for another try.
            if (o.status == OperatorOutcome::HashFailed)
                Messages::error(refusalText(o.status, false) + (o.text.isEmpty() ? QString() : QLatin1Char('\n') + o.text));
            else if (o.status == OperatorOutcome::Changed)
                Messages::error(o.text);
            else
                Messages::info(refusalText(o.status, false));
            return false;
        }
        // The trimmed code is kept so stored can select the saved row after the reload.
        m_savedCode = r.code.trimmed();
        return true;
    };
    st.stored = [this] {
        // Reloading by code selects the saved row even if its position in the list changed.
        loadList(m_savedCode);
        Messages::info(isOperators() ? QStringLiteral("恭喜您，系统成功保存操作员及其权限！") : QStringLiteral("恭喜您，系统成功保存角色及其权限！"));
    };
    st.discard = [this] { m_rs->cancel(); };
    st.removeNoun = isOperators() ? QStringLiteral("操作员") : QStringLiteral("角色");
    // A code still in use shows the outcome's own text; other refusals use the delete wording of
    // refusalText.
    st.remove = [this](const QString &code) {
        const OperatorOutcome o = Operators::remove(type(), code, m_connection);
        if (!o.ok()) {
            Messages::info(o.status == OperatorOutcome::InUse ? o.text : refusalText(o.status, true));
            return false;
        }
        loadList();   // the deleted code is gone: the next row takes its place
        return true;
    };
    // The lifecycle is also given the record set and its version column.
    m_life = new RecordLifecycle(m_frame, std::move(st), this);
    m_life->setRecord(m_rs, Operators::versionColumn());
}

void OperatorMngPage::newRecord()
{
    // Nothing happens before the list has been opened.
    if (!m_rs->isOpen())
        return;
    // Focus moves to the code only when the lifecycle actually started the new row.
    if (m_life->beginNew())
        m_code->setFocus();
}

void OperatorMngPage::editRecord()
{
    // Editing and saving both need a current row.
    if (hasCurrent())
        m_life->beginEdit();
}

bool OperatorMngPage::saveRecord()
{
    if (!hasCurrent())
        return false;
    return m_life->save();
}

void OperatorMngPage::cancelRecord()
{
    // Cancel outside edit mode does nothing.
    if (!editing())
        return;
    m_life->cancel();
    // After cancelling, the panel, the tree and the count are shown again from the record set,
    // since a dropped new row lowers the count.
    m_frame->binder(m_rs)->refresh();
    showCurrent();
    showCount();
}

void OperatorMngPage::deleteRecord()
{
    // The lifecycle drives the delete and calls the remove step above; that step reloads the list
    // on success.
    m_life->remove();
}

// The deleting flag changes the wording only for NoManagerLeft. An unknown status gives an empty
// string.
QString OperatorMngPage::refusalText(int status, bool deleting) const
{
    const bool ops = isOperators();
    switch (status) {
    case OperatorOutcome::EmptyCode:
        return ops ? QStringLiteral("操作员编号不能为空，请输入操作员编号！") : QStringLiteral("角色编号不能为空，请输入角色编号！");
    case OperatorOutcome::EmptyName:
        return ops ? QStringLiteral("操作员名称不能为空，请输入操作员名称！") : QStringLiteral("角色名称不能为空，请输入角色名称！");
    case OperatorOutcome::CodeTaken:
        return QStringLiteral("该编号已经被其他操作员或角色使用，请重新输入！");
    case OperatorOutcome::NameTaken:
        return ops ? QStringLiteral("该操作员名称已经存在，请重新输入！") : QStringLiteral("该角色名称已经存在，请重新输入！");
    case OperatorOutcome::UnknownRole:
        return QStringLiteral("所选角色不存在，请重新选择操作员角色！");
    case OperatorOutcome::Missing:
        return QStringLiteral("该记录已被其他用户删除，请刷新后再试！");
    case OperatorOutcome::SelfDisabled:
        return QStringLiteral("不能停用当前登录的操作员！");
    case OperatorOutcome::SelfDeleted:
        return QStringLiteral("不能删除当前登录的操作员！");
    case OperatorOutcome::NoManagerLeft:
        return deleting ? QStringLiteral("删除后将没有启用的操作员拥有“管理操作员”权限，不能删除！")
                        : QStringLiteral("保存后将没有启用的操作员拥有“管理操作员”权限，不能保存！");
    case OperatorOutcome::RoleInUse:
        return QStringLiteral("该角色已经被使用，不能删除！");
    case OperatorOutcome::HashFailed:
        return QStringLiteral("密码加密失败，操作员没有保存！");
    default:
        return QString();
    }
}
