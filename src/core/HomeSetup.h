#pragma once
// Creates a new application home: folders, Links.db with its first link,
// title, styles and pictures, and the delivered business database.

#include <QString>

namespace HomeSetup {
constexpr const char *SoftName = "万拓报价合同一体化软件";
constexpr const char *Version = "1.0";
constexpr const char *EmitDate = "20261213";
constexpr const char *DefaultDatabase = "Vantor.db";

// Throws DbError when the home already holds data (or is a file) or when a
// step fails; a failed set-up leaves no trace. Drawing the pictures needs a
// QGuiApplication.
void create(const QString &home);
// create() for an existing, empty home whose parent folder this user may not
// write: the data is built inside it and moved into place, Links.db last.
void createInside(const QString &home);
// The steps of create() inside an existing, empty folder.
void fill(const QString &home);
// Creates (or upgrades) an SQLite business database at `path`.
void createBusinessDatabase(const QString &path);
}

// Pictures of the product, drawn at set-up time (PNG bytes).
namespace ProductArt {
QByteArray splash();     // 488 x 300
QByteArray login();      // banner of the login window
QByteArray aboutUs();
}
