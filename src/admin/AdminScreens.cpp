#include "AdminScreens.h"

void RegisterAdminScreens()
{
}
