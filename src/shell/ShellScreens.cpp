#include "ShellScreens.h"
#include "LogFrm.h"

void RegisterShellScreens()
{
    RegisterLogScreens();
}
