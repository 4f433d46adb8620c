/*
 * Checks the lookup helpers in Lookups.h against a test database: existence checks, tip lists,
 * HTML colour conversion, type-code trees, combo-box lists and name completion for clients and
 * suppliers. initTestCase adds two clients and two suppliers with different salesmen, plus a
 * rights row giving operator U9 a single authority code. clientSupplierNames uses that row to
 * compare an unrestricted session with a restricted one. Several tests only assert that seeded
 * reference data is present, not its exact contents.
 */
#include "core/Lookups.h"
#include "support/TestDb.h"
#include <QtTest>

class TestLookups : public QObject {
    Q_OBJECT
    void client(const QString &code, const QString &flag, const QString &name, const QString &salesman)
    {
        // ClientFlag separates clients from suppliers; ClientSalesman is what a restricted session
        // filters clients by.
        Db::exec(QStringLiteral("insert into TClient (ClientCode, ClientFlag, ClientName, ClientSalesman) values (?,?,?,?)"),
                 {code, flag, name, salesman});
    }
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        client(QStringLiteral("C1"), QStringLiteral("客户"), QStringLiteral("华东电力工程有限公司"), QStringLiteral("张三"));
        client(QStringLiteral("C2"), QStringLiteral("客户"), QStringLiteral("华南电力有限公司"), QStringLiteral("李四"));
        client(QStringLiteral("S1"), QStringLiteral("供应商"), QStringLiteral("正泰电力配件厂"), QStringLiteral("李四"));
        // An apostrophe in the name, so ClientSupplierNames must carry quotes through as plain
        // text.
        client(QStringLiteral("S2"), QStringLiteral("供应商"), QStringLiteral("O'Neil Parts"), QStringLiteral("张三"));
        // Restricted operator: holds S03B02B08 only.
        Db::exec(QStringLiteral("insert into DicAuthoritys (UserCode, AuthorityID, Authoritied, AuthorityCode) values ('U9','99',2,'S03B02B08')"));
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    void recordExists()
    {
        // The value is matched as data, so text shaped like an SQL condition finds no row instead
        // of every row; a table name that is not a plain identifier is refused with DbError.
        QVERIFY(RecordExists(QStringLiteral("TClient"), QStringLiteral("ClientCode"), QStringLiteral("C1")));
        QVERIFY(!RecordExists(QStringLiteral("TClient"), QStringLiteral("ClientCode"), QStringLiteral("C1' or '1'='1")));
        QVERIFY_THROWS_EXCEPTION(DbError, RecordExists(QStringLiteral("TClient;"), QStringLiteral("ClientCode"), QStringLiteral("x")));
    }

    void tipsInOrder()
    {
        // Tips keep their stored order; the first tip for Type mentions 两位, and an unknown key
        // gives an empty list.
        const QStringList tips = GetTips(QStringLiteral("Type"));
        QVERIFY(tips.size() >= 2);
        QVERIFY(tips.first().contains(QStringLiteral("两位")));
        QVERIFY(GetTips(QStringLiteral("NoSuchKey")).isEmpty());
        // Each of these keys has seeded tips.
        for (const char *k : {"Client", "ClientEdit", "Goods", "GoodsEdit", "GridStyle", "Other", "Type"})
            QVERIFY2(!GetTips(QString::fromLatin1(k)).isEmpty(), k);
    }

    void colours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("with #") << "#C0504D" << QColor(0xC0, 0x50, 0x4D);
        QTest::newRow("without #") << "C0504D" << QColor(0xC0, 0x50, 0x4D);
        QTest::newRow("lower case") << "#fde9d9" << QColor(0xFD, 0xE9, 0xD9);
        // Surrounding double quotes are removed before the digits are read.
        QTest::newRow("quoted") << "\"#0000FF\"" << QColor(0, 0, 0xFF);
        // Missing pairs read as zero: #FF gives red 255 with green and blue 0.
        QTest::newRow("short") << "#FF" << QColor(0xFF, 0, 0);
        // A pair that is not hex reads as 0 without spoiling the rest: ZZ gives 0, 80 gives 128,
        // 00 gives 0.
        QTest::newRow("bad pair") << "#ZZ8000" << QColor(0, 0x80, 0);
        // Digits are read two at a time: 12 is 18, 34 is 52, and the lone 5 is 5.
        QTest::newRow("odd length: last pair of one digit") << "#12345" << QColor(18, 52, 5);
        // ab gives 171, the lone c gives 12, and blue has nothing left, so it is 0.
        QTest::newRow("three digits") << "#abc" << QColor(171, 12, 0);
        // -F is not a hex pair and gives 0, so the colour is 255, 0, 255.
        QTest::newRow("sign is not a digit") << "#FF-FFF" << QColor(255, 0, 255);
        // Every pair starts with a plus sign, so all three channels read as 0.
        QTest::newRow("plus sign") << "#+1+1+1" << QColor(0, 0, 0);
    }
    void colours()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QCOMPARE(HtmlToColor(text), colour);
    }
    void colourToHtml()
    {
        // Upper-case hex with two digits per channel and a leading zero, so 10 becomes 0A;
        // converting back gives the same colour.
        QCOMPARE(ColorToHtml(QColor(247, 251, 255)), QStringLiteral("#F7FBFF"));
        QCOMPARE(ColorToHtml(QColor(0, 10, 255)), QStringLiteral("#000AFF"));
        QCOMPARE(HtmlToColor(ColorToHtml(QColor(18, 52, 86))), QColor(18, 52, 86));
    }

    void typeNodes()
    {
        // The code is the part before the first dash and the name everything after it, later
        // dashes included; text without a dash is all code.
        QCOMPARE(TypeNodeCode(QStringLiteral("0102-螺丝-M3")), QStringLiteral("0102"));
        QCOMPARE(TypeNodeName(QStringLiteral("0102-螺丝-M3")), QStringLiteral("螺丝-M3"));
        QCOMPARE(TypeNodeCode(QStringLiteral("01")), QStringLiteral("01"));
        // Level counts two-character steps, so 01 is 1 and 010203 is 3; a three-character code
        // counts as 2 and a single character as 0.
        QCOMPARE(TypeLevel(QStringLiteral("01")), 1);
        QCOMPARE(TypeLevel(QStringLiteral("010203")), 3);
        QCOMPARE(TypeLevel(QStringLiteral("012")), 2);
        QCOMPARE(TypeLevel(QStringLiteral("0")), 0);

        // Clears the test group so the six rows below are the whole tree.
        Db::exec(QStringLiteral("delete from DicType where TypeGroup='测试'"));
        const char *rows[][2] = {{"01", "甲"}, {"0101", "甲一"}, {"010101", "甲一1"}, {"0102", "甲二"}, {"02", "乙"}, {"0201", "乙一"}};
        for (const auto &r : rows)
            Db::exec(QStringLiteral("insert into DicType (TypeGroup, TypeCode, TypeName) values ('测试',?,?)"),
                     {QString::fromUtf8(r[0]), QString::fromUtf8(r[1])});
        // parent is an index into the same returned list, -1 for a root: 010101 hangs under 0101
        // at index 1, and 0201 under 02 at index 4.
        const QList<TypeTreeNode> nodes = TypeTreeNodes(QStringLiteral("测试"));
        QCOMPARE(nodes.size(), 6);
        QCOMPARE(nodes[0].parent, -1);
        QCOMPARE(nodes[1].parent, 0);
        QCOMPARE(nodes[2].parent, 1);   // six characters under the last four-character code
        QCOMPARE(nodes[3].parent, 0);
        QCOMPARE(nodes[4].parent, -1);
        QCOMPARE(nodes[5].parent, 4);
        QCOMPARE(nodes[2].text(), QStringLiteral("010101-甲一1"));
        // Every seeded group has its root categories.
        for (const char *g : {"商品", "客户", "供应商", "壳体"})
            QVERIFY2(!TypeTreeNodes(QString::fromUtf8(g)).isEmpty(), g);
    }

    void lists()
    {
        // The first currency listed is 人民币; an unknown type gives an empty list.
        const QStringList currencies = OtherComboItems(QStringLiteral("交易货币"));
        QCOMPARE(currencies.first(), QStringLiteral("人民币"));
        QVERIFY(OtherComboItems(QStringLiteral("没有的类型")).isEmpty());
        for (const char *t : {"部门资料", "雇员资料", "交易货币", "货币符号", "报价类别", "合同类别", "报价状态", "合同状态", "交货方式",
                              "交货地点", "付款方式", "付款地点", "收付类别", "预警类别", "处理进程", "商品单位"})
            QVERIFY2(!OtherComboItems(QString::fromUtf8(t)).isEmpty(), t);

        // The disabled operator added here must not appear, nor the role text Admin carries, so
        // the list holds enabled operator names only.
        Db::exec(QStringLiteral("insert into DicOperator (OperatorCode, OperatorName, OperatorType, OperatorEnabled) values ('0009','停用者','操作员',false)"));
        const QStringList ops = OperatorComboItems();
        QVERIFY(ops.contains(QStringLiteral("Admin")));
        QVERIFY(!ops.contains(QStringLiteral("停用者")));
        QVERIFY(!ops.contains(QStringLiteral("系统管理员")));

        // TClient holds exactly two distinct flags, one for clients and one for suppliers.
        const QStringList flags = DistinctValues(QStringLiteral("TClient"), QStringLiteral("ClientFlag"));
        QCOMPARE(flags.size(), 2);
    }

    void clientSupplierNames()
    {
        // U1 sees all three names containing 电力; matching is inside the name, and an apostrophe in
        // the typed text is taken literally.
        TestDb::loginAs(QStringLiteral("U1"), QStringLiteral("张三"));
        QCOMPARE(ClientSupplierNames(QStringLiteral("电力")).size(), 3);
        QCOMPARE(ClientSupplierNames(QStringLiteral("正泰")), QStringList{QStringLiteral("正泰电力配件厂")});
        QCOMPARE(ClientSupplierNames(QStringLiteral("O'Neil")), QStringList{QStringLiteral("O'Neil Parts")});
        QVERIFY(ClientSupplierNames(QStringLiteral("不存在")).isEmpty());
        // Restricted to own clients; suppliers are not restricted.
        TestDb::loginAs(QStringLiteral("U9"), QStringLiteral("张三"));
        const QStringList r = ClientSupplierNames(QStringLiteral("电力"));
        QCOMPARE(r, (QStringList{QStringLiteral("华东电力工程有限公司"), QStringLiteral("正泰电力配件厂")}));
    }
};

QTEST_GUILESS_MAIN(TestLookups)
#include "tst_lookups.moc"
