/*
 * Holds one process-wide Session, plus a business day that falls back to today.
 */
#include "Session.h"

Session &Session::current()
{
    // A function-local static, created on first call and shared afterwards.
    static Session s;
    return s;
}

QDate Session::businessDay()
{
    const QDate d = current().businessDate;
    return d.isValid() ? d : QDate::currentDate();
}
