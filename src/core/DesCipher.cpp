#include "DesCipher.h"

#include <array>
#include <cstdint>

namespace {

const int IP[64] = {58,50,42,34,26,18,10,2,60,52,44,36,28,20,12,4,62,54,46,38,30,22,14,6,64,56,48,40,32,24,16,8,
                    57,49,41,33,25,17,9,1,59,51,43,35,27,19,11,3,61,53,45,37,29,21,13,5,63,55,47,39,31,23,15,7};
const int FP[64] = {40,8,48,16,56,24,64,32,39,7,47,15,55,23,63,31,38,6,46,14,54,22,62,30,37,5,45,13,53,21,61,29,
                    36,4,44,12,52,20,60,28,35,3,43,11,51,19,59,27,34,2,42,10,50,18,58,26,33,1,41,9,49,17,57,25};
const int E[48] = {32,1,2,3,4,5,4,5,6,7,8,9,8,9,10,11,12,13,12,13,14,15,16,17,
                   16,17,18,19,20,21,20,21,22,23,24,25,24,25,26,27,28,29,28,29,30,31,32,1};
const int P[32] = {16,7,20,21,29,12,28,17,1,15,23,26,5,18,31,10,2,8,24,14,32,27,3,9,19,13,30,6,22,11,4,25};
const int PC1[56] = {57,49,41,33,25,17,9,1,58,50,42,34,26,18,10,2,59,51,43,35,27,19,11,3,60,52,44,36,
                     63,55,47,39,31,23,15,7,62,54,46,38,30,22,14,6,61,53,45,37,29,21,13,5,28,20,12,4};
const int PC2[48] = {14,17,11,24,1,5,3,28,15,6,21,10,23,19,12,4,26,8,16,7,27,20,13,2,
                     41,52,31,37,47,55,30,40,51,45,33,48,44,49,39,56,34,53,46,42,50,36,29,32};
const int SHIFTS[16] = {1,1,2,2,2,2,2,2,1,2,2,2,2,2,2,1};
const int SBOX[8][64] = {
    {14,4,13,1,2,15,11,8,3,10,6,12,5,9,0,7,0,15,7,4,14,2,13,1,10,6,12,11,9,5,3,8,4,1,14,8,13,6,2,11,15,12,9,7,3,10,5,0,15,12,8,2,4,9,1,7,5,11,3,14,10,0,6,13},
    {15,1,8,14,6,11,3,4,9,7,2,13,12,0,5,10,3,13,4,7,15,2,8,14,12,0,1,10,6,9,11,5,0,14,7,11,10,4,13,1,5,8,12,6,9,3,2,15,13,8,10,1,3,15,4,2,11,6,7,12,0,5,14,9},
    {10,0,9,14,6,3,15,5,1,13,12,7,11,4,2,8,13,7,0,9,3,4,6,10,2,8,5,14,12,11,15,1,13,6,4,9,8,15,3,0,11,1,2,12,5,10,14,7,1,10,13,0,6,9,8,7,4,15,14,3,11,5,2,12},
    {7,13,14,3,0,6,9,10,1,2,8,5,11,12,4,15,13,8,11,5,6,15,0,3,4,7,2,12,1,10,14,9,10,6,9,0,12,11,7,13,15,1,3,14,5,2,8,4,3,15,0,6,10,1,13,8,9,4,5,11,12,7,2,14},
    {2,12,4,1,7,10,11,6,8,5,3,15,13,0,14,9,14,11,2,12,4,7,13,1,5,0,15,10,3,9,8,6,4,2,1,11,10,13,7,8,15,9,12,5,6,3,0,14,11,8,12,7,1,14,2,13,6,15,0,9,10,4,5,3},
    {12,1,10,15,9,2,6,8,0,13,3,4,14,7,5,11,10,15,4,2,7,12,9,5,6,1,13,14,0,11,3,8,9,14,15,5,2,8,12,3,7,0,4,10,1,13,11,6,4,3,2,12,9,5,15,10,11,14,1,7,6,0,8,13},
    {4,11,2,14,15,0,8,13,3,12,9,7,5,10,6,1,13,0,11,7,4,9,1,10,14,3,5,12,2,15,8,6,1,4,11,13,12,3,7,14,10,15,6,8,0,5,9,2,6,11,13,8,1,4,10,7,9,5,0,15,14,2,3,12},
    {13,2,8,4,6,15,11,1,10,9,3,14,5,0,12,7,1,15,13,8,10,3,7,4,12,5,6,11,0,14,9,2,7,11,4,1,9,12,14,2,0,6,10,13,15,3,5,8,2,1,14,7,4,10,8,13,15,12,9,0,3,5,6,11}};

// Bits are numbered 1..n from the most significant bit of the input.
uint64_t permute(uint64_t in, const int *table, int outBits, int inBits)
{
    uint64_t out = 0;
    for (int i = 0; i < outBits; ++i)
        out = (out << 1) | ((in >> (inBits - table[i])) & 1u);
    return out;
}

std::array<uint64_t, 16> subkeys(const QByteArray &key8)
{
    uint64_t k = 0;
    for (int i = 0; i < 8; ++i)
        k = (k << 8) | static_cast<uint8_t>(key8.at(i));
    const uint64_t cd = permute(k, PC1, 56, 64);
    uint32_t c = static_cast<uint32_t>((cd >> 28) & 0xFFFFFFF);
    uint32_t d = static_cast<uint32_t>(cd & 0xFFFFFFF);
    std::array<uint64_t, 16> ks{};
    for (int r = 0; r < 16; ++r) {
        for (int s = 0; s < SHIFTS[r]; ++s) {
            c = ((c << 1) | (c >> 27)) & 0xFFFFFFF;
            d = ((d << 1) | (d >> 27)) & 0xFFFFFFF;
        }
        ks[r] = permute((static_cast<uint64_t>(c) << 28) | d, PC2, 48, 56);
    }
    return ks;
}

uint32_t feistel(uint32_t r, uint64_t k)
{
    const uint64_t x = permute(r, E, 48, 32) ^ k;
    uint32_t out = 0;
    for (int i = 0; i < 8; ++i) {
        const int six = static_cast<int>((x >> (42 - 6 * i)) & 0x3F);
        const int row = ((six & 0x20) >> 4) | (six & 1);
        const int col = (six >> 1) & 0xF;
        out = (out << 4) | static_cast<uint32_t>(SBOX[i][row * 16 + col]);
    }
    return static_cast<uint32_t>(permute(out, P, 32, 32));
}

QByteArray prepareKey(const QString &key)
{
    QByteArray k(8, '\0');
    for (int i = 0; i < 8 && i < key.size(); ++i)
        k[i] = static_cast<char>(key.at(i).unicode() & 0xFF);
    return k;
}

} // namespace

QByteArray DesBlock(const QByteArray &key8, const QByteArray &block8, bool decrypt)
{
    // Short input is padded with zero bytes, as the text cipher pads its key
    // and its last group; only the first 8 bytes of longer input count.
    const auto ks = subkeys(key8.leftJustified(8, '\0', true));
    const QByteArray in = block8.leftJustified(8, '\0', true);
    uint64_t b = 0;
    for (int i = 0; i < 8; ++i)
        b = (b << 8) | static_cast<uint8_t>(in.at(i));
    b = permute(b, IP, 64, 64);
    uint32_t l = static_cast<uint32_t>(b >> 32), r = static_cast<uint32_t>(b);
    for (int i = 0; i < 16; ++i) {
        const uint32_t t = r;
        r = l ^ feistel(r, ks[decrypt ? 15 - i : i]);
        l = t;
    }
    uint64_t out = permute((static_cast<uint64_t>(r) << 32) | l, FP, 64, 64);
    QByteArray res(8, '\0');
    for (int i = 7; i >= 0; --i) {
        res[i] = static_cast<char>(out & 0xFF);
        out >>= 8;
    }
    return res;
}

QString DesEncryptText(const QString &text, const QString &key)
{
    if (!text.isEmpty() && text.back() == QChar(0))
        throw CipherError(QStringLiteral("Error: the last char is NULL char."));
    const QByteArray k = prepareKey(key);
    QString t = text;
    while (t.size() % 8 != 0)
        t.append(QChar(0));
    QString out;
    for (int g = 0; g < t.size(); g += 8) {
        QByteArray block(8, '\0');
        for (int i = 0; i < 8; ++i)
            block[i] = static_cast<char>(t.at(g + i).unicode() & 0xFF);
        const QByteArray enc = DesBlock(k, block, false);
        for (int i = 0; i < 8; ++i)
            out.append(QChar(static_cast<uint8_t>(enc.at(i))));
    }
    return out;
}

QString DesDecryptText(const QString &text, const QString &key)
{
    const QByteArray k = prepareKey(key);
    QString out;
    for (int g = 0; g + 8 <= text.size(); g += 8) {
        QByteArray block(8, '\0');
        for (int i = 0; i < 8; ++i)
            block[i] = static_cast<char>(text.at(g + i).unicode() & 0xFF);
        const QByteArray dec = DesBlock(k, block, true);
        for (int i = 0; i < 8; ++i)
            out.append(QChar(static_cast<uint8_t>(dec.at(i))));
    }
    while (!out.isEmpty() && out.back() == QChar(0))
        out.chop(1);
    return out;
}

QString EncryptPassword(const QString &text, const QString &key)
{
    const QString enc = DesEncryptText(text, key);
    QString hex;
    for (const QChar c : enc)
        hex += QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
    return hex;
}

QString DecryptPassword(const QString &hex, const QString &key)
{
    QString raw;
    for (int i = 0; i + 1 < hex.size(); i += 2) {
        bool ok = false;
        const QString pair = hex.mid(i, 2);
        const int v = pair.toInt(&ok, 16);
        if (!ok || pair.startsWith(QLatin1Char('+')) || pair.startsWith(QLatin1Char('-')) || pair.contains(QLatin1Char(' ')))
            throw CipherError(QStringLiteral("“%1”不是有效的十六进制密文。").arg(pair));
        raw.append(QChar(v));
    }
    return DesDecryptText(raw, key);
}
