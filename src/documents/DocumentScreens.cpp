#include "DocumentScreens.h"
#include "ChooseClientOrSupplierFrm.h"
#include "QuoteFrm.h"

#include "ui/ScreenRegistry.h"

void RegisterDocumentScreens()
{
    // Each screen of the subsystem registers here as it is built; until then
    // the main window shows its commands as unavailable.
    ScreenRegistry::registerTabScreen<TfrmQuote>(QStringLiteral("TfrmQuote"), QStringLiteral("报价管理"), QStringLiteral("TsQuote"));
    // The counterpart picker serves the registers too, which do not include
    // this subsystem's screens.
    ScreenRegistry::registerPicker(QStringLiteral("TfrmChooseClientOrSupplier"),
                                   [](QWidget *under) { return TfrmChooseClientOrSupplier::choose(under); });
}
