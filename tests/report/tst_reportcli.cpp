// `vantorctl report` renders a stored template for one demo document to a
// PDF whose text can be searched.

#include "core/CnCapitals.h"
#include "core/Database.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Drives the command-line tool as a separate process against one demo home created once in
// initTestCase. All tests read and change that same database, so edits made by one test stay for
// the ones run after it: capitalLine rewrites a quotation's amounts, and runawayScriptStopsReport
// adds item 99 to print menu 5.
class TestReportCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void quotationPdf();
    void contractPdf();
    void capitalLine_data();
    void capitalLine();
    void failures_data();
    void failures();
    void runawayScriptStopsReport();

private:
    int run(const QStringList &args, QString *out = nullptr, QString *err = nullptr);
    QString pdfText(const QString &file);
    QTemporaryDir m_home;
    QString m_pdftotext;
};

// Returns the tool's exit code. It returns -1 when the process does not finish within 60 seconds
// or never starts, because waitForFinished then returns false. The out and err strings are filled
// only after a finished run.
int TestReportCli::run(const QStringList &args, QString *out, QString *err)
{
    QProcess p;
    // Every report here is printed as Admin (no password in a new home).
    QStringList all = args;
    // Only report commands get "--operator Admin" appended, and only when the caller gave no
    // operator of its own. Other commands, such as init, pass through unchanged.
    if (all.value(0) == QLatin1String("report") && !all.contains(QStringLiteral("--operator")))
        all << QStringLiteral("--operator") << QStringLiteral("Admin");
    p.start(QStringLiteral(VANTORCTL_PATH), all);
    if (!p.waitForFinished(60000))
        return -1;
    if (out) *out = QString::fromUtf8(p.readAllStandardOutput());
    if (err) *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

QString TestReportCli::pdfText(const QString &file)
{
    QProcess p;
    // "-raw" keeps text in content order and "-" sends it to standard output. If pdftotext fails
    // or times out, the result is whatever output was read, possibly empty, so the callers'
    // contains checks then fail.
    p.start(m_pdftotext, {QStringLiteral("-raw"), file, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void TestReportCli::initTestCase()
{
    m_pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Skipping in initTestCase skips every test of the class, since all of them need the demo home
    // or the PDF text.
    if (m_pdftotext.isEmpty())
        QSKIP("pdftotext is not installed");
    // The demo home must be created successfully before any test runs; every later test opens its
    // Database/Vantor.db.
    QCOMPARE(run({QStringLiteral("init"), QStringLiteral("--home"), m_home.path(), QStringLiteral("--demo")}), 0);
}

// Returns the first document of the given QuoFlag by QuoACode, joined with its billing client. The
// sum is the total QuosMoney of that document's rows with ItemID 0, which the tests look for in
// capital form. The connection stays open under "cli-test"; runawayScriptStopsReport closes it
// before running the tool.
static QVariantMap document(const QString &home, const QString &flag, double *sum)
{
    DbTarget t;
    t.file = home + QStringLiteral("/Database/Vantor.db");
    QSqlDatabase db = Db::open(t, QStringLiteral("cli-test"));
    const QVariantMap row = Db::firstRow(db, QStringLiteral(
        "select * from TQuo left join TClient on TClient.ClientCode=TQuo.BillClientCode where QuoFlag=? order by QuoACode"), {flag});
    *sum = Db::scalar(db, QStringLiteral("select sum(QuosMoney) from TQuos where QuosACode=? and ItemID=0"),
                      {Db::value(row, QStringLiteral("QuoACode"))}).toDouble();
    return row;
}

void TestReportCli::quotationPdf()
{
    double sum = 0;
    const QVariantMap q = document(m_home.path(), QStringLiteral("报价单"), &sum);
    const QString code = Db::value(q, QStringLiteral("QuoACode")).toString();
    const QString pdf = m_home.filePath(QStringLiteral("报价单.pdf"));
    QString out, err;
    // Print menu 5, item 1 is the quotation template. Success means exit code 0 and "已输出" on
    // standard output.
    QCOMPARE(run({QStringLiteral("report"), QStringLiteral("--home"), m_home.path(), QStringLiteral("--print-id"), QStringLiteral("5"),
                  QStringLiteral("--item"), QStringLiteral("1"), QStringLiteral("--code"), code, QStringLiteral("--out"), pdf}, &out, &err), 0);
    QVERIFY2(out.contains(QStringLiteral("已输出")), qPrintable(out + err));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(code), qPrintable(text.left(800)));
    QVERIFY(text.contains(Db::value(q, QStringLiteral("ClientName")).toString()));
    // FloatToCnMoney turns the database sum into capital money, so the printed total must agree
    // with the sum of the ItemID 0 rows.
    QVERIFY2(text.contains(FloatToCnMoney(sum)), qPrintable(FloatToCnMoney(sum)));
}

void TestReportCli::contractPdf()
{
    double sum = 0;
    const QVariantMap c = document(m_home.path(), QStringLiteral("合同"), &sum);
    const QString code = Db::value(c, QStringLiteral("QuoACode")).toString();
    const QString pdf = m_home.filePath(QStringLiteral("合同.pdf"));
    // Print menu 17, item 1 is the contract template, checked the same way as the quotation.
    QCOMPARE(run({QStringLiteral("report"), QStringLiteral("--home"), m_home.path(), QStringLiteral("--print-id"), QStringLiteral("17"),
                  QStringLiteral("--item"), QStringLiteral("1"), QStringLiteral("--code"), code, QStringLiteral("--out"), pdf}), 0);
    const QString text = pdfText(pdf);
    QVERIFY(text.contains(code));
    QVERIFY(text.contains(Db::value(c, QStringLiteral("ClientName")).toString()));
    QVERIFY(text.contains(FloatToCnMoney(sum)));
    QVERIFY(text.contains(QStringLiteral("付款方式及付款计划")));
}

void TestReportCli::capitalLine_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("capital");
    // Line totals as floating point computes them, and a decimal half.
    QTest::newRow("15 x 257.4") << 15 * 257.4 << QStringLiteral("叁仟捌佰陆拾壹元整");
    QTest::newRow("25 x 9.2") << 25 * 9.2 << QStringLiteral("贰佰叁拾元整");
    QTest::newRow("2.675") << 2.675 << QStringLiteral("贰元陆角捌分");
}

void TestReportCli::capitalLine()
{
    QFETCH(double, amount);
    QFETCH(QString, capital);
    DbTarget t;
    t.file = m_home.filePath(QStringLiteral("Database/Vantor.db"));
    QString code;
    {
        QSqlDatabase db = Db::open(t, QStringLiteral("cli-capital"));
        code = Db::scalar(db, QStringLiteral("select max(QuoACode) from TQuo where QuoFlag=?"), {QStringLiteral("报价单")}).toString();
        // All ItemID 0 rows are zeroed first, then only the row with the lowest QuosShowID gets
        // the amount. The document total then equals the amount exactly, for example 15 x 257.4
        // with nothing else added.
        Db::exec(db, QStringLiteral("update TQuos set QuosMoney=0 where QuosACode=? and ItemID=0"), {code});
        Db::exec(db, QStringLiteral("update TQuos set QuosMoney=? where QuosACode=? and ItemID=0 and QuosShowID="
                                    "(select min(QuosShowID) from TQuos where QuosACode=? and ItemID=0)"), {amount, code, code});
    }
    // The connection is released before the tool opens the same database file.
    Db::close(QStringLiteral("cli-capital"));
    const QString pdf = m_home.filePath(QStringLiteral("大写.pdf"));
    QCOMPARE(run({QStringLiteral("report"), QStringLiteral("--home"), m_home.path(), QStringLiteral("--print-id"), QStringLiteral("5"),
                  QStringLiteral("--item"), QStringLiteral("1"), QStringLiteral("--code"), code, QStringLiteral("--out"), pdf}), 0);
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(capital), qPrintable(text.right(600)));
}

void TestReportCli::failures_data()
{
    QTest::addColumn<QString>("printId");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown document") << "5" << "1" << "BJ-00000000-9999" << "单据“BJ-00000000-9999”不存在";
    // Menu 23 has no first item. The empty code is replaced in failures() by a real quotation
    // code, so only the missing item can fail.
    QTest::newRow("menu without item") << "23" << "1" << "" << "打印菜单 23 中没有第 1 项报表";
    // "HT" is replaced by a real contract code, handing a contract's datasets to the quotation
    // template.
    QTest::newRow("quotation template on a contract") << "5" << "1" << "HT" << "使用的数据集“报价项目”不存在";
}

void TestReportCli::failures()
{
    QFETCH(QString, printId);
    QFETCH(QString, item);
    QFETCH(QString, code);
    QFETCH(QString, message);
    double sum = 0;
    if (code.isEmpty())
        code = Db::value(document(m_home.path(), QStringLiteral("报价单"), &sum), QStringLiteral("QuoACode")).toString();
    else if (code == QLatin1String("HT"))
        code = Db::value(document(m_home.path(), QStringLiteral("合同"), &sum), QStringLiteral("QuoACode")).toString();
    const QString pdf = m_home.filePath(QStringLiteral("失败.pdf"));
    QString out, err;
    // Each failure must exit with 1 and name its cause on standard error. All rows share one
    // output path, which is checked to stay absent.
    QCOMPARE(run({QStringLiteral("report"), QStringLiteral("--home"), m_home.path(), QStringLiteral("--print-id"), printId,
                  QStringLiteral("--item"), item, QStringLiteral("--code"), code, QStringLiteral("--out"), pdf}, &out, &err), 1);
    QVERIFY2(err.contains(message), qPrintable(err));
    QVERIFY(!QFile::exists(pdf));   // nothing written
}

void TestReportCli::runawayScriptStopsReport()
{
    // A stored template that never ends: the command stops it within the
    // limit set for the account set, says why and writes nothing.
    {
        DbTarget t;
        t.file = m_home.path() + QStringLiteral("/Database/Vantor.db");
        QSqlDatabase db = Db::open(t, QStringLiteral("cli-runaway"));
        Db::exec(db, QStringLiteral("update SysConfig set ConfigInt = 1 where ConfigCode = 'S01QP102'"));
        // Item 99 of menu 5 holds one text object whose bracket expression runs an endless loop.
        // The render can end only when the tool stops the script.
        Db::exec(db, QStringLiteral("insert into DicPrints (PrintID,mniID,mniCaption,mniHotKey,mniFr3Name,mniFr3file,mniFr3Memo) values (5,99,'死循环','','x.vrp',?,'')"),
                 {QStringLiteral(R"({"format":"vantor-report","version":1,"bands":[{"type":"reportTitle","height":10,"objects":[
                     {"type":"text","left":0,"top":0,"width":80,"height":8,"text":"[(function(){ for (;;) {} })()]"}]}]})").toUtf8()});
    }
    Db::close(QStringLiteral("cli-runaway"));
    double sum = 0;
    const QString code = Db::value(document(m_home.path(), QStringLiteral("报价单"), &sum), QStringLiteral("QuoACode")).toString();
    // document() reopened "cli-test". Closing it leaves no connection of this process on the file
    // while the tool runs.
    Db::close(QStringLiteral("cli-test"));
    const QString pdf = m_home.filePath(QStringLiteral("死循环.pdf"));
    QString out, err;
    QCOMPARE(run({QStringLiteral("report"), QStringLiteral("--home"), m_home.path(), QStringLiteral("--print-id"), QStringLiteral("5"),
                  QStringLiteral("--item"), QStringLiteral("99"), QStringLiteral("--code"), code, QStringLiteral("--out"), pdf}, &out, &err), 1);
    // A stopped script must give exit 1 and the timeout message, and write no PDF.
    QVERIFY2(err.contains(QStringLiteral("报表脚本执行超时")), qPrintable(err));
    QVERIFY(!QFile::exists(pdf));
}

QTEST_MAIN(TestReportCli)
#include "tst_reportcli.moc"
