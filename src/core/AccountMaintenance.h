#pragma once
// Maintenance of an account set from the program settings: rows missing from
// SysConfig and DicAuthority are added from the default database, and clients
// carried over twice from an old data set are merged.
//
// The default database is the one the program delivers: its schema and seed
// rows are the migrations built into the program, so it is made afresh, as a
// temporary SQLite file migrated from nothing, whenever it is needed.

namespace AccountMaintenance {
// Adds the SysConfig codes the default database has and the account set
// lacks; every existing row keeps its values. One transaction; returns the
// number of rows added.
int syncConfigFromDefault();
// The same for the rights catalogue (DicAuthority, by AuthorityID).
int syncAuthorityFromDefault();
// Of clients ("客户") with codes like "LS-OLD-%" that agree in name, legal
// person, telephone and fax, keeps the first one met (lowest ClientID) and
// deletes the others. One transaction; returns the number deleted.
int repairDuplicateClients();
}
