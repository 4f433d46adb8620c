#pragma once
// The desktop programs and documents the main window opens: calculator, text
// editor, the user guide, the feedback mail and the home page. Tests replace
// the launcher so that nothing is really started.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace ExternalTools {
// Starts the first installed program of `candidates` (names looked up in PATH).
// Returns false when none of them is installed.
bool startFirst(const QStringList &candidates);
QStringList calculatorPrograms();
QStringList editorPrograms();
// "计算器" / "记事本": start the program or say that it is missing.
void startCalculator();
void startNotepad();
// The user guide that ships with the program; empty when it is missing.
QString helpFile();
// Opens the guide in the desktop's browser, or in the program's own viewer
// when no browser takes it.
void openHelp();
// "意见反馈" / "访问主页": use Apps.FeedbackMail / Apps.HomePage.
void sendFeedback();
void visitHomePage();
// Accepted home page: an http or https address (other schemes are refused so
// that a setting can never start a local program).
QUrl homePageUrl(const QString &text);
QUrl feedbackUrl(const QString &address);

struct Hooks {
    // Looks a program up (returns its path or empty); default QStandardPaths::findExecutable.
    std::function<QString(const QString &)> find;
    // Starts a program; default QProcess::startDetached.
    std::function<bool(const QString &, const QStringList &)> start;
    // Opens a URL; default QDesktopServices::openUrl.
    std::function<bool(const QUrl &)> open;
    // Folder searched first for the user guide; default the program's folder.
    QString helpFolder;
};
// Replaces the defaults while a test runs; pass {} to restore them.
void setHooks(const Hooks &hooks);
}
