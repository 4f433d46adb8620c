/*
 * Reads and writes the home's links database: the Links table of database links, the Apps row with
 * title data and the hashed access code, the Skins table and the Imgs pictures. db() keeps one
 * named connection on the current home's links file, and every other function goes through it.
 * createSchema() instead opens its own connection on a path it is given, as setup needs.
 * targetFor() turns a stored link into a connection target and keeps SQLite files inside the
 * home's database folder.
 */
#include "LinksStore.h"
#include "ScopedConnection.h"
#include "PrivateFiles.h"
#include "AppHome.h"
#include "PasswordHash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

const char *LinksStore::ModeSQLite = "SQLite";
const char *LinksStore::ModePostgres = "PostgreSQL";

namespace {
QString connName() { return QString::fromLatin1(LinksStore::ConnectionName); }
}

QSqlDatabase LinksStore::db()
{
    const QString path = AppHome::linksPath();
    // An existing connection is reused only while it is open on this very file. One left on
    // another file is passed to Db::open again under the same name.
    if (QSqlDatabase::contains(connName())) {
        QSqlDatabase d = QSqlDatabase::database(connName(), false);
        if (d.isOpen() && d.databaseName() == path)
            return d;
    }
    if (!QFileInfo::exists(path))
        throw DbError(QStringLiteral("找不到链接数据库：%1").arg(QDir::toNativeSeparators(path)));
    // A home made by an earlier version left it readable by everyone.
    if (QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther))
        PrivateFiles::restrict(path);
    DbTarget t;
    t.kind = DbKindSQLite;
    t.file = path;
    return Db::open(t, connName());
}

void LinksStore::closeDb()
{
    Db::close(connName());
}

void LinksStore::createSchema(const QString &path)
{
    DbTarget t;
    t.kind = DbKindSQLite;
    t.file = path;
    // It holds server passwords: the owner's alone from the first byte.
    if (!QFileInfo::exists(path))
        PrivateFiles::createEmpty(path);
    {
        ScopedConnection c(t, QStringLiteral("vantor_links_create"));
        const QSqlDatabase &d = c.db();
        // Thanks to "if not exists", a second call on an existing file leaves its tables and rows
        // alone.
        const char *ddl[] = {
            "create table if not exists Links (LinksCode TEXT primary key, LinksName TEXT, LinksSetPassWord TEXT, LinksMode TEXT,"
            " LinksServer TEXT, LinksDB TEXT, LinksUser TEXT, LinksPassWord TEXT, LinksOperator TEXT)",
            "create table if not exists Apps (AppsID INTEGER primary key, SoftName TEXT, Version TEXT, EmitDate TEXT, LastUser TEXT,"
            " DBVersion INTEGER, AccessCode TEXT, FeedbackMail TEXT, HomePage TEXT)",
            "create table if not exists Skins (mniName TEXT primary key, SkinCaption TEXT, SkinName TEXT, SkinSelected INTEGER)",
            "create table if not exists Imgs (ImgsID INTEGER primary key, ImgsLogo BLOB, ImgsLogin BLOB, ImgsAboutUs BLOB)",
        };
        for (const char *s : ddl)
            Db::exec(d, QString::fromLatin1(s));
    }
}

// Copies one Links row into a Link field by field; the column names match those made by
// createSchema.
static Link linkFromRow(const QVariantMap &r)
{
    Link l;
    l.code = Db::value(r, QStringLiteral("LinksCode")).toString();
    l.name = Db::value(r, QStringLiteral("LinksName")).toString();
    l.setPassword = Db::value(r, QStringLiteral("LinksSetPassWord")).toString();
    l.mode = Db::value(r, QStringLiteral("LinksMode")).toString();
    l.server = Db::value(r, QStringLiteral("LinksServer")).toString();
    l.database = Db::value(r, QStringLiteral("LinksDB")).toString();
    l.user = Db::value(r, QStringLiteral("LinksUser")).toString();
    l.password = Db::value(r, QStringLiteral("LinksPassWord")).toString();
    l.operators = Db::value(r, QStringLiteral("LinksOperator")).toString();
    return l;
}

QList<Link> LinksStore::links()
{
    QList<Link> out;
    // Numeric codes sort as numbers, so link 10 follows link 9.
    for (const QVariantMap &r : Db::rows(db(), QStringLiteral("select * from Links order by length(LinksCode), LinksCode")))
        out.append(linkFromRow(r));
    return out;
}

std::optional<Link> LinksStore::link(const QString &code)
{
    const QVariantMap r = Db::firstRow(db(), QStringLiteral("select * from Links where LinksCode = ?"), {code});
    // An empty map means no link has that code.
    if (r.isEmpty())
        return std::nullopt;
    return linkFromRow(r);
}

// originalCode is the code before an edit. When it is given, the row under the old code is
// updated, new code included, so a link can be renamed. When it is empty, the new code itself is
// looked up, so an existing code is updated and a new one inserted.
void LinksStore::saveLink(const Link &l, const QString &originalCode)
{
    QSqlDatabase d = db();
    const QString key = originalCode.isEmpty() ? l.code : originalCode;
    // The scalar is invalid when no row matched.
    const bool exists = Db::scalar(d, QStringLiteral("select 1 from Links where LinksCode = ?"), {key}).isValid();
    const QVariantList values{l.code, l.name, l.setPassword, l.mode, l.server, l.database, l.user, l.password, l.operators};
    if (exists) {
        QVariantList b = values;
        // The old key is bound to the where clause after the nine new values.
        b << key;
        Db::exec(d, QStringLiteral("update Links set LinksCode=?, LinksName=?, LinksSetPassWord=?, LinksMode=?, LinksServer=?,"
                                   " LinksDB=?, LinksUser=?, LinksPassWord=?, LinksOperator=? where LinksCode=?"), b);
    } else {
        Db::exec(d, QStringLiteral("insert into Links (LinksCode, LinksName, LinksSetPassWord, LinksMode, LinksServer, LinksDB,"
                                   " LinksUser, LinksPassWord, LinksOperator) values (?,?,?,?,?,?,?,?,?)"), values);
    }
}

void LinksStore::deleteLink(const QString &code)
{
    Db::exec(db(), QStringLiteral("delete from Links where LinksCode = ?"), {code});
}

void LinksStore::setLinkOperators(const QString &code, const QString &joined)
{
    Db::exec(db(), QStringLiteral("update Links set LinksOperator = ? where LinksCode = ?"), {joined, code});
}

// A link without a set password opens for anyone. A stored value that is not a hash refuses
// whatever is typed.
bool LinksStore::verifyLinkPassword(const Link &l, const QString &typed)
{
    if (l.setPassword.isEmpty())
        return true;
    // Link passwords are compared exactly; they are kept only as hashes.
    return Passwords::isHash(l.setPassword) && Passwords::verify(l.setPassword, typed, QString());
}

int LinksStore::kindOfMode(const QString &mode)
{
    if (mode == QLatin1String(ModeSQLite))
        return DbKindSQLite;
    if (mode == QLatin1String(ModePostgres))
        return DbKindPostgres;
    // Any other mode yields 0, which matches neither kind.
    return 0;
}

DbTarget LinksStore::targetFor(const Link &l, const QString &home)
{
    DbTarget t;
    // Any mode other than PostgreSQL, unknown ones included, is treated as SQLite.
    t.kind = kindOfMode(l.mode) == DbKindPostgres ? DbKindPostgres : DbKindSQLite;
    if (t.kind == DbKindSQLite) {
        // Only a plain file name inside Database/ is accepted, so a link can
        // never point the program at an arbitrary path.
        const QString fileName = QFileInfo(l.database.trimmed()).fileName();
        // For example, "../x/Vantor.db" keeps only "Vantor.db". An empty name, or one ending in a
        // slash, leaves file empty, and requireExisting then refuses it.
        t.file = fileName.isEmpty() ? QString() : QDir(AppHome::databaseFolder(home)).absoluteFilePath(fileName);
    } else {
        t.server = l.server.trimmed();
        t.database = l.database.trimmed();
        t.user = l.user.trimmed();
        // The password is kept exactly as stored, untrimmed, unlike the other fields.
        t.password = l.password;
    }
    return t;
}

void LinksStore::requireExisting(const DbTarget &t)
{
    // Only SQLite targets are checked here; other kinds pass unchecked.
    if (t.kind == DbKindSQLite && !QFileInfo(t.file).isFile())
        throw DbError(QStringLiteral("数据库文件不存在：%1").arg(QDir::toNativeSeparators(t.file)));
}

QString LinksStore::displayText(const Link &l, const QString &home)
{
    if (kindOfMode(l.mode) == DbKindPostgres)
        return QStringLiteral("PostgreSQL\"%1\" (Data:%2)").arg(l.server, l.database);
    return QDir::toNativeSeparators(targetFor(l, home).file);
}

QVariantMap LinksStore::apps()
{
    // The row with the lowest AppsID is read; an empty Links database yields an empty map.
    return Db::firstRow(db(), QStringLiteral("select * from Apps order by AppsID"));
}

QString LinksStore::applicationTitle()
{
    const QVariantMap a = apps();
    // Joins the name, an edition suffix, "v" and the version, then the emit date in parentheses.
    return Db::value(a, QStringLiteral("SoftName")).toString() + QStringLiteral("(通用版)") + QStringLiteral(" v")
        + Db::value(a, QStringLiteral("Version")).toString() + QLatin1Char('(') + Db::value(a, QStringLiteral("EmitDate")).toString()
        + QLatin1Char(')');
}

QString LinksStore::lastUser()
{
    return Db::value(apps(), QStringLiteral("LastUser")).toString();
}

void LinksStore::setLastUser(const QString &name)
{
    // There is no where clause, so every Apps row gets the name.
    Db::exec(db(), QStringLiteral("update Apps set LastUser = ?"), {name});
}

void LinksStore::setAppsValue(const QString &column, const QVariant &value)
{
    // A column name cannot be bound as a parameter, so Db::ident puts it into the statement text.
    Db::exec(db(), QStringLiteral("update Apps set %1 = ?").arg(Db::ident(column)), {value});
}

bool LinksStore::verifyAccessCode(const QString &typed)
{
    const QString stored = Db::value(apps(), QStringLiteral("AccessCode")).toString();
    // An empty stored code refuses every input.
    return !stored.isEmpty() && Passwords::verify(stored, typed, QString());
}

QList<SkinRow> LinksStore::skins()
{
    QList<SkinRow> out;
    for (const QVariantMap &r : Db::rows(db(), QStringLiteral("select * from Skins order by mniName"))) {
        SkinRow s;
        s.mniName = Db::value(r, QStringLiteral("mniName")).toString();
        s.caption = Db::value(r, QStringLiteral("SkinCaption")).toString();
        s.skinName = Db::value(r, QStringLiteral("SkinName")).toString();
        // 0 marks the chosen skin and -1 the others, as selectSkin writes them.
        s.selected = Db::value(r, QStringLiteral("SkinSelected")).toInt();
        out.append(s);
    }
    return out;
}

QString LinksStore::GetSkinName()
{
    // Yields an empty string when no skin is marked 0.
    return Db::scalar(db(), QStringLiteral("select SkinName from Skins where SkinSelected = 0")).toString();
}

void LinksStore::selectSkin(const QString &caption)
{
    QSqlDatabase d = db();
    // Both updates share one transaction so that the marks change together. An unknown caption
    // leaves every skin at -1.
    Transaction tx(d);
    Db::exec(d, QStringLiteral("update Skins set SkinSelected = 0 where SkinCaption = ?"), {caption});
    Db::exec(d, QStringLiteral("update Skins set SkinSelected = -1 where SkinCaption <> ?"), {caption});
    tx.commit();
}

QByteArray LinksStore::imgsColumn(const QString &column)
{
    // Reads the column of the first row; with no row, the result is empty bytes.
    return Db::scalar(db(), QStringLiteral("select %1 from Imgs order by ImgsID").arg(Db::ident(column))).toByteArray();
}

void LinksStore::setImgsColumn(const QString &column, const QByteArray &bytes)
{
    QSqlDatabase d = db();
    // Imgs may be empty, so a row with ImgsID 1 is created first for the update to change.
    if (!Db::scalar(d, QStringLiteral("select 1 from Imgs")).isValid())
        Db::exec(d, QStringLiteral("insert into Imgs (ImgsID) values (1)"));
    Db::exec(d, QStringLiteral("update Imgs set %1 = ?").arg(Db::ident(column)), {bytes});
}

// A picture file comes first: a relative name is looked up in the images folder, and its bytes are
// used only if they decode as an image. Otherwise the stored column is returned.
QByteArray LoadPictureData(const QString &fileName, const QString &column)
{
    if (!fileName.isEmpty()) {
        const QString path = QFileInfo(fileName).isAbsolute() ? fileName
                                                               : QDir(AppHome::imagesFolder()).filePath(fileName);
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            if (!QImage::fromData(bytes).isNull())
                return bytes;
        }
    }
    return LinksStore::imgsColumn(column);
}
