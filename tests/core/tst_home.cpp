/*
 * Checks how an application home folder is set up and used: HomeSetup::create builds the folder,
 * AppHome::setCurrent selects it, and LinksStore then reads its links database, skins, access code
 * and stored pictures. The slots share the temporary folder m_dir and depend on Qt Test running
 * private slots in declaration order, because createsHome makes the home "h1" that most later
 * slots reopen. Other slots check file modes, and a set-up cut short by a file size limit. They
 * also check home folders that are refused, picture fallback, link paths held inside Database,
 * hashed link passwords and demo data written into the home's business database.
 */
#include "core/AppHome.h"
#include "core/HomeSetup.h"
#include "core/LinksStore.h"
#include "core/Migrator.h"
#include "core/DemoData.h"
#include "core/PasswordHash.h"
#include "support/TestDb.h"
#include <QImage>
#include <csignal>
#include <sys/resource.h>
#include <QtTest>

// The application home and the delivered SQLite database.
class TestHome : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
private slots:
    // Builds "h1", the home every later slot except the set-up failure and unusable-home checks
    // reopens, and checks its three folders, its single SQLite link, the title, the skins and the
    // stored pictures.
    void createsHome()
    {
        const QString home = m_dir.filePath(QStringLiteral("h1"));
        HomeSetup::create(home);
        // The LinksStore calls below take no home argument, so this home is made current before
        // they run.
        AppHome::setCurrent(home);
        for (const QString &sub : {QStringLiteral("Database"), QStringLiteral("Images"), QStringLiteral("Backup")})
            QVERIFY(QDir(home).exists(sub));
        const QList<Link> links = LinksStore::links();
        QCOMPARE(links.size(), 1);
        QCOMPARE(links.first().code, QStringLiteral("1"));
        QCOMPARE(links.first().mode, QStringLiteral("SQLite"));
        QCOMPARE(links.first().database, QStringLiteral("Vantor.db"));
        QVERIFY(LinksStore::applicationTitle().startsWith(QStringLiteral("万拓报价合同一体化软件(通用版) v")));
        QCOMPARE(LinksStore::skins().size(), 7);
        QCOMPARE(LinksStore::GetSkinName(), QStringLiteral("SILVER"));
        // Selecting a skin by its display name changes what GetSkinName returns: from the default
        // SILVER to LUNA here.
        LinksStore::selectSkin(QStringLiteral("月神之恋"));
        QCOMPARE(LinksStore::GetSkinName(), QStringLiteral("LUNA"));
        // The access code check is case-sensitive: the same word with a capital first letter
        // fails.
        QVERIFY(LinksStore::verifyAccessCode(QStringLiteral("tulipa")));
        QVERIFY(!LinksStore::verifyAccessCode(QStringLiteral("Tulipa")));
        // The stored AccessCode value must not contain the plain code that verifies.
        QVERIFY(!Db::value(LinksStore::apps(), QStringLiteral("AccessCode")).toString().contains(QStringLiteral("tulipa")));
        const QImage splash = QImage::fromData(LinksStore::imgsColumn(QStringLiteral("ImgsLogo")));
        QCOMPARE(splash.size(), QSize(488, 300));
        QVERIFY(!QImage::fromData(LinksStore::imgsColumn(QStringLiteral("ImgsLogin"))).isNull());
        QVERIFY(!QImage::fromData(LinksStore::imgsColumn(QStringLiteral("ImgsAboutUs"))).isNull());
        // For an SQLite link the display text is the database file under the home's Database
        // folder, written with native separators.
        QCOMPARE(LinksStore::displayText(links.first(), home), QDir::toNativeSeparators(QDir(home).filePath(QStringLiteral("Database/Vantor.db"))));
    }

    // Runs after createsHome, so "h1" already exists and create must throw rather than overwrite
    // it.
    void refusesExistingHome()
    {
        const QString home = m_dir.filePath(QStringLiteral("h1"));
        QVERIFY_THROWS_EXCEPTION(DbError, HomeSetup::create(home));
    }

    void homeIsForTheOwnerOnly()
    {
        // Links.db holds server passwords; the databases and backups the firm's data.
        const QString home = m_dir.filePath(QStringLiteral("h1"));
        // Owner, group and others (QFile's "user" bits only repeat the owner's).
        const auto mode = [](const QString &path) { return int(QFileInfo(path).permissions() & 0x7077); };
        const int dirMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        const int fileMode = QFile::ReadOwner | QFile::WriteOwner;
        for (const QString &d : {home, AppHome::databaseFolder(home), AppHome::imagesFolder(home), AppHome::backupFolder(home)})
            QCOMPARE(mode(d), dirMode);
        QCOMPARE(mode(AppHome::linksPath(home)), fileMode);
        QCOMPARE(mode(QDir(AppHome::databaseFolder(home)).filePath(QStringLiteral("Vantor.db"))), fileMode);
        // Links.db of a home made by an earlier version is narrowed when opened.
        QVERIFY(QFile::setPermissions(AppHome::linksPath(home), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        // Closing first makes the next links() call open the file again, which is when the
        // narrowing is checked.
        LinksStore::closeDb();
        AppHome::setCurrent(home);
        QCOMPARE(LinksStore::links().size(), 1);
        QCOMPARE(mode(AppHome::linksPath(home)), fileMode);
        // Set-up leaves nothing but the home beside it.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{QStringLiteral("h1")});
    }

    // Each row is a per-process file size limit in bytes, set through RLIMIT_FSIZE.
    void failedSetUpLeavesNothing_data()
    {
        QTest::addColumn<int>("fileSizeLimit");
        // The disk fills at the first pages of the business database, or midway.
        QTest::newRow("at once") << 8 * 1024;
        QTest::newRow("midway") << 400 * 1024;
    }
    void failedSetUpLeavesNothing()
    {
        QFETCH(int, fileSizeLimit);
        const QString home = m_dir.filePath(QStringLiteral("full"));
        // Writing past the limit fails like a full disk (EFBIG instead of ENOSPC).
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit low = old;
        low.rlim_cur = rlim_t(fileSizeLimit);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &low) == 0);
        bool failed = false;
        try {
            HomeSetup::create(home);
        } catch (const DbError &) {
            failed = true;
        }
        // The limit is restored before any QVERIFY, since a failing check returns from the slot
        // and would leave the low limit on for every later slot.
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(failed);
        QVERIFY(!QFileInfo::exists(home));
        const QStringList left = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // On failure the message lists what was left behind, hidden entries included.
        QVERIFY2(!left.join(QLatin1Char(' ')).contains(QStringLiteral("full")), qPrintable(left.join(QLatin1Char(' '))));
        // The retry succeeds.
        HomeSetup::create(home);
        QVERIFY(AppHome::exists(home));
        // Removed so the second data row can create "full" again instead of being refused as an
        // existing home.
        QVERIFY(QDir(home).removeRecursively());
    }

    // A plain file and a folder that already has a Database subfolder are refused with DbError; an
    // empty existing folder is accepted.
    void unusableHomes()
    {
        const QString file = m_dir.filePath(QStringLiteral("a-file"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        try {
            HomeSetup::create(file);
            QFAIL("a file is no home");
        } catch (const DbError &e) {
            // The message must name the path in native separators and contain the word 文件.
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(file)) && e.message().contains(QStringLiteral("文件")), qPrintable(e.message()));
        }
        const QString busy = m_dir.filePath(QStringLiteral("busy"));
        QVERIFY(QDir().mkpath(busy + QStringLiteral("/Database")));
        QVERIFY_THROWS_EXCEPTION(DbError, HomeSetup::create(busy));
        // A refused folder must not get a Links.db.
        QVERIFY(!QFileInfo::exists(busy + QStringLiteral("/Links.db")));
        // An existing empty folder is fine.
        const QString empty = m_dir.filePath(QStringLiteral("empty"));
        QVERIFY(QDir().mkpath(empty));
        HomeSetup::create(empty);
        QVERIFY(AppHome::exists(empty));
        QVERIFY(QDir(empty).removeRecursively());
        QVERIFY(f.remove());
        QVERIFY(QDir(busy).removeRecursively());
    }

    // LoadPictureData takes a file name in the Images folder and a picture column; the checks
    // below show the column's bytes coming back unless the file decodes as a picture.
    void pictureFallback()
    {
        AppHome::setCurrent(m_dir.filePath(QStringLiteral("h1")));
        const QByteArray fromDb = LinksStore::imgsColumn(QStringLiteral("ImgsLogin"));
        QCOMPARE(LoadPictureData(QStringLiteral("Login.bmp"), QStringLiteral("ImgsLogin")), fromDb);
        // A file that is not a picture falls back as well.
        QFile junk(QDir(AppHome::imagesFolder()).filePath(QStringLiteral("Junk.bmp")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture");
        junk.close();
        QCOMPARE(LoadPictureData(QStringLiteral("Junk.bmp"), QStringLiteral("ImgsLogin")), fromDb);
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(QDir(AppHome::imagesFolder()).filePath(QStringLiteral("Login.png"))));
        // A real 10x10 picture in the Images folder is returned instead of the column's picture.
        QVERIFY(QImage::fromData(LoadPictureData(QStringLiteral("Login.png"), QStringLiteral("ImgsLogin"))).size() == QSize(10, 10));
    }

    void linkPathsStayInsideDatabaseFolder()
    {
        const QString home = m_dir.filePath(QStringLiteral("h1"));
        Link l;
        l.mode = QStringLiteral("SQLite");
        l.database = QStringLiteral("../../etc/passwd");
        // Worked example: "../../etc/passwd" keeps only its file name, so the target is
        // Database/passwd under the home.
        QCOMPARE(LinksStore::targetFor(l, home).file, QDir(home).filePath(QStringLiteral("Database/passwd")));
    }

    void linkPasswordIsStoredHashed()
    {
        AppHome::setCurrent(m_dir.filePath(QStringLiteral("h1")));
        Link l;
        l.code = QStringLiteral("2");
        l.mode = QStringLiteral("SQLite");
        // The password is hashed before saving; verifyLinkPassword takes the plain text, and a
        // shorter prefix of it fails.
        l.setPassword = Passwords::hash(QStringLiteral("链接密码"));
        LinksStore::saveLink(l);
        const Link back = *LinksStore::link(QStringLiteral("2"));
        QVERIFY(LinksStore::verifyLinkPassword(back, QStringLiteral("链接密码")));
        QVERIFY(!LinksStore::verifyLinkPassword(back, QStringLiteral("链接密")));
        LinksStore::deleteLink(QStringLiteral("2"));
        // After deleteLink the lookup by code returns an empty result.
        QVERIFY(!LinksStore::link(QStringLiteral("2")));
    }

    void demoFirm()
    {
        AppHome::setCurrent(m_dir.filePath(QStringLiteral("h1")));
        // A connection named "demo" opens the business database of link 1; it is closed at the end
        // of the slot.
        QSqlDatabase db = Db::open(LinksStore::targetFor(*LinksStore::link(QStringLiteral("1")), AppHome::current()), QStringLiteral("demo"));
        DemoData::addSampleFirm(db, QDate(2026, 12, 13));
        QVERIFY(Db::scalar(db, QStringLiteral("select count(*) from TQuo where QuoFlag='报价单'")).toInt() >= 3);
        QVERIFY(Db::scalar(db, QStringLiteral("select count(*) from TQuo where QuoFlag='合同'")).toInt() >= 2);
        QVERIFY(Db::scalar(db, QStringLiteral("select count(*) from TQuos where ItemID>0")).toInt() > 0);
        // Every line refers to stored goods and every document to a stored counterpart.
        QCOMPARE(Db::scalar(db, QStringLiteral("select count(*) from TQuos left join TGoods on TQuos.BillGoodsCode=TGoods.GoodsCode where TGoods.GoodsID is null")).toInt(), 0);
        QCOMPARE(Db::scalar(db, QStringLiteral("select count(*) from TQuo left join TClient on TQuo.BillClientCode=TClient.ClientCode where TClient.ClientID is null")).toInt(), 0);
        DemoData::Sizes sz;
        sz.clients = 20;
        sz.goods = 30;
        sz.quotes = 50;
        DemoData::generate(db, sz, QDate(2026, 12, 13));
        QVERIFY(Db::scalar(db, QStringLiteral("select count(*) from TQuo")).toInt() >= 56);
        const QString generated = QStringLiteral("select QuoACode from TQuo where QuoTitle like '示例报价%' order by QuoID");
        // 500 lines for the 50 generated quotations means 10 lines each, since linesPerQuote is
        // not set here.
        QCOMPARE(Db::scalar(db, QStringLiteral("select count(*) from TQuos where QuosACode in (%1)").arg(generated)).toInt(), 500);
        // Numbered by the quotation rule, following the sample firm's numbers.
        QStringList tails;
        for (const QVariantMap &r : Db::rows(db, generated))
            tails << Db::value(r, QStringLiteral("QuoACode")).toString().section(QLatin1Char('-'), -1);
        // Generated numbers start at 0005 and end at 0054, all 50 distinct.
        QCOMPARE(tails.first(), QStringLiteral("0005"));
        QCOMPARE(tails.last(), QStringLiteral("0054"));
        QCOMPARE(QSet<QString>(tails.begin(), tails.end()).size(), 50);
        // After a deletion a further run still finds free numbers and codes.
        Db::exec(db, QStringLiteral("delete from TQuo where QuoACode = (select min(QuoACode) from TQuo where QuoTitle like '示例报价%')"));
        DemoData::generate(db, sz, QDate(2026, 12, 13));
        QCOMPARE(Db::scalar(db, QStringLiteral("select count(*) from TQuo where QuoTitle like '示例报价%'")).toInt(), 99);
        QCOMPARE(Db::scalar(db, QStringLiteral("select count(*) from TClient where ClientCode like 'WL-%'")).toInt(), 40);
        Db::close(QStringLiteral("demo"));
    }
};

// QTEST_MAIN runs the private slots in the order they are declared, which the shared "h1" depends
// on.
QTEST_MAIN(TestHome)
#include "tst_home.moc"
