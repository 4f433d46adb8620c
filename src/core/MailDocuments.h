#pragma once
// What an e-mail of a document needs to know about it: its name and number,
// the counterpart and the counterpart's address (ClientEmail), the fields
// the subject and body templates may use, and the right that is logged with
// the send. Built for quotations and contracts from the database, for the
// register documents from the row a screen shows.

#include "MailSender.h"

#include <QString>
#include <QVariantMap>

struct RegisterDef;

struct MailDocument {
    QString kindName;      // "报价单", "收支登记"
    QString code;
    QString counterpart;   // the counterpart's name
    QString email;         // its ClientEmail ("" when unknown)
    QVariantMap fields;    // the document's columns plus the common fields
    bool workbook = false; // a quotation or contract: its workbook can go along
    QString rightCode;     // written to the operation log with a send
};

namespace MailDocuments {
// A quotation or contract by its number; throws DbError when there is none.
MailDocument document(const QString &code, const QString &rightCode);
// A register document from the values of its row.
MailDocument registerDocument(const RegisterDef &def, const QVariantMap &row, const QString &rightCode);
// The counterpart's address: by code, else by name ("" when none is stored).
QString counterpartEmail(const QString &code, const QString &name);
// The fields every template may use: 单据名称, 单据编号, 对方单位, 公司名称,
// 操作员, 日期 (and the document's own columns by name).
QStringList commonFieldNames();

// Sends the message and writes the operation log row (recipients, document
// and attachments) only when the server took it; a failure throws DbError
// and logs nothing.
void sendAndLog(const MailSettings &settings, const MailMessage &message, const MailDocument &document);
// The note of that log row.
QString logNote(const MailMessage &message, const MailDocument &document);
}
