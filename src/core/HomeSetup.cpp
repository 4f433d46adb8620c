/*
 * Builds a new application home and draws the product pictures stored in it. create() checks the
 * requested folder, has fill() build everything in a fresh mkdtemp folder beside it, and renames
 * that folder into place, so the home appears only when complete. When the parent folder is not
 * writable but the home is an existing empty folder, createInside() builds in a hidden folder
 * inside the home and moves the entries up one by one, the links file last. fill() makes the
 * folders, the migrated SQLite business database, and the links database with its first link,
 * application row, skin rows and the three pictures that ProductArt renders.
 */
#include "HomeSetup.h"
#include "ScopedConnection.h"
#include "AppHome.h"
#include "Database.h"
#include "LinksStore.h"
#include "Migrator.h"
#include "PasswordHash.h"
#include "PrivateFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <cstdlib>

namespace {

// Encodes an image as PNG by saving it into a QBuffer that writes straight into the returned byte
// array.
QByteArray png(const QImage &img)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Font for the Chinese texts on the pictures, sized in pixels so the layout is the same whatever
// the screen resolution.
QFont cjk(int pixelSize, bool bold = false)
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void drawMark(QPainter &p, const QRectF &r)
{
    // A stylised "V" of two strokes inside a rounded square: the product mark.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    // The corner radius is 18% of the width, so it scales with r: a 72-pixel mark gets a radius of
    // about 13 pixels.
    p.drawRoundedRect(r, r.width() * 0.18, r.width() * 0.18);
    QPainterPath v;
    const qreal w = r.width(), h = r.height();
    // The V starts 18% in from the left and 22% down, reaches the bottom middle at 80% of the
    // height, and rises again at 82% across.
    v.moveTo(r.left() + w * 0.18, r.top() + h * 0.22);
    v.lineTo(r.left() + w * 0.50, r.top() + h * 0.80);
    v.lineTo(r.left() + w * 0.82, r.top() + h * 0.22);
    QPen pen(QColor(31, 78, 140), w * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(v);
    // A thinner red cross-bar is drawn over the V at 62% of the height, from 30% to 70% of the
    // width.
    p.setPen(QPen(QColor(192, 80, 77), w * 0.06, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.left() + w * 0.30, r.top() + h * 0.62), QPointF(r.left() + w * 0.70, r.top() + h * 0.62));
    // Hands back the caller's pen, brush and hints, so the texts drawn after the mark use their
    // own settings.
    p.restore();
}

// Paints the backdrop shared by all pictures: a diagonal gradient from the top left to the bottom
// right, then six faint translucent circles over it.
QImage background(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(22, 58, 110));
    g.setColorAt(1, QColor(46, 117, 182));
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 18));
    // Circle i is centred at x = w·(0.75+0.05i) and y = h·0.1i, with a radius of 0.55·h. For the
    // 488×300 splash, i = 5 gives the centre (488, 150) on the right edge and a radius of 165.
    for (int i = 0; i < 6; ++i)
        p.drawEllipse(QPointF(w * (0.75 + 0.05 * i), h * (0.1 * i)), h * 0.55, h * 0.55);
    return img;
}

} // namespace

// The 488×300 splash has the mark and product name at the top and a tagline under them. A divider
// runs at y 150, followed by a description that wraps in its 424-pixel box. The bottom row holds a
// start-up note and the version.
QByteArray ProductArt::splash()
{
    QImage img = background(488, 300);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawMark(p, QRectF(32, 40, 72, 72));
    p.setPen(Qt::white);
    p.setFont(cjk(26, true));
    p.drawText(QRectF(120, 44, 350, 36), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(HomeSetup::SoftName));
    p.setFont(cjk(14));
    p.setPen(QColor(220, 232, 245));
    p.drawText(QRectF(120, 84, 350, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("报价 · 合同 · 往来 · 商品 · 登记"));
    p.setPen(QColor(255, 255, 255, 90));
    p.drawLine(32, 150, 456, 150);
    p.setPen(QColor(220, 232, 245));
    p.setFont(cjk(13));
    p.drawText(QRectF(32, 170, 424, 60), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("面向中小型贸易与工程企业的报价合同一体化管理系统"));
    p.setFont(cjk(12));
    p.drawText(QRectF(32, 260, 424, 20), Qt::AlignLeft, QStringLiteral("正在启动，请稍候……"));
    // Uses the same rectangle as the line before; right alignment puts the version at the opposite
    // end of that row.
    p.drawText(QRectF(32, 260, 424, 20), Qt::AlignRight, QStringLiteral("版本 %1").arg(QString::fromLatin1(HomeSetup::Version)));
    // Finishes painting so that the image is complete before png() encodes it.
    p.end();
    return png(img);
}

// Login banner, 480×110: the mark and the product name over a subtitle line.
QByteArray ProductArt::login()
{
    QImage img = background(480, 110);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawMark(p, QRectF(20, 22, 66, 66));
    p.setPen(Qt::white);
    p.setFont(cjk(22, true));
    p.drawText(QRectF(100, 20, 370, 40), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(HomeSetup::SoftName));
    p.setFont(cjk(13));
    p.setPen(QColor(220, 232, 245));
    p.drawText(QRectF(100, 62, 370, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("系统登录"));
    p.end();
    return png(img);
}

// About picture, 400×160: a larger mark beside a fixed title and subtitle.
QByteArray ProductArt::aboutUs()
{
    QImage img = background(400, 160);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawMark(p, QRectF(24, 40, 80, 80));
    p.setPen(Qt::white);
    p.setFont(cjk(20, true));
    p.drawText(QRectF(120, 40, 270, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("万拓软件"));
    p.setFont(cjk(13));
    p.setPen(QColor(220, 232, 245));
    p.drawText(QRectF(120, 80, 270, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("报价合同一体化管理"));
    p.end();
    return png(img);
}

// Opens the SQLite file at path and brings its schema to the latest version through Migrator. On
// an existing file, the migration runs on whatever it already holds.
void HomeSetup::createBusinessDatabase(const QString &path)
{
    DbTarget t;
    t.kind = DbKindSQLite;
    t.file = path;
    const QString name = QStringLiteral("vantor_setup_business");
    // A missing file is first created empty by PrivateFiles, so that it exists before SQLite opens
    // it.
    if (!QFileInfo::exists(path))
        PrivateFiles::createEmpty(path);
    ScopedConnection c(t, name);
    Migrator::migrate(c.db());
}

// Refuses a home that already holds program data, that is a file, or that is a folder with any
// entry, hidden and system ones included. Then creates the parent path if it is missing.
void HomeSetup::create(const QString &requested)
{
    // A relative path resolves against the current directory; shown is the native form used in
    // messages.
    const QString home = QDir(requested).absolutePath();
    const QString shown = QDir::toNativeSeparators(home);
    if (AppHome::exists(home))
        throw DbError(QStringLiteral("目录“%1”中已经存在程序数据，不能覆盖。").arg(shown));
    const QFileInfo info(home);
    if (info.exists() && !info.isDir())
        throw DbError(QStringLiteral("“%1”是一个文件，不能作为程序目录。").arg(shown));
    if (info.isDir() && !QDir(home).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        throw DbError(QStringLiteral("目录“%1”不是空目录，不能在其中创建程序数据。请指定一个新的或空的目录。").arg(shown));
    const QString parent = info.path();
    // mkpath creates every missing level; when the parent already exists, nothing is attempted.
    if (!QFileInfo(parent).isDir() && !QDir().mkpath(parent))
        throw DbError(QStringLiteral("无法创建目录“%1”：%2。").arg(QDir::toNativeSeparators(parent), PrivateFiles::lastCause()));
    // The final rename needs a writable parent, so an existing empty home in a read-only parent is
    // filled from inside instead. A missing home in such a parent goes on to mkdtemp, which then
    // fails and reports the cause.
    if (info.isDir() && !QFileInfo(parent).isWritable()) {
        createInside(home);
        return;
    }

    // Everything is built in a private folder beside the home and renamed into
    // place when complete: a failure (no permission, a full disk) leaves nothing.
    QByteArray pattern = QFile::encodeName(QDir(parent).filePath(QStringLiteral(".%1-init-XXXXXX").arg(info.fileName())));
    // mkdtemp replaces the six X characters inside pattern, so afterwards pattern names the
    // created folder and is reused by the rename.
    if (!::mkdtemp(pattern.data()))   // created 0700
        throw DbError(QStringLiteral("无法在目录“%1”中创建程序目录：%2。").arg(QDir::toNativeSeparators(parent), PrivateFiles::lastCause()));
    const QString building = QFile::decodeName(pattern);
    // Removes the partial folder on every exit, including a throw from fill() or from the rename.
    // Clearing path after the rename keeps the finished home.
    struct Discard {
        QString path;
        ~Discard()
        {
            if (!path.isEmpty())
                QDir(path).removeRecursively();
        }
    } discard{building};
    // Errors from fill() are rethrown with the home's name added and the same native code.
    try {
        fill(building);
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("无法创建程序目录“%1”，未留下任何文件：%2").arg(shown, e.message()), e.nativeCode());
    }
    // The target either does not exist or is an empty folder, which a POSIX rename of a folder
    // replaces.
    if (std::rename(pattern.constData(), QFile::encodeName(home).constData()) != 0)
        throw DbError(QStringLiteral("无法创建程序目录“%1”：%2。").arg(shown, PrivateFiles::lastCause()));
    discard.path.clear();
}

void HomeSetup::createInside(const QString &home)
{
    // An empty home given by the administrator in a folder this user may not
    // write: built in a private folder inside it, then moved up entry by
    // entry, Links.db last, so that the home holds program data only when whole.
    const QString shown = QDir::toNativeSeparators(home);
    // A hidden folder inside the home itself, where this user can write; its random suffix keeps
    // it apart from other entries.
    QByteArray pattern = QFile::encodeName(QDir(home).filePath(QStringLiteral(".init-XXXXXX")));
    if (!::mkdtemp(pattern.data()))
        throw DbError(QStringLiteral("无法在目录“%1”中创建程序数据：%2。").arg(shown, PrivateFiles::lastCause()));
    const QString building = QFile::decodeName(pattern);
    struct Discard {
        QString path;
        // Unlike in create(), path is never cleared. After every entry has moved out, only the
        // empty temporary folder is left to remove, and on failure the unmoved rest goes with it.
        ~Discard() { QDir(path).removeRecursively(); }
    } discard{building};
    try {
        fill(building);
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("无法创建程序目录“%1”，未留下任何文件：%2").arg(shown, e.message()), e.nativeCode());
    }
    // The links file's name relative to the building folder, so that it can be found in the entry
    // list.
    const QString links = QFileInfo(AppHome::linksPath(building)).fileName();
    QStringList entries = QDir(building).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // Taken out and appended again, so that the links file is always the last entry renamed.
    entries.removeAll(links);
    entries << links;
    QStringList moved;
    for (const QString &e : entries) {
        if (std::rename(QFile::encodeName(QDir(building).filePath(e)).constData(), QFile::encodeName(QDir(home).filePath(e)).constData()) != 0) {
            // The cause is read before the cleanup, whose file calls could replace it.
            const QString cause = PrivateFiles::lastCause();
            // Entries already moved are deleted from the home, folders recursively, so a failed
            // move leaves the home as empty as it was.
            for (const QString &m : moved) {
                const QString path = QDir(home).filePath(m);
                if (QFileInfo(path).isDir())
                    QDir(path).removeRecursively();
                else
                    QFile::remove(path);
            }
            throw DbError(QStringLiteral("无法创建程序目录“%1”：%2。").arg(shown, cause));
        }
        moved << e;
    }
}

// Runs in the building folder: the folders first, then the business database named DefaultDatabase
// in the database folder, then the links database.
void HomeSetup::fill(const QString &home)
{
    AppHome::ensureFolders(home);
    const QString dbPath = QDir(AppHome::databaseFolder(home)).filePath(QString::fromLatin1(DefaultDatabase));
    createBusinessDatabase(dbPath);

    const QString linksPath = AppHome::linksPath(home);
    // createSchema makes the file and its four tables; the rows follow on a separate connection.
    LinksStore::createSchema(linksPath);
    DbTarget t;
    t.kind = DbKindSQLite;
    t.file = linksPath;
    {
        ScopedConnection c(t, QStringLiteral("vantor_setup_links"));
        const QSqlDatabase &d = c.db();
        // All rows go in one transaction, committed after the last insert. If any insert throws,
        // the caller discards the whole building folder.
        Transaction tx(d);
        // Link 1 names the delivered database by file name only, and targetFor resolves it inside
        // the home's database folder. Its set password is empty, so verifyLinkPassword lets anyone
        // through, and Admin is its operator.
        Db::exec(d, QStringLiteral("insert into Links (LinksCode, LinksName, LinksSetPassWord, LinksMode, LinksServer, LinksDB,"
                                   " LinksUser, LinksPassWord, LinksOperator) values (?,?,?,?,?,?,?,?,?)"),
                 {QStringLiteral("1"), QStringLiteral("本地数据库"), QString(), QString::fromLatin1(LinksStore::ModeSQLite), QString(),
                  QString::fromLatin1(DefaultDatabase), QString(), QString(), QStringLiteral("Admin")});
        // The settings access code keeps its customary default, stored hashed.
        Db::exec(d, QStringLiteral("insert into Apps (AppsID, SoftName, Version, EmitDate, LastUser, DBVersion, AccessCode, FeedbackMail, HomePage)"
                                   " values (1,?,?,?,?,?,?,?,?)"),
                 {QString::fromUtf8(SoftName), QString::fromLatin1(Version), QString::fromLatin1(EmitDate), QStringLiteral("Admin"),
                  Migrator::latestVersion(), Passwords::hash(QStringLiteral("tulipa")), QString(), QString()});
        // Seven skins. The fourth gets SkinSelected 0, which GetSkinName reads as the chosen one;
        // all the others get -1.
        const char *skins[][3] = {{"mniSkin01", "冰封王座", "ICEBERGCLASSICO"}, {"mniSkin02", "月神之恋", "LUNA"},
                                  {"mniSkin03", "宝石蓝目", "SAPPHIREKAMRI"}, {"mniSkin04", "银装素裹", "SILVER"},
                                  {"mniSkin05", "松绿魅影", "TURQUOISEGRAY"}, {"mniSkin06", "璀璨星空", "CYANNIGHT"},
                                  {"mniSkin07", "系统默认", "SYSTEM"}};
        for (const auto &s : skins)
            Db::exec(d, QStringLiteral("insert into Skins (mniName, SkinCaption, SkinName, SkinSelected) values (?,?,?,?)"),
                     {QString::fromLatin1(s[0]), QString::fromUtf8(s[1]), QString::fromLatin1(s[2]),
                      QString::fromLatin1(s[0]) == QLatin1String("mniSkin04") ? 0 : -1});
        // The pictures are drawn at this point, which is why setting up needs a QGuiApplication.
        Db::exec(d, QStringLiteral("insert into Imgs (ImgsID, ImgsLogo, ImgsLogin, ImgsAboutUs) values (1,?,?,?)"),
                 {ProductArt::splash(), ProductArt::login(), ProductArt::aboutUs()});
        tx.commit();
    }
}
