#include "CnCapitals.h"

#include <cfenv>
#include <cmath>

namespace {
const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

QChar digitChar(int d)
{
    return kDigits.at(d);
}

bool divisible(long double value, long double by)
{
    const long double whole = std::floor(value);
    return std::fmod(whole, by) == 0;
}
} // namespace

QString FloatToCnMoney(double amountIn)
{
    QString prefix;
    long double a = amountIn;
    if (!(a >= 0)) {
        prefix = QStringLiteral("（负）");
        a = -a;
    }
    // Fen, rounded half to even as the original did.
    const int oldMode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double fen = std::nearbyint(a * 100.0L);
    std::fesetround(oldMode);
    const QString s = QString::number(static_cast<qulonglong>(fen));
    const long double intPart = std::floor(a);
    const int len = s.size();
    auto digitAt = [&](int p) { return p < len ? s.at(len - 1 - p).digitValue() : 0; };

    QString r;
    bool z = s.endsWith(QLatin1Char('0'));
    for (int p = 0; p < len; ++p) {
        const int d = digitAt(p);
        if (d == 0) {
            if (!z)
                r.prepend(QStringLiteral("零"));
            z = true;
            continue;
        }
        QString units;
        auto front = [&](const QString &u) { units.prepend(u); };
        switch (p) {
        case 0: front(QStringLiteral("分")); break;
        case 1: front(QStringLiteral("角")); break;
        case 2: front(QStringLiteral("元")); break;
        case 3: case 4: case 5: case 6: {
            static const long double by[] = {10, 100, 1000, 10000};
            static const char *unit[] = {"拾", "佰", "仟", "万"};
            if (divisible(intPart, by[p - 3]))
                front(QStringLiteral("元"));
            front(QString::fromUtf8(unit[p - 3]));
            break;
        }
        case 7:
            if (digitAt(6) != 0) {
                front(QStringLiteral("拾"));
            } else {
                if (divisible(intPart, 100000))
                    front(QStringLiteral("元"));
                front(QStringLiteral("拾万"));
            }
            break;
        case 8:
            if (digitAt(7) != 0 && digitAt(6) != 0) {
                front(QStringLiteral("佰"));
            } else {
                if (divisible(intPart, 1000000))
                    front(QStringLiteral("元"));
                if (divisible(std::floor(a / 10000), 100))
                    front(QStringLiteral("万"));
                front(QStringLiteral("佰"));
            }
            break;
        case 9:
            if (digitAt(8) != 0 && digitAt(7) != 0 && digitAt(6) != 0) {
                front(QStringLiteral("仟"));
            } else {
                if (divisible(intPart, 10000000))
                    front(QStringLiteral("元"));
                if (divisible(std::floor(a / 10000), 1000))
                    front(QStringLiteral("万"));
                front(QStringLiteral("仟"));
            }
            break;
        case 10:
            if (divisible(intPart, 100000000))
                front(QStringLiteral("元"));
            front(QStringLiteral("亿"));
            break;
        case 11:
            if (digitAt(10) != 0) {
                front(QStringLiteral("拾"));
            } else {
                if (divisible(intPart, 1000000000))
                    front(QStringLiteral("元"));
                front(QStringLiteral("拾亿"));
            }
            break;
        default:
            break;
        }
        r.prepend(units);
        r.prepend(digitChar(d));
        z = false;
    }
    if (r.contains(QStringLiteral("角")) || r.contains(QStringLiteral("分")))
        return prefix + r;
    return prefix + r + QStringLiteral("整");
}

QString DateToCnYear(const QDate &date)
{
    const QString y = date.toString(QStringLiteral("yyyy"));
    QString out;
    for (const QChar c : y)
        out += c.isDigit() ? digitChar(c.digitValue()) : c;
    return out;
}

QString DateToCnMonth(const QDate &date)
{
    const int m = date.month();
    if (m >= 1 && m <= 9)
        return QStringLiteral("零") + digitChar(m);
    if (m == 10)
        return QStringLiteral("零壹拾");
    if (m == 11)
        return QStringLiteral("壹拾壹");
    if (m == 12)
        return QStringLiteral("壹拾贰");
    return {};
}

QString DateToCnDate(const QDate &date)
{
    const int d = date.day();
    if (d >= 1 && d <= 9)
        return QStringLiteral("零") + digitChar(d);
    if (d >= 10 && d <= 31) {
        QString out = QString(digitChar(d / 10)) + QStringLiteral("拾");
        if (d % 10 != 0)
            out += digitChar(d % 10);
        return out;
    }
    return {};
}
