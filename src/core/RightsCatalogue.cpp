/*
 * Reads right definitions from DicAuthority into RightEntry values. entries lists every row and
 * byId looks one up by AuthorityID. Both map columns through entryOf, so the column-to-field
 * mapping lives in one place.
 */
#include "RightsCatalogue.h"
#include "Database.h"

namespace {
RightEntry entryOf(const QVariantMap &r)
{
    return {Db::value(r, QStringLiteral("AuthorityID")).toString(), Db::value(r, QStringLiteral("AuthorityCode")).toString(),
            Db::value(r, QStringLiteral("AuthorityName")).toString(), Db::value(r, QStringLiteral("AuthorityRemark")).toString()};
}
} // namespace

QList<RightEntry> RightsCatalogue::entries()
{
    QList<RightEntry> out;
    // AuthorityID order puts each parent before its children in the two-characters-a-level tree.
    for (const QVariantMap &r : Db::rows(QStringLiteral("select AuthorityID, AuthorityCode, AuthorityName, AuthorityRemark from DicAuthority order by AuthorityID")))
        out << entryOf(r);
    return out;
}

std::optional<RightEntry> RightsCatalogue::byId(const QString &authorityId)
{
    const QVariantMap r = Db::firstRow(
        QStringLiteral("select AuthorityID, AuthorityCode, AuthorityName, AuthorityRemark from DicAuthority where AuthorityID = ?"), {authorityId});
    // firstRow gives an empty map when no right has this id, and that becomes nullopt.
    if (r.isEmpty())
        return std::nullopt;
    return entryOf(r);
}
