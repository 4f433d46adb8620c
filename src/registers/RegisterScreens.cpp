/*
 * Registers a screen factory for every register under its window class name and tab. Each
 * definition gets an edit-screen factory and, when it has a search screen, a search-screen
 * factory. Five registers bring their own hooks and eight use empty ones. A picker named
 * TfrmChooseBankForPayAndRec is registered alongside them.
 */
#include "RegisterScreens.h"
#include "ChooseBankForPayAndRecFrm.h"
#include "FinanceRegisters.h"
#include "OfficeRegisters.h"
#include "RegisterSearchScreen.h"

#include "ui/ScreenRegistry.h"

namespace {
// A register's edit screen, and its search screen when it has one, under
// their window class names and tab names.
void registerRegister(const RegisterDef &def, const RegisterHooks &hooks)
{
    // The lambdas capture the definition and hooks by value, so the factories stay valid after
    // this function returns, and each opened tab gets a fresh screen under the given parent.
    ScreenRegistry::registerTab(ScreenRegistry::TabInfo{def.editClass, def.caption, def.editTab},
                                [def, hooks](QWidget *parent) -> QWidget * { return new RegisterEditScreen(def, hooks, parent); });
    if (def.hasSearch())
        ScreenRegistry::registerTab(ScreenRegistry::TabInfo{def.searchClass, def.searchCaption, def.searchTab},
                                    [def, hooks](QWidget *parent) -> QWidget * { return new RegisterSearchScreen(def, hooks, parent); });
}
} // namespace

void RegisterRegisterScreens()
{
    registerRegister(RegisterDefs::payAndRec(), PayAndRecHooks());
    registerRegister(RegisterDefs::writeOffsBill(), WriteOffsBillHooks());
    registerRegister(RegisterDefs::signInvoice(), SignInvoiceHooks());
    registerRegister(RegisterDefs::cheque(), CheckHooks());
    registerRegister(RegisterDefs::send(), SendHooks());
    // These registers get default-constructed hooks, so both hook functions are empty.
    for (const RegisterDef &def : {RegisterDefs::sample(), RegisterDefs::leave(), RegisterDefs::travel(), RegisterDefs::privateCar(), RegisterDefs::contactLetter(),
                                   RegisterDefs::stockList(), RegisterDefs::workCard(), RegisterDefs::label()})
        registerRegister(def, {});
    // The picker dialog lives only for this call. Whatever choose returns goes straight back to
    // the runPicker caller.
    ScreenRegistry::registerPicker(QStringLiteral("TfrmChooseBankForPayAndRec"), [](QWidget *under) {
        TfrmChooseBankForPayAndRec picker(under);
        return picker.choose(under);
    });
}
