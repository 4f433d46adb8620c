#include "DocumentScreens.h"
#include "ChooseClientOrSupplierFrm.h"
#include "FjCalcFrm.h"
#include "KetiFrm.h"
#include "PactFrm.h"
#include "PactWarningFrm.h"
#include "QuoteFrm.h"
#include "SeachPactFrm.h"
#include "SeachQuoteFrm.h"

#include "ui/ScreenRegistry.h"

void RegisterDocumentScreens()
{
    // Each screen of the subsystem registers here as it is built; until then
    // the main window shows its commands as unavailable.
    ScreenRegistry::registerTabScreen<TfrmQuote>(QStringLiteral("TfrmQuote"), QStringLiteral("报价管理"), QStringLiteral("TsQuote"));
    ScreenRegistry::registerTabScreen<TfrmPact>(QStringLiteral("TfrmPact"), QStringLiteral("合同管理"), QStringLiteral("TsPact"));
    ScreenRegistry::registerTabScreen<TfrmSeachQuote>(QStringLiteral("TfrmSeachQuote"), QStringLiteral("报价查询"), QStringLiteral("TsSeachQuote"));
    ScreenRegistry::registerTabScreen<TfrmSeachPact>(QStringLiteral("TfrmSeachPact"), QStringLiteral("合同查询"), QStringLiteral("TsSeachPact"));
    ScreenRegistry::registerModal<TfrmPactWarning>(QStringLiteral("TfrmPactWarning"));
    // The counterpart picker serves the registers too, which do not include
    // this subsystem's screens.
    ScreenRegistry::registerPicker(QStringLiteral("TfrmChooseClientOrSupplier"),
                                   [](QWidget *under) { return TfrmChooseClientOrSupplier::choose(under); });
    // The casing catalogue and the rate sets of the charge sheets, opened
    // from the quote editor's side bar without their select commands.
    ScreenRegistry::registerModal<TfrmKeTi>(QStringLiteral("TfrmKeTi"));
    ScreenRegistry::registerModal<TfrmFjCalc>(QStringLiteral("TfrmFjCalc"));
}
