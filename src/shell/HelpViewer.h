#pragma once
// The user guide inside the program, for a desktop where no browser can open
// it: the guide's HTML with its table of contents links.

#include <QWidget>

class QTextBrowser;

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(const QString &file, QWidget *parent = nullptr);
    // Shows the guide in the one viewer window, created when absent.
    static HelpViewer *showFile(const QString &file);
    QString file() const { return m_file; }

private:
    QString m_file;
    QTextBrowser *m_text;
};
