#pragma once
// What hangs off a contract besides its lines: payment and receipt records
// (TPactPAndRs, 收付记录) and warnings (TPactWarning, 预警). The contract
// editor keeps them on its pages, the warning screen (合同预警) lists the
// warnings of every contract the operator may see.
//
// A record belongs to a stored contract: a new one is refused while its
// contract is not (or no longer) in TQuo. A new record takes its number
// inside the write transaction by the kind's rule (NumberedSave) and is
// renumbered when another writer stored the shown number first.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class RecordSet;

struct ContractRecordKind {
    QString table;          // TPactPAndRs / TPactWarning
    QString idField;        // PprID / PwID
    QString numberField;    // PprACode / PwACode
    QString dateField;      // PprDate / PwDate: the record date, the date of its number
    QString makerField;     // PprMaker / PwMaker
    QString auditorField;   // PprAuditor; empty: no audit
    QString auditDateField; // PprAuditDate
    int billId = 0;         // DicBill rule of the numbers (13 / 14)
    QString noun;           // "收付记录" / "预警记录"
    // Every column a save writes besides QuoACode and the number.
    QStringList columns;

    // "请先保存合同，再添加收付记录。"
    QString unsavedContractMessage() const;

    static const ContractRecordKind &payments();
    static const ContractRecordKind &warnings();
};

// Which contracts' warnings an operator sees: own (made by the operator),
// the department's (made by an operator of the department) or all.
enum class DocumentScope { Own, Department, All };

struct WarningQuery {
    DocumentScope scope = DocumentScope::Own;
    QString operatorName;
    QString department;
    QDate today;                 // the business date: overdue / current / coming
    bool queue = true;           // the unfinished ones, overdue first; false: search
    // Search: column -> text matched inside (literally); dates of the
    // validity period that must overlap [from, to]; -1 either, 0 no, 1 yes.
    QList<QPair<QString, QString>> texts;
    QDate from, to;
    int finished = -1;
    int overAll = -1;
};

namespace ContractRecords {
// The records of `contract` in the order they were stored.
void open(RecordSet *rs, const ContractRecordKind &kind, const QString &contract);
// Whether a contract with this number is stored.
bool contractStored(const QString &contract);
// The number a new record of `date` would get now (shown at New).
QString proposedNumber(const ContractRecordKind &kind, const QDate &date);

struct Saved {
    QString number;     // the number stored (another than shown when it was taken meanwhile)
    QVariant id;
    int attempts = 1;
};
// Stores a new record of `contract` from `values` (columns by name, any
// letter case). Throws DbError, with unsavedContractMessage() when the
// contract is not stored.
Saved insert(const ContractRecordKind &kind, const QString &contract, const QVariantMap &values);
// Writes the columns of a stored record (not its number, contract or audit
// mark); false when it is gone.
bool update(const ContractRecordKind &kind, const QVariant &id, const QVariantMap &values);
void remove(const ContractRecordKind &kind, const QVariant &id);
// Sets (or, with an empty auditor and a null date, clears) a record's audit
// mark; false when the record is gone.
bool setAudit(const ContractRecordKind &kind, const QVariant &id, const QString &auditor, const QDate &date);

// Warnings for the warning screen, each with its contract's title, maker and
// counterpart and PwState: 0 overdue (PwEDate before today), 1 current,
// 2 coming (PwBDate after today), 3 finished (PwFinish, whatever the dates). The queue holds the unfinished warnings of
// the contracts in scope and every unfinished global warning, overdue ones
// first; a search holds what matches, finished or not, in number order.
void openWarnings(RecordSet *rs, const WarningQuery &query, int packet = 200);
// Marks a warning finished (or not), stamping who changed it and when.
bool setWarningFinished(const QVariant &id, bool finished, const QString &operatorName, const QDate &date);
}
