// A database error that reaches a person: the engine's own words (English,
// technical) come under a Chinese sentence saying what failed; the
// program's own messages for particular failures are shown as they are.
// Real errors are provoked on the engine under test.
#include "support/TestDb.h"
#include "ui/Messages.h"
#include "ui/ScreenFrame.h"

#include <QtTest>

class TestDbErrorText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        Db::exec(QStringLiteral("create table ZzErrProbe (K integer primary key, N text not null)"));
        Db::exec(QStringLiteral("insert into ZzErrProbe (K, N) values (?, ?)"), {1, QStringLiteral("一")});
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    void engineErrorsGetASentence_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("binds");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<bool>("unique");
        QTest::newRow("unique") << QStringLiteral("insert into ZzErrProbe (K, N) values (?, ?)") << QVariantList{1, QStringLiteral("二")}
                                << QStringLiteral("数据库拒绝了这次写入：有一个不允许重复的值已被另一条记录使用。") << true;
        QTest::newRow("not null") << QStringLiteral("insert into ZzErrProbe (K, N) values (?, ?)") << QVariantList{2, QVariant()}
                                  << QStringLiteral("数据库拒绝了这次写入：有一个必须填写的值是空的。") << false;
        QTest::newRow("missing table") << QStringLiteral("select * from ZzNoSuchTable") << QVariantList{}
                                       << QStringLiteral("数据库中找不到所需的表，数据库结构可能不完整或与程序版本不符。") << false;
        QTest::newRow("missing column") << QStringLiteral("select ZzNoSuchColumn from ZzErrProbe") << QVariantList{}
                                        << QStringLiteral("数据库中找不到所需的字段，数据库结构可能不完整或与程序版本不符。") << false;
    }

    void engineErrorsGetASentence()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, binds);
        QFETCH(QString, sentence);
        QFETCH(bool, unique);
        // The error as core raises it: its own text stays the engine's.
        QString engineText;
        try {
            Db::exec(sql, binds);
            QFAIL("the statement should fail");
        } catch (const DbError &e) {
            QVERIFY(e.isEngineError());
            QCOMPARE(e.isUniqueViolation(), unique);
            engineText = e.message();
        }
        QVERIFY(!engineText.isEmpty());

        // As a command of a screen shows it.
        Messages::Recorder msgs;
        QVERIFY(!TryDb([&] { Db::exec(sql, binds); }));
        QCOMPARE(msgs.records.size(), 1);
        QCOMPARE(msgs.records.first().kind, Messages::Kind::Error);
        // The sentence on the first line, the engine's text (of one or more
        // lines) beneath it.
        const QString shown = msgs.last();
        const qsizetype br = shown.indexOf(QLatin1Char('\n'));
        QVERIFY(br > 0);
        QCOMPARE(shown.left(br), sentence);
        QCOMPARE(shown.mid(br + 1), QStringLiteral("数据库返回的错误：") + engineText.trimmed());
    }

    void programMessagesStayAsTheyAre()
    {
        // A message of the program's own for a particular failure, also one
        // that carries an engine's code along, is shown unchanged.
        const QString own = QStringLiteral("“清除报价”执行失败，所有选定的数据均未清除：UNIQUE constraint failed");
        Messages::Recorder msgs;
        QVERIFY(!TryDb([&] { throw DbError(own, QStringLiteral("19")); }));
        QCOMPARE(msgs.last(), own);
        QVERIFY(!TryDb([] { throw DbError(QStringLiteral("数据库连接尚未打开。")); }));
        QCOMPARE(msgs.last(), QStringLiteral("数据库连接尚未打开。"));
        // Nothing was written by the refused statements.
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from ZzErrProbe")).toInt(), 1);
    }
};

QTEST_MAIN(TestDbErrorText)
#include "tst_dberrortext.moc"
