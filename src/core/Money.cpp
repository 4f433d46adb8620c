#include "Money.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

double RoundToFen(double amount)
{
    if (!std::isfinite(amount))
        return amount;
    const double a = std::fabs(amount);
    // 15 significant digits reach below the fen only under 10^13 yuan.
    if (a >= 1e13)
        return amount;
    if (a == 0)
        return 0.0;
    // d.dddddddddddddde±x: 15 significant digits and the decimal exponent.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    if (res.ec != std::errc())
        return amount;
    *res.ptr = '\0';
    char digits[15];
    int nd = 0;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits[nd++] = *p;
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // The digits that make whole fen: the leading digit stands for
    // 10^exponent yuan, i.e. 10^(exponent+2) fen.
    const int keep = exponent + 3;
    long long fen = 0;
    int next = 0;
    if (keep >= 0 && keep < nd) {
        for (int i = 0; i < keep; ++i)
            fen = fen * 10 + (digits[i] - '0');
        next = digits[keep] - '0';
    } else if (keep >= nd) {
        return amount;
    }
    if (next >= 5)
        ++fen;
    if (fen == 0)
        return 0.0;
    const double out = double(fen) / 100.0;
    return amount < 0 ? -out : out;
}
