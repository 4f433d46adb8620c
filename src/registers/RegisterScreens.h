#pragma once
// Registers the screens of this subsystem (the register engine and the office and finance registers built on it)
// with the screen registry; called once by the program's start-up.
void RegisterRegisterScreens();
