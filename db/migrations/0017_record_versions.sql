-- Every record a window edits carries a version: each save sends the one it
-- read and is refused when the stored row has moved on (another workstation
-- saved or deleted it meanwhile). Beside it, who made that save and when, so
-- the refusal can say so. The columns are named after the table's identity
-- (QuoID: QuoRowVersion, QuoRowEditor, QuoRowEdited). Rows stored before
-- start at version 0 with no editor.

alter table TQuo add column QuoRowVersion %INT% not null default 0;
alter table TQuo add column QuoRowEditor %TEXT%;
alter table TQuo add column QuoRowEdited %DATETIME%;

alter table TPayAndRec add column PrRowVersion %INT% not null default 0;
alter table TPayAndRec add column PrRowEditor %TEXT%;
alter table TPayAndRec add column PrRowEdited %DATETIME%;

alter table TWriteOffsBill add column WobRowVersion %INT% not null default 0;
alter table TWriteOffsBill add column WobRowEditor %TEXT%;
alter table TWriteOffsBill add column WobRowEdited %DATETIME%;

alter table TSignInvoice add column SiRowVersion %INT% not null default 0;
alter table TSignInvoice add column SiRowEditor %TEXT%;
alter table TSignInvoice add column SiRowEdited %DATETIME%;

alter table TCheck add column PjRowVersion %INT% not null default 0;
alter table TCheck add column PjRowEditor %TEXT%;
alter table TCheck add column PjRowEdited %DATETIME%;

alter table TSend add column SendRowVersion %INT% not null default 0;
alter table TSend add column SendRowEditor %TEXT%;
alter table TSend add column SendRowEdited %DATETIME%;

alter table TSample add column SpRowVersion %INT% not null default 0;
alter table TSample add column SpRowEditor %TEXT%;
alter table TSample add column SpRowEdited %DATETIME%;

alter table TLeave add column LRowVersion %INT% not null default 0;
alter table TLeave add column LRowEditor %TEXT%;
alter table TLeave add column LRowEdited %DATETIME%;

alter table TTravel add column TRowVersion %INT% not null default 0;
alter table TTravel add column TRowEditor %TEXT%;
alter table TTravel add column TRowEdited %DATETIME%;

alter table TPrivateCar add column PCarRowVersion %INT% not null default 0;
alter table TPrivateCar add column PCarRowEditor %TEXT%;
alter table TPrivateCar add column PCarRowEdited %DATETIME%;

alter table TContactLetter add column CLRowVersion %INT% not null default 0;
alter table TContactLetter add column CLRowEditor %TEXT%;
alter table TContactLetter add column CLRowEdited %DATETIME%;

alter table TStockList add column SlRowVersion %INT% not null default 0;
alter table TStockList add column SlRowEditor %TEXT%;
alter table TStockList add column SlRowEdited %DATETIME%;

alter table TEAD add column EadRowVersion %INT% not null default 0;
alter table TEAD add column EadRowEditor %TEXT%;
alter table TEAD add column EadRowEdited %DATETIME%;

alter table TLabel add column LbRowVersion %INT% not null default 0;
alter table TLabel add column LbRowEditor %TEXT%;
alter table TLabel add column LbRowEdited %DATETIME%;

alter table TGoods add column GoodsRowVersion %INT% not null default 0;
alter table TGoods add column GoodsRowEditor %TEXT%;
alter table TGoods add column GoodsRowEdited %DATETIME%;

alter table TClient add column ClientRowVersion %INT% not null default 0;
alter table TClient add column ClientRowEditor %TEXT%;
alter table TClient add column ClientRowEdited %DATETIME%;

alter table DicOperator add column OperatorRowVersion %INT% not null default 0;
alter table DicOperator add column OperatorRowEditor %TEXT%;
alter table DicOperator add column OperatorRowEdited %DATETIME%;

alter table SysConfig add column ConfigRowVersion %INT% not null default 0;
alter table SysConfig add column ConfigRowEditor %TEXT%;
alter table SysConfig add column ConfigRowEdited %DATETIME%;
