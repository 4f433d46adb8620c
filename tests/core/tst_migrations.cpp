/*
 * Checks the schema Migrator builds and the rules it keeps. Every expected table and some column
 * spellings exist, and scripts are split and substituted per engine. The recorded version equals
 * the latest script, newer databases are refused, and two programs upgrading one database at once
 * leave one applied upgrade and one backup. Most tests use the shared test database; the upgrade
 * tests make their own databases, one version older, and call backupAndMigrate on them. The seeds
 * test reads the reference rows the scripts insert.
 */
#include "core/Migrator.h"
#include "support/TestDb.h"
#include <QtTest>
#include <thread>

class TestMigrations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { VANTOR_DB_INIT(); }
    void cleanupTestCase() { TestDb::tearDown(); }

    void everyTableExists()
    {
        const char *tables[] = {"SysConfig", "DicBill", "DicOperator", "DicAuthority", "DicAuthoritys", "SysLog", "DicCOperator", "DicGrid",
                                "DicGrids", "DicOther", "DicTips", "DicType", "DicStyle", "DicComp", "TPostalArea", "TBankAccount", "TClient",
                                "TGoods", "TQuo", "TQuos", "TPlusCharge", "DicCalc", "DicFjCaption", "TPactPAndRs", "TPactWarning", "TKeTi",
                                "TPayAndRec", "TPayAndRecs", "TWriteOffsBill", "TSignInvoice", "TSignInvoices", "TCheck", "TSend", "TSample",
                                "TLeave", "TTravel", "TPrivateCar", "TContactLetter", "TStockList", "TStockLists", "TEAD", "TLabel",
                                "TStatement", "DicPrint", "DicPrints", "DicClearData"};
        // The table name is the failure message.
        for (const char *t : tables)
            QVERIFY2(Db::tableExists(Db::shared(), QString::fromLatin1(t)), t);
        // Spelling of the instalment columns is kept.
        QVERIFY(Db::exec(QStringLiteral("select InstallMenttPC01, InstallMent04, QuosText40, QuosNumber20, ClientNumber06, GoodsText18 from TQuo, TQuos, TClient, TGoods where 1=0")).isActive());
    }

    void binaryLiterals()
    {
        const int kind = Db::sharedKind();
        // %BLOBHEX:...% becomes a binary literal in the syntax of the given engine kind; each pair
        // of hex digits becomes one byte, five here.
        const QString sql = Migrator::substitute(QStringLiteral("select %BLOBHEX:e4b8ad4142%"), kind);
        QCOMPARE(Db::scalar(sql).toByteArray(), QByteArray("\xe4\xb8\xad" "AB"));
        // A semicolon inside quotes does not split, a -- comment runs to the end of its line and
        // its semicolon is ignored, statements are trimmed, and the empty one between ;\n; is
        // dropped.
        QCOMPARE(Migrator::splitStatements(QStringLiteral("a 'x;y'; b -- c;\n; c")),
                 (QStringList{QStringLiteral("a 'x;y'"), QStringLiteral("b"), QStringLiteral("c")}));
    }

    void versionRecordedAndIdempotent()
    {
        QCOMPARE(Migrator::currentVersion(Db::shared()), Migrator::latestVersion());
        // The database is already at the latest version, so migrate has nothing to apply and
        // returns 0.
        QCOMPARE(Migrator::migrate(Db::shared()), 0);
    }

    void newerDatabaseRefused()
    {
        // Records a version one above the latest, so migrate sees a database newer than it knows.
        Db::exec(QStringLiteral("insert into SysSchemaVersion (Version, Name) values (?, 'future')"), {Migrator::latestVersion() + 1});
        try {
            Migrator::migrate(Db::shared());
            QFAIL("a newer database must be refused");
        } catch (const DbError &e) {
            QVERIFY(e.message().contains(QStringLiteral("高于本程序支持的版本")));
        }
        // Removes the fake version so later tests see the real latest version.
        Db::exec(QStringLiteral("delete from SysSchemaVersion where Name='future'"));
    }

    void documentNumbersAreUnique()
    {
        Db::exec(QStringLiteral("insert into TQuo (QuoFlag, QuoACode) values ('报价单','BJ-1')"));
        // QuoACode is unique across document types: the same number under another QuoFlag is
        // rejected.
        QVERIFY_THROWS_EXCEPTION(DbError, Db::exec(QStringLiteral("insert into TQuo (QuoFlag, QuoACode) values ('合同','BJ-1')")));
        // Empties TQuo so no row remains from this test.
        Db::exec(QStringLiteral("delete from TQuo"));
    }

    void twoProgramsUpgradingAtOnce()
    {
        // Two copies of the program open one older database at the same time:
        // one backs it up and upgrades it, the other waits and finds it current.
        const DbTarget target = TestDb::createExtraDatabase(QStringLiteral("upgrade"));
        // The extra database is brought only to one version below the latest, so both threads find
        // an upgrade to do.
        const int older = Migrator::latestVersion() - 1;
        {
            // The handle lives in its own block, so it is gone before Db::close removes the
            // connection by name.
            QSqlDatabase db = Db::open(target, QStringLiteral("prepare_old"));
            Migrator::migrate(db, older);
            QCOMPARE(Migrator::currentVersion(db), older);
        }
        Db::close(QStringLiteral("prepare_old"));
        const QString backups = QDir(TestDb::tempPath()).filePath(QStringLiteral("upgrade-backups"));
        // One slot per thread, written only by that thread, and read only after both threads are
        // joined.
        QStringList errors[2];
        QString made[2];
        std::thread programs[2];
        for (int i = 0; i < 2; ++i) {
            // Each thread opens its own named connection, as a Qt database connection is used only
            // from the thread that made it; made stays empty for a thread that made no backup.
            programs[i] = std::thread([&, i] {
                const QString name = QStringLiteral("program_%1").arg(i);
                try {
                    const QSqlDatabase db = Db::open(target, name);
                    made[i] = Migrator::backupAndMigrate(db, backups);
                } catch (const DbError &e) {
                    errors[i] << e.message();
                }
                Db::close(name);
            });
        }
        for (std::thread &t : programs)
            t.join();
        QCOMPARE(errors[0], QStringList());
        QCOMPARE(errors[1], QStringList());
        {
            QSqlDatabase db = Db::open(target, QStringLiteral("check_upgrade"));
            QCOMPARE(Migrator::currentVersion(db), Migrator::latestVersion());
            // Exactly one row for the latest version: the upgrade was recorded once, not by both
            // threads.
            QCOMPARE(Db::scalar(db, QStringLiteral("select count(*) from SysSchemaVersion where Version = ?"), {Migrator::latestVersion()}).toInt(), 1);
        }
        Db::close(QStringLiteral("check_upgrade"));
        if (target.kind == DbKindSQLite) {
            // Exactly one backup, made by one of them, kept, and private.
            QCOMPARE(int(made[0].isEmpty()) + int(made[1].isEmpty()), 1);
            const QString backup = made[0].isEmpty() ? made[1] : made[0];
            const QStringList files = QDir(backups).entryList(QDir::Files);
            QCOMPARE(files, QStringList{QFileInfo(backup).fileName()});
            QVERIFY(QFileInfo(backup).size() > 0);
            // The mask 0x7077 keeps the owner, group and other bits of QFile::Permissions and
            // drops the user bits; the file must be read-write for its owner only, and the folder
            // also needs owner execute.
            QCOMPARE(QFileInfo(backup).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
            QCOMPARE(QFileInfo(backups).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            {
                QSqlDatabase copy = Db::open(DbTarget{DbKindSQLite, backup, {}, {}, {}, {}}, QStringLiteral("backup_copy"));
                // The backup holds the database as it was before the upgrade, at the older
                // version.
                QCOMPARE(Migrator::currentVersion(copy), older);
            }
            Db::close(QStringLiteral("backup_copy"));
        }
    }

    void backupNamesDoNotCollide()
    {
        if (TestDb::target().kind != DbKindSQLite)
            QSKIP("backup copies are made of SQLite files");
        // Databases of one name upgraded within one second each keep their
        // own backup (a second-resolution name used to replace the first).
        const QString backups = QDir(TestDb::tempPath()).filePath(QStringLiteral("quick-backups"));
        QStringList made;
        for (int i = 0; i < 3; ++i) {
            // Each database is named Vantor.db in its own folder, so only the backup naming keeps
            // their copies apart.
            const QString folder = QDir(TestDb::tempPath()).filePath(QStringLiteral("quick%1").arg(i));
            QVERIFY(QDir().mkpath(folder));
            {
                QSqlDatabase db = Db::open(DbTarget{DbKindSQLite, QDir(folder).filePath(QStringLiteral("Vantor.db")), {}, {}, {}, {}},
                                           QStringLiteral("quick"));
                Migrator::migrate(db, Migrator::latestVersion() - 1);
                made << Migrator::backupAndMigrate(db, backups);
            }
            Db::close(QStringLiteral("quick"));
        }
        // Three files and three distinct returned paths: no backup replaced another.
        QCOMPARE(QDir(backups).entryList(QDir::Files).size(), 3);
        QCOMPARE(QSet<QString>(made.begin(), made.end()).size(), 3);
    }

    void versionsFollowOneAnother()
    {
        // Two scripts of one number would leave one of them unapplied on
        // every database already past that number: each number once, 1..n.
        const QList<MigrationScript> all = Migrator::builtIn();
        // Scripts must be numbered 1..n in list order; a failure shows a four-digit version and
        // the name, so version 7 named seed shows 0007_seed.
        for (int i = 0; i < all.size(); ++i)
            QVERIFY2(all.at(i).version == i + 1, qPrintable(QStringLiteral("%1_%2").arg(all.at(i).version, 4, 10, QLatin1Char('0')).arg(all.at(i).name)));
    }

    void seeds()
    {
        QCOMPARE(Db::scalar(QStringLiteral("select BillCaption from DicBill where BillID=2")).toString(), QStringLiteral("报价单"));
        QCOMPARE(Db::scalar(QStringLiteral("select BillCaption from DicBill where BillID=3")).toString(), QStringLiteral("合同"));
        // Each of these bill IDs, and each of the five table names below, must have a DicBill row.
        for (int id : {2, 3, 5, 6, 7, 8, 11, 13, 14, 15})
            QVERIFY2(Db::scalar(QStringLiteral("select 1 from DicBill where BillID=?"), {id}).isValid(), qPrintable(QString::number(id)));
        for (const char *t : {"TSend", "TSample", "TLeave", "TTravel", "TPrivateCar"})
            QVERIFY2(Db::scalar(QStringLiteral("select 1 from DicBill where BillTableName=?"), {QString::fromLatin1(t)}).isValid(), t);
        // Admin is seeded enabled, with an empty password and the administrator role.
        const QVariantMap admin = Db::firstRow(QStringLiteral("select * from DicOperator where OperatorName='Admin'"));
        QCOMPARE(Db::value(admin, QStringLiteral("OperatorPassWord")).toString(), QString());
        QVERIFY(Db::value(admin, QStringLiteral("OperatorEnabled")).toBool());
        QCOMPARE(Db::value(admin, QStringLiteral("OperatorRole")).toString(), QStringLiteral("系统管理员"));
        // Rights catalogue: a tree with two characters a level; every parent exists.
        const QList<QVariantMap> cat = Db::rows(QStringLiteral("select AuthorityID, AuthorityCode from DicAuthority order by AuthorityID"));
        // IDs are collected first so each parent check can search the whole catalogue.
        QSet<QString> ids;
        for (const QVariantMap &r : cat)
            ids.insert(Db::value(r, QStringLiteral("AuthorityID")).toString());
        // An ID has an even length, and dropping its last two characters must give an existing ID:
        // 0102 needs 01.
        for (const QString &id : ids) {
            QCOMPARE(id.size() % 2, 0);
            if (id.size() > 2)
                QVERIFY2(ids.contains(id.left(id.size() - 2)), qPrintable(id));
        }
        for (const char *c : {"S01M05E01", "Y01Y01A1B11", "O03Y03A2B12B", "O03Y04A1B10B5", "O04Y04A1B09", "S03B03B08", "Y02Y02A5B05"})
            QVERIFY2(Db::scalar(QStringLiteral("select 1 from DicAuthority where AuthorityCode=?"), {QString::fromLatin1(c)}).isValid(), c);
        // Role R001 holds one DicAuthoritys row per catalogue entry, so it has every right.
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicAuthoritys where UserCode='R001'")).toInt(), cat.size());
        QVERIFY(Db::scalar(QStringLiteral("select count(*) from DicCOperator")).toInt() >= 10);
        QVERIFY(Db::scalar(QStringLiteral("select count(*) from DicClearData")).toInt() >= 10);
        // The FjGS11 caption is stored as formula text.
        QCOMPARE(Db::scalar(QStringLiteral("select FjGS11 from DicFjCaption")).toString(), QStringLiteral("pc8+pc9+pc10"));
        QVERIFY(Db::scalar(QStringLiteral("select Tdefault from DicCalc")).toBool());
        // DicComp holds exactly one company row.
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicComp")).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMigrations)
#include "tst_migrations.moc"
