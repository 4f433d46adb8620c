/*
 * Tests the Chinese capital-numeral writers from CnCapitals with Qt Test data-driven slots: each
 * *_data slot fills a table of rows, and the slot of the same name runs once per row, fetching the
 * columns with QFETCH and comparing. The money rows fix how a double becomes yuan, jiao and fen
 * text. They cover reading the amount as decimal, rounding half to even, carries, 零 for skipped
 * positions, the （负） sign, and empty text for values that are not finite. The date rows fix the
 * year, month and day writers.
 */
#include "core/CnCapitals.h"
#include <QtTest>

#include <limits>

class TestCapitals : public QObject {
    Q_OBJECT
private slots:
    void money_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("100") << 100.0 << QStringLiteral("壹佰元整");
        QTest::newRow("10") << 10.0 << QStringLiteral("壹拾元整");
        QTest::newRow("0.5") << 0.5 << QStringLiteral("伍角");
        QTest::newRow("0.05") << 0.05 << QStringLiteral("伍分");
        // 零 marks the empty jiao between 伍元 and 伍分, and an amount that ends in fen gets no closing
        // 整.
        QTest::newRow("5.05") << 5.05 << QStringLiteral("伍元零伍分");
        // Here the 零 comes from the empty ones digit of the yuan part. 1234.5 below has no 零
        // before 伍角.
        QTest::newRow("10.5") << 10.5 << QStringLiteral("壹拾元零伍角");
        // The two empty positions between 仟 and 伍 collapse into a single 零.
        QTest::newRow("1005.3") << 1005.3 << QStringLiteral("壹仟零伍元叁角");
        // The run of zeros crosses the 万 boundary and is still written as one 零.
        QTest::newRow("10005") << 10005.0 << QStringLiteral("壹万零伍元整");
        QTest::newRow("200000") << 200000.0 << QStringLiteral("贰拾万元整");
        QTest::newRow("1000000") << 1000000.0 << QStringLiteral("壹佰万元整");
        QTest::newRow("-12.5") << -12.5 << QStringLiteral("（负）壹拾贰元伍角");
        // Zero writes only 整, with no 零 and no 元.
        QTest::newRow("0") << 0.0 << QStringLiteral("整");
        // 0.125 is exactly 12.5 fen as a double, and half-to-even gives 12, so the text is 壹角贰分.
        QTest::newRow("0.125 half-even") << 0.125 << QStringLiteral("壹角贰分");
        QTest::newRow("1234.5") << 1234.5 << QStringLiteral("壹仟贰佰叁拾肆元伍角");
        QTest::newRow("1230000") << 1230000.0 << QStringLiteral("壹佰贰拾叁万元整");
        // 1030000 is 103 万, so the 零 inside the 万 group is kept.
        QTest::newRow("1030000") << 1030000.0 << QStringLiteral("壹佰零叁万元整");
        QTest::newRow("100005") << 100005.0 << QStringLiteral("壹拾万零伍元整");
        QTest::newRow("100000000") << 100000000.0 << QStringLiteral("壹亿元整");
        QTest::newRow("1500000000") << 1500000000.0 << QStringLiteral("壹拾伍亿元整");
        QTest::newRow("12345678.9") << 12345678.9 << QStringLiteral("壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元玖角");
        // A rounding that carries into the yuan part writes "元" once.
        QTest::newRow("10.997") << 10.997 << QStringLiteral("壹拾壹元整");
        // 9.999 is 999.9 fen, which rounds to 1000 fen, so a 10 yuan text carries into the tens.
        QTest::newRow("9.999") << 9.999 << QStringLiteral("壹拾元整");
        QTest::newRow("999999.999") << 999999.999 << QStringLiteral("壹佰万元整");
        // 99999999.995 is 9999999999.5 fen. The lower neighbour 9999999999 is odd, so the value
        // rounds up to 10000000000 fen, which is 1 亿 yuan.
        QTest::newRow("99999999.995") << 99999999.995 << QStringLiteral("壹亿元整");
        // The product is computed as doubles at run time and must still read as 3861 yuan with no
        // fen.
        QTest::newRow("15 x 257.4") << 15 * 257.4 << QStringLiteral("叁仟捌佰陆拾壹元整");
        QTest::newRow("25 x 9.2") << 25 * 9.2 << QStringLiteral("贰佰叁拾元整");
        // Fen as the amount reads in decimal, halves to even.
        QTest::newRow("0.015") << 0.015 << QStringLiteral("贰分");
        QTest::newRow("0.025") << 0.025 << QStringLiteral("贰分");
        // 267.5 fen rounds to the even 268. The nearest double lies just below 2.675, so rounding
        // the binary value would give 267.
        QTest::newRow("2.675") << 2.675 << QStringLiteral("贰元陆角捌分");
        // 1234.5 fen rounds down to the even 1234, giving 叁角肆分.
        QTest::newRow("12.345") << 12.345 << QStringLiteral("壹拾贰元叁角肆分");
        // 100.51 fen rounds to 101, and 零 fills the empty jiao.
        QTest::newRow("1.0051") << 1.0051 << QStringLiteral("壹元零壹分");
        QTest::newRow("-2.675") << -2.675 << QStringLiteral("（负）贰元陆角捌分");
        // Not a number: nothing that could pass for an amount.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QString();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QString();
        QTest::newRow("-infinity") << -std::numeric_limits<double>::infinity() << QString();
        // 2^63 fen and more: digits without units, no overflow.
        QTest::newRow("1e17") << 1e17 << QStringLiteral("壹整");
        QTest::newRow("-1e17") << -1e17 << QStringLiteral("（负）壹整");
    }
    void money()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(FloatToCnMoney(amount), text);
    }

    // Zero and the amounts that round to zero fen print as zero does: no
    // sign, no stray character; the sign stays on amounts that keep a fen.
    void zeroEdges_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.0") << 0.0 << QStringLiteral("整");
        QTest::newRow("-0.0") << -0.0 << QStringLiteral("整");
        QTest::newRow("-0.001") << -0.001 << QStringLiteral("整");
        QTest::newRow("-0.004") << -0.004 << QStringLiteral("整");
        // -0.005 is -0.5 fen, and half-to-even gives 0, so no sign is written.
        QTest::newRow("-0.005 half-even") << -0.005 << QStringLiteral("整");
        QTest::newRow("0.005 half-even") << 0.005 << QStringLiteral("整");
        QTest::newRow("-1e-300") << -1e-300 << QStringLiteral("整");
        QTest::newRow("-denorm_min") << -std::numeric_limits<double>::denorm_min() << QStringLiteral("整");
        QTest::newRow("0.006") << 0.006 << QStringLiteral("壹分");
        // -0.006 is -0.6 fen, which rounds to -1 fen, so the sign stays.
        QTest::newRow("-0.006") << -0.006 << QStringLiteral("（负）壹分");
        QTest::newRow("-0.015") << -0.015 << QStringLiteral("（负）贰分");
        QTest::newRow("-0.01") << -0.01 << QStringLiteral("（负）壹分");
        QTest::newRow("-10") << -10.0 << QStringLiteral("（负）壹拾元整");
    }
    void zeroEdges()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        const QString got = FloatToCnMoney(amount);
        // The output must hold no NUL character, and it is printed when the check fails.
        QVERIFY2(!got.contains(QChar(0)), qPrintable(got));
        QCOMPARE(got, text);
    }

    void hugeAmountsLoseUnits()
    {
        // Past the 拾亿 position digits are written without units.
        const QString t = FloatToCnMoney(10000000000.0);
        QVERIFY(t.startsWith(QStringLiteral("壹")));
        QVERIFY(t.endsWith(QStringLiteral("整")));
        // The largest finite amount is still written digit by digit.
        const QString max = FloatToCnMoney(std::numeric_limits<double>::max());
        // The largest double is about 1.797e308, so its digits start 1, 7, 9, 7.
        QVERIFY(max.startsWith(QStringLiteral("壹柒玖柒")));
        QVERIFY(max.endsWith(QStringLiteral("整")));
        // The smallest subnormal rounds to zero fen and prints as zero does.
        QCOMPARE(FloatToCnMoney(std::numeric_limits<double>::denorm_min()), QStringLiteral("整"));
    }

    void dates_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        // Month 10 gets a leading 零 while day 10 does not. Months and days below 10 start with 零,
        // and 11 to 19 start with 壹拾.
        QTest::newRow("2024-10-10") << QDate(2024, 10, 10) << QStringLiteral("贰零贰肆") << QStringLiteral("零壹拾") << QStringLiteral("壹拾");
        QTest::newRow("2026-01-05") << QDate(2026, 1, 5) << QStringLiteral("贰零贰陆") << QStringLiteral("零壹") << QStringLiteral("零伍");
        QTest::newRow("1999-11-15") << QDate(1999, 11, 15) << QStringLiteral("壹玖玖玖") << QStringLiteral("壹拾壹") << QStringLiteral("壹拾伍");
        QTest::newRow("2000-12-20") << QDate(2000, 12, 20) << QStringLiteral("贰零零零") << QStringLiteral("壹拾贰") << QStringLiteral("贰拾");
        // The date checked here is the 31st of March.
        QTest::newRow("2030-02-31x") << QDate(2030, 3, 31) << QStringLiteral("贰零叁零") << QStringLiteral("零叁") << QStringLiteral("叁拾壹");
        QTest::newRow("day 30") << QDate(2030, 4, 30) << QStringLiteral("贰零叁零") << QStringLiteral("零肆") << QStringLiteral("叁拾");
    }
    void dates()
    {
        QFETCH(QDate, date);
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QCOMPARE(DateToCnYear(date), year);
        QCOMPARE(DateToCnMonth(date), month);
        QCOMPARE(DateToCnDate(date), day);
    }
};

QTEST_GUILESS_MAIN(TestCapitals)
#include "tst_capitals.moc"
