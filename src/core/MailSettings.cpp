/*
 * Supplies the default templates, usual ports and the readiness check for MailSettings, and keeps
 * the settings as one JSON object in Mail.json. load starts from the default templates and lays
 * over them each key the file holds, so a missing file or key keeps its default. save writes every
 * field to a new owner-only file beside the target and renames that over it. Both throw DbError
 * naming the file when it cannot be read or written.
 */
#include "MailSettings.h"
#include "AppHome.h"
#include "DbError.h"
#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

QString MailSettings::defaultSubject()
{
    return QStringLiteral("[单据名称] [单据编号] - [公司名称]");
}

QString MailSettings::defaultBody()
{
    return QStringLiteral("[对方单位]：\n\n您好！\n\n附件是[单据名称] [单据编号]，请查收。如有疑问，请与我们联系。\n\n[公司名称]\n[操作员]\n[日期]");
}

int MailSettings::defaultPort(Security security)
{
    switch (security) {
    case None:
        return 25;
    case StartTls:
        return 587;
    case Tls:
        return 465;
    }
    // Reached only for a value outside the three enumerators, for example one cast from a stored
    // int.
    return 587;
}

QString MailSettings::missing() const
{
    // Whitespace alone counts as missing. The server is reported before the sender. The login is
    // not checked, because an empty user means sending without login.
    if (server.trimmed().isEmpty())
        return QStringLiteral("还没有设置邮件服务器，请在“程序设置”的“邮件”页中设置。");
    if (sender.trimmed().isEmpty())
        return QStringLiteral("还没有设置发件人地址，请在“程序设置”的“邮件”页中设置。");
    return QString();
}

QString MailSettingsStore::path(const QString &home)
{
    return QDir(home.isEmpty() ? AppHome::current() : home).filePath(QStringLiteral("Mail.json"));
}

MailSettings MailSettingsStore::load()
{
    MailSettings s;
    s.subject = MailSettings::defaultSubject();
    s.body = MailSettings::defaultBody();
    QFile f(path());
    if (!f.exists())
        return s;
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("无法读取邮件设置文件“%1”：%2").arg(QDir::toNativeSeparators(f.fileName()), f.errorString()));
    // A file that does not parse gives an empty object, so every field below takes its fallback.
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    s.server = o.value(QStringLiteral("server")).toString();
    // A missing or non-numeric port gives 587.
    s.port = o.value(QStringLiteral("port")).toInt(587);
    const int sec = o.value(QStringLiteral("security")).toInt(MailSettings::StartTls);
    // A stored value outside 0..2, such as 7, becomes StartTls rather than a Security with no case
    // in defaultPort.
    s.security = sec >= MailSettings::None && sec <= MailSettings::Tls ? MailSettings::Security(sec) : MailSettings::StartTls;
    s.user = o.value(QStringLiteral("user")).toString();
    s.password = o.value(QStringLiteral("password")).toString();
    s.sender = o.value(QStringLiteral("sender")).toString();
    s.senderName = o.value(QStringLiteral("senderName")).toString();
    s.verifyPeer = o.value(QStringLiteral("verifyPeer")).toBool(true);
    // Only an absent key keeps the default template; an empty string stored in the file stays
    // empty.
    if (o.contains(QStringLiteral("subject")))
        s.subject = o.value(QStringLiteral("subject")).toString();
    if (o.contains(QStringLiteral("body")))
        s.body = o.value(QStringLiteral("body")).toString();
    // A file made wider by hand (a copy, an archive) is narrowed again.
    PrivateFiles::restrict(f.fileName());
    return s;
}

void MailSettingsStore::save(const MailSettings &s)
{
    QJsonObject o;
    // Server and sender are stored trimmed; user, password and templates are stored as typed.
    o.insert(QStringLiteral("server"), s.server.trimmed());
    o.insert(QStringLiteral("port"), s.port);
    o.insert(QStringLiteral("security"), int(s.security));
    o.insert(QStringLiteral("user"), s.user);
    o.insert(QStringLiteral("password"), s.password);
    o.insert(QStringLiteral("sender"), s.sender.trimmed());
    o.insert(QStringLiteral("senderName"), s.senderName);
    o.insert(QStringLiteral("verifyPeer"), s.verifyPeer);
    o.insert(QStringLiteral("subject"), s.subject);
    o.insert(QStringLiteral("body"), s.body);
    const QByteArray bytes = QJsonDocument(o).toJson(QJsonDocument::Indented);

    // A new owner-only file beside the old one, renamed over it when written:
    // the password never sits in a file others may read, and a failed write
    // leaves the old settings.
    const QString target = path();
    const QString part = PrivateFiles::createUnique(target + QStringLiteral(".part"));
    QFile f(part);
    // The && chain stops at the first failing step; comparing the count written catches a partial
    // write.
    const bool written = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
    f.close();
    if (!written) {
        // Removing the partial file means a failed save leaves only the old Mail.json.
        QFile::remove(part);
        throw DbError(QStringLiteral("无法写入邮件设置文件“%1”：%2").arg(QDir::toNativeSeparators(target), f.errorString()));
    }
    // rename() puts the new file in place of the old in one step.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        // std::rename gives no QFile error text, so the message names only the target.
        QFile::remove(part);
        throw DbError(QStringLiteral("无法写入邮件设置文件“%1”。").arg(QDir::toNativeSeparators(target)));
    }
}
