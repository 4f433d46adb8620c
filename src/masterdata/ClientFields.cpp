/*
 * Builds the two-page client form. RecordFields makes each widget bound to its column, and
 * FieldGrid places label and widget in a two-column grid. Each label is filed in m_labels under
 * its column name so that useGridCaptions can retitle it later. The three Labels sets differ only
 * in the type, code, name, short-name and grade captions and in the grade list, and the merge set
 * reuses the client grade list. The custom page adds twelve text and six number fields and is
 * handed the same label hash.
 */
#include "ClientFields.h"
#include "ui/RecordFields.h"

#include "ui/FieldGrid.h"
#include "ui/GridStyle.h"
#include "ui/ScreenFrame.h"
#include "ui/WidgetFills.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

ClientFields::Labels ClientFields::clientLabels()
{
    return {QStringLiteral("客户类别⊕："), QStringLiteral("客户编号⊕："), QStringLiteral("客户名称⊕："), QStringLiteral("客户简称："),
            QStringLiteral("客户等级："), QStringLiteral("客户等级")};
}

ClientFields::Labels ClientFields::supplierLabels()
{
    return {QStringLiteral("供应类别⊕："), QStringLiteral("供应编号⊕："), QStringLiteral("供应名称⊕："), QStringLiteral("供应简称："),
            QStringLiteral("供应等级："), QStringLiteral("供应等级")};
}

ClientFields::Labels ClientFields::mergeLabels()
{
    return {QStringLiteral("往来类别⊕："), QStringLiteral("往来编号⊕："), QStringLiteral("往来名称⊕："), QStringLiteral("往来简称："),
            QStringLiteral("往来等级："), QStringLiteral("客户等级")};
}

ClientFields::ClientFields(ScreenFrame *f, RecordSet *rs, const Labels &labels, QWidget *category, QToolButton *categoryButton)
{
    RecordFields make(f, rs);
    auto text = [&](const char *column) { return make.text(QLatin1String(column)); };
    auto other = [&](const char *column, const QString &list) { return make.other(QLatin1String(column), list); };

    m_pages = f->make<QTabWidget>("pgcClient");
    auto *basic = new QWidget;
    basic->setObjectName(QStringLiteral("tsBasic"));
    auto *bl = new QVBoxLayout(basic);
    FieldGrid g(bl, 2);
    auto put = [&](const QString &caption, QWidget *w, int span = 1) {
        // The key is the widget's object name without its first three characters; for example, an
        // object name edtClientCode would file its label under ClientCode.
        m_labels.insert(w->objectName().mid(3), g.add(caption, w, span));
    };

    auto *typeRow = new QHBoxLayout;
    typeRow->setSpacing(2);
    typeRow->addWidget(category, 1);
    typeRow->addWidget(categoryButton);
    // The category row is a layout, not a widget, so its label is filed under TypeName by hand.
    m_labels.insert(QStringLiteral("TypeName"), g.add(labels.type, typeRow));
    m_code = text("ClientCode");
    put(labels.code, m_code);
    m_name = text("ClientName");
    // A span of 2 gives the name both columns of its grid row.
    put(labels.name, m_name, 2);
    put(labels.abbr, text("ClientAbbr"));
    put(labels.grade, other("ClientGrade", labels.gradeList));
    put(QStringLiteral("企业法人："), text("ClientLegal"));
    put(QStringLiteral("主要联系人："), text("ClientContact"));
    put(QStringLiteral("联系人电话："), text("ClientContactMP"));
    put(QStringLiteral("企业电话："), text("ClientTel"));
    put(QStringLiteral("传真号码："), text("ClientFax"));
    put(QStringLiteral("电子邮箱："), text("ClientEmail"));
    put(QStringLiteral("财务首席："), text("ClientCFO"));
    put(QStringLiteral("财务电话："), text("ClientCFOTel"));
    put(QStringLiteral("财务手机："), text("ClientCFOMP"));
    put(QStringLiteral("邮政编码："), text("ClientZip"));
    put(QStringLiteral("联系地址："), text("ClientAddress"), 2);
    put(QStringLiteral("开户银行："), text("ClientBank"));
    put(QStringLiteral("银行账号："), text("ClientZh"));
    put(QStringLiteral("税务编号："), text("ClientTax"));
    put(QStringLiteral("分管部门："), other("ClientAdminDept", QStringLiteral("部门资料")));
    // The salesman choice is filled from the operator list through the callback.
    put(QStringLiteral("专管操作员："), make.choice(QStringLiteral("ClientSalesman"), [](QComboBox *c) { FillOperatorCombo(false, c); }));
    put(QStringLiteral("交易货币："), other("ClientCurrency", QStringLiteral("交易货币")));
    // The memo sits below the grid in the same page layout.
    make.memoBelow(bl, QStringLiteral("ClientMemo"));
    m_pages->addTab(basic, QStringLiteral("基本信息"));
    m_pages->addTab(make.customPage(QStringLiteral("ClientText"), 12, QStringLiteral("ClientNumber"), 6, &m_labels), QStringLiteral("自定义字段"));
    // Read after the custom page is built, so its fields are in the list too.
    m_inputs = make.inputs();
}

void ClientFields::useGridCaptions(int gridId, const QStringList &columns)
{
    for (const QString &column : columns) {
        // A column without a label, or with a blank default caption, keeps its text; a caption "等级
        // " becomes "等级：".
        QLabel *l = m_labels.value(column);
        const QString caption = GetGridCaption(gridId, column).trimmed();
        if (l && !caption.isEmpty())
            l->setText(caption + QStringLiteral("："));
    }
}
