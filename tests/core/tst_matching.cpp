// Every search matches typed text by one rule on both engines: literally
// (a typed "%" or "_" is that character), inside the column, ignoring the
// case of ASCII letters. PostgreSQL's plain like is case-sensitive, so a
// search written with it found "NM1" on SQLite and nothing on the server.
#include "core/Database.h"
#include "core/Documents.h"
#include "core/GoodsCatalogue.h"
#include "core/Lookups.h"
#include "core/PagedTable.h"
#include "core/RecordSet.h"
#include "core/RegisterDefinition.h"
#include "core/RegisterStore.h"
#include "support/TestDb.h"
#include <QtTest>

namespace {

// Reads every row before counting, then sorts the values, so tests compare sets of values whatever
// order each engine returns.
QStringList column(RecordSet &rs, const QString &field)
{
    rs.fetchAll();
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.value(r, field).toString();
    out.sort();
    return out;
}

} // namespace

class TestMatching : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        // The goods spread the match over name, spec and model in mixed case; G6 has x where G5
        // has _, so an underscore taken as a wildcard would also find G6.
        struct G { const char *code, *name, *spec, *model; };
        for (const G &g : {G{"G1", "NM1 断路器", "", ""}, G{"G2", "接触器", "nm1-b", ""}, G{"G3", "小型断路器", "", "Nm1"},
                           G{"G4", "折扣%件", "", ""}, G{"G5", "端子", "a_b", ""}, G{"G6", "端子排", "axb", ""},
                           G{"G7", "Relay", "", ""}})
            Db::exec(QStringLiteral("insert into TGoods (GoodsCode, GoodsName, GoodsSpec, GoodsModel) values (?,?,?,?)"),
                     {QString::fromUtf8(g.code), QString::fromUtf8(g.name), QString::fromUtf8(g.spec), QString::fromUtf8(g.model)});
        struct C { const char *code, *flag, *name; };
        // C4 has 1000 where C3 has 100%, so a percent taken as a wildcard would also find C4; C1
        // and C2 differ only in the case of ABB.
        for (const C &c : {C{"C1", "客户", "ABB 华东分公司"}, C{"C2", "客户", "abb Shanghai"}, C{"C3", "供应商", "正泰 100% 电器"},
                           C{"C4", "供应商", "正泰 1000 电器"}})
            Db::exec(QStringLiteral("insert into TClient (ClientCode, ClientFlag, ClientName) values (?,?,?)"),
                     {QString::fromUtf8(c.code), QString::fromUtf8(c.flag), QString::fromUtf8(c.name)});
        // U1 is not restricted to its own clients, so all four counterparts can match.
        TestDb::loginAs(QStringLiteral("U1"), QStringLiteral("张三"));
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    void goods_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");
        // nm1 matches the name of G1, the spec of G2 and the model of G3, whatever their case.
        QTest::newRow("lower finds upper") << "nm1" << QStringList{"G1", "G2", "G3"};
        QTest::newRow("upper finds lower") << "NM1" << QStringList{"G1", "G2", "G3"};
        QTest::newRow("mixed") << "rElAy" << QStringList{"G7"};
        QTest::newRow("Chinese") << "断路" << QStringList{"G1", "G3"};
        // Only G4 has a % in its text; as a wildcard it would match every row.
        QTest::newRow("percent is a character") << "%" << QStringList{"G4"};
        QTest::newRow("underscore is a character") << "a_b" << QStringList{"G5"};
        QTest::newRow("nothing") << "不存在" << QStringList{};
    }
    // The goods picker and the goods list's search find the same rows.
    void goods()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        RecordSet picker;
        // Both searches must return the same codes for the same typed text.
        Documents::searchGoods(&picker, typed);
        QCOMPARE(column(picker, QStringLiteral("GoodsCode")), codes);
        RecordSet list;
        PagedTable::openSearch(&list, GoodsCatalogue::source(), typed, 60);
        QCOMPARE(column(list, QStringLiteral("GoodsCode")), codes);
    }

    void counterparts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("case") << "ABB" << QStringList{"ABB 华东分公司", "abb Shanghai"};
        QTest::newRow("percent") << "100%" << QStringList{"正泰 100% 电器"};
        QTest::newRow("Chinese") << "正泰" << QStringList{"正泰 1000 电器", "正泰 100% 电器"};
    }
    // The counterpart picker, the name completion of the documents and the
    // registers' counterpart look-up.
    void counterparts()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        // Sorted to match column(), which sorts what it reads.
        names.sort();
        RecordSet picker;
        Documents::searchCounterparts(&picker, typed);
        QCOMPARE(column(picker, QStringLiteral("ClientName")), names);
        QStringList completed = ClientSupplierNames(typed);
        completed.sort();
        QCOMPARE(completed, names);
        QStringList looked;
        // The register look-up is capped at 100 rows, more than the four counterparts seeded.
        for (const QVariantMap &r : RegisterStore::counterpartsNamed(typed, 100))
            looked << Db::value(r, QStringLiteral("ClientName")).toString();
        looked.sort();
        QCOMPARE(looked, names);
    }

    // A register search's text criterion follows the same rule.
    void registerCriterion()
    {
        const RegisterDef *def = nullptr;
        const RegisterCriterion *crit = nullptr;
        // Picks the first register that has a search and no scope restriction, with a
        // contains-style text field on a column other than its code column.
        for (const RegisterDef &d : RegisterDefs::all()) {
            if (!d.hasSearch() || d.scope != RegisterDef::Scope::None)
                continue;
            for (const RegisterCriterion &c : d.criteria)
                if (c.match == RegisterCriterion::Contains && c.widget == RegisterCriterion::TextField && c.column != d.codeColumn) {
                    def = &d;
                    crit = &c;
                    break;
                }
            if (def)
                break;
        }
        QVERIFY2(def, "a register searched by a text that is not its code");
        // Writes only the code and the searched column into that register's table, one Latin and
        // one Chinese text.
        const QString insert = QStringLiteral("insert into %1 (%2, %3) values (?,?)").arg(def->table, def->codeColumn, crit->column);
        Db::exec(insert, {QStringLiteral("M-1"), QStringLiteral("Siemens 3VA")});
        Db::exec(insert, {QStringLiteral("M-2"), QStringLiteral("西门子 3va_2")});
        // siemens finds only M-1 by case folding; 3VA finds both because M-2 holds 3va; a_ finds
        // M-2, the only text with an underscore; 西门子 finds M-2.
        const QList<std::pair<QString, QStringList>> cases{{QStringLiteral("siemens"), {QStringLiteral("M-1")}},
                                                          {QStringLiteral("3VA"), {QStringLiteral("M-1"), QStringLiteral("M-2")}},
                                                          {QStringLiteral("a_"), {QStringLiteral("M-2")}},
                                                          {QStringLiteral("西门子"), {QStringLiteral("M-2")}}};
        for (const auto &[typed, codes] : cases) {
            RegisterStore::SearchInput in;
            // Criterion values are keyed by the criterion's name, not its column.
            in.values.insert(crit->name, typed);
            RecordSet rs;
            RegisterStore::search(&rs, *def, in);
            QCOMPARE(column(rs, def->codeColumn), codes);
        }
    }
};

QTEST_GUILESS_MAIN(TestMatching)
#include "tst_matching.moc"
