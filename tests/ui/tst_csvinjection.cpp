// A CSV export opened in a spreadsheet never runs a cell as a formula: text
// cells beginning with =, +, -, @, a tab or a carriage return are written
// with a leading single quote and quoted; numbers stay numbers.
#include "support/TestDb.h"
#include "core/RecordSet.h"
#include "ui/ConfiguredGrid.h"
#include "ui/GridExport.h"

#include <QTemporaryDir>
#include <QtTest>

class TestCsvInjection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { VANTOR_DB_INIT(); }
    void cleanupTestCase() { TestDb::tearDown(); }
    void formulaCellsAreNeutralised();
};

void TestCsvInjection::formulaCellsAreNeutralised()
{
    // Text as stored (a goods name from an import), the field as written.
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("=cmd|' /C calc'!A0"), QStringLiteral("\"'=cmd|' /C calc'!A0\"")},
        {QStringLiteral("=HYPERLINK(\"http://x\",\"y\")"), QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"")},
        {QStringLiteral("+1+2"), QStringLiteral("\"'+1+2\"")},
        {QStringLiteral("-2+3"), QStringLiteral("\"'-2+3\"")},
        {QStringLiteral("@SUM(A1:A9)"), QStringLiteral("\"'@SUM(A1:A9)\"")},
        {QStringLiteral("\t=1"), QStringLiteral("\"'\t=1\"")},
        {QStringLiteral("\r=1"), QStringLiteral("\"'\r=1\"")},
        {QStringLiteral("=1,2"), QStringLiteral("\"'=1,2\"")},
        {QStringLiteral("a=b"), QStringLiteral("a=b")},
        {QStringLiteral("螺丝, 大"), QStringLiteral("\"螺丝, 大\"")},
        {QStringLiteral("-12.5"), QStringLiteral("-12.5")},   // a number written as text is no formula
        {QStringLiteral("-"), QStringLiteral("\"'-\"")},
        {QString(), QString()},
    };
    QStringList parts;
    QVariantList binds;
    for (int i = 0; i < cases.size(); ++i) {
        parts << QStringLiteral("select cast(? as integer) as N, cast(? as text) as Name, cast(? as double precision) as Amount");
        binds << i << cases.at(i).first << -12.5;
    }
    ConfiguredGrid grid;
    QList<GridColumn> cols;
    GridColumn c;
    c.field = QStringLiteral("N"); c.caption = QStringLiteral("序号"); c.visible = false; cols << c;
    c.visible = true;
    c.field = QStringLiteral("Name"); c.caption = QStringLiteral("=名称"); cols << c;
    c.field = QStringLiteral("Amount"); c.caption = QStringLiteral("金额"); c.dotSize = 2; cols << c;
    grid.setColumns(cols);
    auto *rs = new RecordSet(&grid);
    rs->setQuery(parts.join(QStringLiteral(" union all ")) + QStringLiteral(" order by 1"), binds);
    grid.setRecordSet(rs);
    rs->open();
    rs->fetchAll();
    QCOMPARE(rs->rowCount(), cases.size());
    QList<int> rows;
    for (int i = 0; i < rs->rowCount(); ++i)
        rows << i;

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.csv"));
    QString error;
    QVERIFY2(WriteGridExport(&grid, file, GridExportFormat::Csv, rows, &error, false), qPrintable(error));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), cases.size() + 1);
    // The title is text too.
    QCOMPARE(lines.at(0), QStringLiteral("\"'=名称\",金额"));
    for (int i = 0; i < cases.size(); ++i)
        QCOMPARE(lines.at(i + 1), cases.at(i).second + QStringLiteral(",-12.50"));
}

QTEST_MAIN(TestCsvInjection)
#include "tst_csvinjection.moc"
