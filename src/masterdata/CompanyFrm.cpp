/*
 * Edits the company profile row, with twenty-two text fields from kFields laid out two per row and
 * a logo page for each of two logo columns. load reads the row and fills the fields and logos. "确定
 * &O" saves every field text under the row's CompID, reloads the profile and closes. Logos are
 * written as soon as one is chosen or deleted, not on "确定 &O". After that only the logos are read
 * again, so text typed in the meantime stays.
 */
#include "CompanyFrm.h"

#include "core/AppHome.h"
#include "core/CompanyProfile.h"
#include "core/RowValues.h"
#include "ui/FieldGrid.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/PictureView.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
using Guard = ScreenFrame::Guard;

// Captions of the text columns, laid out in pairs: Chinese left, English right.
struct CompanyField {
    const char *column;
    const char *caption;
};
const CompanyField kFields[] = {
    {"CoCnName", "中文企业名称："},       {"CoEnName", "英文企业名称："},
    {"CoCnAbridge", "缩写："},            {"CoEnAbridge", "缩写："},
    {"CoCnCorporate", "法人代表(中文)："}, {"CoEnCorporate", "法人代表(英文)："},
    {"CoCnContact", "联系人(中文)："},     {"CoEnContact", "联系人(英文)："},
    {"CoCnPhone", "联系电话(中文)："},     {"CoEnPhone", "联系电话(英文)："},
    {"CoCnAddress", "中文企业地址："},     {"CoEnAddress", "英文企业地址："},
    {"CoZip", "企业邮编："},               {"CoTel", "企业电话："},
    {"CoFax", "企业传真："},               {"CoEmail", "企业电邮："},
    {"CoHomePage", "企业主页："},          {"CoTax", "企业税号："},
    {"CoBankName", "企业开户银行："},      {"CoBankAccount", "企业银行账号："},
    {"CoBankAddress", "企业银行地址："},   {"CoBankSWIFTCode", "银行国际代码："},
};

const QString kNoLogo = QStringLiteral("双击此处选择Logo图片");
const QString kBadLogo = QStringLiteral("保存的Logo不是可以显示的图片，双击此处重新选择");
}

// Whichever filter is picked, chooseLogo goes by the file's content, not its extension.
QStringList TfrmCompany::logoFilters()
{
    return {QStringLiteral("图片(*.bmp)"), QStringLiteral("JPEG、PNG及BMP图片(*.jpg *.jpeg *.png *.bmp)"),
            QStringLiteral("JPEG图片(*.jpg *.jpeg)"), QStringLiteral("PNG图片(*.png)")};
}

TfrmCompany::TfrmCompany(QWidget *parent) : RecordWindow("TfrmCompany", QStringLiteral("企业资料"), parent)
{
    resize(1040, 480);
    ScreenFrame *f = frame();
    f->addCommand({"btnOK", QStringLiteral("确定 &O"), QString(), Guard::Logged, "emblem-default"}, [this] { saveProfile(); });
    f->addCommand({"btnClose", QStringLiteral("关闭 &C"), QString(), Guard::Logged, "window-close"}, [this] { reject(); });

    auto *note = f->make<QLabel>("lblNote");
    note->setText(QStringLiteral("企业资料的内容可以在任何的报表设计中被引用"));
    f->content()->addWidget(note);

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    FieldGrid fields(left, 2);
    for (const CompanyField &c : kFields) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("edt") + QLatin1String(c.column));
        // The captions are UTF-8 literals, hence fromUtf8.
        fields.add(QString::fromUtf8(c.caption), e);
        // Kept by column name so that load and saveProfile can go from column to edit.
        m_fields.insert(QLatin1String(c.column), e);
    }
    left->addStretch(1);
    body->addLayout(left, 3);

    auto *pages = f->make<QTabWidget>("pgcLogo");
    pages->setMinimumWidth(260);
    addLogoPage(pages, "tsCnLogo", QStringLiteral("中文Logo"), QStringLiteral("CnCnLogo"), "imgCnCnLogo", "mniDelCnLogo",
                QStringLiteral("删除中文Logo"));
    addLogoPage(pages, "tsEnLogo", QStringLiteral("英文Logo"), QStringLiteral("CnEnLogo"), "imgCnEnLogo", "mniDelEnLogo",
                QStringLiteral("删除英文Logo"));
    body->addWidget(pages, 1);
    f->content()->addLayout(body, 1);

    // A database failure while loading is handled by TryDb instead of stopping construction.
    TryDb([this] { load(); });
}

PictureView *TfrmCompany::addLogoPage(QTabWidget *pages, const char *page, const QString &title, const QString &column, const char *view,
                                      const char *menuItem, const QString &deleteText)
{
    auto *w = new QWidget(pages);
    w->setObjectName(QLatin1String(page));
    auto *lay = new QVBoxLayout(w);
    auto *pic = new PictureView(w);
    pic->setObjectName(QLatin1String(view));
    pic->setPlaceholderText(kNoLogo);
    lay->addWidget(pic);
    pages->addTab(w, title);
    m_logos.insert(column, pic);

    auto *menu = new QMenu(pic);
    QAction *del = menu->addAction(deleteText);
    del->setObjectName(QLatin1String(menuItem));
    // column is captured by value, so each page's menu item and double-click act on their own logo
    // column.
    connect(del, &QAction::triggered, this, [this, column] { TryDb([&] { deleteLogo(column); }); });
    pic->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pic, &QWidget::customContextMenuRequested, this, [menu, pic](const QPoint &at) { menu->exec(pic->mapToGlobal(at)); });
    connect(pic, &PictureView::doubleClicked, this, [this, column] { TryDb([&] { chooseLogo(column); }); });
    return pic;
}

void TfrmCompany::load()
{
    m_row = CompanyProfile::read();
    // CompID is kept for the saves; the fields and logos are read by column from the same row.
    m_compId = RowValue(m_row, QStringLiteral("CompID"));
    for (auto f = m_fields.cbegin(); f != m_fields.cend(); ++f) {
        f.value()->setText(RowValue(m_row, f.key()).toString());
        // Long texts show their beginning.
        f.value()->setCursorPosition(0);
    }
    showLogos();
}

void TfrmCompany::showLogos()
{
    for (auto it = m_logos.cbegin(); it != m_logos.cend(); ++it) {
        const QByteArray bytes = RowValue(m_row, it.key()).toByteArray();
        // A stored value that is not a picture is never drawn, only named.
        const bool shown = it.value()->setImageData(bytes);
        // An empty value shows the choose-logo text, and bytes that do not decode as a picture
        // show the re-select text.
        it.value()->setPlaceholderText(shown || bytes.isEmpty() ? kNoLogo : kBadLogo);
    }
}

void TfrmCompany::reloadLogos()
{
    // reload runs before read so that read returns the row as setLogo left it.
    CompanyProfile::reload();
    // The fields keep what was typed; only the logos are read again.
    m_row = CompanyProfile::read();
    m_compId = RowValue(m_row, QStringLiteral("CompID"));
    showLogos();
}

void TfrmCompany::saveProfile()
{
    QVariantMap values;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        values.insert(it.key(), it.value()->text());
    // Only the text fields are sent; the logos were stored when they were chosen.
    CompanyProfile::save(m_compId, values);
    CompanyProfile::reload();
    accept();
}

void TfrmCompany::chooseLogo(const QString &column)
{
    // The images folder is offered only if it exists; otherwise an empty folder is passed.
    const QString folder = QDir(AppHome::imagesFolder()).exists() ? AppHome::imagesFolder() : QString();
    QString fileName;
    QByteArray bytes;
    // When openAndRead returns false, nothing changes.
    if (!FileDialogs::openAndRead(this, QStringLiteral("选择Logo图片"), folder, logoFilters(), &fileName, &bytes))
        return;
    // Only a real JPEG, PNG or BMP picture replaces the stored logo, whatever the file is called.
    if (PictureView::imageFormat(bytes).isEmpty()) {
        Messages::info(QStringLiteral("所选文件“%1”不是JPEG、PNG或BMP格式的图片，Logo未作更改。").arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    // Stored at once, without waiting for "确定 &O", then shown from the stored row.
    CompanyProfile::setLogo(m_compId, column, bytes);
    reloadLogos();
}

void TfrmCompany::deleteLogo(const QString &column)
{
    // Answering no leaves the stored logo as it is.
    if (!Messages::ask(QStringLiteral("删除Logo可能影响引用该Logo的报表，您确定要删除吗？"), QStringLiteral("提示")))
        return;
    // An empty byte array is stored as the cleared logo, which showLogos then shows with the
    // choose-logo text.
    CompanyProfile::setLogo(m_compId, column, QByteArray());
    reloadLogos();
}
