-- Searches filter every register and the contract records by a date range
-- (income and expense and the warnings have theirs already);
-- without an index each of them read the whole table.

create index if not exists ix_TWriteOffsBill_WobDate on TWriteOffsBill (WobDate);
create index if not exists ix_TWriteOffsBill_WobBillDate on TWriteOffsBill (WobBillDate);
create index if not exists ix_TWriteOffsBill_WobBillDeliveryDate on TWriteOffsBill (WobBillDeliveryDate);
create index if not exists ix_TSignInvoice_SiDate on TSignInvoice (SiDate);
create index if not exists ix_TCheck_PjDate on TCheck (PjDate);
create index if not exists ix_TStockList_SlDate on TStockList (SlDate);
create index if not exists ix_TSend_SendDate on TSend (SendDate);
create index if not exists ix_TSample_SpDate on TSample (SpDate);
create index if not exists ix_TLeave_LDate on TLeave (LDate);
create index if not exists ix_TTravel_TDate on TTravel (TDate);
create index if not exists ix_TPrivateCar_PCarDate on TPrivateCar (PCarDate);
create index if not exists ix_TContactLetter_CLDate on TContactLetter (CLDate);
create index if not exists ix_TPactPAndRs_PprDate on TPactPAndRs (PprDate);
