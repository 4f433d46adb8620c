// The finance registers: income and expense, bill write-off, invoice
// sign-off and cheques, as register definitions.

#include "RegisterDefinition.h"
#include "RegisterFields.h"

using namespace RegisterFields;

namespace {
const QString kEmployees = QStringLiteral("雇员资料");
const QString kDepartments = QStringLiteral("部门资料");
}

RegisterDef RegisterDefs::payAndRec()
{
    RegisterDef d;
    d.caption = QStringLiteral("收支登记");
    d.editClass = QStringLiteral("TfrmPayAndRec");
    d.editTab = QStringLiteral("TsPayAndRec");
    d.searchClass = QStringLiteral("TfrmSeachPayAndRec");
    d.searchCaption = QStringLiteral("查询收支");
    d.searchTab = QStringLiteral("TsSeachPayAndRec");

    d.table = QStringLiteral("TPayAndRec");
    d.idColumn = QStringLiteral("PrID");
    d.codeColumn = QStringLiteral("PrCode");
    d.makerColumn = QStringLiteral("PrMaker");
    d.dateColumn = QStringLiteral("PrDate");
    d.lines = {QStringLiteral("TPayAndRecs"), QStringLiteral("PrsID"), QStringLiteral("PrCode")};
    d.numbering = RegisterDef::Numbering::ByBillId;
    d.billId = 8;
    d.auditorColumn = QStringLiteral("PrAuditor");
    d.auditDateColumn = QStringLiteral("PrAuditDate");
    d.closeDateColumn = QStringLiteral("PrClosedDate");
    d.listOrderColumn = QStringLiteral("PrCode");

    d.gridList = 23;
    d.gridLines = 24;
    d.gridSearch = 37;
    d.printEdit = 11;
    d.printSearch = 22;
    d.editListDataset = QStringLiteral("收支登记列表");
    d.editLinesDataset = QStringLiteral("收支登记明细表");
    d.searchDataset = QStringLiteral("收支查询结果");
    d.exportEdit = QStringLiteral("收支登记明细表");
    d.exportSearch = QStringLiteral("收支查询结果");

    auto &r = d.rights;
    r.module = QStringLiteral("O03Y03A2");
    r.create = QStringLiteral("O03Y03A2B01");
    r.edit = QStringLiteral("O03Y03A2B02");
    r.copy = QStringLiteral("O03Y03A2B01");
    r.remove = QStringLiteral("O03Y03A2B03");
    r.audit = QStringLiteral("O03Y03A2B04");
    r.unaudit = QStringLiteral("O03Y03A2B04B");
    r.close = QStringLiteral("O03Y03A2B12");
    r.reopen = QStringLiteral("O03Y03A2B12B");
    r.exportList = QStringLiteral("O03Y03A2B05");
    r.print = QStringLiteral("O03Y03A2B06");
    r.searchView = QStringLiteral("O03Y03A2B13B1");
    r.searchExport = QStringLiteral("O03Y03A2B13B2");
    r.searchPrint = QStringLiteral("O03Y03A2B13B3");
    r.scopeAll = QStringLiteral("O03Y03A2B13B4");

    d.required = {{QStringLiteral("PrComp")}, {QStringLiteral("PrType")}, {QStringLiteral("PrResponsiDept")}};
    d.requiredMessage = QStringLiteral("登记类型、往来单位、所属部门为必填项目！");
    d.newDefaults = {{QStringLiteral("POrR"), RegisterDef::DefaultValue::Text, QStringLiteral("付款")}};
    d.copyMode = RegisterDef::CopyMode::Buffer;
    d.copyColumns = QStringList{QStringLiteral("PrComp"), QStringLiteral("PrType"), QStringLiteral("PrReason"), QStringLiteral("PrRemark"),
                                QStringLiteral("PrResponsible"), QStringLiteral("PrTransportation"), QStringLiteral("PrResponsiDept"),
                                QStringLiteral("PrProject"), QStringLiteral("PrCoin"), QStringLiteral("PrCoinSign"), QStringLiteral("PrBankName"),
                                QStringLiteral("PrBankAccount"), QStringLiteral("PrBankNo"), QStringLiteral("PrApproveLeader"),
                                QStringLiteral("PrDeptHead"), QStringLiteral("PrCEO"), QStringLiteral("PrBookkeeper"), QStringLiteral("PrCashier")};

    RegisterField payOrReceive = text("POrR", QStringLiteral("收　　付："));
    payOrReceive.kind = RegisterField::Radio;
    payOrReceive.choices = {{QStringLiteral("付"), QStringLiteral("付款")}, {QStringLiteral("收"), QStringLiteral("收款")}};
    d.fields = {
        stamp("PrCode", QStringLiteral("登记编码：")),
        payOrReceive,
        choice("PrType", QStringLiteral("登记类别⊕"), QStringLiteral("收支类型")),
        counterpart("PrComp", QStringLiteral("往来单位⊕")),
        choice("PrResponsiDept", QStringLiteral("所属部门⊕"), kDepartments),
        employee("PrResponsible", QStringLiteral("经办人员：")),
        employee("PrSubmitMan", QStringLiteral("递交人员：")),
        date("PrSubmitDate", QStringLiteral("递交日期：")),
        choice("PrReason", QStringLiteral("事　　由："), QStringLiteral("收支事由")),
        choice("PrProject", QStringLiteral("项目名称："), QStringLiteral("收支项目")),
        choice("PrTransportation", QStringLiteral("交通工具："), QStringLiteral("交通工具")),
        number("PrAnnexAmount", QStringLiteral("附件份数："), 0),
        choice("PrCoin", QStringLiteral("交易货币："), QStringLiteral("交易货币")),
        choice("PrCoinSign", QStringLiteral("货币符号："), QStringLiteral("货币符号")),
        picker("PrBankName", QStringLiteral("银　　行："), QStringLiteral("TfrmChooseBankForPayAndRec"),
               {{QStringLiteral("BaBankName"), QStringLiteral("PrBankName")},
                {QStringLiteral("BaBankAccount"), QStringLiteral("PrBankAccount")},
                {QStringLiteral("BaBankNo"), QStringLiteral("PrBankNo")}},
               2),
        text("PrBankAccount", QStringLiteral("账　　户："), 2),
        text("PrBankNo", QStringLiteral("账　　号："), 2),
        employee("PrApproveLeader", QStringLiteral("批准领导：")),
        employee("PrDeptHead", QStringLiteral("部门主管：")),
        employee("PrCEO", QStringLiteral("财务主管：")),
        employee("PrBookkeeper", QStringLiteral("会 计 员：")),
        employee("PrCashier", QStringLiteral("出 纳 员：")),
        memo("PrRemark", QStringLiteral("备　　注："), 3),
        onNewRow(stampDate("PrDate", QStringLiteral("制单日期："))),
        stamp("PrMaker", QStringLiteral("制 单 人：")),
        stampDate("PrAuditDate", QStringLiteral("审核日期：")),
        stamp("PrAuditor", QStringLiteral("审 核 人：")),
        stamp("PrClosedDate", QStringLiteral("结案日期：")),
    };
    d.sideBar = {
        side("btnDicPrType", QStringLiteral("登记类别"), "O03Y03A2B07", QStringLiteral("收支类型"), QStringLiteral("收支登记管理 - [收支类型]")),
        side("btnDicPrTransportation", QStringLiteral("交通工具"), "O03Y03A2B08", QStringLiteral("交通工具"), QStringLiteral("收支登记管理 - [交通工具]")),
        side("btnDicPrProject", QStringLiteral("收支项目"), "O03Y03A2B09", QStringLiteral("收支项目"), QStringLiteral("收支登记管理 - [收支项目]")),
        side("btnDicPrReason", QStringLiteral("收支事由"), "O03Y03A2B10", QStringLiteral("收支事由"), QStringLiteral("收支登记管理 - [收支事由]")),
        side("btnDicPrsSummary", QStringLiteral("收支摘要"), "O03Y03A2B11", QStringLiteral("收支摘要"), QStringLiteral("收支登记管理 - [收支摘要]")),
        side("btnDicPrCoin", QStringLiteral("交易货币"), "S02M01A03", QStringLiteral("交易货币"), QStringLiteral("报价资料管理 - [交易货币]"), true),
        side("btnDicPrCoinSign", QStringLiteral("货币符号"), "Y01Y01A2B08", QStringLiteral("货币符号"), QStringLiteral("报价资料管理 - [货币符号]")),
    };

    d.searchBase = RegisterDef::SearchBase::Lines;
    d.criteria = {
        criterion("edtPrComp", QStringLiteral("往来单位："), "PrComp", C::Contains, C::CounterpartField),
        choiceCriterion("cbbPrType", QStringLiteral("登记类别："), "PrType", QStringLiteral("收支类型"), C::Like),
        criterion("edtPrCode", QStringLiteral("系统编号："), "PrCode"),
        choiceCriterion("cbbPrReason", QStringLiteral("事　　由："), "PrReason", QStringLiteral("收支事由")),
        choiceCriterion("cbbPrResponsiDept", QStringLiteral("所属部门："), "PrResponsiDept", kDepartments),
        choiceCriterion("cbbPrMaker", QStringLiteral("制单人员："), "PrMaker", kEmployees),
        choiceCriterion("cbbPrResponsible", QStringLiteral("经办人员："), "PrResponsible", kEmployees),
        choiceCriterion("cbbPrSubmitMan", QStringLiteral("递交人员："), "PrSubmitMan", kEmployees),
        choiceCriterion("cbbPrCoin", QStringLiteral("交易货币："), "PrCoin", QStringLiteral("交易货币")),
    };
    using Choice = RegisterRadio::Choice;
    d.radios = {
        {QStringLiteral("rgPOrR"), QStringLiteral("POrR"),
         {{QStringLiteral("付款"), Choice::Equals, QStringLiteral("付款")}, {QStringLiteral("收款"), Choice::Equals, QStringLiteral("收款")},
          {QStringLiteral("全部"), Choice::Nothing, QString()}},
         2},
        {QStringLiteral("rgClosed"), QStringLiteral("PrClosedDate"),
         {{QStringLiteral("未结"), Choice::IsNull, QString()}, {QStringLiteral("已结"), Choice::IsNotNull, QString()},
          {QStringLiteral("全部"), Choice::Nothing, QString()}},
         2},
    };
    d.datePairs = {datePair("PrDate")};
    d.scope = RegisterDef::Scope::OwnDepartmentColumn;
    d.scopeDepartmentColumn = QStringLiteral("PrResponsiDept");
    d.searchDropsRows = true;
    return d;
}

RegisterDef RegisterDefs::writeOffsBill()
{
    RegisterDef d;
    d.caption = QStringLiteral("单据核销");
    d.editClass = QStringLiteral("TfrmWriteOffsBill");
    d.editTab = QStringLiteral("TsWriteOffsBill");
    d.searchClass = QStringLiteral("TfrmSearchWriteOffsBill");
    d.searchCaption = QStringLiteral("查询单据核销记录");
    d.searchTab = QStringLiteral("TsSearchWriteOffsBill");

    d.table = QStringLiteral("TWriteOffsBill");
    d.idColumn = QStringLiteral("WobID");
    d.codeColumn = QStringLiteral("WobACode");
    d.makerColumn = QStringLiteral("WobMaker");
    d.dateColumn = QStringLiteral("WobDate");
    d.numbering = RegisterDef::Numbering::ByBillId;
    d.billId = 15;
    // The write-off is this register's audit mark.
    d.auditorColumn = QStringLiteral("WobWriteOffs");
    d.auditDateColumn = QStringLiteral("WobWriteOffsDate");
    d.auditCaption = QStringLiteral("核销 &A");
    d.unauditCaption = QStringLiteral("反销 &A");
    d.closedAuditMessage = QStringLiteral("已经结案的单据不允许核销或反核销的操作！");
    d.closeDateColumn = QStringLiteral("WobCloseDate");
    d.closeManColumn = QStringLiteral("WobCloseMen");
    d.closeNeedsAuditMessage = QStringLiteral("单据还未核销，不能结案！");
    d.editLockColumns = QStringList{QStringLiteral("WobWriteOffs"), QStringLiteral("WobCloseMen")};
    d.editLockMessage = QStringLiteral("单据已经被核销或已结案，不能进行编辑！");
    d.deleteLockColumns = d.editLockColumns;
    d.deleteLockMessage = QStringLiteral("单据已经被核销或已结案，不能删除！");
    d.listOwnOnly = false;
    d.listOrderColumn = QStringLiteral("WobSCode");

    d.gridList = 38;
    d.gridSearch = 38;
    // The edit screen prints from the write-off menu as the search does.
    d.printEdit = 24;
    d.printSearch = 24;
    d.editListDataset = QStringLiteral("单据核销列表");
    d.editLinesDataset = QStringLiteral("单据核销明细表");
    d.searchDataset = QStringLiteral("单据核销列表");
    d.searchLinesDataset = QStringLiteral("单据核销明细表");
    d.exportEdit = QStringLiteral("单据核销明细表");
    d.exportSearch = QStringLiteral("单据核销记录查询结果");

    auto &r = d.rights;
    r.module = QStringLiteral("O03Y03A4");
    r.create = QStringLiteral("O03Y03A4B01");
    r.edit = QStringLiteral("O03Y03A4B02");
    r.copy = QStringLiteral("O03Y03A4B01");
    r.remove = QStringLiteral("O03Y03A4B03");
    r.audit = QStringLiteral("O03Y03A4B04");
    r.unaudit = QStringLiteral("O03Y03A4B04B");
    r.close = QStringLiteral("O03Y03A4B12");
    r.reopen = QStringLiteral("O03Y03A4B12B");
    r.exportList = QStringLiteral("O03Y03A4B05");
    r.print = QStringLiteral("O03Y03A4B13B3");
    r.searchView = QStringLiteral("O03Y03A4B13B1");
    r.searchExport = QStringLiteral("O03Y03A4B13B2");
    r.searchPrint = QStringLiteral("O03Y03A4B13B3");

    d.required = {{QStringLiteral("WobSCode")}, {QStringLiteral("WobType")}, {QStringLiteral("WobComp")}};
    d.requiredMessage = QStringLiteral("单据号码、登记类别、往来单位为必填项目！");
    d.newDefaults = {{QStringLiteral("WobBillDate"), RegisterDef::DefaultValue::BusinessDate, QString()},
                     {QStringLiteral("WobBillDeliveryDate"), RegisterDef::DefaultValue::BusinessDate, QString()},
                     {QStringLiteral("WobBillEstate"), RegisterDef::DefaultValue::Text, QStringLiteral("单据未回")}};
    d.copyMode = RegisterDef::CopyMode::Buffer;
    d.copyColumns = QStringList{QStringLiteral("WobType"), QStringLiteral("WobComp"), QStringLiteral("WobBillType"),
                                QStringLiteral("WobBillPayMode"), QStringLiteral("WobBillDepot"), QStringLiteral("WobBillOperation"),
                                QStringLiteral("WobBillMerchandiser"), QStringLiteral("WobBillMaker")};

    // The two follow-up notes stand beside their check boxes, on one row.
    RegisterField trackNote = memo("WobTrackNote", QString(), 1);
    trackNote.newRow = false;
    RegisterField progressNote = memo("WobProgressNote", QString(), 1);
    progressNote.newRow = false;
    RegisterField registrationMemo = memo("WobMemo", QStringLiteral("登记备注："), 2);
    registrationMemo.newRow = false;
    d.fields = {
        stamp("WobACode", QStringLiteral("登记编码：")),
        text("WobSCode", QStringLiteral("单据号码⊕")),
        choice("WobType", QStringLiteral("登记类别⊕"), QStringLiteral("单据核销登记类别")),
        counterpart("WobComp", QStringLiteral("往来单位⊕")),
        choice("WobBillType", QStringLiteral("单据类别："), QStringLiteral("单据核销单据类别")),
        date("WobBillDate", QStringLiteral("单据日期：")),
        date("WobBillDeliveryDate", QStringLiteral("送货日期：")),
        text("WobBillAWB", QStringLiteral("货运单号：")),
        choice("WobBillPayMode", QStringLiteral("付款方式："), QStringLiteral("付款方式")),
        choice("WobBillDepot", QStringLiteral("单据仓库："), QStringLiteral("仓库资料")),
        employee("WobBillOperation", QStringLiteral("业  务  员：")),
        employee("WobBillMerchandiser", QStringLiteral("跟  单  员：")),
        employee("WobBillMaker", QStringLiteral("制单制作：")),
        choice("WobBillEstate", QStringLiteral("单据状态："), QStringLiteral("单据核销单据状态")),
        memo("WobBillMerchandiserNote", QStringLiteral("跟单解释："), 2),
        registrationMemo,
        onNewRow(check("WobTrack", QStringLiteral("是否需要跟进，说明："))),
        trackNote,
        check("WobProgress", QStringLiteral("是否具有进展，说明：")),
        progressNote,
        onNewRow(stampDate("WobDate", QStringLiteral("登记日期："))),
        stamp("WobMaker", QStringLiteral("登记人员：")),
        stamp("WobWriteOffs", QStringLiteral("核销人员：")),
        stampDate("WobWriteOffsDate", QStringLiteral("核销日期：")),
        stamp("WobCloseMen", QStringLiteral("结案人员：")),
        stamp("WobCloseDate", QStringLiteral("结案日期：")),
    };
    d.sideBar = {
        side("btnDicWobType", QStringLiteral("登记类别"), "O03Y03A4B07", QStringLiteral("单据核销登记类别"), QStringLiteral("单据核销管理 - [登记类别]")),
        side("btnDicWobBillType", QStringLiteral("单据类别"), "O03Y03A4B08", QStringLiteral("单据核销单据类别"), QStringLiteral("单据核销管理 - [单据类别]")),
        side("btnDicWobBillEstate", QStringLiteral("单据状态"), "O03Y03A4B09", QStringLiteral("单据核销单据状态"), QStringLiteral("单据核销管理 - [单据状态]")),
    };

    d.searchBase = RegisterDef::SearchBase::Plain;
    d.criteria = {
        criterion("edtWobACode", QStringLiteral("登记编码："), "WobACode"),
        criterion("edtWobSCode", QStringLiteral("单据号码："), "WobSCode"),
        criterion("cbbWobMaker", QStringLiteral("登  记  人："), "WobMaker", C::Like, C::OperatorField),
        criterion("edtWobComp", QStringLiteral("客户名称："), "WobComp", C::Contains, C::CounterpartField),
        choiceCriterion("cbbWobType", QStringLiteral("登记类别："), "WobType", QStringLiteral("单据核销登记类别")),
        choiceCriterion("cbbWobBillEstate", QStringLiteral("单据状态："), "WobBillEstate", QStringLiteral("单据核销单据状态")),
    };
    d.datePairs = {datePair("WobDate", QStringLiteral("登记日期始于："), QStringLiteral("登记日期止于：")),
                   datePair("WobBillDate", QStringLiteral("单据日期始于："), QStringLiteral("单据日期止于："), false),
                   datePair("WobBillDeliveryDate", QStringLiteral("送货日期始于："), QStringLiteral("送货日期止于："), false)};
    d.scope = RegisterDef::Scope::None;
    d.searchOpensOnDoubleClick = false;
    return d;
}

RegisterDef RegisterDefs::signInvoice()
{
    RegisterDef d;
    d.caption = QStringLiteral("发票签收");
    d.editClass = QStringLiteral("TfrmSignInvoice");
    d.editTab = QStringLiteral("TsSignInvoice");
    d.searchClass = QStringLiteral("TfrmSearchSignInvoice");
    d.searchCaption = QStringLiteral("查询发票签收记录");
    d.searchTab = QStringLiteral("TsSearchSignInvoice");

    d.table = QStringLiteral("TSignInvoice");
    d.idColumn = QStringLiteral("SiID");
    d.codeColumn = QStringLiteral("SiCode");
    d.makerColumn = QStringLiteral("SiMaker");
    d.dateColumn = QStringLiteral("SiDate");
    d.lines = {QStringLiteral("TSignInvoices"), QStringLiteral("SisID"), QStringLiteral("SiCode")};
    d.numbering = RegisterDef::Numbering::ByBillId;
    d.billId = 7;
    d.auditorColumn = QStringLiteral("SiAuditor");
    d.auditDateColumn = QStringLiteral("SiAuditDate");

    d.gridList = 21;
    d.gridLines = 22;
    d.gridSearch = 21;
    d.gridSearchLines = 22;
    d.printEdit = 10;
    d.printSearch = 10;
    d.editListDataset = QStringLiteral("发票签收列表");
    d.editLinesDataset = QStringLiteral("发票签收明细表");
    d.searchDataset = QStringLiteral("发票签收列表");
    d.searchLinesDataset = QStringLiteral("发票签收明细表");
    d.exportEdit = QStringLiteral("发票签收明细表");
    d.exportSearch = QStringLiteral("票据打印记录查询结果");

    auto &r = d.rights;
    r.module = QStringLiteral("O03Y03A3");
    r.create = QStringLiteral("O03Y03A3B01");
    r.edit = QStringLiteral("O03Y03A3B02");
    r.copy = QStringLiteral("O03Y03A3B01");
    r.remove = QStringLiteral("O03Y03A3B03");
    r.audit = QStringLiteral("O03Y03A3B04");
    r.exportList = QStringLiteral("O03Y03A3B05");
    r.print = QStringLiteral("O03Y03A3B06");
    r.searchView = QStringLiteral("O03Y03A3B10B1");
    r.searchExport = QStringLiteral("O03Y03A3B10B2");
    r.searchPrint = QStringLiteral("O03Y03A3B10B3");
    r.scopeDepartment = QStringLiteral("O03Y03A3B10B4");
    r.scopeAll = QStringLiteral("O03Y03A3B10B5");

    d.required = {{QStringLiteral("SiComp")}, {QStringLiteral("SiType")}, {QStringLiteral("SiInvoiceAmount"), 1}};
    d.requiredMessage = QStringLiteral("登记类型、客户名称、发票数量(不能小于1)为必填项目！");
    d.newDefaults = {{QStringLiteral("SiDeliveryDate"), RegisterDef::DefaultValue::BusinessDate, QString()}};
    d.copyMode = RegisterDef::CopyMode::Buffer;
    d.copyColumns = QStringList{QStringLiteral("SiComp"), QStringLiteral("SiType"), QStringLiteral("SiCouriers"), QStringLiteral("SiRecipient"),
                                QStringLiteral("SiSalesman"), QStringLiteral("SiPeriod"), QStringLiteral("SiRemark"), QStringLiteral("SiResult")};

    d.fields = {
        stamp("SiCode", QStringLiteral("登记编码：")),
        choice("SiType", QStringLiteral("登记类别⊕"), QStringLiteral("发票登记类别")),
        counterpart("SiComp", QStringLiteral("客户名称⊕"), 2),
        number("SiInvoiceAmount", QStringLiteral("发票份数⊕"), 0),
        date("SiDeliveryDate", QStringLiteral("寄送日期：")),
        date("SiFeedbackDate", QStringLiteral("回传日期：")),
        choice("SiResult", QStringLiteral("递送结果："), QStringLiteral("递送结果")),
        employee("SiCouriers", QStringLiteral("递 送 人：")),
        text("SiRecipient", QStringLiteral("签 收 人：")),
        employee("SiSalesman", QStringLiteral("责任业务：")),
        choice("SiPeriod", QStringLiteral("会计期间："), QStringLiteral("会计期间")),
        onNewRow(text("SiRemark", QStringLiteral("备　　注："), 4)),
        onNewRow(stampDate("SiDate", QStringLiteral("制单日期："))),
        stamp("SiMaker", QStringLiteral("制 单 人：")),
        stampDate("SiAuditDate", QStringLiteral("审核日期：")),
        stamp("SiAuditor", QStringLiteral("审 核 人：")),
    };
    d.sideBar = {
        side("btnDicSiType", QStringLiteral("登记类别"), "O03Y03A3B07", QStringLiteral("发票登记类别"), QStringLiteral("发票登记管理 - [发票登记类别]")),
        side("btnDicSiPeriod", QStringLiteral("会计期间"), "O03Y03A3B08", QStringLiteral("会计期间"), QStringLiteral("发票登记管理 - [会计期间]")),
        side("btnDicSiResult", QStringLiteral("递送结果"), "O03Y03A3B09", QStringLiteral("递送结果"), QStringLiteral("发票登记管理 - [递送结果]")),
    };

    d.criteria = {
        criterion("edtSiCode", QStringLiteral("登记编码："), "SiCode"),
        criterion("cbbSiMaker", QStringLiteral("制 单 人："), "SiMaker", C::Like, C::OperatorField),
        criterion("edtSiComp", QStringLiteral("客户名称："), "SiComp", C::Contains, C::CounterpartField),
        choiceCriterion("cbbSiCouriers", QStringLiteral("递 送 人："), "SiCouriers", kEmployees),
        choiceCriterion("cbbSiSalesman", QStringLiteral("责任业务："), "SiSalesman", kEmployees),
        choiceCriterion("cbbSiPeriod", QStringLiteral("会计期间："), "SiPeriod", QStringLiteral("会计期间")),
        choiceCriterion("cbbSiType", QStringLiteral("登记类别："), "SiType", QStringLiteral("发票登记类别")),
        criterion("edtSiRecipient", QStringLiteral("签 收 人："), "SiRecipient"),
        criterion("edtSiInvoiceAmount", QStringLiteral("发票份数："), "SiInvoiceAmount", C::NumberTextContains, C::NumberField),
        choiceCriterion("cbbSiResult", QStringLiteral("递送结果："), "SiResult", QStringLiteral("递送结果")),
    };
    d.datePairs = {datePair("SiDate")};
    d.scope = RegisterDef::Scope::OwnDepartmentOrAll;
    d.searchShowsLines = true;
    return d;
}

RegisterDef RegisterDefs::cheque()
{
    RegisterDef d;
    d.caption = QStringLiteral("票据打印");
    d.windowCaption = QStringLiteral("票据管理");
    d.editClass = QStringLiteral("TfrmCheck");
    d.editTab = QStringLiteral("TsCheck");
    d.searchClass = QStringLiteral("TfrmSearchCheck");
    d.searchCaption = QStringLiteral("查询票据打印记录");
    d.searchTab = QStringLiteral("TsSearchCheck");

    d.table = QStringLiteral("TCheck");
    d.idColumn = QStringLiteral("PjID");
    d.codeColumn = QStringLiteral("PjACode");
    d.makerColumn = QStringLiteral("PjMaker");
    d.dateColumn = QStringLiteral("PjDate");
    d.numbering = RegisterDef::Numbering::ByBillId;
    d.billId = 6;
    d.keepFreeNumber = true;
    d.auditorColumn = QStringLiteral("PjAuditor");
    d.auditDateColumn = QStringLiteral("PjAuditDate");

    d.gridList = 20;
    d.gridSearch = 20;
    d.printEdit = 9;
    d.printSearch = 9;
    d.editListDataset = QStringLiteral("票据列表");
    d.searchDataset = QStringLiteral("货物寄送查询结果");
    d.printCurrentOnly = true;
    d.searchPrintsAsEdit = true;
    d.exportEdit = QStringLiteral("票据明细表");
    d.exportSearch = QStringLiteral("票据打印记录查询结果");

    auto &r = d.rights;
    r.module = QStringLiteral("O03Y03A1");
    r.create = QStringLiteral("O03Y03A1B01");
    r.edit = QStringLiteral("O03Y03A1B02");
    r.remove = QStringLiteral("O03Y03A1B03");
    r.audit = QStringLiteral("O03Y03A1B04");
    r.exportList = QStringLiteral("O03Y03A1B05");
    r.print = QStringLiteral("O03Y03A1B06");
    r.searchView = QStringLiteral("O03Y03A1B12B1");
    r.searchExport = QStringLiteral("O03Y03A1B12B2");
    r.searchPrint = QStringLiteral("O03Y03A1B12B3");
    r.scopeDepartment = QStringLiteral("O03Y03A1B12B4");
    r.scopeAll = QStringLiteral("O03Y03A1B12B5");

    d.required = {{QStringLiteral("PjSCode")}, {QStringLiteral("PjType")}, {QStringLiteral("PjFkComp")}, {QStringLiteral("PjSkComp")}};
    d.requiredMessage = QStringLiteral("原始编号、票据类型、付款及收款单位为必填项目！");
    d.copyMode = RegisterDef::CopyMode::Buffer;
    d.copyColumns = QStringList{QStringLiteral("PjType"), QStringLiteral("PjUse"), QStringLiteral("PjAccessMethods"), QStringLiteral("PjRemark"),
                                QStringLiteral("PjWFSubjects"), QStringLiteral("PjCurrency"), QStringLiteral("PjDFSubjects"),
                                QStringLiteral("PjPassword"), QStringLiteral("PjResult")};
    for (const char *side : {"Fk", "Sk"})
        for (const char *part : {"Comp", "Zh", "Bank", "Country", "Province", "City"})
            d.copyColumns << QStringLiteral("Pj") + QLatin1String(side) + QLatin1String(part);

    d.fields = {
        stamp("PjACode", QStringLiteral("单据编码：")),
        text("PjSCode", QStringLiteral("原始编码⊕")),
        choice("PjType", QStringLiteral("票据类别⊕"), QStringLiteral("票据类别")),
        choice("PjResult", QStringLiteral("处理结果："), QStringLiteral("票据结果")),
        date("PjEntrustDate", QStringLiteral("委托日期：")),
        date("PjAcceptedDate", QStringLiteral("受理日期：")),
        choice("PjCurrency", QStringLiteral("币　　别："), QStringLiteral("交易货币")),
        choice("PjAccessMethods", QStringLiteral("存取方式："), QStringLiteral("存取方式")),
        clientNames("PjFkComp", QStringLiteral("付款单位⊕"), 2),
        text("PjFkZh", QStringLiteral("付款账号：")),
        text("PjFkBank", QStringLiteral("付款银行：")),
        text("PjFkCity", QStringLiteral("市　　籍：")),
        text("PjFkProvince", QStringLiteral("省　　籍：")),
        text("PjFkCountry", QStringLiteral("付款国籍：")),
        clientNames("PjSkComp", QStringLiteral("收款单位⊕"), 2),
        text("PjSkZh", QStringLiteral("收款账号：")),
        text("PjSkBank", QStringLiteral("收款银行：")),
        text("PjSkCity", QStringLiteral("市　　籍：")),
        text("PjSkProvince", QStringLiteral("省　　籍：")),
        text("PjSkCountry", QStringLiteral("收款国籍：")),
        onNewRow(number("PjMoney", QStringLiteral("小写金额："), 2)),
        text("PjCnMoney", QStringLiteral("大写金额："), 3),
        text("PjUse", QStringLiteral("款项用途："), 2),
        text("PjPassword", QStringLiteral("票据密码：")),
        choice("PjWFSubjects", QStringLiteral("会计科目："), QStringLiteral("会计科目")),
        choice("PjDFSubjects", QStringLiteral("对方科目："), QStringLiteral("会计科目")),
        text("PjRemark", QStringLiteral("备　　注："), 3),
        memo("PjMemo", QStringLiteral("说　　明："), 4),
        onNewRow(stampDate("PjDate", QStringLiteral("制单日期："))),
        stamp("PjMaker", QStringLiteral("制 单 人：")),
        stampDate("PjAuditDate", QStringLiteral("审核日期：")),
        stamp("PjAuditor", QStringLiteral("审 核 人：")),
    };
    d.sideBar = {
        side("btnDicPjType", QStringLiteral("票据类别"), "O03Y03A1B07", QStringLiteral("票据类别"), QStringLiteral("票据打印资料管理 - [票据类别]")),
        side("btnDicPjAccessMethods", QStringLiteral("存取方式"), "O03Y03A1B08", QStringLiteral("存取方式"), QStringLiteral("票据打印资料管理 - [存取方式]")),
        side("btnDicPjWFSubjects", QStringLiteral("会计科目"), "O03Y03A1B09", QStringLiteral("会计科目"), QStringLiteral("票据打印资料管理 - [会计科目]")),
        side("btnDicPjDFSubjects", QStringLiteral("对方科目"), "O03Y03A1B10", QStringLiteral("会计科目"), QStringLiteral("票据打印资料管理 - [会计科目]")),
        side("btnDicPjResult", QStringLiteral("处理结果"), "O03Y03A1B11", QStringLiteral("票据结果"), QStringLiteral("票据打印资料管理 - [票据结果]")),
    };

    d.criteria = {
        criterion("edtPjACode", QStringLiteral("单据编码："), "PjACode"),
        criterion("cbbPjMaker", QStringLiteral("制 单 人："), "PjMaker", C::Like, C::OperatorField),
        criterion("edtPjSCode", QStringLiteral("原始编码："), "PjSCode"),
        choiceCriterion("cbbPjType", QStringLiteral("票据类别："), "PjType", QStringLiteral("票据类别")),
        choiceCriterion("cbbPjResult", QStringLiteral("处理结果："), "PjResult", QStringLiteral("票据结果")),
        criterion("edtPjFkComp", QStringLiteral("付款单位："), "PjFkComp", C::Contains, C::CounterpartField),
        criterion("edtPjFkZh", QStringLiteral("付款账号："), "PjFkZh"),
        criterion("edtPjFkBank", QStringLiteral("付款银行："), "PjFkBank"),
        criterion("edtPjSkComp", QStringLiteral("收款单位："), "PjSkComp", C::Contains, C::CounterpartField),
        criterion("edtPjSkZh", QStringLiteral("收款账号："), "PjSkZh"),
        criterion("edtPjSkBank", QStringLiteral("收款银行："), "PjSkBank"),
        criterion("edtPjMoney", QStringLiteral("小写金额："), "PjMoney", C::NumberEquals, C::NumberField),
    };
    d.datePairs = {datePair("PjDate")};
    d.scope = RegisterDef::Scope::OwnDepartmentOrAll;
    return d;
}
