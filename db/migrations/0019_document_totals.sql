-- The total of a document's line items (ItemID = 0), as the document
-- prints it, kept on its header by the database itself: whatever writes the
-- lines (the editors, copies, imports, the SQL manager), the total follows.
-- Figures over many documents (the start page's months and receivables)
-- then add up one indexed column per document instead of every line.
alter table TQuo add column QuoItemsMoney %REAL%;
update TQuo set QuoItemsMoney=(select coalesce(sum(QuosMoney),0) from TQuos where TQuos.QuosACode=TQuo.QuoACode and TQuos.ItemID=0);
create index ix_TQuo_Totals on TQuo (QuoFlag, QuoDate, QuoACode, QuoMaker, QuoItemsMoney, BillClientCode);

%SQLITE% create trigger tr_TQuos_Total_Insert after insert on TQuos when new.ItemID=0 begin
    update TQuo set QuoItemsMoney=(select coalesce(sum(QuosMoney),0) from TQuos where QuosACode=new.QuosACode and ItemID=0) where QuoACode=new.QuosACode;
end;
%SQLITE% create trigger tr_TQuos_Total_Delete after delete on TQuos when old.ItemID=0 begin
    update TQuo set QuoItemsMoney=(select coalesce(sum(QuosMoney),0) from TQuos where QuosACode=old.QuosACode and ItemID=0) where QuoACode=old.QuosACode;
end;
%SQLITE% create trigger tr_TQuos_Total_Update after update of QuosMoney, ItemID, QuosACode on TQuos when old.ItemID=0 or new.ItemID=0 begin
    update TQuo set QuoItemsMoney=(select coalesce(sum(QuosMoney),0) from TQuos where QuosACode=old.QuosACode and ItemID=0) where QuoACode=old.QuosACode;
    update TQuo set QuoItemsMoney=(select coalesce(sum(QuosMoney),0) from TQuos where QuosACode=new.QuosACode and ItemID=0) where QuoACode=new.QuosACode;
end;
%SQLITE% create trigger tr_TQuo_Total_Insert after insert on TQuo begin
    update TQuo set QuoItemsMoney=(select coalesce(sum(QuosMoney),0) from TQuos where QuosACode=new.QuoACode and ItemID=0) where QuoID=new.QuoID;
end;
%SQLITE% create trigger tr_TQuo_Total_Code after update of QuoACode on TQuo begin
    update TQuo set QuoItemsMoney=(select coalesce(sum(QuosMoney),0) from TQuos where QuosACode=new.QuoACode and ItemID=0) where QuoID=new.QuoID;
end;

%POSTGRES% create function vantor_tquos_total() returns trigger language plpgsql as $$
begin
    if tg_op <> 'INSERT' and old.ItemID = 0 then
        update TQuo set QuoItemsMoney=(select coalesce(sum(QuosMoney),0) from TQuos where QuosACode=old.QuosACode and ItemID=0) where QuoACode=old.QuosACode;
    end if;
    if tg_op <> 'DELETE' and new.ItemID = 0 then
        update TQuo set QuoItemsMoney=(select coalesce(sum(QuosMoney),0) from TQuos where QuosACode=new.QuosACode and ItemID=0) where QuoACode=new.QuosACode;
    end if;
    return null;
end
$$;
%POSTGRES% create trigger tr_TQuos_Total after insert or delete or update of QuosMoney, ItemID, QuosACode on TQuos for each row execute function vantor_tquos_total();
%POSTGRES% create function vantor_tquo_total() returns trigger language plpgsql as $$
begin
    new.QuoItemsMoney := (select coalesce(sum(QuosMoney),0) from TQuos where QuosACode=new.QuoACode and ItemID=0);
    return new;
end
$$;
%POSTGRES% create trigger tr_TQuo_Total before insert or update of QuoACode on TQuo for each row execute function vantor_tquo_total();
