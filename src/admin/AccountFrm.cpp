#include "AccountFrm.h"

#include "core/Config.h"
#include "ui/FieldGrid.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const char *const GoodsCodeLength = "G01QP004";
constexpr int ShortestGoodsCode = 5;
}

QCheckBox *TfrmAccount::check(const char *code, const QString &caption)
{
    auto *c = frame()->make<QCheckBox>(qPrintable(QStringLiteral("chk") + QLatin1String(code)));
    c->setText(caption);
    m_checks.insert(QLatin1String(code), c);
    return c;
}

QPlainTextEdit *TfrmAccount::memo(const char *code)
{
    auto *m = frame()->make<QPlainTextEdit>(qPrintable(QStringLiteral("mmo") + QLatin1String(code)));
    m->setTabChangesFocus(true);
    m_memos.insert(QLatin1String(code), m);
    return m;
}

TfrmAccount::TfrmAccount(QWidget *parent) : RecordWindow("TfrmAccount", QStringLiteral("帐套属性"), parent)
{
    resize(620, 460);
    ScreenFrame *f = frame();
    auto *pages = f->make<QTabWidget>("pgcAccount");

    auto *global = new QWidget(pages);
    global->setObjectName(QStringLiteral("tsGlobal"));
    auto *gl = new QVBoxLayout(global);
    gl->addWidget(check("S01QP002", QStringLiteral("默认关闭导航栏")));
    gl->addWidget(check("C01QP001", QStringLiteral("允许随时修改往来名称")));
    gl->addWidget(check("C01QP002", QStringLiteral("强制为往来分配专管操作员")));
    // Kept for their stored values; their readers are not part of this program.
    gl->addWidget(check("S01QP001", QStringLiteral("以“成套设备模式”运作")));
    gl->addWidget(check("F02QP001", QStringLiteral("收支登记启用签名模式")));
    m_checks.value(QStringLiteral("S01QP001"))->hide();
    m_checks.value(QStringLiteral("F02QP001"))->hide();
    gl->addStretch(1);
    pages->addTab(global, QStringLiteral("全局设置"));

    // Quotation and contract pages are alike, with their own codes.
    auto documentPage = [&](const char *name, const QString &caption, const char *params, const char *parts, const char *price,
                            const char *total) {
        auto *page = new QWidget(pages);
        page->setObjectName(QLatin1String(name));
        auto *l = new QVBoxLayout(page);
        l->addWidget(check(params, QStringLiteral("开启项目参数功能")));
        l->addWidget(check(parts, QStringLiteral("开启项目构件功能")));
        l->addWidget(new QLabel(QStringLiteral("汇算项目单价公式："), page));
        l->addWidget(memo(price), 1);
        l->addWidget(new QLabel(QStringLiteral("汇算元件合计金额公式："), page));
        l->addWidget(memo(total), 1);
        pages->addTab(page, caption);
    };
    documentPage("tsQuote", QStringLiteral("报价设置"), "Y01QP001", "Y01QP002", "Y01QP003", "Y01QP005");
    documentPage("tsPact", QStringLiteral("合同设置"), "Y02QP001", "Y02QP002", "Y02QP003", "Y02QP005");

    auto *goods = new QWidget(pages);
    goods->setObjectName(QStringLiteral("tsGoods"));
    auto *gd = new QVBoxLayout(goods);
    gd->addWidget(check("G01QP001", QStringLiteral("允许随时修改商品名称")));
    gd->addWidget(check("G01QP002", QStringLiteral("设置显示商品图片的模式(0-显示路径图片；1-显示数据库图片)")));
    gd->addWidget(check("G01QP003", QStringLiteral("设置路径商品图片模式下是否使用相对路径(0-采取；1-不采取)")));
    m_goodsCodeLength = f->make<QSpinBox>("edtG01QP004");
    m_goodsCodeLength->setRange(0, 30);
    m_goodsCodeLength->setMinimumWidth(80);
    auto *lengthRow = new QHBoxLayout;
    lengthRow->addWidget(new QLabel(QStringLiteral("商品编号长度："), goods));
    lengthRow->addWidget(m_goodsCodeLength);
    lengthRow->addStretch(1);
    gd->addLayout(lengthRow);
    gd->addStretch(1);
    pages->addTab(goods, QStringLiteral("商品设置"));

    auto *ok = f->make<QPushButton>("btnOK");
    ok->setText(QStringLiteral("确定 &O"));
    ok->setDefault(true);
    auto *cancel = f->make<QPushButton>("btnCancel");
    cancel->setText(QStringLiteral("取消 &C"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    f->content()->addWidget(pages, 1);
    f->content()->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    TryDb([this] { load(); });
}

void TfrmAccount::load()
{
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it)
        it.value()->setChecked(GetConfigValue(it.key()));
    for (auto it = m_memos.cbegin(); it != m_memos.cend(); ++it)
        it.value()->setPlainText(GetConfigText(it.key()));
    m_goodsCodeLength->setValue(GetConfigInt(QLatin1String(GoodsCodeLength)));
    // What 确定 compares with: options saved meanwhile elsewhere are not overwritten.
    m_versions = ConfigVersions(QStringList(m_checks.keys()) + QStringList(m_memos.keys()) + QStringList{QLatin1String(GoodsCodeLength)});
}

bool TfrmAccount::save()
{
    if (m_goodsCodeLength->value() < ShortestGoodsCode) {
        Messages::info(QStringLiteral("商品编号的长度不能低于5，系统将自动设置长度为5。"));
        m_goodsCodeLength->setValue(ShortestGoodsCode);
    }
    // All settings in one transaction: a failure stores none of them, says
    // why, and keeps the window open with what was typed.
    ConfigChanges changes;
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it)
        changes.values.insert(it.key(), it.value()->isChecked());
    for (auto it = m_memos.cbegin(); it != m_memos.cend(); ++it)
        changes.texts.insert(it.key(), it.value()->toPlainText());
    changes.ints.insert(QLatin1String(GoodsCodeLength), m_goodsCodeLength->value());
    changes.versions = m_versions;
    return TryDb([&] {
        SetConfigs(changes);
        m_versions = ConfigVersions(m_versions.keys());
    });
}
