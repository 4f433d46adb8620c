#pragma once
// Every message box of the program goes through here: 提示 (information),
// 询问 (OK/Cancel, Cancel preselected), 警告 and 错误. Tests install a Recorder
// instead of modal boxes and read what would have been shown.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

class Messages {
public:
    enum class Kind { Information, Question, Warning, Error };
    struct Record {
        Kind kind;
        QString title;
        QString text;
    };

    static void info(const QString &text, const QString &title = QStringLiteral("提示"));
    // True when the user chose OK.
    static bool ask(const QString &text, const QString &title = QStringLiteral("询问"));
    static void warn(const QString &text, const QString &title = QStringLiteral("警告"));
    static void error(const QString &text, const QString &title = QStringLiteral("错误"));

    // Routes the core's notices (refused rights) to info().
    static void installCoreHook();
    // Parent for the boxes (the active window when unset).
    static void setParent(QWidget *parent);

    // While alive, records messages instead of showing them; questions get `answer`.
    class Recorder {
    public:
        explicit Recorder(bool answer = true);
        ~Recorder();
        QList<Record> records;
        bool answer;
        QStringList texts() const;
        QString last() const { return records.isEmpty() ? QString() : records.last().text; }
        void clear() { records.clear(); }
        // Called as each message is recorded: what else is on screen at
        // that moment (a progress window left over the message).
        std::function<void(const Record &)> onRecord;
    };

private:
    static bool show(Kind kind, const QString &title, const QString &text);
};
