-- The contract search (grid 14) names its columns as the contract editor
-- does; it was delivered with the quotation search's captions.
update DicGrids set Caption='合同类别', XLSField='合同类别' where GridID=14 and FieldName='QuoType' and Caption='报价类别';
update DicGrids set Caption='合同主题', XLSField='合同主题' where GridID=14 and FieldName='QuoTitle' and Caption='报价主题';
update DicGrids set Caption='经办人', XLSField='经办人' where GridID=14 and FieldName='Quoter' and Caption='报价员';
