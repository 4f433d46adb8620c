/*
 * Builds the supplier record window by giving TfrmClientEdit a Kind with supplier captions and
 * S03B03 rights.
 */
#include "SupplierEditFrm.h"

TfrmSupplierEdit::TfrmSupplierEdit(PagedListScreen *list, int mode, QWidget *parent)
    : TfrmClientEdit(Kind{"TfrmSupplierEdit", QStringLiteral("供应商"), QStringLiteral("供应商资料"), QStringLiteral("S03B03B02"),
                          QStringLiteral("S03B03B03"), QStringLiteral("S03B03B04"), QStringLiteral("S03B03B05"), false},
                     list, mode, parent)
{
}
