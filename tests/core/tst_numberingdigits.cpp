// Next numbers of rules whose second prefix ends in a digit or a hyphen: such
// a prefix may reach from a number's head into its digits, and the indexed
// walk must give what reading every number gives.
#include "core/Database.h"
#include "core/Numbering.h"
#include "support/TestDb.h"
#include <QtTest>

namespace {

// The highest sequence among the numbers that contain `prefix2`, read from
// every row: what the numbering gave before it used the index for these.
qint64 scanned(const QString &prefix2)
{
    const QString seq = BillNumbers::seqSql(QStringLiteral("CLCode"), Db::sharedKind());
    const QVariant v = Db::scalar(QStringLiteral("select max(%1) from TContactLetter where CLCode like ? escape '\\'").arg(seq),
                                  {QLatin1Char('%') + Db::likeEscape(prefix2) + QLatin1Char('%')});
    return v.isNull() ? 0 : v.toLongLong();
}

} // namespace

class TestNumberingDigits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        Transaction tx;
        // Heads shared by several prefixes ("BJ-A" holds A1, A2 and A12), the
        // top of a head not containing the prefix, prefixes inside a longer
        // head, numbers without a sequence and without a hyphen.
        QStringList codes;
        for (int i = 1; i <= 40; ++i) {
            codes << QStringLiteral("BJ-A1-20240101-%1").arg(i, 4, 10, QLatin1Char('0'));
            codes << QStringLiteral("BJ-A2-20240102-%1").arg(i * 7, 4, 10, QLatin1Char('0'));
            codes << QStringLiteral("BJ-A12-%1").arg(i * 3, 4, 10, QLatin1Char('0'));
            codes << QStringLiteral("HT-20%1-%2").arg(24 + i % 3).arg(i * 11, 4, 10, QLatin1Char('0'));
        }
        codes << QStringLiteral("ZA1Y-0300") << QStringLiteral("A1-0090") << QStringLiteral("X9-") << QStringLiteral("X9-ABC")
              << QStringLiteral("0042") << QStringLiteral("7-7-7") << QStringLiteral("Q-2147483648") << QStringLiteral("BJ-A1-99999999999");
        for (const QString &c : codes)
            Db::exec(QStringLiteral("insert into TContactLetter (CLCode) values (?)"), {c});
        tx.commit();
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    void sameAsReadingEveryNumber_data()
    {
        QTest::addColumn<QString>("prefix2");
        QTest::addColumn<qint64>("highest");
        QTest::newRow("letter and digit") << "A1" << qint64(300);     // ZA1Y-0300 holds it in its head
        QTest::newRow("shared head") << "A2" << qint64(280);
        QTest::newRow("longer digits") << "A12" << qint64(120);
        QTest::newRow("stem and date") << "A1-2024" << qint64(40);
        QTest::newRow("hyphen and digit") << "J-2" << qint64(0);       // no number has it
        QTest::newRow("digits only") << "2025" << qint64(440);
        QTest::newRow("one digit") << "7" << qint64(-1);               // -1: as every number read says
        QTest::newRow("ends in a hyphen") << "X9-" << qint64(0);
        QTest::newRow("digit after a hyphen") << "-1" << qint64(-1);
        QTest::newRow("nothing matches") << "K5" << qint64(0);
        QTest::newRow("wildcard then digit") << "%1" << qint64(0);
        QTest::newRow("underscore then digit") << "_1" << qint64(0);
    }
    void sameAsReadingEveryNumber()
    {
        QFETCH(QString, prefix2);
        QFETCH(qint64, highest);
        Db::exec(QStringLiteral("update DicBill set BillPrefix1='', BillPrefix2=?, BillDateLenght=0, BillNumLenght=4 where BillID=5"),
                 {prefix2});
        ThlRecNo rule;
        BillNumbers::readRuleById(Db::shared(), rule, 5);
        const qint64 indexed = BillNumbers::highestSequence(Db::shared(), rule, true);
        QCOMPARE(indexed, scanned(prefix2));
        if (highest >= 0)
            QCOMPARE(indexed, highest);
        QCOMPARE(NextBillNoByID(rule, 5), prefix2 + QLatin1Char('-') + PadSequence(indexed, 4));
    }
};

QTEST_GUILESS_MAIN(TestNumberingDigits)
#include "tst_numberingdigits.moc"
