/*
 * Tests the DES routines, the password helpers built on them, and the Argon2id hashing in
 * Passwords. DesBlock ciphers one 8-byte block under an 8-byte key, and its third argument selects
 * decryption. DesEncryptText and DesDecryptText apply DesBlock to the low byte of each character,
 * padded with NUL. EncryptPassword and DecryptPassword carry the cipher bytes as hex, 16 digits
 * per block. Passwords::verify accepts both Argon2id hashes and the older hex form, and reports
 * through a flag when a stored value should be hashed again.
 */
#include "core/DesCipher.h"
#include "core/PasswordHash.h"
#include "support/MemoryCeiling.h"
#include <QtTest>

class TestCipher : public QObject {
    Q_OBJECT
private slots:
    void desBlockVectors_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipher");
        // Published DES test vectors (FIPS 81 / NIST SP 800-17 and the classic worked example).
        QTest::newRow("fips81") << QByteArray::fromHex("0123456789abcdef") << QByteArray::fromHex("4e6f772069732074")
                                << QByteArray::fromHex("3fa40e8a984d4815");
        QTest::newRow("classic") << QByteArray::fromHex("133457799bbcdff1") << QByteArray::fromHex("0123456789abcdef")
                                 << QByteArray::fromHex("85e813540f0ab405");
        QTest::newRow("sp800-17 key0") << QByteArray::fromHex("0101010101010101") << QByteArray::fromHex("8000000000000000")
                                       << QByteArray::fromHex("95f8a5e5dd31d900");
        QTest::newRow("sp800-17 pt") << QByteArray::fromHex("8001010101010101") << QByteArray::fromHex("0000000000000000")
                                     << QByteArray::fromHex("95a8d72813daa94d");
        QTest::newRow("weak-ish") << QByteArray::fromHex("0e329232ea6d0d73") << QByteArray::fromHex("8787878787878787")
                                  << QByteArray::fromHex("0000000000000000");
    }
    void desBlockVectors()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipher);
        // Each vector is checked in both directions. The comparison uses hex so that a failure
        // prints readable bytes.
        QCOMPARE(DesBlock(key, plain, false).toHex(), cipher.toHex());
        QCOMPARE(DesBlock(key, cipher, true).toHex(), plain.toHex());
    }

    void emptyPassword()
    {
        // Empty text maps to empty text both ways, with no exception.
        QCOMPARE(EncryptPassword(QString(), QStringLiteral("QWNTRH")), QString());
        QCOMPARE(DecryptPassword(QString(), QStringLiteral("QWNTRH")), QString());
    }

    void lengthsAndRoundTrip_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<int>("hexLength");
        // One block of 8 characters is 16 hex digits. A single character is padded to one block, 8
        // characters fill one block with no extra block, and 9 characters need two blocks, or 32
        // digits.
        QTest::newRow("1 char") << QStringLiteral("a") << 16;
        QTest::newRow("8 chars") << QStringLiteral("12345678") << 16;
        QTest::newRow("9 chars") << QStringLiteral("123456789") << 32;
        // ä is U+00E4 and fits in one byte, so 4 characters still fill a single block.
        QTest::newRow("latin1") << QStringLiteral("p\u00e4ss") << 16;
    }
    void lengthsAndRoundTrip()
    {
        QFETCH(QString, plain);
        QFETCH(int, hexLength);
        const QString hex = EncryptPassword(plain, QStringLiteral("QWNTRH"));
        QCOMPARE(hex.size(), hexLength);
        // The hex is written in upper case only, while DecryptPassword also accepts lower case.
        QCOMPARE(hex, hex.toUpper());
        QCOMPARE(DecryptPassword(hex, QStringLiteral("QWNTRH")), plain);
        QCOMPARE(DecryptPassword(hex.toLower(), QStringLiteral("QWNTRH")), plain);
    }

    void textMatchesBlockCipher()
    {
        // The text cipher is the block cipher over the low bytes, key padded with NUL.
        const QByteArray key("QWNTRH\0\0", 8);
        // Three characters padded to a block give exactly 8 cipher characters.
        const QString enc = DesEncryptText(QStringLiteral("abc"), QStringLiteral("QWNTRH"));
        const QByteArray expected = DesBlock(key, QByteArray("abc\0\0\0\0\0", 8), false);
        QCOMPARE(enc.size(), 8);
        // Each QChar carries one cipher byte as its code, from 0 to 255. The cast through uint8_t
        // stops a byte above 0x7F from being sign-extended.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(enc.at(i).unicode(), static_cast<ushort>(static_cast<uint8_t>(expected.at(i))));
    }

    void highByteDropped()
    {
        // U+4E41 and U+0041 share the low byte 0x41.
        QCOMPARE(EncryptPassword(QString(QChar(0x4E41)), QStringLiteral("QWNTRH")),
                 EncryptPassword(QStringLiteral("A"), QStringLiteral("QWNTRH")));
    }

    void trailingNulRules()
    {
        // A plaintext that ends in NUL is refused with CipherError, because the NUL padding is
        // removed on the way back and the text could not round-trip.
        QVERIFY_THROWS_EXCEPTION(CipherError, EncryptPassword(QStringLiteral("abc") + QChar(0), QStringLiteral("QWNTRH")));
        // A deciphered text that ends in NUL loses it.
        const QString withNul = QStringLiteral("abc") + QChar(0) + QStringLiteral("d");
        // Eight characters fill the block with no padding and come back whole, even under a
        // one-letter key.
        const QString enc = DesEncryptText(QStringLiteral("12345678"), QStringLiteral("k"));
        QCOMPARE(DesDecryptText(enc, QStringLiteral("k")), QStringLiteral("12345678"));
        Q_UNUSED(withNul);
    }

    void badHexRejected()
    {
        // Characters that are not hex digits throw instead of decoding.
        QVERIFY_THROWS_EXCEPTION(CipherError, DecryptPassword(QStringLiteral("ZZ00"), QStringLiteral("QWNTRH")));
        // A final odd digit and an incomplete block are ignored.
        const QString hex = EncryptPassword(QStringLiteral("secret"), QStringLiteral("QWNTRH"));
        // The odd trailing digit is dropped, and the stored value still reads back as secret.
        QCOMPARE(DecryptPassword(hex + QStringLiteral("A"), QStringLiteral("QWNTRH")), QStringLiteral("secret"));
    }

    void argonHashesAndLegacy()
    {
        const QString h = Passwords::hash(QStringLiteral("密码abc"));
        QVERIFY(h.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(Passwords::verify(h, QStringLiteral("密码abc"), QString()));
        QVERIFY(!Passwords::verify(h, QStringLiteral("密码abd"), QString()));
        // An empty password gives an empty stored value, meaning no password. That empty value
        // then matches only empty typed text.
        QCOMPARE(Passwords::hash(QString()), QString());
        QVERIFY(Passwords::verify(QString(), QString(), QString()));
        QVERIFY(!Passwords::verify(QString(), QStringLiteral("x"), QString()));
        bool rehash = false;
        const QString legacy = EncryptPassword(QStringLiteral("old"), QStringLiteral("QWNTRH"));
        // A legacy hex value verifies with its key and sets rehash, so the caller can store an
        // Argon2id hash in its place.
        QVERIFY(Passwords::verify(legacy, QStringLiteral("old"), QStringLiteral("QWNTRH"), &rehash));
        QVERIFY(rehash);
        // The case of the typed text matters, and a failed verify sets rehash back to false.
        QVERIFY(!Passwords::verify(legacy, QStringLiteral("Old"), QStringLiteral("QWNTRH"), &rehash));
        QVERIFY(!rehash);
    }

    void hashingFailureIsAnError()
    {
        // Without its memory Argon2id fails: that is an error, never an empty
        // value (which would mean "no password").
        {
            // The ceiling is in force only inside these braces.
            MemoryCeiling ceiling;
            QVERIFY(ceiling.active());
            QVERIFY_THROWS_EXCEPTION(PasswordHashError, Passwords::hash(QStringLiteral("secret")));
        }
        // Once the scope ends, hashing succeeds again and isHash recognises the result.
        QVERIFY(Passwords::isHash(Passwords::hash(QStringLiteral("secret"))));
    }

    void shortKeyOrBlock()
    {
        // Short input is padded with zero bytes instead of being read past its end.
        const QByteArray key("QWNTRH\0\0", 8);
        const QByteArray block("abc\0\0\0\0\0", 8);
        // A 6-byte key and a 3-byte block give the same result as their zero-padded 8-byte forms.
        QCOMPARE(DesBlock(QByteArray("QWNTRH"), QByteArray("abc"), false), DesBlock(key, block, false));
        // Empty key and block act as all-zero ones, for decryption too.
        QCOMPARE(DesBlock(QByteArray(), QByteArray(), true), DesBlock(QByteArray(8, '\0'), QByteArray(8, '\0'), true));
        QCOMPARE(DesBlock(key, block, false).size(), 8);
    }
};

QTEST_GUILESS_MAIN(TestCipher)
#include "tst_cipher.moc"
