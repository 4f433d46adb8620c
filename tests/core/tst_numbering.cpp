/*
 * Checks the numbering helpers and the next-number functions against rows in the test database.
 * setRule rewrites a DicBill rule, addContact stores a CLCode, and init empties TContactLetter and
 * TGoods before each test. Each examples row is asked twice: by table name through NextBillNo and
 * by rule id through NextBillNoByID. The two can differ, because the table answer here reads every
 * number while the id answer counts only numbers containing the second prefix. Tests that point
 * rule 5 elsewhere or store rows in TQuo undo those changes themselves, since init restores
 * neither.
 */
#include "core/Config.h"
#include "core/Numbering.h"
#include "support/TestDb.h"
#include <QtTest>
#include <limits>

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
        // PadSequence returns the successor of n, zero-padded to the given length. It widens
        // instead of wrapping: 999 with length 3 gives 1000, and length 0 adds no padding.
        QCOMPARE(PadSequence(12, 4), QStringLiteral("0013"));
        QCOMPARE(PadSequence(999, 3), QStringLiteral("1000"));
        QCOMPARE(PadSequence(0, 0), QStringLiteral("1"));
        QCOMPARE(PadSequence(2147483647, 4), QStringLiteral("2147483648"));
        // The largest value still has a successor (no signed overflow).
        QCOMPARE(PadSequence(std::numeric_limits<qint64>::max(), 3), QStringLiteral("9223372036854775808"));
        // Padding also applies to the widened text: the 19-digit successor padded to 21 gets two
        // leading zeros.
        QCOMPARE(PadSequence(std::numeric_limits<qint64>::max(), 21), QStringLiteral("009223372036854775808"));
        // TextAfterLast returns the text after the last separator, or the whole string when there
        // is no separator.
        QCOMPARE(TextAfterLast(QStringLiteral("-"), QStringLiteral("BJ-20240305-0013")), QStringLiteral("0013"));
        QCOMPARE(TextAfterLast(QStringLiteral("-"), QStringLiteral("ABC")), QStringLiteral("ABC"));
        // Date lengths 1, 4, 7 and 8 give yyyy-MM-dd, yyMMdd, yy-MM and yyMM; length 0 gives a
        // null string, so no date part is written.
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
        // The highest sequence over all dates is 0012, so the new date still continues at 0013.
        // Prefix, date and sequence are joined with hyphens.
        QTest::newRow("date and sequence") << "BJ" << "" << 2 << 4 << QStringList{"BJ-20240301-0012", "BJ-20240302-0007"}
                                           << "BJ-20240305-0013" << "BJ-20240305-0013";
        // With an empty table the sequence starts at 001. Date length 0 leaves the date part out,
        // leaving both prefixes and the sequence.
        QTest::newRow("two prefixes, empty table") << "BJ" << "A" << 0 << 3 << QStringList{} << "BJ-A-001" << "BJ-A-001";
        QTest::newRow("outgrows its length") << "BJ" << "" << 0 << 3 << QStringList{"BJ-999"} << "BJ-1000" << "BJ-1000";
        // An empty first prefix adds no leading hyphen.
        QTest::newRow("second prefix alone") << "" << "Q" << 0 << 2 << QStringList{"Q-05"} << "Q-06" << "Q-06";
        // Only numbers containing the second prefix count for the rule number.
        QTest::newRow("prefix confines by id") << "" << "LL" << 0 << 4 << QStringList{"LL-0003", "XX-0040"} << "LL-0041" << "LL-0004";
        // A last part that is not an integer counts as 0 (it used to stop numbering).
        QTest::newRow("non-integer tail") << "" << "LL" << 0 << 4 << QStringList{"LL-0003", "LL-ABC", "LL-12x"} << "LL-0004" << "LL-0004";
        // A tail of 99999999999 counts as 0 here, so LL-0003 decides and the next number is 0004.
        QTest::newRow("too large for an integer") << "" << "LL" << 0 << 4 << QStringList{"LL-0003", "LL-99999999999"} << "LL-0004" << "LL-0004";
        // 2147483648 also counts as 0, so 2147483647 is the highest read and its successor
        // 2147483648 is the answer.
        QTest::newRow("32-bit limit") << "" << "LL" << 0 << 4 << QStringList{"LL-2147483647", "LL-2147483648"} << "LL-2147483648" << "LL-2147483648";
        // Any length of leading zeros reads: long sequences do not restart.
        QTest::newRow("length 1") << "" << "LL" << 0 << 1 << QStringList{"LL-1"} << "LL-2" << "LL-2";
        QTest::newRow("length 10") << "" << "LL" << 2 << 10 << QStringList{"LL-20240301-0000000009"} << "LL-20240305-0000000010" << "LL-20240305-0000000010";
        QTest::newRow("length 11") << "BJ" << "" << 0 << 11 << QStringList{"BJ-00000000001"} << "BJ-00000000002" << "BJ-00000000002";
        // The highest value wins, not the last row stored: 41 beats 7 and gives 042.
        QTest::newRow("length 12") << "" << "LL" << 0 << 12 << QStringList{"LL-000000000041", "LL-000000000007"} << "LL-000000000042" << "LL-000000000042";
        QTest::newRow("length 20") << "" << "LL" << 0 << 20 << QStringList{"LL-00000000000000000099"} << "LL-00000000000000000100" << "LL-00000000000000000100";
        // "000" reads as 0 and an empty tail after "LL-" counts as 0, so numbering starts at 001.
        QTest::newRow("zeros only") << "" << "LL" << 0 << 3 << QStringList{"LL-000", "LL-"} << "LL-001" << "LL-001";
        // Without a hyphen the whole code is the tail. By table, "0042" reads as 42 and gives 043.
        // By id, only "LL7" contains LL, and its tail "LL7" is not an integer, so the answer is
        // 001.
        QTest::newRow("no hyphen") << "" << "LL" << 0 << 3 << QStringList{"0042", "LL7"} << "LL-043" << "LL-001";
        // Wildcards in the second prefix are taken literally.
        QTest::newRow("underscore prefix") << "" << "L_" << 0 << 4 << QStringList{"L_-0003", "LX-0040"} << "L_-0041" << "L_-0004";
        QTest::newRow("percent prefix") << "" << "%" << 0 << 4 << QStringList{"%-0003", "Q-0009"} << "%-0010" << "%-0004";
        // The backslash is the LIKE escape character, yet L-0050 is still not counted by id,
        // giving 0006.
        QTest::newRow("backslash prefix") << "" << "L\\" << 0 << 4 << QStringList{"L\\-0005", "LQ-0040", "L-0050"} << "L\\-0051" << "L\\-0006";
        // A second prefix that may straddle the prefix and the date part.
        QTest::newRow("prefix ending in a digit") << "" << "J-2" << 0 << 4 << QStringList{"BJ-20240101-0007", "HT-20240101-0009"}
                                                  << "J-2-0010" << "J-2-0008";
        // BJ inside the head XBJY counts by id, so 11 gives 0012. The HT row's 30 counts only by
        // table and gives 0031.
        QTest::newRow("prefix inside a longer head") << "" << "BJ" << 2 << 4 << QStringList{"XBJY-20240101-0011", "HT-20240101-0030"}
                                                     << "BJ-20240305-0031" << "BJ-20240305-0012";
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
        // The same rule object is passed to both calls, with the date fixed at 2024-03-05.
        // NextBillNo also fills BillCaption from rule 5.
        ThlRecNo rule;
        rule.BillDate = QDate(2024, 3, 5);
        QCOMPARE(NextBillNo(rule, QStringLiteral("TContactLetter")), byTable);
        QCOMPARE(rule.BillCaption, QStringLiteral("联络函件"));
        QCOMPARE(NextBillNoByID(rule, 5), byId);
    }

    void quotationsAndContractsShareATable()
    {
        // Two rules over one table: each counts only its own numbers.
        for (const char *c : {"BJ-20240301-0012", "HT-20240301-0003", "BJ-20240302-0013", "HT-20240302-0002"})
            Db::exec(QStringLiteral("insert into TQuo (QuoFlag, QuoACode) values ('x', ?)"), {QString::fromLatin1(c)});
        ThlRecNo rule;
        rule.BillDate = QDate(2024, 3, 5);
        // Rules 2 and 3 both number TQuo. BJ's highest is 13, giving 0014, and HT's highest is 3,
        // giving 0004.
        QCOMPARE(NextBillNoByID(rule, 2), QStringLiteral("BJ-20240305-0014"));
        QCOMPARE(NextBillNoByID(rule, 3), QStringLiteral("HT-20240305-0004"));
        // init does not clear TQuo, so the rows are removed here.
        Db::exec(QStringLiteral("delete from TQuo"));
    }

    void manyDistinctHeads()
    {
        // More heads than are worth walking: the exact scan gives the same answer.
        setRule(5, QString(), QStringLiteral("LL"), 0, 4);
        // One transaction wraps the 602 inserts. The heads H0X to H599X carry tails 0 to 599.
        Transaction tx;
        for (int i = 0; i < 600; ++i)
            addContact(QStringLiteral("H%1X-%2").arg(i).arg(i));
        addContact(QStringLiteral("LL-0700"));
        addContact(QStringLiteral("LL-0300"));
        tx.commit();
        ThlRecNo rule;
        QCOMPARE(NextBillNo(rule, QStringLiteral("TContactLetter")), QStringLiteral("LL-0701"));
        QCOMPARE(NextBillNoByID(rule, 5), QStringLiteral("LL-0701"));
        Db::exec(QStringLiteral("delete from TContactLetter where CLCode = 'LL-0700'"));
        // With 0700 gone, by table the highest tail is 599, giving 0600. By id only LL rows count,
        // so 0300 gives 0301.
        QCOMPARE(NextBillNo(rule, QStringLiteral("TContactLetter")), QStringLiteral("LL-0600"));
        QCOMPARE(NextBillNoByID(rule, 5), QStringLiteral("LL-0301"));
    }

    void tableWithoutNumberIndex()
    {
        // A rule pointed at a column without the index still numbers right.
        Db::exec(QStringLiteral("update DicBill set BillTableName='TGoods', BillRecNoField='GoodsCode', BillPrefix1='', BillPrefix2='SP',"
                                " BillDateLenght=0, BillNumLenght=3 where BillID=5"));
        Db::exec(QStringLiteral("insert into TGoods (GoodsCode) values ('SP-009')"));
        Db::exec(QStringLiteral("insert into TGoods (GoodsCode) values ('XX-020')"));
        ThlRecNo rule;
        // By id only SP-009 counts and gives 010. By table XX-020 counts as well and gives 021.
        QCOMPARE(NextBillNoByID(rule, 5), QStringLiteral("SP-010"));
        QCOMPARE(NextBillNo(rule, QStringLiteral("TGoods")), QStringLiteral("SP-021"));
        // The rule is pointed back at TContactLetter.CLCode, which later tests expect.
        Db::exec(QStringLiteral("update DicBill set BillTableName='TContactLetter', BillRecNoField='CLCode' where BillID=5"));
    }

    void missingRuleIsAnError()
    {
        ThlRecNo rule;
        // An unknown rule id and an unknown table both throw DbError instead of returning a
        // number.
        QVERIFY_THROWS_EXCEPTION(DbError, NextBillNoByID(rule, 999));
        QVERIFY_THROWS_EXCEPTION(DbError, NextBillNo(rule, QStringLiteral("NoSuchTable")));
    }

    void ruleWithUnsafeNamesIsRefused()
    {
        // A field name carrying extra SQL text makes the lookup throw. The original field is
        // restored afterwards.
        Db::exec(QStringLiteral("update DicBill set BillRecNoField=? where BillID=5"), {QStringLiteral("CLCode from TContactLetter; --")});
        ThlRecNo rule;
        QVERIFY_THROWS_EXCEPTION(DbError, NextBillNoByID(rule, 5));
        Db::exec(QStringLiteral("update DicBill set BillRecNoField='CLCode' where BillID=5"));
    }

    void goodsCodes()
    {
        // G01QP004 set to 5 gives five digits after the category, so an empty table yields A00001.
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
        // B0000X matches the category and five characters, but its tail is not a number, so
        // NextGoodsCode throws rather than counting it as 0.
        Db::exec(QStringLiteral("insert into TGoods (GoodsCode) values ('B0000X')"));
        QVERIFY_THROWS_EXCEPTION(DbError, NextGoodsCode(QStringLiteral("B"), QStringLiteral("TGoods"), QStringLiteral("GoodsCode")));
        // With -1 the code still gets five digits (C00001), and with 3 it gets three (C001).
        QVERIFY(SetConfigInt(QStringLiteral("G01QP004"), -1));
        QCOMPARE(NextGoodsCode(QStringLiteral("C"), QStringLiteral("TGoods"), QStringLiteral("GoodsCode")), QStringLiteral("C00001"));
        QVERIFY(SetConfigInt(QStringLiteral("G01QP004"), 3));
        QCOMPARE(NextGoodsCode(QStringLiteral("C"), QStringLiteral("TGoods"), QStringLiteral("GoodsCode")), QStringLiteral("C001"));
        // Restores 5 for any later use; the return value is not checked here.
        SetConfigInt(QStringLiteral("G01QP004"), 5);
    }
};

QTEST_GUILESS_MAIN(TestNumbering)
#include "tst_numbering.moc"
