#pragma once
// What tells a quotation from a contract. Both live in TQuo/TQuos, are
// stored by the same document gateway and edited by the same editor; what
// differs between them is a value here: the word stored in QuoFlag, the
// numbering rule, grid layouts, print menus, options, rights, captions,
// dictionaries and the names of the report datasets.

#include <QList>
#include <QString>
#include <QStringList>

struct DocumentKind {
    // One shortcut of the editor's side bar: asks `right`, then opens the
    // dialog `dialog` of the screen registry. "%1" in the caption and in the
    // dialog stands for the configured caption of `captionField`.
    struct SideItem {
        QString caption;
        QString right;
        QString dialog;
        QString captionField;
    };
    struct SideGroup {
        QString caption;
        QList<SideItem> items;
    };
    struct Rights {
        QString open;              // opening the editor
        QString add, edit, remove; // 新建, 编辑, 删除 (also of components in contracts)
        QString moveUp, moveDown;  // 上移, 下移 of lines and components
        QString audit;
        QString exportLines;       // 导出 of line items
        QString refresh;
        QString print;             // asked silently; the print buttons stay disabled without it
        QString listAll;           // without it the list holds only the operator's own documents
        QString rollUp;            // 汇算 of a line item's price; empty: no roll-up
        QString componentNew, componentEdit, componentDelete;
        QString componentExport;   // empty: none
    };
    // The kind's search screen (报价查询 / 合同查询).
    struct Search {
        int gridId = 0;            // result grid
        int printId = 0;
        QString open;              // "显示 &V", logged
        QString exportRows;        // "导出 &E", logged
        QString print;             // silent
        QString department;        // silent: the documents of the operator's department
        QString all;               // silent: every document
        QString editor;            // window class of the kind's editor
        QString dataset;           // report dataset of the results
    };

    QString flag;              // QuoFlag: "报价单" or "合同"
    QString word;              // "报价" or "合同", the stem of captions and messages
    int billId = 0;            // DicBill rule of the numbers
    int lineGrid = 0;          // grid definitions of line items and components
    int componentGrid = 0;
    int captionGrid = 0;       // names the delivery and payment fields
    int customCaptionGrid = 0; // names the user-defined header fields
    int headerPrintId = 0;     // print menus of the header and of the components
    int componentPrintId = 0;
    int listLimit = 0;         // newest documents in the editor's list; 0: all
    bool lineItemsWithType = false;   // line items are read with their goods category
    bool lineCharges = false;         // line items carry charge sheets (TPlusCharge)
    bool contractRecords = false;     // payment records and warnings hang off the document
    // 删除 asks the right before it looks for a document to delete (contracts),
    // so the attempt is logged even when there is nothing to delete;
    // quotations look first.
    bool deleteAsksRightFirst = false;

    // Options (SysConfig): page "项目参数", the component area, the price
    // roll-up expression, the component total expression.
    QString optDetailPage, optComponents, optPriceFormula, optComponentTotal;
    Rights rights;
    Search search;
    // Header amounts shown without trailing zeros ("0.##"); the others as "0.00".
    QStringList trimmedAmounts;

    QString typeDictionary;    // DicOther lists of QuoType and QuoEstate
    QString estateDictionary;
    QString quoterCaption;     // caption of Quoter ("报价员：" / "经办人：")
    QString headerDataset;     // report datasets: header, line items, components
    QString linesDataset;
    QString componentsDataset;
    QList<SideGroup> sideBar;

    // Texts built from the kind's word.
    QString requiredMessage() const;        // "对方单位、报价类别为必填项目！"
    QString emptyLineFormulaMessage() const;
    QString emptyComponentFormulaMessage() const;
    QString lineExportTitle() const;        // "报价项目明细表"
    QString componentExportTitle() const;   // "报价项目构件明细表"
    QString dictionaryTitle(const QString &what) const;   // "报价资料管理 - [what]"
    // After copying into the other kind: "当前单据已经复制为合同，请转到合同模块查看！"
    QString copiedElsewhereMessage(const DocumentKind &target) const;

    static const DocumentKind &quotation();
    static const DocumentKind &contract();
    // The kind whose flag this is; nullptr for any other text.
    static const DocumentKind *byFlag(const QString &flag);
};
