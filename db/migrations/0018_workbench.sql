-- 工作台: the start page's figures and what they need.
--
-- A contract made by 复制为合同 keeps the number of the quotation it was
-- copied from, so that the conversion of quotations into contracts is
-- counted from real links; the contract page shows it and the contract
-- search finds by it.
alter table TQuo add column QuoFromACode %TEXT%;
create index ix_TQuo_From on TQuo (QuoFromACode);

-- The amounts of documents are the totals of their line items: the lines of
-- a document are read from the index alone, with their amounts, goods and
-- quantities.
create index ix_TQuos_Amounts on TQuos (QuosACode, ItemID, QuosMoney, BillGoodsCode, QuosNumber);

-- Months of the income and expense register; warnings by their end date.
create index ix_TPayAndRec_Date on TPayAndRec (PrDate);
create index ix_TPactWarning_EDate on TPactWarning (PwEDate);

-- Whether the start page opens as the first tab after login, and which
-- kinds of payment records are money paid out rather than received (one a
-- line): the receivables count the others as receipts.
insert into SysConfig (ConfigID,ConfigType,ConfigCode,ConfigName,ConfigInt,ConfigValue,ConfigText,ConfigFloat,ConfigDate,ConfigRemark) values (41,'系统','S01QP201','登录后打开工作台',0,true,'',0.0,null,'');
insert into SysConfig (ConfigID,ConfigType,ConfigCode,ConfigName,ConfigInt,ConfigValue,ConfigText,ConfigFloat,ConfigDate,ConfigRemark) values (42,'报价合同','S01QP202','不计入已收款的收付类别',0,false,'采购付款',0.0,null,'');
