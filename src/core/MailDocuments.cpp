/*
 * Builds the MailDocument for an e-mail, either for a quotation or contract read from TQuo with
 * its client, or for a register document from a row already on screen. Both builders set the name,
 * number, counterpart and address first. They then call addRow, which copies the row's columns,
 * and addCommon after it, which adds the shared fields. Because a QVariantMap insert replaces an
 * existing key, a common field overwrites a row column of the same name. sendAndLog writes the
 * operation log only after MailSender::send has returned without throwing.
 */
#include "MailDocuments.h"
#include "Database.h"
#include "DbError.h"
#include "DocumentKind.h"
#include "OperationLog.h"
#include "RegisterDefinition.h"
#include "RowValues.h"
#include "Session.h"

#include <QDate>

namespace {
void addCommon(MailDocument &d)
{
    const Session &s = Session::current();
    d.fields.insert(QStringLiteral("单据名称"), d.kindName);
    d.fields.insert(QStringLiteral("单据编号"), d.code);
    d.fields.insert(QStringLiteral("对方单位"), d.counterpart);
    // The session's company row is used when it is filled. Otherwise the first DicComp row is
    // read, for example when no login has taken place.
    QString company = RowValue(s.companyRow, QStringLiteral("CoCnName")).toString();
    if (company.isEmpty())
        company = Db::scalar(QStringLiteral("select CoCnName from DicComp order by CompID")).toString();
    d.fields.insert(QStringLiteral("公司名称"), company);
    d.fields.insert(QStringLiteral("操作员"), s.operatorName);
    // This is the date the mail is composed, not a date taken from the document.
    d.fields.insert(QStringLiteral("日期"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

// The documents' own values as text; dates as yyyy-MM-dd.
void addRow(MailDocument &d, const QVariantMap &row)
{
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        const QVariant &v = it.value();
        // Byte-array columns, such as stored pictures, are left out of the template fields.
        if (v.typeId() == QMetaType::QByteArray)
            continue;
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            d.fields.insert(it.key(), VariantToDate(v).toString(QStringLiteral("yyyy-MM-dd")));
        else
            d.fields.insert(it.key(), v);
    }
}
}

QString MailDocuments::counterpartEmail(const QString &code, const QString &name)
{
    QString email;
    if (!code.isEmpty())
        email = Db::scalar(QStringLiteral("select ClientEmail from TClient where ClientCode=?"), {code}).toString();
    // The name is used when no code was given or when the client found by code has a blank
    // address. Among clients with the same name, the first by ClientID is chosen.
    if (email.trimmed().isEmpty() && !name.isEmpty())
        email = Db::scalar(QStringLiteral("select ClientEmail from TClient where ClientName=? order by ClientID"), {name}).toString();
    return email.trimmed();
}

MailDocument MailDocuments::document(const QString &code, const QString &rightCode)
{
    const QVariantMap row = Db::firstRow(
        QStringLiteral("select * from TQuo left join TClient on TClient.ClientCode=TQuo.BillClientCode where QuoACode=?"), {code});
    if (row.isEmpty())
        throw DbError(QStringLiteral("没有编号为“%1”的报价单或合同。").arg(code));
    MailDocument d;
    d.kindName = RowValue(row, QStringLiteral("QuoFlag")).toString();
    d.code = code;
    d.counterpart = RowValue(row, QStringLiteral("ClientName")).toString();
    d.email = RowValue(row, QStringLiteral("ClientEmail")).toString().trimmed();
    // Only a flag that DocumentKind knows marks a workbook that can be attached.
    d.workbook = DocumentKind::byFlag(d.kindName) != nullptr;
    d.rightCode = rightCode;
    addRow(d, row);
    addCommon(d);
    return d;
}

MailDocument MailDocuments::registerDocument(const RegisterDef &def, const QVariantMap &row, const QString &rightCode)
{
    MailDocument d;
    // The window caption is preferred, and the definition's caption is used when it is empty.
    d.kindName = def.windowCaption.isEmpty() ? def.caption : def.windowCaption;
    d.code = RowValue(row, def.codeColumn).toString();
    for (const RegisterField &f : def.fields) {
        // Counterpart fields are client-name fields and pickers that choose a client or supplier.
        // The first one with a non-blank value, in definition order, is used.
        const bool party = f.kind == RegisterField::ClientNames
                           || (f.kind == RegisterField::Picker && f.source == QLatin1String("TfrmChooseClientOrSupplier"));
        if (party && !RowValue(row, f.column).toString().trimmed().isEmpty()) {
            d.counterpart = RowValue(row, f.column).toString().trimmed();
            break;
        }
    }
    if (!d.counterpart.isEmpty())
        d.email = counterpartEmail(QString(), d.counterpart);
    d.rightCode = rightCode;
    addRow(d, row);
    addCommon(d);
    return d;
}

QStringList MailDocuments::commonFieldNames()
{
    return {QStringLiteral("单据名称"), QStringLiteral("单据编号"), QStringLiteral("对方单位"), QStringLiteral("公司名称"), QStringLiteral("操作员"),
            QStringLiteral("日期")};
}

QString MailDocuments::logNote(const MailMessage &message, const MailDocument &document)
{
    QStringList names;
    for (const MailAttachment &a : message.attachments)
        names << a.fileName;
    // Recipients are joined with "; ". The kind and number identify the document, and attachment
    // names are appended only when there are any.
    QString note = QStringLiteral("发送邮件至 %1：%2 %3").arg(message.to.join(QStringLiteral("; ")), document.kindName, document.code);
    if (!names.isEmpty())
        note += QStringLiteral("（附件：%1）").arg(names.join(QStringLiteral("、")));
    return note;
}

void MailDocuments::sendAndLog(const MailSettings &settings, const MailMessage &message, const MailDocument &document)
{
    // send throws DbError on any failure, so the log line is reached only after the server
    // accepted the message.
    MailSender::send(settings, message);
    OperationLog::write(document.rightCode, logNote(message, document));
}
