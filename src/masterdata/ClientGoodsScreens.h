#pragma once
// Registers the client, supplier and goods lists, the duplicate search and
// the goods drop-down picker with the screen registry.
void RegisterClientGoodsScreens();
