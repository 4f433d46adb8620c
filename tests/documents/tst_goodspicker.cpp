// The goods picker worked from the keyboard as a user does, on both engines:
// Enter searches and only Enter in the list chooses, a search that finds
// nothing says so and offers no price, the last search text is replaced by
// typing, and a price of more than two decimals reaches the stored line whole.

#include "DocumentFixtures.h"
#include "core/DemoData.h"
#include "core/RecordSet.h"
#include "core/Session.h"
#include "documents/ChooseClientOrSupplierFrm.h"
#include "documents/ChooseGoodsForBillFrm.h"
#include "documents/DocumentScreens.h"
#include "documents/QuoteFrm.h"
#include "ui/ConfiguredGrid.h"
#include "ui/DropDown.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Types `text` key by key as the keyboard does (any characters).
void typeKeys(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

const QDate kToday(2024, 6, 18);
const QString kOdd = QStringLiteral("精度测试接线端子");

// What the picker does while it is down: `drive` works it, shown, and the
// result code is what it was closed with.
struct ShownPicker {
    ShownPicker()
    {
        DropDown::setRunner([this](QDialog *d) {
            d->show();
            if (drive)
                drive(static_cast<TfrmChooseGoodsForBill *>(d));
            const int result = d->result();
            d->hide();
            return result;
        });
    }
    ~ShownPicker() { DropDown::setRunner({}); }
    std::function<void(TfrmChooseGoodsForBill *)> drive;
};

// Replaces the search text by `text` as typed and presses Enter in it.
void searchByKeys(TfrmChooseGoodsForBill *p, const QString &text)
{
    QLineEdit *key = child<QLineEdit>(p, "edtGoodsKey");
    key->setFocus();
    key->selectAll();
    typeKeys(key, text);
    QTest::keyClick(key, Qt::Key_Return);
}
} // namespace

class TestGoodsPicker : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void enterSearchesAndOnlyTheListChooses();
    void reopeningReplacesTheLastSearchWhenTyping();
    void pricePickedIntoALineIsStoredWhole();
};

void TestGoodsPicker::initTestCase()
{
    VANTOR_DB_INIT();
    startWithSampleFirm(kToday);
    Db::exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName, GoodsSpec, GoodsModel, GoodsUnits, GoodsQDPrice) values (?, ?, ?, ?, ?, ?)"),
             {QStringLiteral("9900001"), kOdd, QStringLiteral("UK2.5"), QStringLiteral("UK"), QStringLiteral("只"), 12.345});
}

void TestGoodsPicker::cleanupTestCase()
{
    TfrmChooseGoodsForBill::release();
    TfrmChooseClientOrSupplier::release();
    TestDb::tearDown();
}

void TestGoodsPicker::enterSearchesAndOnlyTheListChooses()
{
    ShownPicker shown;
    QStringList steps;
    QString current;
    shown.drive = [&](TfrmChooseGoodsForBill *p) {
        auto *price = child<QLineEdit>(p, "edtPrice");
        searchByKeys(p, QStringLiteral("断路器"));
        steps << QStringLiteral("rows %1 open %2 price %3").arg(p->goods()->rowCount()).arg(p->isVisible()).arg(!price->text().isEmpty());
        // Nothing found: the grid says so, no row's price is left over, nothing is chosen.
        searchByKeys(p, QStringLiteral("没有这种商品"));
        steps << QStringLiteral("rows %1 open %2 price '%3' money '%4'")
                     .arg(p->goods()->rowCount())
                     .arg(p->isVisible())
                     .arg(price->text(), child<QLineEdit>(p, "edtMoney")->text());
        steps << p->grid()->emptyText();
        // The next search shows its rows and waits.
        searchByKeys(p, QStringLiteral("电缆"));
        steps << QStringLiteral("rows %1 open %2 result %3").arg(p->goods()->rowCount() > 0).arg(p->isVisible()).arg(p->result());
        // Enter in the list chooses its current row.
        QTest::keyClick(p->grid()->view(), Qt::Key_Down);
        current = p->goods()->fieldValue(QStringLiteral("GoodsName")).toString();
        QTest::keyClick(p->grid()->view(), Qt::Key_Return);
    };
    Messages::Recorder rec;
    const QVariantMap back = TfrmChooseGoodsForBill::choose(nullptr);
    QCOMPARE(steps, (QStringList{QStringLiteral("rows 4 open 1 price 1"), QStringLiteral("rows 0 open 1 price '' money ''"),
                                 QStringLiteral("没有找到符合查询内容的商品。"), QStringLiteral("rows 1 open 1 result 0")}));
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    QVERIFY(current.endsWith(QStringLiteral("电缆")));
    QCOMPARE(back.value(QStringLiteral("GoodsName")).toString(), current);
}

void TestGoodsPicker::reopeningReplacesTheLastSearchWhenTyping()
{
    ShownPicker shown;
    shown.drive = [](TfrmChooseGoodsForBill *p) { searchByKeys(p, QStringLiteral("断路器")); };
    TfrmChooseGoodsForBill::choose(nullptr);
    QString typed;
    bool focused = false;
    shown.drive = [&](TfrmChooseGoodsForBill *p) {
        QLineEdit *key = child<QLineEdit>(p, "edtGoodsKey");
        focused = p->focusWidget() == key;
        typeKeys(key, QStringLiteral("接触器"));
        typed = key->text();
        QTest::keyClick(key, Qt::Key_Escape);
    };
    QVERIFY(TfrmChooseGoodsForBill::choose(nullptr).isEmpty());
    QVERIFY(focused);
    QCOMPARE(typed, QStringLiteral("接触器"));
}

void TestGoodsPicker::pricePickedIntoALineIsStoredWhole()
{
    TfrmQuote w;
    QVERIFY(act(&w, "btnNew")->isEnabled());
    act(&w, "btnNew")->trigger();
    chooseIn(child<QComboBox>(&w, "cbbQuoType"), QStringLiteral("设备报价"));
    child<QComboBox>(&w, "cbbClientName")->setEditText(QStringLiteral("江苏恒通机电设备有限公司"));
    QString offered;
    ShownPicker shown;
    shown.drive = [&](TfrmChooseGoodsForBill *p) {
        searchByKeys(p, kOdd);
        offered = child<QLineEdit>(p, "edtPrice")->text();
        QTest::keyClick(p->grid()->view(), Qt::Key_Return);
    };
    act(&w, "btnAddLine")->trigger();
    w.lineGrid()->pressEditButton(0, w.lineGrid()->columnOfField(QStringLiteral("BillGoodsCode")));
    QCOMPARE(offered, QStringLiteral("12.345"));
    QCOMPARE(w.lineItems()->value(0, QStringLiteral("QuosPrice")).toDouble(), 12.345);
    Messages::Recorder rec;
    act(&w, "btnSave")->trigger();
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    QVERIFY(!w.editing());
    const double stored =
        Db::scalar(QStringLiteral("select QuosPrice from TQuos where QuosACode=? and BillGoodsCode=?"), {w.currentCode(), QStringLiteral("9900001")})
            .toDouble();
    QCOMPARE(stored, 12.345);
}

QTEST_MAIN(TestGoodsPicker)
#include "tst_goodspicker.moc"
