/*
 * Describes the client and supplier lists as one PagedListSpec chosen by kind. The kind 供应商
 * switches names, grid layout 10, print group 4, rights and side menu, and any other kind gets the
 * client values. openRecord opens the matching record window modally, with the list as its parent.
 */
#include "ClientFrm.h"
#include "SupplierEditFrm.h"

#include "core/Clients.h"

PagedListSpec TfrmClient::spec(const QString &kind)
{
    const bool supplier = kind == QStringLiteral("供应商");
    PagedListSpec s;
    s.className = supplier ? "TfrmSupplier" : "TfrmClient";
    s.caption = supplier ? QStringLiteral("供应商管理") : QStringLiteral("客户管理");
    s.source = Clients::source(kind);
    s.gridId = supplier ? 10 : 9;
    s.gridName = supplier ? "dbgrdhSupplier" : "dbgrdhClient";
    s.printId = supplier ? 4 : 3;
    s.datasetName = supplier ? QStringLiteral("供应商明细表") : QStringLiteral("客户明细表");
    s.title = supplier ? QStringLiteral("【供应商明细】") : QStringLiteral("【客户明细表】");
    s.exportName = supplier ? QStringLiteral("供应明细表") : QStringLiteral("客户明细表");
    s.tipsKey = QStringLiteral("Client");
    // Rights S03B02Bxx for clients, S03B03Bxx for suppliers.
    const QString r = supplier ? QStringLiteral("S03B03B0") : QStringLiteral("S03B02B0");
    s.viewRight = r + QLatin1Char('1');
    s.newRight = r + QLatin1Char('2');
    s.editRight = r + QLatin1Char('3');
    s.printRight = r + QLatin1Char('5');
    s.findRight = r + QLatin1Char('6');
    s.exportRight = r + QLatin1Char('7');
    if (supplier) {
        s.sideMenu = {{"mniSupplierType", QStringLiteral("供应类别"), QStringLiteral("S02M03A01"), QStringLiteral("ShowTypeForm|供应商")},
                      {"mniSupplierGrade", QStringLiteral("供应等级"), QStringLiteral("S02M03A02"),
                       QStringLiteral("ShowOtherForm|供应等级|供应资料管理 - [供应等级]")}};
    } else {
        s.sideMenu = {{"mniClientType", QStringLiteral("客户类别"), QStringLiteral("S02M02A01"), QStringLiteral("ShowTypeForm|客户")},
                      {"mniClientGrade", QStringLiteral("客户等级"), QStringLiteral("S02M02A02"),
                       QStringLiteral("ShowOtherForm|客户等级|客户资料管理 - [客户等级]")}};
    }
    // Appended to both lists after their own type and grade entries; the entries with no name and
    // no command sit between the groups.
    s.sideMenu += {
        {nullptr, {}, {}, {}},
        {"mniDept", QStringLiteral("部门资料"), QStringLiteral("S02M05A01"), QStringLiteral("ShowOtherForm|部门资料|企业资料管理 - [部门资料]")},
        {"mniEmployee", QStringLiteral("雇员资料"), QStringLiteral("S02M05A02"), QStringLiteral("ShowOtherForm|雇员资料|企业资料管理 - [雇员资料]")},
        {nullptr, {}, {}, {}},
        {"mniCurrency", QStringLiteral("交易货币"), QStringLiteral("S02M01A03"), QStringLiteral("ShowOtherForm|交易货币|商品资料管理 - [交易货币]")},
    };
    // The window lives on the stack for one exec, so every open builds a new window.
    s.openRecord = [supplier](PagedListScreen *list, int mode) {
        if (supplier) {
            TfrmSupplierEdit w(list, mode, list);
            w.exec();
        } else {
            TfrmClientEdit w(list, mode, list);
            w.exec();
        }
    };
    return s;
}

TfrmClient::TfrmClient(QWidget *parent) : PagedListScreen(spec(QStringLiteral("客户")), parent) {}
