#include "DocumentScreens.h"
#include "ChooseClientOrSupplierFrm.h"
#include "FjCalcFrm.h"
#include "KetiFrm.h"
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
    // The casing catalogue and the rate sets of the charge sheets, opened
    // from the quote editor's side bar without their select commands.
    ScreenRegistry::registerModal<TfrmKeTi>(QStringLiteral("TfrmKeTi"));
    ScreenRegistry::registerModal<TfrmFjCalc>(QStringLiteral("TfrmFjCalc"));
}
