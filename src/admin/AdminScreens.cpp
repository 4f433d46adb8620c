#include "AdminScreens.h"
#include "AccountFrm.h"
#include "AppSetFrm.h"
#include "BackupDataBaseFrm.h"
#include "BillSetFrm.h"
#include "ClearDataFrm.h"
#include "FormStyleFrm.h"
#include "Fr3MngFrm.h"
#include "GridStyleFrm.h"
#include "ImportFrm.h"
#include "OperatorMngFrm.h"
#include "RPDesignerFrm.h"
#include "SqlMngFrm.h"

#include "ui/ScreenRegistry.h"

void RegisterAdminScreens()
{
    // 报表配置, right S01M06A02 (checked by the main window's command).
    ScreenRegistry::registerTabScreen<TfrmFr3Mng>(QStringLiteral("TfrmFr3Mng"), QStringLiteral("报表配置"), QStringLiteral("TsFr3Mng"));
    // 报表设计, right S01M06A01 (checked by the main window's command).
    ScreenRegistry::registerModal<TfrmRPDesigner>(QStringLiteral("TfrmRPDesigner"));
    // 管理操作员, right S01M03 (checked by the main window's command).
    ScreenRegistry::registerTabScreen<TfrmOperatorMng>(QStringLiteral("TfrmOperatorMng"), QStringLiteral("管理操作员"), QStringLiteral("TsOperatorMng"));
    // 网格风格 (S01M05C), 后台管理 (S01M05F): tabs; the rights are the main window's commands'.
    ScreenRegistry::registerTabScreen<TfrmGridStyle>(QStringLiteral("TfrmGridStyle"), QStringLiteral("网格风格"), QStringLiteral("TsGridStyle"));
    ScreenRegistry::registerTabScreen<TfrmSqlMng>(QStringLiteral("TfrmSqlMng"), QStringLiteral("后台管理"), QStringLiteral("TsSqlMng"));
    // 帐套属性 (S01M05A), 单据设置 (S01M05B), 程序设置 (S01M05G), 皮肤 (no right).
    ScreenRegistry::registerModal<TfrmAccount>(QStringLiteral("TfrmAccount"));
    ScreenRegistry::registerModal<TfrmBillSet>(QStringLiteral("TfrmBillSet"));
    ScreenRegistry::registerModal<TfrmAppSet>(QStringLiteral("TfrmAppSet"));
    ScreenRegistry::registerModal<TfrmFormStyle>(QStringLiteral("TfrmFormStyle"));
    // 备份与恢复数据库 (S01M08), 压缩和修复数据库 (S01M09), 数据初始化 (S01M04).
    ScreenRegistry::registerModal<TfrmBackupDataBase>(QStringLiteral("TfrmBackupDataBase"));
    ScreenRegistry::registerDialog(QStringLiteral("CompactDatabase"), ScreenRegistry::DialogRunner([](QWidget *parent) { CompactDatabase(parent); }));
    ScreenRegistry::registerModal<TfrmClearData>(QStringLiteral("TfrmClearData"));
    // Imports from spreadsheets, by grid layout: "TfrmImport|4" goods (S01M07A01), "|9" clients (S01M07A02),
    // "|10" suppliers (S01M07A03), "|36" categories, "|26" work cards and "|25" labels; the callers ask the rights.
    ScreenRegistry::registerDialog(QStringLiteral("TfrmImport"), ScreenRegistry::DialogRunnerWithArgs([](QWidget *parent, const QStringList &args) {
        bool ok = false;
        const int gridId = args.value(0).toInt(&ok);
        if (ok && gridId >= 0)
            ImportFromExcel(gridId, parent);
    }));
}
