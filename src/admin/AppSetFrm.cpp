/*
 * Edits the program's name, version, update date, data version and three pictures kept in the
 * links database. It also edits two account-set options used by the workbench, and offers
 * maintenance commands that copy missing items from the default database. The constructor builds
 * the pages and ends by calling load, which fills the fields from LinksStore and the configuration
 * and then calls showPictures. A double-click on a picture label reaches eventFilter, which uses
 * the label's stored column name to call choosePicture; that stores the file's bytes and redraws
 * all three pictures. Either 确定 button runs save inside TryDb and closes the dialog only when save
 * returned true.
 */
#include "AppSetFrm.h"
#include "MailSetPage.h"

#include "core/AccountMaintenance.h"
#include "core/Config.h"
#include "core/Workbench.h"
#include "core/LinksStore.h"
#include "ui/FieldGrid.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Name of the dynamic property that tags each picture label with its Imgs column; eventFilter
// treats any watched object without it as no picture.
const char *const PictureColumn = "imgsColumn";

// Creates a push button through the frame under the given object name and gives it its caption;
// every button on these pages is made this way.
QPushButton *button(ScreenFrame *f, const char *name, const QString &text)
{
    auto *b = f->make<QPushButton>(name);
    b->setText(text);
    return b;
}
}

// The tabs are added in order: name page, the three picture pages, maintenance, then mail.
TfrmAppSet::TfrmAppSet(QWidget *parent) : RecordWindow("TfrmAppSet", QStringLiteral("程序设置"), parent)
{
    resize(600, 440);
    ScreenFrame *f = frame();
    auto *pages = f->make<QTabWidget>("pgcAppSet");

    // 程序名称
    auto *namePage = new QWidget(pages);
    namePage->setObjectName(QStringLiteral("tsName"));
    auto *nl = new QVBoxLayout(namePage);
    m_softName = f->make<QLineEdit>("edtSoftName");
    m_version = f->make<QLineEdit>("edtVersion");
    m_emitDate = f->make<QLineEdit>("edtEmitDate");
    // Eight characters hold a YYYYMMDD date such as 20240305; save checks both the digits and the
    // calendar date.
    m_emitDate->setMaxLength(8);
    m_emitDate->setPlaceholderText(QStringLiteral("YYYYMMDD"));
    auto *today = f->make<QToolButton>("btnEmitDate");
    today->setText(QStringLiteral("+"));
    today->setToolTip(QStringLiteral("填入今天的日期"));
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(m_emitDate, 1);
    dateRow->addWidget(today);
    m_dbVersion = f->make<QSpinBox>("edtDBVersion");
    m_dbVersion->setRange(0, 999999);
    FieldGrid fields(nl, 1);
    fields.add(QStringLiteral("程序名称："), m_softName);
    fields.add(QStringLiteral("程序版本："), m_version);
    fields.add(QStringLiteral("更新日期："), dateRow);
    fields.add(QStringLiteral("数据版本："), m_dbVersion);
    // The start page of the account set: whether it opens after login, and
    // which kinds of payment records are money paid out (not receipts).
    m_openWorkbench = f->make<QCheckBox>("chkOpenWorkbench");
    m_openWorkbench->setText(QStringLiteral("登录后打开工作台"));
    fields.add(QStringLiteral("工作台："), m_openWorkbench);
    m_paidOutTypes = f->make<QLineEdit>("edtPaidOutTypes");
    m_paidOutTypes->setToolTip(QStringLiteral("工作台计算应收款时，这些收付类别的收付记录不算作已收款；多个类别用逗号分开。"));
    fields.add(QStringLiteral("付款类收付类别："), m_paidOutTypes);
    auto *presets = new QHBoxLayout;
    const QList<QPair<const char *, QPair<QString, QString>>> names = {
        {"btnNameSet", {QStringLiteral("成套设备"), QStringLiteral("万拓电气成套设备报价软件")}},
        {"btnNameQuotePact", {QStringLiteral("报价合同"), QStringLiteral("万拓报价合同一体化软件")}},
        {"btnNamePact", {QStringLiteral("合同管理"), QStringLiteral("万拓合同管理软件")}},
        {"btnNameQuote", {QStringLiteral("报价管理"), QStringLiteral("万拓报价管理软件")}},
    };
    for (const auto &n : names) {
        QPushButton *b = button(f, n.first, n.second.first);
        presets->addWidget(b);
        // The init-capture copies the full name, because the list it comes from is local to the
        // constructor and gone by the time a button is clicked; a click replaces whatever is in
        // the name field.
        connect(b, &QPushButton::clicked, this, [this, text = n.second.second] { m_softName->setText(text); });
    }
    presets->addStretch(1);
    nl->addLayout(presets);
    nl->addStretch(1);
    auto *nameOk = button(f, "btnOK", QStringLiteral("确定(&O)"));
    auto *okRow = new QHBoxLayout;
    okRow->addStretch(1);
    okRow->addWidget(nameOk);
    nl->addLayout(okRow);
    pages->addTab(namePage, QStringLiteral("程序名称"));

    // Pictures: a double-click chooses a new one.
    auto picturePage = [&](const char *page, const char *name, const char *column, const QString &caption) {
        auto *w = new QWidget(pages);
        w->setObjectName(QLatin1String(page));
        auto *l = new QVBoxLayout(w);
        auto *img = f->make<QLabel>(name);
        img->setAlignment(Qt::AlignCenter);
        img->setMinimumSize(200, 120);
        img->setFrameShape(QFrame::StyledPanel);
        img->setToolTip(QStringLiteral("双击更换图片"));
        img->setProperty(PictureColumn, QLatin1String(column));
        img->installEventFilter(this);
        l->addWidget(img, 1);
        auto *hint = new QLabel(QStringLiteral("双击图片可更换。"), w);
        hint->setAlignment(Qt::AlignCenter);
        l->addWidget(hint);
        pages->addTab(w, caption);
        return img;
    };
    m_logo = picturePage("tsLogo", "imgLogo", "ImgsLogo", QStringLiteral("Logo"));
    m_login = picturePage("tsLogin", "imgLogin", "ImgsLogin", QStringLiteral("Login"));
    m_aboutUs = picturePage("tsAboutUs", "imgAboutUs", "ImgsAboutUs", QStringLiteral("AboutUs"));

    // 一致性维护
    auto *mainPage = new QWidget(pages);
    mainPage->setObjectName(QStringLiteral("tsMaintain"));
    auto *ml = new QGridLayout(mainPage);
    auto *syncConfigBtn = button(f, "btnSysConfig", QStringLiteral("增量SysConfig"));
    auto *syncRightsBtn = button(f, "btnDicAuthority", QStringLiteral("同步DicAuthority"));
    auto *repairBtn = button(f, "btnRepairClient", QStringLiteral("修复重复的客户"));
    auto *gridBtn = button(f, "btnDicGrid", QStringLiteral("增量DicGrid"));
    auto *gridsBtn = button(f, "btnDicGrids", QStringLiteral("增量DicGrids"));
    auto *tipsBtn = button(f, "btnTips", QStringLiteral("增量TIPS"));
    ml->addWidget(syncConfigBtn, 0, 0);
    ml->addWidget(syncRightsBtn, 0, 1);
    ml->addWidget(repairBtn, 0, 2);
    ml->addWidget(gridBtn, 1, 0);
    ml->addWidget(gridsBtn, 1, 1);
    ml->addWidget(tipsBtn, 1, 2);
    auto *note = new QLabel(QStringLiteral("默认数据库即本程序自带的初始数据库（由程序内置的建库脚本生成）。\n"
                                           "同步只补充当前账套缺少的项目，已有的设置和权限保持不变。"),
                            mainPage);
    note->setWordWrap(true);
    ml->addWidget(note, 2, 0, 1, 3);
    ml->setRowStretch(3, 1);
    auto *mainOk = button(f, "btnOK2", QStringLiteral("确定(&O)"));
    ml->addWidget(mainOk, 4, 2, Qt::AlignRight);
    pages->addTab(mainPage, QStringLiteral("一致性维护"));
    pages->addTab(new MailSetPage(pages), QStringLiteral("邮件"));
    f->content()->addWidget(pages, 1);

    // Fills in today's date in the same yyyyMMdd form that save checks.
    connect(today, &QToolButton::clicked, this, [this] { m_emitDate->setText(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))); });
    // Both 确定 buttons act alike. stored starts false, so an exception caught by TryDb inside save
    // leaves the window open; accept runs only after save returned true.
    for (QPushButton *ok : {nameOk, mainOk})
        connect(ok, &QPushButton::clicked, this, [this] {
            bool stored = false;
            TryDb([&] { stored = save(); });
            if (stored)
                accept();
        });
    // Each maintenance command runs inside TryDb, so a database error ends it with a report
    // instead of leaving the slot as an exception.
    connect(syncConfigBtn, &QPushButton::clicked, this, [this] { TryDb([this] { syncConfig(); }); });
    connect(syncRightsBtn, &QPushButton::clicked, this, [this] { TryDb([this] { syncAuthority(); }); });
    connect(repairBtn, &QPushButton::clicked, this, [this] { TryDb([this] { repairClients(); }); });
    for (QPushButton *b : {gridBtn, gridsBtn, tipsBtn})
        connect(b, &QPushButton::clicked, this, [] { Messages::info(QStringLiteral("开发中...")); });

    TryDb([this] { load(); });
}

void TfrmAppSet::load()
{
    const QVariantMap a = LinksStore::apps();
    auto value = [&](const char *column) { return a.value(QLatin1String(column)); };
    m_softName->setText(value("SoftName").toString());
    m_version->setText(value("Version").toString());
    m_emitDate->setText(value("EmitDate").toString());
    m_dbVersion->setValue(value("DBVersion").toInt());
    // Nested TryDb: a failure reading the account-set options is reported without stopping load,
    // so the pictures below are still shown.
    TryDb([this] {
        m_openWorkbench->setChecked(GetConfigValue(QString::fromLatin1(Workbench::OpenAfterLoginOption)));
        // Stored as one type per line; shown joined with full-width commas and with blank lines
        // dropped, so lines 付款, an empty line and 退款 appear as 付款，退款.
        m_paidOutTypes->setText(GetConfigText(QString::fromLatin1(Workbench::PaidOutTypesOption))
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                    .join(QStringLiteral("，")));
    });
    showPictures();
}

void TfrmAppSet::showPictures()
{
    // Each label's column is read back from its property; an empty or undecodable column shows a
    // text placeholder instead of a picture.
    for (QLabel *img : {m_logo, m_login, m_aboutUs}) {
        QPixmap pix;
        pix.loadFromData(LinksStore::imgsColumn(img->property(PictureColumn).toString()));
        if (pix.isNull())
            img->setText(QStringLiteral("（没有图片）"));
        else
            img->setPixmap(pix);
    }
}

bool TfrmAppSet::eventFilter(QObject *watched, QEvent *event)
{
    // Only double-clicks on tagged labels are consumed, returning true so no one else handles
    // them; every other event and object goes on to the base class filter.
    if (event->type() == QEvent::MouseButtonDblClick) {
        const QString column = watched->property(PictureColumn).toString();
        if (!column.isEmpty()) {
            TryDb([&] { choosePicture(column); });
            return true;
        }
    }
    return RecordWindow::eventFilter(watched, event);
}

void TfrmAppSet::choosePicture(const QString &column)
{
    const FileDialogs::Choice c = FileDialogs::open(this, QStringLiteral("选择图片"), QString(),
                                                    {QStringLiteral("图片 (*.bmp)"), QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp)")});
    // A cancelled dialog or an empty file name changes nothing.
    if (!c.accepted || c.fileName.isEmpty())
        return;
    QFile file(c.fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        Messages::error(QStringLiteral("无法读取文件“%1”：%2").arg(c.fileName, file.errorString()));
        return;
    }
    // The whole file is read and, once it decodes as an image, stored unchanged as bytes, so the
    // stored format is the file's own; showPictures then redraws all three labels.
    const QByteArray bytes = file.readAll();
    // Something that is no picture never replaces a stored one.
    if (QImage::fromData(bytes).isNull()) {
        Messages::info(QStringLiteral("文件“%1”不是可以显示的图片，图片没有更换。").arg(c.fileName));
        return;
    }
    LinksStore::setImgsColumn(column, bytes);
    showPictures();
}

bool TfrmAppSet::save()
{
    // Static, so the pattern is built once. The regex demands exactly eight digits and the QDate
    // check rejects impossible days: 20240230 passes the first test and fails the second.
    static const QRegularExpression eightDigits(QStringLiteral("^\\d{8}$"));
    const QString date = m_emitDate->text().trimmed();
    if (!eightDigits.match(date).hasMatch() || !QDate::fromString(date, QStringLiteral("yyyyMMdd")).isValid()) {
        Messages::info(QStringLiteral("更新日期应为8位数字的日期（年月日，例如20240305），请修改后再保存。"));
        m_emitDate->setFocus();
        return false;
    }
    // Checked after the date, so with both wrong only the date message appears and the date field
    // takes the focus.
    if (m_softName->text().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("程序名称不能为空。"));
        m_softName->setFocus();
        return false;
    }
    // The account set's options first: when they cannot be stored, nothing is.
    ConfigChanges options;
    options.values.insert(QString::fromLatin1(Workbench::OpenAfterLoginOption), m_openWorkbench->isChecked());
    options.texts.insert(QString::fromLatin1(Workbench::PaidOutTypesOption), m_paidOutTypes->text().trimmed());
    // TryDb returns false when SetConfigs threw; returning then leaves the links database
    // untouched.
    if (!TryDb([&] { SetConfigs(options); }))
        return false;
    LinksStore::setAppsValue(QStringLiteral("SoftName"), m_softName->text().trimmed());
    LinksStore::setAppsValue(QStringLiteral("Version"), m_version->text().trimmed());
    LinksStore::setAppsValue(QStringLiteral("EmitDate"), date);
    LinksStore::setAppsValue(QStringLiteral("DBVersion"), m_dbVersion->value());
    // The title is fetched only after the four values are written, and it is then applied both to
    // the application and to the main window.
    const QString title = LinksStore::applicationTitle();
    QApplication::setApplicationDisplayName(title);
    // The main window (the window this one belongs to) takes the new title at
    // once, and its settings entry hides again until the next unlock.
    if (QWidget *main = parentWidget() ? parentWidget()->window() : nullptr) {
        main->setWindowTitle(title);
        for (const char *name : {"mniAppSet", "N_AppSet"})
            for (QAction *a : main->findChildren<QAction *>(QLatin1String(name)))
                a->setVisible(false);
    }
    return true;
}

// Asks first and does nothing on refusal; the count shown is whatever AccountMaintenance reports
// as added.
void TfrmAppSet::syncConfig()
{
    if (!Messages::ask(QStringLiteral("系统即将把默认的单机数据库Vantor.db中的账套属性同步到当前账套中，您确定要继续吗？"), QStringLiteral("提示")))
        return;
    const int added = AccountMaintenance::syncConfigFromDefault();
    Messages::info(QStringLiteral("恭喜您，账套属性同步完成！\n补充了 %1 项缺少的账套属性，已有的设置保持不变。").arg(added));
}

// Same steps as syncConfig, for the rights instead of the account-set options.
void TfrmAppSet::syncAuthority()
{
    if (!Messages::ask(QStringLiteral("系统即将把默认的单机数据库Vantor.db中的权限同步到当前账套中，您确定要继续吗？"), QStringLiteral("提示")))
        return;
    const int added = AccountMaintenance::syncAuthorityFromDefault();
    Messages::info(QStringLiteral("恭喜您，权限同步完成！\n补充了 %1 项缺少的权限，已有的权限保持不变。").arg(added));
}

// Runs without asking for confirmation and reports only that it finished.
void TfrmAppSet::repairClients()
{
    AccountMaintenance::repairDuplicateClients();
    Messages::info(QStringLiteral("完成！"));
}
