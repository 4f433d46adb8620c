// Goods shipments and samples, as register definitions.

#include "RegisterDefinition.h"
#include "RegisterFields.h"

#include <QMap>

using namespace RegisterFields;

namespace {
const QString kEmployees = QStringLiteral("雇员资料");
const QString kDepartments = QStringLiteral("部门资料");

// Takes the field by value and returns it with its page set, so the builder's result is placed on
// `page` without a named temporary.
RegisterField on(const QString &page, RegisterField f)
{
    f.page = page;
    return f;
}

// The field and criterion builders take `const char*` names, so names built as QString pass
// through here. The temporary QByteArray lives only to the end of the full expression, so
// `.constData()` of it may be passed straight into a call but must not be stored.
QByteArray latin(const QString &s)
{
    return s.toLatin1();
}
} // namespace

// Nine column suffixes shared by both parties of a shipment; the copy columns and the search
// criteria follow this order, while the edit fields below list the parts in their own order. Being
// a function-local static, the list is built once on first call.
const QStringList &RegisterDefs::sendPartyFields()
{
    static const QStringList parts{QStringLiteral("Comp"), QStringLiteral("Person"), QStringLiteral("Mobile"), QStringLiteral("Tel"),
                                   QStringLiteral("Address"), QStringLiteral("Zip"), QStringLiteral("Country"), QStringLiteral("Province"),
                                   QStringLiteral("City")};
    return parts;
}

// Builds the definition of the TSend register: its screens and table columns, the rights, the
// required and copied columns, the edit fields, the side bar and the search criteria.
RegisterDef RegisterDefs::send()
{
    RegisterDef d;
    d.caption = QStringLiteral("货物寄送");
    d.editClass = QStringLiteral("TfrmSend");
    d.editTab = QStringLiteral("TsSend");
    d.searchClass = QStringLiteral("TfrmSearchSend");
    d.searchCaption = QStringLiteral("查询货物寄送记录");
    d.searchTab = QStringLiteral("TsSearchSend");

    d.table = QStringLiteral("TSend");
    d.idColumn = QStringLiteral("SendID");
    d.codeColumn = QStringLiteral("SendCode");
    d.makerColumn = QStringLiteral("SendMaker");
    d.dateColumn = QStringLiteral("SendDate");
    d.numbering = RegisterDef::Numbering::ByTable;
    d.auditorColumn = QStringLiteral("SendAuditor");
    d.auditDateColumn = QStringLiteral("SendAuditDate");

    d.gridList = 6;
    d.gridSearch = 6;
    d.printEdit = 2;
    d.printSearch = 2;
    d.editListDataset = QStringLiteral("货物寄送单明细表");
    d.searchDataset = QStringLiteral("货物寄送查询结果");
    // One template serves the edit and the search screen.
    d.searchPrintsAsEdit = true;
    d.exportEdit = QStringLiteral("货物寄送明细表");
    d.exportSearch = QStringLiteral("货物寄送记录查询结果");

    d.rights = registerRights(QStringLiteral("O02Y02A1"), "B01", "B02", "B03", "B04", "B05", "B06", "B07", QStringLiteral("O02Y02A1B10"), true);

    // Each entry is a list of one column. The captions marked ⊕ in the fields below are exactly
    // these five, so a change here needs the caption and `requiredMessage` changed with it.
    d.required = {{QStringLiteral("SendGoods")}, {QStringLiteral("SendSjComp")}, {QStringLiteral("SendComp")}, {QStringLiteral("SendNo")},
                  {QStringLiteral("SendType")}};
    d.requiredMessage = QStringLiteral("寄送类型、包裹货物、收寄件单位、寄送单位及单号为必填项目！");
    d.copyMode = RegisterDef::CopyMode::Buffer;
    // Both sides in turn, "Sj" then "Jj", each with every part: "Sj" with "Comp" gives SendSjComp.
    // That is 18 party columns, and the two added next make 20 copied columns.
    for (const char *side : {"Sj", "Jj"})
        for (const QString &part : sendPartyFields())
            d.copyColumns << QStringLiteral("Send") + QLatin1String(side) + part;
    d.copyColumns << QStringLiteral("SendComp") << QStringLiteral("SendType");

    d.fields = {
        stamp("SendCode", QStringLiteral("单据编号：")),
        choice("SendType", QStringLiteral("寄送类别⊕"), QStringLiteral("寄送类别")),
        choice("SendComp", QStringLiteral("寄送单位⊕"), QStringLiteral("寄送单位")),
        text("SendNo", QStringLiteral("单 据 号⊕")),
        text("SendGoods", QStringLiteral("包裹货物⊕"), 2),
        number("SendNumber", QStringLiteral("包裹数量：")),
        number("SendPrice", QStringLiteral("单　　价：")),
        number("SendShipping", QStringLiteral("运　　费：")),
        number("SendPremiums", QStringLiteral("包裹保费：")),
    };
    // Recipient and sender, each on its rows: company, person, phones, address, zip, city, province, country.
    const struct {
        // The infix of the side's column names; its first letter also picks the person caption in
        // the loop below.
        const char *side;
        QString company, address, country;
        bool required;
    } parties[] = {{"Sj", QStringLiteral("收件单位⊕"), QStringLiteral("收件地址："), QStringLiteral("收件国籍："), true},
                   {"Jj", QStringLiteral("寄件单位："), QStringLiteral("寄件地址："), QStringLiteral("寄件国籍："), false}};
    // Each side starts a new row with its company field, then eight text fields. The column name
    // is built as "Send", the side and the part, then handed over as Latin-1.
    for (const auto &p : parties) {
        const QString s = QStringLiteral("Send") + QLatin1String(p.side);
        d.fields << onNewRow(clientNames(latin(s + QStringLiteral("Comp")).constData(), p.company, 2))
                 << text(latin(s + QStringLiteral("Person")).constData(), p.side[0] == 'S' ? QStringLiteral("收 件 人：") : QStringLiteral("寄 件 人："))
                 << text(latin(s + QStringLiteral("Tel")).constData(), QStringLiteral("联系固话："))
                 << text(latin(s + QStringLiteral("Mobile")).constData(), QStringLiteral("移动电话："))
                 << text(latin(s + QStringLiteral("Address")).constData(), p.address, 2)
                 << text(latin(s + QStringLiteral("Zip")).constData(), QStringLiteral("邮　　编："))
                 << text(latin(s + QStringLiteral("City")).constData(), QStringLiteral("市　　籍："))
                 << text(latin(s + QStringLiteral("Province")).constData(), QStringLiteral("省　　籍："))
                 << text(latin(s + QStringLiteral("Country")).constData(), p.country);
    }
    // `newRow` is cleared whatever `memo()` sets, so the note follows the remark, added just
    // before it, rather than starting a row of its own.
    RegisterField note = memo("SendMemo", QStringLiteral("说　　明："), 2);
    note.newRow = false;
    d.fields << memo("SendRemark", QStringLiteral("备　　注："), 2) << note
             << onNewRow(stampDate("SendDate", QStringLiteral("单据日期："))) << stamp("SendMaker", QStringLiteral("制 单 人："))
             << stampDate("SendAuditDate", QStringLiteral("审核日期：")) << stamp("SendAuditor", QStringLiteral("审 核 人："));
    // Twelve text and six number fields on the custom page. The number is padded to two digits in
    // both name and caption: i = 3 gives SendText03 with the caption 文本03：.
    const QString custom = QStringLiteral("自定义字段");
    for (int i = 1; i <= 12; ++i)
        d.fields << on(custom, text(latin(QStringLiteral("SendText%1").arg(i, 2, 10, QLatin1Char('0'))).constData(),
                                    QStringLiteral("文本%1：").arg(i, 2, 10, QLatin1Char('0'))));
    for (int i = 1; i <= 6; ++i)
        d.fields << on(custom, number(latin(QStringLiteral("SendNumber%1").arg(i, 2, 10, QLatin1Char('0'))).constData(),
                                      QStringLiteral("数量%1：").arg(i, 2, 10, QLatin1Char('0'))));
    // One dictionary button each for the shipment types and the shipping companies, each with the
    // right it asks and the title of the window it opens.
    d.sideBar = {
        side("btnDicSendType", QStringLiteral("寄送类别"), "O02Y02A1B08", QStringLiteral("寄送类别"), QStringLiteral("货物寄送管理 - [寄送类别]")),
        side("btnDicSendComp", QStringLiteral("寄送单位"), "O02Y02A1B09", QStringLiteral("寄送单位"), QStringLiteral("货物寄送管理 - [寄送单位]")),
    };

    // Three general criteria first; the loop below adds nine per side, and four more follow it,
    // for 25 in all.
    d.criteria = {
        criterion("edtSendCode", QStringLiteral("单据编号："), "SendCode"),
        criterion("cbbSendMaker", QStringLiteral("制 单 人："), "SendMaker", C::Like, C::OperatorField),
        criterion("edtSendGoods", QStringLiteral("包裹货物："), "SendGoods"),
    };
    const struct {
        const char *side;
        QString company, person, address, country;
    } criteriaSides[] = {{"Sj", QStringLiteral("收件单位："), QStringLiteral("收 件 人："), QStringLiteral("收件地址："), QStringLiteral("收件国籍：")},
                         {"Jj", QStringLiteral("寄件单位："), QStringLiteral("寄 件 人："), QStringLiteral("寄件地址："), QStringLiteral("寄件国籍：")}};
    for (const auto &p : criteriaSides) {
        const QString s = QStringLiteral("Send") + QLatin1String(p.side);
        // Keyed by part, so each of the nine suffixes finds its caption; a part missing from this
        // map would give an empty caption.
        const QMap<QString, QString> captions{{QStringLiteral("Comp"), p.company},           {QStringLiteral("Person"), p.person},
                                              {QStringLiteral("Mobile"), QStringLiteral("移动电话：")}, {QStringLiteral("Tel"), QStringLiteral("联系固话：")},
                                              {QStringLiteral("Address"), p.address},        {QStringLiteral("Zip"), QStringLiteral("邮　　编：")},
                                              {QStringLiteral("Country"), p.country},        {QStringLiteral("Province"), QStringLiteral("省　　籍：")},
                                              {QStringLiteral("City"), QStringLiteral("市　　籍：")}};
        for (const QString &part : sendPartyFields()) {
            // For "Sj" and "Comp" this gives the editor edtSendSjComp on column SendSjComp. Every
            // party criterion matches by containment; only the company one is a counterpart field.
            RegisterCriterion c = criterion(latin(QStringLiteral("edt") + s + part).constData(), captions.value(part), latin(s + part).constData(),
                                            C::Contains, part == QLatin1String("Comp") ? C::CounterpartField : C::TextField);
            // Of the 18 party criteria, only the recipient company one runs the search on Enter.
            c.enterRuns = part == QLatin1String("Comp") && p.side[0] == 'S';
            d.criteria << c;
        }
    }
    d.criteria << choiceCriterion("cbbSendComp", QStringLiteral("寄送单位："), "SendComp", QStringLiteral("寄送单位"))
               << criterion("edtSendNo", QStringLiteral("单 据 号："), "SendNo") << criterion("edtSendRemark", QStringLiteral("备　　注："), "SendRemark")
               << choiceCriterion("cbbSendType", QStringLiteral("寄送类别："), "SendType", QStringLiteral("寄送类别"));
    d.datePairs = {datePair("SendDate")};
    d.scope = RegisterDef::Scope::OwnDepartmentOrAll;
    d.searchDropsRows = true;
    return d;
}

// Builds the definition of the TSample register: the same parts as the shipment register, with
// goods, department and staff fields and its own search rights.
RegisterDef RegisterDefs::sample()
{
    RegisterDef d;
    d.caption = QStringLiteral("样品管理");
    d.editClass = QStringLiteral("TfrmSample");
    d.editTab = QStringLiteral("TsSample");
    d.searchClass = QStringLiteral("TfrmSeachSample");
    d.searchCaption = QStringLiteral("样品查询");
    d.searchTab = QStringLiteral("TsSeachSimple");

    d.table = QStringLiteral("TSample");
    d.idColumn = QStringLiteral("SpID");
    d.codeColumn = QStringLiteral("SpCode");
    d.makerColumn = QStringLiteral("SpMaker");
    d.dateColumn = QStringLiteral("SpDate");
    d.numbering = RegisterDef::Numbering::ByTable;
    d.auditorColumn = QStringLiteral("SpAuditor");
    d.auditDateColumn = QStringLiteral("SpAuditDate");

    d.gridList = 31;
    d.gridSearch = 31;
    d.printEdit = 20;
    d.printSearch = 20;
    d.editListDataset = QStringLiteral("样品需求列表");
    d.searchDataset = QStringLiteral("样品需求查询结果");
    d.searchPrintsAsEdit = true;
    d.exportEdit = QStringLiteral("样品需求列表");
    d.exportSearch = QStringLiteral("样品需求查询结果");

    // The five search-side rights that `registerRights` fills are all replaced below, so whatever
    // it gives them has no effect.
    d.rights = registerRights(QStringLiteral("O01Y01A1"), "B01", "B02", "B02", "B03", "B04", "B05", "B06", QString(), true);
    // The sample search is a module of its own, its rights numbered B01 ... B05.
    auto &r = d.rights;
    r.searchView = QStringLiteral("O01Y02A1B01");
    r.searchExport = QStringLiteral("O01Y02A1B02");
    r.searchPrint = QStringLiteral("O01Y02A1B03");
    r.scopeDepartment = QStringLiteral("O01Y02A1B04");
    r.scopeAll = QStringLiteral("O01Y02A1B05");

    // As with shipments, these four are exactly the fields whose captions carry ⊕, and
    // `requiredMessage` names them.
    d.required = {{QStringLiteral("SpComp")}, {QStringLiteral("SpGoodsName")}, {QStringLiteral("SpRequiredDate")}, {QStringLiteral("SpType")}};
    d.requiredMessage = QStringLiteral("需求类别、对方公司、商品名称、需求日期为必填项目！");
    d.copyMode = RegisterDef::CopyMode::RightAndFlag;

    // Five pairs, each a goods column paired with the same name, handed to the goods-code picker
    // below.
    QList<QPair<QString, QString>> goods;
    for (const char *c : {"SpGoodsCode", "SpGoodsName", "SpGoodsSpec", "SpGoodsModel", "SpGoodsUnits"})
        goods << qMakePair(QLatin1String(c), QLatin1String(c));
    d.fields = {
        stamp("SpCode", QStringLiteral("需求编号：")),
        choice("SpType", QStringLiteral("需求类别⊕"), QStringLiteral("需求类别")),
        clientNames("SpComp", QStringLiteral("对方公司⊕"), 2),
        date("SpRequiredDate", QStringLiteral("需求日期⊕")),
        date("SpCreationDate", QStringLiteral("制作日期：")),
        picker("SpGoodsCode", QStringLiteral("商品编号："), QStringLiteral("TfrmChooseGoodsForCbb"), goods),
        text("SpGoodsName", QStringLiteral("商品名称⊕")),
        text("SpGoodsSpec", QStringLiteral("商品规格：")),
        text("SpGoodsModel", QStringLiteral("商品型号：")),
        text("SpGoodsUnits", QStringLiteral("单　　位：")),
        number("SpAmount", QStringLiteral("需求数量："), 0),
        number("SpPrice", QStringLiteral("产品单价："), 0),
        number("SpMoney", QStringLiteral("合计金额："), 2),
        choice("SpApplicantDept", QStringLiteral("申请部门："), kDepartments),
        employee("SpApplicant", QStringLiteral("申请人员：")),
        choice("SpProductionDept", QStringLiteral("制作部门："), kDepartments),
        employee("SpProducer", QStringLiteral("制作人员：")),
        employee("FollowUpMan", QStringLiteral("跟进人员：")),
    };
    // Nine text fields whose column names are padded (SpText01) but whose captions are not: i = 1
    // gives 文本参数1：.
    for (int i = 1; i <= 9; ++i)
        d.fields << distinct(latin(QStringLiteral("SpText%1").arg(i, 2, 10, QLatin1Char('0'))).constData(), QStringLiteral("文本参数%1：").arg(i));
    // The third and fourth of the number captions are those the firm's screens always showed.
    d.fields << number("SpNumber01", QStringLiteral("数字参数1："), 2) << number("SpNumber02", QStringLiteral("数字参数3："), 2)
             << number("SpNumber03", QStringLiteral("数字参数4："), 2)
             << onNewRow(stampDate("SpDate", QStringLiteral("制单日期："))) << stamp("SpMaker", QStringLiteral("制 单 人："))
             << stampDate("SpAuditDate", QStringLiteral("审核日期：")) << stamp("SpAuditor", QStringLiteral("审 核 人："));
    // Two memos with empty captions, each placed on a page of its own.
    RegisterField directions = memo("SpDirections", QString(), 4);
    directions.page = QStringLiteral("详细说明");
    RegisterField demand = memo("SpDemand", QString(), 4);
    demand.page = QStringLiteral("详细需求");
    d.fields << directions << demand;
    d.sideBar = {
        side("btnDicSpType", QStringLiteral("需求类别"), "O01Y01A1B07", QStringLiteral("需求类别"), QStringLiteral("样品需求管理 - [需求类别]")),
    };

    d.criteria = {
        criterion("edtSpComp", QStringLiteral("对方单位："), "SpComp", C::Contains, C::CounterpartField),
        criterion("edtSpGoodsName", QStringLiteral("商品名称："), "SpGoodsName"),
        criterion("edtSpGoodsCode", QStringLiteral("商品编号："), "SpGoodsCode"),
        criterion("edtSpGoodsSpec", QStringLiteral("商品规格："), "SpGoodsSpec"),
        choiceCriterion("cbbSpType", QStringLiteral("需求类别："), "SpType", QStringLiteral("需求类别")),
        criterion("edtSpGoodsModel", QStringLiteral("商品型号："), "SpGoodsModel"),
        criterion("cbbSpMaker", QStringLiteral("制 单 人："), "SpMaker", C::Contains, C::OperatorField),
    };
    // Unlike the shipment search, where one criterion does so, every sample criterion runs the
    // search on Enter.
    for (RegisterCriterion &c : d.criteria)
        c.enterRuns = true;
    d.datePairs = {datePair("SpDate")};
    d.scope = RegisterDef::Scope::OwnDepartmentOrAll;
    // Newest first.
    d.searchOrderColumn = QStringLiteral("SpDate");
    d.searchDescending = true;
    return d;
}
