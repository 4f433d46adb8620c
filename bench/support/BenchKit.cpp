#include "BenchKit.h"

#include "core/Session.h"
#include "support/TestDb.h"

#include <QDate>

#include <algorithm>
#include <sys/resource.h>

namespace BenchKit {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

double medianMs(const std::function<void()> &work, int runs)
{
    work();
    QList<double> ms;
    for (int i = 0; i < runs; ++i)
        ms << timed(work);
    return median(ms);
}

void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool openDatabase(QTextStream &out, const QString &prefix)
{
    QString why;
    if (!TestDb::setUp(&why)) {
        out << prefix << "database not available: " << why << "\n";
        out.flush();
        return false;
    }
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
    Session::current().businessDate = QDate::currentDate();
    return true;
}

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace BenchKit
