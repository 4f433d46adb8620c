-- 合并往来: merging duplicate clients or suppliers into the one kept; and
-- indexes of 工作台 (at the end).
--
-- Two rights of their own: merging counterparts of one kind, and merging a
-- client with a supplier (the administrator's, asked again before it runs).
-- The system administrator role holds both, as it holds every right.
insert into DicAuthority (AuthorityID,AuthorityCode,AuthorityName,AuthorityRemark,Authoritied) values ('0206','S02M06','合并往来','',1);
insert into DicAuthority (AuthorityID,AuthorityCode,AuthorityName,AuthorityRemark,Authoritied) values ('020601','S02M06A01','合并客户与供应商','允许：把客户与供应商合并为一个往来单位（执行前须再次确认）',1);
insert into DicAuthoritys (UserCode,AuthorityID,Authoritied,AuthorityCode,AuthorityName,AuthorityRemark) values ('R001','0206',2,'S02M06','合并往来','');
insert into DicAuthoritys (UserCode,AuthorityID,Authoritied,AuthorityCode,AuthorityName,AuthorityRemark) values ('R001','020601',2,'S02M06A01','合并客户与供应商','允许：把客户与供应商合并为一个往来单位（执行前须再次确认）');

-- What an operation did, where the right's code alone does not say it
-- (which counterparts were merged into which), goes into SysLog.LogNote.

-- 工作台: indexes that hold every column its statements read, so that the
-- database answers from the index alone instead of fetching each row:
-- what was received on each contract (receivables by age and by client),
-- whether a contract was copied from a quotation (the conversion per month),
-- and the income and expense entries of twelve months with their amounts.
create index ix_TPactPAndRs_Received on TPactPAndRs (QuoACode, PprType, PprSJMoney);
create index ix_TQuo_FromFlag on TQuo (QuoFromACode, QuoFlag, QuoMaker);
create index ix_TPayAndRec_Month on TPayAndRec (PrDate, POrR, PrCode, PrResponsiDept);
create index ix_TPayAndRecs_Money on TPayAndRecs (PrCode, PrsMoney);
