#pragma once
// Document numbers from the DicBill rules: prefix, optional date part and a
// zero-padded sequence joined with "-".

#include <QDate>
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
// Next number of the rule whose BillID is `billId`; the sequence only counts
// numbers that contain the rule's second prefix.
QString NextBillNoByID(ThlRecNo &rule, int billId);
QString PadSequence(qint64 highest, int length);
QString TextAfterLast(const QString &delimiter, const QString &text);
// The date part of a number for the choices 0 to 8.
QString BillDatePart(const QDate &date, int choice);
// Next goods code: prefix followed by a serial of G01QP004 digits.
QString NextGoodsCode(const QString &prefix, const QString &table, const QString &codeColumn);
