-- The next document number is taken while a save holds the write lock, so it
-- must not read every number of the table. Each numbered column gets an index
-- on (head, sequence): the head is the number without its trailing digits and
-- hyphens (the prefixes), the sequence the integer behind the last "-".
-- Numbering walks the few distinct heads and reads one entry per head.

create index ix_TSend_SendCode_num on TSend (%NUMHEAD:SendCode%, %NUMSEQ:SendCode%);
create index ix_TQuo_QuoACode_num on TQuo (%NUMHEAD:QuoACode%, %NUMSEQ:QuoACode%);
create index ix_TSample_SpCode_num on TSample (%NUMHEAD:SpCode%, %NUMSEQ:SpCode%);
create index ix_TContactLetter_CLCode_num on TContactLetter (%NUMHEAD:CLCode%, %NUMSEQ:CLCode%);
create index ix_TCheck_PjACode_num on TCheck (%NUMHEAD:PjACode%, %NUMSEQ:PjACode%);
create index ix_TSignInvoice_SiCode_num on TSignInvoice (%NUMHEAD:SiCode%, %NUMSEQ:SiCode%);
create index ix_TPayAndRec_PrCode_num on TPayAndRec (%NUMHEAD:PrCode%, %NUMSEQ:PrCode%);
create index ix_TLeave_LCode_num on TLeave (%NUMHEAD:LCode%, %NUMSEQ:LCode%);
create index ix_TTravel_TCode_num on TTravel (%NUMHEAD:TCode%, %NUMSEQ:TCode%);
create index ix_TStockList_SlCode_num on TStockList (%NUMHEAD:SlCode%, %NUMSEQ:SlCode%);
create index ix_TPrivateCar_PCarCode_num on TPrivateCar (%NUMHEAD:PCarCode%, %NUMSEQ:PCarCode%);
create index ix_TPactPAndRs_PprACode_num on TPactPAndRs (%NUMHEAD:PprACode%, %NUMSEQ:PprACode%);
create index ix_TPactWarning_PwACode_num on TPactWarning (%NUMHEAD:PwACode%, %NUMSEQ:PwACode%);
create index ix_TWriteOffsBill_WobACode_num on TWriteOffsBill (%NUMHEAD:WobACode%, %NUMSEQ:WobACode%);
