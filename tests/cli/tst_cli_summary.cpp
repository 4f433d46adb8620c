// vantorctl summary: the start page's figures as JSON, for the whole firm or
// within an operator's rights, on both engines; bad input is refused.
#include "CliRun.h"
#include "support/TestDb.h"
#include "core/AppHome.h"
#include "core/DemoData.h"
#include "core/LinksStore.h"
#include "core/Workbench.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
// The sample firm is added on this day, the expected figures are computed for it, and the program
// gets the same day through --date 2026-12-14, so both sides see one date.
const QDate kToday(2026, 12, 14);
}

// initTestCase computes the expected figures in-process on the shared connection, then links home
// "7". Each test runs the summary command as a child process and compares its JSON with m_all.
class TestCliSummary : public QObject {
    Q_OBJECT
    QString m_home;
    DbTarget m_target;
    // Whole-firm figures for kToday. They are computed before the shared connection closes.
    WorkbenchFigures m_all;

    // Runs summary against home and link "7" with the given extra arguments. The password is
    // passed on only as withPassword directs.
    Run summary(const QStringList &extra, const QString &password = QString(), bool withPassword = false)
    {
        return finish(start(QStringList{QStringLiteral("summary"), QStringLiteral("--home"), m_home, QStringLiteral("--link"), QStringLiteral("7")}
                                + extra,
                            password, withPassword));
    }

private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        // The sample firm must exist before compute, otherwise wholeFirm's check that open > 0
        // fails.
        DemoData::addSampleFirm(Db::shared(), kToday);
        m_all = Workbench::compute(Workbench::wholeFirm(), kToday);
        TestDb::homeLinkedToTestDatabase(QStringLiteral("7"));
        m_home = AppHome::current();
        Db::closeShared();
        LinksStore::closeDb();
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    void wholeFirm()
    {
        const Run r = summary({QStringLiteral("--date"), QStringLiteral("2026-12-14")});
        QCOMPARE(r.code, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.value(QStringLiteral("today")).toString(), QStringLiteral("2026-12-14"));
        QVERIFY(!o.contains(QStringLiteral("operator")));
        const QJsonObject rec = o.value(QStringLiteral("receivables")).toObject();
        QVERIFY(m_all.open > 0);
        // The JSON holds the amount rounded to cents. For example, 1234.567 becomes 123456.7, then
        // rounds to 123457, then divides to 1234.57.
        QCOMPARE(rec.value(QStringLiteral("open")).toDouble(), std::round(m_all.open * 100) / 100);
        QCOMPARE(rec.value(QStringLiteral("topClients")).toArray().size(), m_all.topClients.size());
        const QJsonArray months = o.value(QStringLiteral("months")).toArray();
        // Twelve months, ending with the month of --date.
        QCOMPARE(months.size(), 12);
        QCOMPARE(months.last().toObject().value(QStringLiteral("month")).toString(), QStringLiteral("2026-12"));
        QCOMPARE(months.last().toObject().value(QStringLiteral("quotations")).toInt(), m_all.months.last().quotations);
        QCOMPARE(o.value(QStringLiteral("topGoods90Days")).toArray().size(), m_all.topGoods.size());
    }

    void asAnOperator()
    {
        // Admin is given no password (withPassword stays false), yet the run succeeds and sees the
        // whole firm's receivables.
        const Run r = summary({QStringLiteral("--operator"), QStringLiteral("Admin"), QStringLiteral("--date"), QStringLiteral("2026-12-14")});
        QCOMPARE(r.code, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.value(QStringLiteral("operator")).toString(), QStringLiteral("Admin"));
        QCOMPARE(o.value(QStringLiteral("contractScope")).toString(), QStringLiteral("all"));
        QCOMPARE(o.value(QStringLiteral("receivables")).toObject().value(QStringLiteral("open")).toDouble(), std::round(m_all.open * 100) / 100);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        // Month 13 is a malformed date, so this is a usage error with exit 2. The operator
        // refusals exit 1.
        QTest::newRow("bad date") << QStringList{QStringLiteral("--date"), QStringLiteral("2026-13-01")} << QString() << 2 << QStringLiteral("--date 的值");
        QTest::newRow("wrong password") << QStringList{QStringLiteral("--operator"), QStringLiteral("Admin")} << QStringLiteral("nope") << 1
                                        << QStringLiteral("口令不对");
        QTest::newRow("unknown operator") << QStringList{QStringLiteral("--operator"), QStringLiteral("没有的人")} << QString() << 1
                                          << QStringLiteral("没有的人");
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, password);
        QFETCH(int, code);
        QFETCH(QString, said);
        // A password is passed only when the row has a non-empty one, so "unknown operator" runs
        // without one.
        const Run r = summary(args, password, !password.isEmpty());
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        // A refusal leaves stdout empty, so nothing on stdout parses as partial JSON.
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_MAIN(TestCliSummary)
#include "tst_cli_summary.moc"
