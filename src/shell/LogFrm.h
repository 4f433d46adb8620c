#pragma once
// Operation log viewer (TfrmLog) and its right chooser.

// Registers "TfrmLog" (modal) with the screen registry.
void RegisterLogScreens();
