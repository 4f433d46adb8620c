#pragma once
// The rights catalogue (DicAuthority): one row per right, placed in a tree by
// AuthorityID (two characters a level). Read only: grants live in DicAuthoritys.

#include <QList>
#include <QString>
#include <optional>

struct RightEntry {
    QString id;       // AuthorityID, the tree position
    QString code;     // AuthorityCode, what NoAuthority asks
    QString name;     // AuthorityName
    QString remark;   // AuthorityRemark
};

namespace RightsCatalogue {
// Every right in AuthorityID order.
QList<RightEntry> entries();
std::optional<RightEntry> byId(const QString &authorityId);
}
