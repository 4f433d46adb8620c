// Lists read packet by packet in an order that is not unique (a date, a
// code, repeated and left empty) with the identity after it: the register
// searches (of documents and of their lines), the register edit lists and
// the operation log. Read with another statement between packets, each
// gives every row once, in the order one statement reading it all gives.
#include "core/Database.h"
#include "core/OperationLog.h"
#include "core/RecordSet.h"
#include "core/RegisterDefinition.h"
#include "core/RegisterStore.h"
#include "core/SchemaColumns.h"
#include "support/TestDb.h"
#include <QtTest>

namespace {

// Joins the named fields' values with '/', writing a null as ∅ so an empty value is told apart
// from an empty string; names is ignored. Example: K1, null and 12 give "K1/∅/12".
QString rowKey(const QSqlRecord &names, const std::function<QVariant(const QString &)> &value, const QStringList &fields)
{
    Q_UNUSED(names);
    QStringList parts;
    for (const QString &f : fields) {
        const QVariant v = value(f);
        parts << (v.isNull() ? QStringLiteral("∅") : v.toString());
    }
    return parts.join(QLatin1Char('/'));
}

// The rows' keys read packet by packet, a statement run between packets.
QStringList readInPackets(RecordSet &rs, const QStringList &fields)
{
    // A statement runs before each fetch, so a reader whose open result that statement cuts short
    // would lose or repeat rows here.
    while (rs.canFetchMore()) {
        Db::scalar(QStringLiteral("select count(*) from SysLog"));
        rs.fetchMore();
    }
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rowKey({}, [&](const QString &f) { return rs.value(r, f); }, fields);
    return out;
}

// The same keys from one statement read whole.
QStringList readWhole(const QString &sql, const QVariantList &binds, const QStringList &fields)
{
    QStringList out;
    for (const QVariantMap &row : Db::rows(sql, binds))
        out << rowKey({}, [&](const QString &f) { return Db::value(row, f); }, fields);
    return out;
}

// A value of the column's kind for row i: a few distinct ones, repeated,
// every seventh left empty.
QVariant orderValue(const QString &table, const QString &column, int i)
{
    // i of 3, 10, 17 and so on gives a null, so empty values fall between filled ones in the
    // order.
    if (i % 7 == 3)
        return QVariant();
    switch (SchemaColumns::kind(table, column)) {
    case SchemaColumns::Kind::Date:
        // Only five distinct values repeat: i = 8 gives 2024-05-04, the same as i = 3 would if it
        // were not null.
        return QDate(2024, 5, 1).addDays(i % 5);
    case SchemaColumns::Kind::DateTime:
        return QDateTime(QDate(2024, 5, 1).addDays(i % 5), QTime(9, 0));
    case SchemaColumns::Kind::Int:
    case SchemaColumns::Kind::Real:
        return i % 5;
    default:
        return QStringLiteral("K%1").arg(i % 5);
    }
}

} // namespace

// Each register and the operation log is read in small packets and compared, key for key, with one
// statement reading the same rows whole.
class TestKeysetOrders : public QObject {
    Q_OBJECT
    static constexpr int kDocuments = 47;
private slots:
    void initTestCase()
    {
        VANTOR_DB_INIT();
        // The maker and department columns filled below get this login's name and department.
        TestDb::loginAs(QStringLiteral("U1"), QStringLiteral("张三"), QString(), QStringLiteral("销售部"));
    }
    void cleanupTestCase() { TestDb::tearDown(); }

    void registers()
    {
        int searched = 0, onLines = 0, byOrder = 0;
        for (const RegisterDef &d : RegisterDefs::all()) {
            Transaction tx(Db::shared());
            for (int i = 0; i < kDocuments; ++i) {
                QStringList cols{d.codeColumn};
                QVariantList values{QStringLiteral("KO-%1").arg(i, 3, 10, QLatin1Char('0'))};
                // Each column is written once: empty names, repeats in any case, and the identity
                // column are skipped.
                for (const QString &c : {d.listOrder(), d.searchOrder(), d.makerColumn, d.scopeDepartmentColumn}) {
                    if (c.isEmpty() || cols.contains(c, Qt::CaseInsensitive) || c.compare(d.idColumn, Qt::CaseInsensitive) == 0)
                        continue;
                    cols << c;
                    values << (c == d.makerColumn                ? QVariant(QStringLiteral("张三"))
                               : c == d.scopeDepartmentColumn ? QVariant(QStringLiteral("销售部"))
                                                              : orderValue(d.table, c, i));
                }
                // One placeholder per column, matching values.
                QStringList marks(cols.size(), QStringLiteral("?"));
                Db::exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(d.table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))), values);
                // Lines for most documents: none, one or three.
                if (d.hasLines())
                    for (int l = 0; l < (i % 3 == 0 ? 0 : i % 3 == 1 ? 1 : 3); ++l)
                        Db::exec(QStringLiteral("insert into %1 (%2) values (?)").arg(d.lines.table, d.lines.codeColumn), {values.first()});
            }
            tx.commit();

            // The edit list: its order column, then the identity.
            {
                RecordSet rs;
                // A packet of 6 against 47 documents takes eight packets, the last holding 5.
                rs.setPacketRec(6);
                RegisterStore::openList(&rs, d);
                const QStringList fields{d.listOrder(), d.idColumn};
                const QStringList got = readInPackets(rs, fields);
                const QString dir = d.listDescending ? QStringLiteral(" desc") : QString();
                // The reference order is the list column in the register's direction, with the
                // identity descending to break ties.
                const QStringList whole = readWhole(QStringLiteral("select * from %1 order by %2%3, %4 desc").arg(d.table, d.listOrder(), dir, d.idColumn), {}, fields);
                QCOMPARE(got.size(), kDocuments);
                QCOMPARE(got, whole);
            }
            if (d.hasSearch()) {
                RegisterStore::SearchInput in;
                QVariantList binds;
                const QString sql = RegisterStore::searchSql(d, in, &binds);
                QStringList fields{d.searchOrder(), d.idColumn};
                if (d.searchBase == RegisterDef::SearchBase::Lines)
                    fields << d.lines.idColumn;
                RecordSet rs;
                rs.setPacketRec(5);
                RegisterStore::search(&rs, d, in);
                const QStringList got = readInPackets(rs, fields);
                const QStringList whole = readWhole(sql, binds, fields);
                QCOMPARE(got, whole);
                // Only searches longer than one packet of 5 count towards the totals checked at
                // the end; shorter ones are logged.
                if (whole.size() > 5) {
                    ++searched;
                    if (d.searchBase == RegisterDef::SearchBase::Lines)
                        ++onLines;
                    if (d.searchOrder().compare(d.idColumn, Qt::CaseInsensitive) != 0)
                        ++byOrder;
                } else {
                    qInfo() << d.caption << "found" << whole.size();
                }
            }
            // Lines are removed before their documents, and both tables emptied, so the next
            // register starts with none.
            if (d.hasLines())
                Db::exec(QStringLiteral("delete from %1").arg(d.lines.table));
            Db::exec(QStringLiteral("delete from %1").arg(d.table));
        }
        // The shapes this covers are really there.
        QVERIFY(searched >= 5);
        QVERIFY(onLines >= 1);
        QVERIFY(byOrder >= 1);
    }

    void operationLog()
    {
        Transaction tx(Db::shared());
        // 4000 entries spread over nine days and three operators, so many share a date and the
        // identity must break ties.
        for (int i = 0; i < 4000; ++i)
            Db::exec(QStringLiteral("insert into SysLog (LogDate, LogOCode, LogOName, LogACode) values (?,?,?,?)"),
                     {QDateTime(QDate(2024, 5, 1).addDays(i % 9), QTime(8, i % 60)), QStringLiteral("U%1").arg(i % 3),
                      QStringLiteral("张三"), QStringLiteral("S01")});
        tx.commit();
        // Once unfiltered by operator and once for U1 alone.
        for (const QString &op : {QString(), QStringLiteral("U1")}) {
            LogCriteria c;
            c.operatorCode = op;
            // Starting at 2024-05-02 leaves out every entry with i % 9 == 0.
            c.from = QDate(2024, 5, 2);
            RecordSet rs;
            OperationLog::search(&rs, c);
            QString sql;
            QVariantList binds;
            OperationLog::searchStatement(c, &sql, &binds);
            const QStringList fields{QStringLiteral("LogID")};
            const QStringList got = readInPackets(rs, fields);
            const QStringList whole = readWhole(sql, binds, fields);
            QVERIFY(whole.size() > 1000);   // more than one packet
            QCOMPARE(got, whole);
        }
    }
};

QTEST_GUILESS_MAIN(TestKeysetOrders)
#include "tst_keysetorders.moc"
