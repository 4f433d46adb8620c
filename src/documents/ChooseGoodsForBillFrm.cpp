/*
 * Keeps one goods picker for the program and turns the chosen goods row, plus the typed price and
 * quantity, into the values a line or component takes. The current goods row fills the price
 * field, the price and quantity fields drive the read-only amount, and handBack() reads all three
 * together with the row. instance() makes the picker on first use. choose() prepares it (quantity
 * 1, quick search cleared, last search run again) and returns chosen() only when dropDown reports
 * a choice.
 */
#include "ChooseGoodsForBillFrm.h"
#include "DocumentEditor.h"

#include "core/Documents.h"
#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>

namespace {
// A price as stored: two decimals at least, every stored one shown, so that
// the value handed back is the goods' price and not a rounding of it.
QString priceText(double value)
{
    // The C locale keeps '.' as the decimal mark, and the shortest form keeps every stored digit.
    // Traced: 12.5 gives "12.5", one decimal, so "12.50"; 3 gives "3", no dot, so "3." and then
    // "3.00"; 1.2345 stays "1.2345".
    QString s = QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    const qsizetype decimals = dot < 0 ? 0 : s.size() - dot - 1;
    if (dot < 0)
        s += QLatin1Char('.');
    return decimals < 2 ? s + QString(2 - decimals, QLatin1Char('0')) : s;
}

bool holdsNumber(const QLineEdit *e, double *value)
{
    // The text is trimmed before parsing; empty or non-numeric text returns false and leaves
    // *value untouched.
    bool ok = false;
    const double d = e->text().trimmed().toDouble(&ok);
    if (ok && value)
        *value = d;
    return ok;
}
} // namespace

namespace {
QPointer<TfrmChooseGoodsForBill> &thePicker()
{
    static QPointer<TfrmChooseGoodsForBill> one;
    return one;
}
} // namespace

TfrmChooseGoodsForBill *TfrmChooseGoodsForBill::instance()
{
    QPointer<TfrmChooseGoodsForBill> &one = thePicker();
    // Made on first use and deleted at application quit; a deleted picker leaves the QPointer
    // null, so the next call makes a new one.
    if (!one) {
        one = new TfrmChooseGoodsForBill;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, one.data(), &QObject::deleteLater);
    }
    return one;
}

void TfrmChooseGoodsForBill::release()
{
    // Nothing is deleted when no picker was made.
    delete thePicker().data();
}

QVariantMap TfrmChooseGoodsForBill::choose(QWidget *anchor, const QRect &cell)
{
    TfrmChooseGoodsForBill *p = instance();
    p->prepare();
    return p->dropDown(anchor, cell) ? p->chosen() : QVariantMap();
}

TfrmChooseGoodsForBill::TfrmChooseGoodsForBill(QWidget *parent)
    : DocumentPicker({"TfrmChooseGoodsForBill", QStringLiteral("选择商品"), "edtGoodsKey", QStringLiteral("商品名称、规格或型号的一部分"),
                      "cdsGoods", "dbgrdhGoods", 4, QStringLiteral("候选内容为空，请通过查询或新建商品后再试。"),
                      QStringLiteral("没有找到符合查询内容的商品。")},
                     parent)
{
    ScreenFrame *f = frame();
    // The grid's quick-search panel: finds the typed text among the rows shown.
    m_quick = f->make<QLineEdit>("edtQuickSearch");
    m_quick->setPlaceholderText(QStringLiteral("在结果中查找"));
    m_quick->setClearButtonEnabled(true);
    // Index 1 places the quick search right after the first item of the content layout.
    f->content()->insertWidget(1, m_quick);
    grid()->setEmptyText(QStringLiteral("请输入查询内容后按“查询”。"));

    m_price = DocumentEditor::numberEdit(f, "edtPrice");
    m_number = DocumentEditor::numberEdit(f, "edtNumber");
    m_money = DocumentEditor::numberEdit(f, "edtMoney");
    for (QLineEdit *e : {m_price, m_number, m_money})
        e->setMaximumWidth(110);
    // The amount is computed by showAmount(), never typed.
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

    // 确定 takes the current row as the choice through DocumentPicker::chooseCurrent.
    connect(ok, &QPushButton::clicked, this, &DocumentPicker::chooseCurrent);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_quick, &QLineEdit::textEdited, this, [this](const QString &t) {
        // An emptied field searches for nothing.
        if (!t.isEmpty())
            grid()->findNext(t, -1, 0);
    });
    // Each goods row offers its quoted price; without a row there is none.
    connect(goods(), &RecordSet::currentChanged, this, [this](int row) {
        // With no row, or a null quoted price, the price field is emptied, and showAmount() then
        // clears the amount too.
        const QVariant p = row < 0 ? QVariant() : goods()->fieldValue(QStringLiteral("GoodsQDPrice"));
        m_price->setText(p.isNull() ? QString() : priceText(p.toDouble()));
        showAmount();
    });
    connect(m_price, &QLineEdit::textChanged, this, &TfrmChooseGoodsForBill::showAmount);
    connect(m_number, &QLineEdit::textChanged, this, &TfrmChooseGoodsForBill::showAmount);
    resize(780, 400);
}

void TfrmChooseGoodsForBill::prepare()
{
    forgetChoice();
    // Each drop-down starts at a quantity of 1.
    m_number->setText(QStringLiteral("1"));
    m_quick->clear();
    // The rows of the last search are read again: a connection keeps no
    // unread rows of a statement once another has run.
    if (m_searched)
        TryDb([this] {
            runSearch(lastSearch());
            grid()->setRecordSet(goods());
        });
    key()->setFocus();
}

void TfrmChooseGoodsForBill::runSearch(const QString &text)
{
    Documents::searchGoods(goods(), text);
    // Marks that a search has run, so prepare() reruns it next time; until then the grid shows its
    // empty text.
    m_searched = true;
}

void TfrmChooseGoodsForBill::showAmount()
{
    double price = 0, number = 0;
    // Both fields must parse: price 2.5 and quantity 4 give "10.00"; either field blank clears the
    // amount.
    if (holdsNumber(m_price, &price) && holdsNumber(m_number, &number))
        m_money->setText(QString::number(price * number, 'f', 2));
    else
        m_money->clear();
}

QVariantMap TfrmChooseGoodsForBill::handBack() const
{
    auto field = [this](const char *name) { return goods()->fieldValue(QLatin1String(name)); };
    const QVariant code = field("GoodsCode");
    // The code goes out twice, under the line's BillGoodsCode and under GoodsCode.
    QVariantMap out{{QStringLiteral("BillGoodsCode"), code}, {QStringLiteral("GoodsCode"), code}};
    for (const char *name : {"GoodsName", "GoodsSpec", "GoodsModel", "GoodsUnits", "GoodsBarcode", "GoodsSafety", "GoodsClientCode",
                             "GoodsSupplier", "GoodsProduct"})
        out.insert(QLatin1String(name), field(name));
    double price = 0;
    // A typed price wins; when the price field does not parse, the stored quoted price is handed
    // back instead.
    out.insert(QStringLiteral("QuosPrice"), holdsNumber(m_price, &price) ? QVariant(price) : field("GoodsQDPrice"));
    double number = 0;
    // QuosNumber is left out when the quantity does not parse.
    if (holdsNumber(m_number, &number))
        out.insert(QStringLiteral("QuosNumber"), number);
    // The goods' in-price is what the line or component costs the firm (项目成本):
    // the charge sheet's row (1) sums it over the components.
    const QVariant inPrice = field("GoodsInPrice");
    // QuosCost is left out for a null or invalid in-price.
    if (!inPrice.isNull() && inPrice.isValid())
        out.insert(QStringLiteral("QuosCost"), inPrice.toDouble());
    return out;
}
