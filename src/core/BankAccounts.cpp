/*
 * Opens the bank account rows into a RecordSet and writes its changes back by BaID.
 */
#include "BankAccounts.h"
#include "RecordSet.h"

void BankAccounts::open(RecordSet *rs)
{
    rs->setQuery(QStringLiteral("select * from TBankAccount order by BaID"));
    rs->open();
    rs->fetchAll();
}

int BankAccounts::apply(RecordSet *rs)
{
    return rs->applyUpdates(QStringLiteral("TBankAccount"), {QStringLiteral("BaID")});
}
