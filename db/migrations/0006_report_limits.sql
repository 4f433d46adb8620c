-- Limits of report scripts: a template's expressions are stopped after this
-- many seconds for a whole report, or when the program has grown by this many
-- megabytes while preparing it.

insert into SysConfig (ConfigID,ConfigType,ConfigCode,ConfigName,ConfigInt,ConfigValue,ConfigText,ConfigFloat,ConfigDate,ConfigRemark) values (19,'系统','S01QP102','报表脚本执行时间上限（秒）',10,false,'',0.0,null,'');
insert into SysConfig (ConfigID,ConfigType,ConfigCode,ConfigName,ConfigInt,ConfigValue,ConfigText,ConfigFloat,ConfigDate,ConfigRemark) values (20,'系统','S01QP103','报表脚本内存上限（MB）',1024,false,'',0.0,null,'');
