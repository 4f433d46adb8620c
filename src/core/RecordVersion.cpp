/*
 * Builds the refusal a stale save throws and runs the versioned compare-and-set update that
 * detects one. update() derives the three version columns from the identity column, adds the
 * version raise, editor and time to the caller's sets, and adds a version test when an expected
 * version is given. When no row changes, throwStale() reads the stored row to fill StaleRecord
 * with its editor and time, or reports a deletion.
 */
#include "RecordVersion.h"
#include "Database.h"
#include "Session.h"

#include <QSqlDatabase>
#include <QStringList>

namespace {
// A stamp at exactly 00:00:00.000 prints only its date; any other time prints to the second.
QString stampText(const QDateTime &edited)
{
    // A date-only stamp (a table's own modifier date) shows no time.
    if (edited.time() == QTime(0, 0) && !edited.time().msec())
        return edited.toString(QStringLiteral("yyyy-MM-dd"));
    return edited.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
} // namespace

// The message is chosen before the fields are stored, so a deleted refusal carries the deleted
// text and ignores editor and edited.
StaleRecord::StaleRecord(bool deleted, const QString &editor, const QDateTime &edited)
    : DbError(deleted ? deletedMessage() : changedMessage(editor, edited)), m_deleted(deleted), m_editor(editor), m_edited(edited)
{
}

QString StaleRecord::changedMessage(const QString &editor, const QDateTime &edited)
{
    // Four cases by what is known: editor and time, editor only, time only, or neither, which
    // falls back to a generic other-user wording.
    QString who;
    if (!editor.isEmpty() && edited.isValid())
        who = QStringLiteral("“%1”于 %2 ").arg(editor, stampText(edited));
    else if (!editor.isEmpty())
        who = QStringLiteral("“%1”").arg(editor);
    else if (edited.isValid())
        who = QStringLiteral("其他用户于 %1 ").arg(stampText(edited));
    else
        who = QStringLiteral("其他用户");
    return QStringLiteral("该记录已被%1修改，本次保存没有写入。您的修改仍在屏幕上，可复制后取消，再刷新查看。").arg(who);
}

QString StaleRecord::deletedMessage()
{
    return QStringLiteral("该记录已被其他用户删除，本次保存没有写入。");
}

RecordVersion::Columns RecordVersion::forIdentity(const QString &idColumn)
{
    // At least three characters keep a non-empty prefix: "QuoID" gives "Quo", while "ID" alone or
    // a name without the suffix gives empty, invalid Columns.
    if (!idColumn.endsWith(QLatin1String("ID"), Qt::CaseInsensitive) || idColumn.size() < 3)
        return {};
    const QString p = idColumn.left(idColumn.size() - 2);
    return {p + QStringLiteral("RowVersion"), p + QStringLiteral("RowEditor"), p + QStringLiteral("RowEdited")};
}

int RecordVersion::of(const QVariant &value)
{
    // Null, invalid and non-numeric values all give -1, since a failed toInt leaves ok false.
    if (!value.isValid() || value.isNull())
        return -1;
    bool ok = false;
    const int v = value.toInt(&ok);
    return ok ? v : -1;
}

int RecordVersion::in(const QVariantMap &row, const Columns &columns)
{
    return columns.isValid() ? of(Db::value(row, columns.version)) : -1;
}

int RecordVersion::update(const QSqlDatabase &db, const Update &u, const QStringList &sets, const QVariantList &binds)
{
    const Columns c = forIdentity(u.idColumn);
    Q_ASSERT(c.isValid());
    const QString editor = u.editor.isEmpty() ? Session::current().operatorName : u.editor;
    QStringList all = sets;
    // The raise is done in SQL, relative to the stored version rather than the one the window
    // read.
    all << QStringLiteral("%1 = %1 + 1").arg(Db::ident(c.version)) << Db::ident(c.editor) + QStringLiteral(" = ?")
        << Db::ident(c.edited) + QStringLiteral(" = ?");
    QVariantList b = binds;
    // Binds follow the placeholders: the caller's set binds, editor, time, key, the extraWhere
    // binds, then expected.
    b << editor << QDateTime::currentDateTime() << u.key;
    QString sql = QStringLiteral("update %1 set %2 where %3 = ?%4")
                      .arg(Db::ident(u.table), all.join(QStringLiteral(", ")), Db::ident(u.keyColumn), u.extraWhere);
    b << u.extraBinds;
    // With expected 4 the where clause ends in a version test bound to 4; with -1 any row with the
    // key is updated, so only a deleted row makes this save stale.
    if (u.expected >= 0) {
        sql += QStringLiteral(" and %1 = ?").arg(Db::ident(c.version));
        b << u.expected;
    }
    // Zero rows means the row is gone or its version moved on; throwStale tells which and never
    // returns.
    if (Db::exec(db, sql, b).numRowsAffected() == 0)
        throwStale(db, u);
    // Read back inside the same transaction: what this save stored.
    const QVariant now = Db::scalar(db, QStringLiteral("select %1 from %2 where %3 = ?%4")
                                            .arg(Db::ident(c.version), Db::ident(u.table), Db::ident(u.keyColumn), u.extraWhere),
                                    QVariantList{u.key} + u.extraBinds);
    // Expected 4 reads back 5 here when nobody else wrote in between.
    return now.toInt();
}

void RecordVersion::throwStale(const QSqlDatabase &db, const Update &u)
{
    const Columns c = forIdentity(u.idColumn);
    // Select * so the fallback columns, named by the caller, can be read from the same row.
    const QVariantMap row = Db::firstRow(db, QStringLiteral("select * from %1 where %2 = ?%3").arg(Db::ident(u.table), Db::ident(u.keyColumn), u.extraWhere),
                                         QVariantList{u.key} + u.extraBinds);
    if (row.isEmpty())
        throw StaleRecord(true, QString(), QDateTime());
    QString editor = Db::value(row, c.editor).toString();
    QDateTime edited = Db::toDateTime(Db::value(row, c.edited));
    // Fallback stamps are read only when the version's own editor or time is empty.
    if (editor.isEmpty() && !u.fallbackEditor.isEmpty())
        editor = Db::value(row, u.fallbackEditor).toString();
    if (!edited.isValid() && !u.fallbackEdited.isEmpty()) {
        const QVariant v = Db::value(row, u.fallbackEdited);
        edited = Db::toDateTime(v);
        // A date-only fallback becomes midnight, which stampText then prints as a date alone.
        if (!edited.isValid() && Db::toDate(v).isValid())
            edited = Db::toDate(v).startOfDay();
    }
    throw StaleRecord(false, editor, edited);
}
