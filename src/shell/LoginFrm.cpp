/*
 * Runs the login window: it lists the stored links, offers the operators of the selected link, and
 * hands a successful login to the main window. Each show the program itself triggers resets the
 * window through prepareShow, which also closes the main window's tabs, so a new login starts from
 * an empty workspace. Choosing a link refills the operator drop-down from the link's stored list,
 * while opening the drop-down first reads that list again from the link's database. Editing or
 * deleting a link that has a password goes through the link-password dialog, held in a guarded
 * pointer so that a login or another command can dismiss it.
 */
#include "LoginFrm.h"

#include "LinksFrm.h"
#include "LoginSetPassWordFrm.h"
#include "MainFrm.h"
#include "ShellModal.h"
#include "ShellStyles.h"

#include "core/AppHome.h"
#include "core/DbError.h"
#include "core/LinksStore.h"
#include "core/Login.h"
#include "ui/ComboRefill.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {
// The operator drop-down: its list is read again from the link's database
// each time it is opened, so that an operator added meanwhile is offered.
class OperatorCombo : public QComboBox {
public:
    OperatorCombo(std::function<void()> beforePopup, QWidget *parent) : QComboBox(parent), m_beforePopup(std::move(beforePopup)) {}
    // The callback runs before the list opens, so the popup already shows the refreshed items;
    // here it is readOperators, which may have to reach the link's database first.
    void showPopup() override
    {
        m_beforePopup();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_beforePopup;
};
} // namespace

// Builds the widgets once. What must change for each login (date, password, operator, link list)
// is reset in prepareShow, not here.
TfrmLogin::TfrmLogin(TfrmMain *main, QWidget *parent) : QWidget(parent), m_main(main)
{
    setObjectName(QStringLiteral("TfrmLogin"));
    setWindowTitle(QStringLiteral("系统登录"));
    setWindowIcon(ShellStyles::icon(QStringLiteral("system-users")));

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imgLogin"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setCursor(Qt::PointingHandCursor);
    // The filter turns a click on the picture into the operator name Admin; see eventFilter.
    m_picture->installEventFilter(this);
    QPixmap pm;
    // A picture that cannot be read, or a database error while loading it, leaves the label empty.
    // A picture wider than 520 pixels is scaled down to that width, a narrower one keeps its size.
    try {
        if (pm.loadFromData(LoadPictureData(QStringLiteral("Login.bmp"), QStringLiteral("ImgsLogin"))))
            m_picture->setPixmap(pm.scaledToWidth(qMin(pm.width(), 520), Qt::SmoothTransformation));
    } catch (const DbError &) {
    }

    // Two columns, code and name; the code is also stored as user data of column 0, which is what
    // selectedLinkCode reads.
    m_links = new QTreeWidget(this);
    m_links->setObjectName(QStringLiteral("lvLinks"));
    m_links->setColumnCount(2);
    m_links->setHeaderHidden(true);
    m_links->setRootIsDecorated(false);
    m_links->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_links->setColumnWidth(0, 57);
    m_links->setColumnWidth(1, 302);
    m_links->setMinimumHeight(90);
    // A change of link refills the operators from the stored list only, without touching the
    // link's database.
    connect(m_links, &QTreeWidget::currentItemChanged, this, [this] { fillOperators(); });

    auto *dateGroup = new QGroupBox(QStringLiteral("选择登录日期："), this);
    dateGroup->setObjectName(QStringLiteral("grpDate"));
    m_date = new QDateEdit(QDate::currentDate(), dateGroup);
    m_date->setObjectName(QStringLiteral("dtpLoginDate"));
    m_date->setCalendarPopup(true);
    // The Chinese locale makes the dddd part of the format show the weekday in Chinese.
    m_date->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    m_date->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日' dddd"));
    (new QVBoxLayout(dateGroup))->addWidget(m_date);

    auto *userGroup = new QGroupBox(QStringLiteral("选择登录用户："), this);
    userGroup->setObjectName(QStringLiteral("grpUser"));
    // Opening this drop-down reads the operators from the link's database before the list shows.
    m_operator = new OperatorCombo([this] { readOperators(); }, userGroup);
    m_operator->setObjectName(QStringLiteral("cbbOperator"));
    m_operator->setEditable(true);
    RefillOnEnter(m_operator, [this](QComboBox *) { fillOperators(); });
    m_password = new QLineEdit(userGroup);
    m_password->setObjectName(QStringLiteral("edtPassWord"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("密码"));
    auto *ug = new QGridLayout(userGroup);
    ug->addWidget(new QLabel(QStringLiteral("用户："), userGroup), 0, 0);
    ug->addWidget(m_operator, 0, 1);
    ug->addWidget(new QLabel(QStringLiteral("密码："), userGroup), 1, 0);
    ug->addWidget(m_password, 1, 1);

    m_skin = new QToolButton(this);
    m_skin->setObjectName(QStringLiteral("btnSkin"));
    m_skin->setText(QStringLiteral("界面风格"));
    m_skin->setIcon(ShellStyles::icon(QStringLiteral("preferences-desktop-appearance")));
    m_skin->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_skin->setPopupMode(QToolButton::InstantPopup);
    m_skinMenu = new QMenu(m_skin);
    m_skinMenu->setObjectName(QStringLiteral("pmSkins"));
    m_skin->setMenu(m_skinMenu);
    connect(m_skinMenu, &QMenu::aboutToShow, this, &TfrmLogin::rebuildSkinMenu);

    auto *hint = new QLabel(QStringLiteral("提示：初次使用请以 Admin 登录，初始密码为空。"), this);
    hint->setObjectName(QStringLiteral("lblHint"));

    auto button = [this](const char *name, const char *caption, const char *icon) {
        auto *b = new QPushButton(ShellStyles::icon(QString::fromLatin1(icon)), QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Not auto-default, so Enter in a field presses no button by itself; only the password
        // field's Enter is wired to the OK button below.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *ok = button("btnOK", "确定登录 &O", "emblem-ok");
    QPushButton *cancel = button("btnCancel", "取消登录 &C", "process-stop");
    QPushButton *add = button("btnNew", "新建链接 &N", "list-add");
    QPushButton *del = button("btnDelete", "删除链接 &D", "list-remove");
    QPushButton *prop = button("btnProperty", "链接属性 &S", "document-properties");
    QPushButton *refresh = button("btnRefresh", "刷新用户 &U", "view-refresh");

    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(m_links, 1);
    auto *linkButtons = new QHBoxLayout;
    linkButtons->addWidget(add);
    linkButtons->addWidget(del);
    linkButtons->addWidget(prop);
    linkButtons->addWidget(refresh);
    left->addLayout(linkButtons);
    auto *right = new QVBoxLayout;
    right->addWidget(dateGroup);
    right->addWidget(userGroup);
    right->addStretch(1);
    middle->addLayout(left, 3);
    middle->addLayout(right, 2);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_skin);
    bottom->addWidget(hint, 1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);

    auto *v = new QVBoxLayout(this);
    v->addWidget(m_picture);
    v->addLayout(middle, 1);
    v->addLayout(bottom);

    connect(ok, &QPushButton::clicked, this, &TfrmLogin::login);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(add, &QPushButton::clicked, this, &TfrmLogin::newLink);
    connect(del, &QPushButton::clicked, this, &TfrmLogin::deleteLink);
    connect(prop, &QPushButton::clicked, this, &TfrmLogin::linkProperties);
    connect(refresh, &QPushButton::clicked, this, &TfrmLogin::refreshUsers);
    connect(m_password, &QLineEdit::returnPressed, ok, &QPushButton::click);
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] {
        // Esc in an open list (the operators, the date's calendar) closes
        // only the list, never the program: the list may have closed itself
        // on this very key before the window's shortcut sees it.
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        if (!m_popupJustClosed)
            close();
    });
    // The popup windows of the operator list and the date's calendar are watched so that their
    // hiding sets m_popupJustClosed for the Esc shortcut.
    for (QWidget *popup : {m_operator->view()->window(), m_date->calendarWidget()->window()})
        popup->installEventFilter(this);

    ShellStyles::applySelected();
    setMinimumWidth(640);
}

void TfrmLogin::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only shows asked for by the program reset the window; a spontaneous show, such as restoring
    // it from minimised, keeps what was typed.
    if (!event->spontaneous())
        prepareShow();
}

void TfrmLogin::prepareShow()
{
    m_leaving = false;
    // Closes each tab of the main window without asking. Before the operator change hides the main
    // window, it has already asked about unsaved work.
    if (m_main)
        m_main->CloseAllTabs();
    FitLinks();
    // Shown again (another operator): the operators of the link are read
    // again, as "刷新用户" does but silently. Not at start, where a server
    // out of reach would hold the window back.
    if (m_shownBefore)
        readOperators();
    m_shownBefore = true;
    // A password dialog still open from before is dismissed, so it cannot act on a link list about
    // to be rebuilt.
    closeSetPasswordDialog();
    m_date->setDate(QDate::currentDate());
    m_password->clear();
    m_links->setFocus();
    try {
        // A failure to read the last operator leaves the field as it was.
        m_operator->setEditText(LinksStore::lastUser());
    } catch (const DbError &) {
    }
}

void TfrmLogin::closeSetPasswordDialog()
{
    if (m_setPassword)
        m_setPassword->reject();
}

// Rebuilds the list from the store and keeps the selected link by its code. A read error is shown
// and the list continues empty; the blank row added then makes sure there is a current item, and
// as it carries no code, selectedLinkCode gives an empty string for it.
void TfrmLogin::FitLinks()
{
    const QString keep = selectedLinkCode();
    m_links->clear();
    QList<Link> links;
    try {
        links = LinksStore::links();
    } catch (const DbError &e) {
        Messages::error(e.message());
    }
    for (const Link &l : links) {
        auto *item = new QTreeWidgetItem(m_links, {l.code, l.name});
        item->setData(0, Qt::UserRole, l.code);
    }
    if (links.isEmpty())
        new QTreeWidgetItem(m_links, {QString(), QString()});
    // Falls back to the first row when nothing was selected or the kept link no longer exists.
    if (keep.isEmpty() || !selectLink(keep))
        m_links->setCurrentItem(m_links->topLevelItem(0));
}

QString TfrmLogin::selectedLinkCode() const
{
    const QTreeWidgetItem *item = m_links->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

// Linear search by the code held in user data. When no row matches, the current item stays as it
// was and false is returned.
bool TfrmLogin::selectLink(const QString &code)
{
    for (int i = 0; i < m_links->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_links->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toString() == code) {
            m_links->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

// The stored operators are one comma-separated string, split into the drop-down's items. A missing
// link or a read error leaves that string empty.
void TfrmLogin::fillOperators()
{
    QString joined;
    try {
        if (const auto l = LinksStore::link(selectedLinkCode()))
            joined = l->operators;
    } catch (const DbError &) {
    }
    const QStringList names = joined.split(QLatin1Char(','));
    QStringList shown;
    for (int i = 0; i < m_operator->count(); ++i)
        shown << m_operator->itemText(i);
    // Refilling an unchanged list would reset the model under an open or just
    // closed drop-down and lose the operator picked from it.
    if (shown == names)
        return;
    // What the user typed survives the refill: clear() also empties the edit text, so it is put
    // back afterwards.
    const QString typed = m_operator->currentText();
    m_operator->clear();
    m_operator->addItems(names);
    m_operator->setEditText(typed);
}

bool TfrmLogin::eventFilter(QObject *watched, QEvent *event)
{
    // A popup being hidden marks m_popupJustClosed; the zero-delay timer clears it on the next
    // pass of the event loop, after the Esc shortcut has had its turn on the same key.
    if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()
        && static_cast<QWidget *>(watched)->windowType() == Qt::Popup) {
        // Until the key that closed it has been dealt with.
        m_popupJustClosed = true;
        QTimer::singleShot(0, this, [this] { m_popupJustClosed = false; });
    }
    if (watched == m_picture && event->type() == QEvent::MouseButtonPress)
        m_operator->setEditText(QStringLiteral("Admin"));
    return QWidget::eventFilter(watched, event);
}

// Returns true only when CoreLogin reports Ok. Every other outcome shows its message and keeps the
// window open; a wrong password also empties the password field and focuses it.
bool TfrmLogin::login()
{
    // Surrounding spaces are dropped, so a name of blanks counts as no name.
    const QString name = m_operator->currentText().trimmed();
    if (name.isEmpty()) {
        Messages::info(QStringLiteral("请选择登录用户！"));
        return false;
    }
    closeSetPasswordDialog();
    const QDate date = m_date->date();
    LoginOutcome o;
    try {
        // The chosen link, the operator, the password and the date all go to CoreLogin; a DbError
        // it raises is shown and ends the attempt.
        o = CoreLogin(selectedLinkCode(), name, m_password->text(), date);
    } catch (const DbError &e) {
        Messages::error(e.message());
        return false;
    }
    switch (o.status) {
    case LoginOutcome::Ok:
        break;
    case LoginOutcome::EmptyOperator:
        Messages::info(QStringLiteral("请选择登录用户！"));
        return false;
    case LoginOutcome::NoLink:
        Messages::info(QStringLiteral("请选择登录链接！"));
        return false;
    case LoginOutcome::ConnectFailed:
        Messages::error(QStringLiteral("无法打开数据库。\n%1").arg(o.detail));
        return false;
    case LoginOutcome::WrongPassword:
        Messages::info(QStringLiteral("用户密码错误，请重新输入！"));
        m_password->clear();
        m_password->setFocus();
        return false;
    }
    // Set before the window goes, so that closeEvent does not report closedByUser for a window
    // left by logging in.
    m_leaving = true;
    hide();
    // The login date becomes the main window's business date.
    if (m_main)
        m_main->showAfterLogin(date, m_maximiseMain);
    emit loggedIn();
    return true;
}

// An empty code opens the editor for a new link. Once the modal editor returns, the list is
// rebuilt, and an edited link is selected again by its code.
void TfrmLogin::openLinkEditor(const QString &code)
{
    closeSetPasswordDialog();
    auto *editor = new TfrmLinks(code, this);
    editor->setWindowModality(Qt::ApplicationModal);
    ShellModal::exec(editor);
    FitLinks();
    if (!code.isEmpty())
        selectLink(code);
}

void TfrmLogin::askLinkPassword(const QString &code, int mode)
{
    closeSetPasswordDialog();
    auto *d = new TfrmLoginSetPassWord(code, TfrmLoginSetPassWord::Mode(mode), this);
    // Held in a QPointer, which turns null once the dialog is deleted, so closeSetPasswordDialog
    // can test it.
    m_setPassword = d;
    const int result = ShellModal::exec(d);
    // Only an accepted dialog goes on. In delete mode the dialog has already deleted the link, so
    // the list only needs rebuilding; edit mode goes on to the editor.
    if (result != QDialog::Accepted)
        return;
    if (mode == TfrmLoginSetPassWord::Delete)
        FitLinks();
    else
        openLinkEditor(code);
}

void TfrmLogin::newLink()
{
    openLinkEditor(QString());
}

// A current row with no stored link, such as the blank row, does nothing. A link with a set
// password must have it typed before the editor opens.
void TfrmLogin::linkProperties()
{
    const QString code = selectedLinkCode();
    std::optional<Link> l;
    try {
        l = LinksStore::link(code);
    } catch (const DbError &e) {
        Messages::error(e.message());
        return;
    }
    if (!l)
        return;
    if (!l->setPassword.isEmpty())
        askLinkPassword(code, TfrmLoginSetPassWord::Edit);
    else
        openLinkEditor(code);
}

// A link without a password is deleted at once, with no question; one with a password goes to the
// password dialog, which rebuilds the list itself. A read error is shown and the list is rebuilt
// anyway.
void TfrmLogin::deleteLink()
{
    const QString code = selectedLinkCode();
    try {
        const auto l = LinksStore::link(code);
        if (!l)
            return;
        if (!l->setPassword.isEmpty()) {
            askLinkPassword(code, TfrmLoginSetPassWord::Delete);
            return;
        }
        LinksStore::deleteLink(code);
    } catch (const DbError &e) {
        Messages::error(e.message());
    }
    FitLinks();
}

// Does nothing without a selected link. Unlike refreshUsers, it shows no message whether the
// refresh succeeds or fails.
void TfrmLogin::readOperators()
{
    const QString code = selectedLinkCode();
    if (code.isEmpty())
        return;
    // A database that cannot be read leaves the stored list as it was.
    try {
        RefreshLinkOperators(code);
    } catch (const DbError &) {
    }
    fillOperators();
}

// An empty link code, a refresh returning false and a DbError all end in the same message and a
// false result.
bool TfrmLogin::refreshUsers()
{
    const QString code = selectedLinkCode();
    bool ok = false;
    try {
        ok = !code.isEmpty() && RefreshLinkOperators(code);
    } catch (const DbError &) {
        ok = false;
    }
    if (!ok) {
        Messages::info(QStringLiteral("连接参数错误，或者目标数据库丢失或损坏，无法刷新用户！"));
        return false;
    }
    fillOperators();
    Messages::info(QStringLiteral("刷新用户成功！"));
    return true;
}

// Rebuilt each time the menu is about to show, so it always reflects the stored selection.
// Choosing an entry stores that style by its caption and applies it at once; a failed store is
// shown and nothing is applied.
void TfrmLogin::rebuildSkinMenu()
{
    m_skinMenu->clear();
    QList<SkinRow> rows;
    try {
        rows = LinksStore::skins();
    } catch (const DbError &e) {
        Messages::error(e.message());
        return;
    }
    for (const SkinRow &r : rows) {
        QAction *a = m_skinMenu->addAction(r.caption);
        a->setObjectName(r.mniName);
        a->setCheckable(true);
        a->setChecked(r.selected == 0);
        connect(a, &QAction::triggered, this, [caption = r.caption] {
            try {
                LinksStore::selectSkin(caption);
            } catch (const DbError &e) {
                Messages::error(e.message());
                return;
            }
            ShellStyles::applySelected();
        });
    }
}

// The close is always accepted; the closedByUser signal is left to the receiver to end the
// program.
void TfrmLogin::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (!m_leaving)
        emit closedByUser();
}
