#pragma once
// Registers the administration screens with the screen registry.
void RegisterAdminScreens();
