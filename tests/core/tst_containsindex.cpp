// The contains-searches are served by trigram indexes (a full-text table kept
// by triggers on SQLite, GIN indexes on PostgreSQL). What they find must stay
// exactly what reading every row with the one matching rule finds, for any
// text (case, wildcards typed as text, Chinese, quotes, letters beyond
// ASCII), and the index must agree with its table after every way rows are
// written: the gateways, an import, a restore, clearing the data.
#include "core/Clients.h"
#include "core/ClearData.h"
#include "core/ContainsIndex.h"
#include "core/Database.h"
#include "core/DatabaseBackup.h"
#include "core/Documents.h"
#include "core/Migrator.h"
#include "core/GoodsCatalogue.h"
#include "core/PagedTable.h"
#include "core/RecordSet.h"
#include "core/SheetImport.h"
#include "core/SheetReader.h"
#include "support/TestDb.h"
#include <QtTest>

namespace {

// Fetches every row of the record set, not just those fetched so far, then sorts the values. A
// search and a scan therefore compare as sets, whatever order each returns rows in.
QStringList column(RecordSet &rs, const QString &field)
{
    rs.fetchAll();
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.value(r, field).toString();
    out.sort();
    return out;
}

// Every row read, the columns compared one by one: what the index must find.
QStringList plainScan(const QString &table, const QString &codeColumn, const QStringList &columns, const QString &text,
                      const QString &extra = QString(), const QVariantList &extraBinds = {})
{
    QStringList any;
    // Binds follow placeholder order. The caller's extra binds come first because extra is written
    // before the bracketed column tests, then one pattern per column.
    QVariantList binds = extraBinds;
    for (const QString &c : columns) {
        any << Db::matchSql(c);
        // The pattern is the typed text escaped and wrapped in %. Typed %, _ and backslash
        // therefore match only themselves, under the same rule Db::matchSql gives each column.
        binds << QLatin1Char('%') + Db::likeEscape(text) + QLatin1Char('%');
    }
    QStringList out;
    // For the column list {ClientName} with extra "ClientFlag = ? and ", this reads select
    // ClientCode from TClient where ClientFlag = ? and (rule for ClientName), bound to the kind
    // and then the pattern.
    for (const QVariantMap &r : Db::rows(QStringLiteral("select %1 from %2 where %3(%4)").arg(codeColumn, table, extra, any.join(QStringLiteral(" or "))),
                                         binds))
        out << r.first().toString();
    out.sort();
    return out;
}

// The picker leaves out GoodsCode and the list includes it, so text such as G00 is found only by
// the list.
const QStringList PickerGoods{QStringLiteral("GoodsName"), QStringLiteral("GoodsSpec"), QStringLiteral("GoodsModel")};
const QStringList ListGoods{QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"), QStringLiteral("GoodsSpec"), QStringLiteral("GoodsModel")};
const QStringList PickerClients{QStringLiteral("ClientName"), QStringLiteral("ClientLegal"), QStringLiteral("ClientContact")};

// Texts that have tripped matching before, and texts long and short enough
// for the index and for the scan that stands in for it.
const QStringList Typed{
    QStringLiteral("nm1"), QStringLiteral("NM1"), QStringLiteral("Nm1-4"), QStringLiteral("rElAy"), QStringLiteral("断"),
    QStringLiteral("断路"), QStringLiteral("断路器"), QStringLiteral("塑壳断路器"), QStringLiteral("%"), QStringLiteral("100%"),
    QStringLiteral("0% "), QStringLiteral("_"), QStringLiteral("a_b"), QStringLiteral("a_b_c"), QStringLiteral("\\"),
    QStringLiteral("a\\b"), QStringLiteral("\"急停\""), QStringLiteral("\""), QStringLiteral("'s "), QStringLiteral("ÄBC"),
    QStringLiteral("äbc"), QStringLiteral("straße"), QStringLiteral("ＡＢＣ"), QStringLiteral("ａｂｃ"), QStringLiteral("x y"),
    QStringLiteral("  "), QStringLiteral("⚡ab"), QString::fromUtf8("\xF0\x9F\x94\xA7" "ab"), QStringLiteral("不存在的商品"),
    QStringLiteral("G00"), QStringLiteral("{GoodsName} : x"), QStringLiteral("a OR b"), QStringLiteral("NEAR(ab"), QStringLiteral("*")};

} // namespace

class TestContainsIndex : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        TestDb::loginAs(QStringLiteral("U1"), QStringLiteral("张三"));
        const QStringList names{QStringLiteral("NM1 断路器"), QStringLiteral("塑壳断路器 NM1-400S"), QStringLiteral("Relay"), QStringLiteral("折扣 100% 件"),
                                QStringLiteral("a_b_c 端子"), QStringLiteral("axbxc 端子排"), QStringLiteral("路径 a\\b"), QStringLiteral("按钮“急停”"),
                                QStringLiteral("按钮\"急停\""), QStringLiteral("Jack's box"), QStringLiteral("ÄBC 开关"), QStringLiteral("äbc 开关"),
                                QStringLiteral("Strasse"), QStringLiteral("STRASSE straße"), QStringLiteral("ＡＢＣ 全角"), QStringLiteral("x y z"),
                                QStringLiteral("⚡AB 闪电"), QString::fromUtf8("\xF0\x9F\x94\xA7" "AB 扳手"), QStringLiteral("{GoodsName} : x"),
                                QStringLiteral("a OR b"), QStringLiteral("NEAR(ab)"), QStringLiteral("*星*")};
        // n runs from 1 to 22, giving the codes G001 to G022 and C001 to C022.
        int n = 0;
        for (const QString &name : names) {
            ++n;
            // The same text in a different column each time, some columns left empty.
            const QString spec = n % 3 == 0 ? names.at((n * 7) % names.size()) : QString();
            // Every fourth row gets a lower-cased model. For n = 4 that is names[20], stored as
            // near(ab), and the other rows bind an invalid QVariant.
            const QVariant model = n % 4 == 0 ? QVariant(names.at((n * 5) % names.size()).toLower()) : QVariant();
            Db::exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName, GoodsSpec, GoodsModel) values (?,?,?,?)"),
                     {QStringLiteral("G%1").arg(n, 3, 10, QLatin1Char('0')), name, spec, model});
            // Odd n are 客户 and even n are 供应商. ClientLegal is set when n % 3 == 1 (n = 1 takes
            // names[3], the 100% text), and ClientContact reuses the goods spec.
            Db::exec(QStringLiteral("insert into TClient (ClientCode, ClientFlag, ClientName, ClientLegal, ClientContact) values (?,?,?,?,?)"),
                     {QStringLiteral("C%1").arg(n, 3, 10, QLatin1Char('0')), n % 2 ? QStringLiteral("客户") : QStringLiteral("供应商"), name,
                      n % 3 == 1 ? QVariant(names.at((n * 3) % names.size())) : QVariant(), spec});
        }
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    void searchesFindWhatAScanFinds_data()
    {
        QTest::addColumn<QString>("typed");
        for (const QString &t : Typed)
            QTest::newRow(qPrintable(t)) << t;
    }
    // The goods picker, the goods list, the counterpart picker, the client and
    // supplier lists and the document search's goods and counterpart
    // criteria, each against a plain reading of every row.
    void searchesFindWhatAScanFinds()
    {
        QFETCH(QString, typed);
        RecordSet picker;
        // The goods picker is compared with a scan of name, spec and model only.
        Documents::searchGoods(&picker, typed);
        QCOMPARE(column(picker, QStringLiteral("GoodsCode")), plainScan(QStringLiteral("TGoods"), QStringLiteral("GoodsCode"), PickerGoods, typed));
        RecordSet list;
        // The goods list also searches the code.
        PagedTable::openSearch(&list, GoodsCatalogue::source(), typed, 5);
        QCOMPARE(column(list, QStringLiteral("GoodsCode")), plainScan(QStringLiteral("TGoods"), QStringLiteral("GoodsCode"), ListGoods, typed));
        RecordSet counterparts;
        Documents::searchCounterparts(&counterparts, typed);
        QCOMPARE(column(counterparts, QStringLiteral("ClientCode")),
                 plainScan(QStringLiteral("TClient"), QStringLiteral("ClientCode"), PickerClients, typed));
        for (const QString &kind : {QStringLiteral("客户"), QStringLiteral("供应商")}) {
            RecordSet clients;
            // Each client kind is compared with a scan of ClientName alone, limited to rows with
            // that ClientFlag.
            Clients::openByName(&clients, kind, typed, 3);
            QCOMPARE(column(clients, QStringLiteral("ClientCode")),
                     plainScan(QStringLiteral("TClient"), QStringLiteral("ClientCode"), {QStringLiteral("ClientName")}, typed,
                               QStringLiteral("ClientFlag = ? and "), {kind}));
        }
    }

    // The texts the index can serve find something among them, so the
    // comparison above is not between two empty lists only.
    void fixtureHasMatches()
    {
        int found = 0;
        for (const QString &t : Typed)
            found += plainScan(QStringLiteral("TGoods"), QStringLiteral("GoodsCode"), ListGoods, t).isEmpty() ? 0 : 1;
        // Up to three texts may find nothing at all, such as 不存在的商品, which no name holds.
        QVERIFY(found >= Typed.size() - 3);
        // The index must exist, or the comparisons above would only test the scan against itself.
        QVERIFY(ContainsIndex::present());
    }

    // The index is what serves the search: on SQLite a row the full-text
    // table lost is not found any more (a text too short for trigrams still
    // reads the rows); on PostgreSQL the plan reads a trigram index.
    void indexServesTheSearch()
    {
        if (Db::sharedKind() == DbKindSQLite) {
            Db::exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName) values ('L001', '孤行断路器')"));
            // Removes only L001's full-text row, which is keyed by its GoodsID, and keeps the
            // goods row, so the index and the table now disagree by one.
            Db::exec(QStringLiteral("delete from TGoodsText where rowid = (select GoodsID from TGoods where GoodsCode = 'L001')"));
            RecordSet indexed;
            // Three characters form a trigram, so this search goes through the index and cannot
            // see L001.
            Documents::searchGoods(&indexed, QStringLiteral("孤行断"));
            QCOMPARE(column(indexed, QStringLiteral("GoodsCode")), QStringList());
            RecordSet shortText;
            // Two characters are shorter than a trigram, so this search reads the rows and finds
            // L001.
            Documents::searchGoods(&shortText, QStringLiteral("孤行"));
            QCOMPARE(column(shortText, QStringLiteral("GoodsCode")), QStringList{QStringLiteral("L001")});
            QCOMPARE(ContainsIndex::disagreements(QStringLiteral("TGoods")), 1);
            // Deleting the goods row leaves nothing to disagree about.
            Db::exec(QStringLiteral("delete from TGoods where GoodsCode = 'L001'"));
            QCOMPARE(ContainsIndex::disagreements(QStringLiteral("TGoods")), 0);
            return;
        }
        Transaction tx;
        // With sequential scans turned off, the planner uses an index wherever one can serve. set
        // local keeps the setting to this transaction, which the rollback ends.
        Db::exec(QStringLiteral("set local enable_seqscan = off"));
        QStringList plan;
        for (const QVariantMap &r : Db::rows(QStringLiteral("explain select GoodsID from TGoods where GoodsName ilike '%断路器%'")))
            plan << r.first().toString();
        tx.rollback();
        // The plan must name the trigram index, and the whole plan is printed on failure.
        QVERIFY2(plan.join(QLatin1Char('\n')).contains(QLatin1String("ix_tgoods_goodsname_trgm")), qPrintable(plan.join(QLatin1Char('\n'))));
    }

    // A database made before the index: the migration indexes the rows it
    // already holds.
    void theMigrationIndexesStoredRows()
    {
        const DbTarget other = TestDb::createExtraDatabase(QStringLiteral("older"));
        const DbTarget main = TestDb::target();
        Db::closeShared();
        Db::openShared(other);
        try {
            // Migrates only as far as step 20, a database from before the index, and stores rows
            // into it before the full migration runs.
            Migrator::migrate(Db::shared(), 20);
            // Each code is the first four characters of its name: "NM1 ", 塑壳断路 and "折扣 1". This
            // gives the expected codes checked at 532.
            for (const char *name : {"NM1 断路器", "塑壳断路器", "折扣 100% 件"})
                Db::exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName) values (?, ?)"), {QString::fromUtf8(name).left(4), QString::fromUtf8(name)});
            Db::exec(QStringLiteral("insert into TClient (ClientCode, ClientName) values ('K1', '断路器客户')"));
            // The full migration must index the rows already stored.
            Migrator::migrate(Db::shared());
            QVERIFY(ContainsIndex::present());
            QCOMPARE(ContainsIndex::disagreements(QStringLiteral("TGoods")), 0);
            QCOMPARE(ContainsIndex::disagreements(QStringLiteral("TClient")), 0);
            RecordSet picker;
            Documents::searchGoods(&picker, QStringLiteral("断路器"));
            // Only the two names that contain 断路器 match.
            QCOMPARE(column(picker, QStringLiteral("GoodsCode")), (QStringList{QStringLiteral("NM1 "), QStringLiteral("塑壳断路")}));
            RecordSet cp;
            Documents::searchCounterparts(&cp, QStringLiteral("断路器"));
            QCOMPARE(column(cp, QStringLiteral("ClientCode")), QStringList{QStringLiteral("K1")});
        } catch (const DbError &e) {
            Db::closeShared();
            Db::openShared(main);
            QFAIL(qPrintable(e.message()));
        }
        Db::closeShared();
        Db::openShared(main);
    }

    // A server role that may create tables but not the trigram extension:
    // the database is still made whole, without the indexes, and the
    // searches read the rows and find the same.
    void withoutTheExtensionTheSearchesReadTheRows()
    {
        if (Db::sharedKind() != DbKindPostgres)
            return;   // nothing to be refused on SQLite
        DbTarget other = TestDb::createExtraDatabase(QStringLiteral("noext"));
        {
            QSqlDatabase admin = Db::open(other, QStringLiteral("noext_admin"));
            // The do block creates the role only if it is missing. Roles belong to the whole
            // server, so a later run finds it already there.
            Db::exec(admin, QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = 'vantor_plain') then"
                                           " create role vantor_plain login; end if; end $$"));
            // The role may create tables in the public schema but is given no right to install the
            // extension.
            Db::exec(admin, QStringLiteral("grant create, usage on schema public to vantor_plain"));
        }
        // The admin handle has already gone out of scope with the braces before its named
        // connection is closed.
        Db::close(QStringLiteral("noext_admin"));
        // The extra database is then opened as the restricted role.
        other.user = QStringLiteral("vantor_plain");
        const DbTarget main = TestDb::target();
        Db::closeShared();
        Db::openShared(other);
        try {
            Migrator::migrate(Db::shared());
            QVERIFY(!ContainsIndex::present());
            QCOMPARE(Db::scalar(QStringLiteral("select count(*) from pg_extension where extname = 'pg_trgm'")).toInt(), 0);
            for (const char *name : {"NM1 断路器", "塑壳断路器", "折扣 100% 件"})
                Db::exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName) values (?, ?)"), {QString::fromUtf8(name).left(4), QString::fromUtf8(name)});
            // These texts include a single character, shorter than a trigram, and a % typed as
            // text.
            for (const QString &t : {QStringLiteral("断路器"), QStringLiteral("nm1"), QStringLiteral("0% "), QStringLiteral("断")}) {
                RecordSet picker;
                Documents::searchGoods(&picker, t);
                QCOMPARE(column(picker, QStringLiteral("GoodsCode")), plainScan(QStringLiteral("TGoods"), QStringLiteral("GoodsCode"), PickerGoods, t));
            }
        } catch (const DbError &e) {
            Db::closeShared();
            Db::openShared(main);
            QFAIL(qPrintable(e.message()));
        }
        Db::closeShared();
        Db::openShared(main);
    }

    void agreesAfterEveryWritePath()
    {
        // After each way of writing, checks that the index exists, that neither table disagrees
        // with it, and that the goods list and counterpart searches equal a scan. The four texts
        // cover the fixture, the updated names and the imported goods.
        auto agree = [](const char *after) {
            if (!ContainsIndex::present())
                QFAIL(qPrintable(QStringLiteral("after %1: the index is gone").arg(QLatin1String(after))));
            QCOMPARE(ContainsIndex::disagreements(QStringLiteral("TGoods")), 0);
            QCOMPARE(ContainsIndex::disagreements(QStringLiteral("TClient")), 0);
            for (const QString &t : {QStringLiteral("断路器"), QStringLiteral("新名称"), QStringLiteral("导入品"), QStringLiteral("NM1")}) {
                RecordSet list;
                PagedTable::openSearch(&list, GoodsCatalogue::source(), t, 60);
                QCOMPARE(column(list, QStringLiteral("GoodsCode")), plainScan(QStringLiteral("TGoods"), QStringLiteral("GoodsCode"), ListGoods, t));
                RecordSet cp;
                Documents::searchCounterparts(&cp, t);
                QCOMPARE(column(cp, QStringLiteral("ClientCode")), plainScan(QStringLiteral("TClient"), QStringLiteral("ClientCode"), PickerClients, t));
            }
        };
        // The fixture must agree before any write. Each block below then writes in one way and
        // checks again.
        agree("the fixture");

        // The gateways: insert, update, delete.
        QVERIFY(!GoodsCatalogue::insert({{QStringLiteral("GoodsCode"), QStringLiteral("W001")}, {QStringLiteral("GoodsName"), QStringLiteral("新断路器")}},
                                        false, QString(), nullptr)
                     .isEmpty());
        // Both gateway inserts use the code W001 and names that contain 断路器, one of agree's texts.
        QVERIFY(Clients::insert(QStringLiteral("客户"), {{QStringLiteral("ClientCode"), QStringLiteral("W001")}, {QStringLiteral("ClientName"), QStringLiteral("断路器客户")}}));
        agree("insert");
        QVariantMap g = GoodsCatalogue::read(QStringLiteral("W001"));
        // Renaming means the old text 新断路器 must leave the index, while 新名称 and the model NM1-W
        // must enter it.
        g.insert(QStringLiteral("GoodsName"), QStringLiteral("新名称"));
        g.insert(QStringLiteral("GoodsModel"), QStringLiteral("NM1-W"));
        GoodsCatalogue::update(g, nullptr);
        QVariantMap c = Clients::read(QStringLiteral("W001"));
        c.insert(QStringLiteral("ClientName"), QStringLiteral("新名称客户"));
        c.insert(QStringLiteral("ClientContact"), QStringLiteral("NM1 联系人"));
        Clients::update(QStringLiteral("客户"), c);
        agree("update");
        // G001 and C001 hold NM1 断路器, which agree searches for, so their removal must show in the
        // index.
        QVERIFY(GoodsCatalogue::remove(QStringLiteral("G001")));
        QVERIFY(Clients::remove(QStringLiteral("C001")));
        agree("delete");

        // An import of goods from a sheet.
        const QString csv = TestDb::tempPath() + QStringLiteral("/contains-goods.csv");
        {
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A header row and two goods rows. The second row carries % and _ as plain text.
            f.write(QStringLiteral("商品编号,商品名称,商品规格\nI001,导入品断路器,NM1-63\nI002,导入品 100%,a_b\n").toUtf8());
        }
        QList<SheetImport::Field> fields = SheetImport::fields(4);
        for (SheetImport::Field &f : fields) {
            // Only code, name and spec are mapped to the sheet's headers. The other fields stay as
            // fields() returned them.
            if (f.fieldName == QLatin1String("GoodsCode"))
                f.xlsField = QStringLiteral("商品编号");
            else if (f.fieldName == QLatin1String("GoodsName"))
                f.xlsField = QStringLiteral("商品名称");
            else if (f.fieldName == QLatin1String("GoodsSpec"))
                f.xlsField = QStringLiteral("商品规格");
        }
        const Sheet sheet = SheetReader::open(csv)->read(0);
        // Both rows must be imported.
        QCOMPARE(SheetImport::run(SheetImport::prepare(4, fields, sheet), sheet, false).imported, 2);
        agree("import");

        // A restore brings back the rows of the backup and an index agreeing with them.
        QString missing;
        // On SQLite the restore always runs. On PostgreSQL it runs only when the server's backup
        // tools are available.
        if (Db::sharedKind() == DbKindSQLite || DatabaseBackup::serverToolsAvailable(&missing)) {
            const DbTarget target = TestDb::target();
            const QString folder = TestDb::tempPath() + QStringLiteral("/contains-backups");
            QDir().mkpath(folder);
            const QString file = DatabaseBackup::backupTo(target, folder);
            // These changes are made after the backup, so the restore must undo them.
            Db::exec(QStringLiteral("update TGoods set GoodsName = '改后的名称' where GoodsCode = 'I001'"));
            Db::exec(QStringLiteral("delete from TClient where ClientCode = 'W001'"));
            DatabaseBackup::restoreShared(file, folder);
            Db::closeShared();
            // The shared connection is reopened on the target after the restore.
            Db::openShared(target);
            // I001 carries its imported name again, so the restored rows are the backed-up ones.
            QCOMPARE(Db::scalar(QStringLiteral("select GoodsName from TGoods where GoodsCode = 'I001'")).toString(), QStringLiteral("导入品断路器"));
            agree("restore");
        }

        // Clearing the goods and the counterparts.
        QList<int> ids;
        // Selects every clear action whose statement touches TGoods or TClient.
        for (const ClearAction &a : ClearData::actions())
            if (a.statement.contains(QLatin1String("TGoods")) || a.statement.contains(QLatin1String("TClient")))
                ids << a.id;
        QVERIFY(!ids.isEmpty());
        ClearData::run(ids);
        // The goods table must be empty.
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TGoods")).toInt(), 0);
        agree("clearing the data");
        // A row inserted after clearing must still reach the index, which shows that clearing left
        // indexing working.
        Db::exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName) values ('N001', '清空后断路器')"));
        agree("an insert after clearing");
    }
};

QTEST_GUILESS_MAIN(TestContainsIndex)
#include "tst_containsindex.moc"
