/*
 * Builds lookup tables once, on first use, by scanning the built-in migration scripts with regular
 * expressions over "create table" and "alter table ... add" statements. The first table maps
 * lower-case "table.column" to its declared kind. A second set names the %MEMO% columns, and a
 * third holds the bare names of boolean columns. kind and maxLength look up by table and column,
 * lower-cased, while isSwitch needs the column alone. Scripts are read in the order
 * Migrator::builtIn returns them, so a later declaration of the same column replaces an earlier
 * one.
 */
#include "SchemaColumns.h"
#include "Migrator.h"

#include <QHash>
#include <QSet>
#include <QRegularExpression>

namespace {

SchemaColumns::Kind kindOfToken(QStringView token)
{
    using K = SchemaColumns::Kind;
    // Tokens are matched exactly and in upper case. Any other token, such as a misspelt one, gives
    // Unknown. MEMO maps to Text, so memo columns are told apart only through memoColumns.
    static const QHash<QString, K> kinds = {
        {QStringLiteral("ID"), K::Id},     {QStringLiteral("TEXT"), K::Text},         {QStringLiteral("MEMO"), K::Text},
        {QStringLiteral("INT"), K::Int},   {QStringLiteral("REAL"), K::Real},         {QStringLiteral("BOOL"), K::Bool},
        {QStringLiteral("DATE"), K::Date}, {QStringLiteral("DATETIME"), K::DateTime}, {QStringLiteral("BLOB"), K::Blob},
    };
    return kinds.value(token.toString(), K::Unknown);
}

// "table.column" (lower case) -> kind, from every built-in script in order.
const QHash<QString, SchemaColumns::Kind> &declared()
{
    // The lambda runs once; every later call returns the same map.
    static const QHash<QString, SchemaColumns::Kind> map = [] {
        QHash<QString, SchemaColumns::Kind> m;
        // The body runs from the opening parenthesis to the last closing one before the next
        // semicolon, so a script statement must end with ';' for the next one to start a new
        // match.
        static const QRegularExpression create(QStringLiteral("create\\s+table\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*\\(([^;]*)\\)"),
                                               QRegularExpression::CaseInsensitiveOption);
        // A declaration starts at the body's start, after a comma or after a newline. This pattern
        // is case-sensitive, so only upper-case %TOKEN% markers are read.
        static const QRegularExpression column(QStringLiteral("(?:^|[,\\n])\\s*([A-Za-z_][A-Za-z0-9_]*)\\s+%([A-Z]+)%"));
        static const QRegularExpression alter(
            QStringLiteral("alter\\s+table\\s+([A-Za-z_][A-Za-z0-9_]*)\\s+add\\s+(?:column\\s+)?([A-Za-z_][A-Za-z0-9_]*)\\s+%([A-Z]+)%"),
            QRegularExpression::CaseInsensitiveOption);
        // QHash::insert replaces an existing key, so an "alter table add" in a later script
        // overrides an earlier "create table".
        for (const MigrationScript &s : Migrator::builtIn()) {
            for (auto it = create.globalMatch(s.text); it.hasNext();) {
                const auto t = it.next();
                const QString table = t.captured(1).toLower();
                for (auto c = column.globalMatch(t.captured(2)); c.hasNext();) {
                    const auto col = c.next();
                    // Example: "create table TGoods (GoodsCode %TEXT%, GoodsMemo %MEMO%)" yields
                    // "tgoods.goodscode" mapped to Text and "tgoods.goodsmemo" also mapped to
                    // Text.
                    m.insert(table + QLatin1Char('.') + col.captured(1).toLower(), kindOfToken(col.captured(2)));
                }
            }
            for (auto it = alter.globalMatch(s.text); it.hasNext();) {
                const auto a = it.next();
                m.insert(a.captured(1).toLower() + QLatin1Char('.') + a.captured(2).toLower(), kindOfToken(a.captured(3)));
            }
        }
        return m;
    }();
    return map;
}

// "table.column" (lower case) of the columns declared %MEMO%, which hold
// long text; the other text columns are %TEXT%.
const QSet<QString> &memoColumns()
{
    // Same scan as declared(), but only the %MEMO% token matches, so the set holds exactly the
    // long-text columns.
    static const QSet<QString> memos = [] {
        QSet<QString> out;
        static const QRegularExpression create(QStringLiteral("create\\s+table\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*\\(([^;]*)\\)"),
                                               QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression column(QStringLiteral("(?:^|[,\\n])\\s*([A-Za-z_][A-Za-z0-9_]*)\\s+%MEMO%"));
        static const QRegularExpression alter(
            QStringLiteral("alter\\s+table\\s+([A-Za-z_][A-Za-z0-9_]*)\\s+add\\s+(?:column\\s+)?([A-Za-z_][A-Za-z0-9_]*)\\s+%MEMO%"),
            QRegularExpression::CaseInsensitiveOption);
        for (const MigrationScript &s : Migrator::builtIn()) {
            for (auto it = create.globalMatch(s.text); it.hasNext();) {
                const auto t = it.next();
                for (auto c = column.globalMatch(t.captured(2)); c.hasNext();)
                    out.insert(t.captured(1).toLower() + QLatin1Char('.') + c.next().captured(1).toLower());
            }
            for (auto it = alter.globalMatch(s.text); it.hasNext();) {
                const auto a = it.next();
                out.insert(a.captured(1).toLower() + QLatin1Char('.') + a.captured(2).toLower());
            }
        }
        return out;
    }();
    return memos;
}

} // namespace

int SchemaColumns::maxLength(const QString &table, const QString &column)
{
    // Only Text columns get a bound. Example: a %TEXT% column gives 255, while a %MEMO% column
    // (also Kind::Text) and a %DATE% column both give 0.
    if (kind(table, column) != Kind::Text)
        return 0;
    return memoColumns().contains(table.toLower() + QLatin1Char('.') + column.toLower()) ? 0 : TextLength;
}

SchemaColumns::Kind SchemaColumns::kind(const QString &table, const QString &column)
{
    // An undeclared column gives Unknown, which SheetImport then resolves from the engine's own
    // field type.
    return declared().value(table.toLower() + QLatin1Char('.') + column.toLower(), Kind::Unknown);
}

bool SchemaColumns::isSwitch(const QString &column)
{
    // Built from declared() on first call, keeping the part after the dot. Example:
    // "tgoods.goodsstop" with kind Bool adds "goodsstop".
    static const QSet<QString> switches = [] {
        QSet<QString> out;
        const auto &all = declared();
        for (auto it = all.constBegin(); it != all.constEnd(); ++it)
            if (it.value() == Kind::Bool)
                out.insert(it.key().section(QLatin1Char('.'), 1));
        return out;
    }();
    // The name is lower-cased to match the keys, so any letter case matches.
    return switches.contains(column.toLower());
}
