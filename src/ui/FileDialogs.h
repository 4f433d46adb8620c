#pragma once
// File choices go through here so that tests can answer them.

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

class FileDialogs {
public:
    struct Choice {
        bool accepted = false;
        QString fileName;
        int filterIndex = 0;   // 0-based index into the filter list
    };
    // `filters` are Qt filter strings ("Name (*.ext)"), one per entry.
    static Choice save(QWidget *parent, const QString &title, const QString &folder, const QStringList &filters,
                       const QString &defaultName, const QString &defaultSuffix = QString());
    static Choice open(QWidget *parent, const QString &title, const QString &folder, const QStringList &filters);
    // Chooses a file to open and reads it whole into `bytes`. False when the
    // choice is cancelled, or when the file cannot be read (said in an error
    // message naming the file).
    static bool openAndRead(QWidget *parent, const QString &title, const QString &folder, const QStringList &filters,
                            QString *fileName, QByteArray *bytes);
    // A folder (answered from the recorder like the others).
    static Choice folder(QWidget *parent, const QString &title, const QString &start);

    struct Call {
        bool save;
        QString title;
        QStringList filters;
        QString defaultName;
    };
    // While alive, answers dialogs from `answers` (in order; a cancelled choice
    // when they run out) and records each call.
    class Recorder {
    public:
        Recorder();
        ~Recorder();
        QList<Choice> answers;
        QList<Call> calls;
        void answer(const QString &fileName, int filterIndex = 0) { answers.append({true, fileName, filterIndex}); }
        void cancel() { answers.append({false, QString(), 0}); }
    };
};
