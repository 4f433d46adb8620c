/*
 * The date lives only in the session; the single notifier object emits changed() only when set()
 * stores a date different from the one stored.
 */
#include "BusinessDate.h"
#include "core/Session.h"

BusinessDate *BusinessDate::instance()
{
    static BusinessDate *notifier = new BusinessDate;
    return notifier;
}

void BusinessDate::set(const QDate &date)
{
    QDate &stored = Session::current().businessDate;
    if (stored == date)
        return;
    stored = date;
    emit instance()->changed(date);
}

QDate BusinessDate::current()
{
    return Session::current().businessDate;
}
