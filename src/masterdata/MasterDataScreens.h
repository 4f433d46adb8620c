#pragma once
// Registers the screens of this subsystem (clients, suppliers, goods, category trees, small dictionaries and the company profile)
// with the screen registry; called once by the program's start-up.
void RegisterMasterDataScreens();
