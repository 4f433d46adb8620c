/*
 * Builds the two document kinds, quotation and contract, and finds one by the text stored in
 * QuoFlag. Each kind is a function-local static built on first use by its own builder, which fills
 * a DocumentKind field by field. editorRights numbers the editor's commands under a stem.
 * commonDictionaries builds the side bar shortcuts both kinds share, each through other(), which
 * packs the dialog as "ShowOtherForm|dictionary|title". The message methods compose their texts
 * from flag, word and typeDictionary.
 */
#include "DocumentKind.h"

namespace {

// "%1" in the title is left for the configured caption (a one-pass arg).
DocumentKind::SideItem other(const QString &caption, const QString &right, const QString &dictionary, const QString &title,
                             const QString &captionField = QString())
{
    // Example: dictionary "交易货币" with title "报价资料管理 - [交易货币]" gives "ShowOtherForm|交易货币|报价资料管理 -
    // [交易货币]".
    return {caption, right, QStringLiteral("ShowOtherForm|%1|%2").arg(dictionary, title), captionField};
}

// The dictionaries both editors offer, under the kind's own rights and titles.
QList<DocumentKind::SideItem> commonDictionaries(const DocumentKind &k, const QString &rightStem, const QString &estateTitle)
{
    // The number is padded to two digits: with stem "Y01Y01A2", right(3) gives "Y01Y01A2B03".
    auto right = [&](int n) { return rightStem + QStringLiteral("B%1").arg(n, 2, 10, QLatin1Char('0')); };
    auto dict = [&](const QString &name, int n) { return other(name, right(n), name, k.dictionaryTitle(name)); };
    auto configured = [&](const QString &name, int n, const QString &field) {
        // The title is dictionaryTitle("%1"), i.e. "报价资料管理 - [%1]", so a literal %1 reaches
        // other() and survives its one-pass arg, to be filled later with the configured caption of
        // `field`.
        return other(name, right(n), name, k.dictionaryTitle(QStringLiteral("%1")), field);
    };
    // The list order is the side bar order, and each item's right number follows its slot, B01 to
    // B08.
    return {
        dict(k.typeDictionary, 1),
        other(QStringLiteral("业务状态"), right(2), k.estateDictionary, k.dictionaryTitle(estateTitle)),
        configured(QStringLiteral("交货方式"), 3, QStringLiteral("QuoDeliverMode")),
        configured(QStringLiteral("交货地点"), 4, QStringLiteral("QuoDeliverPlace")),
        configured(QStringLiteral("付款方式"), 5, QStringLiteral("QuoPayMode")),
        configured(QStringLiteral("付款地点"), 6, QStringLiteral("QuoPayPlace")),
        dict(QStringLiteral("交易货币"), 7),
        dict(QStringLiteral("货币符号"), 8),
    };
}

// The editor's own commands are numbered alike under each kind's stem.
void editorRights(DocumentKind::Rights &r, const QString &stem)
{
    r.open = stem;
    // B03 and B08 are not assigned by this function.
    r.add = stem + QStringLiteral("B01");
    r.edit = stem + QStringLiteral("B02");
    r.remove = stem + QStringLiteral("B04");
    r.moveUp = stem + QStringLiteral("B05");
    r.moveDown = stem + QStringLiteral("B06");
    r.audit = stem + QStringLiteral("B07");
    r.exportLines = stem + QStringLiteral("B09");
    r.refresh = stem + QStringLiteral("B10");
    r.print = stem + QStringLiteral("B11");
}

DocumentKind makeQuotation()
{
    DocumentKind k;
    k.flag = QStringLiteral("报价单");
    k.word = QStringLiteral("报价");
    // Matches DemoData::QuotationRule, the DicBill rule that numbers quotations.
    k.billId = 2;
    k.lineGrid = 15;
    k.componentGrid = 16;
    k.captionGrid = 12;
    k.customCaptionGrid = 12;
    k.headerPrintId = 5;
    k.componentPrintId = 6;
    k.listLimit = 0;
    k.lineItemsWithType = true;
    k.lineCharges = true;
    k.optDetailPage = QStringLiteral("Y01QP001");
    k.optComponents = QStringLiteral("Y01QP002");
    k.optPriceFormula = QStringLiteral("Y01QP003");
    k.optComponentTotal = QStringLiteral("Y01QP005");
    DocumentKind::Rights &r = k.rights;
    // The editor's rights sit under Y01; listing, roll-up and component rights sit under Y02
    // stems.
    editorRights(r, QStringLiteral("Y01Y01A1"));
    r.listAll = QStringLiteral("Y02Y01A4B05");
    r.rollUp = QStringLiteral("Y02Y01A5B01");
    // Quotation components have rights of their own, whereas contracts reuse add, edit and remove;
    // rollUp is set only here, and componentExport stays empty in both kinds.
    r.componentNew = QStringLiteral("Y02Y01A5B02");
    r.componentEdit = QStringLiteral("Y02Y01A5B03");
    r.componentDelete = QStringLiteral("Y02Y01A5B04");
    k.typeDictionary = QStringLiteral("报价类别");
    k.estateDictionary = QStringLiteral("报价状态");
    k.quoterCaption = QStringLiteral("报价员：");
    // Fields in declaration order: gridId 12, printId 7, open, exportRows, print, department, all,
    // editor window class, dataset; `all` is the same code as listAll.
    k.search = {12, 7, QStringLiteral("Y02Y01A4B01"), QStringLiteral("Y02Y01A4B02"), QStringLiteral("Y02Y01A4B03"),
                QStringLiteral("Y02Y01A4B04"), QStringLiteral("Y02Y01A4B05"), QStringLiteral("TfrmQuote"), QStringLiteral("报价查询结果")};
    k.headerDataset = QStringLiteral("报价列表");
    k.linesDataset = QStringLiteral("报价项目");
    k.componentsDataset = QStringLiteral("报价项目构件");

    // Quotations title their status list "业务状态"; contracts pass their estate dictionary name
    // instead.
    QList<DocumentKind::SideItem> basic = commonDictionaries(k, QStringLiteral("Y01Y01A2"), QStringLiteral("业务状态"));
    // The employee list keeps the enterprise title rather than one built from the kind's word.
    basic << other(QStringLiteral("雇员资料"), QStringLiteral("S02M05A02"), QStringLiteral("雇员资料"), QStringLiteral("企业资料管理 - [雇员资料]"));
    k.sideBar << DocumentKind::SideGroup{QStringLiteral("基础资料"), basic};
    // Only quotations get this group; its items open the type editor for the 壳体 group and two
    // other windows, with no configured caption.
    k.sideBar << DocumentKind::SideGroup{QStringLiteral("项目资料"), {
        {QStringLiteral("壳体类别"), QStringLiteral("Y01Y01A3B01"), QStringLiteral("ShowTypeForm|壳体"), QString()},
        {QStringLiteral("壳体资料"), QStringLiteral("Y01Y01A3B02"), QStringLiteral("TfrmKeTi"), QString()},
        {QStringLiteral("附加费率"), QStringLiteral("Y01Y01A3B03"), QStringLiteral("TfrmFjCalc"), QString()},
    }};
    return k;
}

DocumentKind makeContract()
{
    DocumentKind k;
    k.flag = QStringLiteral("合同");
    k.word = QStringLiteral("合同");
    k.billId = 3;
    k.lineGrid = 17;
    k.componentGrid = 18;
    k.captionGrid = 14;
    k.customCaptionGrid = 12;
    k.headerPrintId = 17;
    k.componentPrintId = 18;
    // The contract editor lists only the 20 newest documents.
    k.listLimit = 20;
    k.lineItemsWithType = false;
    k.contractRecords = true;
    k.deleteAsksRightFirst = true;
    k.optDetailPage = QStringLiteral("Y02QP001");
    k.optComponents = QStringLiteral("Y02QP002");
    DocumentKind::Rights &r = k.rights;
    editorRights(r, QStringLiteral("Y02Y02A1"));
    r.listAll = QStringLiteral("Y02Y02A4B05");
    // Contract components share the editor's own 新建, 编辑 and 删除 rights.
    r.componentNew = r.add;
    r.componentEdit = r.edit;
    r.componentDelete = r.remove;
    k.typeDictionary = QStringLiteral("合同类别");
    k.estateDictionary = QStringLiteral("合同状态");
    k.quoterCaption = QStringLiteral("经办人：");
    k.search = {14, 19, QStringLiteral("Y02Y02A4B01"), QStringLiteral("Y02Y02A4B02"), QStringLiteral("Y02Y02A4B03"),
                QStringLiteral("Y02Y02A4B04"), QStringLiteral("Y02Y02A4B05"), QStringLiteral("TfrmPact"), QStringLiteral("合同查询结果")};
    // Only these header amounts drop trailing zeros; the quotation's list is empty, so it shows
    // all amounts as "0.00".
    k.trimmedAmounts = {QStringLiteral("QuoMoney"), QStringLiteral("QuoBalance"), QStringLiteral("QuoDiscount"), QStringLiteral("QuoTaxRate")};
    k.headerDataset = QStringLiteral("合同列表");
    k.linesDataset = QStringLiteral("合同项目");
    k.componentsDataset = QStringLiteral("合同项目构件");

    QList<DocumentKind::SideItem> basic = commonDictionaries(k, QStringLiteral("Y02Y02A2"), k.estateDictionary);
    // Unlike the quotation's, the contract's employee shortcut is titled from the kind's word,
    // "合同资料管理 - [雇员资料]".
    auto dict = [&](const QString &name, const QString &right) { return other(name, right, name, k.dictionaryTitle(name)); };
    // The right here lies outside the contract's own stems.
    basic << dict(QStringLiteral("收付类别"), QStringLiteral("S01M05E01"));
    basic << dict(QStringLiteral("预警类别"), QStringLiteral("Y02Y02A5B04"));
    basic << dict(QStringLiteral("处理进程"), QStringLiteral("Y02Y02A5B05"));
    basic << dict(QStringLiteral("雇员资料"), QStringLiteral("S02M05A02"));
    k.sideBar << DocumentKind::SideGroup{QStringLiteral("基础资料"), basic};
    return k;
}

} // namespace

// For contracts this reads "对方单位、合同类别为必填项目！".
QString DocumentKind::requiredMessage() const
{
    return QStringLiteral("对方单位、%1为必填项目！").arg(typeDictionary);
}

QString DocumentKind::emptyLineFormulaMessage() const
{
    // For contracts: "注意：合同表头计算公式为空！可能导致保存合同失败。"
    return QStringLiteral("注意：%1表头计算公式为空！可能导致保存%2失败。").arg(flag, word);
}

QString DocumentKind::emptyComponentFormulaMessage() const
{
    return QStringLiteral("注意：%1表体计算公式为空！可能导致保存%2失败。").arg(flag, word);
}

QString DocumentKind::lineExportTitle() const
{
    return word + QStringLiteral("项目明细表");
}

QString DocumentKind::componentExportTitle() const
{
    return word + QStringLiteral("项目构件明细表");
}

QString DocumentKind::dictionaryTitle(const QString &what) const
{
    // Example: the contract with "交货方式" gives "合同资料管理 - [交货方式]".
    return QStringLiteral("%1资料管理 - [%2]").arg(word, what);
}

QString DocumentKind::copiedElsewhereMessage(const DocumentKind &target) const
{
    return QStringLiteral("当前单据已经复制为%1，请转到%2模块查看！").arg(target.flag, target.word);
}

const DocumentKind &DocumentKind::quotation()
{
    // Built once on first call; the returned reference stays valid for the rest of the program.
    static const DocumentKind k = makeQuotation();
    return k;
}

const DocumentKind &DocumentKind::contract()
{
    static const DocumentKind k = makeContract();
    return k;
}

// Matches the exact flag text, and the pointers returned point at the two statics.
const DocumentKind *DocumentKind::byFlag(const QString &flag)
{
    if (flag == quotation().flag)
        return &quotation();
    if (flag == contract().flag)
        return &contract();
    return nullptr;
}
