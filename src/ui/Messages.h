#pragma once
// Every message box of the program goes through here: 提示 (information),
// 询问 (OK/Cancel, Cancel preselected), 警告 and 错误, and the one question
// with three answers, 保存 / 放弃 / 取消, asked before work with changes is
// closed. Tests install a Recorder instead of modal boxes and read what would
// have been shown.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

class Messages {
public:
    enum class Kind { Information, Question, Warning, Error, SaveQuestion };
    // The answers of askSave().
    enum class Choice { Save, Discard, Cancel };
    struct Record {
        Kind kind;
        QString title;
        QString text;
    };

    static void info(const QString &text, const QString &title = QStringLiteral("提示"));
    // True when the user chose OK.
    static bool ask(const QString &text, const QString &title = QStringLiteral("询问"));
    // 保存 / 放弃 / 取消 (title 询问). 取消 is preselected and is what Esc
    // or the box's close button answers: nothing is written, nothing lost.
    static Choice askSave(const QString &text, const QString &title = QStringLiteral("询问"));
    static void warn(const QString &text, const QString &title = QStringLiteral("警告"));
    static void error(const QString &text, const QString &title = QStringLiteral("错误"));

    // Routes the core's notices (refused rights) to info().
    static void installCoreHook();
    // Parent for the boxes (the active window when unset).
    static void setParent(QWidget *parent);

    // While alive, records messages instead of showing them; questions get
    // `answer`. askSave() takes the first of `choices` (removing it), and
    // `choice` once they are used up.
    class Recorder {
    public:
        explicit Recorder(bool answer = true);
        ~Recorder();
        QList<Record> records;
        bool answer;
        QList<Choice> choices;
        Choice choice = Choice::Cancel;
        QStringList texts() const;
        QString last() const { return records.isEmpty() ? QString() : records.last().text; }
        void clear() { records.clear(); }
        // Called as each message is recorded: what else is on screen at
        // that moment (a progress window left over the message).
        std::function<void(const Record &)> onRecord;
    };

private:
    static bool show(Kind kind, const QString &title, const QString &text);
    static Recorder *recording(Kind kind, const QString &title, const QString &text);
};
