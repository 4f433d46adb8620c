#include "SchemaTypes.h"
#include "Migrator.h"

#include <QRegularExpression>
#include <QSet>

namespace SchemaTypes {

bool isSwitch(const QString &column)
{
    // Column names carry their table's prefix and no name is declared with
    // two types, so the name alone identifies a switch.
    static const QSet<QString> switches = [] {
        QSet<QString> out;
        static const QRegularExpression re(QStringLiteral("(\\w+)\\s+%BOOL%"));
        for (const MigrationScript &s : Migrator::builtIn()) {
            auto it = re.globalMatch(s.text);
            while (it.hasNext())
                out.insert(it.next().captured(1).toLower());
        }
        return out;
    }();
    return switches.contains(column.toLower());
}

} // namespace SchemaTypes
