// vantorctl's progress is for a person at a terminal: a script reading its
// output through a pipe gets whole lines only (no "\r5%10%100%" run together
// with what follows), and a failure is always a line of its own, also after
// progress was shown on a terminal.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
struct Run {
    int code = -1;
    QString out, err;
};

// Qt's own note about the environment (no XDG_RUNTIME_DIR on a bare test
// machine) is not the program's output.
QString withoutQtNotes(const QString &text)
{
    QStringList kept;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).startsWith(QLatin1String("QStandardPaths:")))
            continue;
        kept << lines.at(i);
    }
    return kept.join(QLatin1Char('\n'));
}

// The commands that read or replace the whole database name their operator;
// the test homes' Admin has the empty password, given so that no terminal
// asks for it.
QProcessEnvironment withPassword()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VANTOR_PASSWORD"), QString());
    return env;
}

Run run(const QStringList &args)
{
    QProcess p;
    p.setProcessEnvironment(withPassword());
    p.start(QStringLiteral(VANTORCTL_PATH), args);
    Run r;
    if (!p.waitForFinished(300000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = withoutQtNotes(QString::fromUtf8(p.readAllStandardError()));
    return r;
}

// The same command with a terminal for its output (util-linux `script`);
// everything it wrote, both streams, as the terminal got it.
Run runOnTerminal(const QStringList &args)
{
    QStringList quoted{QStringLiteral(VANTORCTL_PATH)};
    for (const QString &a : args)
        quoted << QLatin1Char('\'') + QString(a).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
    QProcess p;
    p.setProcessEnvironment(withPassword());
    p.start(QStringLiteral("script"), {QStringLiteral("-qec"), quoted.join(QLatin1Char(' ')), QStringLiteral("/dev/null")});
    Run r;
    if (!p.waitForFinished(300000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    return r;
}

// Every line ends with a newline; no carriage return, no percentages.
void verifyPlainLines(const QString &text, const char *what)
{
    QVERIFY2(!text.contains(QLatin1Char('\r')), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(what), text)));
    QVERIFY2(!text.contains(QLatin1Char('%')), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(what), text)));
    QVERIFY2(text.isEmpty() || text.endsWith(QLatin1Char('\n')), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(what), text)));
}
} // namespace

class TestCliProgress : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_home;
    QString m_junk;

private slots:
    void initTestCase()
    {
        m_home = m_dir.filePath(QStringLiteral("home"));
        const Run r = run({QStringLiteral("init"), QStringLiteral("--home"), m_home});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        m_junk = m_dir.filePath(QStringLiteral("junk.db"));
        QFile f(m_junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64 * 1024, 'x'));
    }

    void pipeGetsWholeLines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("demo") << QStringList{"demo", "--clients", "30", "--goods", "30", "--quotes", "20", "--lines", "3"} << true;
        QTest::newRow("backup") << QStringList{"backup", "--operator", "Admin"} << true;
        QTest::newRow("compact") << QStringList{"compact", "--operator", "Admin"} << true;
        QTest::newRow("restore of no database") << QStringList{"restore", "--operator", "Admin", "--file", "@junk"} << false;
    }
    void pipeGetsWholeLines()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, succeeds);
        args.replaceInStrings(QStringLiteral("@junk"), m_junk);
        const Run r = run(args + QStringList{QStringLiteral("--home"), m_home});
        QCOMPARE(r.code == 0, succeeds);
        verifyPlainLines(r.err, "stderr");
        verifyPlainLines(r.out, "stdout");
        if (succeeds) {
            // Nothing but the result: not even an empty line left by progress.
            QCOMPARE(r.err, QString());
            QVERIFY2(!r.out.trimmed().isEmpty(), qPrintable(r.out));
        } else {
            QVERIFY2(r.err.startsWith(QStringLiteral("错误：")), qPrintable(r.err));
        }
    }

    void terminalSeesProgressAndErrorsOnTheirOwnLine()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
            QSKIP("util-linux script is not installed");
        const Run ok = runOnTerminal({QStringLiteral("backup"), QStringLiteral("--operator"), QStringLiteral("Admin"), QStringLiteral("--home"), m_home});
        QVERIFY2(ok.code == 0, qPrintable(ok.out));
        QVERIFY2(ok.out.contains(QStringLiteral("100%")), qPrintable(ok.out));
        // The path comes on a line of its own after the progress.
        QVERIFY2(ok.out.contains(QStringLiteral("100%\r\n")), qPrintable(ok.out));

        const Run bad = runOnTerminal({QStringLiteral("restore"), QStringLiteral("--operator"), QStringLiteral("Admin"), QStringLiteral("--file"), m_junk, QStringLiteral("--home"), m_home});
        QVERIFY(bad.code != 0);
        const int at = bad.out.indexOf(QStringLiteral("错误："));
        QVERIFY2(at >= 0, qPrintable(bad.out));
        QVERIFY2(at == 0 || bad.out.at(at - 1) == QLatin1Char('\n'), qPrintable(bad.out));
    }
};

QTEST_GUILESS_MAIN(TestCliProgress)
#include "tst_cli_progress.moc"
