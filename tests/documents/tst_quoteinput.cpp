// The quote editor entered by hand and saved on the engine under test: the
// quote kind picked from its drop-down with the mouse and with the keys, the
// validity date typed whole, and 增行 putting the focus into the new line.
#include "support/ClerkInput.h"
#include "support/TestDb.h"
#include "core/DemoData.h"
#include "core/Documents.h"
#include "core/RecordSet.h"
#include "core/RowValues.h"
#include "core/Session.h"
#include "documents/DocumentScreens.h"
#include "documents/QuoteFrm.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridTableView.h"
#include "ui/Messages.h"
#include "ui/NullableDateEdit.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace ClerkInput;

namespace {
// Business date for the session and the sample firm; the validity date typed below lies after it.
const QDate kToday(2024, 6, 18);

// Fires the action found by object name, but only while it is enabled, so a missing or disabled
// command returns false and fails the QVERIFY around it.
bool trigger(QWidget *w, const char *name)
{
    auto *a = w->findChild<QAction *>(QLatin1String(name));
    if (!a || !a->isEnabled())
        return false;
    a->trigger();
    return true;
}
} // namespace

class TestQuoteInput : public QObject {
    Q_OBJECT
private slots:
    // Login and the business date are set before the screens are registered and the sample firm is
    // added, which is dated kToday.
    void initTestCase()
    {
        VANTOR_DB_INIT();
        TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
        Session::current().businessDate = kToday;
        Messages::installCoreHook();
        RegisterDocumentScreens();
        DemoData::addSampleFirm(Db::shared(), kToday);
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    // Each row runs the whole test once: the quote kind is picked with the mouse in one row and
    // with the keys in the other.
    void quoteEnteredByHand_data()
    {
        QTest::addColumn<bool>("mouse");
        QTest::newRow("mouse") << true;
        QTest::newRow("keys") << false;
    }

    void quoteEnteredByHand()
    {
        QFETCH(bool, mouse);
        // Records the messages shown, so a refused save prints its text in the QVERIFY2 below.
        Messages::Recorder rec;
        auto w = std::make_unique<TfrmQuote>();
        w->resize(1200, 800);
        QVERIFY(showActive(w.get()));
        QVERIFY(trigger(w.get(), "btnNew"));
        auto *kind = w->findChild<QComboBox *>(QStringLiteral("cbbQuoType"));
        QVERIFY(kind);
        pick(kind, QStringLiteral("工程报价"), mouse);
        QCOMPARE(kind->currentText(), QStringLiteral("工程报价"));
        auto *client = w->findChild<QComboBox *>(QStringLiteral("cbbClientName"));
        QVERIFY(client && client->lineEdit());
        client->setFocus(Qt::MouseFocusReason);
        typeText(client->lineEdit(), QStringLiteral("江苏恒通机电设备有限公司"));
        auto *valid = w->findChild<NullableDateEdit *>(QStringLiteral("edtQuoVDate"));
        QVERIFY(valid);
        valid->setFocus(Qt::TabFocusReason);
        typeText(valid, QStringLiteral("2026-12-31"));
        // Tab leaves the date edit so the typed text is committed before the date is read back.
        QTest::keyClick(valid, Qt::Key_Tab);
        QCOMPARE(valid->nullableDate(), QDate(2026, 12, 31));

        // Focus is moved away from the grid first, so the focus check after the click shows that
        // 增行 itself put the focus into the lines.
        client->setFocus(Qt::MouseFocusReason);
        auto *add = w->findChild<QToolButton *>(QStringLiteral("btnAddLine"));
        QVERIFY(add);
        QTest::mouseClick(add, Qt::LeftButton);
        GridTableView *lines = w->lineGrid()->view();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(lines));
        QCOMPARE(lines->currentIndex().row(), w->lineItems()->rowCount() - 1);
        QVERIFY(lines->currentIndex().flags() & Qt::ItemIsEditable);
        // Deletes the added line again before saving.
        QVERIFY(trigger(w.get(), "btnDeleteLine"));

        QVERIFY(trigger(w.get(), "btnSave"));
        // Still editing means the save was refused; the last recorded message then explains why.
        QVERIFY2(!w->editing(), qPrintable(rec.last()));
        // Reads the header back by code, so the stored values are checked rather than the screen.
        const QVariantMap stored = Documents::readHeader(w->currentCode());
        QCOMPARE(RowValue(stored, QStringLiteral("QuoType")).toString(), QStringLiteral("工程报价"));
        QCOMPARE(VariantToDate(RowValue(stored, QStringLiteral("QuoVDate"))), QDate(2026, 12, 31));
        // Both rows share one database from initTestCase, so each removes the quote it saved.
        Documents::remove(DocumentKind::quotation(), w->currentCode());
    }
};

QTEST_MAIN(TestQuoteInput)
#include "tst_quoteinput.moc"
