// 帐套属性 stores its settings all or nothing, on both engines: when one
// write fails (a trigger refuses it) none of the settings changes, the
// window stays open with what was typed, and the message names the cause;
// once the cause is gone the same 确定 stores them all.

#include "support/TestDb.h"
#include "WidgetLookup.h"
#include "admin/AccountFrm.h"
#include "core/Config.h"
#include "core/Session.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {
const QString kRefusal = QStringLiteral("测试触发器拒绝修改商品编号长度");

// Makes the write of one setting (G01QP004, written last) fail.
void refuseGoodsCodeLength()
{
    if (Db::kind(Db::shared()) == DbKindPostgres) {
        Db::exec(QStringLiteral("create or replace function refuse_goods_code_length() returns trigger as $f$ begin"
                                " if new.ConfigCode = 'G01QP004' then raise exception '%1'; end if; return new; end $f$ language plpgsql")
                     .arg(kRefusal));
        Db::exec(QStringLiteral("create trigger trRefuseGoodsCodeLength before update on SysConfig for each row execute function refuse_goods_code_length()"));
    } else {
        Db::exec(QStringLiteral("create trigger trRefuseGoodsCodeLength before update on SysConfig when new.ConfigCode = 'G01QP004'"
                                " begin select raise(abort, '%1'); end")
                     .arg(kRefusal));
    }
}

void allowAgain()
{
    if (Db::kind(Db::shared()) == DbKindPostgres)
        Db::exec(QStringLiteral("drop trigger trRefuseGoodsCodeLength on SysConfig"));
    else
        Db::exec(QStringLiteral("drop trigger trRefuseGoodsCodeLength"));
}

QString snapshot()
{
    QStringList out;
    for (const QVariantMap &r : Db::rows(QStringLiteral("select ConfigCode, ConfigValue, ConfigText, ConfigInt from SysConfig order by ConfigCode"))) {
        QStringList cells;
        for (const QVariant &v : r)
            cells << v.toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char('\n'));
}
} // namespace

class TestAccountSave : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void failingWriteChangesNothingAndSaysWhy();
};

void TestAccountSave::initTestCase()
{
    VANTOR_DB_INIT();
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"));
    Messages::installCoreHook();
}

void TestAccountSave::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestAccountSave::failingWriteChangesNothingAndSaysWhy()
{
    QVERIFY(SetConfigValue(QStringLiteral("S01QP002"), false));
    QVERIFY(SetConfigText(QStringLiteral("Y01QP003"), QStringLiteral("coalesce(sum(QuosMoney),0) ")));
    QVERIFY(SetConfigInt(QStringLiteral("G01QP004"), 7));
    TfrmAccount w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A person ticks a box, types a formula and a length, and presses 确定.
    QCheckBox *box = child<QCheckBox>(&w, "chkS01QP002");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QVERIFY(box->isChecked());
    QPlainTextEdit *formula = child<QPlainTextEdit>(&w, "mmoY01QP003");
    formula->selectAll();
    QTest::keyClicks(formula, QStringLiteral("sum(QuosPrice)"));
    QSpinBox *length = child<QSpinBox>(&w, "edtG01QP004");
    length->selectAll();
    QTest::keyClicks(length, QStringLiteral("9"));
    QCOMPARE(length->value(), 9);

    refuseGoodsCodeLength();
    const QString before = snapshot();
    Messages::Recorder rec;
    QTest::mouseClick(child<QPushButton>(&w, "btnOK"), Qt::LeftButton);
    // Nothing changed: not even the settings written before the refused one.
    QCOMPARE(snapshot(), before);
    QVERIFY(!GetConfigValue(QStringLiteral("S01QP002")));
    QCOMPARE(GetConfigText(QStringLiteral("Y01QP003")), QStringLiteral("coalesce(sum(QuosMoney),0) "));
    QCOMPARE(GetConfigInt(QStringLiteral("G01QP004")), 7);
    // One message, saying that nothing was stored and why.
    QCOMPARE(rec.records.size(), 1);
    QVERIFY2(rec.last().contains(QStringLiteral("全部设置保持原样")), qPrintable(rec.last()));
    QVERIFY2(rec.last().contains(kRefusal), qPrintable(rec.last()));
    // The window stays with what was typed.
    QVERIFY(w.isVisible());
    QVERIFY(box->isChecked());
    QCOMPARE(formula->toPlainText(), QStringLiteral("sum(QuosPrice)"));

    allowAgain();
    rec.clear();
    QTest::mouseClick(child<QPushButton>(&w, "btnOK"), Qt::LeftButton);
    QVERIFY2(rec.records.isEmpty(), qPrintable(rec.last()));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(GetConfigValue(QStringLiteral("S01QP002")));
    QCOMPARE(GetConfigText(QStringLiteral("Y01QP003")), QStringLiteral("sum(QuosPrice)"));
    QCOMPARE(GetConfigInt(QStringLiteral("G01QP004")), 9);
}

QTEST_MAIN(TestAccountSave)
#include "tst_accountsave.moc"
