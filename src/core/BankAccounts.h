#pragma once
// The firm's bank accounts (TBankAccount): kind (from the list "账户类别"),
// holder, bank and account number. The income and expense register picks
// its bank from these rows.

class RecordSet;

namespace BankAccounts {
// Opens `rs` on every account, in the order they were entered.
void open(RecordSet *rs);
// Writes the pending rows; returns the number of rows that failed.
int apply(RecordSet *rs);
}
