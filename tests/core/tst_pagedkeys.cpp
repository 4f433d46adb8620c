// Pages of the goods and client lists found by row number: a row in the
// second half is counted back from the last one when the count is known.
// Every row number, with and without a category chosen, gives the key
// counting from the first row gives, and a page past the end is empty.
#include "core/Clients.h"
#include "core/Database.h"
#include "core/GoodsCatalogue.h"
#include "core/PagedTable.h"
#include "core/RecordSet.h"
#include "support/TestDb.h"
#include <QtTest>

class TestPagedKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        Transaction tx;
        for (int i = 0; i < 61; ++i) {
            Db::exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName, GoodsType) values (?,?,?)"),
                     {QStringLiteral("PG%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("页件%1").arg(i),
                      i % 3 == 0 ? QStringLiteral("0102") : QStringLiteral("02")});
            Db::exec(QStringLiteral("insert into TClient (ClientCode, ClientFlag, ClientName, ClientType) values (?,?,?,?)"),
                     {QStringLiteral("PC%1").arg(i), i % 4 ? QStringLiteral("客户") : QStringLiteral("供应商"), QStringLiteral("页客%1").arg(i),
                      QStringLiteral("01")});
        }
        tx.commit();
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    void everyRowFromEitherEnd_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("typeCode");
        QTest::newRow("goods") << 0 << QString();
        QTest::newRow("goods of a category") << 0 << "01";
        QTest::newRow("clients") << 1 << QString();
        QTest::newRow("suppliers") << 2 << QString();
    }
    void everyRowFromEitherEnd()
    {
        QFETCH(int, list);
        QFETCH(QString, typeCode);
        const PagedSource s = list == 0 ? GoodsCatalogue::source() : Clients::source(list == 1 ? QStringLiteral("客户") : QStringLiteral("供应商"));
        const qint64 total = PagedTable::count(s, typeCode);
        QVERIFY(total >= 15);
        for (qint64 row = 1; row <= total + 1; ++row)
            QCOMPARE(PagedTable::keyAt(s, typeCode, row, total), PagedTable::keyAt(s, typeCode, row));
        QVERIFY(!PagedTable::keyAt(s, typeCode, total + 1, total).isValid());
        // The last page, partly filled, and a page past the end.
        for (const int rows : {7, 10}) {
            const qint64 first = (total - 1) / rows * rows + 1;
            RecordSet fromEnd, fromStart;
            PagedTable::openRows(&fromEnd, s, typeCode, first, rows, total);
            PagedTable::openRows(&fromStart, s, typeCode, first, rows);
            QCOMPARE(fromEnd.rowCount(), int(total - first + 1));
            QCOMPARE(fromEnd.rowCount(), fromStart.rowCount());
            for (int r = 0; r < fromEnd.rowCount(); ++r)
                QCOMPARE(fromEnd.value(r, s.key), fromStart.value(r, s.key));
            RecordSet past;
            PagedTable::openRows(&past, s, typeCode, total + 1, rows, total);
            QCOMPARE(past.rowCount(), 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestPagedKeys)
#include "tst_pagedkeys.moc"
