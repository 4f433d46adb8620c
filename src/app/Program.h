#pragma once
// The composition root: the one place that knows every subsystem. Start-up
// registers all screens from the list here and installs the services that
// lower layers reach through hooks.

#include <QStringList>

namespace Program {
// The first step after the application object exists, before any window or
// message: the program's name, the Chinese locale and Qt's own texts in
// Chinese.
void prepareApplication();
// Registers the screens of every subsystem with the screen registry.
void registerScreens();
// Hooks of the report engine (messages, file choices).
void installServices();
// What `vantor --list-screens` prints: "screen <ClassName> tab|dialog" per
// registered screen, then "command <objectName> <ClassName> available|unavailable"
// per main-window command.
QStringList screenListing();
}
