#include "LogFrm.h"

void RegisterLogScreens()
{
}
