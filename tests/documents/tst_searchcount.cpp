// 报价查询 shows its first rows at once and the count of every match later:
// the count runs off the window's thread, so the window answers meanwhile.
// A new search replaces the count of the last one, and closing the screen
// stops it with nothing arriving after.
#include "DocumentFixtures.h"
#include "core/DemoData.h"
#include "core/DocumentSearch.h"
#include "core/RecordSet.h"
#include "core/Session.h"
#include "documents/DocumentScreens.h"
#include "documents/SeachQuoteFrm.h"
#include "ui/Messages.h"
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace {
const QDate kToday(2024, 6, 18);
const QString kCounted = QStringLiteral("符合条件的记录数为：%1");

// Characters typed one by one, as a keyboard with an input method sends them.
void typeKeys(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
} // namespace

class TestSearchCount : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        startWithSampleFirm(kToday);
        DemoData::Sizes sz;
        sz.clients = 20;
        sz.goods = 50;
        sz.quotes = 40;
        sz.linesPerQuote = 10;
        DemoData::generate(Db::shared(), sz, kToday);
    }
    void cleanupTestCase() { TestDb::tearDown(); }
    void init()
    {
        TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
        Session::current().businessDate = kToday;
    }

    void firstRowsThenTheCount()
    {
        Messages::Recorder rec;
        auto w = std::make_unique<TfrmSeachQuote>();
        w->show();
        everyDate(w.get());
        auto *count = child<QLabel>(w.get(), "lblRecordCount");
        const int all = DocumentSearch::count(DocumentKind::quotation(), w->criteria());
        QVERIFY(all > 100);
        pressEnter(w.get(), "edtQuoTitle");
        // The first packet is shown; the count is left to a thread of its
        // own, not to this one once it is idle.
        QVERIFY(w->results()->rowCount() < all);
        QCOMPARE(count->text(), kCounted.arg(w->results()->rowCount()) + QStringLiteral("+"));
        QVERIFY(w->counting());
        QTRY_COMPARE(count->text(), kCounted.arg(all));
        QVERIFY(!w->counting());
        QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    }

    // Searching again before the count arrives: only the new search's count is shown.
    void aNewSearchReplacesTheCount()
    {
        Messages::Recorder rec;
        auto w = std::make_unique<TfrmSeachQuote>();
        w->show();
        everyDate(w.get());
        auto *count = child<QLabel>(w.get(), "lblRecordCount");
        auto *goods = child<QLineEdit>(w.get(), "edtGoodsName");
        pressEnter(w.get(), "edtQuoTitle");
        typeKeys(goods, QStringLiteral("断路器"));
        const int narrowed = DocumentSearch::count(DocumentKind::quotation(), w->criteria());
        const int all = DocumentSearch::count(DocumentKind::quotation(), DocumentSearchCriteria{});
        QVERIFY(narrowed > 0 && narrowed != all);
        QTest::keyClick(goods, Qt::Key_Return);
        QTRY_VERIFY(!w->counting());
        QApplication::processEvents();
        QCOMPARE(count->text(), kCounted.arg(narrowed));
        QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    }

    // Closing the screen while it counts: the count stops, nothing arrives.
    void closingStopsTheCount()
    {
        Messages::Recorder rec;
        for (int i = 0; i < 5; ++i) {
            auto w = std::make_unique<TfrmSeachQuote>();
            w->show();
            everyDate(w.get());
            pressEnter(w.get(), "edtQuoTitle");
            w.reset();
            QTest::qWait(5);
        }
        QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
        // The connection goes on working for the window's thread.
        QVERIFY(Db::scalar(QStringLiteral("select count(*) from TQuo")).toInt() >= 40);
    }

private:
    static void everyDate(QWidget *w)
    {
        QTest::mouseClick(child<QToolButton>(w, "btnClearBDate"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(w, "btnClearEDate"), Qt::LeftButton);
    }
    static void pressEnter(QWidget *w, const char *field)
    {
        auto *e = child<QLineEdit>(w, field);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Return);
    }
};

QTEST_MAIN(TestSearchCount)
#include "tst_searchcount.moc"
