// A workstation editing one record, for the suites that run several at once:
// `record_editor <kind> <key> <tag> <rounds>` opens its own connection (the
// database from the arguments of TestDb::targetArguments), and in each round
// reads the record with its version, says "ready", waits for a "go" line on
// its standard input, then saves its edit with the version it read, saying
// "saved <version>" or "refused <message>" on one line.
#include "VersionedEdits.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString kind = args.value(1);
    const QString key = args.value(2);
    const QString tag = args.value(3);
    const int rounds = args.value(4, QStringLiteral("1")).toInt();
    QTextStream out(stdout);
    QTextStream in(stdin);
    Session::current().operatorName = QStringLiteral("工作站") + tag;
    Session::current().operatorCode = QStringLiteral("W") + tag;
    Session::current().businessDate = QDate::currentDate();
    try {
        Db::openShared(TestDb::targetFromArguments(args.mid(5)));
        for (int round = 0; round < rounds; ++round) {
            const int version = VersionedEdits::readVersion(kind, key);
            out << "ready " << version << Qt::endl;
            if (in.readLine() != QLatin1String("go"))
                return 3;
            const VersionedEdits::Outcome o = VersionedEdits::save(kind, key, QStringLiteral("%1-%2").arg(tag).arg(round), version);
            if (o.saved)
                out << "saved " << o.version << Qt::endl;
            else
                out << "refused " << QString(o.message).replace(QLatin1Char('\n'), QLatin1Char(' ')) << Qt::endl;
        }
    } catch (const DbError &e) {
        QTextStream(stderr) << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
