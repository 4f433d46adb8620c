// Scripts that hold what the engines write differently: trigger bodies with
// statements of their own, PostgreSQL function bodies, and statements kept
// for one engine.
#include "core/Migrator.h"

#include <QtTest>

class TestMigrationSplit : public QObject {
    Q_OBJECT
private slots:
    void split_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("plain") << "create table A (x %INT%); insert into A values (1);" << QStringList{"create table A (x %INT%)", "insert into A values (1)"};
        QTest::newRow("quoted semicolon") << "insert into A values ('a;b'); select 1" << QStringList{"insert into A values ('a;b')", "select 1"};
        QTest::newRow("sqlite trigger body")
            << "create trigger t after insert on A begin\n update B set y=1; update C set z=2;\nend;\nselect 2;"
            << QStringList{"create trigger t after insert on A begin\n update B set y=1; update C set z=2;\nend", "select 2"};
        QTest::newRow("engine token before trigger")
            << "%SQLITE% create trigger t after delete on A begin delete from B; end; select 3"
            << QStringList{"%SQLITE% create trigger t after delete on A begin delete from B; end", "select 3"};
        QTest::newRow("postgres trigger without body")
            << "create trigger t after insert on A for each row execute function f(); select 4"
            << QStringList{"create trigger t after insert on A for each row execute function f()", "select 4"};
        QTest::newRow("function body")
            << "create function f() returns trigger language plpgsql as $$\nbegin\n if tg_op <> 'INSERT' then x := 1; end if;\n return null;\nend\n$$; select 5"
            << QStringList{"create function f() returns trigger language plpgsql as $$\nbegin\n if tg_op <> 'INSERT' then x := 1; end if;\n return null;\nend\n$$",
                           "select 5"};
        QTest::newRow("comment with a quote") << "-- the document's total\nselect 6;" << QStringList{"select 6"};
    }
    void split()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(Migrator::splitStatements(script), statements);
    }

    void statementsForOneEngine()
    {
        const QString script = QStringLiteral("create table A (x %TEXT%);\n%SQLITE% select 'lite';\n%POSTGRES% select 'pg';\nselect 'both';");
        QCOMPARE(Migrator::statementsFor(script, DbKindSQLite),
                 QStringList({QStringLiteral("create table A (x TEXT)"), QStringLiteral("select 'lite'"), QStringLiteral("select 'both'")}));
        QCOMPARE(Migrator::statementsFor(script, DbKindPostgres),
                 QStringList({QStringLiteral("create table A (x text)"), QStringLiteral("select 'pg'"), QStringLiteral("select 'both'")}));
    }
};

QTEST_MAIN(TestMigrationSplit)
#include "tst_migrationsplit.moc"
