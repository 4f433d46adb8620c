-- What an operation concerned, beside the right it used: a sent e-mail
-- names its recipients and the document here.
alter table SysLog add column LogNote %TEXT%;
