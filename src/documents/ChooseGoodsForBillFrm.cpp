#include "ChooseGoodsForBillFrm.h"

#include "core/Documents.h"
#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
const QString kEmpty = QStringLiteral("候选内容为空，请通过查询或新建商品后再试。");

QLineEdit *numberEdit(ScreenFrame *f, const char *name)
{
    auto *e = f->make<QLineEdit>(name);
    auto *v = new QDoubleValidator(e);
    v->setNotation(QDoubleValidator::StandardNotation);
    e->setValidator(v);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setMaximumWidth(110);
    return e;
}

bool holdsNumber(const QLineEdit *e, double *value)
{
    bool ok = false;
    const double d = e->text().trimmed().toDouble(&ok);
    if (ok && value)
        *value = d;
    return ok;
}
} // namespace

TfrmChooseGoodsForBill *TfrmChooseGoodsForBill::instance()
{
    static QPointer<TfrmChooseGoodsForBill> one;
    if (!one) {
        one = new TfrmChooseGoodsForBill;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, one.data(), &QObject::deleteLater);
    }
    return one;
}

QVariantMap TfrmChooseGoodsForBill::choose(QWidget *anchor, const QRect &cell)
{
    TfrmChooseGoodsForBill *p = instance();
    p->prepare();
    return p->dropDown(anchor, cell) ? p->chosen() : QVariantMap();
}

TfrmChooseGoodsForBill::TfrmChooseGoodsForBill(QWidget *parent)
    : DropDownWindow("TfrmChooseGoodsForBill", QStringLiteral("选择商品"), parent)
{
    ScreenFrame *f = frame();
    f->content()->setContentsMargins(6, 6, 6, 6);

    m_key = f->make<QLineEdit>("edtGoodsKey");
    m_key->setPlaceholderText(QStringLiteral("商品名称、规格或型号的一部分"));
    auto *searchButton = f->make<QPushButton>("btnSearch");
    searchButton->setText(QStringLiteral(" 查询 &S"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询内容："), this));
    top->addWidget(m_key, 1);
    top->addWidget(searchButton);
    f->content()->addLayout(top);

    // The grid's quick-search panel: finds the typed text among the rows shown.
    m_quick = f->make<QLineEdit>("edtQuickSearch");
    m_quick->setPlaceholderText(QStringLiteral("在结果中查找"));
    m_quick->setClearButtonEnabled(true);
    f->content()->addWidget(m_quick);

    m_rs = f->addRecordSet("cdsGoods");
    m_grid = f->addGrid("dbgrdhGoods", 4, m_rs);
    m_grid->setEditing(false);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEmptyText(QStringLiteral("请输入查询内容后按“查询”。"));
    f->content()->addWidget(m_grid, 1);

    m_price = numberEdit(f, "edtPrice");
    m_number = numberEdit(f, "edtNumber");
    m_money = numberEdit(f, "edtMoney");
    m_money->setReadOnly(true);
    auto *ok = f->make<QPushButton>("btnOK");
    ok->setText(QStringLiteral("确定 &O"));
    auto *cancel = f->make<QPushButton>("btnCancel");
    cancel->setText(QStringLiteral("取消 &C"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("单价："), this));
    bottom->addWidget(m_price);
    bottom->addWidget(new QLabel(QStringLiteral("数量："), this));
    bottom->addWidget(m_number);
    bottom->addWidget(new QLabel(QStringLiteral("金额："), this));
    bottom->addWidget(m_money);
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    f->content()->addLayout(bottom);

    connect(searchButton, &QPushButton::clicked, this, [this] { TryDb([this] { search(); }); });
    connect(m_key, &QLineEdit::returnPressed, this, [this] { TryDb([this] { search(); }); });
    connect(ok, &QPushButton::clicked, this, &TfrmChooseGoodsForBill::chooseCurrent);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid->view(), &QAbstractItemView::doubleClicked, this, &TfrmChooseGoodsForBill::chooseCurrent);
    connect(m_quick, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (!t.isEmpty())
            m_grid->findNext(t, -1, 0);
    });
    // Each goods row offers its quoted price.
    connect(m_rs, &RecordSet::currentChanged, this, [this](int row) {
        if (row < 0)
            return;
        const QVariant p = m_rs->fieldValue(QStringLiteral("GoodsQDPrice"));
        m_price->setText(p.isNull() ? QString() : QString::number(p.toDouble(), 'f', 2));
        showAmount();
    });
    connect(m_price, &QLineEdit::textChanged, this, &TfrmChooseGoodsForBill::showAmount);
    connect(m_number, &QLineEdit::textChanged, this, &TfrmChooseGoodsForBill::showAmount);
    m_grid->view()->installEventFilter(this);
    m_grid->view()->viewport()->installEventFilter(this);
    resize(780, 400);
}

void TfrmChooseGoodsForBill::prepare()
{
    m_result.clear();
    m_number->setText(QStringLiteral("1"));
    m_quick->clear();
    // The rows of the last search are read again: a connection keeps no
    // unread rows of a statement once another has run.
    if (m_searched)
        TryDb([this] {
            Documents::searchGoods(m_rs, m_lastKey);
            m_grid->setRecordSet(m_rs);
        });
    m_key->setFocus();
}

void TfrmChooseGoodsForBill::search()
{
    m_lastKey = m_key->text();
    Documents::searchGoods(m_rs, m_lastKey);
    m_grid->setRecordSet(m_rs);
    m_searched = true;
    if (m_rs->rowCount() > 0)
        m_grid->view()->setFocus();
}

bool TfrmChooseGoodsForBill::hasRows() const
{
    return m_rs->isOpen() && m_rs->rowCount() > 0 && m_rs->currentRow() >= 0;
}

void TfrmChooseGoodsForBill::showAmount()
{
    double price = 0, number = 0;
    if (holdsNumber(m_price, &price) && holdsNumber(m_number, &number))
        m_money->setText(QString::number(price * number, 'f', 2));
    else
        m_money->clear();
}

void TfrmChooseGoodsForBill::chooseCurrent()
{
    if (!hasRows()) {
        Messages::info(kEmpty);
        return;
    }
    auto field = [this](const char *name) { return m_rs->fieldValue(QLatin1String(name)); };
    const QVariant code = field("GoodsCode");
    m_result = {{QStringLiteral("BillGoodsCode"), code}, {QStringLiteral("GoodsCode"), code}};
    for (const char *name : {"GoodsName", "GoodsSpec", "GoodsModel", "GoodsUnits", "GoodsBarcode", "GoodsSafety", "GoodsClientCode",
                             "GoodsSupplier", "GoodsProduct"})
        m_result.insert(QLatin1String(name), field(name));
    double price = 0;
    m_result.insert(QStringLiteral("QuosPrice"), holdsNumber(m_price, &price) ? QVariant(price) : field("GoodsQDPrice"));
    double number = 0;
    if (holdsNumber(m_number, &number))
        m_result.insert(QStringLiteral("QuosNumber"), number);
    accept();
}

bool TfrmChooseGoodsForBill::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click on an empty list says how to get candidates.
    if (watched == m_grid->view()->viewport() && event->type() == QEvent::MouseButtonDblClick && !hasRows()) {
        Messages::info(kEmpty);
        return true;
    }
    if (watched == m_grid->view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseCurrent();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return DropDownWindow::eventFilter(watched, event);
}
