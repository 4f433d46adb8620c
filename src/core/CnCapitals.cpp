#include "CnCapitals.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {
const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

QChar digitChar(int d)
{
    return kDigits.at(d);
}

// The amount in fen as decimal digits, taken from the shortest decimal form
// of the number (what was typed or stored: 2.675, not 2.67499999...) and
// rounded to fen in decimal, halves to even. Working on digits keeps any
// finite amount away from an integer conversion that could overflow.
std::string fenDigits(double amount)
{
    char buf[512];
    const auto res = std::to_chars(buf, buf + sizeof buf, amount, std::chars_format::fixed);
    if (res.ec != std::errc())
        return {};
    const std::string text(buf, res.ptr);
    const auto dot = text.find('.');
    const std::string whole = dot == std::string::npos ? text : text.substr(0, dot);
    const std::string frac = dot == std::string::npos ? std::string() : text.substr(dot + 1);

    std::string fen = whole + (frac + "00").substr(0, 2);
    const std::string rest = frac.size() > 2 ? frac.substr(2) : std::string();
    bool up = false;
    if (!rest.empty() && rest[0] >= '5') {
        const bool exactHalf = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
        up = !exactHalf || ((fen.back() - '0') % 2 == 1);
    }
    if (up) {
        int i = int(fen.size()) - 1;
        for (; i >= 0 && fen[i] == '9'; --i)
            fen[i] = '0';
        if (i >= 0)
            ++fen[i];
        else
            fen.insert(fen.begin(), '1');
    }
    const auto first = fen.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : fen.substr(first);
}
} // namespace

QString FloatToCnMoney(double amount)
{
    if (!std::isfinite(amount))
        return {};
    // The sign is taken apart from the digits: -0.0 and the tiny negatives
    // that round to no fen at all print as zero does, without a sign.
    const bool negative = amount < 0;
    const std::string s = fenDigits(std::fabs(amount));
    if (s.empty())
        return {};
    const QString prefix = negative && s != "0" ? QStringLiteral("（负）") : QString();
    const int len = int(s.size());
    auto digitAt = [&](int p) { return p < len ? s[len - 1 - p] - '0' : 0; };
    // The yuan tests look at the rounded amount, so a rounding that carries
    // into the yuan part still writes "元" once. "The yuan part is divisible
    // by 10^k" is "the fen digits at positions 2 .. k+1 are zero", and the
    // ten-thousands tests look at positions 6 and up the same way.
    auto zerosFrom = [&](int from, int to) {
        for (int p = from; p <= to; ++p) {
            if (digitAt(p) != 0)
                return false;
        }
        return true;
    };
    auto yuanDivisible = [&](int k) { return zerosFrom(2, k + 1); };
    auto wanDivisible = [&](int k) { return zerosFrom(6, k + 5); };

    QString r;
    bool z = s.back() == '0';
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
            static const char *unit[] = {"拾", "佰", "仟", "万"};
            if (yuanDivisible(p - 2))
                front(QStringLiteral("元"));
            front(QString::fromUtf8(unit[p - 3]));
            break;
        }
        case 7:
            if (digitAt(6) != 0) {
                front(QStringLiteral("拾"));
            } else {
                if (yuanDivisible(5))
                    front(QStringLiteral("元"));
                front(QStringLiteral("拾万"));
            }
            break;
        case 8:
            if (digitAt(7) != 0 && digitAt(6) != 0) {
                front(QStringLiteral("佰"));
            } else {
                if (yuanDivisible(6))
                    front(QStringLiteral("元"));
                if (wanDivisible(2))
                    front(QStringLiteral("万"));
                front(QStringLiteral("佰"));
            }
            break;
        case 9:
            if (digitAt(8) != 0 && digitAt(7) != 0 && digitAt(6) != 0) {
                front(QStringLiteral("仟"));
            } else {
                if (yuanDivisible(7))
                    front(QStringLiteral("元"));
                if (wanDivisible(3))
                    front(QStringLiteral("万"));
                front(QStringLiteral("仟"));
            }
            break;
        case 10:
            if (yuanDivisible(8))
                front(QStringLiteral("元"));
            front(QStringLiteral("亿"));
            break;
        case 11:
            if (digitAt(10) != 0) {
                front(QStringLiteral("拾"));
            } else {
                if (yuanDivisible(9))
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
