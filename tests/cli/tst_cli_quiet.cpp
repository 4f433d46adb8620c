// Both programs run from cron or sudo, where XDG_RUNTIME_DIR is not set,
// without a warning on stderr that the user can do nothing about: a nightly
// backup mails whatever reaches stderr.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

namespace {
struct Ran {
    int code = -1;
    QString out, err;
};

// `program` with `args`, XDG_RUNTIME_DIR as `runtime` ("<unset>" removes it).
Ran run(const QString &program, const QStringList &args, const QString &runtime, const QString &tmp)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (runtime != QLatin1String("<unset>"))
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Qt's fallback folder lives in the temporary folder: a private one here.
    env.insert(QStringLiteral("TMPDIR"), tmp);
    env.remove(QStringLiteral("VANTOR_PASSWORD"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Ran r;
    if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit)
        r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString userName()
{
    const passwd *pw = ::getpwuid(::geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(::geteuid());
}
} // namespace

class TestCliQuiet : public QObject {
    Q_OBJECT
private slots:
    void noRuntimeFolderWarning_data();
    void noRuntimeFolderWarning();
    void aFolderOpenToOthersIsStillNamed();

private:
    QTemporaryDir m_dir;
};

void TestCliQuiet::noRuntimeFolderWarning_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("runtime");
    const QString ctl = QStringLiteral(VANTORCTL_PATH), gui = QStringLiteral(VANTOR_PATH);
    for (const char *runtime : {"<unset>", ""}) {
        const QString r = QString::fromLatin1(runtime);
        const QByteArray tag = r.isEmpty() ? "empty" : "unset";
        QTest::newRow("vantorctl init, " + tag) << ctl << QStringList{QStringLiteral("init"), QStringLiteral("--home"), QStringLiteral("@home")} << r;
        QTest::newRow("vantorctl migrate, " + tag) << ctl << QStringList{QStringLiteral("migrate"), QStringLiteral("--home"), QStringLiteral("@home")} << r;
        QTest::newRow("vantorctl backup, " + tag)
            << ctl << QStringList{QStringLiteral("backup"), QStringLiteral("--home"), QStringLiteral("@home"), QStringLiteral("--operator"), QStringLiteral("Admin")} << r;
        QTest::newRow("vantorctl --help, " + tag) << ctl << QStringList{QStringLiteral("--help")} << r;
        QTest::newRow("vantor --help, " + tag) << gui << QStringList{QStringLiteral("--help")} << r;
        QTest::newRow("vantor --list-screens, " + tag) << gui << QStringList{QStringLiteral("--list-screens")} << r;
    }
}

// A run that succeeds says nothing on stderr, and the folder Qt falls
// back to is the user's own.
void TestCliQuiet::noRuntimeFolderWarning()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(QString, runtime);
    // A home of each variant: init first, then the commands that use it.
    const QString home = m_dir.filePath(runtime.isEmpty() ? QStringLiteral("home-empty") : QStringLiteral("home-unset"));
    args.replaceInStrings(QStringLiteral("@home"), home);
    const QString tmp = m_dir.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(tmp));
    const Ran r = run(program, args, runtime, tmp);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(!r.err.contains(QStringLiteral("XDG_RUNTIME_DIR")), qPrintable(r.err));
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    const QFileInfo folder(QDir(tmp).filePath(QStringLiteral("runtime-") + userName()));
    if (folder.exists()) {
        QCOMPARE(folder.ownerId(), uint(::geteuid()));
        QCOMPARE(int(folder.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                             | QFileDevice::WriteOther | QFileDevice::ExeOther)),
                 0);
    }
}

// What the user can act on is still said: a fallback folder open to others
// is corrected by Qt, and Qt says so.
void TestCliQuiet::aFolderOpenToOthersIsStillNamed()
{
    const QString tmp = m_dir.filePath(QStringLiteral("tmp-open"));
    const QString folder = QDir(tmp).filePath(QStringLiteral("runtime-") + userName());
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
    const Ran r = run(QStringLiteral(VANTORCTL_PATH), {QStringLiteral("--help")}, QStringLiteral("<unset>"), tmp);
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.contains(folder), qPrintable(r.err));
    QVERIFY2(!r.err.contains(QStringLiteral("not set")), qPrintable(r.err));
}

QTEST_MAIN(TestCliQuiet)
#include "tst_cli_quiet.moc"
