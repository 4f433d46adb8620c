-- Searches that find a typed text inside names, specifications and models
-- are served by an index on both engines instead of reading every row.
--
-- SQLite: a trigram full-text table beside each searched table, its rowid the
-- row's identity, kept by triggers in the same transaction as the rows (every
-- write path, imports and clearing included; a restore copies the file whole).
-- It only narrows the rows: like still decides, so what is found stays what
-- the plain comparison finds.
--
-- PostgreSQL: trigram GIN indexes under ilike. The extension ships with the
-- server; where the program's role may not create it the indexes are left out
-- and the searches read the tables as before.

%SQLITE% create virtual table TGoodsText using fts5(GoodsCode, GoodsName, GoodsSpec, GoodsModel, GoodsSupplier, GoodsProduct, tokenize='trigram');
%SQLITE% insert into TGoodsText (rowid, GoodsCode, GoodsName, GoodsSpec, GoodsModel, GoodsSupplier, GoodsProduct) select GoodsID, GoodsCode, GoodsName, GoodsSpec, GoodsModel, GoodsSupplier, GoodsProduct from TGoods;
%SQLITE% create trigger TGoodsText_ai after insert on TGoods begin
    insert into TGoodsText (rowid, GoodsCode, GoodsName, GoodsSpec, GoodsModel, GoodsSupplier, GoodsProduct) values (new.GoodsID, new.GoodsCode, new.GoodsName, new.GoodsSpec, new.GoodsModel, new.GoodsSupplier, new.GoodsProduct);
end;
%SQLITE% create trigger TGoodsText_ad after delete on TGoods begin
    delete from TGoodsText where rowid = old.GoodsID;
end;
%SQLITE% create trigger TGoodsText_au after update of GoodsID, GoodsCode, GoodsName, GoodsSpec, GoodsModel, GoodsSupplier, GoodsProduct on TGoods begin
    delete from TGoodsText where rowid = old.GoodsID;
    insert into TGoodsText (rowid, GoodsCode, GoodsName, GoodsSpec, GoodsModel, GoodsSupplier, GoodsProduct) values (new.GoodsID, new.GoodsCode, new.GoodsName, new.GoodsSpec, new.GoodsModel, new.GoodsSupplier, new.GoodsProduct);
end;

%SQLITE% create virtual table TClientText using fts5(ClientName, ClientLegal, ClientContact, tokenize='trigram');
%SQLITE% insert into TClientText (rowid, ClientName, ClientLegal, ClientContact) select ClientID, ClientName, ClientLegal, ClientContact from TClient;
%SQLITE% create trigger TClientText_ai after insert on TClient begin
    insert into TClientText (rowid, ClientName, ClientLegal, ClientContact) values (new.ClientID, new.ClientName, new.ClientLegal, new.ClientContact);
end;
%SQLITE% create trigger TClientText_ad after delete on TClient begin
    delete from TClientText where rowid = old.ClientID;
end;
%SQLITE% create trigger TClientText_au after update of ClientID, ClientName, ClientLegal, ClientContact on TClient begin
    delete from TClientText where rowid = old.ClientID;
    insert into TClientText (rowid, ClientName, ClientLegal, ClientContact) values (new.ClientID, new.ClientName, new.ClientLegal, new.ClientContact);
end;

%POSTGRES% do $$ begin
    create extension if not exists pg_trgm;
exception when others then
    raise notice 'pg_trgm is not available (%): contains-searches read the tables', sqlerrm;
end $$;
%POSTGRES% do $$ begin
    if exists (select 1 from pg_extension where extname = 'pg_trgm') then
        execute 'create index if not exists ix_TGoods_GoodsCode_trgm on TGoods using gin (GoodsCode gin_trgm_ops)';
        execute 'create index if not exists ix_TGoods_GoodsName_trgm on TGoods using gin (GoodsName gin_trgm_ops)';
        execute 'create index if not exists ix_TGoods_GoodsSpec_trgm on TGoods using gin (GoodsSpec gin_trgm_ops)';
        execute 'create index if not exists ix_TGoods_GoodsModel_trgm on TGoods using gin (GoodsModel gin_trgm_ops)';
        execute 'create index if not exists ix_TGoods_GoodsSupplier_trgm on TGoods using gin (GoodsSupplier gin_trgm_ops)';
        execute 'create index if not exists ix_TGoods_GoodsProduct_trgm on TGoods using gin (GoodsProduct gin_trgm_ops)';
        execute 'create index if not exists ix_TClient_ClientName_trgm on TClient using gin (ClientName gin_trgm_ops)';
        execute 'create index if not exists ix_TClient_ClientLegal_trgm on TClient using gin (ClientLegal gin_trgm_ops)';
        execute 'create index if not exists ix_TClient_ClientContact_trgm on TClient using gin (ClientContact gin_trgm_ops)';
    end if;
end $$;
