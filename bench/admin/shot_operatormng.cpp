// Renders both tabs of the operator manager, with a rights tree partly
// checked, to PNG files (run under Xvfb); for looking at the screen:
//   shot_operatormng OUTDIR [STYLE]
#include "ShotKit.h"
#include "admin/OperatorMngFrm.h"
#include "admin/OperatorMngPage.h"
#include "admin/RightsTree.h"
#include "core/Operators.h"
#include "core/RecordSet.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>

namespace {
// Saves a new operator or role with a telephone number and remark made from its code and name;
// each id in granted gets state 2.
void addOperator(const QString &code, const QString &name, const QString &type, const QString &role, const QString &dept,
                 const QStringList &granted)
{
    OperatorSave s;
    s.isNew = true;
    s.record.code = code;
    s.record.name = name;
    s.record.type = type;
    s.record.role = role;
    s.record.dept = dept;
    // The last two characters of the code end the number, e.g. 0002 gives 0755-888802.
    s.record.tel = QStringLiteral("0755-8888%1").arg(code.right(2));
    s.record.remark = name + QStringLiteral("的备注");
    for (const QString &id : granted)
        s.states.insert(id, 2);
    Operators::save(s);
}

// Shows the page, makes current the row whose OperatorCode matches (the last match if several),
// expands the nodes in order, scrolls to the last, waits 200 ms for painting and grabs the whole
// window.
void show(TfrmOperatorMng &w, OperatorMngPage *page, const QString &code, const QStringList &expand, const QString &file)
{
    w.tabs()->setCurrentWidget(page);
    RecordSet *rs = page->list();
    for (int r = 0; r < rs->rowCount(); ++r)
        if (rs->value(r, QStringLiteral("OperatorCode")).toString() == code)
            rs->setCurrentRow(r);
    for (const QString &id : expand)
        page->tree()->node(id)->setExpanded(true);
    // Scrolling uses expand.last(), which needs at least one node.
    if (!expand.isEmpty())
        page->tree()->scrollToItem(page->tree()->node(expand.last()));
    QTest::qWait(200);
    w.grab().save(file);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = ShotKit::start(argc, argv);
    if (out.isEmpty())
        return 1;
    const QString op = Operators::TypeOperator;
    const QString role = Operators::TypeRole;
    // The role R002 is saved before the operator whose role field names it.
    addOperator(QStringLiteral("R002"), QStringLiteral("销售员"), role, QString(), QString(),
                {QStringLiteral("0101"), QStringLiteral("010301"), QStringLiteral("010302"), QStringLiteral("030208")});
    addOperator(QStringLiteral("0002"), QStringLiteral("张三"), op, QStringLiteral("销售员"), QStringLiteral("销售部"),
                {QStringLiteral("0101"), QStringLiteral("0102"), QStringLiteral("01050401"), QStringLiteral("01050402"), QStringLiteral("010602")});
    // The third operator has no role and no rights.
    addOperator(QStringLiteral("0003"), QStringLiteral("李四"), op, QString(), QStringLiteral("财务部"), {});
    {
        TfrmOperatorMng w;
        w.resize(1280, 800);
        w.show();
        const QStringList expand{QStringLiteral("01"), QStringLiteral("0103"), QStringLiteral("0105"), QStringLiteral("010504"), QStringLiteral("0106")};
        show(w, w.operatorPage(), QStringLiteral("0002"), expand, out + QStringLiteral("/operators.png"));
        show(w, w.rolePage(), QStringLiteral("R002"), {QStringLiteral("01"), QStringLiteral("0103"), QStringLiteral("03"), QStringLiteral("0302"), QStringLiteral("030208")},
             out + QStringLiteral("/roles.png"));
        w.tabs()->setCurrentWidget(w.operatorPage());
        // The operator page is shot in edit mode, then cancelRecord leaves it before the window
        // closes.
        w.operatorPage()->editRecord();
        QTest::qWait(200);
        w.grab().save(out + QStringLiteral("/operators-edit.png"));
        w.operatorPage()->cancelRecord();
    }
    TestDb::tearDown();
    return 0;
}
