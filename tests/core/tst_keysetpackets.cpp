// Long lists are read packet by packet, each packet a statement of its own
// continuing after the last key read: every row arrives once, in key order,
// while other statements run on the connection between packets (which cut
// a streamed PostgreSQL result short).
#include "core/ContractRecords.h"
#include "core/Database.h"
#include "core/Documents.h"
#include "core/GoodsCatalogue.h"
#include "core/PagedTable.h"
#include "core/RecordSet.h"
#include "core/RegisterDefinition.h"
#include "core/RegisterStore.h"
#include "support/TestDb.h"
#include <QtTest>
#include <functional>

namespace {

// Reads the whole list, running another statement between packets, and
// returns the keys in the order read.
QStringList readAll(RecordSet &rs, const QString &key)
{
    while (rs.canFetchMore()) {
        Db::scalar(QStringLiteral("select count(*) from TGoods"));
        rs.fetchMore();
    }
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.value(r, key).toString();
    return out;
}

QStringList sortedNumerically(QStringList keys, bool descending = false)
{
    std::sort(keys.begin(), keys.end(), [descending](const QString &a, const QString &b) {
        return descending ? a.toLongLong() > b.toLongLong() : a.toLongLong() < b.toLongLong();
    });
    return keys;
}

} // namespace

class TestKeysetPackets : public QObject {
    Q_OBJECT
    static constexpr int kRows = 157;   // not a multiple of any packet
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        TestDb::loginAs(QStringLiteral("U1"), QStringLiteral("张三"));
        Transaction tx(Db::shared());
        for (int i = 0; i < kRows; ++i) {
            Db::exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName) values (?,?)"),
                     {QStringLiteral("PK%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("分包件 %1").arg(i)});
            Db::exec(QStringLiteral("insert into TClient (ClientCode, ClientFlag, ClientName) values (?,?,?)"),
                     {QStringLiteral("PC%1").arg(i), QStringLiteral("客户"), QStringLiteral("分包客户 %1").arg(i)});
        }
        // Others that must not come.
        Db::exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName) values ('X1','其他')"));
        tx.commit();
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    void pickersAndLists_data()
    {
        QTest::addColumn<int>("packet");
        QTest::newRow("one row a packet") << 1;
        QTest::newRow("small") << 40;
        QTest::newRow("bigger than the list") << 500;
    }
    void pickersAndLists()
    {
        QFETCH(int, packet);
        const std::function<void(RecordSet *)> opens[] = {
            [](RecordSet *rs) { Documents::searchGoods(rs, QStringLiteral("分包")); },
            [packet](RecordSet *rs) { PagedTable::openSearch(rs, GoodsCatalogue::source(), QStringLiteral("分包"), packet); },
        };
        for (const auto &openList : opens) {
            RecordSet rs;
            rs.setPacketRec(packet);
            openList(&rs);
            QCOMPARE(rs.rowCount(), qMin(packet, int(kRows)));
            const QStringList keys = readAll(rs, QStringLiteral("GoodsID"));
            QCOMPARE(keys.size(), kRows);
            QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), kRows);
            QCOMPARE(keys, sortedNumerically(keys));
        }
        RecordSet clients;
        clients.setPacketRec(packet);
        Documents::searchCounterparts(&clients, QStringLiteral("分包客户"));
        const QStringList keys = readAll(clients, QStringLiteral("ClientID"));
        QCOMPARE(keys.size(), kRows);
        QCOMPARE(keys, sortedNumerically(keys));
    }

    // Registers searched in the order of their identity, newest first where
    // the register lists them so.
    void registerSearch()
    {
        for (const RegisterDef &d : RegisterDefs::all()) {
            if (!d.hasSearch() || d.scope != RegisterDef::Scope::None || d.searchBase == RegisterDef::SearchBase::Lines
                || d.searchOrder().compare(d.idColumn, Qt::CaseInsensitive) != 0)
                continue;
            Transaction tx(Db::shared());
            for (int i = 0; i < 75; ++i)
                Db::exec(QStringLiteral("insert into %1 (%2) values (?)").arg(d.table, d.codeColumn), {QStringLiteral("KS-%1").arg(i)});
            tx.commit();
            RecordSet rs;
            rs.setPacketRec(20);
            RegisterStore::search(&rs, d, {});
            QCOMPARE(rs.rowCount(), 20);
            const QStringList keys = readAll(rs, d.idColumn);
            QCOMPARE(keys.size(), 75);
            QCOMPARE(keys, sortedNumerically(keys, d.searchDescending));
            Db::exec(QStringLiteral("delete from %1").arg(d.table));
            return;
        }
        QFAIL("no register searched in the order of its identity");
    }
};

QTEST_GUILESS_MAIN(TestKeysetPackets)
#include "tst_keysetpackets.moc"
