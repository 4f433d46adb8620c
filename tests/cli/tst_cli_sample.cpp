// `vantorctl demo --link N --sample` puts the sample firm onto the database of
// any link, on both engines: the same clients, goods with their pictures,
// quotations with charge sheets, contracts with payment records and warnings,
// register documents, work cards and labels as `vantorctl init --demo` puts
// into a new SQLite home; a second run is refused and changes nothing.

#include "CliRun.h"
#include "support/TestDb.h"
#include "core/AppHome.h"
#include "core/LinksStore.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// What the sample firm is made of, counted.
const char *const kCounts[] = {
    "select count(*) from TClient",
    "select count(*) from TClient where ClientFlag='供应商'",
    "select count(*) from TGoods",
    "select count(*) from TGoods where GImage01 is not null",
    "select count(*) from DicType",
    "select count(*) from TKeTi",
    "select count(*) from TQuo where QuoFlag='报价单'",
    "select count(*) from TQuo where QuoFlag='合同'",
    "select count(*) from TQuos",
    "select count(*) from TPlusCharge",
    "select count(*) from TPactPAndRs",
    "select count(*) from TPactWarning",
    "select count(*) from TPayAndRec",
    "select count(*) from TWriteOffsBill",
    "select count(*) from TSignInvoice",
    "select count(*) from TSignInvoices",
    "select count(*) from TCheck",
    "select count(*) from TSend",
    "select count(*) from TSample",
    "select count(*) from TLeave",
    "select count(*) from TTravel",
    "select count(*) from TPrivateCar",
    "select count(*) from TContactLetter",
    "select count(*) from TStockList",
    "select count(*) from TStockLists",
    "select count(*) from TEAD",
    "select count(*) from TLabel",
    "select count(*) from TBankAccount",
    "select count(*) from DicOperator",
    "select count(*) from DicComp where CoCnName<>''",
};

QStringList countsOf(const DbTarget &target)
{
    QStringList out;
    {
        QSqlDatabase d = Db::open(target, QStringLiteral("look"));
        for (const char *sql : kCounts)
            out << QString::fromUtf8(sql) + QStringLiteral(" = ") + Db::scalar(d, QString::fromUtf8(sql)).toString();
    }
    Db::close(QStringLiteral("look"));
    return out;
}
} // namespace

class TestCliSample : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void sampleFirmOnTheLinkAsOnOneMachine();
    void secondRunIsRefused();

private:
    QStringList demo(const QStringList &extra = {}) const
    {
        return QStringList{QStringLiteral("demo"), QStringLiteral("--home"), m_home, QStringLiteral("--link"), QStringLiteral("5")} + extra;
    }
    QString m_home;
    DbTarget m_target;
    QTemporaryDir m_dir;
};

void TestCliSample::initTestCase()
{
    VANTOR_DB_INIT();
    TestDb::homeLinkedToTestDatabase(QStringLiteral("5"));
    m_home = AppHome::current();
    Db::closeShared();
    m_target = LinksStore::targetFor(*LinksStore::link(QStringLiteral("5")), m_home);
    LinksStore::closeDb();
}

void TestCliSample::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestCliSample::sampleFirmOnTheLinkAsOnOneMachine()
{
    const QString one = m_dir.filePath(QStringLiteral("one"));
    const Run init = finish(start({QStringLiteral("init"), QStringLiteral("--home"), one, QStringLiteral("--demo")}));
    QVERIFY2(init.code == 0, qPrintable(init.err));
    DbTarget local;
    local.file = QDir(AppHome::databaseFolder(one)).filePath(QStringLiteral("Vantor.db"));

    const Run r = finish(start(demo({QStringLiteral("--sample")})));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("已加入示例企业")), qPrintable(r.out));
    QCOMPARE(countsOf(m_target), countsOf(local));
    // Nothing of it is missing: the counts are of something.
    for (const QString &line : countsOf(m_target))
        QVERIFY2(!line.endsWith(QStringLiteral(" = 0")), qPrintable(line));
    // The pictures arrive whole.
    {
        QSqlDatabase d = Db::open(m_target, QStringLiteral("look"));
        const QList<QVariantMap> pictures = Db::rows(d, QStringLiteral("select GImage01 from TGoods where GImage01 is not null"));
        QVERIFY(!pictures.isEmpty());
        for (const QVariantMap &p : pictures)
            QVERIFY(!QImage::fromData(Db::value(p, QStringLiteral("GImage01")).toByteArray(), "JPEG").isNull());
    }
    Db::close(QStringLiteral("look"));
}

// Twice would double the firm's documents: refused, with the reason, and
// nothing written.
void TestCliSample::secondRunIsRefused()
{
    const QStringList before = countsOf(m_target);
    const Run r = finish(start(demo({QStringLiteral("--sample"), QStringLiteral("--clients"), QStringLiteral("5")})));
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("已有示例企业")), qPrintable(r.err));
    QCOMPARE(countsOf(m_target), before);
    // Generated rows still go onto it.
    const Run gen = finish(start(demo({QStringLiteral("--clients"), QStringLiteral("5")})));
    QVERIFY2(gen.code == 0, qPrintable(gen.err));
    QCOMPARE(lookScalar(m_target, QStringLiteral("select count(*) from TClient")).toInt(),
             before.first().section(QLatin1Char('='), -1).trimmed().toInt() + 5);
}

QTEST_MAIN(TestCliSample)
#include "tst_cli_sample.moc"
