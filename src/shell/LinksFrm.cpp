/*
 * Edits or creates one connection link. Fields are filled from LinksStore by code, or a new link
 * gets the next free numeric code. The mode combo shows or hides the server rows and keeps a
 * separate database name per mode. confirm() builds a Link from the fields, validates it and
 * test-opens its target, and only then saves it under the original code. The link password is
 * never read back: the stored hash is kept, replaced by a new hash, or cleared.
 */
#include "LinksFrm.h"
#include "OkCancelRow.h"

#include "core/AppHome.h"
#include "core/DbError.h"
#include "core/LinkDatabase.h"
#include "core/PasswordHash.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString TfrmLinks::hintText()
{
    return QStringLiteral("　　1、SQLite：单机链接方式，使用程序目录下Database文件夹中的SQLite数据库文件；"
                          "PostgreSQL：联机链接方式，使用PostgreSQL数据服务器提供的数据库，"
                          "数据库用户密码可留空，由服务器的其他认证方式提供。"
                          "2、设置链接密码(非必要)可保护链接被随意修改或删除。");
}

TfrmLinks::TfrmLinks(const QString &code, QWidget *parent) : QDialog(parent), m_originalCode(code)
{
    setObjectName(QStringLiteral("TfrmLinks"));
    setWindowTitle(QStringLiteral("连接属性"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Makes a named line edit, masked when asked, with the common minimum width.
    auto line = [this](const char *name, bool masked = false) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (masked)
            e->setEchoMode(QLineEdit::Password);
        e->setMinimumWidth(260);
        return e;
    };
    m_code = line("edtLinksCode");
    m_setPassword = line("edtLinksSetPassWord", true);
    m_name = line("edtLinksName");
    m_clearSetPassword = new QCheckBox(QStringLiteral("清除链接密码"), this);
    m_clearSetPassword->setObjectName(QStringLiteral("chkClearSetPassWord"));
    // Shown only for an existing link that already has a password hash.
    m_clearSetPassword->setVisible(false);
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("cbbLinksMode"));
    m_mode->addItems({QString::fromLatin1(LinksStore::ModeSQLite), QString::fromLatin1(LinksStore::ModePostgres)});
    m_server = line("edtLinksServer");
    m_server->setPlaceholderText(QStringLiteral("主机名[:端口] 或 套接字目录"));
    m_db = line("edtLinksDB");
    m_chooseDb = new QPushButton(QStringLiteral("…"), this);
    m_chooseDb->setObjectName(QStringLiteral("btnChooseDB"));
    m_chooseDb->setAutoDefault(false);
    m_chooseDb->setFixedWidth(32);
    m_user = line("edtLinksUser");
    m_password = line("edtLinksPassWord", true);

    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("链接编号："), m_code);
    auto *pwRow = new QHBoxLayout;
    pwRow->addWidget(m_setPassword, 1);
    pwRow->addWidget(m_clearSetPassword);
    top->addRow(QStringLiteral("链接密码："), pwRow);
    top->addRow(QStringLiteral("链接名称："), m_name);
    auto *group = new QGroupBox(QStringLiteral("链接方式："), this);
    group->setObjectName(QStringLiteral("grpLinksMode"));
    m_form = new QFormLayout(group);
    m_form->addRow(QStringLiteral("选择链接方式："), m_mode);
    m_form->addRow(QStringLiteral("数据服务器名称："), m_server);
    auto *dbRow = new QHBoxLayout;
    dbRow->addWidget(m_db, 1);
    dbRow->addWidget(m_chooseDb);
    m_form->addRow(QStringLiteral("目标数据库名称："), dbRow);
    m_form->addRow(QStringLiteral("数据库用户名称："), m_user);
    m_form->addRow(QStringLiteral("数据库用户密码："), m_password);

    auto *hint = new QLabel(hintText(), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    hint->setWordWrap(true);
    hint->setFrameShape(QFrame::StyledPanel);
    hint->setMargin(6);

    const OkCancelRow row = MakeOkCancelRow(this, true);
    QPushButton *ok = row.ok;
    QPushButton *cancel = row.cancel;
    QHBoxLayout *buttons = row.layout;

    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(group);
    v->addWidget(hint);
    v->addLayout(buttons);
    setMinimumWidth(460);

    // An empty code means a new link; a code with no stored link leaves every field empty.
    if (code.isEmpty()) {
        m_code->setText(nextCode());
    } else if (const auto l = LinksStore::link(code)) {
        m_code->setText(l->code);
        m_name->setText(l->name);
        const int i = m_mode->findText(l->mode);
        // A stored mode that the combo does not list falls back to the first entry.
        m_mode->setCurrentIndex(i >= 0 ? i : 0);
        m_server->setText(l->server);
        m_db->setText(l->database);
        m_user->setText(l->user);
        m_password->setText(l->password);
        m_storedSetPassword = l->setPassword;
        // Operators are not edited here; they are carried so that edited() writes them back
        // unchanged.
        m_operators = l->operators;
        // The link password is kept only as a hash: it is never shown.
        if (!m_storedSetPassword.isEmpty()) {
            m_setPassword->setPlaceholderText(QStringLiteral("已设置，留空则保持不变"));
            m_clearSetPassword->setVisible(true);
            // Checking the box empties and disables the password field; unchecking it enables the
            // field again but does not restore the text.
            connect(m_clearSetPassword, &QCheckBox::toggled, m_setPassword, [this](bool on) {
                m_setPassword->setEnabled(!on);
                if (on)
                    m_setPassword->clear();
            });
        }
    }
    connect(m_mode, &QComboBox::currentIndexChanged, this, [this] { applyModeLayout(); });
    connect(m_chooseDb, &QPushButton::clicked, this, &TfrmLinks::chooseDatabaseFile);
    connect(ok, &QPushButton::clicked, this, &TfrmLinks::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Called directly because the signal was connected after the mode was set; this first call
    // only records the shown mode and swaps nothing.
    applyModeLayout();
}

QString TfrmLinks::nextCode() const
{
    // Codes that are not numbers count as 0, so codes "1", "3" and "abc" give "4". A database
    // error leaves highest at 0 and gives "1".
    int highest = 0;
    try {
        for (const Link &l : LinksStore::links())
            highest = qMax(highest, l.code.toInt());
    } catch (const DbError &) {
    }
    return QString::number(highest + 1);
}

void TfrmLinks::applyModeLayout()
{
    const QString mode = m_mode->currentText();
    // Switching keeps each mode's own name. With "a.db" shown, going from SQLite to PostgreSQL
    // stores "a.db" under SQLite and shows PostgreSQL's earlier name, empty the first time;
    // switching back restores "a.db".
    if (!m_shownMode.isEmpty() && m_shownMode != mode) {
        m_dbOfMode.insert(m_shownMode, m_db->text());
        m_db->setText(m_dbOfMode.value(mode));
    }
    m_shownMode = mode;
    const bool server = mode == QLatin1String(LinksStore::ModePostgres);
    // An SQLite file has neither server, user nor password.
    m_form->setRowVisible(m_server, server);
    m_form->setRowVisible(m_user, server);
    m_form->setRowVisible(m_password, server);
    m_chooseDb->setVisible(!server);
    m_db->setPlaceholderText(server ? QStringLiteral("数据库名称") : QStringLiteral("Database 文件夹中的 .db 文件"));
    // Rows shown or hidden change the height the fields need.
    if (isVisible()) {
        layout()->activate();
        adjustSize();
    }
}

void TfrmLinks::chooseDatabaseFile()
{
    const FileDialogs::Choice c = FileDialogs::open(this, QStringLiteral("选择数据库文件"), AppHome::databaseFolder(),
                                                    {QStringLiteral("SQLite 数据库 (*.db)")});
    // Only the file name is kept, because the link names a file inside the database folder rather
    // than a full path.
    if (c.accepted && !c.fileName.isEmpty())
        m_db->setText(QFileInfo(c.fileName).fileName());
}

Link TfrmLinks::edited() const
{
    Link l;
    l.code = m_code->text().trimmed();
    l.name = m_name->text().trimmed();
    l.mode = m_mode->currentText();
    const bool server = l.mode == QLatin1String(LinksStore::ModePostgres);
    l.database = m_db->text().trimmed();
    // For SQLite, the server, user and password are left out of the Link even if they were typed
    // in PostgreSQL mode.
    if (server) {
        l.server = m_server->text().trimmed();
        l.user = m_user->text().trimmed();
        l.password = m_password->text();
    } else {
        // Any folder part is dropped, so "sub/a.db" becomes "a.db".
        l.database = QFileInfo(l.database).fileName();
    }
    // Three cases: the box is checked and the hash is cleared; the field is empty and the stored
    // hash is kept, which is empty for a new link; or a new hash is made from the typed text.
    if (m_clearSetPassword->isChecked())
        l.setPassword.clear();
    else
        l.setPassword = m_setPassword->text().isEmpty() ? m_storedSetPassword : Passwords::hash(m_setPassword->text());
    l.operators = m_operators;
    return l;
}

bool TfrmLinks::confirm()
{
    QString reason;
    try {
        // Hashing a typed link password can fail; then nothing is stored.
        const Link l = edited();
        // The checks run in order, and only the first failing one is reported.
        if (l.code.isEmpty())
            reason = QStringLiteral("链接编号不能为空。");
        else if (l.code != m_originalCode && LinksStore::link(l.code))
            reason = QStringLiteral("链接编号“%1”已经存在。").arg(l.code);
        else if (l.database.isEmpty())
            reason = QStringLiteral("未指定目标数据库。");
        if (reason.isEmpty()) {
            // An SQLite file that is not there is refused, never created.
            LinkDatabase::tryTarget(LinksStore::targetFor(l, AppHome::current()));
            // The save runs only when tryTarget returned without throwing. A DbError from either
            // call becomes the reason, and the dialog stays open.
            LinksStore::saveLink(l, m_originalCode);
        }
    } catch (const DbError &e) {
        reason = e.message();
    }
    if (!reason.isEmpty()) {
        Messages::error(QStringLiteral("您的设置有误！请重新配置。\n%1").arg(reason));
        return false;
    }
    accept();
    return true;
}
