-- Counts are whole numbers and their edit fields show them so: parcels,
-- invoices, attachments, ages, days and hours, quantities requested. Their
-- columns were delivered with two decimals ("2.00", "34.00"); they show none
-- where the firm has kept the delivered display format.

update DicGrids set DotSize=0 where GridID=6 and GridUser='系统默认' and FieldName='SendNumber' and DotSize=2;
update DicGrids set DotSize=0 where GridID=21 and GridUser='系统默认' and FieldName='SiInvoiceAmount' and DotSize=2;
update DicGrids set DotSize=0 where GridID=23 and GridUser='系统默认' and FieldName='PrAnnexAmount' and DotSize=2;
update DicGrids set DotSize=0 where GridID=37 and GridUser='系统默认' and FieldName='PrAnnexAmount' and DotSize=2;
update DicGrids set DotSize=0 where GridID=27 and GridUser='系统默认' and FieldName='LAge' and DotSize=2;
update DicGrids set DotSize=0 where GridID=27 and GridUser='系统默认' and FieldName='LDayAmount' and DotSize=2;
update DicGrids set DotSize=0 where GridID=27 and GridUser='系统默认' and FieldName='LHourAmount' and DotSize=2;
update DicGrids set DotSize=0 where GridID=28 and GridUser='系统默认' and FieldName='TAge' and DotSize=2;
update DicGrids set DotSize=0 where GridID=28 and GridUser='系统默认' and FieldName='TDayAmount' and DotSize=2;
update DicGrids set DotSize=0 where GridID=28 and GridUser='系统默认' and FieldName='THourAmount' and DotSize=2;
update DicGrids set DotSize=0 where GridID=31 and GridUser='系统默认' and FieldName='SpAmount' and DotSize=2;
