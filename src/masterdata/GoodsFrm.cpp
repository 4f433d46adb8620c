/*
 * Builds the goods list's configuration and opens the shared paged list with it. spec() fills a
 * PagedListSpec with the captions, grid and print group, right codes and side-menu entries. Each
 * side-menu entry names a dialog and its "|"-separated arguments, which RegisterMasterDataScreens
 * maps to ShowTypeForm and ShowOtherForm. openRecord is the step the list runs for 查看, 新建 and 编辑.
 */
#include "GoodsFrm.h"
#include "GoodsEditFrm.h"

#include "core/GoodsCatalogue.h"

PagedListSpec TfrmGoods::spec()
{
    PagedListSpec s;
    s.className = "TfrmGoods";
    s.caption = QStringLiteral("商品管理");
    s.source = GoodsCatalogue::source();
    s.gridId = 4;
    s.gridName = "dbgrdhGoods";
    s.printId = 0;
    s.datasetName = QStringLiteral("商品明细表");
    s.title = QStringLiteral("【商品明细表】");
    s.exportName = QStringLiteral("商品明细表");
    s.tipsKey = QStringLiteral("Goods");
    s.viewRight = QStringLiteral("S03B01B01");
    s.newRight = QStringLiteral("S03B01B02");
    s.editRight = QStringLiteral("S03B01B03");
    s.findRight = QStringLiteral("S03B01B07");
    s.exportRight = QStringLiteral("S03B01B08");
    s.printRight = QStringLiteral("S03B01B06");
    // The entry with a null name and empty fields is passed on by PagedListScreen::buildSideMenu
    // as one with an empty name, between the goods dictionaries and the store list.
    s.sideMenu = {
        {"mniGoodsType", QStringLiteral("商品类别"), QStringLiteral("S02M01A01"), QStringLiteral("ShowTypeForm|商品")},
        {"mniGoodsUnit", QStringLiteral("商品单位"), QStringLiteral("S02M01A02"), QStringLiteral("ShowOtherForm|商品单位|商品资料管理 - [商品单位]")},
        {"mniCurrency", QStringLiteral("交易货币"), QStringLiteral("S02M01A03"), QStringLiteral("ShowOtherForm|交易货币|商品资料管理 - [交易货币]")},
        {"mniSafety", QStringLiteral("安全规范"), QStringLiteral("S02M01A04"), QStringLiteral("ShowOtherForm|安全规范|商品资料管理 - [安全规范]")},
        {"mniGoodsAttr", QStringLiteral("商品属性"), QStringLiteral("S02M01A05"), QStringLiteral("ShowOtherForm|商品属性|商品资料管理 - [商品属性]")},
        {nullptr, {}, {}, {}},
        {"mniStore", QStringLiteral("仓库资料"), QStringLiteral("S02M05A03"), QStringLiteral("ShowOtherForm|仓库资料|企业资料管理 - [仓库资料]")},
    };
    // `mode` is MasterRecordWindow's View 0, New 1 or Edit 2. The window lives on the stack,
    // parented to the list, and exec blocks until it closes.
    s.openRecord = [](PagedListScreen *list, int mode) {
        TfrmGoodsEdit w(list, mode, list);
        w.exec();
    };
    return s;
}

// spec() runs before the base constructor, which keeps its own copy in m_spec.
TfrmGoods::TfrmGoods(QWidget *parent) : PagedListScreen(spec(), parent) {}
