// 报价查询 and 合同查询 from the keyboard, on both engines: Enter in every
// criterion runs the search with what it holds, and the result grid says
// what it holds when it is empty, before and after a search.

#include "DocumentFixtures.h"
#include "core/DemoData.h"
#include "core/RecordSet.h"
#include "core/Session.h"
#include "documents/ChooseClientOrSupplierFrm.h"
#include "documents/DocumentScreens.h"
#include "documents/SeachPactFrm.h"
#include "documents/SeachQuoteFrm.h"
#include "ui/ConfiguredGrid.h"
#include "ui/Messages.h"
#include "ui/NullableDateEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {
// Types `text` key by key as the keyboard does (any characters).
void typeKeys(QWidget *w, const QString &text)
{
    // Each character goes out as a text-only key event with Qt::Key_unknown, so characters that
    // have no Qt key code, such as Chinese text, still reach the widget as typed input.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

const QDate kToday(2024, 6, 18);
const QString kNotSearched = QStringLiteral("记录总数：");

// Any kind other than "quote" opens the contract search. Both screens come back as
// DocumentSearchScreen, so the tests reach criteria, results and grid the same way on either.
std::unique_ptr<DocumentSearchScreen> openSearch(const QString &kind)
{
    if (kind == QLatin1String("quote"))
        return std::make_unique<TfrmSeachQuote>();
    return std::make_unique<TfrmSeachPact>();
}

// These are the object names of every criterion widget. Both screens are searched with this one
// list, so the contract screen must use the same Quo-named fields. A name missing from either
// screen fails QVERIFY2 with that name.
const char *const kCriteria[] = {"edtQuoTitle",       "cbbClientName",      "edtQuoSCode",   "cbbQuoType",       "cbbQuoEstate",
                                 "cbbQuoOperation",   "cbbQuoter",          "cbbQuoMaker",   "edtQuoACode",      "cbbQuoDeliverMode",
                                 "cbbQuoDeliverPlace", "cbbQuoPayMode",     "cbbQuoPayPlace", "edtGoodsCode",    "edtGoodsName",
                                 "edtGoodsSpec",      "edtGoodsModel",      "edtGoodsSupplier", "edtGoodsProduct", "edtQuoBDate",
                                 "edtQuoEDate"};
} // namespace

class TestSearchKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void enterInEveryCriterionSearches_data();
    void enterInEveryCriterionSearches();
    void enterInTheCounterpartUsesItsText();
    void emptyGridSaysWhatItHolds();
};

void TestSearchKeys::initTestCase()
{
    VANTOR_DB_INIT();
    // The sample firm is loaded first, because the stored documents below are added on top of it.
    startWithSampleFirm(kToday);
    // A quotation and a contract made out to the counterpart searched for.
    for (const DocumentKind *kind : {&DocumentKind::quotation(), &DocumentKind::contract()})
        storeDocument(*kind, kToday, QStringLiteral("Admin"), QStringLiteral("恒通的单据"), {}, QStringLiteral("KH0002"));
}

void TestSearchKeys::cleanupTestCase()
{
    // The shared chooser is released while the test database still exists, before tearDown.
    TfrmChooseClientOrSupplier::release();
    TestDb::tearDown();
}

void TestSearchKeys::enterInEveryCriterionSearches_data()
{
    QTest::addColumn<QString>("kind");
    // Each row name is also the value passed to openSearch: "quote" or "pact".
    for (const char *kind : {"quote", "pact"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestSearchKeys::enterInEveryCriterionSearches()
{
    QFETCH(QString, kind);
    auto w = openSearch(kind);
    w->show();
    w->activateWindow();
    // Focus and key events only land once the window is active. Without this wait, setFocus may
    // leave no focus widget, and the Enter would go to the field unfocused.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    auto *count = child<QLabel>(w.get(), "lblRecordCount");
    QStringList silent;
    for (const char *name : kCriteria) {
        auto *field = child<QWidget>(w.get(), name);
        QVERIFY2(field, name);
        // The label is reset before each key. Otherwise the count left by the previous criterion's
        // search would pass this criterion even if its Enter did nothing.
        count->setText(kNotSearched);
        field->setFocus();
        // The key goes where the focus is, as the keyboard sends it.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : field;
        QTest::keyClick(target, Qt::Key_Return);
        // Only the prefix is checked, because the count differs from one criterion to the next.
        // Any other text marks the field as silent.
        if (!count->text().startsWith(QStringLiteral("符合条件的记录数为：")))
            silent << QLatin1String(name);
    }
    // The silent fields are gathered into a list, so one failure names every criterion whose Enter
    // did not search, rather than stopping at the first.
    QCOMPARE(silent, QStringList());
}

void TestSearchKeys::enterInTheCounterpartUsesItsText()
{
    for (const QString &kind : {QStringLiteral("quote"), QStringLiteral("pact")}) {
        auto w = openSearch(kind);
        // Both dates are cleared so that only the counterpart text narrows the search.
        child<NullableDateEdit>(w.get(), "edtQuoBDate")->clear();
        child<NullableDateEdit>(w.get(), "edtQuoEDate")->clear();
        auto *client = child<QComboBox>(w.get(), "cbbClientName");
        // The name is typed into the editable combo rather than chosen from a list, so Enter must
        // search with the text as it stands.
        typeKeys(client, QStringLiteral("恒通"));
        QTest::keyClick(client, Qt::Key_Return);
        RecordSet *rs = w->results();
        QVERIFY2(rs->isOpen() && rs->rowCount() > 0, qPrintable(kind));
        // Results may arrive a first packet at a time. Fetching them all makes rowCount cover
        // every match before each row's ClientName is checked.
        rs->fetchAll();
        for (int r = 0; r < rs->rowCount(); ++r)
            QVERIFY(rs->value(r, QStringLiteral("ClientName")).toString().contains(QStringLiteral("恒通")));
    }
}

void TestSearchKeys::emptyGridSaysWhatItHolds()
{
    for (const QString &kind : {QStringLiteral("quote"), QStringLiteral("pact")}) {
        auto w = openSearch(kind);
        // Before any search, the empty grid shows the prompt to enter criteria. After a search
        // with no match, it shows the no-documents text instead.
        QCOMPARE(w->grid()->emptyText(), QStringLiteral("请输入条件后按“查询”。"));
        auto *title = child<QLineEdit>(w.get(), "edtQuoTitle");
        // No document has this title, so the search returns zero rows.
        typeKeys(title, QStringLiteral("没有这个主题"));
        QTest::keyClick(title, Qt::Key_Return);
        QCOMPARE(w->results()->rowCount(), 0);
        QCOMPARE(w->grid()->emptyText(), QStringLiteral("没有符合条件的单据。"));
    }
}

QTEST_MAIN(TestSearchKeys)
#include "tst_searchkeys.moc"
