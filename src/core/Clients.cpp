/*
 * Keeps client records in TClient, tagged by kind in ClientFlag. A fixed list of 41 columns drives
 * both insert and update, with each value bound through WrittenValue according to whether the
 * column is numeric. Inserts refuse a duplicate ClientCode, updates go through RecordVersion with
 * the expected version, and deletes refuse clients that a TQuo document still references. Browsing
 * goes through PagedTable, which receives the kind as both flag value and type group.
 */
#include "Clients.h"
#include "RecordVersion.h"
#include "Database.h"
#include "RecordSet.h"
#include "RowValues.h"

namespace {
QStringList makeColumns()
{
    QStringList c{QStringLiteral("ClientCode"), QStringLiteral("ClientName"), QStringLiteral("ClientType"), QStringLiteral("ClientGrade"),
                  QStringLiteral("ClientAbbr"), QStringLiteral("ClientLegal"), QStringLiteral("ClientContact"), QStringLiteral("ClientContactMP"),
                  QStringLiteral("ClientTel"), QStringLiteral("ClientFax"), QStringLiteral("ClientEmail"), QStringLiteral("ClientCFO"),
                  QStringLiteral("ClientCFOTel"), QStringLiteral("ClientCFOMP"), QStringLiteral("ClientAddress"), QStringLiteral("ClientZip"),
                  QStringLiteral("ClientBank"), QStringLiteral("ClientZh"), QStringLiteral("ClientTax"), QStringLiteral("ClientAdminDept"),
                  QStringLiteral("ClientSalesman"), QStringLiteral("ClientCurrency"), QStringLiteral("ClientMemo")};
    // Two-digit suffixes: ClientText01 ... ClientText12, then ClientNumber01 ... ClientNumber06,
    // after the 23 named columns.
    for (int i = 1; i <= 12; ++i)
        c << QStringLiteral("ClientText%1").arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 1; i <= 6; ++i)
        c << QStringLiteral("ClientNumber%1").arg(i, 2, 10, QLatin1Char('0'));
    return c;
}

QVariant bound(const QVariantMap &values, const QString &column)
{
    return WrittenValue(values, column, Clients::isNumberColumn(column));
}
} // namespace

PagedSource Clients::source(const QString &kind)
{
    PagedSource s;
    s.table = QStringLiteral("TClient");
    s.key = QStringLiteral("ClientID");
    s.kindColumn = QStringLiteral("ClientFlag");
    s.kind = kind;
    // The same kind string filters ClientFlag and serves as the type group for ClientType.
    s.typeGroup = kind;
    s.typeColumn = QStringLiteral("ClientType");
    s.searchColumns = {QStringLiteral("ClientName")};
    return s;
}

const QStringList &Clients::columns()
{
    static const QStringList c = makeColumns();
    return c;
}

bool Clients::isNumberColumn(const QString &column)
{
    return column.startsWith(QLatin1String("ClientNumber"), Qt::CaseInsensitive);
}

bool Clients::codeExists(const QString &code)
{
    return Db::scalar(QStringLiteral("select 1 from TClient where ClientCode = ?"), {code}).isValid();
}

bool Clients::nameExists(const QString &name)
{
    return Db::scalar(QStringLiteral("select 1 from TClient where ClientName = ?"), {name}).isValid();
}

QVariantMap Clients::read(const QString &code)
{
    return Db::firstRow(QStringLiteral("select * from TClient where ClientCode = ?"), {code});
}

bool Clients::insert(const QString &kind, const QVariantMap &values, QVariant *newId)
{
    const QString code = Db::value(values, QStringLiteral("ClientCode")).toString();
    // A code that is already stored returns false before any insert is tried.
    if (codeExists(code))
        return false;
    QStringList marks{QStringLiteral("?")};
    // ClientFlag comes first, so the binds hold the kind and then one value per column: 42 in all.
    QVariantList binds{kind};
    for (const QString &c : columns()) {
        marks << QStringLiteral("?");
        binds << bound(values, c);
    }
    // PostgreSQL hands back the new id through RETURNING; SQLite relies on the driver's
    // lastInsertId.
    const bool pg = Db::sharedKind() == DbKindPostgres;
    const QString sql = QStringLiteral("insert into TClient (ClientFlag,%1) values (%2)%3")
                            .arg(columns().join(QLatin1Char(',')), marks.join(QLatin1Char(',')),
                                 pg ? QStringLiteral(" returning ClientID") : QString());
    try {
        QSqlQuery q = Db::exec(sql, binds);
        // newId may be null. On PostgreSQL with no returned row it is set to an invalid QVariant.
        if (newId)
            *newId = pg ? (q.next() ? q.value(0) : QVariant()) : q.lastInsertId();
    } catch (const DbError &) {
        // The unique index refuses a code that another workstation saved
        // between the check and the insert.
        if (codeExists(code))
            return false;
        throw;
    }
    return true;
}

QString Clients::versionColumn()
{
    return RecordVersion::forIdentity(QStringLiteral("ClientID")).version;
}

int Clients::update(const QString &kind, const QVariantMap &values, int version)
{
    QStringList sets{QStringLiteral("ClientFlag=?")};
    QVariantList binds{kind};
    for (const QString &c : columns()) {
        // ClientCode is never rewritten; it picks the row through u.key instead.
        if (c == QLatin1String("ClientCode"))
            continue;
        sets << c + QStringLiteral("=?");
        binds << bound(values, c);
    }
    RecordVersion::Update u;
    u.table = QStringLiteral("TClient");
    u.idColumn = QStringLiteral("ClientID");
    u.keyColumn = QStringLiteral("ClientCode");
    u.key = Db::value(values, QStringLiteral("ClientCode")).toString();
    u.expected = version;
    Transaction tx;
    // The version check against `version` happens inside RecordVersion::update, and its int result
    // is returned unchanged after the commit.
    const int stored = RecordVersion::update(Db::shared(), u, sets, binds);
    tx.commit();
    return stored;
}

bool Clients::usedByDocuments(const QString &code)
{
    // True when any TQuo document names this client; remove repeats this test inside its delete.
    return Db::scalar(QStringLiteral("select 1 from TQuo where BillClientCode = ?"), {code}).isValid();
}

bool Clients::remove(const QString &code)
{
    // The reference is checked again by the delete itself, so a document
    // saved meanwhile on another workstation keeps its counterpart.
    return Db::exec(QStringLiteral("delete from TClient where ClientCode = ? and not exists (select 1 from TQuo where BillClientCode = ?)"),
                    {code, code})
               .numRowsAffected() > 0;
}

void Clients::openByName(RecordSet *rs, const QString &kind, const QString &text, int packet)
{
    PagedTable::openSearch(rs, source(kind), text, packet);
}
