#include "core/AppHome.h"
#include "core/HomeSetup.h"
#include "core/LinksStore.h"
#include "core/Migrator.h"
#include "core/DemoData.h"
#include "core/PasswordHash.h"
#include "support/TestDb.h"
#include <QImage>
#include <QtTest>

// The application home and the delivered SQLite database.
class TestHome : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
private slots:
    void createsHome()
    {
        const QString home = m_dir.filePath(QStringLiteral("h1"));
        HomeSetup::create(home);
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
        LinksStore::selectSkin(QStringLiteral("月神之恋"));
        QCOMPARE(LinksStore::GetSkinName(), QStringLiteral("LUNA"));
        QVERIFY(LinksStore::verifyAccessCode(QStringLiteral("tulipa")));
        QVERIFY(!LinksStore::verifyAccessCode(QStringLiteral("Tulipa")));
        QVERIFY(!Db::value(LinksStore::apps(), QStringLiteral("AccessCode")).toString().contains(QStringLiteral("tulipa")));
        const QImage splash = QImage::fromData(LinksStore::imgsColumn(QStringLiteral("ImgsLogo")));
        QCOMPARE(splash.size(), QSize(488, 300));
        QVERIFY(!QImage::fromData(LinksStore::imgsColumn(QStringLiteral("ImgsLogin"))).isNull());
        QVERIFY(!QImage::fromData(LinksStore::imgsColumn(QStringLiteral("ImgsAboutUs"))).isNull());
        QCOMPARE(LinksStore::displayText(links.first(), home), QDir::toNativeSeparators(QDir(home).filePath(QStringLiteral("Database/Vantor.db"))));
    }

    void refusesExistingHome()
    {
        const QString home = m_dir.filePath(QStringLiteral("h1"));
        QVERIFY_THROWS_EXCEPTION(DbError, HomeSetup::create(home));
    }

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
        QVERIFY(QImage::fromData(LoadPictureData(QStringLiteral("Login.png"), QStringLiteral("ImgsLogin"))).size() == QSize(10, 10));
    }

    void linkPathsStayInsideDatabaseFolder()
    {
        const QString home = m_dir.filePath(QStringLiteral("h1"));
        Link l;
        l.mode = QStringLiteral("SQLite");
        l.database = QStringLiteral("../../etc/passwd");
        QCOMPARE(LinksStore::targetFor(l, home).file, QDir(home).filePath(QStringLiteral("Database/passwd")));
    }

    void linkPasswordIsStoredHashed()
    {
        AppHome::setCurrent(m_dir.filePath(QStringLiteral("h1")));
        Link l;
        l.code = QStringLiteral("2");
        l.mode = QStringLiteral("SQLite");
        l.setPassword = Passwords::hash(QStringLiteral("链接密码"));
        LinksStore::saveLink(l);
        const Link back = *LinksStore::link(QStringLiteral("2"));
        QVERIFY(LinksStore::verifyLinkPassword(back, QStringLiteral("链接密码")));
        QVERIFY(!LinksStore::verifyLinkPassword(back, QStringLiteral("链接密")));
        LinksStore::deleteLink(QStringLiteral("2"));
        QVERIFY(!LinksStore::link(QStringLiteral("2")));
    }

    void demoFirm()
    {
        AppHome::setCurrent(m_dir.filePath(QStringLiteral("h1")));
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
        QCOMPARE(Db::scalar(db, QStringLiteral("select count(*) from TQuos where QuosACode like 'BJ-%' and length(QuosACode) > 17")).toInt(), 500);
        Db::close(QStringLiteral("demo"));
    }
};

QTEST_MAIN(TestHome)
#include "tst_home.moc"
