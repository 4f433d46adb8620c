/*
 * Connects the contract search screen to the shared document search under its own class name and
 * caption.
 */
#include "SeachPactFrm.h"

TfrmSeachPact::TfrmSeachPact(QWidget *parent)
    : DocumentSearchScreen("TfrmSeachPact", DocumentKind::contract(), QStringLiteral("合同查询"), parent)
{
}
