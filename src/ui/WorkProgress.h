#pragma once
// Long work (backup, restore, compaction) runs on the one user-interface
// thread and reports how far it is through a sink; this shows that in a
// progress window with 取消 and keeps the program responsive meanwhile. The
// work decides where stopping is safe: it asks the sink, which answers false
// once 取消 was pressed.

#include <QString>
#include <functional>

class QProgressDialog;
class QWidget;

class WorkProgress {
public:
    WorkProgress(QWidget *parent, const QString &title, const QString &label, bool cancellable = true);
    ~WorkProgress();
    WorkProgress(const WorkProgress &) = delete;
    WorkProgress &operator=(const WorkProgress &) = delete;

    // 0..100, or -1 while the end cannot be told (a moving bar).
    std::function<bool(int percent)> sink();
    bool cancelled() const { return m_cancelled; }
    QProgressDialog *dialog() const { return m_dialog; }

    // Tests: while set, every window answers "stop" once it has been told
    // `percent` or more, or a figure it cannot show (-1: never).
    static void setStopAt(int percent);

private:
    bool report(int percent);
    QProgressDialog *m_dialog;
    bool m_cancelled = false;
};
