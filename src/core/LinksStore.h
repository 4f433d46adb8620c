#pragma once
// The links database (Links.db in the application home): connection links,
// the program title and last user, the visual styles and fallback pictures.

#include "Database.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct Link {
    QString code;            // LinksCode, the key
    QString name;            // LinksName
    QString setPassword;     // LinksSetPassWord as stored (an Argon2id hash or empty)
    QString mode;            // "SQLite" or "PostgreSQL"
    QString server;          // PostgreSQL host[:port]
    QString database;        // SQLite file name inside Database/, or PostgreSQL database
    QString user;
    QString password;        // PostgreSQL password; empty lets libpq use its own means
    QString operators;       // LinksOperator: names joined with ","
};

struct SkinRow {
    QString mniName;
    QString caption;
    QString skinName;
    int selected = -1;       // 0 marks the selected style
};

class LinksStore {
public:
    static constexpr const char *ConnectionName = "vantor_links";
    static const char *ModeSQLite;
    static const char *ModePostgres;

    // Opens (or returns) the links database of the current home. Throws DbError
    // when the file is missing: nothing is created behind the user's back.
    static QSqlDatabase db();
    static void closeDb();
    // Creates a new Links.db with its tables (used by the home set-up).
    static void createSchema(const QString &path);

    static QList<Link> links();
    static std::optional<Link> link(const QString &code);
    static void saveLink(const Link &link, const QString &originalCode = QString());
    static void deleteLink(const QString &code);
    static void setLinkOperators(const QString &code, const QString &joined);
    static bool verifyLinkPassword(const Link &link, const QString &typed);

    static int kindOfMode(const QString &mode);      // 1, 2, or 0 for an unknown text
    static DbTarget targetFor(const Link &link, const QString &home);
    // Throws DbError when the target is an SQLite file that does not exist:
    // opening it would create an empty database and use it as the firm's.
    static void requireExisting(const DbTarget &target);
    static QString displayText(const Link &link, const QString &home);

    static QVariantMap apps();
    static QString applicationTitle();
    static QString lastUser();
    static void setLastUser(const QString &name);
    static void setAppsValue(const QString &column, const QVariant &value);
    static bool verifyAccessCode(const QString &typed);

    static QList<SkinRow> skins();
    static QString GetSkinName();
    static void selectSkin(const QString &caption);

    static QByteArray imgsColumn(const QString &column);
    static void setImgsColumn(const QString &column, const QByteArray &bytes);
};

// Bytes of a picture: the file under Images/ when it can be read, else the
// named Imgs column of the links database.
QByteArray LoadPictureData(const QString &fileName, const QString &column);
