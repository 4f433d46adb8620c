// Work cards and labels, as register definitions: plain lists kept for
// printing. They have no number, maker, date, audit, copy buffer, search
// screen or required field; "复制 &C" and "查找 &F" stand on the tool bar
// without doing anything, and "导入 &I" fills the table from a spreadsheet.
// The first field (employee number, first label text) is what Delete
// tests for an empty screen.

#include "RegisterDefinition.h"
#include "RegisterFields.h"

using namespace RegisterFields;

namespace {
// What both lists share: all rows in the order they were stored, the tool
// bar of a list, its grid, print menu and dataset, and its rights: the
// module's B01 new, B02 edit, B03 delete, B04 import.
RegisterDef printList(const QString &caption, const char *cls, const char *table, const char *id, const char *first, int grid, int print,
                      const QString &dataset, const QString &module)
{
    RegisterDef d;
    d.caption = caption;
    d.editClass = QStringLiteral("Tfrm") + QLatin1String(cls);
    d.editTab = QStringLiteral("Ts") + QLatin1String(cls);
    d.table = QLatin1String(table);
    d.idColumn = QLatin1String(id);
    d.codeColumn = QLatin1String(first);
    d.listOwnOnly = false;
    d.listOrderColumn = d.idColumn;
    d.listDescending = false;
    d.copyMode = RegisterDef::CopyMode::Inert;
    d.findWithoutSearch = true;
    d.gridList = grid;
    d.printEdit = print;
    d.editListDataset = dataset;
    auto &r = d.rights;
    r.module = module;
    r.create = module + QStringLiteral("B01");
    r.edit = module + QStringLiteral("B02");
    r.remove = module + QStringLiteral("B03");
    r.importList = module + QStringLiteral("B04");
    return d;
}

RegisterField wholeNumber(const char *column, const QString &caption)
{
    return number(column, caption, 0);
}
} // namespace

RegisterDef RegisterDefs::workCard()
{
    RegisterDef d = printList(QStringLiteral("工卡打印"), "EAD", "TEAD", "EadID", "EadCardID", 26, 13, QStringLiteral("工卡列表"),
                              QStringLiteral("O02Y02A6"));

    const QString departments = QStringLiteral("部门资料");
    d.fields = {
        text("EadCardID", QStringLiteral("职工编号：")),
        text("EadName", QStringLiteral("职工姓名：")),
        choice("EadSex", QStringLiteral("性　　别："), QStringLiteral("性别资料")),
        date("EadBDate", QStringLiteral("出生日期：")),
        wholeNumber("EadAge", QStringLiteral("年　　龄：")),
        choice("EadDept", QStringLiteral("所属部门："), departments),
        choice("EadPosition", QStringLiteral("职　　务："), QStringLiteral("职务资料")),
        date("EadJoinDate", QStringLiteral("入职日期：")),
        date("EadLDate", QStringLiteral("离职日期：")),
        text("EadHometown", QStringLiteral("籍　　贯：")),
        text("EadProvince", QStringLiteral("省　　籍：")),
        text("EadCity", QStringLiteral("市　　籍：")),
        text("EadTown", QStringLiteral("县(镇)籍：")),
        text("EadAddress", QStringLiteral("居住地址："), 3),
        text("EadFather", QStringLiteral("父　　亲：")),
        text("EadMother", QStringLiteral("母　　亲：")),
        text("EadMobile", QStringLiteral("移动电话：")),
        text("EadHomePhone", QStringLiteral("家宅电话：")),
    };
    d.sideBar = {
        side("btnDicDept", QStringLiteral("部门资料"), "S02M05A01", departments, QStringLiteral("企业资料管理 - [部门资料]")),
        side("btnDicPosition", QStringLiteral("职务资料"), "O02Y02A6B06", QStringLiteral("职务资料"), QStringLiteral("工卡打印管理 - [职务资料]")),
        side("btnDicSex", QStringLiteral("性别"), "O02Y02A6B07", QStringLiteral("性别资料"), QStringLiteral("工卡打印管理 - [性别资料]")),
    };
    return d;
}

RegisterDef RegisterDefs::label()
{
    RegisterDef d = printList(QStringLiteral("标签打印"), "Label", "TLabel", "LbID", "LbText01", 25, 12, QStringLiteral("标签列表"),
                              QStringLiteral("O02Y02A7"));
    d.rights.print = QStringLiteral("O02Y02A7B05");
    // The firm names the free columns in the label grid's captions.
    d.captionsFromGrid = true;

    auto named = [](const char *kind, int n) { return QStringLiteral("Lb%1%2").arg(QLatin1String(kind)).arg(n, 2, 10, QLatin1Char('0')); };
    auto builtIn = [](const QString &word, int n) { return QStringLiteral("%1%2：").arg(word).arg(n, 4, 10, QLatin1Char('0')); };
    for (int i = 1; i <= 9; ++i)
        d.fields << text(named("Text", i).toLatin1().constData(), builtIn(QStringLiteral("文本"), i));
    for (int i = 1; i <= 3; ++i)
        d.fields << date(named("Date", i).toLatin1().constData(), builtIn(QStringLiteral("日期"), i));
    for (int i = 1; i <= 6; ++i)
        d.fields << wholeNumber(named("Number", i).toLatin1().constData(), builtIn(QStringLiteral("数字"), i));
    for (int i = 1; i <= 2; ++i) {
        RegisterField m = memo(named("Memo", i).toLatin1().constData(), builtIn(QStringLiteral("备注"), i), 2);
        m.newRow = i == 1;
        d.fields << m;
    }
    return d;
}
