/*
 * Registers four tab screens by class name, caption and tab name, and registers the goods picker
 * as a callback.
 */
#include "ClientGoodsScreens.h"
#include "ChooseGoodsForCbbFrm.h"
#include "ClientFrm.h"
#include "GoodsFrm.h"
#include "MergeClientOrSupplierFrm.h"
#include "SupplierFrm.h"

#include "ui/ScreenRegistry.h"

void RegisterClientGoodsScreens()
{
    ScreenRegistry::registerTabScreen<TfrmGoods>(QStringLiteral("TfrmGoods"), QStringLiteral("商品管理"), QStringLiteral("TsGoods"));
    ScreenRegistry::registerTabScreen<TfrmClient>(QStringLiteral("TfrmClient"), QStringLiteral("客户管理"), QStringLiteral("TsClient"));
    ScreenRegistry::registerTabScreen<TfrmSupplier>(QStringLiteral("TfrmSupplier"), QStringLiteral("供应商管理"), QStringLiteral("TsSupplier"));
    ScreenRegistry::registerTabScreen<TfrmMergeClientOrSupplier>(QStringLiteral("TfrmMergeClientOrSupplier"), QStringLiteral("合并往来"),
                                                                 QStringLiteral("TsMergeClientOrSupplier"));
    // The picker is built under the asking field and dropped beneath it; a cancelled choice or a
    // failed reload gives an empty map.
    ScreenRegistry::registerPicker(QStringLiteral("TfrmChooseGoodsForCbb"), [](QWidget *under) {
        TfrmChooseGoodsForCbb picker(under);
        return picker.dropDown(under) ? picker.result() : QVariantMap();
    });
}
