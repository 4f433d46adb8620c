#include "Session.h"

Session &Session::current()
{
    static Session s;
    return s;
}
