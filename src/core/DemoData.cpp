#include "DemoData.h"
#include "NumberedSave.h"

#include <QRandomGenerator>

namespace {

struct Goods { const char *code, *type, *name, *spec, *model, *unit; double price, cost; };
struct Client { const char *code, *flag, *type, *name, *abbr, *legal, *contact, *mp, *tel, *fax, *address, *zip, *bank, *zh, *tax; };

const Client kClients[] = {
    {"KH0001", "客户", "01", "华东电力工程有限公司", "华东电力", "周建国", "王海峰", "13812345678", "021-58761234", "021-58761235", "上海市浦东新区张江路88号", "201203", "中国工商银行上海张江支行", "1001234509876543210", "91310115MA1K3XXXX1"},
    {"KH0002", "客户", "01", "江苏恒通机电设备有限公司", "恒通机电", "李明", "陈晓东", "13951234567", "025-84561234", "025-84561235", "南京市江宁区胜太路66号", "211100", "中国建设银行南京江宁支行", "3205015873000001234", "91320115MA1N4XXXX2"},
    {"KH0003", "客户", "01", "广州南方智能建筑工程有限公司", "南方智能", "黄志强", "刘静", "13902212345", "020-38881234", "020-38881235", "广州市天河区珠江新城华夏路16号", "510623", "招商银行广州天河支行", "120912345610801", "91440101MA5C1XXXX3"},
    {"KH0004", "客户", "01", "浙江新能光伏科技股份有限公司", "新能光伏", "吴国华", "郑丽", "13605712345", "0571-86781234", "0571-86781235", "杭州市余杭区文一西路998号", "311121", "中国银行杭州余杭支行", "367758912345", "91330110MA2B8XXXX4"},
    {"KH0005", "客户", "01", "成都天府水务集团有限公司", "天府水务", "杨军", "何伟", "13808012345", "028-85561234", "028-85561235", "成都市武侯区人民南路四段19号", "610041", "中国农业银行成都武侯支行", "22801401040012345", "91510107MA6D2XXXX5"},
    {"KH0006", "客户", "01", "北京中科数据中心有限公司", "中科数据", "张卫东", "赵敏", "13701012345", "010-62781234", "010-62781235", "北京市海淀区中关村大街27号", "100080", "中国民生银行北京中关村支行", "0150014170012345", "91110108MA0F3XXXX6"},
    {"KH0007", "客户", "02", "Pacific Engineering Pte. Ltd.", "Pacific", "Tan Wei Ming", "Lim Hui", "+65 91234567", "+65 62345678", "+65 62345679", "1 Raffles Place, Singapore", "048616", "DBS Bank Singapore", "0033123456789", "201912345K"},
    {"KH0008", "客户", "02", "越南河内电气股份公司", "河内电气", "Nguyen Van An", "Tran Thi Mai", "+84 912345678", "+84 24 38251234", "+84 24 38251235", "越南河内市还剑郡陈兴道街25号", "100000", "越南投资与发展银行", "12510001234567", "0101234567"},
    {"GYS001", "供应商", "01", "正泰电器股份有限公司华东销售分公司", "正泰华东", "南存辉", "孙磊", "13957712345", "0577-62871234", "0577-62871235", "温州市乐清市北白象镇正泰工业园", "325603", "中国工商银行乐清支行", "1203281109000123456", "91330382MA2H1XXXX7"},
    {"GYS002", "供应商", "01", "施耐德电气（中国）有限公司上海分公司", "施耐德上海", "尹正", "马骏", "13601712345", "021-60561234", "021-60561235", "上海市普陀区云岭东路89号", "200062", "花旗银行上海分行", "1760123456", "91310000MA1FXXXX8"},
    {"GYS003", "供应商", "02", "苏州精工钣金加工厂", "精工钣金", "顾建华", "顾晓燕", "13913212345", "0512-65321234", "0512-65321235", "苏州市吴中区木渎镇金枫路58号", "215101", "苏州银行木渎支行", "51881200001234", "91320506MA1MXXXX9"},
    {"GYS004", "供应商", "01", "上海良信电器股份有限公司", "良信电器", "任思龙", "许强", "13764212345", "021-68581234", "021-68581235", "上海市浦东新区申江南路2000号", "201315", "浦发银行上海分行", "98210154740012345", "91310000MA1GXXX10"},
};

const Goods kGoods[] = {
    {"0101", "0101", "塑壳断路器", "250A 3P", "NM1-250S/3300", "台", 860.0, 620.0},
    {"0101", "0101", "塑壳断路器", "400A 3P", "NM1-400S/3300", "台", 1580.0, 1160.0},
    {"0101", "0101", "框架断路器", "1600A 3P 抽屉式", "NA1-2000-1600/3P", "台", 16800.0, 12900.0},
    {"0101", "0101", "微型断路器", "C32 1P", "NXB-63 C32", "个", 18.5, 12.0},
    {"0102", "0102", "交流接触器", "95A AC220V", "LC1D95M7C", "个", 680.0, 495.0},
    {"0102", "0102", "热过载继电器", "63-80A", "LRD3363C", "个", 320.0, 228.0},
    {"0103", "0103", "电流互感器", "600/5 0.5级", "LMZJ1-0.5", "个", 96.0, 62.0},
    {"0103", "0103", "多功能电力仪表", "三相四线 RS485", "PD194E-9SY", "块", 580.0, 405.0},
    {"0104", "0104", "铜排", "TMY-80×8", "T2紫铜", "米", 218.0, 176.0},
    {"0104", "0104", "铜母线绝缘子", "SM-51 M10", "SM51", "个", 3.2, 1.8},
    {"0201", "0201", "低压开关柜", "GGD 800×600×2200", "GGD2-38", "台", 28600.0, 21300.0},
    {"0201", "0201", "抽出式开关柜", "MNS 600×800×2200", "MNS-4000", "台", 46800.0, 35100.0},
    {"0202", "0202", "动力配电箱", "600×400×1800 落地式", "XL-21", "台", 8600.0, 6100.0},
    {"0202", "0202", "照明配电箱", "400×300×140 挂墙式", "PZ30-20", "台", 780.0, 520.0},
    {"0203", "0203", "无功补偿柜", "300kvar 800×600×2200", "GGJ-300", "台", 38500.0, 28900.0},
    {"0301", "0301", "电力电缆", "YJV-0.6/1kV 4×120+1×70", "YJV", "米", 386.0, 322.0},
    {"0301", "0301", "控制电缆", "KVVP 10×1.5", "KVVP", "米", 16.8, 12.5},
    {"0302", "0302", "辅材及安装附件", "柜内二次线及标识", "FC-01", "套", 1200.0, 760.0},
};

const char *kTypes[][3] = {
    {"商品", "0101", "断路器"}, {"商品", "0102", "接触器与继电器"}, {"商品", "0103", "互感器与仪表"}, {"商品", "0104", "母线与绝缘件"},
    {"商品", "0201", "低压开关柜"}, {"商品", "0202", "配电箱"}, {"商品", "0203", "无功补偿装置"},
    {"商品", "0301", "电线电缆"}, {"商品", "0302", "安装辅材"},
    {"客户", "0101", "华东区"}, {"客户", "0102", "华南区"}, {"客户", "0103", "西南及华北区"},
    {"壳体", "0101", "GGD柜体"}, {"壳体", "0102", "MNS柜体"},
};

QString goodsCode(int index) { return QStringLiteral("SP%1").arg(index + 1, 5, 10, QLatin1Char('0')); }

void insertQuo(const QSqlDatabase &db, const QVariantList &v)
{
    Db::exec(db, QStringLiteral(
        "insert into TQuo (QuoFlag, QuoACode, QuoSCode, QuoType, QuoTitle, BillClientCode, QuoClientContact, QuoClientContactMP,"
        " QuoClientTel, QuoClientFax, QuoDate, QuoVDate, QuoDeliverMode, QuoDeliverPlace, QuoPayMode, QuoPayPlace, QuoCoin, QuoCoinSign,"
        " QuoMoney, QuoBalance, QuoTaxRate, QuoDiscount, QuoPrepayMents, QuoPrepayMentsPC, InstallMent01, InstallMenttPC01,"
        " InstallMent02, InstallMenttPC02, InstallMent03, InstallMenttPC03, QuoOperation, Quoter, QuoMaker, QuoEstate, Auditer, AuditDate,"
        " QuoBriefNote, QuoParagraph01, QuoParagraph02)"
        " values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"), v);
}

} // namespace

void DemoData::addSampleFirm(const QSqlDatabase &db, const QDate &today)
{
    Transaction tx(db);
    Db::exec(db, QStringLiteral(
        "update DicComp set CoCnName=?, CoEnName=?, CoCnAbridge=?, CoEnAbridge=?, CoCnCorporate=?, CoEnCorporate=?, CoCnContact=?,"
        " CoEnContact=?, CoCnPhone=?, CoEnPhone=?, CoCnAddress=?, CoEnAddress=?, CoZip=?, CoTel=?, CoFax=?, CoEmail=?, CoHomePage=?,"
        " CoTax=?, CoBankName=?, CoBankAccount=?, CoBankAddress=?, CoBankSWIFTCode=?"),
        {QStringLiteral("苏州万拓电气成套设备有限公司"), QStringLiteral("Suzhou Vantor Electric Switchgear Co., Ltd."), QStringLiteral("万拓电气"),
         QStringLiteral("VANTOR"), QStringLiteral("陈立新"), QStringLiteral("Chen Lixin"), QStringLiteral("王晓云"), QStringLiteral("Wang Xiaoyun"),
         QStringLiteral("0512-68051234"), QStringLiteral("+86 512 68051234"), QStringLiteral("江苏省苏州市高新区科灵路78号"),
         QStringLiteral("No.78 Keling Road, SND, Suzhou, Jiangsu, China"), QStringLiteral("215163"), QStringLiteral("0512-68051234"),
         QStringLiteral("0512-68051235"), QStringLiteral("sales@vantor-electric.cn"), QStringLiteral("www.vantor-electric.cn"),
         QStringLiteral("91320505MA1WXXXX0Q"), QStringLiteral("中国银行苏州高新技术产业开发区支行"), QStringLiteral("4627 5812 0945"),
         QStringLiteral("苏州市高新区狮山路35号"), QStringLiteral("BKCHCNBJ95G")});
    for (const auto &t : kTypes)
        Db::exec(db, QStringLiteral("insert into DicType (TypeGroup, TypeCode, TypeName) values (?,?,?)"),
                 {QString::fromUtf8(t[0]), QString::fromUtf8(t[1]), QString::fromUtf8(t[2])});
    int ci = 0;
    for (const Client &c : kClients) {
        const QString type = QString::fromUtf8(c.type) == QLatin1String("01") && QString::fromUtf8(c.flag) == QStringLiteral("客户")
            ? QStringLiteral("01%1").arg(ci % 3 + 1, 2, 10, QLatin1Char('0')) : QString::fromUtf8(c.type);
        Db::exec(db, QStringLiteral(
            "insert into TClient (ClientFlag, ClientCode, ClientName, ClientType, ClientGrade, ClientAbbr, ClientLegal, ClientContact,"
            " ClientContactMP, ClientTel, ClientFax, ClientEmail, ClientAddress, ClientZip, ClientBank, ClientZh, ClientTax,"
            " ClientAdminDept, ClientSalesman, ClientCurrency, ClientMemo) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {QString::fromUtf8(c.flag), QString::fromUtf8(c.code), QString::fromUtf8(c.name), type,
             QString::fromUtf8(c.flag) == QStringLiteral("客户") ? QStringLiteral("A级") : QStringLiteral("优选供应商"),
             QString::fromUtf8(c.abbr), QString::fromUtf8(c.legal), QString::fromUtf8(c.contact), QString::fromUtf8(c.mp),
             QString::fromUtf8(c.tel), QString::fromUtf8(c.fax), QString(), QString::fromUtf8(c.address), QString::fromUtf8(c.zip),
             QString::fromUtf8(c.bank), QString::fromUtf8(c.zh), QString::fromUtf8(c.tax), QStringLiteral("销售部"), QStringLiteral("Admin"),
             ci == 6 ? QStringLiteral("美元") : QStringLiteral("人民币"), QString()});
        ++ci;
    }
    int gi = 0;
    for (const Goods &g : kGoods) {
        Db::exec(db, QStringLiteral(
            "insert into TGoods (GoodsCode, GoodsName, GoodsType, GoodsSpec, GoodsModel, GoodsUnits, GoodsQLPrice, GoodsQDPrice,"
            " GoodsQHPrice, GoodsInPrice, GoodsOutPrice, GoodsAvePrice, GoodsTax, GoodsSupplier, GoodsProduct, GoodsSafety)"
            " values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {QString::fromUtf8(g.code) + QStringLiteral("%1").arg(gi + 1, 5, 10, QLatin1Char('0')), QString::fromUtf8(g.name),
             QString::fromUtf8(g.type), QString::fromUtf8(g.spec), QString::fromUtf8(g.model), QString::fromUtf8(g.unit),
             g.price * 0.92, g.price, g.price * 1.1, g.cost, g.price, g.cost, 0.13,
             gi < 10 ? QStringLiteral("正泰电器股份有限公司华东销售分公司") : QStringLiteral("苏州精工钣金加工厂"),
             gi < 10 ? QStringLiteral("正泰电器") : QStringLiteral("万拓电气"), QStringLiteral("GB/T 7251.1")});
        ++gi;
    }
    Db::exec(db, QStringLiteral("insert into TKeTi (KtType, KtCode, KtName, KtSpec, KtModel, KtPrice) values (?,?,?,?,?,?)"),
             {QStringLiteral("0101"), QStringLiteral("KT-GGD-01"), QStringLiteral("GGD柜体"), QStringLiteral("800×600×2200"), QStringLiteral("GGD2"), 5200.0});
    Db::exec(db, QStringLiteral("insert into TKeTi (KtType, KtCode, KtName, KtSpec, KtModel, KtPrice) values (?,?,?,?,?,?)"),
             {QStringLiteral("0102"), QStringLiteral("KT-MNS-01"), QStringLiteral("MNS柜体"), QStringLiteral("600×800×2200"), QStringLiteral("MNS"), 7800.0});
    Db::exec(db, QStringLiteral("insert into DicOperator (OperatorCode, OperatorName, OperatorType, OperatorPassWord, OperatorEnabled, OperatorRole, OperatorDept, OperatorTel, OperatorMail, OperatorMP)"
                                " values (?,?,?,?,?,?,?,?,?,?)"),
             {QStringLiteral("0002"), QStringLiteral("王晓云"), QStringLiteral("操作员"), QString(), true, QStringLiteral("系统管理员"),
              QStringLiteral("销售部"), QStringLiteral("0512-68051236"), QStringLiteral("wangxy@vantor-electric.cn"), QStringLiteral("13862012345")});

    // Documents: quotations with line items (switchgear with its components)
    // and contracts with payment records and a warning.
    const QString terms1 = QStringLiteral("1、本报价含税（增值税13%），含运输费，不含安装调试费。\n2、交货期：合同签订并收到预付款后30个工作日。\n3、质保期：设备验收合格之日起12个月。");
    const QString terms2 = QStringLiteral("报价有效期30天。元器件品牌以本报价为准，如需更换品牌请另行协商。");
    struct Doc { const char *flag, *prefix, *client, *title, *type, *estate; int daysAgo; bool audited; };
    const Doc docs[] = {
        {"报价单", "BJ", "KH0001", "张江数据中心低压配电改造项目", "设备报价", "已报价", 3, true},
        {"报价单", "BJ", "KH0002", "恒通机电新厂房动力配电工程", "工程报价", "跟进中", 8, false},
        {"报价单", "BJ", "KH0004", "光伏电站无功补偿装置", "设备报价", "草拟", 1, false},
        {"报价单", "BJ", "KH0007", "Pacific Tower LV switchboards", "设备报价", "已报价", 12, true},
        {"合同", "HT", "KH0001", "张江数据中心低压配电设备供货合同", "销售合同", "执行中", 2, true},
        {"合同", "HT", "KH0005", "天府水务泵站配电柜采购合同", "销售合同", "已发货", 20, true},
    };
    auto rnd = QRandomGenerator::securelySeeded();
    int seq = 1;
    for (const Doc &d : docs) {
        const QDate date = today.addDays(-d.daysAgo);
        const QString code = QStringLiteral("%1-%2-%3").arg(QString::fromLatin1(d.prefix), date.toString(QStringLiteral("yyyyMMdd")))
                                 .arg(seq++, 4, 10, QLatin1Char('0'));
        const QVariantMap client = Db::firstRow(db, QStringLiteral("select * from TClient where ClientCode = ?"), {QString::fromLatin1(d.client)});
        const bool usd = QString::fromLatin1(d.client) == QLatin1String("KH0007");
        // Line items: two switchboards with their components, one cable item.
        struct Item { int goods; double qty; QList<QPair<int, double>> parts; };
        const QList<Item> items = {
            {10, 2, {{2, 1}, {0, 4}, {4, 6}, {7, 3}, {8, 12}}},
            {11, 1, {{1, 2}, {3, 24}, {5, 2}, {6, 6}}},
            {15, 120, {}},
            {17, 1, {}},
        };
        double total = 0;
        int show = 1;
        QVariantList lineIds;
        for (const Item &it : items) {
            const Goods &g = kGoods[it.goods];
            double price = g.price;
            double cost = g.cost;
            if (!it.parts.isEmpty()) {
                price = 0;
                cost = 0;
                for (const auto &p : it.parts) {
                    price += kGoods[p.first].price * p.second;
                    cost += kGoods[p.first].cost * p.second;
                }
                price = std::round(price * 1.25);
            }
            const double money = price * it.qty;
            total += money;
            Db::exec(db, QStringLiteral("insert into TQuos (QuosACode, ItemID, QuosShowID, BillGoodsCode, QuosGoodsName, QuosPrice, QuosNumber,"
                                        " QuosExchange, QuosMoney, QuosCost, QuosDiscount, QuosTax, QuosGain, QuosMemo) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     {code, 0, show++, goodsCode(it.goods).replace(QStringLiteral("SP"), QString::fromUtf8(g.code)),
                      QString::fromUtf8(g.name), price, it.qty, 1.0, money, cost, 1.0, money * 0.13 / 1.13, money - cost * it.qty,
                      it.parts.isEmpty() ? QString() : QStringLiteral("含柜内元器件及二次接线")});
            const QVariant itemId = Db::scalar(db, QStringLiteral("select max(QuosItemID) from TQuos where QuosACode = ?"), {code});
            int pshow = 1;
            for (const auto &p : it.parts) {
                const Goods &pg = kGoods[p.first];
                Db::exec(db, QStringLiteral("insert into TQuos (QuosACode, ItemID, QuosShowID, BillGoodsCode, QuosGoodsName, QuosPrice, QuosNumber,"
                                            " QuosExchange, QuosMoney, QuosCost, QuosDiscount, QuosTax, QuosGain) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                         {code, itemId, pshow++, goodsCode(p.first).replace(QStringLiteral("SP"), QString::fromUtf8(pg.code)),
                          QString::fromUtf8(pg.name), pg.price, p.second, 1.0, pg.price * p.second, pg.cost, 1.0,
                          pg.price * p.second * 0.13 / 1.13, (pg.price - pg.cost) * p.second});
            }
        }
        const double prepay = std::round(total * 0.3);
        insertQuo(db, {QString::fromUtf8(d.flag), code, QStringLiteral("CG-%1").arg(rnd.bounded(1000, 9999)), QString::fromUtf8(d.type),
                       QString::fromUtf8(d.title), QString::fromLatin1(d.client), Db::value(client, QStringLiteral("ClientContact")),
                       Db::value(client, QStringLiteral("ClientContactMP")), Db::value(client, QStringLiteral("ClientTel")),
                       Db::value(client, QStringLiteral("ClientFax")), date, date.addDays(30), QStringLiteral("送货上门"),
                       QStringLiteral("项目现场"), QStringLiteral("银行转账"), QStringLiteral("买方所在地"),
                       usd ? QStringLiteral("美元") : QStringLiteral("人民币"), usd ? QStringLiteral("$") : QStringLiteral("¥"),
                       total, total, 0.13, 1.0, prepay, 30.0, std::round(total * 0.6), 60.0, std::round(total * 0.1) - 0.0, 10.0, 0.0, 0.0,
                       QStringLiteral("张伟"), QStringLiteral("王芳"), QStringLiteral("Admin"), QString::fromUtf8(d.estate),
                       d.audited ? QStringLiteral("Admin") : QString(), d.audited ? QVariant(date) : QVariant(QMetaType(QMetaType::QString)),
                       QStringLiteral("含低压开关柜及配套电缆"), terms1, terms2});
        if (QString::fromUtf8(d.flag) == QStringLiteral("合同")) {
            Db::exec(db, QStringLiteral("insert into TPactPAndRs (QuoACode, PprACode, PprDate, PprMaker, PprAuditor, PprAuditDate, PprType, PprPayMode,"
                                        " PprCoin, PprCoinSign, PprSCode, PprPJMoney, PprSJMoney, PprBankName, PprBankAccount, PprBankNo, PprMemo)"
                                        " values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     {code, QStringLiteral("SF-%1-%2").arg(date.toString(QStringLiteral("yyyyMMdd"))).arg(seq, 4, 10, QLatin1Char('0')), date,
                      QStringLiteral("Admin"), QStringLiteral("Admin"), date, QStringLiteral("预付款"), QStringLiteral("银行转账"),
                      QStringLiteral("人民币"), QStringLiteral("¥"), QStringLiteral("HD%1").arg(rnd.bounded(100000, 999999)), prepay, prepay,
                      Db::value(client, QStringLiteral("ClientBank")), Db::value(client, QStringLiteral("ClientName")),
                      Db::value(client, QStringLiteral("ClientZh")), QStringLiteral("合同预付款30%")});
            Db::exec(db, QStringLiteral("insert into TPactWarning (QuoACode, PwACode, PwType, PwBDate, PwEDate, PwTitle, PwOverAll, PwFinish, PwDept,"
                                        " PwDeptMen, PwProcess, PwMaker, PwDate, PwContent) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     {code, QStringLiteral("YJ-%1-%2").arg(date.toString(QStringLiteral("yyyyMMdd"))).arg(seq, 4, 10, QLatin1Char('0')),
                      QStringLiteral("交货预警"), date, date.addDays(30), QStringLiteral("按期交货提醒"), false, false, QStringLiteral("生产部"),
                      QStringLiteral("赵磊"), QStringLiteral("处理中"), QStringLiteral("Admin"), date,
                      QStringLiteral("请生产部在交货期前一周确认发货计划。")});
        }
    }
    tx.commit();
}

namespace {
// Codes of generated counterparts and goods follow on from what is stored,
// taken under the same lock and retry as document numbers.
ThlRecNo codeRule(const char *table, const char *column, const char *prefix)
{
    ThlRecNo r;
    r.BillTableName = QString::fromLatin1(table);
    r.BillRecNoField = QString::fromLatin1(column);
    r.BillPrefix1 = QString::fromLatin1(prefix);
    r.BillNumLenght = 6;
    return r;
}

// Rows are written in transactions of this many documents, so that another
// writer (or a second run) waits for one batch, never for the whole run.
constexpr int Batch = 1000;

void inBatches(NumberedSave save, int count, const std::function<void(int, const NumberedSave::NumberSource &)> &writeOne)
{
    for (int from = 0; from < count; from += Batch) {
        const int to = qMin(count, from + Batch);
        save.saveMany([&](const NumberedSave::NumberSource &next) {
            for (int i = from; i < to; ++i)
                writeOne(i, next);
        });
    }
}
}

void DemoData::generate(const QSqlDatabase &db, const Sizes &sz, const QDate &today, const std::function<void(int)> &progress)
{
    auto rnd = QRandomGenerator(20261213u);
    const QStringList goodsTypes = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
    // Clients
    if (sz.clients > 0) {
        PreparedStatement st(db, QStringLiteral("insert into TClient (ClientFlag, ClientCode, ClientName, ClientType, ClientContact, ClientTel,"
                                                " ClientAddress, ClientSalesman) values (?,?,?,?,?,?,?,?)"));
        inBatches(NumberedSave::forRule(codeRule("TClient", "ClientCode", "WL"), db), sz.clients,
                  [&](int i, const NumberedSave::NumberSource &next) {
            const bool supplier = i % 5 == 4;
            const QString code = next(today);
            st.exec({supplier ? QStringLiteral("供应商") : QStringLiteral("客户"), code,
                     QStringLiteral("%1示例有限公司%2").arg(supplier ? QStringLiteral("供应") : QStringLiteral("客户"), code),
                     QStringLiteral("01"), QStringLiteral("联系人%1").arg(i + 1), QStringLiteral("0512-6%1").arg(1000000 + i),
                     QStringLiteral("江苏省苏州市示例路%1号").arg(i + 1), QStringLiteral("Admin")});
        });
    }
    if (progress)
        progress(5);
    QStringList goodsCodes;
    if (sz.goods > 0) {
        PreparedStatement st(db, QStringLiteral("insert into TGoods (GoodsCode, GoodsName, GoodsType, GoodsSpec, GoodsModel, GoodsUnits, GoodsQDPrice,"
                                                " GoodsInPrice) values (?,?,?,?,?,?,?,?)"));
        inBatches(NumberedSave::forRule(codeRule("TGoods", "GoodsCode", "SP"), db), sz.goods,
                  [&](int i, const NumberedSave::NumberSource &next) {
            const double price = 10 + rnd.bounded(100000) / 10.0;
            const QString code = next(today);
            st.exec({code, QStringLiteral("示例商品%1").arg(i + 1), goodsTypes.at(i % 3), QStringLiteral("规格%1").arg(i % 50),
                     QStringLiteral("型号%1").arg(i % 200), QStringLiteral("台"), price, price * 0.7});
        });
    }
    {
        QSqlQuery q = Db::exec(db, QStringLiteral("select GoodsCode from TGoods"));
        while (q.next())
            goodsCodes << q.value(0).toString();
    }
    QStringList clientCodes;
    {
        QSqlQuery q = Db::exec(db, QStringLiteral("select ClientCode from TClient where ClientFlag = ?"), {QStringLiteral("客户")});
        while (q.next())
            clientCodes << q.value(0).toString();
    }
    if (progress)
        progress(10);
    if (sz.quotes <= 0)
        return;
    if (clientCodes.isEmpty() || goodsCodes.isEmpty())
        throw DbError(QStringLiteral("生成报价单需要先有客户和商品。"));
    // Quotations take their numbers from the quotation rule, as the editor does.
    PreparedStatement head(db, QStringLiteral(
        "insert into TQuo (QuoFlag, QuoACode, QuoType, QuoTitle, BillClientCode, QuoDate, QuoCoin, QuoCoinSign, QuoMoney, QuoBalance,"
        " QuoTaxRate, QuoDiscount, QuoOperation, Quoter, QuoMaker, QuoEstate) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    PreparedStatement line(db, QStringLiteral(
        "insert into TQuos (QuosACode, ItemID, QuosShowID, BillGoodsCode, QuosGoodsName, QuosPrice, QuosNumber, QuosExchange, QuosMoney,"
        " QuosCost, QuosDiscount, QuosTax, QuosGain) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    const QString bj = QStringLiteral("报价单");
    inBatches(NumberedSave::byId(QuotationRule, db), sz.quotes, [&](int i, const NumberedSave::NumberSource &next) {
        const QDate date = today.addDays(-static_cast<int>(rnd.bounded(730)));
        const QString code = next(date);
        double total = 0;
        for (int l = 0; l < sz.linesPerQuote; ++l) {
            const QString g = goodsCodes.at(static_cast<int>(rnd.bounded(goodsCodes.size())));
            const double price = 10 + rnd.bounded(50000) / 10.0;
            const double qty = 1 + rnd.bounded(20);
            const double money = price * qty;
            total += money;
            line.exec({code, 0, l + 1, g, QString(), price, qty, 1.0, money, price * 0.7, 1.0, money * 0.13, money * 0.3});
        }
        head.exec({bj, code, QStringLiteral("设备报价"), QStringLiteral("示例报价%1").arg(i + 1),
                   clientCodes.at(static_cast<int>(rnd.bounded(clientCodes.size()))), date, QStringLiteral("人民币"), QStringLiteral("¥"),
                   total, total, 0.13, 1.0, QStringLiteral("张伟"), QStringLiteral("王芳"), QStringLiteral("Admin"), QStringLiteral("已报价")});
        if (progress && i % 2000 == 0)
            progress(10 + static_cast<int>(90.0 * i / sz.quotes));
    });
    if (progress)
        progress(100);
}
