// Purchase requisitions, as a register definition: a header with its line
// rows of requested items.

#include "RegisterDefinition.h"
#include "RegisterFields.h"

using namespace RegisterFields;

// Builds the purchase requisition register. It covers TStockList headers keyed by SlID with their
// TStockLists line rows, and an SlCode numbered by bill id. It also sets the maker, date and audit
// columns, plus the screens, rights, required fields, side bar and search criteria that go with
// them.
RegisterDef RegisterDefs::stockList()
{
    // Each is named once because several fields and criteria draw on the same choice lists.
    const QString employees = QStringLiteral("雇员资料");
    const QString departments = QStringLiteral("部门资料");
    RegisterDef d;
    d.caption = QStringLiteral("物料申购");
    d.editClass = QStringLiteral("TfrmStockList");
    d.editTab = QStringLiteral("TsStockList");
    d.searchClass = QStringLiteral("TfrmSearchStockList");
    d.searchCaption = QStringLiteral("查询物料申购记录");
    d.searchTab = QStringLiteral("TsSearchStockList");

    d.table = QStringLiteral("TStockList");
    d.idColumn = QStringLiteral("SlID");
    d.codeColumn = QStringLiteral("SlCode");
    d.makerColumn = QStringLiteral("SlMaker");
    d.dateColumn = QStringLiteral("SlDate");
    d.lines = {QStringLiteral("TStockLists"), QStringLiteral("SlsID"), QStringLiteral("SlCode")};
    d.numbering = RegisterDef::Numbering::ByBillId;
    d.billId = 11;
    d.auditorColumn = QStringLiteral("SlAuditor");
    d.auditDateColumn = QStringLiteral("SlAuditDate");

    // The edit and search screens share the grid numbers (29 for the list, 30 for the lines) and
    // print menu 16.
    d.gridList = 29;
    d.gridLines = 30;
    d.gridSearch = 29;
    d.gridSearchLines = 30;
    d.printEdit = 16;
    d.printSearch = 16;
    d.editListDataset = QStringLiteral("物料申购列表");
    d.editLinesDataset = QStringLiteral("物料申购明细表");
    d.searchDataset = QStringLiteral("物料申购列表");
    d.searchLinesDataset = QStringLiteral("物料申购明细表");
    // Only the export names differ between the edit and search screens; the datasets are the same.
    d.exportEdit = QStringLiteral("物料申购明细表");
    d.exportSearch = QStringLiteral("物料申购记录查询结果");

    // The edit rights are those of the purchase module, the search rights
    // carry the prefix the firm's rights catalogue gives them.
    auto &r = d.rights;
    r.module = QStringLiteral("O04Y04A1");
    r.create = QStringLiteral("O04Y04A1B01");
    r.edit = QStringLiteral("O04Y04A1B02");
    r.remove = QStringLiteral("O04Y04A1B03");
    r.audit = QStringLiteral("O04Y04A1B04");
    r.exportList = QStringLiteral("O04Y04A1B05");
    r.print = QStringLiteral("O04Y04A1B06");
    // The search rights include two scope rights, one for the own department and one for all,
    // which go with Scope::OwnDepartmentOrAll below.
    r.searchView = QStringLiteral("O03Y04A1B10B1");
    r.searchExport = QStringLiteral("O03Y04A1B10B2");
    r.searchPrint = QStringLiteral("O03Y04A1B10B3");
    r.scopeDepartment = QStringLiteral("O03Y04A1B10B4");
    r.scopeAll = QStringLiteral("O03Y04A1B10B5");

    // Three required columns, the same ones whose captions carry ⊕; requiredMessage names them
    // together.
    d.required = {{QStringLiteral("SlDept")}, {QStringLiteral("SlRequiredDate")}, {QStringLiteral("SlType")}};
    d.requiredMessage = QStringLiteral("申购类别、申购部门、需求日期为必填项目！");

    // Fields are in screen order. The date, maker and audit stamps come last, starting on a new
    // row with SlDate.
    d.fields = {
        stamp("SlCode", QStringLiteral("申购编码：")),
        choice("SlType", QStringLiteral("申购类别⊕"), QStringLiteral("申购类别")),
        choice("SlDept", QStringLiteral("申购部门⊕"), departments),
        date("SlRequiredDate", QStringLiteral("需求日期⊕")),
        date("SlPurchaseDate", QStringLiteral("申购日期：")),
        choice("SlPeriod", QStringLiteral("会计期间："), QStringLiteral("会计期间")),
        choice("SlResult", QStringLiteral("申购结果："), QStringLiteral("申购结果")),
        employee("SlDeptHead", QStringLiteral("部门主管：")),
        employee("SlDeptManager", QStringLiteral("部门经理：")),
        employee("SlHRManager", QStringLiteral("人事经理：")),
        employee("SlGeneralManager", QStringLiteral("总  经  理：")),
        text("SlRemark", QStringLiteral("备　　注：")),
        onNewRow(stampDate("SlDate", QStringLiteral("制单日期："))),
        stamp("SlMaker", QStringLiteral("制 单 人：")),
        stampDate("SlAuditDate", QStringLiteral("审核日期：")),
        stamp("SlAuditor", QStringLiteral("审 核 人：")),
    };
    // Each side-bar button opens the dictionary behind one of the choice fields, and each is
    // guarded by its own module right: B07, B08 or B09.
    d.sideBar = {
        side("btnDicSlType", QStringLiteral("申购类别"), "O04Y04A1B07", QStringLiteral("申购类别"), QStringLiteral("物料申购管理 - [申购类别]")),
        side("btnDicSlPeriod", QStringLiteral("会计期间"), "O04Y04A1B08", QStringLiteral("会计期间"), QStringLiteral("物料申购管理 - [会计期间]")),
        side("btnDicSlResult", QStringLiteral("申购结果"), "O04Y04A1B09", QStringLiteral("申购结果"), QStringLiteral("物料申购管理 - [申购结果]")),
    };

    // The criteria read the same choice lists as the fields; the maker is matched with Like
    // against the operator field.
    d.criteria = {
        criterion("edtSlCode", QStringLiteral("申购编码："), "SlCode"),
        criterion("cbbSlMaker", QStringLiteral("制 单 人："), "SlMaker", C::Like, C::OperatorField),
        choiceCriterion("cbbSlDept", QStringLiteral("申购部门："), "SlDept", departments),
        choiceCriterion("cbbSlDeptHead", QStringLiteral("部门主管："), "SlDeptHead", employees),
        choiceCriterion("cbbSlDeptManager", QStringLiteral("部门经理："), "SlDeptManager", employees),
        choiceCriterion("cbbSlPeriod", QStringLiteral("会计期间："), "SlPeriod", QStringLiteral("会计期间")),
        choiceCriterion("cbbSlType", QStringLiteral("申购类别："), "SlType", QStringLiteral("申购类别")),
        choiceCriterion("cbbSlHRManager", QStringLiteral("人事经理："), "SlHRManager", employees),
        choiceCriterion("cbbSlGeneralManager", QStringLiteral("总  经  理："), "SlGeneralManager", employees),
        choiceCriterion("cbbSlResult", QStringLiteral("申购结果："), "SlResult", QStringLiteral("申购结果")),
    };
    // SlDate is searched by a pair of dates.
    d.datePairs = {datePair("SlDate")};
    d.scope = RegisterDef::Scope::OwnDepartmentOrAll;
    // In the search, a double click does not open the record, and the line rows are shown.
    d.searchOpensOnDoubleClick = false;
    d.searchShowsLines = true;
    return d;
}
