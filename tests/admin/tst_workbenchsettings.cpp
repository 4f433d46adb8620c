// The start page's controls in 程序设置, used as a person does: the box
// "登录后打开工作台" clicked and the kinds of payment records that are money
// paid out typed, saved with 确定, shown again as stored, and followed by
// the receivables of the start page.
#include "support/TestDb.h"
#include "WidgetLookup.h"
#include "admin/AppSetFrm.h"
#include "core/Config.h"
#include "core/Workbench.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
const QDate kToday(2026, 12, 14);

// Replaces the field's text as typed keys (any characters).
void typeInto(QLineEdit *field, const QString &text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Delete);
        return;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
}

void clickBox(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

double received()
{
    return Workbench::compute(Workbench::wholeFirm(), kToday).received;
}
} // namespace

class TestWorkbenchSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
        const DbTarget target = TestDb::target();
        TestDb::homeLinkedToTestDatabase(QStringLiteral("5"));
        Db::openShared(target);
        // One contract of 1 000 with a deposit received and a purchase paid out.
        Db::exec(QStringLiteral("insert into TQuo (QuoFlag, QuoACode, QuoDate, QuoMaker) values ('合同', 'HT001', ?, 'Admin')"), {kToday});
        Db::exec(QStringLiteral("insert into TQuos (QuosACode, ItemID, QuosMoney) values ('HT001', 0, 1000)"));
        Db::exec(QStringLiteral("insert into TPactPAndRs (QuoACode, PprACode, PprType, PprSJMoney) values ('HT001', 'FK1', '预付款', 300)"));
        Db::exec(QStringLiteral("insert into TPactPAndRs (QuoACode, PprACode, PprType, PprSJMoney) values ('HT001', 'FK2', '采购付款', 200)"));
        Db::exec(QStringLiteral("insert into TPactPAndRs (QuoACode, PprACode, PprType, PprSJMoney) values ('HT001', 'FK3', '退款', 50)"));
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    void startPageControls()
    {
        const QString open = QString::fromLatin1(Workbench::OpenAfterLoginOption);
        const QString paidOut = QString::fromLatin1(Workbench::PaidOutTypesOption);
        // As delivered: the page opens after login, purchases are paid out.
        QVERIFY(GetConfigValue(open));
        QCOMPARE(received(), 350.0);
        {
            TfrmAppSet w;
            w.show();
            auto *box = child<QCheckBox>(&w, "chkOpenWorkbench");
            auto *types = child<QLineEdit>(&w, "edtPaidOutTypes");
            QVERIFY(box->isChecked());
            QCOMPARE(types->text(), QStringLiteral("采购付款"));
            clickBox(box);
            QVERIFY(!box->isChecked());
            typeInto(types, QStringLiteral("采购付款，退款"));
            QTest::mouseClick(child<QPushButton>(&w, "btnOK2"), Qt::LeftButton);
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
        QVERIFY(!GetConfigValue(open));
        QCOMPARE(GetConfigText(paidOut), QStringLiteral("采购付款，退款"));
        QCOMPARE(received(), 300.0);   // the refund is no receipt any more
        {
            // Shown again as stored; the box clicked back, the kinds cleared.
            TfrmAppSet w;
            w.show();
            auto *box = child<QCheckBox>(&w, "chkOpenWorkbench");
            auto *types = child<QLineEdit>(&w, "edtPaidOutTypes");
            QVERIFY(!box->isChecked());
            QCOMPARE(types->text(), QStringLiteral("采购付款，退款"));
            clickBox(box);
            typeInto(types, QString());
            QTest::mouseClick(child<QPushButton>(&w, "btnOK2"), Qt::LeftButton);
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
        QVERIFY(GetConfigValue(open));
        QCOMPARE(GetConfigText(paidOut), QString());
        QCOMPARE(received(), 550.0);   // every payment record counts as received
    }
};

QTEST_MAIN(TestWorkbenchSettings)
#include "tst_workbenchsettings.moc"
