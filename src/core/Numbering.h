#pragma once
// Document numbers from the DicBill rules: prefix, optional date part and a
// zero-padded sequence joined with "-".

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// One numbering rule as read from DicBill, plus the document date the caller
// sets before asking for a number.
struct ThlRecNo {
    int BillID = 0;
    QString BillCaption;
    QString BillTableName;
    QString BillRecNoField;
    QString BillPrefix1;
    QString BillPrefix2;
    int BillDateLenght = 0;
    int BillNumLenght = 0;
    int BillDigital = 0;
    QDate BillDate;
};

// Next number of the rule whose BillTableName is `tableName`.
QString NextBillNo(ThlRecNo &rule, const QString &tableName);
QString NextBillNo(const QSqlDatabase &db, ThlRecNo &rule, const QString &tableName);
// Next number of the rule whose BillID is `billId`; the sequence only counts
// numbers that contain the rule's second prefix.
QString NextBillNoByID(ThlRecNo &rule, int billId);
QString NextBillNoByID(const QSqlDatabase &db, ThlRecNo &rule, int billId);
QString PadSequence(qint64 highest, int length);
QString TextAfterLast(const QString &delimiter, const QString &text);
// The date part of a number for the choices 0 to 8.
QString BillDatePart(const QDate &date, int choice);
// Next goods code: prefix followed by a serial of G01QP004 digits.
QString NextGoodsCode(const QString &prefix, const QString &table, const QString &codeColumn);

// The pieces NextBillNo and NextBillNoByID are made of, for callers that hold
// the numbering lock themselves (NumberedSave).
namespace BillNumbers {
// Reads the rule into `rule` (keeping its BillDate); throws DbError when there
// is no such rule.
void readRuleByTable(const QSqlDatabase &db, ThlRecNo &rule, const QString &tableName);
void readRuleById(const QSqlDatabase &db, ThlRecNo &rule, int billId);
// Highest sequence among the rule's numbers: over the whole table, or only
// over numbers containing BillPrefix2 (LIKE, wildcards taken literally).
qint64 highestSequence(const QSqlDatabase &db, const ThlRecNo &rule, bool onlyWithPrefix2);
// prefix [- date part] - PadSequence(highest, BillNumLenght)
QString compose(const ThlRecNo &rule, qint64 highest);

// SQL of the two indexed expressions over a number column: the head (the
// number without its trailing digits and hyphens) and the sequence (the
// integer behind the last "-", 0 when that part is not digits or exceeds
// 2147483647). Built-in functions only, so that any tool can write the file.
QString headSql(const QString &column, int kind);
QString seqSql(const QString &column, int kind);
// Name of the expression index on (head, seq) of a numbered column.
QString indexName(const QString &table, const QString &column);
}
