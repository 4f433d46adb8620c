#pragma once
// Start-up of the program after the application home is ready: icon theme and
// font, splash window, the hidden main window and the login window.

class TfrmLogin;
class TfrmMain;

struct ShellWindows {
    TfrmMain *main = nullptr;
    TfrmLogin *login = nullptr;
};

namespace ShellStart {
// Icon theme, Chinese locale and Qt translations, font and the message hook
// of the core.
void prepareApplication();
// Shows the splash for `splashMs` (0: no splash), creates the hidden main
// window and shows the login window. Closing either window quits the
// application when `quitOnClose` is set.
ShellWindows start(int splashMs = 2000, bool quitOnClose = true);
}
