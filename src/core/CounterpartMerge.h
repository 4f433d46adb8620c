#pragma once
// Merging duplicate counterparts (合并往来): the clients or suppliers chosen as
// duplicates are folded into the one kept. Every column of the business
// database that names a counterpart, by code or by name, is listed here once;
// a merge repoints each of them from the duplicates to the kept counterpart,
// deletes the duplicates and writes the operation log, all in one
// transaction: it lands whole or not at all.

#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QSqlDatabase;

namespace CounterpartMerge {
// The right to merge, and the further right to merge a client with a
// supplier (the administrator's, asked again before it runs).
inline const QString MergeRight = QStringLiteral("S02M06");
inline const QString MixedKindsRight = QStringLiteral("S02M06A01");

// How a column names its counterpart: TClient.ClientCode or TClient.ClientName.
enum class By { Code, Name };

// One column that names a counterpart. A row whose column is repointed gets
// a new version (raised by one, with the merging operator and the time), so
// that a window holding it open learns on saving that it was changed; lines
// raise the version of their document (`versionTable`, joined on `lineKey`).
struct Reference {
    QString table;
    QString column;
    By by;
    QString caption;            // where people see it ("报价单与合同：客户编号")
    QString versionTable;       // table carrying the version; empty: none
    QString versionPrefix;      // <P> of <P>RowVersion, <P>RowEditor, <P>RowEdited
    QString lineKey;            // for lines: the column shared with versionTable
};
const QList<Reference> &references();

// Columns whose names look like a counterpart's but hold something else,
// each with the reason.
struct Lookalike {
    QString table;
    QString column;
    QString why;
};
const QList<Lookalike> &lookalikes();

// What a column naming a counterpart is called like. Every column of the
// schema (outside TClient itself) that matches is either in references()
// or in lookalikes(); the tests hold the schema to that.
const QRegularExpression &columnPattern();

struct Counterpart {
    QString code;
    QString name;
    QString kind;   // ClientFlag: "客户" or "供应商"
};

// What a merge would do, read before asking the user.
struct Preview {
    Counterpart keep;
    QList<Counterpart> duplicates;
    bool mixedKinds = false;            // a duplicate of the other kind
    QMap<QString, int> rowsPerColumn;   // "TQuo.BillClientCode" -> rows naming a duplicate
    int rows() const;
};
// Throws DbError with the program's message when the choice cannot be merged:
// no kept counterpart, no duplicate, the kept one among the duplicates, or a
// code no longer stored (deleted by another workstation meanwhile).
Preview preview(const QString &keepCode, const QStringList &duplicateCodes);

// Repoints every reference to the duplicates at `keepCode`, deletes the
// duplicates and logs the merge with both codes, in one transaction. Refused
// (DbError, nothing written) without MergeRight, and when the kinds differ
// unless `mixedKindsConfirmed` and the operator holds MixedKindsRight.
// A name shared with a counterpart outside the merge is left as it is: it
// still names that one. Returns what was repointed.
Preview merge(const QString &keepCode, const QStringList &duplicateCodes, bool mixedKindsConfirmed = false);

// The operation log's note of a merge ("KH002、KH003 → KH001").
QString logNote(const Preview &p);
}
