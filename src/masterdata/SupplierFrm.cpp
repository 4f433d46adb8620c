/*
 * Reuses the client list spec, asked for with the supplier group.
 */
#include "SupplierFrm.h"
#include "ClientFrm.h"

TfrmSupplier::TfrmSupplier(QWidget *parent) : PagedListScreen(TfrmClient::spec(QStringLiteral("供应商")), parent) {}
