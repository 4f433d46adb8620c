#include "MasterDataScreens.h"
#include "ClientGoodsScreens.h"

#include "ui/ScreenRegistry.h"

void RegisterMasterDataScreens()
{
    // Each screen of the subsystem registers here as it is built; until then
    // the main window shows its commands as unavailable.
    RegisterClientGoodsScreens();
}
