// Drop-down fills, client/supplier completion, the type tree with its images
// and the expand/collapse switch, filtering a grid by a tree node, and the
// browse/edit state helper.
#include "core/Database.h"
#include "support/TestDb.h"
#include "ui/ConfiguredGrid.h"
#include "ui/EditState.h"
#include "core/RecordSet.h"
#include "ui/TypeTreeHelper.h"
#include "ui/WidgetFills.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

class TestWidgetFills : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Each code in the seed data adds two characters per level, so 010101 sits under 0101,
        // which sits under 01. Old rows of the test group are deleted first so that reruns start
        // with the same six types and three units.
        VANTOR_DB_INIT();
        TestDb::loginAs(QStringLiteral("T01"), QStringLiteral("张三"));
        Db::exec(QStringLiteral("delete from DicOther where OtherType = ?"), {QStringLiteral("测试单位")});
        for (const char *v : {"台", "件", "套"})
            Db::exec(QStringLiteral("insert into DicOther (OtherType, OtherName) values (?, ?)"), {QStringLiteral("测试单位"), QString::fromUtf8(v)});
        Db::exec(QStringLiteral("delete from DicType where TypeGroup = ?"), {QStringLiteral("测试")});
        const char *types[][2] = {{"01", "五金"}, {"0101", "螺丝"}, {"010101", "M3"}, {"0102", "螺母"}, {"02", "电气"}, {"0201", "电机"}};
        for (auto &t : types)
            Db::exec(QStringLiteral("insert into DicType (TypeGroup, TypeCode, TypeName) values (?, ?, ?)"),
                     {QStringLiteral("测试"), QLatin1String(t[0]), QString::fromUtf8(t[1])});
        const char *clients[][3] = {{"C1", "华东机电有限公司", "客户"}, {"C2", "华东电子", "客户"}, {"S1", "南方精密铸造厂", "供应商"}};
        for (auto &c : clients)
            Db::exec(QStringLiteral("insert into TClient (ClientCode, ClientName, ClientFlag, ClientSalesman) values (?, ?, ?, ?)"),
                     {QLatin1String(c[0]), QString::fromUtf8(c[1]), QString::fromUtf8(c[2]), QStringLiteral("李四")});
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    void otherCombo()
    {
        // Passing true adds an empty first item: three units plus one gives four. Each item's data
        // equals its text, so item 2 holds 件 in both.
        QComboBox cb;
        FillOtherCombo(QStringLiteral("测试单位"), true, &cb);
        QCOMPARE(cb.count(), 4);
        QCOMPARE(cb.itemText(0), QString());
        QCOMPARE(cb.itemText(2), QStringLiteral("件"));
        QCOMPARE(cb.itemData(2).toString(), QStringLiteral("件"));
        // read-only drop-downs keep their items
        QComboBox ro;
        ro.addItem(QStringLiteral("旧"));
        ro.setEnabled(false);
        // A disabled combo is skipped by FillOtherCombo, so its single old item survives;
        // FillDistinctCombo below fills it anyway.
        FillOtherCombo(QStringLiteral("测试单位"), false, &ro);
        QCOMPARE(ro.count(), 1);
        // distinct values: no empty first item, read-only ones filled too
        FillDistinctCombo(QStringLiteral("DicOther"), QStringLiteral("OtherName"), &ro);
        QVERIFY(ro.findText(QStringLiteral("套")) >= 0);
        QVERIFY(ro.findText(QString()) < 0);
        // An invalid table expression makes the query fail, and the DbError reaches the caller
        // instead of being swallowed.
        QVERIFY_THROWS_EXCEPTION(DbError, FillDistinctCombo(QStringLiteral("DicOther x"), QStringLiteral("OtherName"), &ro));
    }

    void clientSupplierNames()
    {
        QComboBox cb;
        cb.setEditable(true);
        // When the typed text matches only one name, the edit text is completed to that full name.
        // With two matches, as with 华东, the text stays as typed and both names are listed.
        cb.setEditText(QStringLiteral("南方"));
        FillClientSupplierNames(&cb);
        QCOMPARE(cb.currentText(), QStringLiteral("南方精密铸造厂"));   // a single match is completed
        cb.setEditText(QStringLiteral("华东"));
        FillClientSupplierNames(&cb);
        QCOMPARE(cb.count(), 2);
        QCOMPARE(cb.currentText(), QStringLiteral("华东"));
    }

    void typeTree()
    {
        QTreeWidget tree;
        TypeTreeHelper helper;
        FillTypeTree(&helper, &tree, QStringLiteral("测试"));
        QCOMPARE(tree.topLevelItemCount(), 2);
        QTreeWidgetItem *hw = tree.topLevelItem(0);
        // Items show code and name joined by a dash, and children are nested by code prefix.
        QCOMPARE(hw->text(0), QStringLiteral("01-五金"));
        QCOMPARE(hw->childCount(), 2);
        QCOMPARE(hw->child(0)->child(0)->text(0), QStringLiteral("010101-M3"));
        // Image index: collapsed branch 0, expanded branch 1, leaf 2, current leaf 3. hw->child(1)
        // is code 0102, which has no children, so it is a leaf.
        QCOMPARE(TypeTreeHelper::imageIndex(hw), 0);
        QCOMPARE(TypeTreeHelper::imageIndex(hw->child(1)), 2);
        QCOMPARE(TypeTreeHelper::images().size(), 4);
        tree.expandItem(hw);
        QCOMPARE(TypeTreeHelper::imageIndex(hw), 1);
        tree.collapseItem(hw);
        QCOMPARE(TypeTreeHelper::imageIndex(hw), 0);
        tree.setCurrentItem(hw->child(1));
        QCOMPARE(TypeTreeHelper::imageIndex(hw->child(1)), 3);
        tree.setCurrentItem(hw);
        QCOMPARE(TypeTreeHelper::imageIndex(hw->child(1)), 2);
        QCOMPARE(TypeTreeHelper::imageIndex(hw), 0);   // a branch keeps image 0 when selected
        QCOMPARE(tree.editTriggers(), QAbstractItemView::NoEditTriggers);

        tree.setCurrentItem(hw->child(0));
        // These read the current item: TypeNodeCode gives the code alone, and TypeNodeName gives
        // the name without the code.
        QCOMPARE(TypeNodeCode(&helper, &tree), QStringLiteral("0101"));
        QCOMPARE(TypeNodeName(&helper, &tree), QStringLiteral("螺丝"));

        // filtering a grid by the node's code
        ConfiguredGrid grid;
        RecordSet rs;
        grid.setRecordSet(&rs);
        rs.setQuery(QStringLiteral("select TypeCode, TypeName from DicType where TypeGroup = ? order by TypeCode"), {QStringLiteral("测试")});
        rs.open();
        QCOMPARE(rs.rowCount(), 6);
        // With true, rows are kept whose TypeCode starts with the node's code. For node 0101 that
        // leaves 0101 and 010101, so 2 rows remain in both the record set and the grid.
        FilterGridByTypeNode(&helper, &tree, &grid, true, QStringLiteral("TypeCode"));
        QCOMPARE(rs.rowCount(), 2);
        QCOMPARE(grid.rowCount(), 2);
        tree.setCurrentItem(hw->child(1));
        // With false, the node's name is matched against TypeName: for 0102 (螺母) one row is kept.
        // Row 0102 was not among the previous two rows, so each call replaces the earlier filter
        // instead of narrowing it.
        FilterGridByTypeNode(&helper, &tree, &grid, false, QStringLiteral("TypeName"));
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.value(0, QStringLiteral("TypeCode")).toString(), QStringLiteral("0102"));
    }

    void editState()
    {
        QPushButton save, edit;
        QLineEdit name;
        QAction del(nullptr);
        EditState st;
        // The flags are whether the widget is enabled in Browse and in Edit. A QAction works the
        // same way as a widget here.
        st.add(&save, false, true);
        st.add(&edit, true, false);
        st.add(&del, true, false);
        // Inputs are made read-only in Browse and writable in Edit, rather than disabled.
        st.addInput(&name);
        st.apply(EditState::Browse);
        QVERIFY(!save.isEnabled());
        QVERIFY(edit.isEnabled());
        QVERIFY(del.isEnabled());
        QVERIFY(name.isReadOnly());
        st.apply(EditState::Edit);
        QVERIFY(save.isEnabled());
        QVERIFY(!edit.isEnabled());
        QVERIFY(!del.isEnabled());
        QVERIFY(!name.isReadOnly());
        QCOMPARE(st.mode(), EditState::Edit);
    }
};

QTEST_MAIN(TestWidgetFills)
#include "tst_widgetfills.moc"
