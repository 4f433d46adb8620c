#pragma once
// Registers the screens of this subsystem (quotations and contracts with their lines, charges, searches, warnings and pickers)
// with the screen registry; called once by the program's start-up.
void RegisterDocumentScreens();
