/*
 * Builds MIME messages and delivers them over SMTP or SMTPS through libcurl. compose checks the
 * header values and produces a multipart/mixed message: a base64 UTF-8 text part followed by one
 * base64 part per attachment. transfer checks the settings, configures one curl easy handle and
 * performs the session. With an empty message it only logs in and sends NOOP, which is how test
 * works. Every failure is raised as a DbError whose message is written in the user's words, and
 * describe maps curl codes to those messages. fill replaces the bracketed field names in subject
 * and body templates before a message is built.
 */
#include "MailSender.h"
#include "DbError.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>
#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

bool hasLineBreak(const QString &s)
{
    // The Unicode line and paragraph separators are rejected as well as CR and LF.
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')) || s.contains(QChar(0x2028)) || s.contains(QChar(0x2029));
}

// An RFC 2047 encoded word when the text is not plain ASCII.
QByteArray headerText(const QString &s)
{
    bool ascii = true;
    // Control characters count as non-ASCII here, so they end up inside an encoded word instead of
    // being written raw.
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            ascii = false;
    if (ascii)
        return s.toLatin1();
    // Encoded words stay short: a few characters each, never split inside one.
    QByteArray out;
    QString chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=";
        chunk.clear();
    };
    for (int i = 0; i < s.size(); ++i) {
        chunk += s.at(i);
        // A surrogate pair is kept in one chunk, so no encoded word ends halfway through a
        // character.
        if (s.at(i).isHighSurrogate() && i + 1 < s.size())
            chunk += s.at(++i);
        // Before a character is added a chunk holds at most 38 bytes, so after a 4-byte character
        // it holds at most 42. That is 56 base64 characters, or 68 with the "=?UTF-8?B?" and "?="
        // wrapping.
        if (chunk.toUtf8().size() >= 39)
            flush();
    }
    flush();
    return out;
}

QByteArray base64Lines(const QByteArray &bytes)
{
    const QByteArray b = bytes.toBase64();
    QByteArray out;
    out.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76) {
        // Every line, including a short last one, has at most 76 characters and ends in CRLF.
        // Empty input gives empty output.
        out += b.mid(i, 76);
        out += "\r\n";
    }
    return out;
}

// filename*=UTF-8''... (RFC 2231) for readers that know it.
QByteArray percentName(const QString &name)
{
    // Every byte except letters, digits and "-._~" is percent-encoded from UTF-8.
    return QUrl::toPercentEncoding(name);
}

QString safeFileName(QString name)
{
    // Backslash, slash, colon, *, ?, the double quote, <, >, | and control characters each become
    // "_".
    static const QRegularExpression bad(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    name.replace(bad, QStringLiteral("_"));
    return name.isEmpty() ? QStringLiteral("attachment") : name;
}

void initCurl()
{
    static std::once_flag once;
    // call_once makes the global initialisation happen once per process, even when several threads
    // send at the same time.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Upload {
    QByteArray data;
    qsizetype pos = 0;
};

size_t readBody(char *buffer, size_t size, size_t count, void *user)
{
    auto *u = static_cast<Upload *>(user);
    const qsizetype room = qsizetype(size * count);
    // At most the room curl offers is copied. Returning 0 once all bytes have been sent tells curl
    // the upload has ended.
    const qsizetype n = qMin(room, u->data.size() - u->pos);
    if (n <= 0)
        return 0;
    std::memcpy(buffer, u->data.constData() + u->pos, size_t(n));
    u->pos += n;
    return size_t(n);
}

size_t discard(char *, size_t size, size_t count, void *)
{
    // The server's replies are ignored, but the full size must be returned because a smaller count
    // makes curl abort the transfer.
    return size * count;
}

QString serverText(const MailSettings &s)
{
    return QStringLiteral("%1:%2").arg(s.server.trimmed()).arg(s.port);
}

// The error of a transfer in the user's words.
QString describe(CURLcode code, const char *detail, const MailSettings &s, const QStringList &to)
{
    const QString d = QString::fromUtf8(detail).trimmed();
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("找不到邮件服务器“%1”，请检查服务器地址。").arg(s.server.trimmed());
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("无法连接邮件服务器 %1，请检查服务器地址、端口和网络。").arg(serverText(s));
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return QStringLiteral("邮件服务器拒绝登录，请检查“程序设置”中的邮件用户名和密码。");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("邮件服务器 %1 不支持 STARTTLS 加密，请在“程序设置”中选择其他加密方式。").arg(serverText(s));
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("邮件服务器 %1 的证书无法验证，邮件没有发送。").arg(serverText(s));
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("无法与邮件服务器 %1 建立加密连接，请检查加密方式和端口。").arg(serverText(s));
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        // For send or receive errors, curl's detail text is searched to tell a rejected recipient
        // from a rejected sender. Otherwise the generic message below is used.
        if (d.contains(QLatin1String("RCPT"), Qt::CaseInsensitive))
            return QStringLiteral("邮件服务器拒绝了收件人地址（%1），邮件没有发送。").arg(to.join(QStringLiteral("; ")));
        if (d.contains(QLatin1String("MAIL"), Qt::CaseInsensitive))
            return QStringLiteral("邮件服务器拒绝了发件人地址，邮件没有发送。");
        break;
    default:
        break;
    }
    // curl's own detail is preferred, and curl_easy_strerror is used only when the buffer is
    // empty.
    return QStringLiteral("邮件没有发送：%1").arg(d.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : d);
}

// One session with the server: `message` empty means a test (login, NOOP).
void transfer(const MailSettings &s, const QStringList &to, const QByteArray &message)
{
    if (const QString m = s.missing(); !m.isEmpty())
        throw DbError(m);
    // The server must be a host name of letters, digits, dots and inner hyphens, or an address in
    // brackets. Nothing else reaches the URL.
    static const QRegularExpression host(QStringLiteral("^(?:[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\])$"));
    const QString server = s.server.trimmed();
    if (!host.match(server).hasMatch())
        throw DbError(QStringLiteral("邮件服务器地址“%1”无效。").arg(server));
    if (s.port < 1 || s.port > 65535)
        throw DbError(QStringLiteral("邮件服务器端口 %1 无效，应在 1 到 65535 之间。").arg(s.port));
    if (!MailSender::isAddress(s.sender.trimmed()))
        throw DbError(QStringLiteral("发件人地址“%1”无效。").arg(s.sender.trimmed()));
    if (hasLineBreak(s.user) || hasLineBreak(s.password))
        throw DbError(QStringLiteral("邮件用户名或密码中不能有换行。"));

    initCurl();
    CURL *curl = curl_easy_init();
    if (!curl)
        throw DbError(QStringLiteral("邮件没有发送：无法初始化网络连接。"));
    // The destructor frees the recipient list and the handle on every exit, including the DbError
    // thrown after perform.
    struct Cleanup {
        CURL *c;
        curl_slist *r = nullptr;
        ~Cleanup()
        {
            curl_slist_free_all(r);
            curl_easy_cleanup(c);
        }
    } cleanup{curl};

    // The Tls setting selects smtps, which encrypts from the first byte. Every other setting uses
    // smtp.
    const QByteArray url = QStringLiteral("%1://%2:%3").arg(s.security == MailSettings::Tls ? QStringLiteral("smtps") : QStringLiteral("smtp"), server).arg(s.port).toUtf8();
    char error[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // Only SMTP schemes are accepted, so the URL cannot send curl to any other protocol.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 300L);
    // With smtp and any setting other than None, CURLUSESSL_ALL makes curl require STARTTLS and
    // fail rather than continue in plain text.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, s.security == MailSettings::None ? long(CURLUSESSL_NONE) : long(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, s.verifyPeer ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, s.verifyPeer ? 2L : 0L);
    const QByteArray user = s.user.toUtf8();
    const QByteArray password = s.password.toUtf8();
    // With an empty user name no credentials are set, so the session runs without login.
    if (!s.user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    const QByteArray from = QByteArray("<") + s.sender.trimmed().toUtf8() + ">";
    Upload upload;
    if (message.isEmpty()) {
        // Login and a NOOP: the same path as a message, nothing delivered.
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "NOOP");
        curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    } else {
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
        for (const QString &r : to)
            cleanup.r = curl_slist_append(cleanup.r, (QByteArray("<") + r.toUtf8() + ">").constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, cleanup.r);
        upload.data = message;
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, readBody);
        curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        // The size is given in advance so that curl knows where the upload ends.
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    const CURLcode rc = curl_easy_perform(curl);
    if (rc != CURLE_OK)
        throw DbError(describe(rc, error, s, to));
}
}

bool MailSender::isAddress(const QString &address)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    // The 254-character limit comes first. The pattern then allows a dot-atom local part and a
    // domain of labels that start and end with a letter or digit.
    return address.size() <= 254 && re.match(address).hasMatch();
}

QStringList MailSender::parseAddresses(const QString &typed)
{
    if (hasLineBreak(typed))
        throw DbError(QStringLiteral("收件人地址中不能有换行。"));
    QStringList out;
    // ASCII and full-width commas and semicolons, as well as any whitespace, separate addresses.
    // Line breaks were already rejected above.
    static const QRegularExpression sep(QStringLiteral("[,;，；\\s]+"));
    for (const QString &part : typed.split(sep, Qt::SkipEmptyParts)) {
        if (!isAddress(part))
            throw DbError(QStringLiteral("“%1”不是有效的电子邮件地址。").arg(part));
        if (!out.contains(part, Qt::CaseInsensitive))
            out << part;
    }
    if (out.isEmpty())
        throw DbError(QStringLiteral("请填写收件人的电子邮件地址。"));
    return out;
}

QByteArray MailSender::compose(const MailSettings &settings, const MailMessage &m, const QDateTime &date)
{
    if (hasLineBreak(m.subject))
        throw DbError(QStringLiteral("邮件主题中不能有换行。"));
    if (hasLineBreak(settings.senderName))
        throw DbError(QStringLiteral("发件人名称中不能有换行。"));
    const QString sender = settings.sender.trimmed();
    if (!isAddress(sender))
        throw DbError(QStringLiteral("发件人地址“%1”无效。").arg(sender));
    for (const QString &r : m.to)
        if (hasLineBreak(r) || !isAddress(r))
            throw DbError(QStringLiteral("“%1”不是有效的电子邮件地址。").arg(QString(r).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '))));
    if (m.to.isEmpty())
        throw DbError(QStringLiteral("请填写收件人的电子邮件地址。"));

    // A fresh UUID makes a boundary that cannot occur in the base64 parts.
    const QByteArray boundary = "=_vantor_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray out;
    auto line = [&](const QByteArray &l) {
        out += l;
        out += "\r\n";
    };
    // The C locale keeps day and month names in English, and the time is converted to UTC to match
    // the fixed +0000 zone.
    line("Date: " + QLocale::c().toString(date.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() + " +0000");
    QByteArray from = "<" + sender.toUtf8() + ">";
    if (!settings.senderName.trimmed().isEmpty())
        from = headerText(settings.senderName.trimmed()) + " " + from;
    line("From: " + from);
    line("To: " + m.to.join(QStringLiteral(", ")).toUtf8());
    line("Subject: " + headerText(m.subject));
    // The domain of the Message-ID is the part of the sender address after "@".
    line("Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" + sender.section(QLatin1Char('@'), 1).toUtf8() + ">");
    line("MIME-Version: 1.0");
    line("Content-Type: multipart/mixed; boundary=\"" + boundary + "\"");
    line("");
    line("--" + boundary);
    line("Content-Type: text/plain; charset=UTF-8");
    line("Content-Transfer-Encoding: base64");
    line("");
    QString body = m.body;
    // CRLF is first reduced to LF and then every LF becomes CRLF, so an existing CRLF never turns
    // into CR CR LF.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), kCrLf);
    out += base64Lines(body.toUtf8());
    for (const MailAttachment &a : m.attachments) {
        const QString name = safeFileName(a.fileName);
        const QByteArray type = a.mimeType.isEmpty() ? QByteArrayLiteral("application/octet-stream") : a.mimeType.toLatin1();
        line("--" + boundary);
        line("Content-Type: " + type + "; name=\"" + headerText(name) + "\"");
        line("Content-Disposition: attachment; filename*=UTF-8''" + percentName(name));
        line("Content-Transfer-Encoding: base64");
        line("");
        out += base64Lines(a.bytes);
    }
    line("--" + boundary + "--");
    return out;
}

void MailSender::send(const MailSettings &settings, const MailMessage &message)
{
    const QByteArray bytes = compose(settings, message);
    transfer(settings, message.to, bytes);
}

void MailSender::test(const MailSettings &settings)
{
    transfer(settings, {}, QByteArray());
}

QString MailSender::fill(const QString &text, const QVariantMap &fields)
{
    QHash<QString, QString> lower;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        lower.insert(it.key().toLower(), it.value().typeId() == QMetaType::QDate ? it.value().toDate().toString(Qt::ISODate) : it.value().toString());
    // A placeholder is 1 to 64 characters between square brackets, with no nested brackets and no
    // line breaks.
    static const QRegularExpression field(QStringLiteral("\\[([^\\[\\]\\r\\n]{1,64})\\]"));
    QString out;
    qsizetype last = 0;
    auto it = field.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString key = m.captured(1).trimmed().toLower();
        // For example, with a field "Code" set to "Q1", "No. [ code ]" becomes "No. Q1". An
        // unknown "[x]" stays exactly as written.
        out += lower.contains(key) ? lower.value(key) : m.captured(0);
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}
