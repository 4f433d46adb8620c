#pragma once
// The company profile (DicComp): one row of names, addresses, bank details
// and two logos, read by every report as the dataset "企业资料" (ReportData)
// and kept in the session as the company row.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace CompanyProfile {
// The text columns, in the order the profile writes them.
const QStringList &textColumns();
// The two logo columns: "CnCnLogo" (Chinese) and "CnEnLogo" (English).
const QStringList &logoColumns();
// The company row (the first by CompID); empty when the table has none.
QVariantMap read();
// Writes every text column of `values` (missing ones become empty) to the
// row `compId`; a table without any row gets one (CompID 1).
void save(const QVariant &compId, const QVariantMap &values);
// Stores or clears (empty bytes) one logo column of the row `compId`.
void setLogo(const QVariant &compId, const QString &logoColumn, const QByteArray &bytes);
// Reads the row again into the session (the company dataset of the program).
void reload();
}
