#include "MasterDataScreens.h"
#include "ClientGoodsScreens.h"

#include "BankAccountFrm.h"
#include "CompanyFrm.h"
#include "OtherFrm.h"
#include "PostalAreaFrm.h"
#include "TypeFrm.h"
#include "ui/ScreenRegistry.h"

void RegisterMasterDataScreens()
{
    // "ShowTypeForm|<group>" and "ShowOtherForm|<type>|<caption>": the
    // category tree of a group and the choice list of a type.
    ScreenRegistry::registerDialog(QStringLiteral("ShowTypeForm"), ScreenRegistry::DialogRunnerWithArgs([](QWidget *parent, const QStringList &args) {
                                       ShowTypeForm(args.value(0), parent);
                                   }));
    ScreenRegistry::registerDialog(QStringLiteral("ShowOtherForm"), ScreenRegistry::DialogRunnerWithArgs([](QWidget *parent, const QStringList &args) {
                                       if (!args.value(0).isEmpty())
                                           ShowOtherForm(args.value(0), args.value(1), parent);
                                   }));
    ScreenRegistry::registerModal<TfrmPostalArea>(QStringLiteral("TfrmPostalArea"));
    ScreenRegistry::registerModal<TfrmBankAccount>(QStringLiteral("TfrmBankAccount"));
    ScreenRegistry::registerModal<TfrmCompany>(QStringLiteral("TfrmCompany"));
    // Each screen of the subsystem registers here as it is built; until then
    // the main window shows its commands as unavailable.
    RegisterClientGoodsScreens();
}
