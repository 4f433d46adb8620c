#include "WorkProgress.h"

#include <QApplication>
#include <QProgressDialog>

namespace {
int &stopAt()
{
    static int at = -1;
    return at;
}
}

void WorkProgress::setStopAt(int percent)
{
    stopAt() = percent;
}

WorkProgress::WorkProgress(QWidget *parent, const QString &title, const QString &label, bool cancellable)
    : m_dialog(new QProgressDialog(label, cancellable ? QStringLiteral("取消") : QString(), 0, 100, parent))
{
    m_dialog->setObjectName(QStringLiteral("dlgWorkProgress"));
    m_dialog->setWindowTitle(title);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    // Short work finishes without a window flashing up.
    m_dialog->setMinimumDuration(400);
    m_dialog->setMinimumWidth(360);
    m_dialog->setValue(0);
}

WorkProgress::~WorkProgress()
{
    // Gone at once: a message shown next must not find the window again (its
    // delayed showing would bring it back over the message).
    m_dialog->reset();
    delete m_dialog;
}

std::function<bool(int)> WorkProgress::sink()
{
    return [this](int percent) { return report(percent); };
}

bool WorkProgress::report(int percent)
{
    if (percent < 0) {
        m_dialog->setMaximum(0);
    } else {
        if (m_dialog->maximum() == 0)
            m_dialog->setMaximum(100);
        m_dialog->setValue(qBound(0, percent, 100));
    }
    QApplication::processEvents();
    if (m_dialog->wasCanceled())
        m_cancelled = true;
    if (stopAt() >= 0 && (percent >= stopAt() || percent < 0))
        m_cancelled = true;
    return !m_cancelled;
}
