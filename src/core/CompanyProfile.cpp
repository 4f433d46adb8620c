/*
 * Reads and writes the single company row of DicComp. read takes the first row by CompID. save and
 * setLogo first make sure the table has a row, creating CompID 1 when it is empty. They then
 * update the row named by compId, or the row whose CompID is null when no id is given, and throw
 * DbError when no row matched. reload copies read() into the session, so the session sees a save
 * only after it is called.
 */
#include "CompanyProfile.h"
#include "Database.h"
#include "Session.h"

namespace {
// The row to write: by its CompID, or the row whose CompID was never set.
QString whereRow(const QVariant &compId, QVariantList *binds)
{
    // A null or invalid id selects the row with a null CompID and adds no bind, so the bind list
    // stays in step with the placeholders.
    if (compId.isNull() || !compId.isValid())
        return QStringLiteral(" where CompID is null");
    binds->append(compId);
    return QStringLiteral(" where CompID = ?");
}

// A table without a row gets one, which then is the row to write.
QVariant ensureRow(const QVariant &compId)
{
    // When any row exists, the caller's id is kept even if it matches nothing; the update then
    // affects no row and the caller throws. Example: an empty table and a null compId gives an
    // insert of CompID 1, then "where CompID = ?" bound to 1.
    if (Db::scalar(QStringLiteral("select 1 from DicComp")).isValid())
        return compId;
    Db::exec(QStringLiteral("insert into DicComp (CompID) values (?)"), {1});
    return 1;
}
} // namespace

const QStringList &CompanyProfile::textColumns()
{
    static const QStringList cols{
        QStringLiteral("CoCnName"), QStringLiteral("CoEnName"), QStringLiteral("CoCnCorporate"), QStringLiteral("CoCnAbridge"),
        QStringLiteral("CoEnCorporate"), QStringLiteral("CoEnAbridge"), QStringLiteral("CoCnContact"), QStringLiteral("CoCnPhone"),
        QStringLiteral("CoEnContact"), QStringLiteral("CoEnPhone"), QStringLiteral("CoCnAddress"), QStringLiteral("CoEnAddress"),
        QStringLiteral("CoZip"), QStringLiteral("CoTel"), QStringLiteral("CoFax"), QStringLiteral("CoEmail"),
        QStringLiteral("CoHomePage"), QStringLiteral("CoTax"), QStringLiteral("CoBankName"), QStringLiteral("CoBankAccount"),
        QStringLiteral("CoBankAddress"), QStringLiteral("CoBankSWIFTCode")};
    return cols;
}

const QStringList &CompanyProfile::logoColumns()
{
    static const QStringList cols{QStringLiteral("CnCnLogo"), QStringLiteral("CnEnLogo")};
    return cols;
}

QVariantMap CompanyProfile::read()
{
    return Db::firstRow(QStringLiteral("select * from DicComp order by CompID"));
}

void CompanyProfile::save(const QVariant &compId, const QVariantMap &values)
{
    const QVariant id = ensureRow(compId);
    QStringList sets;
    QVariantList binds;
    for (const QString &c : textColumns()) {
        sets << c + QStringLiteral(" = ?");
        // A key missing from values becomes an empty text, not null, so every text column is
        // overwritten on each save.
        binds << values.value(c, QString()).toString();
    }
    const QString sql = QStringLiteral("update DicComp set ") + sets.join(QStringLiteral(", ")) + whereRow(id, &binds);
    if (Db::exec(sql, binds).numRowsAffected() == 0)
        throw DbError(QStringLiteral("企业资料未能保存：该记录已不存在，请重新打开企业资料。"));
}

void CompanyProfile::setLogo(const QVariant &compId, const QString &logoColumn, const QByteArray &bytes)
{
    // The column name is spliced into the SQL text, so only the two known logo names are accepted.
    if (!logoColumns().contains(logoColumn))
        throw DbError(QStringLiteral("没有名为“%1”的Logo。").arg(logoColumn));
    const QVariant id = ensureRow(compId);
    // Empty bytes bind a null of type QByteArray, which clears the column rather than storing a
    // zero-length value.
    QVariantList binds{bytes.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(bytes)};
    const QString sql = QStringLiteral("update DicComp set %1 = ?").arg(Db::ident(logoColumn)) + whereRow(id, &binds);
    if (Db::exec(sql, binds).numRowsAffected() == 0)
        throw DbError(QStringLiteral("Logo未能保存：企业资料记录已不存在，请重新打开企业资料。"));
}

void CompanyProfile::reload()
{
    Session::current().companyRow = read();
}
