#pragma once
// What the finance registers add to the register engine: the summary pick
// list and the bank picker of income and expense, the duplicated invoice
// line of invoice sign-off, the amount in capitals and the payer and payee
// look-ups of cheques.

#include "RegisterEditScreen.h"

RegisterHooks PayAndRecHooks();
RegisterHooks WriteOffsBillHooks();
RegisterHooks SignInvoiceHooks();
RegisterHooks CheckHooks();

// Rows the summary drop-down shows for `entries` choices: 6, or 10, 12, 15
// or 20 once there are at least that many.
int SummaryDropDownRows(int entries);
