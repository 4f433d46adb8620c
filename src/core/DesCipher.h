#pragma once
// Single DES (ECB) over the low byte of each character, as the stored legacy
// operator passwords were enciphered. Kept only to read those values once.

#include <QByteArray>
#include <QString>
#include <stdexcept>

class CipherError : public std::runtime_error {
public:
    explicit CipherError(const QString &m) : std::runtime_error(m.toStdString()), m_message(m) {}
    QString message() const { return m_message; }
private:
    QString m_message;
};

// The raw block cipher on 8-byte blocks (exposed for the standard test vectors).
// A shorter key or block is padded with zero bytes.
QByteArray DesBlock(const QByteArray &key8, const QByteArray &block8, bool decrypt);

QString DesEncryptText(const QString &text, const QString &key);
QString DesDecryptText(const QString &text, const QString &key);
QString EncryptPassword(const QString &text, const QString &key);
QString DecryptPassword(const QString &hex, const QString &key);
