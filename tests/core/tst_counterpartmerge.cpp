// Merging duplicate counterparts: every column of the schema that names a
// counterpart is declared, a merge repoints a reference in each of them and
// deletes the duplicates in one transaction logged with both codes, a
// failure on the last table leaves everything as it was, and the rights and
// the kinds refuse what they must.

#include "support/TestDb.h"
#include "core/ContainsIndex.h"
#include "core/CounterpartMerge.h"
#include "core/DbError.h"
#include "core/Session.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {
using CounterpartMerge::By;
using CounterpartMerge::Reference;

// Each counterpart row carries a kind value, a code and a name. The tests use two kind values, so
// that mixing kinds can be tested.
void addClient(const QString &kind, const QString &code, const QString &name)
{
    Db::exec(QStringLiteral("insert into TClient (ClientFlag, ClientCode, ClientName) values (?, ?, ?)"), {kind, code, name});
}

// A row naming `value` in the reference's column (with its document for a line).
void addReference(const Reference &r, const QString &value, int n)
{
    // A reference held by a document row takes the value directly. A line reference first needs a
    // document row in the version table, and then a line joined to it by the key.
    if (r.lineKey.isEmpty()) {
        Db::exec(QStringLiteral("insert into %1 (%2) values (?)").arg(r.table, r.column), {value});
        return;
    }
    // The key is unique across the whole fixture because `n` keeps counting over every reference.
    // For example, the third row written for a `BillClientCode` line gets "L3-BillClientCode", so
    // references that share a version table never collide.
    const QString key = QStringLiteral("L%1-%2").arg(n).arg(r.column);
    Db::exec(QStringLiteral("insert into %1 (%2) values (?)").arg(r.versionTable, r.lineKey), {key});
    Db::exec(QStringLiteral("insert into %1 (%2, %3) values (?, ?)").arg(r.table, r.lineKey, r.column), {key, value});
}

int count(const Reference &r, const QString &value)
{
    // The table and column are spliced in from the declared reference, and only the value is
    // bound. The result is the number of rows that name `value`, whatever their document.
    return Db::scalar(QStringLiteral("select count(*) from %1 where %2 = ?").arg(r.table, r.column), {value}).toInt();
}

// Versions of the documents whose reference holds `value`.
QList<int> versions(const Reference &r, const QString &value)
{
    // The version column is the reference's prefix followed by "RowVersion", for example "Quo"
    // gives "QuoRowVersion". For a line reference the versions are read from the documents of the
    // matching lines. Because the subquery uses "in", a document appears once even if several of
    // its lines match.
    const QString v = r.versionPrefix + QStringLiteral("RowVersion");
    const QString sql = r.lineKey.isEmpty()
                            ? QStringLiteral("select %1 from %2 where %3 = ?").arg(v, r.table, r.column)
                            : QStringLiteral("select %1 from %2 where %3 in (select %3 from %4 where %5 = ?)").arg(v, r.versionTable, r.lineKey, r.table, r.column);
    QList<int> out;
    for (const QVariantMap &row : Db::rows(sql, {value}))
        out << row.first().toInt();
    return out;
}

// Everything a merge may touch, as text: the counterparts, every reference
// column with its row's version, the log.
QString fingerprint()
{
    QStringList out;
    // Every section is emitted in a fixed order, so two fingerprints compare equal only when the
    // data is the same. A merge raises the versions of the documents it repoints, which changes
    // each version sum.
    for (const QVariantMap &r : Db::rows(QStringLiteral("select ClientCode, ClientName, ClientFlag from TClient order by ClientCode")))
        out << Db::value(r, QStringLiteral("ClientCode")).toString() + QLatin1Char('|') + Db::value(r, QStringLiteral("ClientName")).toString() +
                   QLatin1Char('|') + Db::value(r, QStringLiteral("ClientFlag")).toString();
    for (const Reference &r : CounterpartMerge::references()) {
        for (const QVariantMap &row : Db::rows(QStringLiteral("select %1 from %2 order by %1").arg(r.column, r.table)))
            out << r.table + QLatin1Char('.') + row.first().toString();
        const QString v = r.versionPrefix + QStringLiteral("RowVersion");
        out << QString::number(Db::scalar(QStringLiteral("select coalesce(sum(%1), 0) from %2").arg(v, r.versionTable)).toInt());
    }
    out << Db::scalar(QStringLiteral("select count(*) from SysLog")).toString();
    return out.join(QLatin1Char('\n'));
}

// Every column of the database, as "Table.Column" in the stored letter case.
QStringList schemaColumns()
{
    QStringList out;
    // Kind 1 lists the tables from sqlite_master and takes each table's fields from the driver's
    // record. Any other kind reads the information schema of the current schema.
    if (Db::sharedKind() == 1) {
        for (const QVariantMap &t : Db::rows(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite_%'"))) {
            const QString table = t.first().toString();
            const QSqlRecord rec = Db::shared().record(table);
            for (int i = 0; i < rec.count(); ++i)
                out << table + QLatin1Char('.') + rec.fieldName(i);
        }
    } else {
        for (const QVariantMap &r : Db::rows(QStringLiteral("select table_name, column_name from information_schema.columns where table_schema = current_schema()")))
            out << Db::value(r, QStringLiteral("table_name")).toString() + QLatin1Char('.') + Db::value(r, QStringLiteral("column_name")).toString();
    }
    return out;
}

// Columns that look like a counterpart's and are in neither list.
QStringList undeclaredColumns()
{
    // Names are compared in lower case because the stored letter case of a column may differ from
    // the declared spelling.
    QSet<QString> declared;
    for (const Reference &r : CounterpartMerge::references())
        declared.insert((r.table + QLatin1Char('.') + r.column).toLower());
    for (const auto &l : CounterpartMerge::lookalikes())
        declared.insert((l.table + QLatin1Char('.') + l.column).toLower());
    QStringList out;
    for (const QString &c : schemaColumns()) {
        // `section(…, 1)` keeps everything after the first dot as the column name.
        const QString table = c.section(QLatin1Char('.'), 0, 0);
        const QString column = c.section(QLatin1Char('.'), 1);
        if (table.compare(QLatin1String("TClient"), Qt::CaseInsensitive) == 0)
            continue;   // the counterparts themselves
        // A contains index (SQLite) is a copy of its table's columns kept by
        // triggers: a merge that repoints or deletes the rows keeps it too.
        if (table.endsWith(QLatin1String("Text"), Qt::CaseInsensitive)
            && ContainsIndex::textTable(table.chopped(4), {column}).compare(table, Qt::CaseInsensitive) == 0)
            continue;
        // Only a column whose name matches the merge's own pattern is reported. Being declared
        // either as a reference or as a lookalike exempts it.
        if (CounterpartMerge::columnPattern().match(column).hasMatch() && !declared.contains(c.toLower()))
            out << c;
    }
    return out;
}

// The function returns the message of the DbError thrown by `work`. If nothing is thrown it
// returns an empty string, so a comparison with an expected refusal fails when the merge went
// through. Exceptions of any other type pass through.
QString refusal(const std::function<void()> &work)
{
    try {
        work();
    } catch (const DbError &e) {
        return e.message();
    }
    return QString();
}
} // namespace

class TestCounterpartMerge : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void everyCounterpartColumnIsDeclared();
    void mergeRepointsEveryReference();
    void sharedNameIsLeftAlone();
    void failureHalfWayLeavesEverything();
    void refusals_data();
    void refusals();
    void mixedKindsWithTheAdministratorsConfirmation();
    void newColumnWithoutDeclarationIsCaught();
};

// Operator 0007 gets only the merge right. The "kinds differ, not the administrator" row of the
// refusal table depends on this.
void TestCounterpartMerge::initTestCase()
{
    VANTOR_DB_INIT();
    // An operator holding the merge right without the administrator's.
    Db::exec(QStringLiteral("insert into DicAuthoritys (UserCode, AuthorityID, Authoritied, AuthorityCode) values ('0007', '0206', 2, ?)"),
             {CounterpartMerge::MergeRight});
}

void TestCounterpartMerge::cleanupTestCase()
{
    TestDb::tearDown();
}

// Every test starts logged in as 0001 with role R001, with no counterparts, an empty log, and
// every reference and version table emptied. The set lists a table that several references share
// only once.
void TestCounterpartMerge::init()
{
    TestDb::loginAs(QStringLiteral("0001"), QStringLiteral("Admin"), QStringLiteral("R001"));
    Db::exec(QStringLiteral("delete from TClient"));
    Db::exec(QStringLiteral("delete from SysLog"));
    QSet<QString> tables;
    for (const Reference &r : CounterpartMerge::references())
        tables << r.table << r.versionTable;
    for (const QString &t : tables)
        Db::exec(QStringLiteral("delete from %1").arg(t));
    addClient(QStringLiteral("客户"), QStringLiteral("KH001"), QStringLiteral("华东电力"));
    addClient(QStringLiteral("客户"), QStringLiteral("KH002"), QStringLiteral("华东电力公司"));
    // KH003 shares KH001's name. Any reference to KH003 by name therefore already reads as KH001's
    // name.
    addClient(QStringLiteral("客户"), QStringLiteral("KH003"), QStringLiteral("华东电力"));   // same name as the one kept
    addClient(QStringLiteral("客户"), QStringLiteral("KH009"), QStringLiteral("西北电网"));
    addClient(QStringLiteral("供应商"), QStringLiteral("GY001"), QStringLiteral("正泰电器"));
    int n = 0;
    // Each declared reference gets one row for each of KH002, KH003, KH009 and GY001, holding the
    // code or the name depending on how the reference names a counterpart. KH001 itself is never
    // named directly.
    for (const Reference &r : CounterpartMerge::references()) {
        for (const QString &code : {QStringLiteral("KH002"), QStringLiteral("KH003"), QStringLiteral("KH009"), QStringLiteral("GY001")}) {
            const QVariantMap c = Db::firstRow(QStringLiteral("select ClientCode, ClientName from TClient where ClientCode = ?"), {code});
            addReference(r, Db::value(c, r.by == By::Code ? QStringLiteral("ClientCode") : QStringLiteral("ClientName")).toString(), ++n);
        }
    }
}

void TestCounterpartMerge::everyCounterpartColumnIsDeclared()
{
    // No column outside the declarations may look like a counterpart's. The probes below use
    // "where 1 = 0", so they return no rows, but each statement still names every column it
    // checks.
    QCOMPARE(undeclaredColumns(), QStringList());
    // Each declared column and its version columns exist on this engine.
    for (const Reference &r : CounterpartMerge::references()) {
        const QString v = r.versionPrefix + QStringLiteral("RowVersion");
        Db::exec(QStringLiteral("select %1 from %2 where 1 = 0").arg(r.column, r.table));
        // The version prefix appears twice, for the editor and edited columns beside the version.
        Db::exec(QStringLiteral("select %1, %2RowEditor, %2RowEdited from %3 where 1 = 0").arg(v, r.versionPrefix, r.versionTable));
        if (!r.lineKey.isEmpty())
            Db::exec(QStringLiteral("select %1 from %2 where 1 = 0").arg(r.lineKey, r.table));
    }
    for (const auto &l : CounterpartMerge::lookalikes())
        Db::exec(QStringLiteral("select %1 from %2 where 1 = 0").arg(l.column, l.table));
}

void TestCounterpartMerge::mergeRepointsEveryReference()
{
    // The preview is taken before the merge, and the merge must report exactly the per-column
    // counts it predicted.
    const CounterpartMerge::Preview before = CounterpartMerge::preview(QStringLiteral("KH001"), {QStringLiteral("KH002"), QStringLiteral("KH003")});
    QVERIFY(!before.mixedKinds);
    const CounterpartMerge::Preview p = CounterpartMerge::merge(QStringLiteral("KH001"), {QStringLiteral("KH002"), QStringLiteral("KH003")});
    QCOMPARE(p.rowsPerColumn, before.rowsPerColumn);
    for (const Reference &r : CounterpartMerge::references()) {
        const QString what = r.table + QLatin1Char('.') + r.column;
        // A reference by code had one row for each duplicate. Both rows now read KH001, and each
        // document went from version 0 to version 1.
        if (r.by == By::Code) {
            // Both duplicates' codes now name the kept one.
            QVERIFY2(count(r, QStringLiteral("KH002")) == 0 && count(r, QStringLiteral("KH003")) == 0, qPrintable(what));
            QVERIFY2(count(r, QStringLiteral("KH001")) == 2, qPrintable(what));
            QCOMPARE(versions(r, QStringLiteral("KH001")), (QList<int>{1, 1}));
            QCOMPARE(p.rowsPerColumn.value(what), 2);
        } else {
            // KH003 already bore the kept name: its references stay as they are.
            QVERIFY2(count(r, QStringLiteral("华东电力公司")) == 0, qPrintable(what));
            QVERIFY2(count(r, QStringLiteral("华东电力")) == 2, qPrintable(what));
            QCOMPARE(p.rowsPerColumn.value(what), 1);
            QList<int> v = versions(r, QStringLiteral("华东电力"));
            std::sort(v.begin(), v.end());
            QCOMPARE(v, (QList<int>{0, 1}));
        }
        // What names other counterparts is untouched.
        QCOMPARE(count(r, r.by == By::Code ? QStringLiteral("KH009") : QStringLiteral("西北电网")), 1);
        // Rows naming other counterparts still read as before and keep version 0.
        QCOMPARE(versions(r, r.by == By::Code ? QStringLiteral("KH009") : QStringLiteral("西北电网")), QList<int>{0});
    }
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TClient where ClientCode in ('KH002', 'KH003')")).toInt(), 0);
    // Five counterparts, less the two duplicates, leave three.
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TClient")).toInt(), 3);
    // Repointed documents carry who merged them, for a window holding them open.
    QCOMPARE(Db::scalar(QStringLiteral("select QuoRowEditor from TQuo where BillClientCode = 'KH001' and QuoRowVersion = 1")).toString(),
             QStringLiteral("Admin"));
    // The merge writes exactly one log row. It records the merge right, the operator code, and a
    // note with the duplicates in the order given followed by the kept code.
    const QVariantMap log = Db::firstRow(QStringLiteral("select * from SysLog"));
    QCOMPARE(Db::value(log, QStringLiteral("LogACode")).toString(), CounterpartMerge::MergeRight);
    QCOMPARE(Db::value(log, QStringLiteral("LogOCode")).toString(), QStringLiteral("0001"));
    QCOMPARE(Db::value(log, QStringLiteral("LogNote")).toString(), QStringLiteral("合并往来：KH002、KH003 → KH001"));
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from SysLog")).toInt(), 1);
}

// KH004 carries KH002's name. After the merge, each reference by code holds KH001 once (the row
// that named KH002). Each reference by name keeps KH002's row, because that name still belongs to
// KH004.
void TestCounterpartMerge::sharedNameIsLeftAlone()
{
    // A counterpart outside the merge bears the duplicate's name: the
    // references by that name still name it and are left; those by code move.
    addClient(QStringLiteral("客户"), QStringLiteral("KH004"), QStringLiteral("华东电力公司"));
    const CounterpartMerge::Preview p = CounterpartMerge::merge(QStringLiteral("KH001"), {QStringLiteral("KH002")});
    for (const Reference &r : CounterpartMerge::references()) {
        if (r.by == By::Code)
            QCOMPARE(count(r, QStringLiteral("KH001")), 1);
        else
            QCOMPARE(count(r, QStringLiteral("华东电力公司")), 1);
    }
    QCOMPARE(p.rows(), 1);
}

void TestCounterpartMerge::failureHalfWayLeavesEverything()
{
    // The last table refuses its update, after every other has been written.
    const Reference &last = CounterpartMerge::references().last();
    // On kind 1 the trigger raises an abort itself. On the other engine it has to call a plpgsql
    // function that raises the exception.
    if (Db::sharedKind() == 1) {
        Db::exec(QStringLiteral("create trigger tr_merge_fails before update on %1 begin select raise(abort, 'merge refused by test'); end").arg(last.table));
    } else {
        Db::exec(QStringLiteral("create function merge_fails() returns trigger language plpgsql as $$ begin raise exception 'merge refused by test'; end $$"));
        Db::exec(QStringLiteral("create trigger tr_merge_fails before update on %1 for each row execute function merge_fails()").arg(last.table));
    }
    const QString before = fingerprint();
    // The trigger's text must come back in the refusal message. The fingerprint must be unchanged:
    // no repointed row, no deleted counterpart and no log row survive.
    const QString message = refusal([] { CounterpartMerge::merge(QStringLiteral("KH001"), {QStringLiteral("KH002"), QStringLiteral("KH003")}); });
    QVERIFY2(message.contains(QLatin1String("merge refused by test")), qPrintable(message));
    QCOMPARE(fingerprint(), before);
    // Kind 1 drops a trigger by its name alone, while the other engine also needs the table. The
    // function goes after its trigger.
    Db::exec(QStringLiteral("drop trigger tr_merge_fails%1").arg(Db::sharedKind() == 1 ? QString() : QStringLiteral(" on ") + last.table));
    if (Db::sharedKind() == 2)
        Db::exec(QStringLiteral("drop function merge_fails()"));
    // Without the obstacle the same merge goes through.
    CounterpartMerge::merge(QStringLiteral("KH001"), {QStringLiteral("KH002"), QStringLiteral("KH003")});
    // Two rows read the kept name after the retry: KH003's untouched row and KH002's repointed
    // one. This holds because the last reference names a counterpart by name.
    QCOMPARE(count(last, QStringLiteral("华东电力")), 2);
}

void TestCounterpartMerge::refusals_data()
{
    QTest::addColumn<QString>("operatorCode");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("keep");
    QTest::addColumn<QStringList>("duplicates");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("message");
    // The lambda decodes the literals as UTF-8, so the Chinese messages compare as QString.
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    const QString admin = s("R001");
    // An empty role is used for operators without the administrator role. Operator 0008 has no
    // authority row at all.
    const QString none;
    QTest::newRow("no right") << s("0008") << none << s("KH001") << QStringList{s("KH002")} << false << s("您没有该操作权限，请联系管理员！");
    QTest::newRow("nothing kept") << s("0001") << admin << QString() << QStringList{s("KH002")} << false << s("请先选定要保留的往来单位。");
    QTest::newRow("no duplicate") << s("0001") << admin << s("KH001") << QStringList{} << false << s("请至少选定一个要合并到保留项的重复往来单位。");
    QTest::newRow("kept among duplicates") << s("0001") << admin << s("KH001") << QStringList{s("KH002"), s("KH001")} << false
                                           << s("保留的往来单位不能同时作为重复项合并。");
    // KH077 was never added, which stands for a counterpart that disappeared before the merge ran.
    QTest::newRow("gone meanwhile") << s("0001") << admin << s("KH001") << QStringList{s("KH077")} << false
                                    << s("往来单位“KH077”已不存在（可能已被其他工作站删除或合并），请重新查询后再试。");
    QTest::newRow("kinds differ, unconfirmed") << s("0001") << admin << s("KH001") << QStringList{s("GY001")} << false
                                               << s("要合并的往来单位中既有客户又有供应商，须经管理员确认后才能合并。");
    QTest::newRow("kinds differ, not the administrator") << s("0007") << none << s("KH001") << QStringList{s("GY001")} << true
                                                         << s("不能将客户与供应商合并：只有拥有“合并客户与供应商”权限的管理员才能执行。");
}

// Each row logs in as its own operator and role. The refusal must match the expected message
// exactly, and the fingerprint shows that nothing was written.
void TestCounterpartMerge::refusals()
{
    QFETCH(QString, operatorCode);
    QFETCH(QString, role);
    QFETCH(QString, keep);
    QFETCH(QStringList, duplicates);
    QFETCH(bool, confirmed);
    QFETCH(QString, message);
    TestDb::loginAs(operatorCode, QStringLiteral("张三"), role);
    const QString before = fingerprint();
    QCOMPARE(refusal([&] { CounterpartMerge::merge(keep, duplicates, confirmed); }), message);
    QCOMPARE(fingerprint(), before);
}

void TestCounterpartMerge::mixedKindsWithTheAdministratorsConfirmation()
{
    // The logged-in administrator from init merges a supplier into a customer with the
    // confirmation flag set. The kept counterpart keeps its own kind, and nothing names the
    // supplier by code or by name afterwards.
    QVERIFY(CounterpartMerge::preview(QStringLiteral("KH001"), {QStringLiteral("GY001")}).mixedKinds);
    CounterpartMerge::merge(QStringLiteral("KH001"), {QStringLiteral("GY001")}, true);
    QCOMPARE(Db::scalar(QStringLiteral("select count(*) from TClient where ClientCode = 'GY001'")).toInt(), 0);
    QCOMPARE(Db::scalar(QStringLiteral("select ClientFlag from TClient where ClientCode = 'KH001'")).toString(), QStringLiteral("客户"));
    for (const Reference &r : CounterpartMerge::references())
        QCOMPARE(count(r, r.by == By::Code ? QStringLiteral("GY001") : QStringLiteral("正泰电器")), 0);
}

void TestCounterpartMerge::newColumnWithoutDeclarationIsCaught()
{
    // A register that starts naming a counterpart must be declared, or merges
    // would leave its rows naming a deleted one.
    Db::exec(QStringLiteral("alter table TLeave add column LVisitedClient %1").arg(Db::sharedKind() == 1 ? QStringLiteral("TEXT") : QStringLiteral("text")));
    const QStringList found = undeclaredColumns();
    // The column is dropped before the checks, because a failing QCOMPARE returns from the test
    // and would otherwise leave the column for later tests.
    Db::exec(QStringLiteral("alter table TLeave drop column LVisitedClient"));
    QCOMPARE(found.size(), 1);
    // The name is lowered because the stored letter case may differ by engine.
    QCOMPARE(found.first().toLower(), QStringLiteral("tleave.lvisitedclient"));
}

// QTEST_MAIN provides main, and the moc include is needed because the Q_OBJECT class is declared
// in this file.
QTEST_MAIN(TestCounterpartMerge)
#include "tst_counterpartmerge.moc"
