// The staff registers: leave, business travel, vehicle use and contact
// letters, as register definitions. Leave and travel are twins: one
// definition written once for both, with their own names and captions.

#include "RegisterDefinition.h"
#include "RegisterFields.h"

using namespace RegisterFields;

namespace {
// Source names shared by many choice fields and criteria across the registers below. Keeping them
// in one constant keeps those lookups in step.
const QString kEmployees = QStringLiteral("雇员资料");
const QString kDepartments = QStringLiteral("部门资料");

// Every column name in this file is built by plain concatenation. For example, col("L", "CardID")
// gives "LCardID" and col("PCar", "Date") gives "PCarDate". The prefix must therefore match the
// table's real column spelling, including case.
QString col(const QString &prefix, const char *name)
{
    return prefix + QLatin1String(name);
}

// Adapts a QString column to text(), which takes a const char*. toLatin1 means column names must
// be Latin-1. The QByteArray is a temporary, so its pointer is valid only during the text() call.
RegisterField textOf(const QString &column, const QString &caption, int span = 1)
{
    return text(column.toLatin1().constData(), caption, span);
}

// The names every register of this kind shares: tab, classes, table and
// its code, maker, date, identity and audit columns under one prefix.
void names(RegisterDef &d, const QString &caption, const char *cls, const char *searchCls, const QString &searchCaption, const char *table,
           const QString &prefix, const char *code)
{
    d.caption = caption;
    // Class and tab names are derived from cls. For example, "Leave" gives TfrmLeave and TsLeave,
    // and "SearchLeave" gives TfrmSearchLeave and TsSearchLeave.
    d.editClass = QStringLiteral("Tfrm") + QLatin1String(cls);
    d.editTab = QStringLiteral("Ts") + QLatin1String(cls);
    d.searchClass = QStringLiteral("Tfrm") + QLatin1String(searchCls);
    d.searchCaption = searchCaption;
    d.searchTab = QStringLiteral("Ts") + QLatin1String(searchCls);
    d.table = QLatin1String(table);
    // The identity and audit columns all hang off the same prefix. With "CL" they are CLID,
    // CLMaker, CLDate, CLAuditor and CLAuditDate. Every caller passes "Code" for the code suffix.
    d.idColumn = col(prefix, "ID");
    d.codeColumn = col(prefix, code);
    d.makerColumn = col(prefix, "Maker");
    d.dateColumn = col(prefix, "Date");
    d.auditorColumn = col(prefix, "Auditor");
    d.auditDateColumn = col(prefix, "AuditDate");
}

// What leave and travel call differently.
struct Twin {
    // leave() and travel() fill Twin by positional aggregate initialization, in declaration order.
    // Reordering or inserting a member shifts every later value, and because many adjacent members
    // are QString the result can still compile with captions in the wrong slots.
    QString caption, searchCaption;
    const char *cls, *searchCls, *table;
    QString prefix;
    // typeList and documentsList name the sources of the Type and Documents choice fields. The
    // other captions label the code, type, begin and end fields.
    QString codeCaption, typeCaption, typeList, beginCaption, endCaption, documentsList;
    // Each number fills two slots: grid sets both gridList and gridSearch, and print sets both
    // printEdit and printSearch.
    int grid, print;
    QString dataset, searchDataset, exportEdit, exportSearch;
    // module and search go to registerRights as its first and search arguments. departmentScope is
    // passed as its last argument.
    QString module, search;
    bool departmentScope;
    RegisterDef::CopyMode copy;
    QString requiredMessage;
};

RegisterDef leaveOrTravel(const Twin &t)
{
    // Builds everything leave and travel share. The caller still sets sideBar, criteria, datePairs
    // and scope, which differ between the two.
    RegisterDef d;
    names(d, t.caption, t.cls, t.searchCls, t.searchCaption, t.table, t.prefix, "Code");
    d.numbering = RegisterDef::Numbering::ByTable;
    d.gridList = t.grid;
    d.gridSearch = t.grid;
    d.printEdit = t.print;
    d.printSearch = t.print;
    d.editListDataset = t.dataset;
    d.searchDataset = t.searchDataset;
    // One template serves the edit and the search screen.
    d.searchPrintsAsEdit = true;
    d.exportEdit = t.exportEdit;
    d.exportSearch = t.exportSearch;
    // The seven action codes are the same for both twins, so only the module, the search right and
    // the department flag vary.
    d.rights = registerRights(t.module, "B01", "B02", "B03", "B04", "B05", "B06", "B07", t.search, t.departmentScope);

    const QString &p = t.prefix;
    // These four columns are exactly the ones whose field captions below end in ⊕.
    d.required = {{col(p, "CardID")}, {col(p, "Name")}, {col(p, "Subject")}, {col(p, "Type")}};
    d.requiredMessage = t.requiredMessage;
    // A new row gets BeginTime from the business date. The third element is left empty for this
    // kind of default.
    d.newDefaults = {{col(p, "BeginTime"), RegisterDef::DefaultValue::BusinessDate, QString()}};
    d.copyMode = t.copy;

    // Captures p, a reference to t.prefix, by reference. This is fine because the lambda is used
    // only while t is alive inside this call.
    auto dateTime = [&](const char *name, const QString &caption) {
        RegisterField f = textOf(col(p, name), caption);
        f.kind = RegisterField::DateTime;
        f.nowButton = true;
        return f;
    };
    // Takes the field by value and overwrites kind, source and decimals on every call. The
    // defaults therefore reset source to empty and decimals to -1 whenever a caller passes only a
    // kind. Age, DayAmount and HourAmount pass decimals 0.
    auto kindOf = [](RegisterField f, RegisterField::Kind k, const QString &source = QString(), int decimals = -1) {
        f.kind = k;
        f.source = source;
        f.decimals = decimals;
        return f;
    };
    // List order is field order. The fields wrapped in stamp() are Code, Date, Maker, AuditDate
    // and Auditor, the same columns names() records as the code, date, maker, auditor and
    // audit-date columns. onNewRow marks Subject and Date, and Subject and Handover take span 2.
    d.fields = {
        stamp(textOf(col(p, "Code"), t.codeCaption)),
        textOf(col(p, "CardID"), QStringLiteral("职工编号⊕")),
        textOf(col(p, "Name"), QStringLiteral("职工姓名⊕")),
        kindOf(textOf(col(p, "Type"), t.typeCaption), RegisterField::Choice, t.typeList),
        kindOf(textOf(col(p, "Dept"), QStringLiteral("所属部门：")), RegisterField::Choice, kDepartments),
        kindOf(textOf(col(p, "Position"), QStringLiteral("职　　务：")), RegisterField::Choice, QStringLiteral("职务资料")),
        kindOf(textOf(col(p, "JoinDate"), QStringLiteral("入职日期：")), RegisterField::Date),
        kindOf(textOf(col(p, "Age"), QStringLiteral("年　　龄：")), RegisterField::Number, QString(), 0),
        dateTime("BeginTime", t.beginCaption),
        dateTime("EndTime", t.endCaption),
        kindOf(textOf(col(p, "DayAmount"), QStringLiteral("天　　数：")), RegisterField::Number, QString(), 0),
        kindOf(textOf(col(p, "HourAmount"), QStringLiteral("小 时 数：")), RegisterField::Number, QString(), 0),
        kindOf(textOf(col(p, "Documents"), QStringLiteral("证明文件：")), RegisterField::Choice, t.documentsList),
        kindOf(textOf(col(p, "Applicant"), QStringLiteral("申  请  人：")), RegisterField::Distinct),
        kindOf(textOf(col(p, "DeptHead"), QStringLiteral("部门主管：")), RegisterField::Choice, kEmployees),
        kindOf(textOf(col(p, "DeptManager"), QStringLiteral("部门经理：")), RegisterField::Choice, kEmployees),
        kindOf(textOf(col(p, "HRManager"), QStringLiteral("人事经理：")), RegisterField::Choice, kEmployees),
        kindOf(textOf(col(p, "GeneralManager"), QStringLiteral("总  经  理：")), RegisterField::Choice, kEmployees),
        onNewRow(kindOf(textOf(col(p, "Subject"), QStringLiteral("事　　由⊕"), 2), RegisterField::Memo)),
        kindOf(textOf(col(p, "Handover"), QStringLiteral("交　　接："), 2), RegisterField::Memo),
        onNewRow(stamp(kindOf(textOf(col(p, "Date"), QStringLiteral("单据日期：")), RegisterField::Date))),
        stamp(textOf(col(p, "Maker"), QStringLiteral("制 单 人："))),
        stamp(kindOf(textOf(col(p, "AuditDate"), QStringLiteral("审核日期：")), RegisterField::Date)),
        stamp(textOf(col(p, "Auditor"), QStringLiteral("审  核  人："))),
    };
    return d;
}

// Builds a criterion whose widget name is derived from the column. A TextField gets "edt" and any
// other widget gets "cbb": crit("L", "Code") gives edtLCode, and a ChoiceField on "Dept" gives
// cbbLDept. Both byte arrays stay alive only through the criterion() call. The defaults are
// Contains with a TextField.
RegisterCriterion crit(const QString &prefix, const char *column, const QString &caption, C::Match match = C::Contains,
                       C::Widget widget = C::TextField, const QString &source = QString())
{
    const QString c = col(prefix, column);
    const QByteArray name = (widget == C::TextField ? "edt" : "cbb") + c.toLatin1();
    return criterion(name.constData(), caption, c.toLatin1().constData(), match, widget, source);
}
} // namespace

RegisterDef RegisterDefs::leave()
{
    // The values follow Twin's member order: captions, classes, table TLeave and prefix L, then
    // the field captions and list sources, grid and print numbers, datasets and export names,
    // module and search rights, departmentScope false, copy mode, and the required-fields message.
    Twin t{QStringLiteral("请假登记"), QStringLiteral("查询请假记录"), "Leave", "SearchLeave", "TLeave", QStringLiteral("L"),
           QStringLiteral("请假单号："), QStringLiteral("假期类别⊕"), QStringLiteral("假期类别"), QStringLiteral("请假起于："),
           QStringLiteral("请假止于："), QStringLiteral("证明文件"), 27, 14, QStringLiteral("请假登记表"),
           QStringLiteral("货物寄送查询结果"), QStringLiteral("请假登记表"), QStringLiteral("请假记录查询结果"), QStringLiteral("O02Y02A3"),
           QStringLiteral("O02Y02A3B11"), false, RegisterDef::CopyMode::RightOnly,
           QStringLiteral("请假类型、职工编号、职工名称、事由为必填项目！")};
    RegisterDef d = leaveOrTravel(t);
    // Each side entry carries a button name, caption, right code, source name and window caption.
    // Leave lists department, position, leave type and documents.
    d.sideBar = {
        side("btnDicDept", QStringLiteral("部门资料"), "S02M05A01", kDepartments, QStringLiteral("企业资料管理 - [部门资料]")),
        side("btnDicPosition", QStringLiteral("职务资料"), "O02Y02A3B09", QStringLiteral("职务资料"), QStringLiteral("工卡打印管理 - [职务资料]")),
        side("btnDicLType", QStringLiteral("假期类别"), "O02Y02A3B08", QStringLiteral("假期类别"), QStringLiteral("请假登记管理 - [假期类别]")),
        side("btnDicLDocuments", QStringLiteral("证明文件"), "O02Y02A3B10", QStringLiteral("证明文件"), QStringLiteral("请假登记管理 - [证明文件]")),
    };
    const QString p = t.prefix;
    // Only the code criterion sets enterRuns here. The Maker criterion uses Like with an
    // OperatorField, while the rest use the default Contains.
    RegisterCriterion code = crit(p, "Code", QStringLiteral("请假单号："));
    code.enterRuns = true;
    d.criteria = {
        code,
        crit(p, "Maker", QStringLiteral("制 单 人："), C::Like, C::OperatorField),
        crit(p, "CardID", QStringLiteral("职工编号：")),
        crit(p, "Name", QStringLiteral("职工姓名：")),
        crit(p, "Dept", QStringLiteral("所属部门："), C::Contains, C::ChoiceField, kDepartments),
        crit(p, "Type", QStringLiteral("假期类别："), C::Contains, C::ChoiceField, QStringLiteral("假期类别")),
    };
    // "LDate" equals col(p, "Date"), the date column names() set for this prefix.
    d.datePairs = {datePair("LDate")};
    // One right: with it every request, without it the operator's own,
    // whatever the operator's department.
    d.scope = RegisterDef::Scope::OwnOrAll;
    return d;
}

RegisterDef RegisterDefs::travel()
{
    // Same layout as leave. It differs in the T prefix and TTravel table, its own grids, prints
    // and rights, departmentScope true and copy mode RightAndFlag.
    Twin t{QStringLiteral("出差申请"), QStringLiteral("查询出差申请记录"), "Travel", "SearchTravel", "TTravel", QStringLiteral("T"),
           QStringLiteral("出差单号："), QStringLiteral("出差类别⊕"), QStringLiteral("出差类别"), QStringLiteral("出差起于："),
           QStringLiteral("出差止于："), QStringLiteral("出差证明"), 28, 15, QStringLiteral("出差申请列表"),
           QStringLiteral("货物寄送查询结果"), QStringLiteral("出差申请登记表"), QStringLiteral("出差申请记录查询结果"),
           QStringLiteral("O02Y02A4"), QStringLiteral("O02Y02A4B11"), true, RegisterDef::CopyMode::RightAndFlag,
           QStringLiteral("出差类型、职工编号及姓名、事由为必填项目！")};
    RegisterDef d = leaveOrTravel(t);
    d.sideBar = {
        side("btnDicDept", QStringLiteral("部门资料"), "S02M05A01", kDepartments, QStringLiteral("企业资料管理 - [部门资料]")),
        side("btnDicPosition", QStringLiteral("职务资料"), "O02Y02A4B09", QStringLiteral("职务资料"), QStringLiteral("工卡打印管理 - [职务资料]")),
        side("btnDicTType", QStringLiteral("出差类别"), "O02Y02A4B08", QStringLiteral("出差类别"), QStringLiteral("出差申请管理 - [出差类别]")),
        side("btnDicTDocuments", QStringLiteral("证明文件"), "O02Y02A4B10", QStringLiteral("出差证明"), QStringLiteral("出差申请管理 - [出差证明]")),
    };
    const QString p = t.prefix;
    // Unlike leave, no criterion sets enterRuns, and Position and Applicant are searchable as
    // well.
    d.criteria = {
        crit(p, "Code", QStringLiteral("出差单号：")),
        crit(p, "Maker", QStringLiteral("制 单 人："), C::Like, C::OperatorField),
        crit(p, "CardID", QStringLiteral("职工编号：")),
        crit(p, "Position", QStringLiteral("职　　务："), C::Contains, C::ChoiceField, QStringLiteral("职务资料")),
        crit(p, "Name", QStringLiteral("职工姓名：")),
        crit(p, "Dept", QStringLiteral("所属部门："), C::Contains, C::ChoiceField, kDepartments),
        crit(p, "Applicant", QStringLiteral("申 请 人：")),
        crit(p, "Type", QStringLiteral("出差类别："), C::Contains, C::ChoiceField, QStringLiteral("出差类别")),
    };
    d.datePairs = {datePair("TDate")};
    // Department scope here agrees with the true departmentScope flag passed to registerRights,
    // just as leave pairs OwnOrAll with false.
    d.scope = RegisterDef::Scope::OwnDepartmentOrAll;
    return d;
}

RegisterDef RegisterDefs::privateCar()
{
    RegisterDef d;
    // Not a twin, so names() is called directly and the fields below spell their columns out in
    // full. Each crit() suffix joined to "PCar" must equal one of those spellings: "Plate" gives
    // PCarPlate, matching the PCarPlate field.
    names(d, QStringLiteral("用车登记"), "PrivateCar", "SearchPrivateCar", QStringLiteral("查询用车登记记录"), "TPrivateCar",
          QStringLiteral("PCar"), "Code");
    d.numbering = RegisterDef::Numbering::ByTable;
    d.gridList = 5;
    d.gridSearch = 5;
    d.printEdit = 1;
    d.printSearch = 1;
    d.editListDataset = QStringLiteral("用车登记表");
    d.searchDataset = QStringLiteral("用车登记表");
    d.exportEdit = QStringLiteral("私车公用明细表");
    d.exportSearch = QStringLiteral("用车登记查询结果");
    d.rights = registerRights(QStringLiteral("O02Y02A2"), "B01", "B02", "B03", "B04", "B05", "B06", "B07", QStringLiteral("O02Y02A2B10"), true);

    // Type and Plate are the two captions marked with ⊕.
    d.required = {{QStringLiteral("PCarType")}, {QStringLiteral("PCarPlate")}};
    d.requiredMessage = QStringLiteral("用车类型、车牌号码为必填项目！");
    d.newDefaults = {{QStringLiteral("PCarBeginTime"), RegisterDef::DefaultValue::BusinessDate, QString()}};
    // Buffer is the only copy mode in this file that comes with a copyColumns list. The list names
    // the columns carried over when copying.
    d.copyMode = RegisterDef::CopyMode::Buffer;
    d.copyColumns = QStringList{QStringLiteral("PCarType"), QStringLiteral("PCarDept"), QStringLiteral("PCarPlate"), QStringLiteral("PCarHrHead"),
                                QStringLiteral("PCarSecurityGuard"), QStringLiteral("PCarOtherPersonnel"), QStringLiteral("PCarSubject"),
                                QStringLiteral("PCarStroke"), QStringLiteral("PCarDestination"), QStringLiteral("PCarDeptManager")};

    // Unlike the twin's lambda, this one captures nothing and takes the full column name. It
    // serves the four planned and actual departure and return times.
    auto dateTime = [](const char *column, const QString &caption) {
        RegisterField f = text(column, caption);
        f.kind = RegisterField::DateTime;
        f.nowButton = true;
        return f;
    };
    d.fields = {
        stamp("PCarCode", QStringLiteral("单据编码：")),
        choice("PCarType", QStringLiteral("用车类型⊕"), QStringLiteral("用车类型")),
        distinct("PCarPlate", QStringLiteral("车牌号码⊕")),
        choice("PCarDept", QStringLiteral("用车部门："), kDepartments),
        distinct("PCarDeptManager", QStringLiteral("部门经理：")),
        distinct("PCarHrHead", QStringLiteral("人 事 部：")),
        distinct("PCarSecurityGuard", QStringLiteral("保  安  员：")),
        distinct("PCarOtherPersonnel", QStringLiteral("其他人员：")),
        choice("PCarDestination", QStringLiteral("目  的  地："), QStringLiteral("目的地")),
        dateTime("PCarBeginFTime", QStringLiteral("预出车时：")),
        dateTime("PCarEndFTime", QStringLiteral("预回程时：")),
        dateTime("PCarBeginTime", QStringLiteral("出车时间：")),
        dateTime("PCarEndTime", QStringLiteral("回程时间：")),
        number("PCarBeginMileage", QStringLiteral("开始里程：")),
        number("PCarEndMileage", QStringLiteral("回程里程：")),
        number("PCarFuelCosts", QStringLiteral("加 油 费：")),
        number("PCarRoadToll", QStringLiteral("路 桥 费：")),
        memo("PCarStroke", QStringLiteral("行　　程："), 2),
        [] {
            // newRow is cleared on the memo() result, so Subject carries no new-row flag after
            // Stroke. Every other field keeps what its helper set.
            RegisterField f = memo("PCarSubject", QStringLiteral("事　　由："), 2);
            f.newRow = false;
            return f;
        }(),
        onNewRow(stampDate("PCarDate", QStringLiteral("单据日期："))),
        stamp("PCarMaker", QStringLiteral("制 单 人：")),
        stampDate("PCarAuditDate", QStringLiteral("审核日期：")),
        stamp("PCarAuditor", QStringLiteral("审  核  人：")),
    };
    d.sideBar = {
        side("btnDicPCarType", QStringLiteral("用车类型"), "O02Y02A2B08", QStringLiteral("用车类型"), QStringLiteral("用车登记管理 - [用车类型]")),
        side("btnDicPCarDestination", QStringLiteral("目的地"), "O02Y02A2B09", QStringLiteral("目的地"), QStringLiteral("用车登记管理 - [目的地]")),
    };

    const QString p = QStringLiteral("PCar");
    // The Maker criterion here uses Contains rather than the Like used in the other registers, and
    // it is the criterion that sets enterRuns.
    RegisterCriterion maker = crit(p, "Maker", QStringLiteral("制 单 人："), C::Contains, C::OperatorField);
    maker.enterRuns = true;
    d.criteria = {
        crit(p, "Code", QStringLiteral("单据编码：")),
        crit(p, "Type", QStringLiteral("用车类型："), C::Contains, C::ChoiceField, QStringLiteral("用车类型")),
        crit(p, "Plate", QStringLiteral("车牌号码：")),
        crit(p, "HrHead", QStringLiteral("人 事 部：")),
        crit(p, "SecurityGuard", QStringLiteral("保  安  员：")),
        crit(p, "OtherPersonnel", QStringLiteral("其他人员：")),
        maker,
        crit(p, "Destination", QStringLiteral("目  的  地："), C::Contains, C::ChoiceField, QStringLiteral("目的地")),
        crit(p, "Stroke", QStringLiteral("行　　程：")),
        crit(p, "Dept", QStringLiteral("用车部门："), C::Contains, C::ChoiceField, kDepartments),
        crit(p, "DeptManager", QStringLiteral("部门经理：")),
    };
    // Dates are filtered on PCarDate, the same column the search is ordered by below.
    d.datePairs = {datePair("PCarDate")};
    d.scope = RegisterDef::Scope::OwnDepartmentOrAll;
    // Newest first.
    d.searchOrderColumn = QStringLiteral("PCarDate");
    d.searchDescending = true;
    return d;
}

RegisterDef RegisterDefs::contactLetter()
{
    RegisterDef d;
    names(d, QStringLiteral("联络函件"), "ContactLetter", "SearchContactLetter", QStringLiteral("查询联络函件记录"), "TContactLetter",
          QStringLiteral("CL"), "Code");
    // Numbered by bill id 5 rather than by table, unlike the other three registers.
    d.numbering = RegisterDef::Numbering::ByBillId;
    d.billId = 5;
    d.gridList = 19;
    d.gridSearch = 19;
    d.printEdit = 8;
    d.printSearch = 8;
    d.editListDataset = QStringLiteral("联络函");
    d.searchDataset = QStringLiteral("货物寄送查询结果");
    d.searchPrintsAsEdit = true;
    d.exportEdit = QStringLiteral("联络函明细表");
    d.exportSearch = QStringLiteral("联络函件记录查询结果");
    // nullptr fills the third action slot, so B03 onward sit one place later than in the other
    // registers. The search right is B09.
    d.rights = registerRights(QStringLiteral("O02Y02A5"), "B01", "B02", nullptr, "B03", "B04", "B05", "B06", QStringLiteral("O02Y02A5B09"), true);

    // The three required columns are the ones whose captions end in ⊕. No newDefaults are assigned
    // in this register.
    d.required = {{QStringLiteral("CLTheme")}, {QStringLiteral("CLSubject")}, {QStringLiteral("CLType")}};
    d.requiredMessage = QStringLiteral("联络类型、主题、事由为必填项目！");
    d.copyMode = RegisterDef::CopyMode::None;

    // The three memos take span 4. CLfhDepart and CLshDepart keep their lower-case infix, which
    // the "fhDepart" and "shDepart" criteria below must repeat exactly.
    d.fields = {
        stamp("CLCode", QStringLiteral("单据编码：")),
        choice("CLType", QStringLiteral("联络类别⊕"), QStringLiteral("联络类别")),
        choice("CLfhDepart", QStringLiteral("发涵部门："), kDepartments),
        choice("CLshDepart", QStringLiteral("受涵部门："), kDepartments),
        memo("CLTheme", QStringLiteral("主　　题⊕"), 4),
        memo("CLSubject", QStringLiteral("事　　由⊕"), 4),
        memo("CLMeasure", QStringLiteral("措　　施："), 4),
        onNewRow(choice("CLResult", QStringLiteral("处理结果："), QStringLiteral("处理结果"))),
        onNewRow(stampDate("CLDate", QStringLiteral("单据日期："))),
        stamp("CLMaker", QStringLiteral("制 单 人：")),
        stampDate("CLAuditDate", QStringLiteral("审核日期：")),
        stamp("CLAuditor", QStringLiteral("审 核 人：")),
    };
    d.sideBar = {
        side("btnDicCLType", QStringLiteral("联络类别"), "O02Y02A5B07", QStringLiteral("联络类别"), QStringLiteral("联络涵资料管理 - [联络类别]")),
        side("btnDicCLResult", QStringLiteral("处理结果"), "O02Y02A5B08", QStringLiteral("处理结果"), QStringLiteral("联络涵资料管理 - [处理结果]")),
    };

    const QString p = QStringLiteral("CL");
    // As in leave, only the code criterion sets enterRuns.
    RegisterCriterion code = crit(p, "Code", QStringLiteral("单据编码："));
    code.enterRuns = true;
    d.criteria = {
        code,
        crit(p, "Maker", QStringLiteral("制 单 人："), C::Like, C::OperatorField),
        crit(p, "Type", QStringLiteral("联络类别："), C::Contains, C::ChoiceField, QStringLiteral("联络类别")),
        crit(p, "shDepart", QStringLiteral("受涵部门："), C::Contains, C::ChoiceField, kDepartments),
        crit(p, "fhDepart", QStringLiteral("发涵部门："), C::Contains, C::ChoiceField, kDepartments),
        crit(p, "Theme", QStringLiteral("主　　题：")),
        crit(p, "Result", QStringLiteral("处理结果："), C::Contains, C::ChoiceField, QStringLiteral("处理结果")),
    };
    d.datePairs = {datePair("CLDate")};
    d.scope = RegisterDef::Scope::OwnDepartmentOrAll;
    return d;
}
