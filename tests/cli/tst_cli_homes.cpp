// Homes and files as they come from other people: another user's home is
// refused as a matter of permission, an empty home given by the administrator
// in a folder this user may not write is set up in place, and a UTF-16 CSV
// without its byte-order mark is refused for its encoding.

#include "CliRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// There is no shared set-up; each slot builds its own home under the temporary folder.
class TestCliHomes : public QObject {
    Q_OBJECT
private slots:
    void utf16WithoutMarkIsNamed();
    void otherUsersHomeIsNoPermission();
    void emptyHomeInLockedFolder();

private:
    QTemporaryDir m_dir;
};

void TestCliHomes::utf16WithoutMarkIsNamed()
{
    const QString home = m_dir.filePath(QStringLiteral("utf16"));
    // Each order imports into the same fresh home.
    QCOMPARE(finish(start({QStringLiteral("init"), QStringLiteral("--home"), home})).code, 0);
    for (const char *order : {"le", "be"}) {
        // A header and one row with CRLF line ends, written below as two bytes per UTF-16 unit and
        // no byte-order mark.
        const QString text = QStringLiteral("商品编号,商品名称\r\nG001,螺丝\r\n");
        QByteArray bytes;
        for (const QChar c : text) {
            // Splits each code unit into its high and low byte. For example, 'G' (0x0047) becomes
            // 47 00 in "le" and 00 47 in "be".
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
            bytes += qstrcmp(order, "le") == 0 ? QByteArray{&lo, 1} + QByteArray{&hi, 1} : QByteArray{&hi, 1} + QByteArray{&lo, 1};
        }
        const QString file = m_dir.filePath(QStringLiteral("goods-%1.csv").arg(QLatin1String(order)));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const Run r = finish(start({QStringLiteral("import"), QStringLiteral("--home"), home, QStringLiteral("--operator"), QStringLiteral("Admin"),
                                    QStringLiteral("--grid-id"), QStringLiteral("4"), QStringLiteral("--file"), file}));
        // Both byte orders must be refused with code 1 by a message that names the missing BOM,
        // not by some other import error.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("没有字节顺序标记（BOM）的 UTF-16")), qPrintable(r.err));
    }
}

void TestCliHomes::otherUsersHomeIsNoPermission()
{
    // The superuser passes permission checks, so the refusal could not happen.
    if (::geteuid() == 0)
        QSKIP("permissions do not bind the superuser");
    const QString home = m_dir.filePath(QStringLiteral("private"));
    QCOMPARE(finish(start({QStringLiteral("init"), QStringLiteral("--home"), home})).code, 0);
    // Removes every permission from the home that init has just made.
    QVERIFY(QFile::setPermissions(home, QFileDevice::Permissions()));
    const Run r = finish(start({QStringLiteral("migrate"), QStringLiteral("--home"), home}));
    // Permissions are restored before any check, because a failed QCOMPARE returns at once and
    // would leave a folder the temporary directory cannot remove.
    QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("没有权限")) && r.err.contains(home), qPrintable(r.err));
    // The message must be about permission, not the one given for a home without program data.
    QVERIFY2(!r.err.contains(QStringLiteral("没有程序数据")), qPrintable(r.err));
}

void TestCliHomes::emptyHomeInLockedFolder()
{
    if (::geteuid() == 0)
        QSKIP("permissions do not bind the superuser");
    const QString parent = m_dir.filePath(QStringLiteral("locked"));
    const QString home = QDir(parent).filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    // Read and search only: nothing new can be made beside the home, but the empty home itself
    // stays writable.
    QVERIFY(QFile::setPermissions(parent, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const Run r = finish(start({QStringLiteral("init"), QStringLiteral("--home"), home}));
    QFile::setPermissions(parent, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The home is set up in place: Links.db appears inside it, and 583 checks that no .init-
    // entry, hidden ones included, is left behind.
    QVERIFY(QFile::exists(QDir(home).filePath(QStringLiteral("Links.db"))));
    QVERIFY(QDir(home).entryList({QStringLiteral(".init-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    // The home set up this way must also pass migrate.
    QCOMPARE(finish(start({QStringLiteral("migrate"), QStringLiteral("--home"), home})).code, 0);
}

QTEST_MAIN(TestCliHomes)
#include "tst_cli_homes.moc"
