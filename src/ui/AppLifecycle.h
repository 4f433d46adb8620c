#pragma once
// Ending the program from a screen: after a restore the program ends and the
// user starts it again; after a compaction it starts itself anew. The
// program's start-up installs what that means; tests install a recorder.

#include <functional>

namespace AppLifecycle {
using Handler = std::function<void(bool restart)>;
void setHandler(Handler handler);
// Ends the program (and starts it again when `restart`); does nothing when
// no handler is installed.
void end(bool restart);
}
