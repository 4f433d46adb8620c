// Sample data for the master-data screens: category trees several levels
// deep, clients and suppliers with their contacts, goods of the catalogue's
// families with three quotation prices and a few pictures; and two runs at
// once that neither double a category nor a code.

#include "support/TestDb.h"
#include "core/DemoData.h"
#include "Writers.h"

#include <QImage>
#include <QtTest>

namespace {
// Fills the test database once with a sample firm and generated demo data of 60 clients and 90
// goods, then checks what was made through SQL counts. Category codes grow by two characters per
// level, so a 6-character code such as 010203 sits three levels deep under 0102 and 01. Every
// client and article must point at an existing category. The last test runs two writer processes
// together and checks that their rows double no code, name or category.
int count(const QString &sql, const QVariantList &binds = {})
{
    return Db::scalar(sql, binds).toInt();
}
} // namespace

class TestDemoData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        // Both calls pass the same fixed date rather than today's.
        DemoData::addSampleFirm(Db::shared(), QDate(2026, 12, 13));
        DemoData::Sizes sz;
        // Sizes not set here keep their defaults; the counts of 60 WL- clients and 90 SP- goods
        // below come from these two.
        sz.clients = 60;
        sz.goods = 90;
        DemoData::generate(Db::shared(), sz, QDate(2026, 12, 13));
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    void categoriesSeveralLevelsDeep()
    {
        // Length 6 is a third-level code and length 4 a second-level one, since each level appends
        // two characters.
        QVERIFY(count(QStringLiteral("select count(*) from DicType where TypeGroup = '商品' and length(TypeCode) = 6")) >= 8);
        QVERIFY(count(QStringLiteral("select count(*) from DicType where TypeGroup = '客户' and length(TypeCode) = 6")) >= 3);
        QVERIFY(count(QStringLiteral("select count(*) from DicType where TypeGroup = '供应商' and length(TypeCode) = 4")) >= 4);
        // Every row's category exists in its group, and every deep code has its parent.
        QCOMPARE(count(QStringLiteral("select count(*) from TGoods where not exists (select 1 from DicType where TypeGroup = '商品' and TypeCode = GoodsType)")), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from TClient where not exists (select 1 from DicType where TypeGroup = ClientFlag and TypeCode = ClientType)")), 0);
        // A code's parent is the code with its last two characters dropped, e.g. 010203 needs 0102
        // in the same group; two-character top-level codes are exempt.
        QCOMPARE(count(QStringLiteral("select count(*) from DicType c where length(c.TypeCode) > 2 and not exists"
                                      " (select 1 from DicType p where p.TypeGroup = c.TypeGroup and p.TypeCode = substr(c.TypeCode, 1, length(c.TypeCode) - 2))")), 0);
    }

    void counterpartsWithContacts()
    {
        QCOMPARE(count(QStringLiteral("select count(*) from TClient where ClientCode like 'WL-%'")), 60);
        // Suppliers are clients whose ClientFlag is 供应商; that flag also names the DicType group
        // the client's type must exist in, as the query above joins on it.
        QVERIFY(count(QStringLiteral("select count(*) from TClient where ClientFlag = '供应商' and ClientCode like 'WL-%'")) >= 10);
        QCOMPARE(count(QStringLiteral("select count(*) from TClient where ClientContact = '' or ClientContactMP = '' or ClientTel = '' or ClientAddress = ''"
                                      " or ClientContact is null or ClientContactMP is null or ClientTel is null or ClientAddress is null")), 0);
        // Equal counts mean no two clients share a name.
        QCOMPARE(count(QStringLiteral("select count(distinct ClientName) from TClient")), count(QStringLiteral("select count(*) from TClient")));
        const QVariantMap one = Db::firstRow(QStringLiteral("select * from TClient where ClientCode like 'WL-%' order by ClientID"));
        QVERIFY(Db::value(one, QStringLiteral("ClientName")).toString().endsWith(QStringLiteral("有限公司")));
        // The first generated client's mobile contact number must have 11 characters.
        QCOMPARE(Db::value(one, QStringLiteral("ClientContactMP")).toString().size(), 11);
    }

    void goodsWithPricesAndPictures()
    {
        QCOMPARE(count(QStringLiteral("select count(*) from TGoods where GoodsCode like 'SP-%'")), 90);
        // Each article's three quotation prices must be positive and ordered GoodsQLPrice ≤
        // GoodsQDPrice ≤ GoodsQHPrice; no row may break this.
        QCOMPARE(count(QStringLiteral("select count(*) from TGoods where not (GoodsQLPrice > 0 and GoodsQLPrice <= GoodsQDPrice and GoodsQDPrice <= GoodsQHPrice)")), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from TGoods where GoodsName = '' or GoodsSpec = '' or GoodsUnits = ''")), 0);
        QVERIFY(count(QStringLiteral("select count(distinct GoodsType) from TGoods")) >= 10);
        const QList<QVariantMap> pictures = Db::rows(QStringLiteral("select GImage01 from TGoods where GImage01 is not null"));
        QVERIFY(pictures.size() >= 12);
        QVERIFY(pictures.size() <= 30);   // a few, not every article
        for (const QVariantMap &r : pictures) {
            const QByteArray bytes = Db::value(r, QStringLiteral("GImage01")).toByteArray();
            // Each stored picture must both begin with the JPEG start bytes and decode as a JPEG.
            QVERIFY(bytes.startsWith("\xFF\xD8"));
            QVERIFY(!QImage::fromData(bytes, "JPEG").isNull());
        }
    }

    void twoRunsAtOnce()
    {
        const int clients = count(QStringLiteral("select count(*) from TClient"));
        const int types = count(QStringLiteral("select count(*) from DicType"));
        QString why;
        // Two processes each run the demo writer with 1200. The counts below expect each run to
        // add 1200 clients with distinct codes and names, leave no duplicate goods code, and add
        // no category row.
        QVERIFY2(runWriters({{"demo", "1200"}, {"demo", "1200"}}, &why), qPrintable(why));
        QCOMPARE(count(QStringLiteral("select count(*) from TClient")), clients + 2400);
        QCOMPARE(count(QStringLiteral("select count(distinct ClientCode) from TClient")), clients + 2400);
        QCOMPARE(count(QStringLiteral("select count(distinct GoodsCode) from TGoods")), count(QStringLiteral("select count(*) from TGoods")));
        QCOMPARE(count(QStringLiteral("select count(distinct ClientName) from TClient")), clients + 2400);
        QCOMPARE(count(QStringLiteral("select count(*) from DicType")), types);
    }
};

QTEST_MAIN(TestDemoData)
#include "tst_demodata.moc"
