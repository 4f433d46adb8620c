#pragma once
// How this workstation sends e-mail: the SMTP server, its security, the
// login and the sender, with the subject and body templates of the
// messages. Kept in Mail.json in the application home, a file for the owner
// alone (it holds the server password, as Links.db holds the database
// passwords); the password is never shown or logged.

#include <QString>

struct MailSettings {
    enum Security { None = 0, StartTls = 1, Tls = 2 };

    QString server;             // host name or address
    int port = 587;
    Security security = StartTls;
    QString user;               // empty: the server takes mail without login
    QString password;
    QString sender;             // the From address
    QString senderName;         // shown with it; empty: the company name
    bool verifyPeer = true;     // the server's certificate and name are checked
    QString subject;            // templates: [字段] is a field of the document
    QString body;

    static QString defaultSubject();
    static QString defaultBody();
    // The usual port of a security mode (25, 587, 465).
    static int defaultPort(Security security);
    // What is missing before a message can go ("" when nothing).
    QString missing() const;
};

namespace MailSettingsStore {
// Mail.json of the home `home` (the current home when empty).
QString path(const QString &home = QString());
// The stored settings; defaults when there is no file yet. Throws DbError
// when the file cannot be read.
MailSettings load();
// Writes the settings for the owner only, whole or not at all. Throws DbError.
void save(const MailSettings &settings);
}
