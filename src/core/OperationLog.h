#pragma once
// The operation log (SysLog) as the log viewer reads and trims it. Rows are
// written by the rights check (Rights.h).

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class RecordSet;

struct LogCriteria {
    QString operatorCode;
    QString operatorName;
    QString department;
    QString rightCode;
    QDate from;   // invalid: no lower bound
    QDate to;     // invalid: no upper bound; a valid one includes its whole day
};

namespace OperationLog {
// The search statement with its bound values: empty criteria are left out,
// the rows come with their right's name, in LogID order.
void searchStatement(const LogCriteria &criteria, QString *sql, QVariantList *binds);
// Opens `rs` on the search and reads every row found.
void search(RecordSet *rs, const LogCriteria &criteria);
void deleteEntry(const QVariant &logId);
// Writes one row for the logged-in operator: the right `rightCode` was used
// for what `note` says (a sent e-mail: recipients and document).
void write(const QString &rightCode, const QString &note);
void clear();
// Every operator's name (enabled or not), by operator code.
QStringList operatorNames();
}
