#pragma once
// Sending a message with attachments through the SMTP server of the mail
// settings (libcurl). Addresses and the subject are refused when they hold
// line breaks (no header can be smuggled in); the server's certificate is
// checked unless the settings say otherwise; the password goes only to the
// server. Failures throw DbError with the system's words: a refused login,
// a server that cannot be reached, a refused recipient each say so.

#include "MailSettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

struct MailAttachment {
    QString fileName;
    QString mimeType;     // "application/pdf"
    QByteArray bytes;
};

struct MailMessage {
    QStringList to;
    QString subject;
    QString body;         // plain text
    QList<MailAttachment> attachments;
};

namespace MailSender {
// The addresses of a typed list ("a@x.cn; b@y.com", commas or semicolons);
// throws DbError naming the first one that is not an address.
QStringList parseAddresses(const QString &typed);
bool isAddress(const QString &address);

// The message as it goes over the wire (MIME, CRLF lines). Throws DbError
// on an address or a subject that is refused.
QByteArray compose(const MailSettings &settings, const MailMessage &message, const QDateTime &date = QDateTime::currentDateTime());

// Sends it; throws DbError when it did not go.
void send(const MailSettings &settings, const MailMessage &message);
// Connects and logs in as `send` would, without sending anything.
void test(const MailSettings &settings);

// A template with [字段] replaced by the values of `fields` (names in any
// letter case; an unknown name stays as written).
QString fill(const QString &text, const QVariantMap &fields);
}
