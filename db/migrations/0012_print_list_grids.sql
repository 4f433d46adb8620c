-- The label list showed only its two notes: a label could not be told from
-- another. Its texts, dates and numbers are shown, where the layout is still
-- the delivered one (a firm that changed a column keeps its change). The
-- age of a work card and the label numbers are whole numbers, as their edit
-- fields show them, not with two decimals.

update DicGrids set Show=1 where GridID=25 and GridUser='系统默认' and FieldName='LbText01' and Caption='文本01' and Show=0;
update DicGrids set Show=1 where GridID=25 and GridUser='系统默认' and FieldName='LbText02' and Caption='文本02' and Show=0;
update DicGrids set Show=1 where GridID=25 and GridUser='系统默认' and FieldName='LbText03' and Caption='文本03' and Show=0;
update DicGrids set Show=1 where GridID=25 and GridUser='系统默认' and FieldName='LbText04' and Caption='文本04' and Show=0;
update DicGrids set Show=1 where GridID=25 and GridUser='系统默认' and FieldName='LbText05' and Caption='文本05' and Show=0;
update DicGrids set Show=1 where GridID=25 and GridUser='系统默认' and FieldName='LbText06' and Caption='文本06' and Show=0;
update DicGrids set Show=1 where GridID=25 and GridUser='系统默认' and FieldName='LbText07' and Caption='文本07' and Show=0;
update DicGrids set Show=1 where GridID=25 and GridUser='系统默认' and FieldName='LbText08' and Caption='文本08' and Show=0;
update DicGrids set Show=1 where GridID=25 and GridUser='系统默认' and FieldName='LbText09' and Caption='文本09' and Show=0;
update DicGrids set Show=1 where GridID=25 and GridUser='系统默认' and FieldName='LbDate01' and Caption='日期01' and Show=0;
update DicGrids set Show=1 where GridID=25 and GridUser='系统默认' and FieldName='LbDate02' and Caption='日期02' and Show=0;
update DicGrids set Show=1 where GridID=25 and GridUser='系统默认' and FieldName='LbDate03' and Caption='日期03' and Show=0;
update DicGrids set Show=1 where GridID=25 and GridUser='系统默认' and FieldName='LbNumber01' and Caption='数值01' and Show=0;
update DicGrids set Show=1 where GridID=25 and GridUser='系统默认' and FieldName='LbNumber02' and Caption='数值02' and Show=0;
update DicGrids set Show=1 where GridID=25 and GridUser='系统默认' and FieldName='LbNumber03' and Caption='数值03' and Show=0;
update DicGrids set Show=1 where GridID=25 and GridUser='系统默认' and FieldName='LbNumber04' and Caption='数值04' and Show=0;
update DicGrids set Show=1 where GridID=25 and GridUser='系统默认' and FieldName='LbNumber05' and Caption='数值05' and Show=0;
update DicGrids set Show=1 where GridID=25 and GridUser='系统默认' and FieldName='LbNumber06' and Caption='数值06' and Show=0;
update DicGrids set DotSize=0 where GridID=26 and GridUser='系统默认' and FieldName='EadAge' and DotSize=2;
update DicGrids set DotSize=0 where GridID=25 and GridUser='系统默认' and FieldName='LbNumber01' and DotSize=2;
update DicGrids set DotSize=0 where GridID=25 and GridUser='系统默认' and FieldName='LbNumber02' and DotSize=2;
update DicGrids set DotSize=0 where GridID=25 and GridUser='系统默认' and FieldName='LbNumber03' and DotSize=2;
update DicGrids set DotSize=0 where GridID=25 and GridUser='系统默认' and FieldName='LbNumber04' and DotSize=2;
update DicGrids set DotSize=0 where GridID=25 and GridUser='系统默认' and FieldName='LbNumber05' and DotSize=2;
update DicGrids set DotSize=0 where GridID=25 and GridUser='系统默认' and FieldName='LbNumber06' and DotSize=2;
