// vantorctl refuses what it cannot do exactly: bad numbers, unknown options,
// stray arguments, homes it cannot use, databases newer than itself; --help
// only helps; two sample-data runs at once both land.

#include "core/Database.h"
#include "core/Migrator.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the built program as a child process on homes under m_dir. The "ok" home made in
// initTestCase is reused later by twoDemoRunsAtOnce.
class TestVantorctl : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // code stays -1 when the process did not finish in time or did not exit normally.
    struct Run {
        int code = -1;
        QString out, err;
    };
    // Waits up to 300 seconds. On timeout it returns at once with code -1 and empty output; a
    // crash still collects both streams.
    static Run run(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral(VANTORCTL_PATH), args);
        Run r;
        if (!p.waitForFinished(300000))
            return r;
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    // Only a path under the temp dir; nothing is created.
    QString home(const QString &name) const { return m_dir.filePath(name); }
    // Opens the home's SQLite file under the given connection name. Callers drop the handle in an
    // inner block before calling Db::close with that name.
    static QSqlDatabase open(const QString &home, const QString &name)
    {
        DbTarget t;
        t.file = home + QStringLiteral("/Database/Vantor.db");
        return Db::open(t, name);
    }

private slots:
    void initTestCase()
    {
        const Run r = run({QStringLiteral("init"), QStringLiteral("--home"), home(QStringLiteral("ok"))});
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // An empty command line and "serve" get no --home appended (see refusals), so neither can
        // create a home anyway.
        QTest::newRow("no command") << QStringList{} << "缺少命令";
        QTest::newRow("unknown command") << QStringList{"serve"} << "未知的命令“serve”";
        QTest::newRow("letters for a number") << QStringList{"demo", "--quotes", "abc"} << "--quotes 的值“abc”无效";
        QTest::newRow("trailing letters") << QStringList{"demo", "--quotes", "1x"} << "--quotes 的值“1x”无效";
        // The eleven-digit value is checked in the same way as letters: one message quoting the
        // raw value.
        QTest::newRow("beyond the limit") << QStringList{"demo", "--quotes", "99999999999"} << "--quotes 的值“99999999999”无效";
        // The --opt=value form is parsed and refused the same way as the separate form.
        QTest::newRow("negative") << QStringList{"demo", "--clients=-1"} << "--clients 的值“-1”无效";
        QTest::newRow("too many lines") << QStringList{"demo", "--lines", "1001"} << "--lines 的值“1001”无效";
        QTest::newRow("unknown option") << QStringList{"init", "--bogus"} << "未知的选项 --bogus";
        QTest::newRow("option of another command") << QStringList{"migrate", "--quotes", "5"} << "命令 migrate 不接受选项 --quotes";
        QTest::newRow("stray argument") << QStringList{"migrate", "extra"} << "多余的参数：extra";
        QTest::newRow("stray argument of init") << QStringList{"init", "somewhere"} << "多余的参数：somewhere";
        QTest::newRow("report without document") << QStringList{"report", "--operator", "Admin", "--print-id", "5", "--item", "1"} << "report 需要";
        QTest::newRow("report with a bad item") << QStringList{"report", "--operator", "Admin", "--print-id", "5", "--item", "x", "--code", "B", "--out", "o.pdf"}
                                                << "--item 的值“x”无效";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // Nothing is created or changed for a refused command line.
        const QString untouched = home(QStringLiteral("untouched"));
        // Every other row is pointed at a home that must never appear, so a refusal that still
        // created the home would fail the check at the end.
        if (!args.isEmpty() && args.first() != QLatin1String("serve"))
            args << QStringLiteral("--home") << untouched;
        const Run r = run(args);
        // Every refusal here is a usage error: exit 2, with the usage text on stderr next to the
        // reason.
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("用法")), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(untouched));
    }

    void helpOnly_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *c : {"init", "demo", "migrate", "report"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void helpOnly()
    {
        QFETCH(QString, command);
        const QString untouched = home(QStringLiteral("help-") + command);
        // Both help flags, with a --home that must stay uncreated. Help exits 0 and prints usage
        // naming the command on stdout.
        for (const QString &flag : {QStringLiteral("--help"), QStringLiteral("-h")}) {
            const Run r = run({command, flag, QStringLiteral("--home"), untouched});
            QCOMPARE(r.code, 0);
            QVERIFY2(r.out.contains(QStringLiteral("用法")) && r.out.contains(command), qPrintable(r.out));
            QVERIFY(!QFileInfo::exists(untouched));
        }
        // Help with no command lists every command, including migrate and report.
        const Run all = run({QStringLiteral("--help")});
        QCOMPARE(all.code, 0);
        QVERIFY(all.out.contains(QStringLiteral("migrate")) && all.out.contains(QStringLiteral("report")));
    }

    void unusableHomesAreNamed()
    {
        const QString file = home(QStringLiteral("a-file"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // A plain file given as --home fails each of the three commands with exit 1, naming the
        // path.
        for (const QString &command : {QStringLiteral("init"), QStringLiteral("migrate"), QStringLiteral("demo")}) {
            const Run r = run({command, QStringLiteral("--home"), file});
            QCOMPARE(r.code, 1);
            QVERIFY2(r.err.contains(file) && r.err.contains(QStringLiteral("文件")), qPrintable(r.err));
        }
        // A home folder that does not exist is no home for migrate. The message points to the init
        // command.
        const Run empty = run({QStringLiteral("migrate"), QStringLiteral("--home"), home(QStringLiteral("never-made"))});
        QCOMPARE(empty.code, 1);
        QVERIFY2(empty.err.contains(QStringLiteral("vantorctl init")), qPrintable(empty.err));
    }

    void reportRefusesNewerDatabase()
    {
        const QString h = home(QStringLiteral("newer"));
        QCOMPARE(run({QStringLiteral("init"), QStringLiteral("--home"), h, QStringLiteral("--demo")}).code, 0);
        {
            QSqlDatabase db = open(h, QStringLiteral("newer"));
            // Marks the schema one version above what this build's Migrator knows.
            Db::exec(db, QStringLiteral("insert into SysSchemaVersion (Version, Name) values (?, 'future')"), {Migrator::latestVersion() + 1});
        }
        Db::close(QStringLiteral("newer"));
        const QString pdf = m_dir.filePath(QStringLiteral("newer.pdf"));
        // Report, migrate and demo each refuse with exit 1, and report must not have written its
        // PDF.
        for (const QStringList &args : {QStringList{QStringLiteral("report"), QStringLiteral("--operator"), QStringLiteral("Admin"), QStringLiteral("--print-id"), QStringLiteral("5"),
                                                    QStringLiteral("--item"), QStringLiteral("1"), QStringLiteral("--code"),
                                                    QStringLiteral("BJ-1"), QStringLiteral("--out"), pdf},
                                        QStringList{QStringLiteral("migrate")}, QStringList{QStringLiteral("demo"), QStringLiteral("--quotes"), QStringLiteral("1")}}) {
            const Run r = run(args + QStringList{QStringLiteral("--home"), h});
            QCOMPARE(r.code, 1);
            QVERIFY2(r.err.contains(QStringLiteral("高于本程序支持的版本")), qPrintable(r.err));
        }
        QVERIFY(!QFile::exists(pdf));
    }

    void twoDemoRunsAtOnce()
    {
        // Both land: numbers and codes are taken under the lock, batch by batch.
        const QString h = home(QStringLiteral("ok"));
        // The counts below are exact, so the "ok" home, made without --demo, starts with none of
        // these rows. The two runs add 2 × 1500 clients, 2 × 1500 goods, 2 × 2500 = 5000
        // quotations and 5000 × 2 = 10000 lines.
        const QStringList args{QStringLiteral("demo"), QStringLiteral("--home"), h, QStringLiteral("--clients"), QStringLiteral("1500"),
                               QStringLiteral("--goods"), QStringLiteral("1500"), QStringLiteral("--quotes"), QStringLiteral("2500"),
                               QStringLiteral("--lines"), QStringLiteral("2")};
        QProcess a, b;
        a.start(QStringLiteral(VANTORCTL_PATH), args);
        b.start(QStringLiteral(VANTORCTL_PATH), args);
        // exitCode alone is checked after the waits; a run that did not finish fails the wait
        // first.
        QVERIFY(a.waitForFinished(300000));
        QVERIFY(b.waitForFinished(300000));
        QVERIFY2(a.exitCode() == 0, a.readAllStandardError().constData());
        QVERIFY2(b.exitCode() == 0, b.readAllStandardError().constData());
        {
            QSqlDatabase db = open(h, QStringLiteral("demo-check"));
            QCOMPARE(Db::scalar(db, QStringLiteral("select count(*) from TQuo")).toInt(), 5000);
            // As many distinct codes as quotations means the two runs never took the same code.
            QCOMPARE(Db::scalar(db, QStringLiteral("select count(distinct QuoACode) from TQuo")).toInt(), 5000);
            QCOMPARE(Db::scalar(db, QStringLiteral("select count(*) from TClient")).toInt(), 3000);
            QCOMPARE(Db::scalar(db, QStringLiteral("select count(*) from TGoods")).toInt(), 3000);
            QCOMPARE(Db::scalar(db, QStringLiteral("select count(*) from TQuos")).toInt(), 10000);
            // The quotation numbers run 1..5000 without a gap.
            QCOMPARE(Db::scalar(db, QStringLiteral("select max(cast(substr(QuoACode, 13) as integer)) from TQuo")).toInt(), 5000);
        }
        Db::close(QStringLiteral("demo-check"));
    }
};

QTEST_GUILESS_MAIN(TestVantorctl)
#include "tst_vantorctl.moc"
