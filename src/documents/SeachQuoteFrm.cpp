/*
 * Connects the quotation search screen to the shared document search under its own class name and
 * caption.
 */
#include "SeachQuoteFrm.h"

TfrmSeachQuote::TfrmSeachQuote(QWidget *parent)
    : DocumentSearchScreen("TfrmSeachQuote", DocumentKind::quotation(), QStringLiteral("报价查询"), parent)
{
}
