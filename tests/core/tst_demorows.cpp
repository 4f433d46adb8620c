// Generated quotations written several rows to a statement: across the
// batches of documents and the statements' sizes every quotation keeps its
// lines, its totals and its place, as when they were written one by one.
#include "core/BatchedInsert.h"
#include "core/Database.h"
#include "core/DemoData.h"
#include "support/TestDb.h"
#include <QtTest>

class TestDemoRows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { VANTOR_DB_INIT(); }
    void cleanupTestCase() { TestDb::tearDown(); }

    void quotationsAcrossBatchesAndStatements()
    {
        DemoData::Sizes sz;
        sz.clients = 20;
        sz.goods = 30;
        sz.quotes = 1100;   // more than one batch of documents
        sz.linesPerQuote = 3;
        // Lines fill several statements on either engine, the last one partly.
        QVERIFY(sz.quotes * sz.linesPerQuote > 3 * BatchedInsert::rowsPerStatement(13, Db::sharedKind()));
        DemoData::generate(Db::shared(), sz, QDate(2026, 12, 13));

        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TClient where ClientCode like 'WL-%'")).toInt(), 20);
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TGoods where GoodsCode like 'SP-%'")).toInt(), 30);
        const QList<QVariantMap> heads = Db::rows(QStringLiteral("select QuoID, QuoACode, QuoTitle, QuoMoney, QuoItemsMoney from TQuo order by QuoID"));
        const QList<QVariantMap> lines = Db::rows(QStringLiteral("select QuosItemID, QuosACode, QuosShowID, QuosMoney from TQuos order by QuosItemID"));
        QCOMPARE(heads.size(), 1100);
        QCOMPARE(lines.size(), 3300);
        qint64 lastSequence = 0;
        for (int i = 0; i < heads.size(); ++i) {
            const QVariantMap &h = heads.at(i);
            const QString code = Db::value(h, QStringLiteral("QuoACode")).toString();
            QCOMPARE(Db::value(h, QStringLiteral("QuoTitle")).toString(), QStringLiteral("示例报价%1").arg(i + 1));
            // Numbers follow one another in the order the documents were written in.
            const qint64 sequence = code.section(QLatin1Char('-'), -1).toLongLong();
            QCOMPARE(sequence, lastSequence + 1);
            lastSequence = sequence;
            // The document's lines are the three written just before it, in order.
            double sum = 0;
            for (int l = 0; l < 3; ++l) {
                const QVariantMap &line = lines.at(i * 3 + l);
                QCOMPARE(Db::value(line, QStringLiteral("QuosACode")).toString(), code);
                QCOMPARE(Db::value(line, QStringLiteral("QuosShowID")).toInt(), l + 1);
                sum += Db::value(line, QStringLiteral("QuosMoney")).toDouble();
            }
            QVERIFY(qAbs(Db::value(h, QStringLiteral("QuoMoney")).toDouble() - sum) < 0.005);
            QVERIFY(qAbs(Db::value(h, QStringLiteral("QuoItemsMoney")).toDouble() - sum) < 0.005);
        }
    }

    void batchedInsertWritesEveryRowOnce()
    {
        const int per = BatchedInsert::rowsPerStatement(2, Db::sharedKind());
        for (const int rows : {0, 1, per - 1, per, per + 1, 2 * per + 3}) {
            Db::exec(QStringLiteral("delete from TContactLetter"));
            {
                Transaction tx;
                BatchedInsert insert(Db::shared(), QStringLiteral("TContactLetter"), {QStringLiteral("CLCode"), QStringLiteral("CLTheme")});
                for (int i = 0; i < rows; ++i)
                    insert.add({QStringLiteral("BI-%1").arg(i, 5, 10, QLatin1Char('0')), i % 2 ? QVariant(QStringLiteral("标题%1").arg(i)) : QVariant()});
                insert.flush();
                QCOMPARE(insert.written(), rows);
                tx.commit();
            }
            const QList<QVariantMap> stored = Db::rows(QStringLiteral("select CLCode, CLTheme from TContactLetter order by CLID"));
            QCOMPARE(stored.size(), rows);
            for (int i = 0; i < rows; ++i) {
                QCOMPARE(Db::value(stored.at(i), QStringLiteral("CLCode")).toString(), QStringLiteral("BI-%1").arg(i, 5, 10, QLatin1Char('0')));
                QCOMPARE(Db::value(stored.at(i), QStringLiteral("CLTheme")).isNull(), i % 2 == 0);
            }
        }
        // Rows never flushed are dropped with their transaction.
        Db::exec(QStringLiteral("delete from TContactLetter"));
        {
            Transaction tx;
            BatchedInsert insert(Db::shared(), QStringLiteral("TContactLetter"), {QStringLiteral("CLCode")});
            insert.add({QStringLiteral("BI-lost")});
        }
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TContactLetter")).toInt(), 0);
        // A row of the wrong width is refused.
        BatchedInsert insert(Db::shared(), QStringLiteral("TContactLetter"), {QStringLiteral("CLCode")});
        QVERIFY_THROWS_EXCEPTION(DbError, insert.add({QStringLiteral("a"), QStringLiteral("b")}));
    }
};

QTEST_GUILESS_MAIN(TestDemoRows)
#include "tst_demorows.moc"
