#include "DesCipher.h"

#include <nettle/des.h>

namespace {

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
    const QByteArray key = key8.leftJustified(DES_KEY_SIZE, '\0', true);
    const QByteArray in = block8.leftJustified(DES_BLOCK_SIZE, '\0', true);
    des_ctx ctx;
    // The parity bits are ignored; a weak key (all zeros, say: an empty key
    // setting) is still a key the old values were enciphered with, so the
    // warning the call returns for one does not matter here.
    des_set_key(&ctx, reinterpret_cast<const uint8_t *>(key.constData()));
    QByteArray res(DES_BLOCK_SIZE, '\0');
    auto *dst = reinterpret_cast<uint8_t *>(res.data());
    const auto *src = reinterpret_cast<const uint8_t *>(in.constData());
    if (decrypt)
        des_decrypt(&ctx, DES_BLOCK_SIZE, dst, src);
    else
        des_encrypt(&ctx, DES_BLOCK_SIZE, dst, src);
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
