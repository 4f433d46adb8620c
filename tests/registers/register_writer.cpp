// A workstation keeping a register, for the tests that run several at once:
// `register_writer <header table> <tag> <count> [lines]` makes `count`
// documents one after the other as the edit screen does (the number shown
// at New, the fields filled, `lines` line rows, then Save), each a moment
// after its number was shown. The database from WRITER_KIND / WRITER_FILE /
// WRITER_SERVER / WRITER_DATABASE / WRITER_USER.
#include "core/Database.h"
#include "core/RecordSet.h"
#include "core/RegisterStore.h"
#include "core/Session.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>
#include <QThread>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString table = args.value(1);
    const QString tag = args.value(2, QStringLiteral("0"));
    const int count = args.value(3, QStringLiteral("10")).toInt();
    const int lineCount = args.value(4, QStringLiteral("0")).toInt();
    DbTarget t;
    t.kind = qEnvironmentVariableIntValue("WRITER_KIND");
    t.file = qEnvironmentVariable("WRITER_FILE");
    t.server = qEnvironmentVariable("WRITER_SERVER");
    t.database = qEnvironmentVariable("WRITER_DATABASE");
    t.user = qEnvironmentVariable("WRITER_USER");
    QTextStream err(stderr);
    const RegisterDef *def = RegisterDefs::byTable(table);
    if (!def) {
        err << "no register " << table << "\n";
        return 2;
    }
    Session::current().operatorName = QStringLiteral("写入") + tag;
    Session::current().businessDate = QDate::currentDate();
    try {
        Db::openShared(t);
        RecordSet header, lines;
        RegisterStore::openList(&header, *def, QStringLiteral("\x01none"));
        for (int i = 0; i < count; ++i) {
            const QDate today = QDate::currentDate();
            // A list's first field is typed: each workstation its own.
            const QString shown = def->isNumbered() ? RegisterStore::nextNumber(*def, today) : QStringLiteral("并发%1-%2").arg(tag).arg(i);
            header.insert();
            header.setFieldValue(def->codeColumn, shown);
            if (!def->dateColumn.isEmpty())
                header.setFieldValue(def->dateColumn, today);
            if (!def->makerColumn.isEmpty())
                header.setFieldValue(def->makerColumn, Session::current().operatorName);
            for (const RegisterDef::Requirement &r : def->required) {
                const RegisterField *f = def->field(r.column);
                if (f && f->kind == RegisterField::Date)
                    header.setFieldValue(r.column, today);
                else
                    header.setFieldValue(r.column, r.minimum > 0 ? QVariant(r.minimum + 1) : QVariant(QStringLiteral("并发%1-%2").arg(tag).arg(i)));
            }
            if (def->hasLines()) {
                RegisterStore::openLines(&lines, *def, QString());
                for (int l = 0; l < lineCount; ++l) {
                    lines.insert();
                    lines.setFieldValue(def->lines.codeColumn, shown);
                }
            }
            // Another workstation may take the number meanwhile.
            QThread::msleep(2);
            RegisterStore::save(*def, &header, def->hasLines() ? &lines : nullptr, true, today);
            header.markStored(header.currentRow());
        }
    } catch (const DbError &e) {
        err << e.message() << "\n";
        return 1;
    }
    return 0;
}
