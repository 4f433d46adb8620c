-- The role list (grid 8) was delivered with the operator list's captions:
-- roles were headed 操作员编号, 操作员名称 and 操作员. They are headed as the
-- role tab names them, where the firm has kept the delivered captions.
update DicGrids set Caption='角色编号', XLSField='角色编号' where GridID=8 and FieldName='OperatorCode' and Caption='操作员编号';
update DicGrids set Caption='角色名称', XLSField='角色名称' where GridID=8 and FieldName='OperatorName' and Caption='操作员名称';
update DicGrids set Caption='角色', XLSField='角色' where GridID=8 and FieldName='OperatorType' and Caption='操作员';
