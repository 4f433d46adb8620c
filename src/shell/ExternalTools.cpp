/*
 * Starts desktop helper programs and opens the guide, the feedback mail and the home page. Each of
 * these goes through three small wrappers, which use the test hooks when they are set and the Qt
 * defaults otherwise. The feedback address and the home page are read from the Apps row and
 * checked into a URL before anything is handed to the desktop. Each failure ends in an information
 * message, not in an exception.
 */
#include "ExternalTools.h"
#include "HelpViewer.h"

#include "core/DbError.h"
#include "core/RowValues.h"
#include "core/LinksStore.h"
#include "ui/Messages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
// Shared by all the wrappers; an empty std::function falls back to the Qt call, so a
// default-constructed Hooks restores normal behaviour.
ExternalTools::Hooks g_hooks;

QString findProgram(const QString &name)
{
    return g_hooks.find ? g_hooks.find(name) : QStandardPaths::findExecutable(name);
}
bool startProgram(const QString &path, const QStringList &args)
{
    return g_hooks.start ? g_hooks.start(path, args) : QProcess::startDetached(path, args);
}
bool openUrl(const QUrl &url)
{
    return g_hooks.open ? g_hooks.open(url) : QDesktopServices::openUrl(url);
}
QString appsText(const char *column)
{
    try {
        // A database error turns into an empty string, which the callers treat as a setting that
        // is not set.
        return RowValue(LinksStore::apps(), QString::fromLatin1(column)).toString().trimmed();
    } catch (const DbError &) {
        return QString();
    }
}
}

void ExternalTools::setHooks(const Hooks &hooks)
{
    g_hooks = hooks;
}

bool ExternalTools::startFirst(const QStringList &candidates)
{
    // Candidates are tried in order; a name that is found but fails to start moves on to the next
    // one.
    for (const QString &name : candidates) {
        const QString path = findProgram(name);
        if (!path.isEmpty() && startProgram(path, {}))
            return true;
    }
    return false;
}

QStringList ExternalTools::calculatorPrograms()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
            QStringLiteral("qalculate-gtk"), QStringLiteral("mate-calc"), QStringLiteral("xcalc")};
}

QStringList ExternalTools::editorPrograms()
{
    return {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"), QStringLiteral("kwrite"),
            QStringLiteral("mousepad"), QStringLiteral("xed"), QStringLiteral("pluma"), QStringLiteral("leafpad"),
            QStringLiteral("featherpad")};
}

void ExternalTools::startCalculator()
{
    if (!startFirst(calculatorPrograms()))
        Messages::info(QStringLiteral("系统中缺失计算器程序文件。"));
}

void ExternalTools::startNotepad()
{
    if (!startFirst(editorPrograms()))
        Messages::info(QStringLiteral("系统中缺失记事本程序文件。"));
}

QString ExternalTools::helpFile()
{
    const QString name = QStringLiteral("帮助文件.html");
    QStringList folders;
    // A test folder replaces the built-in search list entirely; it is not merely tried first.
    if (!g_hooks.helpFolder.isEmpty())
        folders << g_hooks.helpFolder;
    else {
        const QString appDir = QCoreApplication::applicationDirPath();
        folders << appDir << appDir + QStringLiteral("/../share/vantor") << appDir + QStringLiteral("/docs");
    }
    for (const QString &f : folders) {
        const QFileInfo fi(QDir(f).filePath(name));
        // The file must exist as a regular file and be readable; the first folder that holds such
        // a file wins.
        if (fi.isFile() && fi.isReadable())
            return fi.absoluteFilePath();
    }
    return QString();
}

void ExternalTools::openHelp()
{
    const QString file = helpFile();
    if (file.isEmpty()) {
        Messages::info(QStringLiteral("系统中缺失帮助文件。"));
        return;
    }
    // Without a browser the guide is still there: it opens inside the program.
    if (!openUrl(QUrl::fromLocalFile(file)))
        HelpViewer::showFile(file);
}

QUrl ExternalTools::homePageUrl(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return QUrl();
    if (!t.contains(QLatin1String("://")))
        t.prepend(QLatin1String("https://"));
    // StrictMode makes malformed text invalid instead of having it tolerantly corrected.
    const QUrl url(t, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return QUrl();
    return url;
}

QUrl ExternalTools::feedbackUrl(const QString &address)
{
    const QString a = address.trimmed();
    // One plain address: nothing that could add headers or further recipients.
    static const QRegularExpression plain(QStringLiteral("^[^\\s@,;?&<>\"]+@[^\\s@,;?&<>\"]+\\.[^\\s@,;?&<>\"]+$"));
    if (!plain.match(a).hasMatch())
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // The address goes in only as the path, so the mailto URL carries no query part.
    url.setPath(a);
    return url;
}

void ExternalTools::sendFeedback()
{
    const QString mail = appsText("FeedbackMail");
    if (mail.isEmpty()) {
        Messages::info(QStringLiteral("尚未设置意见反馈的邮件地址。"));
        return;
    }
    const QUrl url = feedbackUrl(mail);
    if (!url.isValid()) {
        Messages::info(QStringLiteral("意见反馈的邮件地址有误：%1").arg(mail));
        return;
    }
    // If no mail program takes the URL, the address itself is shown so that it can be used by
    // hand.
    if (!openUrl(url))
        Messages::info(QStringLiteral("系统中缺失邮件程序，请将意见发送至：%1").arg(mail));
}

void ExternalTools::visitHomePage()
{
    const QString page = appsText("HomePage");
    if (page.isEmpty()) {
        Messages::info(QStringLiteral("尚未设置主页地址。"));
        return;
    }
    const QUrl url = homePageUrl(page);
    if (!url.isValid()) {
        Messages::info(QStringLiteral("主页地址有误：%1").arg(page));
        return;
    }
    if (!openUrl(url))
        Messages::info(QStringLiteral("无法打开浏览器，请访问：%1").arg(url.toString()));
}
