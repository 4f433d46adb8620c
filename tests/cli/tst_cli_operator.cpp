// The commands that read or change the whole database (import, backup,
// restore, compact, report) run as an operator who may log in and holds the
// right of the matching window; import goes only into what the program offers
// to import. A refusal says why, exits non-zero and changes nothing.

#include "CliRun.h"
#include "support/TestDb.h"
#include "core/AppHome.h"
#include "core/PasswordHash.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// Seeds three operators, one right and a few marker rows into the test database, then links home
// "7" to it. Every test runs the command-line program as a child process with --home and --link 7,
// and reads the same database directly through m_target to see what changed.
class TestCliOperator : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusals_data();
    void refusals();
    void rightfulOperatorImports();

private:
    // Reads one value from the linked database. Refusals call it before and after each run to
    // prove a refused command wrote nothing.
    QVariant scalar(const QString &sql) { return lookScalar(m_target, sql); }
    // File names in the home's backup folder, sorted by name, so two listings compare equal only
    // when no backup file appeared or vanished.
    QStringList backups() const { return QDir(AppHome::backupFolder(m_home)).entryList(QDir::Files, QDir::Name); }
    // Writes text into the test temp folder and returns the full path. WriteOnly truncates an
    // earlier file of the same name, which is why rightfulOperatorImports can reuse goods.csv. A
    // failed open aborts the whole run through qFatal, not just one test.
    QString writeFile(const QString &name, const QByteArray &text)
    {
        const QString file = QDir(TestDb::tempPath()).filePath(name);
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("file not written");
        f.write(text);
        return file;
    }
    QString m_home;
    DbTarget m_target;
};

// The order matters: rows are seeded through the shared connection before that connection is
// closed, and the link store is asked for link "7" only after the home has been linked.
void TestCliOperator::initTestCase()
{
    VANTOR_DB_INIT();
    // 张三 has a password and the right to import goods only; 李四 has no
    // password and no right; 王五 is disabled.
    auto addOperator = [](const char *code, const QString &name, const QString &password, bool enabled) {
        // An operator without a password gets a null password column, not a hash of the empty
        // string. The role is always the empty string.
        Db::exec(QStringLiteral("insert into DicOperator (OperatorCode, OperatorName, OperatorType, OperatorPassWord, OperatorEnabled, OperatorRole)"
                                " values (?, ?, ?, ?, ?, '')"),
                 {QLatin1String(code), name, QStringLiteral("操作员"), password.isEmpty() ? QString() : Passwords::hash(password), enabled});
    };
    addOperator("0091", QStringLiteral("张三"), QStringLiteral("芝麻开门"), true);
    addOperator("0092", QStringLiteral("李四"), QString(), true);
    addOperator("0093", QStringLiteral("王五"), QString(), false);
    // Operator 0091's only authority row. The rows that expect other authority codes rely on 0091
    // having nothing else.
    Db::exec(QStringLiteral("insert into DicAuthoritys (UserCode, AuthorityCode, Authoritied) values ('0091', 'S01M07A01', 2)"));
    // Grid 4 is the one the goods rows import through (--grid-id 4). Its XLSField is set equal to
    // Caption for every column of that grid.
    Db::exec(QStringLiteral("update DicGrids set XLSField = Caption where GridID = 4"));
    // A single statement row. Refusals check that its title still reads 'kept', so a restore that
    // replaced the database would show up.
    Db::exec(QStringLiteral("insert into TStatement (SmTitle) values ('kept')"));
    TestDb::homeLinkedToTestDatabase(QStringLiteral("7"));
    m_home = AppHome::current();
    Db::closeShared();
    // Resolved from the stored link, so lookups go to the same database the program reaches with
    // --link 7.
    m_target = LinksStore::targetFor(*LinksStore::link(QStringLiteral("7")), m_home);
    LinksStore::closeDb();
}

void TestCliOperator::cleanupTestCase()
{
    TestDb::tearDown();
}

void TestCliOperator::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("password");   // "-": VANTOR_PASSWORD not set
    // Exit 2 for a command line missing --operator; exit 1 for a refused grid, operator, password
    // or right.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // A goods import with no --operator; rows that need one append it themselves.
    const QStringList goods{"import", "--grid-id", "4", "--file", "GOODS"};
    // Grids 7 and 1 are refused even for Admin. The operators CSV would add one operator, and the
    // unchanged DicOperator count shows it did not.
    QTest::newRow("operators are no import") << QStringList{"import", "--operator", "Admin", "--grid-id", "7", "--file", "OPERATORS"} << "-" << 1
                                             << "网格定义 7 不能导入数据";
    QTest::newRow("numbering is no import") << QStringList{"import", "--operator", "Admin", "--grid-id", "1", "--file", "OPERATORS"} << "-" << 1
                                            << "网格定义 1 不能导入数据";
    QTest::newRow("import without operator") << goods << "-" << 2 << "需要 --operator";
    QTest::newRow("backup without operator") << QStringList{"backup"} << "-" << 2 << "需要 --operator";
    // Messages are matched as substrings, so a wrong password, an unknown operator and a disabled
    // operator can all share one wording that names the operator.
    QTest::newRow("wrong password") << goods + QStringList{"--operator", "张三"} << "芝麻" << 1 << "操作员“张三”不存在、已停用或口令不对";
    QTest::newRow("no password given") << goods + QStringList{"--operator", "张三"} << "-" << 1 << "口令不对";
    // An empty string here is a password that is set but empty, unlike "-".
    QTest::newRow("unknown operator") << goods + QStringList{"--operator", "赵六"} << "" << 1 << "操作员“赵六”不存在";
    QTest::newRow("disabled operator") << QStringList{"backup", "--operator", "王五"} << "" << 1 << "操作员“王五”不存在、已停用";
    // A role name given as the operator is refused like an unknown name or a bad password.
    QTest::newRow("a role is no operator") << QStringList{"backup", "--operator", "系统管理员"} << "" << 1 << "口令不对";
    // The right password, but grid 9 needs a right other than the single one granted to 0091.
    QTest::newRow("import of clients without its right") << QStringList{"import", "--grid-id", "9", "--file", "GOODS", "--operator", "张三"}
                                                          << "芝麻开门" << 1 << "没有该操作权限（S01M07A02）";
    QTest::newRow("backup without its right") << QStringList{"backup", "--operator", "张三"} << "芝麻开门" << 1 << "没有该操作权限（S01M08）";
    QTest::newRow("restore without its right") << QStringList{"restore", "--operator", "李四", "--file", "GOODS"} << "" << 1
                                               << "没有该操作权限（S01M08）";
    QTest::newRow("compact without its right") << QStringList{"compact", "--operator", "李四"} << "" << 1 << "没有该操作权限（S01M09）";
    // 李四 holds no right at all, so each command reports its own required code. This expected text
    // is only a prefix of the message.
    QTest::newRow("report without its right") << QStringList{"report", "--operator", "李四", "--print-id", "5", "--item", "1", "--code", "X",
                                                             "--out", "OUT"}
                                              << "" << 1 << "没有该操作权限（Y01Y01A1";
}

void TestCliOperator::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(QString, password);
    QFETCH(int, code);
    QFETCH(QString, message);
    const QString pdf = QDir(TestDb::tempPath()).filePath(QStringLiteral("refused.pdf"));
    // Placeholders are swapped for freshly written files. The goods file holds one row, so any
    // import that got through would leave TGoods above 0.
    args.replaceInStrings(QStringLiteral("GOODS"), writeFile(QStringLiteral("goods.csv"), "商品编号,商品名称\nG1,螺丝\n"));
    args.replaceInStrings(QStringLiteral("OPERATORS"),
                          writeFile(QStringLiteral("operators.csv"), "OperatorCode,OperatorName,OperatorType,OperatorRole\n9,闯入者,操作员,系统管理员\n"));
    args.replaceInStrings(QStringLiteral("OUT"), pdf);
    // Every row runs against this home and link, whatever the command.
    args << QStringLiteral("--home") << m_home << QStringLiteral("--link") << QStringLiteral("7");
    const int operators = scalar(QStringLiteral("select count(*) from DicOperator")).toInt();
    const QStringList kept = backups();
    // The last flag is false only for "-", so that row runs with no password given, while "" gives
    // an empty one.
    const Run r = finish(start(args, password, password != QLatin1String("-")));
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(scalar(QStringLiteral("select count(*) from DicOperator")).toInt(), operators);
    // TGoods is still 0 here because Qt runs slots in declaration order, so
    // rightfulOperatorImports comes after every refusal.
    QCOMPARE(scalar(QStringLiteral("select count(*) from TGoods")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("select SmTitle from TStatement")).toString(), QStringLiteral("kept"));
    QCOMPARE(backups(), kept);
    QVERIFY(!QFile::exists(pdf));
}

void TestCliOperator::rightfulOperatorImports()
{
    // Overwrites goods.csv with two rows. After the import, TGoods is expected to go from 0 to
    // exactly 2.
    const QString file = writeFile(QStringLiteral("goods.csv"), "商品编号,商品名称\nG1,螺丝\nG2,螺母\n");
    // Operator 0091 with the right password, through grid 4, the one grid its single right covers.
    const Run r = finish(start({QStringLiteral("import"), QStringLiteral("--home"), m_home, QStringLiteral("--link"), QStringLiteral("7"),
                                QStringLiteral("--operator"), QStringLiteral("张三"), QStringLiteral("--grid-id"), QStringLiteral("4"),
                                QStringLiteral("--file"), file},
                               QStringLiteral("芝麻开门"), true));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(scalar(QStringLiteral("select count(*) from TGoods")).toInt(), 2);
    // The password is never shown.
    QVERIFY(!r.out.contains(QStringLiteral("芝麻")) && !r.err.contains(QStringLiteral("芝麻")));
}

QTEST_MAIN(TestCliOperator)
#include "tst_cli_operator.moc"
