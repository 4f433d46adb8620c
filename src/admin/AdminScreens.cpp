#include "AdminScreens.h"
#include "Fr3MngFrm.h"
#include "OperatorMngFrm.h"

#include "ui/ScreenRegistry.h"

void RegisterAdminScreens()
{
    // 报表配置, right S01M06A02 (checked by the main window's command).
    ScreenRegistry::registerTabScreen<TfrmFr3Mng>(QStringLiteral("TfrmFr3Mng"), QStringLiteral("报表配置"), QStringLiteral("TsFr3Mng"));
    // 管理操作员, right S01M03 (checked by the main window's command).
    ScreenRegistry::registerTabScreen<TfrmOperatorMng>(QStringLiteral("TfrmOperatorMng"), QStringLiteral("管理操作员"), QStringLiteral("TsOperatorMng"));
}
