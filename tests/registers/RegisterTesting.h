#pragma once
// What the register suites share: the operator they log in as, commands
// triggered by name, rows written straight into a table, counts, and a
// login holding exactly some rights, a stored value.
#include "support/TestDb.h"
#include "core/Session.h"

#include <QAction>
#include <QStringList>
#include <QWidget>

namespace RegisterTesting {
inline const QString kMe = QStringLiteral("张三");

// Triggers the command when it exists and is enabled; false otherwise.
inline bool trigger(QWidget *w, const char *name)
{
    auto *a = w->findChild<QAction *>(QLatin1String(name));
    if (!a || !a->isEnabled())
        return false;
    a->trigger();
    return true;
}

inline void insertRow(const QString &table, const QVariantMap &v)
{
    QStringList cols, marks;
    QVariantList binds;
    for (auto it = v.constBegin(); it != v.constEnd(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        binds << it.value();
    }
    Db::exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))), binds);
}

// A column of the stored row whose code column holds `code`.
inline QVariant stored(const QString &table, const QString &codeColumn, const QString &code, const QString &column)
{
    return Db::scalar(QStringLiteral("select %1 from %2 where %3 = ?").arg(column, table, codeColumn), {code});
}

inline int count(const QString &sql, const QVariantList &binds = {})
{
    return Db::scalar(sql, binds).toInt();
}

// Logs in as kMe of 销售部 without a role, holding exactly `codes`.
inline void grantOnly(const QStringList &codes)
{
    TestDb::loginAs(QStringLiteral("0100"), kMe, QString(), QStringLiteral("销售部"));
    Db::exec(QStringLiteral("delete from DicAuthoritys where UserCode = '0100'"));
    for (const QString &c : codes)
        Db::exec(QStringLiteral("insert into DicAuthoritys (UserCode, AuthorityID, Authoritied, AuthorityCode, AuthorityName) values ('0100', ?, 2, ?, '')"),
                 {c, c});
}
} // namespace RegisterTesting
