/*
 * Stores and checks operator passwords. New ones become libsodium Argon2 strings. verify() accepts
 * three kinds of stored value: those strings, an empty value meaning "no password", or the old
 * enciphered text made by EncryptPassword with the legacy key, which it flags for rehashing. Every
 * libsodium call is preceded by ensureSodium().
 */
#include "PasswordHash.h"
#include "DesCipher.h"

#include <sodium.h>

namespace {
void ensureSodium()
{
    // The static runs sodium_init only on the first call; a failure is remembered, so every later
    // call throws as well.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw PasswordHashError();
}
}

PasswordHashError::PasswordHashError()
    : DbError(QStringLiteral("系统资源不足，无法为密码计算散列值，密码未作任何更改。请关闭其他程序后重试。"))
{
}

QString Passwords::hash(const QString &plain)
{
    if (plain.isEmpty())
        return {};
    ensureSodium();
    const QByteArray utf8 = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw PasswordHashError();
    // The isHash recheck makes sure verify() will later recognise what gets stored.
    const QString hashed = QString::fromLatin1(out);
    if (!isHash(hashed))
        throw PasswordHashError();
    return hashed;
}

bool Passwords::isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

bool Passwords::verify(const QString &stored, const QString &typed, const QString &legacyKey, bool *needsRehash)
{
    if (needsRehash)
        *needsRehash = false;
    // With no stored password, only empty input matches.
    if (stored.isEmpty())
        return typed.isEmpty();
    if (isHash(stored)) {
        ensureSodium();
        const QByteArray s = stored.toLatin1();
        const QByteArray t = typed.toUtf8();
        return crypto_pwhash_str_verify(s.constData(), t.constData(), static_cast<unsigned long long>(t.size())) == 0;
    }
    // Old enciphered form: compare the enciphered typed text.
    QString enc;
    try {
        enc = EncryptPassword(typed, legacyKey);
    } catch (const CipherError &) {
        // A text the cipher rejects counts as a mismatch, not as an error.
        return false;
    }
    // The comparison ignores case and the stored value is trimmed, so letter case or padding in
    // old hexadecimal values does not matter.
    const bool match = enc.compare(stored.trimmed(), Qt::CaseInsensitive) == 0;
    if (match && needsRehash)
        *needsRehash = true;
    return match;
}
