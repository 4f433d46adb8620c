// The category editor 类别管理 driven through its tree, fields and commands:
// the code scheme at its limits, codes typed by hand, names with "-",
// renaming, deleting (children, categories still in use, the question), the
// registry kind of every group, and several workstations adding categories
// to one tree at once.

#include "support/TestDb.h"
#include "core/DicTypes.h"
#include "masterdata/MasterDataScreens.h"
#include "masterdata/TypeFrm.h"
#include "ui/Messages.h"
#include "ui/ScreenRegistry.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Passing this flag makes main run one writer workstation instead of the tests; the concurrency
// test starts this same executable with it.
const char *kWriterArg = "--type-writer";
// Default group for seed, stored and the writer; other groups are passed in explicitly.
const QString kGroup = QStringLiteral("商品");

// Two-digit zero-padded numbers with an optional prefix: seq(1, 3) gives 01, 02, 03; seq(1, 60,
// "03") gives 0301 to 0360.
QStringList seq(int from, int to, const QString &prefix = QString())
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << prefix + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

// Replaces the whole group; each name is 类 followed by the code, so 0101 gets 类0101, which tests
// read back.
void seed(const QStringList &codes, const QString &group = kGroup)
{
    Db::exec(QStringLiteral("delete from DicType where TypeGroup = ?"), {group});
    for (const QString &c : codes)
        Db::exec(QStringLiteral("insert into DicType (TypeGroup, TypeCode, TypeName) values (?, ?, ?)"), {group, c, QStringLiteral("类") + c});
}

// Sorted by TypeCode as text, so children follow their parent: 01, 0101, 02.
QStringList stored(const QString &group = kGroup)
{
    QStringList out;
    for (const QVariantMap &r : Db::rows(QStringLiteral("select TypeCode from DicType where TypeGroup = ? order by TypeCode"), {group}))
        out << Db::value(r, QStringLiteral("TypeCode")).toString();
    return out;
}

// One workstation adding `count` categories beside the last one, as the
// editor does: propose the next code, store it unless another took it.
int runWriter()
{
    // The connection comes from environment variables set by severalWorkstationsAddAtOnce, so the
    // child opens the same database as the parent.
    DbTarget t;
    t.kind = qEnvironmentVariableIntValue("VT_KIND");
    t.file = qEnvironmentVariable("VT_FILE");
    t.server = qEnvironmentVariable("VT_SERVER");
    t.database = qEnvironmentVariable("VT_DATABASE");
    t.user = qEnvironmentVariable("VT_USER");
    const int count = qEnvironmentVariableIntValue("VT_COUNT");
    const QString parent = qEnvironmentVariable("VT_PARENT");
    // Exit codes: 0 all added, 2 tries ran out, 3 the level is full, 1 database error with its
    // message on stderr.
    try {
        Db::openShared(t);
        int added = 0, tries = 0;
        // Each pass rereads every code, so a code taken by another process since the last pass
        // yields a fresh proposal; with count 15 it gives up after 750 tries.
        while (added < count && tries < count * 50) {
            ++tries;
            QStringList codes;
            for (const TypeRow &r : DicTypes::rows(kGroup))
                codes << r.code;
            // The next child code under parent from all codes now stored; limit is set once the
            // level cannot take another.
            const NextTypeCode next = LowerLevelTypeCode(codes, parent);
            if (next.limit)
                return 3;
            // A false return means the code was not stored, here taken by another writer, and the
            // loop tries again; the process id in the name tells the writers' rows apart.
            if (DicTypes::insert(kGroup, next.code, QStringLiteral("并发%1").arg(QCoreApplication::applicationPid())))
                ++added;
        }
        return added == count ? 0 : 2;
    } catch (const DbError &e) {
        fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
} // namespace

class TestTypeDictionary : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        // Logs in with a user code different from the small-dictionary tests.
        TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"));
        Messages::installCoreHook();
        RegisterMasterDataScreens();
    }
    void cleanupTestCase() { TestDb::tearDown(); }
    // Clears the three tables that can reference categories, so rows stored by
    // deleteUsedCategoryRefused never block a delete in a later test.
    void init()
    {
        for (const char *t : {"TGoods", "TClient", "TKeTi"})
            Db::exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    }

    // Nodes appear in code order with 0101 under 01; the first node is current on opening, and
    // delete and save stay disabled while browsing.
    void opensOnFirstNodeInBrowseState()
    {
        seed({QStringLiteral("01"), QStringLiteral("0101"), QStringLiteral("02")});
        TfrmType w(kGroup);
        QCOMPARE(w.windowTitle(), QStringLiteral("商品类别管理"));
        QCOMPARE(w.nodes().size(), 3);
        QCOMPARE(w.nodes().at(1)->parent(), w.nodes().at(0));
        QCOMPARE(w.tree()->currentItem()->text(0), QStringLiteral("01-类01"));
        QCOMPARE(field(w, "edtTypeCode")->text(), QStringLiteral("01"));
        QVERIFY(field(w, "edtTypeCode")->isReadOnly());
        QVERIFY(action(w, "btnNew")->isEnabled());
        QVERIFY(action(w, "btnEdit")->isEnabled());
        QVERIFY(!action(w, "btnDelete")->isEnabled());
        QVERIFY(!action(w, "btnSave")->isEnabled());
        // A click copies the node into the fields.
        select(w, QStringLiteral("0101"));
        QCOMPARE(field(w, "edtTypeCode")->text(), QStringLiteral("0101"));
        QCOMPARE(field(w, "edtTypeName")->text(), QStringLiteral("类0101"));
    }

    void codeScheme_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("command");
        // The second column is empty when nothing is selected before the command.
        QTest::addColumn<QString>("expected");   // the proposed code, or the refusal
        const QString limit = QStringLiteral("每级类别不能超过99个。");
        // Same level is the new command, which places the node beside the current one; lower is
        // the menu entry that places it under the current one.
        const QString same = QStringLiteral("btnNew"), lower = QStringLiteral("mniLowerLevel");
        QTest::newRow("empty group") << QStringList() << QString() << same << QStringLiteral("01");
        // The menu entry proposes the next code beside 02: three top-level nodes give 04.
        QTest::newRow("menu same level") << seq(1, 3) << QStringLiteral("02") << QStringLiteral("mniSameLevel") << QStringLiteral("04");
        // The proposal is the highest sibling plus one, counted as a number, so after 09 comes 10.
        QTest::newRow("after 09 comes 10") << seq(1, 9) << QStringLiteral("05") << same << QStringLiteral("10");
        QTest::newRow("first child of 10") << seq(1, 10) << QStringLiteral("10") << lower << QStringLiteral("1001");
        QTest::newRow("next child under 10") << seq(1, 10) + QStringList{QStringLiteral("1001")} << QStringLiteral("10") << lower
                                             << QStringLiteral("1002");
        QTest::newRow("sibling of 1001") << seq(1, 10) + QStringList{QStringLiteral("1001")} << QStringLiteral("1001") << same
                                         << QStringLiteral("1002");
        QTest::newRow("0103 after 0102") << QStringList{QStringLiteral("01"), QStringLiteral("0101"), QStringLiteral("0102")}
                                         << QStringLiteral("0101") << same << QStringLiteral("0103");
        QTest::newRow("1010 after 1009") << QStringList{QStringLiteral("10"), QStringLiteral("1009")} << QStringLiteral("1009") << same
                                         << QStringLiteral("1010");
        // With 01, 07 and 03 the proposal is 08: the gaps at 02 and 04 are not filled.
        QTest::newRow("highest sibling wins") << QStringList{QStringLiteral("01"), QStringLiteral("07"), QStringLiteral("03")}
                                              << QStringLiteral("01") << same << QStringLiteral("08");
        QTest::newRow("99 top-level nodes") << seq(1, 99) << QStringLiteral("50") << same << limit;
        // 0199 is taken, so no further child of 01 exists, whether asked for from the parent or
        // from the last child.
        QTest::newRow("99 children: below") << QStringList{QStringLiteral("01"), QStringLiteral("0199")} << QStringLiteral("01") << lower
                                            << limit;
        QTest::newRow("99 children: beside") << QStringList{QStringLiteral("01"), QStringLiteral("0199")} << QStringLiteral("0199") << same
                                             << limit;
        // 0198 is the highest child, so 0199 is still allowed.
        QTest::newRow("98 children") << QStringList{QStringLiteral("01"), QStringLiteral("0198")} << QStringLiteral("01") << lower
                                     << QStringLiteral("0199");
        // Six levels: twelve digits, past any 32-bit number.
        const QStringList deep{QStringLiteral("09"), QStringLiteral("0999"), QStringLiteral("099999"), QStringLiteral("09999999"),
                               QStringLiteral("0999999999"), QStringLiteral("099999999998")};
        QTest::newRow("sixth level beside") << deep << QStringLiteral("099999999998") << same << QStringLiteral("099999999999");
        QTest::newRow("seventh level below") << deep << QStringLiteral("099999999998") << lower << QStringLiteral("09999999999801");
        // Below needs a parent node, so an empty tree refuses it.
        QTest::newRow("below with an empty tree") << QStringList() << QString() << lower
                                                  << QStringLiteral("没有任何可以作为父节点的节点，不能创建下级节点。");
    }
    void codeScheme()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, selected);
        QFETCH(QString, command);
        QFETCH(QString, expected);
        seed(codes);
        TfrmType w(kGroup);
        if (!selected.isEmpty())
            select(w, selected);
        Messages::Recorder rec;
        // The command name is a QString in the data; the helper takes a char pointer.
        action(w, command.toLatin1().constData())->trigger();
        // Proposed codes always begin with a digit and refusal texts never do, which decides the
        // case; every row has a non-empty expected value, so at(0) always exists.
        const bool refused = !expected.at(0).isDigit();
        if (refused) {
            QCOMPARE(rec.texts(), QStringList{expected});
            QCOMPARE(rec.records.first().title, QStringLiteral("提示"));
            // No entry begun: still browsing.
            QVERIFY(!w.param().newPending);
            QVERIFY(action(w, "btnNew")->isEnabled());
            QVERIFY(!action(w, "btnSave")->isEnabled());
            QStringList before = codes;
            before.sort();
            // stored() is sorted, so the seeded list is sorted before comparing.
            QCOMPARE(stored(), before);
            return;
        }
        QVERIFY(rec.records.isEmpty());
        QCOMPARE(field(w, "edtTypeCode")->text(), expected);
        QVERIFY(field(w, "edtTypeName")->text().isEmpty());
        QVERIFY(w.param().newPending);
        QVERIFY(!action(w, "btnNew")->isEnabled());
        QVERIFY(!action(w, "btnEdit")->isEnabled());
        QVERIFY(!action(w, "btnDelete")->isEnabled());
        QVERIFY(action(w, "btnSave")->isEnabled());
        // Below: the code is fixed; beside: it may be typed over.
        QCOMPARE(field(w, "edtTypeCode")->isReadOnly(), command == QLatin1String("mniLowerLevel"));
        QVERIFY(!field(w, "edtTypeName")->isReadOnly());

        field(w, "edtTypeName")->setText(QStringLiteral("新类别"));
        action(w, "btnSave")->trigger();
        QVERIFY(rec.records.isEmpty());
        QVERIFY(stored().contains(expected));
        // The saved node becomes current and shows as code-name.
        QCOMPARE(w.tree()->currentItem()->text(0), expected + QStringLiteral("-新类别"));
        QVERIFY(!w.param().newPending);
        QVERIFY(field(w, "edtTypeCode")->isReadOnly());
        QVERIFY(action(w, "btnNew")->isEnabled());
    }

    void codeTypedByHand_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        const QString form = QStringLiteral("类别编号应为每级两位数字（01～99），例如01、0101、010101。");
        QTest::newRow("taken") << QStringLiteral("01") << QStringLiteral("您期望新建的节点的编号或名称已经存在！");
        QTest::newRow("taken child") << QStringLiteral("0101") << QStringLiteral("您期望新建的节点的编号或名称已经存在！");
        QTest::newRow("empty") << QString() << QStringLiteral("类别编号不能为空。");
        // Each of 031, 0A, 0% and 0100 breaks the two-digits-per-level form, where each level runs
        // from 01 to 99.
        QTest::newRow("odd length") << QStringLiteral("031") << form;
        QTest::newRow("letters") << QStringLiteral("0A") << form;
        QTest::newRow("wildcard") << QStringLiteral("0%") << form;
        QTest::newRow("level 00") << QStringLiteral("0100") << form;
        // 0501 has the right form, but its parent 05 is not stored.
        QTest::newRow("no parent") << QStringLiteral("0501") << QStringLiteral("上级类别“05”不存在，不能建立该类别。");
        QTest::newRow("new child of 02") << QStringLiteral("0201") << QString();
        // A top-level jump from 03 to 77 is accepted, since gaps are allowed.
        QTest::newRow("top level 77") << QStringLiteral("77") << QString();
    }
    void codeTypedByHand()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        seed({QStringLiteral("01"), QStringLiteral("0101"), QStringLiteral("02")});
        TfrmType w(kGroup);
        Messages::Recorder rec;
        action(w, "btnNew")->trigger();
        // 01 is current on opening; beside it, after 01 and 02, the proposal is 03, which the test
        // then types over.
        QCOMPARE(field(w, "edtTypeCode")->text(), QStringLiteral("03"));
        field(w, "edtTypeCode")->setText(code);
        field(w, "edtTypeName")->setText(QStringLiteral("手工"));
        action(w, "btnSave")->trigger();
        if (message.isEmpty()) {
            QVERIFY(rec.records.isEmpty());
            QCOMPARE(stored().size(), 4);
            QCOMPARE(w.tree()->currentItem()->text(0), code + QStringLiteral("-手工"));
            return;
        }
        QCOMPARE(rec.texts(), QStringList{message});
        // Refused: nothing written, still in the new entry with its text.
        QCOMPARE(stored().size(), 3);
        QVERIFY(w.param().newPending);
        QVERIFY(action(w, "btnSave")->isEnabled());
        QCOMPARE(field(w, "edtTypeName")->text(), QStringLiteral("手工"));
    }

    // Run once for a new entry and once for an edit of 01.
    void nameWithDashRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("new") << QStringLiteral("btnNew");
        QTest::newRow("edit") << QStringLiteral("btnEdit");
    }
    void nameWithDashRefused()
    {
        QFETCH(QString, command);
        seed({QStringLiteral("01")});
        TfrmType w(kGroup);
        Messages::Recorder rec;
        action(w, command.toLatin1().constData())->trigger();
        field(w, "edtTypeName")->setText(QStringLiteral("螺丝-M3"));
        action(w, "btnSave")->trigger();
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("类别名称不能包含“-”。")});
        QVERIFY(action(w, "btnSave")->isEnabled());
        // No stored name may contain the dash; the tree shows nodes as code-name, which select and
        // TypeNodeCodeOf split on '-'.
        QCOMPARE(Db::scalar(QStringLiteral("select count(*) from DicType where TypeName like '%-%'")).toInt(), 0);
    }

    void editRenames()
    {
        seed({QStringLiteral("01"), QStringLiteral("0101"), QStringLiteral("02")});
        TfrmType w(kGroup);
        Messages::Recorder rec;
        action(w, "btnEdit")->trigger();
        // Edit state enables delete, which browsing keeps disabled.
        QVERIFY(action(w, "btnDelete")->isEnabled());
        // In edit mode a click picks the node to change.
        select(w, QStringLiteral("0101"));
        field(w, "edtTypeName")->setText(QStringLiteral("紧固件"));
        action(w, "btnSave")->trigger();
        QVERIFY(rec.records.isEmpty());
        // Only the name of 0101 changes; the node keeps its code and place.
        QCOMPARE(Db::scalar(QStringLiteral("select TypeName from DicType where TypeGroup = ? and TypeCode = '0101'"), {kGroup}).toString(),
                 QStringLiteral("紧固件"));
        QCOMPARE(w.tree()->currentItem()->text(0), QStringLiteral("0101-紧固件"));
        QVERIFY(!action(w, "btnSave")->isEnabled());
    }

    void editWithCodeTypedOverSaysSo()
    {
        seed({QStringLiteral("01")});
        TfrmType w(kGroup);
        Messages::Recorder rec;
        action(w, "btnEdit")->trigger();
        // In edit, a typed code must name an existing node; 08 does not, so the save is refused
        // and 01 keeps its old name 类01.
        field(w, "edtTypeCode")->setText(QStringLiteral("08"));
        field(w, "edtTypeName")->setText(QStringLiteral("改名"));
        action(w, "btnSave")->trigger();
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("编号为“08”的类别不存在，请在类别树中选择要修改的类别。")});
        QVERIFY(action(w, "btnSave")->isEnabled());
        QCOMPARE(Db::scalar(QStringLiteral("select TypeName from DicType where TypeGroup = ?"), {kGroup}).toString(), QStringLiteral("类01"));
    }

    void emptyGroupRefusesEdit()
    {
        seed({});
        TfrmType w(kGroup);
        Messages::Recorder rec;
        QVERIFY(!action(w, "btnDelete")->isEnabled());
        action(w, "btnEdit")->trigger();
        // With no node there is nothing to edit, so edit is refused and save stays disabled.
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("没有任何节点可供编辑。")});
        QVERIFY(!action(w, "btnSave")->isEnabled());
    }

    void deleteLeafAsksAndSelectsPrevious_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("selectedAfter");
        // After a delete the node above it in tree order becomes current: 0102 gives 0101, 0101
        // gives its parent 01, and 02 gives 0102.
        QTest::newRow("middle leaf") << QStringLiteral("0102") << QStringLiteral("0101");
        QTest::newRow("first child") << QStringLiteral("0101") << QStringLiteral("01");
        QTest::newRow("last node") << QStringLiteral("02") << QStringLiteral("0102");
    }
    void deleteLeafAsksAndSelectsPrevious()
    {
        QFETCH(QString, code);
        QFETCH(QString, selectedAfter);
        seed({QStringLiteral("01"), QStringLiteral("0101"), QStringLiteral("0102"), QStringLiteral("02")});
        TfrmType w(kGroup);
        // The argument is the answer given to questions: true lets the deletion go ahead, while
        // false in deleteCancelledKeepsNode cancels it.
        Messages::Recorder rec(true);
        action(w, "btnEdit")->trigger();
        select(w, code);
        action(w, "btnDelete")->trigger();
        QCOMPARE(rec.records.size(), 1);
        QCOMPARE(rec.records.first().kind, Messages::Kind::Question);
        QCOMPARE(rec.last(), QStringLiteral("删除操作不可恢复，您确定要删除当前记录吗？"));
        QVERIFY(!stored().contains(code));
        QCOMPARE(stored().size(), 3);
        // The tree is rebuilt to match the three stored nodes.
        QCOMPARE(w.nodes().size(), 3);
        QCOMPARE(field(w, "edtTypeCode")->text(), selectedAfter);
        QCOMPARE(TypeNodeCodeOf(w), selectedAfter);
        // After a delete the window is back in browse state, with delete off and new on.
        QVERIFY(!action(w, "btnDelete")->isEnabled());
        QVERIFY(action(w, "btnNew")->isEnabled());
    }

    void deleteCancelledKeepsNode()
    {
        seed({QStringLiteral("01"), QStringLiteral("02")});
        TfrmType w(kGroup);
        Messages::Recorder rec(false);
        action(w, "btnEdit")->trigger();
        select(w, QStringLiteral("02"));
        action(w, "btnDelete")->trigger();
        QCOMPARE(stored(), (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
        // Cancelling keeps both nodes and leaves the window in edit state with delete still
        // enabled.
        QVERIFY(action(w, "btnDelete")->isEnabled());
    }

    void deleteWithChildrenRefused()
    {
        seed({QStringLiteral("01"), QStringLiteral("0101")});
        TfrmType w(kGroup);
        Messages::Recorder rec;
        action(w, "btnEdit")->trigger();
        select(w, QStringLiteral("01"));
        action(w, "btnDelete")->trigger();
        // Only this message is captured, so the children check comes before the confirmation
        // question.
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("包含子类的节点不允许删除！")});
        QCOMPARE(stored().size(), 2);
    }

    void deleteUsedCategoryRefused_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("user");   // statement storing a row that uses code 0102
        QTest::addColumn<QString>("what");
        // Each row stores one record that uses code 0102 in the table its group draws on;
        // customers and suppliers share TClient and differ by ClientFlag.
        QTest::newRow("goods") << QStringLiteral("商品") << QStringLiteral("insert into TGoods (GoodsCode, GoodsName, GoodsType) values ('G1', '螺丝', '0102')")
                               << QStringLiteral("商品资料");
        QTest::newRow("client") << QStringLiteral("客户")
                                << QStringLiteral("insert into TClient (ClientFlag, ClientCode, ClientName, ClientType) values ('客户', 'C1', '甲', '0102')")
                                << QStringLiteral("客户资料");
        QTest::newRow("supplier") << QStringLiteral("供应商")
                                  << QStringLiteral("insert into TClient (ClientFlag, ClientCode, ClientName, ClientType) values ('供应商', 'S1', '乙', '0102')")
                                  << QStringLiteral("供应商资料");
        QTest::newRow("casing") << QStringLiteral("壳体") << QStringLiteral("insert into TKeTi (KtType, KtCode, KtName) values ('0102', 'K1', '机箱')")
                                << QStringLiteral("壳体资料");
    }
    void deleteUsedCategoryRefused()
    {
        QFETCH(QString, group);
        QFETCH(QString, user);
        QFETCH(QString, what);
        const QStringList codes{QStringLiteral("01"), QStringLiteral("0101"), QStringLiteral("0102")};
        // Every group gets the same three codes, so only the referencing row makes one group
        // differ.
        for (const QString &g : TfrmType::groups())
            seed(codes, g);
        Db::exec(user);
        // Only the group the row belongs to is held back.
        for (const QString &g : TfrmType::groups()) {
            TfrmType w(g);
            Messages::Recorder rec(true);
            action(w, "btnEdit")->trigger();
            select(w, QStringLiteral("0102"));
            action(w, "btnDelete")->trigger();
            if (g == group) {
                QCOMPARE(rec.texts(), QStringList{QStringLiteral("该类别已被%1引用，不允许删除。").arg(what)});
                QCOMPARE(stored(g), codes);
                QCOMPARE(w.nodes().size(), 3);
            } else {
                // Groups without a referencing row ask once and delete, leaving 01 and 0101.
                QCOMPARE(rec.records.size(), 1);   // the question only
                QCOMPARE(stored(g).size(), 2);
            }
        }
        // The gateway checks again inside the deletion itself.
        QString who;
        // remove reports the referencing data in who, with the same wording as the message.
        QCOMPARE(DicTypes::remove(group, QStringLiteral("0102"), QStringLiteral("类0102"), &who), DicTypes::RemoveResult::InUse);
        QCOMPARE(who, what);
        // 01 still has its child 0101 in this group, so remove reports HasChildren.
        QCOMPARE(DicTypes::remove(group, QStringLiteral("01"), QStringLiteral("类01")), DicTypes::RemoveResult::HasChildren);
    }

    void tipsOfKeyType()
    {
        seed({});
        {
            TfrmType w(kGroup);
            const QStringList tips = GetTipsOf(QStringLiteral("Type"));
            QVERIFY(!tips.isEmpty());
            QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lblTips"))->text(), tips.first());
        }
        Db::exec(QStringLiteral("delete from DicTips where TipsType = 'Type'"));
        TfrmType w(kGroup);
        QVERIFY(w.findChild<QLabel *>(QStringLiteral("lblTips"))->text().isEmpty());
    }

    // Every group opens through the same screen name with the group after the pipe, titled group +
    // 类别管理.
    void openedByKindOfEveryGroup()
    {
        QVERIFY(ScreenRegistry::hasDialog(QStringLiteral("ShowTypeForm")));
        for (const QString &g : TfrmType::groups()) {
            QString title;
            // Polls, since filling the tree already runs pending events.
            QTimer closer;
            connect(&closer, &QTimer::timeout, [&] {
                if (auto *w = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                    title = w->windowTitle();
                    closer.stop();
                    w->reject();
                }
            });
            closer.start(20);
            ScreenRegistry::runDialog(QStringLiteral("ShowTypeForm|") + g, nullptr);
            QCOMPARE(title, g + QStringLiteral("类别管理"));
        }
    }

    void severalWorkstationsAddAtOnce()
    {
        // Four processes each add 15 children under one node, at once.
        seed({QStringLiteral("03")});
        const DbTarget t = TestDb::target();
        QList<QProcess *> procs;
        for (int i = 0; i < 4; ++i) {
            auto *p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("VT_KIND"), QString::number(t.kind));
            env.insert(QStringLiteral("VT_FILE"), t.file);
            env.insert(QStringLiteral("VT_SERVER"), t.server);
            env.insert(QStringLiteral("VT_DATABASE"), t.database);
            env.insert(QStringLiteral("VT_USER"), t.user);
            env.insert(QStringLiteral("VT_COUNT"), QStringLiteral("15"));
            env.insert(QStringLiteral("VT_PARENT"), QStringLiteral("03"));
            p->setProcessEnvironment(env);
            // A writer's database error message, written to stderr, shows up in the test output.
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            procs << p;
        }
        // All four are started before any wait, so they add codes at the same time.
        for (QProcess *p : procs)
            p->start(QCoreApplication::applicationFilePath(), {QLatin1String(kWriterArg)});
        for (QProcess *p : procs) {
            // Each writer may take up to 120000 ms, two minutes.
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        const QStringList codes = stored();
        QCOMPARE(codes.size(), 61);
        // The set being as large as the list shows no code was stored twice.
        QCOMPARE(QSet<QString>(codes.cbegin(), codes.cend()).size(), 61);
        // Every code from 0301 to 0360, no gap.
        QCOMPARE(codes, QStringList{QStringLiteral("03")} + seq(1, 60, QStringLiteral("03")));
    }

private:
    static QAction *action(TfrmType &w, const char *name)
    {
        auto *a = w.findChild<QAction *>(QLatin1String(name));
        Q_ASSERT_X(a, "action", name);
        return a;
    }
    // Unlike action, it returns null for a missing name instead of asserting.
    static QLineEdit *field(TfrmType &w, const char *name) { return w.findChild<QLineEdit *>(QLatin1String(name)); }
    static void select(TfrmType &w, const QString &code)
    {
        // Matching on code plus '-' keeps 01 from matching a 0101 node.
        for (QTreeWidgetItem *i : w.nodes())
            if (i->text(0).startsWith(code + QLatin1Char('-'))) {
                w.tree()->setCurrentItem(i);
                return;
            }
        QFAIL(qPrintable(QStringLiteral("no node ") + code));
    }
    // The code is the text before the first '-' of the current node.
    static QString TypeNodeCodeOf(TfrmType &w) { return w.tree()->currentItem()->text(0).section(QLatin1Char('-'), 0, 0); }
    static QStringList GetTipsOf(const QString &key)
    {
        QStringList out;
        // All tips of one type in TipsID order; the window shows the first one.
        for (const QVariantMap &r : Db::rows(QStringLiteral("select TipsMsg from DicTips where TipsType = ? order by TipsID"), {key}))
            out << Db::value(r, QStringLiteral("TipsMsg")).toString();
        return out;
    }
};

int main(int argc, char **argv)
{
    // With the writer flag only a QCoreApplication is built, with no widgets, and runWriter's exit
    // code becomes the process exit code; otherwise the GUI tests run.
    if (argc > 1 && qstrcmp(argv[1], kWriterArg) == 0) {
        QCoreApplication app(argc, argv);
        return runWriter();
    }
    QApplication app(argc, argv);
    TestTypeDictionary t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_typedictionary.moc"
