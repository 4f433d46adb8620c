#pragma once
// Registers the shell's own screens (the operation log viewer) with the
// screen registry; called once by the program's start-up.
void RegisterShellScreens();
