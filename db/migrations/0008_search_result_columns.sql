-- The search results are one row per document line: grids 12 (报价查询) and
-- 14 (合同查询) show the counterpart's name and the line's goods, alias,
-- quantity, price and amount right after the subject, so that the rows of
-- one document can be told apart. The contract search names its columns as
-- the contract editor does.
update DicGrids set ShowID=ShowID+6 where GridID in (12,14) and ShowID>6;
insert into DicGrids (GridID,ShowID,FieldName,Caption,Width,Show,SumField,DotSize,TitleButton,ButtonStyle,DDPassFieldNames,DDAssignBackFieldNames,ReadOnly,TrueField,Color,GridUser,XLSField)
 select GridID,7,'ClientName','对方单位',160,1,0,0,0,0,'','',1,1,'','系统默认','对方单位' from DicGrid where GridID in (12,14);
insert into DicGrids (GridID,ShowID,FieldName,Caption,Width,Show,SumField,DotSize,TitleButton,ButtonStyle,DDPassFieldNames,DDAssignBackFieldNames,ReadOnly,TrueField,Color,GridUser,XLSField)
 select GridID,8,'GoodsName','商品名称',100,1,0,0,0,0,'','',1,1,'','系统默认','商品名称' from DicGrid where GridID in (12,14);
insert into DicGrids (GridID,ShowID,FieldName,Caption,Width,Show,SumField,DotSize,TitleButton,ButtonStyle,DDPassFieldNames,DDAssignBackFieldNames,ReadOnly,TrueField,Color,GridUser,XLSField)
 select GridID,9,'QuosGoodsName','项目别名',120,1,0,0,0,0,'','',1,1,'','系统默认','项目别名' from DicGrid where GridID in (12,14);
insert into DicGrids (GridID,ShowID,FieldName,Caption,Width,Show,SumField,DotSize,TitleButton,ButtonStyle,DDPassFieldNames,DDAssignBackFieldNames,ReadOnly,TrueField,Color,GridUser,XLSField)
 select GridID,10,'QuosNumber','项目数量',74,1,0,2,0,0,'','',1,1,'','系统默认','项目数量' from DicGrid where GridID in (12,14);
insert into DicGrids (GridID,ShowID,FieldName,Caption,Width,Show,SumField,DotSize,TitleButton,ButtonStyle,DDPassFieldNames,DDAssignBackFieldNames,ReadOnly,TrueField,Color,GridUser,XLSField)
 select GridID,11,'QuosPrice','项目单价',80,1,0,2,0,0,'','',1,1,'','系统默认','项目单价' from DicGrid where GridID in (12,14);
insert into DicGrids (GridID,ShowID,FieldName,Caption,Width,Show,SumField,DotSize,TitleButton,ButtonStyle,DDPassFieldNames,DDAssignBackFieldNames,ReadOnly,TrueField,Color,GridUser,XLSField)
 select GridID,12,'QuosMoney','项目金额',90,1,0,2,0,0,'','',1,1,'','系统默认','项目金额' from DicGrid where GridID in (12,14);
update DicGrids set Caption='合同类别', XLSField='合同类别' where GridID=14 and FieldName='QuoType' and Caption='报价类别';
update DicGrids set Caption='合同主题', XLSField='合同主题' where GridID=14 and FieldName='QuoTitle' and Caption='报价主题';
update DicGrids set Caption='经办人', XLSField='经办人' where GridID=14 and FieldName='Quoter' and Caption='报价员';
