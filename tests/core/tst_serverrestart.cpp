// The database server restarts while four workstations save documents: the
// saves the restart cuts fail with a message and store nothing of
// themselves, and once the server is back every workstation saves again by
// itself, without a document that lacks its lines. The server here is a
// cluster of the test's own, so the restart disturbs no other suite.

#include "core/Documents.h"
#include "core/DocumentKind.h"
#include "core/Migrator.h"
#include "core/Session.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <QtTest>

namespace {

constexpr int kLines = 3;
constexpr int kSavesAfterRestart = 3;

DbTarget clusterTarget(const QString &dir, const QString &database)
{
    DbTarget t;
    t.kind = DbKindPostgres;
    t.server = dir + QStringLiteral(":") + qEnvironmentVariable("VANTOR_RESTART_PGPORT", QStringLiteral("54329"));
    t.database = database;
    t.user = QStringLiteral("postgres");
    return t;
}

DocumentSave document(const QString &title)
{
    DocumentSave s;
    s.kind = &DocumentKind::quotation();
    s.isNew = true;
    s.date = QDate(2026, 12, 14);
    s.header = {{QStringLiteral("QuoTitle"), title}, {QStringLiteral("QuoMaker"), QStringLiteral("Admin")},
                {QStringLiteral("QuoDate"), s.date}};
    for (int l = 0; l < kLines; ++l)
        s.lines << Documents::newLine({{QStringLiteral("QuosGoodsName"), QStringLiteral("行%1").arg(l + 1)}, {QStringLiteral("QuosPrice"), 10 + l},
                                       {QStringLiteral("QuosNumber"), 1}});
    return s;
}

// A workstation: saves until it has saved kSavesAfterRestart documents after
// the marker file appeared (the server was restarted), printing "OK code"
// for each save that succeeded and "ERR message" for each refused one.
int runWorker(const QStringList &a)
{
    const DbTarget t = clusterTarget(a.value(0), a.value(1));
    const QString tag = a.value(2);
    const QString marker = a.value(3);
    Session::current().dbKind = DbKindPostgres;
    QTextStream out(stdout);
    int after = 0;
    QElapsedTimer clock;
    clock.start();
    try {
        Db::openShared(t);
    } catch (const DbError &e) {
        out << "ERR " << e.message() << Qt::endl;
        return 2;
    }
    for (int i = 0; after < kSavesAfterRestart && clock.elapsed() < 120000; ++i) {
        const bool restarted = QFile::exists(marker);
        try {
            const QString code = Documents::save(document(QStringLiteral("重启%1-%2").arg(tag).arg(i))).code;
            out << "OK " << code << Qt::endl;
            if (restarted)
                ++after;
        } catch (const DbError &e) {
            out << "ERR " << QString(e.message()).replace(QLatin1Char('\n'), QLatin1Char(' ')) << Qt::endl;
            QThread::msleep(100);
        }
    }
    return after >= kSavesAfterRestart ? 0 : 1;
}

QString script()
{
    return QStringLiteral(VANTOR_SCRIPTS_DIR "/pg-test-cluster.sh");
}

bool cluster(const QString &command, const QString &dir, QString *output)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VANTOR_TEST_PGPORT"), qEnvironmentVariable("VANTOR_RESTART_PGPORT", QStringLiteral("54329")));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {script(), command, dir});
    const bool done = p.waitForFinished(120000);
    *output = QString::fromLocal8Bit(p.readAll());
    return done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

class TestServerRestart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void fourWorkstationsSaveAgainAfterARestart();

private:
    QString m_dir;
};

void TestServerRestart::initTestCase()
{
    VANTOR_DB_INIT();
    if (Db::sharedKind() != DbKindPostgres)
        QSKIP("only a database server restarts");
    // Outside the test's private temporary folder: the server's own user
    // must reach it.
    m_dir = QStringLiteral("/tmp/vantor-restart-%1").arg(QCoreApplication::applicationPid());
    QString output;
    QVERIFY2(cluster(QStringLiteral("start"), m_dir, &output), qPrintable(output));
    {
        QSqlDatabase admin = Db::open(clusterTarget(m_dir, QStringLiteral("postgres")), QStringLiteral("restart_admin"));
        Db::exec(admin, QStringLiteral("create database vantor_restart"));
    }
    Db::close(QStringLiteral("restart_admin"));
    QSqlDatabase db = Db::open(clusterTarget(m_dir, QStringLiteral("vantor_restart")), QStringLiteral("restart_check"));
    Migrator::migrate(db);
}

void TestServerRestart::cleanupTestCase()
{
    Db::close(QStringLiteral("restart_check"));
    if (!m_dir.isEmpty()) {
        QString output;
        cluster(QStringLiteral("stop"), m_dir, &output);
        QDir(m_dir).removeRecursively();
    }
    TestDb::tearDown();
}

void TestServerRestart::fourWorkstationsSaveAgainAfterARestart()
{
    const QString marker = m_dir + QStringLiteral("/restarted");
    QList<QProcess *> workers;
    QList<QByteArray> outputs(4);
    for (int k = 0; k < 4; ++k) {
        auto *p = new QProcess(this);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--restart-worker"), m_dir, QStringLiteral("vantor_restart"), QString::number(k), marker});
        workers << p;
    }
    // The restart comes in the middle of the burst: once every workstation
    // has saved twice.
    QElapsedTimer clock;
    clock.start();
    auto saved = [&](int k) { return outputs[k].count("OK "); };
    for (;;) {
        bool all = true;
        for (int k = 0; k < 4; ++k) {
            workers[k]->waitForReadyRead(50);
            outputs[k] += workers[k]->readAllStandardOutput();
            all = all && saved(k) >= 2;
        }
        if (all)
            break;
        QVERIFY2(clock.elapsed() < 60000, "the workstations did not start saving");
    }
    QString output;
    QVERIFY2(cluster(QStringLiteral("restart"), m_dir, &output), qPrintable(output));
    QFile m(marker);
    QVERIFY(m.open(QIODevice::WriteOnly));
    m.close();
    QSet<QString> stored;
    int refused = 0;
    for (int k = 0; k < 4; ++k) {
        QProcess *p = workers[k];
        QVERIFY(p->waitForFinished(150000));
        outputs[k] += p->readAllStandardOutput();
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QVERIFY2(p->exitCode() == 0, outputs[k].constData());
        for (const QByteArray &line : outputs[k].split('\n')) {
            if (line.startsWith("OK "))
                stored << QString::fromUtf8(line.mid(3));
            else if (line.startsWith("ERR ")) {
                ++refused;
                // The cut save says so in the program's words, never that
                // the connection was not opened.
                QVERIFY2(!line.contains("尚未打开"), line.constData());
            }
        }
    }
    qInfo("%d saves stored, %d refused during the restart", int(stored.size()), refused);
    // The check's own connection went with the restart.
    const QSqlDatabase db = Db::open(clusterTarget(m_dir, QStringLiteral("vantor_restart")), QStringLiteral("restart_check"));
    // Every save a workstation was told succeeded is there, and no document
    // lacks its lines (a save the restart cut stored nothing of itself).
    for (const QString &code : std::as_const(stored))
        QCOMPARE(Db::scalar(db, QStringLiteral("select count(*) from TQuo where QuoACode=?"), {code}).toInt(), 1);
    QCOMPARE(Db::scalar(db, QStringLiteral("select count(*) from TQuo q where (select count(*) from TQuos l where l.QuosACode=q.QuoACode) <> ?"),
                        {kLines}).toInt(),
             0);
    qDeleteAll(workers);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--restart-worker") == 0)
        return runWorker(app.arguments().mid(2));
    TestServerRestart t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_serverrestart.moc"
