-- Goods codes are a category code and a serial number (eleven digits with
-- the delivered code scheme); the delivered width of the goods list and its
-- pickers showed nine of them. Widened where the firm has kept the delivered
-- width.

update DicGrids set Width=100 where GridID=4 and GridUser='系统默认' and FieldName='GoodsCode' and Width=74;
