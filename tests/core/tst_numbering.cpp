#include "core/Config.h"
#include "core/Numbering.h"
#include "support/TestDb.h"
#include <QtTest>

class TestNumbering : public QObject {
    Q_OBJECT
    void setRule(int id, const QString &p1, const QString &p2, int dateLen, int numLen)
    {
        Db::exec(QStringLiteral("update DicBill set BillPrefix1=?, BillPrefix2=?, BillDateLenght=?, BillNumLenght=? where BillID=?"),
                 {p1, p2, dateLen, numLen, id});
    }
    void addContact(const QString &code)
    {
        Db::exec(QStringLiteral("insert into TContactLetter (CLCode) values (?)"), {code});
    }
private slots:
    void initTestCase() { VANTOR_DB_INIT(); }
    void cleanupTestCase() { TestDb::tearDown(); }
    void init()
    {
        Db::exec(QStringLiteral("delete from TContactLetter"));
        Db::exec(QStringLiteral("delete from TGoods"));
    }

    void helpers()
    {
        QCOMPARE(PadSequence(12, 4), QStringLiteral("0013"));
        QCOMPARE(PadSequence(999, 3), QStringLiteral("1000"));
        QCOMPARE(PadSequence(0, 0), QStringLiteral("1"));
        QCOMPARE(TextAfterLast(QStringLiteral("-"), QStringLiteral("BJ-20240305-0013")), QStringLiteral("0013"));
        QCOMPARE(TextAfterLast(QStringLiteral("-"), QStringLiteral("ABC")), QStringLiteral("ABC"));
        QCOMPARE(BillDatePart(QDate(2024, 3, 5), 1), QStringLiteral("2024-03-05"));
        QCOMPARE(BillDatePart(QDate(2024, 3, 5), 4), QStringLiteral("240305"));
        QCOMPARE(BillDatePart(QDate(2024, 3, 5), 7), QStringLiteral("24-03"));
        QCOMPARE(BillDatePart(QDate(2024, 3, 5), 8), QStringLiteral("2403"));
        QCOMPARE(BillDatePart(QDate(2024, 3, 5), 0), QString());
    }

    void examples_data()
    {
        QTest::addColumn<QString>("p1");
        QTest::addColumn<QString>("p2");
        QTest::addColumn<int>("dateLen");
        QTest::addColumn<int>("numLen");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("byTable");
        QTest::addColumn<QString>("byId");
        QTest::newRow("date and sequence") << "BJ" << "" << 2 << 4 << QStringList{"BJ-20240301-0012", "BJ-20240302-0007"}
                                           << "BJ-20240305-0013" << "BJ-20240305-0013";
        QTest::newRow("two prefixes, empty table") << "BJ" << "A" << 0 << 3 << QStringList{} << "BJ-A-001" << "BJ-A-001";
        QTest::newRow("outgrows its length") << "BJ" << "" << 0 << 3 << QStringList{"BJ-999"} << "BJ-1000" << "BJ-1000";
        QTest::newRow("second prefix alone") << "" << "Q" << 0 << 2 << QStringList{"Q-05"} << "Q-06" << "Q-06";
        // Only numbers containing the second prefix count for the rule number.
        QTest::newRow("prefix confines by id") << "" << "LL" << 0 << 4 << QStringList{"LL-0003", "XX-0040"} << "LL-0041" << "LL-0004";
        // A last part that is not an integer counts as 0 (it used to stop numbering).
        QTest::newRow("non-integer tail") << "" << "LL" << 0 << 4 << QStringList{"LL-0003", "LL-ABC", "LL-12x"} << "LL-0004" << "LL-0004";
        QTest::newRow("too large for an integer") << "" << "LL" << 0 << 4 << QStringList{"LL-0003", "LL-99999999999"} << "LL-0004" << "LL-0004";
    }
    void examples()
    {
        QFETCH(QString, p1);
        QFETCH(QString, p2);
        QFETCH(int, dateLen);
        QFETCH(int, numLen);
        QFETCH(QStringList, existing);
        QFETCH(QString, byTable);
        QFETCH(QString, byId);
        setRule(5, p1, p2, dateLen, numLen);
        for (const QString &c : existing)
            addContact(c);
        ThlRecNo rule;
        rule.BillDate = QDate(2024, 3, 5);
        QCOMPARE(NextBillNo(rule, QStringLiteral("TContactLetter")), byTable);
        QCOMPARE(rule.BillCaption, QStringLiteral("联络函件"));
        QCOMPARE(NextBillNoByID(rule, 5), byId);
    }

    void missingRuleIsAnError()
    {
        ThlRecNo rule;
        QVERIFY_THROWS_EXCEPTION(DbError, NextBillNoByID(rule, 999));
        QVERIFY_THROWS_EXCEPTION(DbError, NextBillNo(rule, QStringLiteral("NoSuchTable")));
    }

    void ruleWithUnsafeNamesIsRefused()
    {
        Db::exec(QStringLiteral("update DicBill set BillRecNoField=? where BillID=5"), {QStringLiteral("CLCode from TContactLetter; --")});
        ThlRecNo rule;
        QVERIFY_THROWS_EXCEPTION(DbError, NextBillNoByID(rule, 5));
        Db::exec(QStringLiteral("update DicBill set BillRecNoField='CLCode' where BillID=5"));
    }

    void goodsCodes()
    {
        QVERIFY(SetConfigInt(QStringLiteral("G01QP004"), 5));
        QCOMPARE(NextGoodsCode(QStringLiteral("A"), QStringLiteral("TGoods"), QStringLiteral("GoodsCode")), QStringLiteral("A00001"));
        Db::exec(QStringLiteral("insert into TGoods (GoodsCode) values ('A00041')"));
        QCOMPARE(NextGoodsCode(QStringLiteral("A"), QStringLiteral("TGoods"), QStringLiteral("GoodsCode")), QStringLiteral("A00042"));
        // A longer tail does not match the five wildcards.
        Db::exec(QStringLiteral("insert into TGoods (GoodsCode) values ('A000999')"));
        QCOMPARE(NextGoodsCode(QStringLiteral("A"), QStringLiteral("TGoods"), QStringLiteral("GoodsCode")), QStringLiteral("A00042"));
        // The latest inserted matching code wins, not the highest.
        Db::exec(QStringLiteral("insert into TGoods (GoodsCode) values ('A00007')"));
        QCOMPARE(NextGoodsCode(QStringLiteral("A"), QStringLiteral("TGoods"), QStringLiteral("GoodsCode")), QStringLiteral("A00008"));
        // Category prefix with a quote is bound, not pasted.
        QCOMPARE(NextGoodsCode(QStringLiteral("0'1"), QStringLiteral("TGoods"), QStringLiteral("GoodsCode")), QStringLiteral("0'100001"));
        Db::exec(QStringLiteral("insert into TGoods (GoodsCode) values ('B0000X')"));
        QVERIFY_THROWS_EXCEPTION(DbError, NextGoodsCode(QStringLiteral("B"), QStringLiteral("TGoods"), QStringLiteral("GoodsCode")));
        QVERIFY(SetConfigInt(QStringLiteral("G01QP004"), -1));
        QCOMPARE(NextGoodsCode(QStringLiteral("C"), QStringLiteral("TGoods"), QStringLiteral("GoodsCode")), QStringLiteral("C00001"));
        QVERIFY(SetConfigInt(QStringLiteral("G01QP004"), 3));
        QCOMPARE(NextGoodsCode(QStringLiteral("C"), QStringLiteral("TGoods"), QStringLiteral("GoodsCode")), QStringLiteral("C001"));
        SetConfigInt(QStringLiteral("G01QP004"), 5);
    }
};

QTEST_GUILESS_MAIN(TestNumbering)
#include "tst_numbering.moc"
