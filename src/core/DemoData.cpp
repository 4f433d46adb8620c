/*
 * Seeds a database with a demonstration firm and, separately, with generated bulk rows.
 * addSampleFirm first adds the categories, then writes the firm's own record, fixed clients,
 * suppliers, goods, casings and an operator in one transaction. It then saves quotations and
 * contracts through the document layer and adds finance and office registers, each numbered
 * through NumberedSave. generate makes counterparts and articles in batches of Batch rows, each
 * batch taking its codes after the highest stored code under a table lock, then writes quotations
 * with random lines through NumberedSave::saveMany. Both paths call addCategories first, because
 * counterparts and goods carry category codes from kTypes.
 */
#include "DemoData.h"
#include "BatchedInsert.h"
#include "ChargeSheets.h"
#include "CnCapitals.h"
#include "Documents.h"
#include "NumberedSave.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QHash>
#include <QRandomGenerator>

#include <cmath>
#include <iterator>

namespace {

// One fixed article of the sample firm. Its code field holds a category code, not an article code:
// addSampleFirm appends the article's 1-based position in kGoods as five digits. price and cost
// fill the stored price columns and, through the parts lists, also set the prices of assembled
// switchgear.
struct Goods { const char *code, *type, *name, *spec, *model, *unit; double price, cost; };
// One fixed counterpart. flag is either 客户 or 供应商 and decides the grade and how the category is
// built. For clients, type 01 or 02 is turned into a client category; for suppliers, type is the
// group the category code is built from.
struct Client { const char *code, *flag, *type, *name, *abbr, *legal, *contact, *mp, *tel, *fax, *address, *zip, *bank, *zh, *tax; };

// Eight clients followed by four suppliers. Positions matter: addSampleFirm gives the entry at
// index 6 the US-dollar currency, and the document list below refers to clients by these codes.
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

// The position of each entry is the index used by the picture list, by the project item lists and
// by their parts. Inserting or reordering entries therefore changes which goods those refer to and
// the codes the goods get.
const Goods kGoods[] = {
    {"010101", "010101", "塑壳断路器", "250A 3P", "NM1-250S/3300", "台", 860.0, 620.0},
    {"010101", "010101", "塑壳断路器", "400A 3P", "NM1-400S/3300", "台", 1580.0, 1160.0},
    {"010103", "010103", "框架断路器", "1600A 3P 抽屉式", "NA1-2000-1600/3P", "台", 16800.0, 12900.0},
    {"010102", "010102", "微型断路器", "C32 1P", "NXB-63 C32", "个", 18.5, 12.0},
    {"010201", "010201", "交流接触器", "95A AC220V", "LC1D95M7C", "个", 680.0, 495.0},
    {"010202", "010202", "热过载继电器", "63-80A", "LRD3363C", "个", 320.0, 228.0},
    {"0103", "0103", "电流互感器", "600/5 0.5级", "LMZJ1-0.5", "个", 96.0, 62.0},
    {"0103", "0103", "多功能电力仪表", "三相四线 RS485", "PD194E-9SY", "块", 580.0, 405.0},
    {"0104", "0104", "铜排", "TMY-80×8", "T2紫铜", "米", 218.0, 176.0},
    {"0104", "0104", "铜母线绝缘子", "SM-51 M10", "SM51", "个", 3.2, 1.8},
    {"020101", "020101", "低压开关柜", "GGD 800×600×2200", "GGD2-38", "台", 28600.0, 21300.0},
    {"020102", "020102", "抽出式开关柜", "MNS 600×800×2200", "MNS-4000", "台", 46800.0, 35100.0},
    {"0202", "0202", "动力配电箱", "600×400×1800 落地式", "XL-21", "台", 8600.0, 6100.0},
    {"0202", "0202", "照明配电箱", "400×300×140 挂墙式", "PZ30-20", "台", 780.0, 520.0},
    {"0203", "0203", "无功补偿柜", "300kvar 800×600×2200", "GGJ-300", "台", 38500.0, 28900.0},
    {"030101", "030101", "电力电缆", "YJV-0.6/1kV 4×120+1×70", "YJV", "米", 386.0, 322.0},
    {"030102", "030102", "控制电缆", "KVVP 10×1.5", "KVVP", "米", 16.8, 12.5},
    {"0302", "0302", "辅材及安装附件", "柜内二次线及标识", "FC-01", "套", 1200.0, 760.0},
};

// The category trees: goods three levels deep under the delivered 01/02/03,
// clients and suppliers two, casings one.
const char *kTypes[][3] = {
    {"商品", "0101", "断路器"}, {"商品", "010101", "塑壳断路器"}, {"商品", "010102", "微型断路器"}, {"商品", "010103", "框架断路器"},
    {"商品", "0102", "接触器与继电器"}, {"商品", "010201", "交流接触器"}, {"商品", "010202", "热过载继电器"},
    {"商品", "0103", "互感器与仪表"}, {"商品", "010301", "电流互感器"}, {"商品", "010302", "电力仪表"},
    {"商品", "0104", "母线与绝缘件"},
    {"商品", "0201", "低压开关柜"}, {"商品", "020101", "固定式开关柜"}, {"商品", "020102", "抽出式开关柜"},
    {"商品", "0202", "配电箱"}, {"商品", "0203", "无功补偿装置"},
    {"商品", "0301", "电线电缆"}, {"商品", "030101", "电力电缆"}, {"商品", "030102", "控制电缆"}, {"商品", "0302", "安装辅材"},
    {"客户", "0101", "华东区"}, {"客户", "010101", "上海"}, {"客户", "010102", "江苏"}, {"客户", "010103", "浙江"},
    {"客户", "0102", "华南区"}, {"客户", "0103", "西南及华北区"}, {"客户", "0201", "东南亚"}, {"客户", "0202", "中东"},
    {"供应商", "0101", "低压电器"}, {"供应商", "0102", "电线电缆"}, {"供应商", "0201", "钣金加工"}, {"供应商", "0202", "表面处理"},
    {"壳体", "0101", "GGD柜体"}, {"壳体", "0102", "MNS柜体"},
};

// Adds the categories a group does not have yet. Serialised against a
// second run at once (SQLite: the write transaction; PostgreSQL: a lock on
// the table), so that no category is entered twice.
void addCategories(const QSqlDatabase &db)
{
    // The Postgres lock and every insert run inside this transaction, so the lock is held until
    // the commit below.
    Transaction tx(db);
    // Share row exclusive mode conflicts with itself, so a second run blocks here until the first
    // commits, while plain reads of DicType go on.
    if (Db::kind(db) == DbKindPostgres)
        Db::exec(db, QStringLiteral("lock table DicType in share row exclusive mode"));
    // Each pair of group and code is inserted only if absent, so a rerun adds only new entries and
    // never duplicates one. A category whose name changed in kTypes keeps its stored name. The
    // group and code are bound twice, once for the row and once for the existence check.
    for (const auto &t : kTypes)
        Db::exec(db, QStringLiteral("insert into DicType (TypeGroup, TypeCode, TypeName) select ?, ?, ? where not exists"
                                    " (select 1 from DicType where TypeGroup = ? and TypeCode = ?)"),
                 {QString::fromUtf8(t[0]), QString::fromUtf8(t[1]), QString::fromUtf8(t[2]), QString::fromUtf8(t[0]), QString::fromUtf8(t[1])});
    tx.commit();
}

// A small product picture (JPEG) of one of four kinds: a switchboard, a
// breaker, a cable drum or a meter; drawn, so no file is needed.
QByteArray drawPicture(int kind, int variant)
{
    // Fixed 320×240 canvas with a light background; every coordinate below assumes this size and
    // centres on x 160.
    QImage img(320, 240, QImage::Format_RGB32);
    img.fill(QColor(0xF4, 0xF6, 0xF8));
    {
        // The painter lives in this inner block, so it is destroyed and painting is finished
        // before the image is encoded below.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor steel(0x9A, 0xA5, 0xB1), dark(0x3C, 0x46, 0x50);
        // The accent hue steps by 47 degrees per variant and wraps at 360: variant 3 gives hue
        // 141, and variant 8 gives 376 % 360 = 16. Saturation and value stay fixed, so variants
        // differ only in colour.
        const QColor accent = QColor::fromHsv((variant * 47) % 360, 150, 200);
        p.setPen(QPen(dark, 2));
        // Any kind folds onto four shapes, so kind 5 draws a breaker like kind 1. A negative kind
        // that is not a multiple of four leaves a negative remainder and falls to the meter
        // branch.
        switch (kind % 4) {
        case 0:   // switchboard: two doors, handles, vents, a meter window
            p.setBrush(steel.lighter(115));
            p.drawRect(90, 20, 140, 200);
            // The vertical line at x 160 splits the cabinet into two doors, each 70 pixels wide.
            p.drawLine(160, 20, 160, 220);
            p.setBrush(accent);
            p.drawRect(105, 40, 40, 24);
            p.setBrush(dark);
            p.drawRect(148, 110, 6, 24);
            p.drawRect(166, 110, 6, 24);
            // Four vent slats, at y 180, 188, 196 and 204.
            for (int y = 180; y < 210; y += 8)
                p.drawLine(180, y, 215, y);
            break;
        case 1:   // breaker: body, terminals, toggle
            p.setBrush(QColor(0xEE, 0xEE, 0xEA));
            p.drawRoundedRect(110, 30, 100, 180, 8, 8);
            p.setBrush(dark);
            // Three poles, at x 125, 153 and 181, each with a terminal at the top and one at the
            // bottom.
            for (int x = 125; x < 200; x += 28) {
                p.drawRect(x, 36, 14, 16);
                p.drawRect(x, 188, 14, 16);
            }
            p.setBrush(accent);
            p.drawRoundedRect(145, 95, 30, 50, 4, 4);
            break;
        case 2:   // cable drum
            p.setBrush(QColor(0xC8, 0x9B, 0x6A));
            p.drawEllipse(QPoint(160, 120), 95, 95);
            p.setBrush(accent.darker(140));
            // Five rings of radius 80, 68, 56, 44 and 32, drawn from the outside in so that each
            // smaller disc covers the centre of the one before.
            for (int r = 80; r > 30; r -= 12)
                p.drawEllipse(QPoint(160, 120), r, r);
            p.setBrush(QColor(0xC8, 0x9B, 0x6A));
            // The hub is drawn last, over the rings.
            p.drawEllipse(QPoint(160, 120), 22, 22);
            break;
        default:   // meter: square face with a dial
            p.setBrush(QColor(0x30, 0x34, 0x3A));
            p.drawRect(85, 45, 150, 150);
            p.setBrush(QColor(0xE8, 0xF0, 0xE0));
            p.drawRect(100, 60, 120, 80);
            p.setPen(QPen(accent.darker(150), 3));
            // The needle tip moves with the variant in steps of 10 pixels. Variant 0 puts it at x
            // 140, variant 7 gives 7 % 5 = 2 and x 160, and variant 4 gives x 180.
            p.drawLine(160, 130, 160 + (variant % 5) * 10 - 20, 75);
            break;
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encodes as JPEG at quality 85 into the byte array through the buffer; if the encoder fails,
    // an empty array is returned.
    if (!img.save(&buffer, "JPEG", 85))
        return {};
    return bytes;
}

// The picture as a value to bind: no picture when it could not be made.
QVariant pictureValue(int kind, int variant)
{
    const QByteArray bytes = drawPicture(kind, variant);
    // An empty array becomes a null value typed as a byte array, so binding it writes SQL NULL
    // instead of zero bytes.
    return bytes.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(bytes);
}

// Code of an article from its zero-based index, padded to five digits: index 0 gives SP00001 and
// index 41 gives SP00042.
QString goodsCode(int index) { return QStringLiteral("SP%1").arg(index + 1, 5, 10, QLatin1Char('0')); }

// A row of a register table from its column values.
void insertValues(const QSqlDatabase &db, const QString &table, const QVariantMap &values)
{
    // The column, placeholder and bind lists are filled in one pass, so they stay aligned by
    // position. QVariantMap iterates in key order, so the columns come out sorted by name, not in
    // the order the map was written.
    QStringList cols, marks;
    QVariantList binds;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        binds << it.value();
    }
    // Table and column names go into the SQL text itself and come from the literals in this file;
    // only the values travel as binds.
    Db::exec(db, QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))), binds);
}

// A few documents of each finance register, numbered by their rules.
void addSampleRegisters(const QSqlDatabase &db, const QDate &today)
{
    // Every sample register row records this user as its maker, and also as auditor, write-off
    // user or closing user where those apply.
    const QString maker = QStringLiteral("Admin");
    // The two bank accounts are added only while the table is empty, so a second call leaves
    // stored accounts alone. The registers below are added on every call.
    if (!Db::scalar(db, QStringLiteral("select count(*) from TBankAccount")).toInt()) {
        insertValues(db, QStringLiteral("TBankAccount"), {{QStringLiteral("BaType"), QStringLiteral("基本户")},
                                                          {QStringLiteral("BaBankAccount"), QStringLiteral("苏州万拓电气成套设备有限公司")},
                                                          {QStringLiteral("BaBankName"), QStringLiteral("中国银行苏州高新技术产业开发区支行")},
                                                          {QStringLiteral("BaBankNo"), QStringLiteral("4627 5812 0945")}});
        insertValues(db, QStringLiteral("TBankAccount"), {{QStringLiteral("BaType"), QStringLiteral("一般户")},
                                                          {QStringLiteral("BaBankAccount"), QStringLiteral("苏州万拓电气成套设备有限公司")},
                                                          {QStringLiteral("BaBankName"), QStringLiteral("招商银行苏州分行营业部")},
                                                          {QStringLiteral("BaBankNo"), QStringLiteral("5129 0368 1010 801")}});
    }
    // Wraps NumberedSave for a bill rule id: save hands the number generated for the date to
    // write, which inserts the header and its lines under that number.
    const auto numbered = [&](int billId, const QDate &date, const std::function<void(const QString &)> &write) {
        NumberedSave::byId(billId, db).save(date, write);
    };

    // Income and expense, with their summary lines.
    struct Pr { int daysAgo; const char *payOrReceive, *type, *comp, *dept, *reason, *project; bool audited, closed;
                QList<std::pair<const char *, double>> lines; };
    // Each entry gives its age in days, the pay or receive flag, the audited and closed states and
    // its summary lines. A negative line amount, such as the bank fee, is stored as given.
    const Pr prs[] = {
        {1, "付款", "差旅费用", "上海张江高科技园区开发股份有限公司", "销售部", "费用报销", "差旅费", false, false,
         {{"交通费", 860.0}, {"住宿费", 1240.0}, {"餐费", 315.5}}},
        {3, "收款", "货款收支", "天府水务集团有限公司", "财务部", "销售回款", "货款", true, false,
         {{"合同预付款", 186000.0}, {"银行手续费", -25.0}}},
        {6, "付款", "日常费用", "苏州精工钣金加工厂", "采购部", "采购付款", "办公费", true, true,
         {{"办公用品", 1280.0}, {"快递费", 96.0}, {"通讯费", 399.0}}},
        {9, "付款", "其他收支", "正泰电器股份有限公司华东销售分公司", "生产部", "采购付款", "货款", false, false, {{"交通费", 120.0}}},
    };
    for (const Pr &p : prs) {
        const QDate date = today.addDays(-p.daysAgo);
        // The header's annex count is the number of summary lines, so the first entry records 3.
        numbered(8, date, [&](const QString &code) {
            QVariantMap v{{QStringLiteral("PrCode"), code}, {QStringLiteral("POrR"), QString::fromUtf8(p.payOrReceive)},
                          {QStringLiteral("PrType"), QString::fromUtf8(p.type)}, {QStringLiteral("PrComp"), QString::fromUtf8(p.comp)},
                          {QStringLiteral("PrResponsiDept"), QString::fromUtf8(p.dept)}, {QStringLiteral("PrDate"), date},
                          {QStringLiteral("PrMaker"), maker}, {QStringLiteral("PrSubmitDate"), date},
                          {QStringLiteral("PrSubmitMan"), QStringLiteral("王芳")}, {QStringLiteral("PrAnnexAmount"), int(p.lines.size())},
                          {QStringLiteral("PrResponsible"), QStringLiteral("张伟")}, {QStringLiteral("PrReason"), QString::fromUtf8(p.reason)},
                          {QStringLiteral("PrProject"), QString::fromUtf8(p.project)}, {QStringLiteral("PrCoin"), QStringLiteral("人民币")},
                          {QStringLiteral("PrCoinSign"), QStringLiteral("¥")}, {QStringLiteral("PrApproveLeader"), QStringLiteral("陈立新")},
                          {QStringLiteral("PrDeptHead"), QStringLiteral("赵磊")}, {QStringLiteral("PrCEO"), QStringLiteral("李娜")},
                          {QStringLiteral("PrBookkeeper"), QStringLiteral("陈静")}, {QStringLiteral("PrCashier"), QStringLiteral("刘洋")},
                          {QStringLiteral("PrBankName"), QStringLiteral("中国银行苏州高新技术产业开发区支行")},
                          {QStringLiteral("PrBankAccount"), QStringLiteral("苏州万拓电气成套设备有限公司")},
                          {QStringLiteral("PrBankNo"), QStringLiteral("4627 5812 0945")},
                          {QStringLiteral("PrRemark"), QStringLiteral("附件齐全。")}};
            // Audited entries take the document date as their audit date; the others leave the
            // auditor columns unset.
            if (p.audited) {
                v.insert(QStringLiteral("PrAuditor"), maker);
                v.insert(QStringLiteral("PrAuditDate"), date);
            }
            // Closed entries are closed the day after the document date, at 16:30.
            if (p.closed)
                v.insert(QStringLiteral("PrClosedDate"), QDateTime(date.addDays(1), QTime(16, 30)));
            insertValues(db, QStringLiteral("TPayAndRec"), v);
            // The invoice number comes from the summary text: qHash modulo 90000000, plus
            // 10000000, always lands in 10000000 to 99999999. Each summary therefore yields an
            // eight-digit number, and equal summaries share it.
            for (const auto &[summary, money] : p.lines)
                insertValues(db, QStringLiteral("TPayAndRecs"), {{QStringLiteral("PrCode"), code}, {QStringLiteral("PrsSummary"), QString::fromUtf8(summary)},
                                                                 {QStringLiteral("PrsDate"), date}, {QStringLiteral("PrsMoney"), money},
                                                                 {QStringLiteral("PrsInvoiceNo"), QStringLiteral("No.%1").arg(qHash(QString::fromUtf8(summary)) % 90000000 + 10000000)}});
        });
    }

    // Bill write-offs: one out, one written off, one written off and closed.
    struct Wob { int daysAgo; const char *sCode, *type, *comp, *state; bool writtenOff, closed; };
    // One bill sent out and not yet returned, one written off, and one written off and closed.
    const Wob wobs[] = {
        {2, "SH-2024-0381", "送货单", "恒通机电设备有限公司", "单据未回", false, false},
        {12, "FH-2024-0156", "发货单", "天府水务集团有限公司", "单据已回", true, false},
        {25, "SH-2024-0299", "送货单", "上海张江高科技园区开发股份有限公司", "单据已回", true, true},
    };
    for (const Wob &w : wobs) {
        const QDate date = today.addDays(-w.daysAgo);
        numbered(15, date, [&](const QString &code) {
            // Tracking is on exactly when the bill is not written off, and only then does it carry
            // a tracking note. The waybill number pads the age in days to six digits, so an entry
            // 12 days old gets SF1402000012.
            QVariantMap v{{QStringLiteral("WobACode"), code}, {QStringLiteral("WobSCode"), QString::fromUtf8(w.sCode)},
                          {QStringLiteral("WobType"), QString::fromUtf8(w.type)}, {QStringLiteral("WobComp"), QString::fromUtf8(w.comp)},
                          {QStringLiteral("WobDate"), date}, {QStringLiteral("WobMaker"), maker}, {QStringLiteral("WobBillDate"), date},
                          {QStringLiteral("WobBillDeliveryDate"), date.addDays(1)}, {QStringLiteral("WobBillAWB"), QStringLiteral("SF1402%1").arg(w.daysAgo, 6, 10, QLatin1Char('0'))},
                          {QStringLiteral("WobBillType"), QString::fromUtf8(w.type)}, {QStringLiteral("WobBillPayMode"), QStringLiteral("银行转账")},
                          {QStringLiteral("WobBillDepot"), QStringLiteral("成品仓")}, {QStringLiteral("WobBillOperation"), QStringLiteral("张伟")},
                          {QStringLiteral("WobBillMerchandiser"), QStringLiteral("王芳")}, {QStringLiteral("WobBillMaker"), QStringLiteral("李娜")},
                          {QStringLiteral("WobBillEstate"), QString::fromUtf8(w.state)}, {QStringLiteral("WobTrack"), !w.writtenOff},
                          {QStringLiteral("WobTrackNote"), w.writtenOff ? QString() : QStringLiteral("客户签收单待寄回，已电话催收。")},
                          {QStringLiteral("WobProgress"), w.writtenOff}, {QStringLiteral("WobMemo"), QStringLiteral("随货单据一式三联。")}};
            // Write-off is dated five days after the document and closing six days after, at
            // 10:15, so a closed bill is always written off earlier.
            if (w.writtenOff) {
                v.insert(QStringLiteral("WobWriteOffs"), maker);
                v.insert(QStringLiteral("WobWriteOffsDate"), date.addDays(5));
            }
            if (w.closed) {
                v.insert(QStringLiteral("WobCloseMen"), maker);
                v.insert(QStringLiteral("WobCloseDate"), QDateTime(date.addDays(6), QTime(10, 15)));
            }
            insertValues(db, QStringLiteral("TWriteOffsBill"), v);
        });
    }

    // Invoice sign-offs with their invoices.
    struct Si { int daysAgo; const char *type, *comp, *result; int invoices; };
    // Each sign-off names its invoice count, and that many invoice lines are written for it below.
    const Si sis[] = {{2, "增值税专用发票", "恒通机电设备有限公司", "已签收", 2}, {8, "增值税普通发票", "天府水务集团有限公司", "未签收", 1},
                      {15, "增值税专用发票", "上海张江高科技园区开发股份有限公司", "已签收", 3}};
    for (const Si &si : sis) {
        const QDate date = today.addDays(-si.daysAgo);
        numbered(7, date, [&](const QString &code) {
            insertValues(db, QStringLiteral("TSignInvoice"), {{QStringLiteral("SiCode"), code}, {QStringLiteral("SiType"), QString::fromUtf8(si.type)},
                                                              {QStringLiteral("SiComp"), QString::fromUtf8(si.comp)}, {QStringLiteral("SiInvoiceAmount"), si.invoices},
                                                              {QStringLiteral("SiDeliveryDate"), date}, {QStringLiteral("SiFeedbackDate"), date.addDays(4)},
                                                              {QStringLiteral("SiCouriers"), QStringLiteral("刘洋")}, {QStringLiteral("SiRecipient"), QStringLiteral("周敏")},
                                                              {QStringLiteral("SiSalesman"), QStringLiteral("张伟")}, {QStringLiteral("SiPeriod"), date.toString(QStringLiteral("yyyy年M月"))},
                                                              {QStringLiteral("SiResult"), QString::fromUtf8(si.result)}, {QStringLiteral("SiDate"), date},
                                                              {QStringLiteral("SiMaker"), maker}});
            for (int i = 0; i < si.invoices; ++i) {
                // Amounts grow by 10000 per invoice plus 137 per day of age. For the sign-off 8
                // days old, the first invoice is 10000 + 1096 = 11096.
                const double money = 10000.0 * (i + 1) + si.daysAgo * 137;
                // The invoice number is 3402100 plus ten per day of age plus the invoice index,
                // padded to eight digits: the third invoice 15 days old gives 03402252. Tax is 13%
                // rounded to cents: 11096 × 13 = 144248, divided by 100 gives 1442.48, for a total
                // of 12538.48.
                insertValues(db, QStringLiteral("TSignInvoices"), {{QStringLiteral("SiCode"), code}, {QStringLiteral("SisInvNo"), QStringLiteral("%1").arg(3402100 + si.daysAgo * 10 + i, 8, 10, QLatin1Char('0'))},
                                                                   {QStringLiteral("SisInvCode"), QStringLiteral("3200241130")}, {QStringLiteral("SisInvComp"), QStringLiteral("苏州万拓电气成套设备有限公司")},
                                                                   {QStringLiteral("SisInvDate"), date.addDays(-1)}, {QStringLiteral("SisInvMoney"), money},
                                                                   {QStringLiteral("SisInvTax"), std::round(money * 13) / 100}, {QStringLiteral("SisInvTotal"), money + std::round(money * 13) / 100},
                                                                   {QStringLiteral("SisGoodsName"), QStringLiteral("低压开关柜")}, {QStringLiteral("SisGoodsAmount"), 1.0 + i}});
            }
        });
    }

    // Cheques.
    struct Pj { int daysAgo; const char *sCode, *type, *payee, *payeeBank, *payeeNo, *use; double money; };
    // Three cheques; the one ten days old is the cash cheque, drawn to the firm itself.
    const Pj pjs[] = {
        {1, "10203110 00482716", "转账支票", "苏州精工钣金加工厂", "中国农业银行苏州吴中支行", "1056 0101 0400 18826", "柜体钣金加工款", 48600.0},
        {4, "10203110 00482715", "转账支票", "正泰电器股份有限公司华东销售分公司", "中国工商银行温州柳市支行", "1203 2810 0910 0015 671", "断路器采购货款", 126350.8},
        {10, "10201120 00190342", "现金支票", "苏州万拓电气成套设备有限公司", "中国银行苏州高新技术产业开发区支行", "4627 5812 0945", "备用金", 5000.0},
    };
    for (const Pj &pj : pjs) {
        const QDate date = today.addDays(-pj.daysAgo);
        numbered(6, date, [&](const QString &code) {
            // The access method depends on daysAgo == 10, which selects the cash cheque in this
            // list, so changing that entry's age also changes its method. The amount is stored a
            // second time as the text returned by FloatToCnMoney.
            insertValues(db, QStringLiteral("TCheck"), {{QStringLiteral("PjACode"), code}, {QStringLiteral("PjSCode"), QString::fromUtf8(pj.sCode)},
                                                        {QStringLiteral("PjType"), QString::fromUtf8(pj.type)}, {QStringLiteral("PjDate"), date},
                                                        {QStringLiteral("PjMaker"), maker}, {QStringLiteral("PjEntrustDate"), date},
                                                        {QStringLiteral("PjFkComp"), QStringLiteral("苏州万拓电气成套设备有限公司")},
                                                        {QStringLiteral("PjFkZh"), QStringLiteral("4627 5812 0945")},
                                                        {QStringLiteral("PjFkBank"), QStringLiteral("中国银行苏州高新技术产业开发区支行")},
                                                        {QStringLiteral("PjFkCity"), QStringLiteral("苏州")}, {QStringLiteral("PjFkProvince"), QStringLiteral("江苏")},
                                                        {QStringLiteral("PjFkCountry"), QStringLiteral("中国")}, {QStringLiteral("PjSkComp"), QString::fromUtf8(pj.payee)},
                                                        {QStringLiteral("PjSkZh"), QString::fromUtf8(pj.payeeNo)}, {QStringLiteral("PjSkBank"), QString::fromUtf8(pj.payeeBank)},
                                                        {QStringLiteral("PjSkCountry"), QStringLiteral("中国")}, {QStringLiteral("PjMoney"), pj.money},
                                                        {QStringLiteral("PjCnMoney"), FloatToCnMoney(pj.money)}, {QStringLiteral("PjUse"), QString::fromUtf8(pj.use)},
                                                        {QStringLiteral("PjAccessMethods"), pj.daysAgo == 10 ? QStringLiteral("现金") : QStringLiteral("转账")},
                                                        {QStringLiteral("PjCurrency"), QStringLiteral("人民币")}, {QStringLiteral("PjPassword"), QStringLiteral("8837 2016 4495 0732")},
                                                        {QStringLiteral("PjWFSubjects"), QStringLiteral("银行存款")}, {QStringLiteral("PjDFSubjects"), QStringLiteral("应付账款")},
                                                        {QStringLiteral("PjResult"), QStringLiteral("已出票")}});
        });
    }
}

// A few documents of each office register (numbered by their rules), the
// staff's work cards and a few labels.
void addSampleOffice(const QSqlDatabase &db, const QDate &today)
{
    const QString maker = QStringLiteral("Admin");
    auto s = [](const char *t) { return QString::fromUtf8(t); };
    // Gives a date-time daysAgo days before today. A negative daysAgo lands in the future, so
    // at(-2, 8, 30) is two days after today at 08:30.
    auto at = [&](int daysAgo, int hour, int minute) { return QDateTime(today.addDays(-daysAgo), QTime(hour, minute)); };
    // Takes the column map by value, then, inside the save callback, adds the generated number
    // under the code column and the date under the date column before inserting. Numbering goes
    // through NumberedSave::byTable for the table name.
    auto byTable = [&](const char *table, int daysAgo, const QString &code, const QString &date, QVariantMap v) {
        const QDate d = today.addDays(-daysAgo);
        NumberedSave::byTable(QLatin1String(table), db).save(d, [&](const QString &number) {
            v.insert(code, number);
            v.insert(date, d);
            insertValues(db, QLatin1String(table), v);
        });
    };
    // Like byTable, but numbered through a bill rule id instead of the table name.
    auto byId = [&](int billId, const char *table, int daysAgo, const QString &code, const QString &date, QVariantMap v) {
        const QDate d = today.addDays(-daysAgo);
        NumberedSave::byId(billId, db).save(d, [&](const QString &number) {
            v.insert(code, number);
            v.insert(date, d);
            insertValues(db, QLatin1String(table), v);
        });
    };

    // A courier record dated yesterday, with full sender and receiver columns.
    byTable("TSend", 1, QStringLiteral("SendCode"), QStringLiteral("SendDate"),
            {{QStringLiteral("SendMaker"), maker}, {QStringLiteral("SendType"), s("快递")}, {QStringLiteral("SendComp"), s("顺丰速运")},
             {QStringLiteral("SendNo"), QStringLiteral("SF1402873365021")}, {QStringLiteral("SendGoods"), s("塑壳断路器样品及合格证")},
             {QStringLiteral("SendNumber"), 2}, {QStringLiteral("SendPrice"), 0}, {QStringLiteral("SendShipping"), 23.0},
             {QStringLiteral("SendPremiums"), 2.0}, {QStringLiteral("SendRemark"), s("到付")}, {QStringLiteral("SendMemo"), s("请收件后电话确认。")},
             {QStringLiteral("SendJjComp"), s("苏州万拓电气成套设备有限公司")}, {QStringLiteral("SendJjPerson"), s("王晓云")},
             {QStringLiteral("SendJjTel"), QStringLiteral("0512-68051234")}, {QStringLiteral("SendJjMobile"), QStringLiteral("13862014567")},
             {QStringLiteral("SendJjAddress"), s("江苏省苏州市高新区科灵路78号")}, {QStringLiteral("SendJjZip"), QStringLiteral("215163")},
             {QStringLiteral("SendJjCity"), s("苏州")}, {QStringLiteral("SendJjProvince"), s("江苏")}, {QStringLiteral("SendJjCountry"), s("中国")},
             {QStringLiteral("SendSjComp"), s("天府水务集团有限公司")}, {QStringLiteral("SendSjPerson"), s("李建国")},
             {QStringLiteral("SendSjTel"), QStringLiteral("028-86627310")}, {QStringLiteral("SendSjMobile"), QStringLiteral("13908176621")},
             {QStringLiteral("SendSjAddress"), s("四川省成都市高新区天府大道北段1700号")}, {QStringLiteral("SendSjZip"), QStringLiteral("610041")},
             {QStringLiteral("SendSjCity"), s("成都")}, {QStringLiteral("SendSjProvince"), s("四川")}, {QStringLiteral("SendSjCountry"), s("中国")}});
    // A sample request dated two days ago and needed ten days after today; 2 units at 680 give the
    // stored money of 1360.
    byTable("TSample", 2, QStringLiteral("SpCode"), QStringLiteral("SpDate"),
            {{QStringLiteral("SpMaker"), maker}, {QStringLiteral("SpType"), s("客户样品")}, {QStringLiteral("SpComp"), s("天府水务集团有限公司")},
             {QStringLiteral("SpRequiredDate"), today.addDays(10)}, {QStringLiteral("SpCreationDate"), today.addDays(3)},
             {QStringLiteral("SpGoodsCode"), goodsCode(0)}, {QStringLiteral("SpGoodsName"), s("塑壳断路器")}, {QStringLiteral("SpGoodsSpec"), s("3P 250A")},
             {QStringLiteral("SpGoodsModel"), QStringLiteral("NM1-250S")}, {QStringLiteral("SpGoodsUnits"), s("台")}, {QStringLiteral("SpAmount"), 2},
             {QStringLiteral("SpPrice"), 680.0}, {QStringLiteral("SpMoney"), 1360.0}, {QStringLiteral("SpApplicantDept"), s("销售部")},
             {QStringLiteral("SpApplicant"), s("张伟")}, {QStringLiteral("SpProductionDept"), s("生产部")}, {QStringLiteral("SpProducer"), s("赵磊")},
             {QStringLiteral("FollowUpMan"), s("王芳")}, {QStringLiteral("SpDirections"), s("样品附出厂检验报告，铭牌按客户要求印制。")},
             {QStringLiteral("SpDemand"), s("用于水厂配电改造项目选型测试，需在十日内送达。")}});
    // On the work cards, birth is stored as 12 May of the birth year and joining as 1 March. Age
    // is today's year minus the birth year, without checking whether the birthday has passed.
    struct Staff { const char *card, *name, *sex, *dept, *position, *mobile; int born, joined; };
    const Staff staff[] = {{"E0001", "张伟", "男", "销售部", "销售经理", "13862010001", 1986, 2012},
                           {"E0002", "王芳", "女", "销售部", "销售代表", "13862010002", 1992, 2016},
                           {"E0003", "李娜", "女", "财务部", "财务主管", "13862010003", 1988, 2013},
                           {"E0004", "赵磊", "男", "生产部", "生产主管", "13862010004", 1984, 2010},
                           {"E0005", "陈静", "女", "财务部", "会计", "13862010005", 1995, 2019},
                           {"E0006", "刘洋", "男", "采购部", "采购员", "13862010006", 1993, 2018}};
    for (const Staff &e : staff)
        insertValues(db, QStringLiteral("TEAD"), {{QStringLiteral("EadCardID"), s(e.card)}, {QStringLiteral("EadName"), s(e.name)},
                                                  {QStringLiteral("EadSex"), s(e.sex)}, {QStringLiteral("EadBDate"), QDate(e.born, 5, 12)},
                                                  {QStringLiteral("EadAge"), today.year() - e.born}, {QStringLiteral("EadDept"), s(e.dept)},
                                                  {QStringLiteral("EadPosition"), s(e.position)}, {QStringLiteral("EadJoinDate"), QDate(e.joined, 3, 1)},
                                                  {QStringLiteral("EadHometown"), s("江苏苏州")}, {QStringLiteral("EadProvince"), s("江苏")},
                                                  {QStringLiteral("EadCity"), s("苏州")}, {QStringLiteral("EadTown"), s("吴中区")},
                                                  {QStringLiteral("EadAddress"), s("苏州市高新区狮山路88号")}, {QStringLiteral("EadMobile"), s(e.mobile)}});
    // The leave form copies card, name, department, position, join date and age from the second
    // staff entry.
    const auto &first = staff[1];
    // The leave runs from two days after today to four days after, with 3 days and 24 hours stored
    // as fixed values rather than computed from the times.
    byTable("TLeave", 3, QStringLiteral("LCode"), QStringLiteral("LDate"),
            {{QStringLiteral("LMaker"), maker}, {QStringLiteral("LCardID"), s(first.card)}, {QStringLiteral("LName"), s(first.name)},
             {QStringLiteral("LDept"), s(first.dept)}, {QStringLiteral("LPosition"), s(first.position)}, {QStringLiteral("LJoinDate"), QDate(first.joined, 3, 1)},
             {QStringLiteral("LAge"), today.year() - first.born}, {QStringLiteral("LType"), s("年假")}, {QStringLiteral("LBeginTime"), at(-2, 8, 30)},
             {QStringLiteral("LEndTime"), at(-4, 17, 30)}, {QStringLiteral("LDayAmount"), 3}, {QStringLiteral("LHourAmount"), 24},
             {QStringLiteral("LDocuments"), s("无")}, {QStringLiteral("LSubject"), s("回老家探亲。")},
             {QStringLiteral("LHandover"), s("在办客户事务交张伟跟进，紧急事项电话联系。")}, {QStringLiteral("LApplicant"), s(first.name)},
             {QStringLiteral("LDeptHead"), s("张伟")}, {QStringLiteral("LDeptManager"), s("张伟")}, {QStringLiteral("LHRManager"), s("李娜")},
             {QStringLiteral("LGeneralManager"), s("陈立新")}});
    // The travel runs from one day after today to three days after; its age is computed the same
    // way as on the staff cards.
    byTable("TTravel", 4, QStringLiteral("TCode"), QStringLiteral("TDate"),
            {{QStringLiteral("TMaker"), maker}, {QStringLiteral("TCardID"), QStringLiteral("E0001")}, {QStringLiteral("TName"), s("张伟")},
             {QStringLiteral("TDept"), s("销售部")}, {QStringLiteral("TPosition"), s("销售经理")}, {QStringLiteral("TJoinDate"), QDate(2012, 3, 1)},
             {QStringLiteral("TAge"), today.year() - 1986}, {QStringLiteral("TType"), s("客户拜访")}, {QStringLiteral("TBeginTime"), at(-1, 7, 45)},
             {QStringLiteral("TEndTime"), at(-3, 20, 0)}, {QStringLiteral("TDayAmount"), 3}, {QStringLiteral("TDocuments"), s("机票行程单")},
             {QStringLiteral("TSubject"), s("赴成都天府水务集团洽谈配电改造项目，现场勘察并确认技术方案。")},
             {QStringLiteral("THandover"), s("报价事务交王芳处理。")}, {QStringLiteral("TApplicant"), s("张伟")},
             {QStringLiteral("TDeptManager"), s("张伟")}, {QStringLiteral("THRManager"), s("李娜")}, {QStringLiteral("TGeneralManager"), s("陈立新")}});
    // Odometer readings from 48215 to 48342 span 127, stored only as the two readings.
    byTable("TPrivateCar", 1, QStringLiteral("PCarCode"), QStringLiteral("PCarDate"),
            {{QStringLiteral("PCarMaker"), maker}, {QStringLiteral("PCarType"), s("公务用车")}, {QStringLiteral("PCarPlate"), s("苏E·8K261")},
             {QStringLiteral("PCarDept"), s("销售部")}, {QStringLiteral("PCarDeptManager"), s("张伟")}, {QStringLiteral("PCarHrHead"), s("李娜")},
             {QStringLiteral("PCarSecurityGuard"), s("周强")}, {QStringLiteral("PCarOtherPersonnel"), s("王芳")},
             {QStringLiteral("PCarDestination"), s("无锡新区")}, {QStringLiteral("PCarBeginFTime"), at(1, 8, 30)},
             {QStringLiteral("PCarEndFTime"), at(1, 17, 0)}, {QStringLiteral("PCarBeginTime"), at(1, 8, 40)}, {QStringLiteral("PCarEndTime"), at(1, 16, 25)},
             {QStringLiteral("PCarBeginMileage"), 48215.0}, {QStringLiteral("PCarEndMileage"), 48342.0}, {QStringLiteral("PCarFuelCosts"), 96.5},
             {QStringLiteral("PCarRoadToll"), 45.0}, {QStringLiteral("PCarStroke"), s("苏州—无锡往返")},
             {QStringLiteral("PCarSubject"), s("送技术资料并参加客户项目协调会。")}});
    // A contact letter, numbered through rule id 5 and dated two days ago.
    byId(5, "TContactLetter", 2, QStringLiteral("CLCode"), QStringLiteral("CLDate"),
         {{QStringLiteral("CLMaker"), maker}, {QStringLiteral("CLType"), s("工作联络")}, {QStringLiteral("CLfhDepart"), s("销售部")},
          {QStringLiteral("CLshDepart"), s("生产部")}, {QStringLiteral("CLTheme"), s("天府水务项目开关柜交期确认")},
          {QStringLiteral("CLSubject"), s("天府水务集团配电改造项目共 12 面低压开关柜，客户要求下月 20 日前到货，请生产部核实排产并回复。")},
          {QStringLiteral("CLMeasure"), s("生产部优先排产，外购元件由采购部加急。")}, {QStringLiteral("CLResult"), s("已确认交期")}});
    // The purchase list is numbered through rule id 11; its lines are written separately below.
    byId(11, "TStockList", 1, QStringLiteral("SlCode"), QStringLiteral("SlDate"),
         {{QStringLiteral("SlMaker"), maker}, {QStringLiteral("SlType"), s("生产物料")}, {QStringLiteral("SlDept"), s("生产部")},
          {QStringLiteral("SlPurchaseDate"), today}, {QStringLiteral("SlRequiredDate"), today.addDays(7)}, {QStringLiteral("SlPeriod"), s("一周")},
          {QStringLiteral("SlResult"), s("待采购")}, {QStringLiteral("SlDeptHead"), s("赵磊")}, {QStringLiteral("SlDeptManager"), s("赵磊")},
          {QStringLiteral("SlGeneralManager"), s("陈立新")}, {QStringLiteral("SlRemark"), s("天府水务项目用料")}});
    // The lines attach to the highest SlCode in the table, which is taken to be the list just
    // saved, since the save callback does not pass its number out.
    const QString stock = Db::scalar(db, QStringLiteral("select max(SlCode) from TStockList")).toString();
    struct Line { const char *code, *name, *spec, *model, *units, *supplier; double amount, price; };
    const Line lines[] = {{"SP00001", "塑壳断路器", "3P 250A", "NM1-250S", "台", "正泰电器", 12, 680},
                          {"SP00002", "交流接触器", "AC220V 95A", "CJX2-9511", "只", "正泰电器", 24, 215.5},
                          {"SP00003", "冷轧钢板", "1.5mm", "SPCC", "张", "苏州精工钣金", 40, 168}};
    // Line money is amount times price: 12 × 680 = 8160, 24 × 215.5 = 5172 and 40 × 168 = 6720.
    for (const Line &l : lines)
        insertValues(db, QStringLiteral("TStockLists"), {{QStringLiteral("SlCode"), stock}, {QStringLiteral("SlsGoodsCode"), s(l.code)},
                                                         {QStringLiteral("SlsGoodsName"), s(l.name)}, {QStringLiteral("SlsGoodsSpec"), s(l.spec)},
                                                         {QStringLiteral("SlsGoodsModel"), s(l.model)}, {QStringLiteral("SlsGoodsUnits"), s(l.units)},
                                                         {QStringLiteral("SlsAmount"), l.amount}, {QStringLiteral("SlsPrice"), l.price},
                                                         {QStringLiteral("SlsMoney"), l.amount * l.price}, {QStringLiteral("SlsSupplier"), s(l.supplier)},
                                                         {QStringLiteral("SlsRequiredDate"), today.addDays(7)}});
    struct Lb { const char *t1, *t2, *t3, *t4, *t5; double n1; };
    const Lb labels[] = {{"SP00001", "塑壳断路器 NM1-250S", "3P 250A", "成品仓 A-03", "正泰电器", 12},
                         {"SP00002", "交流接触器 CJX2-9511", "AC220V 95A", "成品仓 A-07", "正泰电器", 24},
                         {"SP00003", "冷轧钢板 SPCC", "1.5mm", "原料仓 B-01", "苏州精工钣金", 40},
                         {"SP00004", "低压开关柜 GCS", "800×600×2200", "装配区 C-12", "本厂", 2}};
    // Four labels dated today, each with its quantity in the first number column.
    for (const Lb &l : labels)
        insertValues(db, QStringLiteral("TLabel"), {{QStringLiteral("LbText01"), s(l.t1)}, {QStringLiteral("LbText02"), s(l.t2)},
                                                    {QStringLiteral("LbText03"), s(l.t3)}, {QStringLiteral("LbText04"), s(l.t4)},
                                                    {QStringLiteral("LbText05"), s(l.t5)}, {QStringLiteral("LbDate01"), today},
                                                    {QStringLiteral("LbNumber01"), l.n1}});
}

} // namespace

// Counts TClient rows whose code equals SampleClientCode; any match gives true.
bool DemoData::hasSampleFirm(const QSqlDatabase &db)
{
    return Db::scalar(db, QStringLiteral("select count(*) from TClient where ClientCode=?"), {QString::fromLatin1(SampleClientCode)}).toInt() > 0;
}

// Writes in a fixed order: categories in their own transaction, then master rows in one
// transaction, then documents that refer to those rows, then registers and office records.
void DemoData::addSampleFirm(const QSqlDatabase &db, const QDate &today)
{
    // Runs before the master transaction is opened, because addCategories opens and commits its
    // own.
    addCategories(db);
    Transaction tx(db);
    // The update has no where clause, so every DicComp row takes these values.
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
    // ci counts clients and suppliers together, in kClients order.
    int ci = 0;
    for (const Client &c : kClients) {
        const bool client = QString::fromUtf8(c.flag) == QStringLiteral("客户");
        // Domestic clients rotate through 0101, 0102 and 0103 by position: index 0 gives 0101 and
        // index 4 gives 0102. Foreign clients get 0201, and a supplier gets its type followed by
        // 01, so type 02 gives 0201.
        const QString type = client ? (QString::fromUtf8(c.type) == QLatin1String("01") ? QStringLiteral("01%1").arg(ci % 3 + 1, 2, 10, QLatin1Char('0'))
                                                                                         : QStringLiteral("0201"))
                                    : QString::fromUtf8(c.type) + QStringLiteral("01");
        // Email and memo are bound as null strings. The grade is A级 for clients and 优选供应商 for
        // suppliers, and only the entry at index 6 trades in US dollars.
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
        // The stored code is the category plus the 1-based position in five digits: index 0 with
        // category 010101 gives 01010100001. The low, default and high quotation prices are 92%,
        // 100% and 110% of price, the in and average prices use cost, and the tax rate is 13%. The
        // first ten goods name one supplier and the rest another.
        Db::exec(db, QStringLiteral(
            "insert into TGoods (GoodsCode, GoodsName, GoodsType, GoodsSpec, GoodsModel, GoodsUnits, GoodsQLPrice, GoodsQDPrice,"
            " GoodsQHPrice, GoodsInPrice, GoodsOutPrice, GoodsAvePrice, GoodsTax, GoodsSupplier, GoodsProduct, GoodsSafety)"
            " values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {QString::fromUtf8(g.code) + QStringLiteral("%1").arg(gi + 1, 5, 10, QLatin1Char('0')), QString::fromUtf8(g.name),
             QString::fromUtf8(g.type), QString::fromUtf8(g.spec), QString::fromUtf8(g.model), QString::fromUtf8(g.unit),
             g.price * 0.92, g.price, g.price * 1.1, g.cost, g.price, g.cost, 0.13,
             gi < 10 ? QStringLiteral("正泰电器股份有限公司华东销售分公司") : QStringLiteral("苏州精工钣金加工厂"),
             gi < 10 ? QStringLiteral("正泰电器") : QStringLiteral("万拓电气"), QStringLiteral("GB/T 7251.1")});
        // A few articles come with a picture.
        static const int pictured[][2] = {{0, 1}, {2, 1}, {7, 3}, {10, 0}, {11, 0}, {15, 2}};
        // Each pair in the list gives a kGoods index and a picture kind. The picture's variant is
        // the goods index, and the row is found again through the same code built above.
        for (const auto &pc : pictured)
            if (pc[0] == gi)
                Db::exec(db, QStringLiteral("update TGoods set GImage01 = ? where GoodsCode = ?"),
                         {pictureValue(pc[1], gi), QString::fromUtf8(g.code) + QStringLiteral("%1").arg(gi + 1, 5, 10, QLatin1Char('0'))});
        ++gi;
    }
    // Two casings, filed under the casing categories 0101 and 0102.
    Db::exec(db, QStringLiteral("insert into TKeTi (KtType, KtCode, KtName, KtSpec, KtModel, KtPrice) values (?,?,?,?,?,?)"),
             {QStringLiteral("0101"), QStringLiteral("KT-GGD-01"), QStringLiteral("GGD柜体"), QStringLiteral("800×600×2200"), QStringLiteral("GGD2"), 5200.0});
    Db::exec(db, QStringLiteral("insert into TKeTi (KtType, KtCode, KtName, KtSpec, KtModel, KtPrice) values (?,?,?,?,?,?)"),
             {QStringLiteral("0102"), QStringLiteral("KT-MNS-01"), QStringLiteral("MNS柜体"), QStringLiteral("600×800×2200"), QStringLiteral("MNS"), 7800.0});
    // A second operator with an empty password, enabled, with the system-administrator role.
    Db::exec(db, QStringLiteral("insert into DicOperator (OperatorCode, OperatorName, OperatorType, OperatorPassWord, OperatorEnabled, OperatorRole, OperatorDept, OperatorTel, OperatorMail, OperatorMP)"
                                " values (?,?,?,?,?,?,?,?,?,?)"),
             {QStringLiteral("0002"), QStringLiteral("王晓云"), QStringLiteral("操作员"), QString(), true, QStringLiteral("系统管理员"),
              QStringLiteral("销售部"), QStringLiteral("0512-68051236"), QStringLiteral("wangxy@vantor-electric.cn"), QStringLiteral("13862012345")});
    // The master rows are committed here; each document below is then saved through its own calls.
    tx.commit();

    // Documents: quotations with line items (switchgear with its components)
    // and contracts with payment records and a warning.
    const QString terms1 = QStringLiteral("1、本报价含税（增值税13%），含运输费，不含安装调试费。\n2、交货期：合同签订并收到预付款后30个工作日。\n3、质保期：设备验收合格之日起12个月。");
    // These two texts fill the first and second terms paragraphs of every sample document.
    const QString terms2 = QStringLiteral("报价有效期30天。元器件品牌以本报价为准，如需更换品牌请另行协商。");
    // items is an index into projects, so two documents with the same value share their line items
    // and are linked below as quotation and contract.
    struct Doc { const char *flag, *client, *title, *type, *estate; int daysAgo; bool audited; int items; };
    // Quotations come before contracts, so a contract finds its project's quotation already
    // recorded. The contract for project 4 has no quotation and stays unlinked.
    const Doc docs[] = {
        {"报价单", "KH0001", "张江数据中心低压配电改造项目", "设备报价", "已报价", 3, true, 0},
        {"报价单", "KH0002", "恒通机电新厂房动力配电工程", "工程报价", "跟进中", 8, false, 1},
        {"报价单", "KH0004", "光伏电站无功补偿装置", "设备报价", "草拟", 1, false, 2},
        {"报价单", "KH0007", "Pacific Tower LV switchboards", "设备报价", "已报价", 12, true, 3},
        {"合同", "KH0001", "张江数据中心低压配电设备供货合同", "销售合同", "执行中", 2, true, 0},
        {"合同", "KH0005", "天府水务泵站配电柜采购合同", "销售合同", "已发货", 20, true, 4},
    };
    // Line items by project: switchgear with its components, cables and sundries.
    struct Item { int goods; double qty; QList<QPair<int, double>> parts; };
    // Each item gives a kGoods index and a quantity. For assembled switchgear it also gives its
    // parts, as kGoods index and quantity per unit.
    const QList<QList<Item>> projects = {
        {{10, 2, {{2, 1}, {0, 4}, {4, 6}, {7, 3}, {8, 12}}}, {11, 1, {{1, 2}, {3, 24}, {5, 2}, {6, 6}}}, {15, 120, {}}, {17, 1, {}}},
        {{12, 4, {{0, 2}, {3, 12}, {4, 3}}}, {13, 6, {{3, 8}}}, {16, 300, {}}, {15, 180, {}}, {17, 2, {}}},
        {{14, 2, {{1, 1}, {4, 8}, {5, 8}, {6, 3}, {7, 1}}}, {17, 1, {}}},
        {{10, 3, {{2, 1}, {0, 6}, {7, 3}}}, {11, 2, {{1, 2}, {3, 24}, {6, 6}}}, {15, 250, {}}},
        {{11, 4, {{1, 2}, {3, 24}, {5, 2}, {6, 6}}}, {12, 2, {{0, 2}, {3, 12}}}, {15, 90, {}}, {17, 1, {}}},
    };
    // Securely seeded, so the customer order numbers and payment slip numbers differ between runs.
    auto rnd = QRandomGenerator::securelySeeded();
    // Documents are stored as the editors store them: numbered by their
    // rule, lines and components with the configured formulas.
    auto formula = [&](int gridId) { return Db::scalar(db, QStringLiteral("select Formula from DicGrid where GridID=?"), {gridId}).toString(); };
    // Serial for the contract payment and warning codes; only contracts advance it.
    int seq = 1;
    QHash<int, QString> quoted;   // project -> its quotation
    for (const Doc &d : docs) {
        // Dereferenced directly, so every flag in docs must be known to DocumentKind::byFlag.
        const DocumentKind &kind = *DocumentKind::byFlag(QString::fromUtf8(d.flag));
        const QDate date = today.addDays(-d.daysAgo);
        // The client's row supplies contact, mobile, phone and fax for the header, and bank
        // details for the contract payment.
        const QVariantMap client = Db::firstRow(db, QStringLiteral("select * from TClient where ClientCode = ?"), {QString::fromLatin1(d.client)});
        // Only this client is quoted in US dollars; the contract payment rows below are written in
        // RMB regardless.
        const bool usd = QString::fromLatin1(d.client) == QLatin1String("KH0007");
        const QList<Item> &items = projects.at(d.items);
        // Same code rule as the master insert, so that line items point at stored goods.
        auto codeOf = [](int index) { return QString::fromUtf8(kGoods[index].code) + QStringLiteral("%1").arg(index + 1, 5, 10, QLatin1Char('0')); };
        double total = 0;
        // The save is marked as new, dated with the document date, and uses the formula configured
        // for the kind's line grid.
        DocumentSave save;
        save.kind = &kind;
        save.isNew = true;
        save.date = date;
        save.lineFormula = formula(kind.lineGrid);
        for (const Item &it : items) {
            const Goods &g = kGoods[it.goods];
            double price = g.price;
            double cost = g.cost;
            // An item with parts is priced from them: the sum of part price × quantity, marked up
            // by 25% and rounded to whole units, while cost is the sum without markup. For project
            // 2's compensation cabinet: 1580 + 8×680 + 8×320 + 3×96 + 580 = 10448, so the price is
            // 13060 and the cost 7535.
            if (!it.parts.isEmpty()) {
                price = 0;
                cost = 0;
                for (const auto &p : it.parts) {
                    price += kGoods[p.first].price * p.second;
                    cost += kGoods[p.first].cost * p.second;
                }
                price = std::round(price * 1.25);
            }
            // The header total counts each item's price times its quantity only; parts are not
            // added a second time. For project 2: 2 × 13060 + 1200 = 27320.
            total += price * it.qty;
            save.lines << Documents::newLine({{QStringLiteral("BillGoodsCode"), codeOf(it.goods)}, {QStringLiteral("QuosGoodsName"), QString::fromUtf8(g.name)},
                                              {QStringLiteral("QuosPrice"), price}, {QStringLiteral("QuosNumber"), it.qty},
                                              {QStringLiteral("QuosExchange"), 1.0}, {QStringLiteral("QuosCost"), cost}, {QStringLiteral("QuosDiscount"), 1.0},
                                              {QStringLiteral("QuosMemo"), it.parts.isEmpty() ? QString() : QStringLiteral("含柜内元器件及二次接线")},
                                              {QStringLiteral("ProjMaker"), QStringLiteral("王芳")}, {QStringLiteral("ProjMakerDate"), date}});
        }
        // The prepayment is 30% rounded to whole units, so 27320 gives 8196. The two instalments
        // are 60% and 10% rounded the same way, 16392 and 2732.
        const double prepay = std::round(total * 0.3);
        // The order number draws from 1000 to 9998, since the upper bound of bounded is exclusive.
        save.header = {
            {QStringLiteral("QuoFlag"), kind.flag}, {QStringLiteral("QuoSCode"), QStringLiteral("CG-%1").arg(rnd.bounded(1000, 9999))},
            {QStringLiteral("QuoType"), QString::fromUtf8(d.type)}, {QStringLiteral("QuoTitle"), QString::fromUtf8(d.title)},
            {QStringLiteral("BillClientCode"), QString::fromLatin1(d.client)},
            {QStringLiteral("QuoClientContact"), Db::value(client, QStringLiteral("ClientContact"))},
            {QStringLiteral("QuoClientContactMP"), Db::value(client, QStringLiteral("ClientContactMP"))},
            {QStringLiteral("QuoClientTel"), Db::value(client, QStringLiteral("ClientTel"))},
            {QStringLiteral("QuoClientFax"), Db::value(client, QStringLiteral("ClientFax"))},
            {QStringLiteral("QuoDate"), date}, {QStringLiteral("QuoVDate"), date.addDays(30)},
            {QStringLiteral("QuoDeliverMode"), QStringLiteral("送货上门")}, {QStringLiteral("QuoDeliverPlace"), QStringLiteral("项目现场")},
            {QStringLiteral("QuoPayMode"), QStringLiteral("银行转账")}, {QStringLiteral("QuoPayPlace"), QStringLiteral("买方所在地")},
            {QStringLiteral("QuoCoin"), usd ? QStringLiteral("美元") : QStringLiteral("人民币")},
            {QStringLiteral("QuoCoinSign"), usd ? QStringLiteral("$") : QStringLiteral("¥")},
            {QStringLiteral("QuoMoney"), total}, {QStringLiteral("QuoBalance"), total}, {QStringLiteral("QuoTaxRate"), 0.13},
            {QStringLiteral("QuoDiscount"), 1.0}, {QStringLiteral("QuoPrepayMents"), prepay}, {QStringLiteral("QuoPrepayMentsPC"), 30.0},
            {QStringLiteral("InstallMent01"), std::round(total * 0.6)}, {QStringLiteral("InstallMenttPC01"), 60.0},
            {QStringLiteral("InstallMent02"), std::round(total * 0.1)}, {QStringLiteral("InstallMenttPC02"), 10.0},
            {QStringLiteral("QuoOperation"), QStringLiteral("张伟")}, {QStringLiteral("Quoter"), QStringLiteral("王芳")},
            {QStringLiteral("QuoMaker"), QStringLiteral("Admin")}, {QStringLiteral("QuoEstate"), QString::fromUtf8(d.estate)},
            {QStringLiteral("QuoBriefNote"), QStringLiteral("含低压开关柜及配套电缆")},
            {QStringLiteral("QuoParagraph01"), terms1}, {QStringLiteral("QuoParagraph02"), terms2}};
        // The result gives the document's number and the ids of its line rows, in line order.
        const DocumentSaved saved = Documents::save(save, db);
        // A contract whose project already has a quotation stores that quotation's number as its
        // source. A quotation records its own number for its project. A contract with no quoted
        // project is left without a source.
        const QString code = saved.code;
        // The contract of a quoted project was copied from its quotation.
        if (kind.contractRecords && quoted.contains(d.items))
            Db::exec(db, QStringLiteral("update TQuo set QuoFromACode=? where QuoACode=?"), {quoted.value(d.items), code});
        else if (!kind.contractRecords)
            quoted.insert(d.items, code);
        // Components use the formula of the kind's component grid, read fresh for each document.
        const QString componentFormula = formula(kind.componentGrid);
        // Line ids are matched to items by position, and the loop stops at the shorter of the two
        // lists.
        for (int i = 0; i < items.size() && i < saved.lineIds.size(); ++i) {
            QList<DocumentLine> parts;
            for (const auto &p : items.at(i).parts) {
                const Goods &pg = kGoods[p.first];
                parts << Documents::newLine({{QStringLiteral("BillGoodsCode"), codeOf(p.first)}, {QStringLiteral("QuosGoodsName"), QString::fromUtf8(pg.name)},
                                             {QStringLiteral("QuosPrice"), pg.price}, {QStringLiteral("QuosNumber"), p.second},
                                             {QStringLiteral("QuosExchange"), 1.0}, {QStringLiteral("QuosCost"), pg.cost},
                                             {QStringLiteral("QuosDiscount"), 1.0}});
            }
            // Items without parts get no component rows.
            if (!parts.isEmpty())
                Documents::saveComponents(code, saved.lineIds.at(i), parts, {}, componentFormula, -1, db);
        }
        // Every line item of a quotation carries its costing sheet, made and
        // computed as the charge sheet pane does (新建 with the default rate
        // set, 汇算), so that the costing sheet prints a full body.
        if (kind.lineCharges) {
            // Every line gets a fresh charge sheet. The document is then recomputed with the
            // SysConfig text stored under the kind's component-total option code.
            for (const QVariant &lineId : saved.lineIds)
                ChargeSheets::createOrReset(lineId, db);
            ChargeSheets::recalcDocument(code, Db::scalar(db, QStringLiteral("select ConfigText from SysConfig where ConfigCode=?"),
                                                          {kind.optComponentTotal}).toString(), db);
        }
        // Audited documents take their own date as the audit date.
        if (d.audited)
            Documents::setAudit(code, QStringLiteral("Admin"), date, -1, nullptr, db);
        if (kind.contractRecords) {
            // The contract's payment record and its delivery warning commit together.
            Transaction records(db);
            // The payment number joins SF-, the contract date as yyyyMMdd and the contract serial,
            // so the first contract gets serial 0001. The prepayment is stored as both the planned
            // and the received amount.
            Db::exec(db, QStringLiteral("insert into TPactPAndRs (QuoACode, PprACode, PprDate, PprMaker, PprAuditor, PprAuditDate, PprType, PprPayMode,"
                                        " PprCoin, PprCoinSign, PprSCode, PprPJMoney, PprSJMoney, PprBankName, PprBankAccount, PprBankNo, PprMemo)"
                                        " values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     {code, QStringLiteral("SF-%1-%2").arg(date.toString(QStringLiteral("yyyyMMdd"))).arg(seq, 4, 10, QLatin1Char('0')), date,
                      QStringLiteral("Admin"), QStringLiteral("Admin"), date, QStringLiteral("预付款"), QStringLiteral("银行转账"),
                      QStringLiteral("人民币"), QStringLiteral("¥"), QStringLiteral("HD%1").arg(rnd.bounded(100000, 999999)), prepay, prepay,
                      Db::value(client, QStringLiteral("ClientBank")), Db::value(client, QStringLiteral("ClientName")),
                      Db::value(client, QStringLiteral("ClientZh")), QStringLiteral("合同预付款30%")});
            // The warning covers the thirty days after the contract date and starts neither
            // overall nor finished.
            Db::exec(db, QStringLiteral("insert into TPactWarning (QuoACode, PwACode, PwType, PwBDate, PwEDate, PwTitle, PwOverAll, PwFinish, PwDept,"
                                        " PwDeptMen, PwProcess, PwMaker, PwDate, PwContent) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     {code, QStringLiteral("YJ-%1-%2").arg(date.toString(QStringLiteral("yyyyMMdd"))).arg(seq, 4, 10, QLatin1Char('0')),
                      QStringLiteral("交货预警"), date, date.addDays(30), QStringLiteral("按期交货提醒"), false, false, QStringLiteral("生产部"),
                      QStringLiteral("赵磊"), QStringLiteral("处理中"), QStringLiteral("Admin"), date,
                      QStringLiteral("请生产部在交货期前一周确认发货计划。")});
            records.commit();
            // Advanced only after a contract's records are written, so warning and payment of one
            // contract share a serial.
            ++seq;
        }
    }
    // Registers and office records come last; each one is numbered through its own NumberedSave
    // call.
    addSampleRegisters(db, today);
    addSampleOffice(db, today);
}

namespace {
// Codes of generated counterparts and goods follow on from what is stored,
// taken under the same lock and retry as document numbers.
// What generated rows are made of.
const char *const kCities[] = {"上海", "北京", "广州", "深圳", "苏州", "杭州", "南京", "无锡", "宁波", "常州", "合肥", "武汉", "长沙", "成都", "重庆", "西安",
                               "郑州", "济南", "青岛", "天津", "沈阳", "大连", "厦门", "福州", "南昌", "昆明", "贵阳", "南宁", "太原", "石家庄", "佛山"};
// kCities, kAreaCodes, kZips and kCityTypes are parallel: one index gives a city, its area code,
// its zip prefix and its client category. All four must keep 31 entries in the same order.
const char *const kAreaCodes[] = {"021", "010", "020", "0755", "0512", "0571", "025", "0510", "0574", "0519", "0551", "027", "0731", "028", "023", "029",
                                  "0371", "0531", "0532", "022", "024", "0411", "0592", "0591", "0791", "0871", "0851", "0771", "0351", "0311", "0757"};
const char *const kZips[] = {"200", "100", "510", "518", "215", "310", "210", "214", "315", "213", "230", "430", "410", "610", "400", "710",
                             "450", "250", "266", "300", "110", "116", "361", "350", "330", "650", "550", "530", "030", "050", "528"};
// The category of a domestic client by its city (上海, 江苏, 浙江, 华南, the rest).
const char *const kCityTypes[] = {"010101", "0103", "0102", "0102", "010102", "010103", "010102", "010102", "010103", "010102", "0103",
                                  "0103", "0103", "0103", "0103", "0103", "0103", "0103", "0103", "0103", "0103", "0103", "0102",
                                  "0102", "0103", "0103", "0103", "0102", "0103", "0103", "0102"};
// The 43 words, the 23 trades and the 31 cities together set how many distinct names
// sampleCounterpart can make before it adds a branch suffix.
const char *const kWords[] = {"华通", "恒信", "中天", "宏达", "金桥", "瑞丰", "永盛", "东方", "新纪元", "长城", "星河", "远航", "博远", "诚信", "鼎盛",
                              "汇丰", "嘉禾", "锦程", "凯旋", "蓝天", "联创", "茂源", "铭泰", "南华", "鹏程", "启明", "荣发", "盛世", "泰和", "天成",
                              "万方", "伟业", "祥瑞", "鑫源", "亚泰", "裕隆", "正大", "致远", "中联", "卓越", "海川", "安泰", "华信"};
// Must keep as many entries as kSupplierTrades, since sampleCounterpart indexes both with the same
// trade index.
const char *const kTrades[] = {"电力工程", "机电设备", "建筑工程", "智能科技", "能源科技", "水务", "环保科技", "数据科技", "置业", "自动化",
                               "电气", "工业设备", "轨道交通", "新能源", "物业管理", "冶金", "化工", "制药", "食品", "纺织", "港务", "市政工程",
                               "通信技术"};
// Supplier trades with their supplier category.
const char *const kSupplierTrades[][2] = {{"电器", "0101"}, {"电气元件", "0101"}, {"开关设备", "0101"}, {"仪器仪表", "0101"}, {"电子", "0101"},
                                          {"电线电缆", "0102"}, {"铜材", "0102"}, {"线缆", "0102"}, {"绝缘材料", "0102"}, {"母线", "0102"},
                                          {"钣金制造", "0201"}, {"精密机械", "0201"}, {"五金制品", "0201"}, {"机柜制造", "0201"}, {"冲压件", "0201"},
                                          {"焊接", "0201"}, {"喷涂", "0202"}, {"表面处理", "0202"}, {"电镀", "0202"}, {"防腐工程", "0202"},
                                          {"包装材料", "0201"}, {"紧固件", "0201"}, {"标识制作", "0202"}};
// 30 surnames and 40 given names, indexed by different multiples of the row number so that names
// do not move in step.
const char *const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡", "郭", "何", "高", "林",
                                 "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹"};
const char *const kGivenNames[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰", "娟", "涛", "明", "超", "秀英", "霞",
                                   "平", "刚", "桂英", "建华", "志强", "海燕", "晓东", "国庆", "文博", "雪梅", "宏伟", "立新", "春燕", "子涵", "浩然",
                                   "欣怡", "俊杰", "思远", "雨桐", "嘉怡", "天佑"};
const char *const kDistricts[] = {"高新区", "经济开发区", "工业园区", "滨江区", "新城区", "开发区", "城南区", "东湖区", "西城区", "临港新区"};
// The district changes every third row and the road every seventh, so neighbouring rows share
// streets.
const char *const kRoads[] = {"科技路", "创业大道", "建设路", "人民路", "解放路", "新华路", "长江路", "黄河路", "中山路", "和平路",
                              "工业大道", "迎宾路", "金山路", "锦绣路", "光明路", "振兴路", "华夏路", "东风路", "复兴路", "胜利路"};
const char *const kBanks[] = {"中国工商银行", "中国建设银行", "中国银行", "中国农业银行", "招商银行", "交通银行"};

// Returns entry i mod N, so any non-negative index wraps around: on a 31-entry list, index 33
// gives entry 2.
template <class T, size_t N>
QString pick(const T (&list)[N], qint64 i)
{
    return QString::fromUtf8(list[i % qint64(N)]);
}

// Keeps the last width digits, zero-padded: digits(1234567, 4) gives 4567 and digits(42, 3) gives
// 042.
QString digits(qint64 value, int width)
{
    qint64 limit = 1;
    for (int k = 0; k < width; ++k)
        limit *= 10;
    return QStringLiteral("%1").arg(value % limit, width, 10, QLatin1Char('0'));
}

// One client or supplier row (the generator's column order) for code number
// `n`; the name follows from the number, so names never repeat.
QVariantList sampleCounterpart(bool supplier, const QString &code, qint64 n)
{
    // Numbers below 1 are treated as 1, so n 0 and n 1 give the same row.
    const qint64 i = qMax<qint64>(n, 1) - 1;
    constexpr qint64 cities = std::size(kCities), words = std::size(kWords), trades = std::size(kTrades);
    // 31, 43 and 23 have no common factor: every number below their product
    // gives another city, word and trade together, and all three vary at once.
    const qint64 city = i % cities;
    // The word index is i mod 43, counted alongside the city and trade indexes.
    const QString word = pick(kWords, i);
    const qint64 t = i % trades;
    // round counts full passes through all 31 × 43 × 23 = 30659 combinations.
    const qint64 round = i / (cities * words * trades);
    // Suppliers take their trade name from kSupplierTrades at the same trade index that clients
    // use in kTrades.
    const QString trade = supplier ? QString::fromUtf8(kSupplierTrades[t][0]) : pick(kTrades, t);
    QString name = pick(kCities, city) + word + trade + QStringLiteral("有限公司");
    // From the second pass on, a branch number is added: i 30659 gives round 1 and the suffix
    // 第2分公司.
    if (round > 0)
        name += QStringLiteral("第%1分公司").arg(round + 1);
    // A supplier's category follows its trade; a client's follows its city through kCityTypes.
    const QString type = supplier ? QString::fromUtf8(kSupplierTrades[t][1]) : pick(kCityTypes, city);
    // The salt separates the people of one row: 1 for the legal person, 2 for the contact and 3
    // for the finance contact.
    auto person = [&](int salt) { return pick(kSurnames, i * 7 + salt) + pick(kGivenNames, i * 13 + salt * 3); };
    const QString area = pick(kAreaCodes, city);
    // The eight digits fall in 60000000 to 89999999. The fax adds one before the modulo, so fax
    // and phone differ in every row.
    const QString tel = area + QLatin1Char('-') + digits(60000000 + (i * 7919) % 30000000, 8);
    const QString fax = area + QLatin1Char('-') + digits(60000000 + (i * 7919 + 1) % 30000000, 8);
    static const char *const grades[] = {"A级", "B级", "C级"};
    static const char *const supplierGrades[] = {"战略供应商", "优选供应商", "合格供应商"};
    // The order must match the client column list in generate: flag, code, name, category, grade,
    // abbreviation, legal person, contact, mobile, phone, fax, email, finance contact and the firm
    // phone again as the finance phone, then address, zip, bank, account, tax number, department,
    // salesman and currency. The mobile is 13 followed by nine digits from 100000000 upward, and
    // the abbreviation is the word plus the first two characters of the trade.
    return {supplier ? QStringLiteral("供应商") : QStringLiteral("客户"), code, name, type,
            supplier ? pick(supplierGrades, i) : pick(grades, i), word + trade.left(2), person(1), person(2),
            QStringLiteral("13") + digits(100000000 + (i * 104729) % 900000000, 9), tel, fax,
            QStringLiteral("contact%1@example.com.cn").arg(n), person(3), tel,
            pick(kCities, city) + QStringLiteral("市") + pick(kDistricts, i / 3) + pick(kRoads, i / 7) + QString::number(1 + i % 399)
                + QStringLiteral("号"),
            pick(kZips, city) + digits(i % 1000, 3), pick(kBanks, i) + pick(kCities, city) + QStringLiteral("分行"),
            QStringLiteral("6222") + digits(i * 982451653LL, 15),
            QStringLiteral("91") + digits(320000 + city * 100, 6) + QStringLiteral("MA") + digits(i * 37, 8)
                + QLatin1Char("0123456789ABCDEFGHJK"[i % 20]),
            supplier ? QStringLiteral("采购部") : QStringLiteral("销售部"), QStringLiteral("Admin"), QStringLiteral("人民币")};
}

// Article families of the catalogue: category, name, unit, maker, and the
// specification, model and default price choices parted by "|".
struct Family {
    // specs, models and prices must hold the same number of |-separated parts, since one index
    // picks from all three.
    const char *type, *name, *unit, *maker, *specs, *models, *prices;
};
const Family kFamilies[] = {
    {"010101", "塑壳断路器", "台", "正泰电器", "100A 3P|160A 3P|250A 3P|400A 3P|630A 3P|250A 4P", "NM1-100S|NM1-160S|NM1-250S|NM1-400S|NM1-630S|NM1-250H",
     "520|690|860|1580|2980|1180"},
    {"010102", "微型断路器", "个", "施耐德电气", "C10 1P|C16 1P|C32 1P|C63 1P|C32 3P|C63 3P",
     "iC65N-C10|iC65N-C16|iC65N-C32|iC65N-C63|iC65N-C32/3|iC65N-C63/3", "16.5|16.5|18.5|29|62|98"},
    {"010103", "框架断路器", "台", "常熟开关", "1600A 3P 抽屉式|2000A 3P 抽屉式|2500A 3P 抽屉式|3200A 3P 抽屉式", "CW3-1600|CW3-2000|CW3-2500|CW3-3200",
     "16800|19600|23800|31500"},
    {"010201", "交流接触器", "个", "施耐德电气", "9A AC220V|18A AC220V|32A AC220V|65A AC220V|95A AC220V|150A AC220V",
     "LC1D09M7C|LC1D18M7C|LC1D32M7C|LC1D65M7C|LC1D95M7C|LC1D150M7C", "98|136|232|460|680|1260"},
    {"010202", "热过载继电器", "个", "施耐德电气", "2.5-4A|9-13A|23-32A|48-65A|63-80A", "LRD08C|LRD16C|LRD32C|LRD3359C|LRD3363C", "118|126|168|296|320"},
    {"010301", "电流互感器", "个", "正泰电器", "100/5 0.5级|200/5 0.5级|400/5 0.5级|600/5 0.5级|1000/5 0.5级",
     "LMZJ1-0.5-100|LMZJ1-0.5-200|LMZJ1-0.5-400|LMZJ1-0.5-600|LMZJ1-0.5-1000", "58|62|76|96|138"},
    {"010302", "多功能电力仪表", "块", "安科瑞", "三相四线 RS485|三相四线 谐波|单相 RS485", "PD194E-9SY|PD194Z-9HY|PD194E-2S4", "580|1280|260"},
    {"0104", "铜排", "米", "江西铜业", "TMY-30×4|TMY-40×4|TMY-60×6|TMY-80×8|TMY-100×10", "T2-30×4|T2-40×4|T2-60×6|T2-80×8|T2-100×10", "48|62|128|218|335"},
    {"020101", "固定式低压开关柜", "台", "万拓电气", "GGD 800×600×2200|GGD 1000×600×2200|GGD 800×800×2200", "GGD2-38|GGD2-39|GGD3-15", "26800|28600|31200"},
    {"020102", "抽出式低压开关柜", "台", "万拓电气", "MNS 600×800×2200|MNS 800×1000×2200|MNS 1000×1000×2200", "MNS-2500|MNS-3200|MNS-4000",
     "41200|46800|52600"},
    {"0202", "动力配电箱", "台", "万拓电气", "600×400×1800 落地式|800×500×1800 落地式|400×300×140 挂墙式", "XL-21|XL-21A|PZ30-20", "8600|9800|780"},
    {"0203", "无功补偿柜", "台", "万拓电气", "200kvar 800×600×2200|300kvar 800×600×2200|400kvar 1000×600×2200", "GGJ-200|GGJ-300|GGJ-400",
     "29800|38500|46200"},
    {"030101", "电力电缆", "米", "远东电缆", "YJV-0.6/1kV 3×35+1×16|YJV-0.6/1kV 4×70+1×35|YJV-0.6/1kV 4×120+1×70|YJV-0.6/1kV 4×185+1×95",
     "YJV-35|YJV-70|YJV-120|YJV-185", "92|186|386|568"},
    {"030102", "控制电缆", "米", "远东电缆", "KVVP 4×1.5|KVVP 7×1.5|KVVP 10×1.5|KVVP 14×2.5", "KVVP-4|KVVP-7|KVVP-10|KVVP-14", "7.2|11.8|16.8|32.5"},
    {"0302", "安装辅材", "套", "万拓电气", "柜内二次线及标识|接地铜排及螺栓|电缆桥架附件", "FC-01|FC-02|FC-03", "1200|680|460"},
};

// One article row (the generator's column order, without the picture) for
// code number `n`: its family, a specification, the model (later series of
// an article carry a series number) and prices around the family's price.
QVariantList sampleArticle(const QString &code, qint64 n, QRandomGenerator &rnd)
{
    const qint64 i = qMax<qint64>(n, 1) - 1;
    constexpr qint64 families = std::size(kFamilies);
    // Consecutive numbers walk through the 15 families, so n 1 and n 16 both fall in the first
    // family.
    const Family &f = kFamilies[i % families];
    const QStringList specs = QString::fromUtf8(f.specs).split(QLatin1Char('|'));
    const QStringList models = QString::fromUtf8(f.models).split(QLatin1Char('|'));
    const QStringList prices = QString::fromUtf8(f.prices).split(QLatin1Char('|'));
    // The specification advances once per full cycle of families: n 16, which is i 15, takes the
    // second specification of family 0.
    const qint64 k = (i / families) % specs.size();
    // Once every specification of a family has been used, series counts up. The first family has
    // six, so i 90 gives series 1 and the model NM1-100S-001.
    const qint64 series = i / (families * specs.size());
    const QString model = series > 0 ? models.at(k) + QStringLiteral("-%1").arg(series, 3, 10, QLatin1Char('0')) : models.at(k);
    const auto money = [](double v) { return std::round(v * 100.0) / 100.0; };
    // The price is the list price times 0.95 to 1.05 in steps of 0.01, since bounded(11) gives 0
    // to 10, rounded to cents.
    const double price = money(prices.at(k).toDouble() * (0.95 + rnd.bounded(11) / 100.0));
    // made separates the firm's own products, which get the switchgear standard, the
    // finished-goods depot, self-made and the sheet-metal supplier, from bought ones.
    const bool made = QString::fromUtf8(f.maker) == QStringLiteral("万拓电气");
    static const char *const suppliers[] = {"正泰电器股份有限公司华东销售分公司", "施耐德电气（中国）有限公司上海分公司", "上海良信电器股份有限公司"};
    // The order matches generate's goods columns minus the trailing picture column. The low,
    // default and high quotation prices are 90%, 100% and 115% of price; the in price is 72%, the
    // out price equals price, and the average is 73%.
    return {code, QString::fromUtf8(f.name), QString::fromUtf8(f.type), specs.at(k), model, QString::fromUtf8(f.unit),
            made ? QStringLiteral("GB/T 7251.1") : QStringLiteral("CCC认证"), made ? QStringLiteral("成品仓") : QStringLiteral("原料仓"),
            made ? QStringLiteral("自制") : QStringLiteral("外购"), money(price * 0.9), price, money(price * 1.15), money(price * 0.72), price,
            money(price * 0.73), 0.13, made ? QStringLiteral("苏州精工钣金加工厂") : pick(suppliers, i / 7), QString::fromUtf8(f.maker)};
}

// Rows are written in transactions of this many documents, so that another
// writer (or a second run) waits for one batch, never for the whole run.
constexpr int Batch = 1000;

// Codes of generated clients and goods: the prefix, "-" and a serial of six
// digits after the highest such code stored (read through the code's unique
// index, so a batch costs the same at a million rows as at the first).
// Each batch is written under the write lock (SQLite: the IMMEDIATE
// transaction; PostgreSQL: a lock on the table), so that two runs at once
// never take the same codes.
void inCodeBatches(const QSqlDatabase &db, const char *table, const char *column, const char *prefix, int count,
                   const std::function<void(int, const QString &)> &writeOne, const std::function<void()> &endBatch)
{
    // Table and column names are quoted through Db::ident before they go into the SQL text.
    const QString t = Db::ident(QLatin1String(table));
    const QString c = Db::ident(QLatin1String(column));
    const QString head = QLatin1String(prefix) + QLatin1Char('-');
    // Each batch of up to Batch rows is its own transaction, with its own lock and its own read of
    // the highest code.
    for (int from = 0; from < count; from += Batch) {
        Transaction tx(db);
        if (Db::kind(db) == DbKindPostgres)
            Db::exec(db, QStringLiteral("lock table %1 in share row exclusive mode").arg(t));
        // Reads the highest code with exactly six digits after the prefix. The range keeps the
        // lookup on the code's index, and the length test skips codes such as WL-0001 or
        // WL-1234567, which sort inside the range.
        const QString top = Db::scalar(db, QStringLiteral("select %1 from %2 where %1 >= ? and %1 <= ? and length(%1) = ? order by %1 desc limit 1")
                                               .arg(c, t),
                                       {head + QStringLiteral("000000"), head + QStringLiteral("999999"), head.size() + 6})
                                .toString();
        // With no stored code the serial starts at 0, so the first row gets WL-000001; a top of
        // WL-000042 continues with WL-000043.
        qint64 serial = top.isEmpty() ? 0 : top.mid(head.size()).toLongLong();
        for (int i = from; i < qMin(count, from + Batch); ++i)
            writeOne(i, head + QStringLiteral("%1").arg(++serial, 6, 10, QLatin1Char('0')));
        // Buffered rows are written before the commit, so the rows and the codes they took commit
        // together.
        endBatch();
        tx.commit();
    }
}

}

// Writes each part only when its size is above zero. progress receives 5 after clients, 10 after
// goods, then values up to 100 through the quotations.
void DemoData::generate(const QSqlDatabase &db, const Sizes &sz, const QDate &today, const std::function<void(int)> &progress)
{
    // A fixed seed, so the random draws follow the same sequence on every run.
    auto rnd = QRandomGenerator(20261213u);
    // Categories are needed only when counterparts or goods are written, since both carry category
    // codes.
    if (sz.clients > 0 || sz.goods > 0)
        addCategories(db);
    // Clients and suppliers: made-up firms with their contacts; the name is
    // chosen by the code's number, so that names stay unique over runs.
    if (sz.clients > 0) {
        // Buffers rows for these columns; each code batch flushes them before its commit.
        BatchedInsert st(db, QStringLiteral("TClient"), QStringLiteral(
            "ClientFlag ClientCode ClientName ClientType ClientGrade ClientAbbr ClientLegal ClientContact ClientContactMP ClientTel ClientFax"
            " ClientEmail ClientCFO ClientCFOTel ClientAddress ClientZip ClientBank ClientZh ClientTax ClientAdminDept ClientSalesman ClientCurrency")
                                                            .split(QLatin1Char(' ')));
        inCodeBatches(db, "TClient", "ClientCode", "WL", sz.clients, [&](int i, const QString &code) {
            // Every fifth row is a supplier (i 4, 9, 14 and so on); the others are clients.
            const bool supplier = i % 5 == 4;
            // The number passed is the code's serial, so WL-000043 always yields the row for 43,
            // whichever run wrote it.
            st.add(sampleCounterpart(supplier, code, code.section(QLatin1Char('-'), -1).toInt()));
        }, [&] { st.flush(); });
    }
    if (progress)
        progress(5);
    QStringList goodsCodes;
    // Goods: articles of the catalogue's families with their three
    // quotation prices; the first ones of a run come with a picture.
    if (sz.goods > 0) {
        BatchedInsert st(db, QStringLiteral("TGoods"), QStringLiteral(
            "GoodsCode GoodsName GoodsType GoodsSpec GoodsModel GoodsUnits GoodsSafety DefaultDepot GoodsProperty GoodsQLPrice GoodsQDPrice"
            " GoodsQHPrice GoodsInPrice GoodsOutPrice GoodsAvePrice GoodsTax GoodsSupplier GoodsProduct GImage01").split(QLatin1Char(' ')));
        // Counts rows of this run only, so the first twelve articles written now get a picture,
        // whatever is already stored.
        int pictures = 0;
        inCodeBatches(db, "TGoods", "GoodsCode", "SP", sz.goods, [&](int i, const QString &code) {
            QVariantList row = sampleArticle(code, code.section(QLatin1Char('-'), -1).toInt(), rnd);
            // Both the picture kind and its variant follow the row index; later rows bind a typed
            // null.
            row << (pictures < 12 ? pictureValue(i, i) : QVariant(QMetaType::fromType<QByteArray>()));
            ++pictures;
            st.add(row);
        }, [&] { st.flush(); });
    }
    {
        // All goods codes are loaded, including rows stored before this run, and the quotation
        // lines draw from them.
        QSqlQuery q = Db::exec(db, QStringLiteral("select GoodsCode from TGoods"));
        while (q.next())
            goodsCodes << q.value(0).toString();
    }
    QStringList clientCodes;
    {
        // Only rows flagged 客户 can be quoted; suppliers are left out.
        QSqlQuery q = Db::exec(db, QStringLiteral("select ClientCode from TClient where ClientFlag = ?"), {QStringLiteral("客户")});
        while (q.next())
            clientCodes << q.value(0).toString();
    }
    if (progress)
        progress(10);
    // Without quotations the function ends here, after reporting 10, without the final 100.
    if (sz.quotes <= 0)
        return;
    // Quotations need at least one client and one article; otherwise a DbError is thrown before
    // any number is taken.
    if (clientCodes.isEmpty() || goodsCodes.isEmpty())
        throw DbError(QStringLiteral("生成报价单需要先有客户和商品。"));
    // Quotations take their numbers from the quotation rule, as the editor does.
    const QStringList headColumns = QStringLiteral("QuoFlag QuoACode QuoType QuoTitle BillClientCode QuoDate QuoCoin QuoCoinSign QuoMoney"
                                                   " QuoBalance QuoTaxRate QuoDiscount QuoOperation Quoter QuoMaker QuoEstate").split(QLatin1Char(' '));
    const QStringList lineColumns = QStringLiteral("QuosACode ItemID QuosShowID BillGoodsCode QuosGoodsName QuosPrice QuosNumber QuosExchange"
                                                   " QuosMoney QuosCost QuosDiscount QuosTax QuosGain").split(QLatin1Char(' '));
    const QString bj = QStringLiteral("报价单");
    // One NumberedSave for the quotation rule serves every batch.
    NumberedSave save = NumberedSave::byId(QuotationRule, db);
    // Quotations go in batches of Batch, and each saveMany call takes the batch's numbers through
    // next.
    for (int from = 0; from < sz.quotes; from += Batch) {
        const int to = qMin(sz.quotes, from + Batch);
        save.saveMany([&](const NumberedSave::NumberSource &next) {
            // Several rows a statement; each table's rows keep the order they had one by one.
            BatchedInsert head(db, QStringLiteral("TQuo"), headColumns);
            BatchedInsert line(db, QStringLiteral("TQuos"), lineColumns);
            for (int i = from; i < to; ++i) {
                // Dates fall 0 to 729 days before today.
                const QDate date = today.addDays(-static_cast<int>(rnd.bounded(730)));
                // next returns the rule's number for the date; it is called once per quotation, in
                // order.
                const QString code = next(date);
                double total = 0;
                // Each quotation gets exactly linesPerQuote lines; with 0 lines its total stays 0.
                for (int l = 0; l < sz.linesPerQuote; ++l) {
                    const QString g = goodsCodes.at(static_cast<int>(rnd.bounded(goodsCodes.size())));
                    // Prices run from 10.0 to 5009.9 in steps of 0.1, and quantities from 1 to 20.
                    const double price = 10 + rnd.bounded(50000) / 10.0;
                    const double qty = 1 + rnd.bounded(20);
                    const double money = price * qty;
                    total += money;
                    // ItemID is 0, show ids run from 1, and the goods name is left empty. Cost is
                    // 70% of price, and tax and gain are 13% and 30% of the line money.
                    line.add({code, 0, l + 1, g, QString(), price, qty, 1.0, money, price * 0.7, 1.0, money * 0.13, money * 0.3});
                }
                // The head's money and balance both equal the sum of its line money.
                head.add({bj, code, QStringLiteral("设备报价"), QStringLiteral("示例报价%1").arg(i + 1),
                          clientCodes.at(static_cast<int>(rnd.bounded(clientCodes.size()))), date, QStringLiteral("人民币"), QStringLiteral("¥"),
                          total, total, 0.13, 1.0, QStringLiteral("张伟"), QStringLiteral("王芳"), QStringLiteral("Admin"), QStringLiteral("已报价")});
                // Progress is reported every 2000 quotations: quotation 4000 of 10000 gives 10 +
                // 36 = 46.
                if (progress && i % 2000 == 0)
                    progress(10 + static_cast<int>(90.0 * i / sz.quotes));
            }
            // Lines are flushed before headers, inside the same saveMany call.
            line.flush();
            head.flush();
        });
    }
    if (progress)
        progress(100);
}
