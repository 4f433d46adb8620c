// What every benchmark and screenshot helper does the same way: timing with
// medians, and the test database opened with the administrator logged in.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTextStream>

#include <functional>

namespace BenchKit {

// The middle value (the upper one of an even count); 0 for none.
double median(QList<double> values);

// Milliseconds one call of f takes.
template <class F>
double timed(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// The median of runs calls after one call that warms caches.
double medianMs(const std::function<void()> &work, int runs = 15);

// Offscreen unless QT_QPA_PLATFORM asks for a display; before QApplication.
void preferOffscreen();

// The test database (SQLite, or PostgreSQL with VANTOR_TEST_ENGINE=postgres),
// emptied, with the administrator logged in and today as business date.
// Says why on out and returns false when there is none.
bool openDatabase(QTextStream &out, const QString &prefix = QString());

// Peak resident memory of this process so far, in KB.
long peakKb();

} // namespace BenchKit
