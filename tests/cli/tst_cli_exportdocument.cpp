// `vantorctl export-document`: the workbook of a document of a demo home,
// as the operator's own, refused with a wrong password, for an unknown
// number and without its options.

#include "CliRun.h"
#include "core/SheetReader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// The home is created once for all slots; the workbook and refusal slots only read it.
class TestCliExportDocument : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void writesTheWorkbook();
    void refusals_data();
    void refusals();

private:
    // Holds the home and every workbook written, and is removed with them when the test ends.
    QTemporaryDir m_dir;
    QString m_home;
    // The number of the first contract by sort order in the demo data; the refusal rows put it
    // where a row has "*".
    QString m_code;
};

void TestCliExportDocument::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_home = m_dir.filePath(QStringLiteral("home"));
    // Sets up a fresh home with demo data; no password is given, so the environment has no
    // VANTOR_PASSWORD.
    const Run r = finish(start({QStringLiteral("init"), QStringLiteral("--home"), m_home, QStringLiteral("--demo")}));
    QCOMPARE(r.code, 0);
    DbTarget t;
    t.kind = DbKindSQLite;
    // The home's database is opened directly by its file, as SQLite.
    t.file = QDir(m_home).filePath(QStringLiteral("Database/Vantor.db"));
    m_code = lookScalar(t, QStringLiteral("select QuoACode from TQuo where QuoFlag='合同' order by QuoACode")).toString();
    QVERIFY(!m_code.isEmpty());
}

void TestCliExportDocument::writesTheWorkbook()
{
    const QString out = m_dir.filePath(QStringLiteral("合同.xlsx"));
    // withPassword is true and the password is empty, so the variable is present but empty, as in
    // the refusal rows with "".
    const Run r = finish(start({QStringLiteral("export-document"), QStringLiteral("--home"), m_home, QStringLiteral("--operator"),
                                QStringLiteral("Admin"), QStringLiteral("--code"), m_code, QStringLiteral("--out"), out},
                               QString(), true));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The printed path uses the platform's native separators.
    QVERIFY(r.out.contains(QDir::toNativeSeparators(out)));
    // The first sheet must be named after the kind of document.
    const Sheet s = SheetReader::open(out)->read(0);
    QCOMPARE(s.name, QStringLiteral("合同"));
    bool found = false;
    // Searches for the row labelled 系统编号： in column A whose column C holds the exported number;
    // the loop stops at the first match.
    for (int row = 0; row < s.rowCount() && !found; ++row)
        found = s.cell(row, 0) == QStringLiteral("系统编号：") && s.cell(row, 2) == m_code;
    QVERIFY(found);
}

void TestCliExportDocument::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("said");
    QTest::newRow("wrong password") << QStringList{QStringLiteral("--code"), QStringLiteral("*"), QStringLiteral("--out"), QStringLiteral("x.xlsx")}
                                    << "wrong" << 1 << QString();
    QTest::newRow("unknown number") << QStringList{QStringLiteral("--code"), QStringLiteral("BJ-00000000-0000"), QStringLiteral("--out"),
                                                   QStringLiteral("x.xlsx")}
                                    << "" << 1 << QStringLiteral("没有编号为“BJ-00000000-0000”的报价单或合同。");
    // A missing option exits with 2, while refusals over the password or the number exit with 1.
    QTest::newRow("no --out") << QStringList{QStringLiteral("--code"), QStringLiteral("*")} << "" << 2
                              << QStringLiteral("export-document 需要 --code 和 --out。");
}

void TestCliExportDocument::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(QString, password);
    QFETCH(int, code);
    QFETCH(QString, said);
    // Both placeholders are replaced by value, so "*" becomes the real contract number and
    // "x.xlsx" a path inside the temporary folder.
    args.replaceInStrings(QStringLiteral("*"), m_code);
    const QString out = m_dir.filePath(QStringLiteral("x.xlsx"));
    args.replaceInStrings(QStringLiteral("x.xlsx"), out);
    const Run r = finish(start(QStringList{QStringLiteral("export-document"), QStringLiteral("--home"), m_home, QStringLiteral("--operator"),
                                           QStringLiteral("Admin")} + args,
                               password, true));
    QCOMPARE(r.code, code);
    if (!said.isEmpty())
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
    // Every row uses the same output path, and none may create it.
    QVERIFY(!QFile::exists(out));
}

QTEST_MAIN(TestCliExportDocument)
#include "tst_cli_exportdocument.moc"
