-- Goods reach the component grids through the goods picker, as they reach
-- the line-item grids: the goods column of grids 16 and 18 drops the picker
-- down and takes back the same values as grids 15 and 17.
update DicGrids set ButtonStyle=18, DDPassFieldNames='BillGoodsCode', DDAssignBackFieldNames='BillGoodsCode;QuosGoodsName;QuosPrice'
 where GridID in (16,18) and FieldName='BillGoodsCode' and ButtonStyle=0;

-- The document grids name the delivery and payment columns in full: the
-- editors label their fields with these captions, and "方式" or "地点" twice
-- on one page does not say which is which.
update DicGrids set Caption='交货方式', Width=case when Width<74 then 74 else Width end where GridID in (11,12,13,14) and FieldName='QuoDeliverMode' and Caption='方式';
update DicGrids set Caption='交货地点', Width=case when Width<74 then 74 else Width end where GridID in (11,12,13,14) and FieldName='QuoDeliverPlace' and Caption='地点';
update DicGrids set Caption='付款方式', Width=case when Width<74 then 74 else Width end where GridID in (11,12,13,14) and FieldName='QuoPayMode' and Caption='方式';
update DicGrids set Caption='付款地点', Width=case when Width<74 then 74 else Width end where GridID in (11,12,13,14) and FieldName='QuoPayPlace' and Caption='地点';

-- The goods picker hands back the quantity typed in it; the line and
-- component grids take it back with the goods and the price.
update DicGrids set DDAssignBackFieldNames='BillGoodsCode;QuosGoodsName;QuosPrice;QuosNumber'
 where GridID in (15,16,17,18) and FieldName='BillGoodsCode' and DDAssignBackFieldNames='BillGoodsCode;QuosGoodsName;QuosPrice';

-- Goods codes and item names of the line grids are wider than the delivered
-- columns (the goods column also carries the picker's button).
update DicGrids set Width=100 where GridID in (15,16,17,18) and FieldName='BillGoodsCode' and Width=74;
update DicGrids set Width=140 where GridID in (15,16,17,18) and FieldName='QuosGoodsName' and Width=74;
